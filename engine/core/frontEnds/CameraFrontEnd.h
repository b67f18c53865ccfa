#pragma once

#include <optional>

#include "engine/core/KsBasic.h"
#include "engine/core/KsCameraShakeDirection.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Rectangle;
}

namespace kestrel {

class KsCamera;

// The game's cameras in drawing order (KsG.cameras): adds their displays to the game object
// below its input container, appoints the default camera (KsG.camera), runs the per-frame
// passes over the list and broadcasts the effects and the background colour.
class CameraFrontEnd : public platform::Object {
public:
    static constexpr const char* REMOVE_WARNING =
        "KsG.cameras.remove(): The camera you attemped to remove is not a part of the game.";

    CameraFrontEnd();

    // Makes the class known by name ("kestrel.system.frontEnds.CameraFrontEnd").
    static void registerClass();

    // Shared with KsCamera::defaultCameras: the same list object for the program's lifetime.
    KsCameraListRef list;
    bool useBufferLocking = false;
    platform::Ref<platform::Rectangle> _cameraRect;

    // The cameras as a value, for by-name reads.
    KsCameraList get_list() const;

    virtual platform::Ref<KsCamera> add(const platform::Ref<KsCamera>& newCamera);
    virtual void remove(const platform::Ref<KsCamera>& camera, bool destroy = true);
    virtual void reset(platform::Ref<KsCamera> newCamera = nullptr);
    virtual void flash(int color = -1, double duration = 1.0,
                       const platform::Callback<void()>& onComplete = nullptr, bool force = false);
    virtual void fade(int color = static_cast<int>(0xFF000000), double duration = 1.0,
                      bool fadeIn = false, const platform::Callback<void()>& onComplete = nullptr,
                      bool force = false);
    virtual void shake(double intensity = 0.05, double duration = 0.5,
                       const platform::Callback<void()>& onComplete = nullptr, bool force = true,
                       std::optional<KsCameraShakeDirection> direction = std::nullopt);
    virtual void lock();
    virtual void render();
    virtual void unlock();
    virtual void update(double elapsed);
    virtual void resize();
    virtual int get_bgColor();
    virtual int set_bgColor(int color);
};

}  // namespace kestrel
