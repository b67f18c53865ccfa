#pragma once

#include <optional>
#include <string>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsAnimationController;

// The base of a sprite's animations: the controller that shows its frames, its name, and the
// sprite frame number it wants shown now. It never touches the sprite: writing curIndex hands
// the number to the controller. `parent` is a back reference (the controller owns the animation).
class KsBaseAnimation : public platform::Object, public IKsDestroyable {
public:
    KsBaseAnimation(KsAnimationController* Parent, std::optional<std::string> Name);

    static void registerClass();

    KsAnimationController* parent = nullptr;
    std::optional<std::string> name;
    // Written through set_curIndex.
    int curIndex = 0;

    // Stores the number and shows it when this is the controller's current animation.
    virtual int set_curIndex(int Value);
    void destroy() override;
    virtual void update(double elapsed);
    // A copy for another controller; the base has none to make.
    virtual platform::Ref<KsBaseAnimation> clone(KsAnimationController* Parent);

    int get_curIndex() const { return curIndex; }
};

}  // namespace kestrel
