#pragma once

#include "engine/core/CameraFrontEnd.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Ref.h"

namespace benchworld {

// The hub's defaults, given once per process: the benchmarks run without a game object.
inline void initHubOnce() {
    static bool ready = false;
    if (ready) return;
    kestrel::KsG::initClass();
    ready = true;
}

// A 680 x 512 game shown 1:1 in the window, drawn through one camera at `zoom` that is the
// hub's only camera and its default one.
inline platform::Ref<kestrel::KsCamera> cameraWorld(double zoom = 1) {
    initHubOnce();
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
