#pragma once

#include "app/Main.h"

// The root used when Main has no static main: a Main whose stage is always the display root's.
class DocumentClass : public Main {
public:
    DocumentClass() = default;

    static void registerClass();

    platform::Stage* get_stage() const override;
};
