#include "engine/core/frontEnds/VCRFrontEnd.h"

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/VCR.h"
#include "engine/input/mouse/KsMouse.h"
#include "platform/backend/Cursor.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {

// The mouse draws its own cursor unless it uses the system one; only then does the VCR
// show or hide the system cursor.
bool mouseDrawsCursor() { return !KsG::mouse || !KsG::mouse->useSystemCursor; }

VCR* panel() { return KsG::game && KsG::game->debugger ? KsG::game->debugger->vcr.get() : nullptr; }

}  // namespace

void VCRFrontEnd::pause() {
    if (paused) return;
    if (mouseDrawsCursor()) platform::Cursor::show();
    paused = true;
    if (VCR* vcr = panel()) vcr->onPause();
}

void VCRFrontEnd::resume() {
    if (!paused) return;
    if (mouseDrawsCursor()) platform::Cursor::hide();
    paused = false;
    if (VCR* vcr = panel()) vcr->onResume();
}

void VCRFrontEnd::registerClass() {
    using V = VCRFrontEnd;
    platform::ClassInfo::define<V>("kestrel.system.frontEnds.VCRFrontEnd")
        .field("paused", &V::paused)
        .field("stepRequested", &V::stepRequested)
        .method("pause", &V::pause)
        .method("resume", &V::resume);
}

}  // namespace kestrel
