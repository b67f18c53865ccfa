#pragma once

#include "engine/core/KsState.h"
#include "platform/runtime/Callback.h"

namespace kestrel {

class KsBGSprite;

// A state opened on top of another one, drawn over a background colour that covers every
// camera; it can close itself.
class KsSubState : public KsState {
public:
    // `bgColor` is a 32-bit ARGB colour (0: fully transparent).
    explicit KsSubState(int bgColor = 0);

    static void registerClass();

    // Called when the sub-state is closed or replaced.
    platform::Callback<void()> closeCallback;
    platform::Ref<KsBGSprite> _bgSprite;
    platform::Ref<KsState> _parentState;
    int _bgColor = 0;
    bool _created = false;

    void destroy() override;
    void draw() override;
    int get_bgColor() override;
    int set_bgColor(int value) override;

    // Asks the parent to close this sub-state when it is the parent's open one.
    virtual void close();
};

}  // namespace kestrel
