#pragma once

#include "engine/core/KsObject.h"
#include "engine/services/KsTween.h"

namespace kestrel {

// The base of the tweens that move an object: binds it (keeping it immovable for collisions
// while it is moved) and places it at the motion's position.
class Motion : public KsTween {
public:
    explicit Motion(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.Motion"); run once by the boot.
    static void registerClass();

    // The motion's current position.
    double x = 0;
    double y = 0;
    platform::Ref<KsObject> _object;
    bool _wasObjectImmovable = false;

    void destroy() override;
    void update(double elapsed) override;
    // Gives the object its immovable flag back, then ends the pass.
    void onEnd() override;
    virtual platform::Ref<Motion> setObject(const platform::Ref<KsObject>& object);
    // Places the object at (x, y).
    virtual void postUpdate();
};

}  // namespace kestrel

// The motion kinds, so that KsTween.h alone serves every factory.
#include "engine/services/motion/CircularMotion.h"
#include "engine/services/motion/CubicMotion.h"
#include "engine/services/motion/LinearMotion.h"
#include "engine/services/motion/LinearPath.h"
#include "engine/services/motion/QuadMotion.h"
#include "engine/services/motion/QuadPath.h"
