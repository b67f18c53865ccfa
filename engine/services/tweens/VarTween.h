#pragma once

#include <string>
#include <vector>

#include "engine/services/KsTween.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

// Tweens numeric fields or properties of any object, found by name. The start values are read
// on the first update past the delay and kept for every later pass.
class VarTween : public KsTween {
public:
    explicit VarTween(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.misc.VarTween"); run once by the boot.
    static void registerClass();

    platform::Dynamic _object;
    // Field name -> end number.
    platform::Dynamic _properties;
    std::vector<std::string> _vars;
    std::vector<double> _startValues;
    std::vector<double> _range;

    void destroy() override;
    void update(double elapsed) override;
    // Binds the target and its end values and starts the tween; throws for a null target or
    // null end values.
    virtual platform::Ref<VarTween> tween(const platform::Dynamic& object,
                                          const platform::Dynamic& properties, double duration);
    // Reads the start values of the tweened fields; throws for a field that is missing or not
    // a number.
    virtual void initializeVars();

private:
    // Writes start + range x scale into every tweened field, the last one first.
    void writeValues();
};

}  // namespace kestrel
