#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KsType.h"
#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsCamera;

// A list of cameras shared by reference: the default list (KsCamera::defaultCameras) is one
// list object that every object without cameras of its own draws to.
using KsCameraList = std::vector<platform::Ref<KsCamera>>;
using KsCameraListRef = std::shared_ptr<KsCameraList>;

// The root of every engine object that is updated and drawn: the four life flags, the object
// kind used by the collision code, an optional camera list and the two per-frame counters.
//
// The flags are read directly; writes go through the virtual setters so that subclasses (sprite
// groups, cameras) can pass a change on.
class KsBasic : public platform::Object, public IKsDestroyable {
public:
    KsBasic() = default;

    // Makes the class known by name ("kestrel.KsBasic"); run once by the boot.
    static void registerClass();

    // Objects updated and drawn since the frame loop last cleared the counters.
    static inline int activeCount = 0;
    static inline int visibleCount = 0;

    // Free for the game's use; the engine never reads it.
    int ID = -1;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    int kestrelType = KsType::NONE;
    // The cameras this object draws to; null: the default list.
    KsCameraListRef _cameras;

    bool get_active() const noexcept { return active; }
    bool get_visible() const noexcept { return visible; }
    bool get_alive() const noexcept { return alive; }
    bool get_exists() const noexcept { return exists; }

    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed);
    virtual void draw();
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    virtual platform::Ref<KsCamera> get_camera();
    virtual platform::Ref<KsCamera> set_camera(const platform::Ref<KsCamera>& camera);
    virtual KsCameraListRef get_cameras();
    virtual KsCameraListRef set_cameras(const KsCameraListRef& cameras);

    std::string toString() const override;
};

}  // namespace kestrel
