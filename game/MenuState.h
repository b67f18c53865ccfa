#pragma once

#include "engine/core/KsState.h"

// The first screen of the game.
class MenuState : public kestrel::KsState {
public:
    MenuState() = default;

    // Makes the class known by name ("MenuState"); run once by the boot.
    static void registerClass();

    void create() override;
};
