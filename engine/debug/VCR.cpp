/*
 * Adds the restart, pause/play and step buttons to the middle of the debugger bar, in that order.
 * The play toggle swaps its handler and icon in onPause() and onResume(). The handlers reach the
 * game's VCR front end through KsG::vcr and do nothing when it is absent.
 */
#include "engine/debug/VCR.h"

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/GraphicArrowRight.h"
#include "engine/debug/GraphicPause.h"
#include "engine/debug/GraphicRestart.h"
#include "engine/debug/GraphicStep.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::make;

namespace {

// The front end's operations as button handlers; they reach KsG.vcr when clicked, so a front
// end made after the buttons is the one used.
void pauseGame() {
    if (KsG::vcr) KsG::vcr->pause();
}
void resumeGame() {
    if (KsG::vcr) KsG::vcr->resume();
}
void restartState() { KsG::resetState(); }

}  // namespace

VCR::VCR(KsDebugger* debugger) {
    runtime = 0;
    restartBtn = debugger->addButton(KsButtonAlignment::MIDDLE, make<GraphicRestart>(),
                                     restartState, false, false);
    playbackToggleBtn = debugger->addButton(KsButtonAlignment::MIDDLE, make<GraphicPause>(),
                                            pauseGame, false, false);
    // Bound weakly to this VCR, unlike the free-function handlers of the other two buttons.
    stepBtn =
        debugger->addButton(KsButtonAlignment::MIDDLE, make<GraphicStep>(),
                            platform::Callback<void()>::bindWeak(this, &VCR::onStep), false, false);
}

void VCR::onPause() {
    // While paused, the toggle resumes play and shows an arrow; onResume() restores the pause
    // handler and its icon.
    playbackToggleBtn->upHandler = resumeGame;
    playbackToggleBtn->changeIcon(make<GraphicArrowRight>());
}

void VCR::onResume() {
    playbackToggleBtn->upHandler = pauseGame;
    playbackToggleBtn->changeIcon(make<GraphicPause>());
}

void VCR::onStep() {
    if (!KsG::vcr) return;
    // Stepping pauses a running game first, then asks the front end for a single step.
    if (!KsG::vcr->paused) KsG::vcr->pause();
    KsG::vcr->stepRequested = true;
}

void VCR::registerClass() {
    using V = VCR;
    platform::ClassInfo::define<V>("kestrel.system.debug.VCR")
        .field("runtime", &V::runtime)
        .field("playbackToggleBtn", &V::playbackToggleBtn)
        .field("stepBtn", &V::stepBtn)
        .field("restartBtn", &V::restartBtn)
        .field("recordBtn", &V::recordBtn)
        .field("openBtn", &V::openBtn)
        .method("onPause", &V::onPause)
        .method("onResume", &V::onResume)
        .method("onStep", &V::onStep);
}

}  // namespace kestrel
