#pragma once

#include "engine/core/KsState.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsSprite;
}  // namespace kestrel

// The screen after the battle: it fades in from dark, slides the commander in, flies the
// battle's score into place and returns to the menu on the first left click after the number
// has arrived.
class ScoreState : public kestrel::KsState {
public:
    explicit ScoreState(int maxSize = 0);

    // Makes the class, its fields and its steps known by name ("ScoreState"); run by the boot.
    static void registerClass();

    platform::Ref<kestrel::KsSprite> vardel;
    // A click now returns to the menu; false until the score has arrived.
    bool okChange = false;
    // Only lends its bitmap to the mouse cursor.
    platform::Ref<kestrel::KsSprite> spriteCursor;

    virtual void setChange();
    virtual void speak();

    void create() override;
    void update(double elapsed) override;

private:
    void addCommander();
    // The battle's score, flying and growing into place.
    void addScore();
};
