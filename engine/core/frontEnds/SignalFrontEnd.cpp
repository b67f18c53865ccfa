/*
 * Creates the engine-wide signals once, in the constructor, and makes them reachable by name
 * through the runtime's class registry, so scripts and listeners find the same objects the game
 * raises.
 */
#include "engine/core/frontEnds/SignalFrontEnd.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// Every signal is built here, before anything can subscribe; gameResized carries two ints and all
// the others carry nothing.
SignalFrontEnd::SignalFrontEnd()
    : stateSwitched(platform::make<KsSignal0>()),
      gameResized(platform::make<KsSignal2<int, int>>()),
      preGameReset(platform::make<KsSignal0>()),
      postGameReset(platform::make<KsSignal0>()),
      gameStarted(platform::make<KsSignal0>()),
      preUpdate(platform::make<KsSignal0>()),
      postUpdate(platform::make<KsSignal0>()),
      preDraw(platform::make<KsSignal0>()),
      postDraw(platform::make<KsSignal0>()),
      focusGained(platform::make<KsSignal0>()),
      focusLost(platform::make<KsSignal0>()) {}

void SignalFrontEnd::registerClass() {
    using S = SignalFrontEnd;
    // Each field is registered under its C++ name, so a lookup by name reaches the very Ref that
    // the game object raises.
    platform::ClassInfo::define<S>("kestrel.system.frontEnds.SignalFrontEnd")
        .field("stateSwitched", &S::stateSwitched)
        .field("gameResized", &S::gameResized)
        .field("preGameReset", &S::preGameReset)
        .field("postGameReset", &S::postGameReset)
        .field("gameStarted", &S::gameStarted)
        .field("preUpdate", &S::preUpdate)
        .field("postUpdate", &S::postUpdate)
        .field("preDraw", &S::preDraw)
        .field("postDraw", &S::postDraw)
        .field("focusGained", &S::focusGained)
        .field("focusLost", &S::focusLost);
}

}  // namespace kestrel
