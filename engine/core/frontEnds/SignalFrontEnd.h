#pragma once

#include "engine/math/util/KsSignal0.h"
#include "engine/math/util/KsSignal2.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// The engine-wide signals that the game object raises around its loop. Each one is made by
// the constructor and never replaced, so listeners may hold on to them.
class SignalFrontEnd : public platform::Object {
public:
    using Signal0 = platform::Ref<KsSignal0>;
    using SizeSignal = platform::Ref<KsSignal2<int, int>>;

    SignalFrontEnd();

    static void registerClass();

    Signal0 stateSwitched;
    SizeSignal gameResized;
    Signal0 preGameReset;
    Signal0 postGameReset;
    Signal0 gameStarted;
    Signal0 preUpdate;
    Signal0 postUpdate;
    Signal0 preDraw;
    Signal0 postDraw;
    Signal0 focusGained;
    Signal0 focusLost;
};

}  // namespace kestrel
