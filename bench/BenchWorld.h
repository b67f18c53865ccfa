#pragma once

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Ref.h"
#include "tests/support/EngineBoot.h"

// The benchmarks run in the tests' world (tests/support): booted as the tests boot, with the
// hub's defaults, and without a game object unless they make one (tests/support/HeadlessGame.h).
namespace benchworld {

// A 680 x 512 game shown 1:1 in the window, drawn through one camera at `zoom` that is the
// hub's only camera and its default one.
inline platform::Ref<kestrel::KsCamera> cameraWorld(double zoom = 1) {
    testsupport::bootEngineForTests();
    kestrel::KsG::width = 680;
    kestrel::KsG::height = 512;
    kestrel::KsCamera::defaultZoom = 1;
    kestrel::KsG::scaleMode->scale->set(1, 1);
    auto camera = platform::make<kestrel::KsCamera>(0, 0, 680, 512, zoom);
    kestrel::KsG::cameras->list->clear();
    kestrel::KsG::cameras->list->push_back(camera);
    kestrel::KsG::camera = camera;
    return camera;
}

}  // namespace benchworld
