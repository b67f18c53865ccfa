/*
 * Tweens named numeric fields of a dynamically typed object through reflection. tween() binds the
 * target and a record of end values, then starts the tween. The first update past the delay calls
 * initializeVars(), which reads each field's current value and its range to the end value into
 * three parallel lists. Every update after that writes start plus range times scale back into the
 * fields. tween() does not clear the lists, so a restarted tween keeps its first start values.
 */
#include "engine/services/tweens/VarTween.h"

#include <cmath>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Dynamic;
using platform::Reflect;
using platform::Ref;

namespace {

// A field's value as a number: null counts 0, text is parsed, anything else is not a number.
double numericValue(const Dynamic& value) {
    // A null counts as 0. Only end values can reach this as null, because initializeVars() rejects
    // a null start field before it gets here.
    if (value.isNull()) return 0;
    if (value.isNumber()) return value.toFloat();
    if (value.isString()) return platform::NumberParse::parseFloat(value.stringRef());
    return NAN;
}

bool isRecord(const Dynamic& value) { return value.isAnon() || value.isObject(); }

}  // namespace

VarTween::VarTween(std::optional<TweenOptions> options) : KsTween(std::move(options)) {}

void VarTween::destroy() {
    KsTween::destroy();
    _object = nullptr;
    _properties = nullptr;
}

Ref<VarTween> VarTween::tween(const Dynamic& object, const Dynamic& properties, double duration_) {
    if (object.isNull()) throw platform::Error("Cannot tween variables of an object that is null.");
    if (properties.isNull()) throw platform::Error("Cannot tween null properties.");
    _object = object;
    _properties = properties;
    duration = duration_;
    start();
    return Ref<VarTween>(this);
}

void VarTween::update(double elapsed) {
    if (currentDelay() > _secondsSinceStart) {
        // Start values are read one update after the delay has passed. A pass that begins and
        // ends within this update must still leave its end values behind.
        KsTween::update(elapsed);
        if (!finished) return;
        if (_vars.empty()) initializeVars();
        writeValues();
        return;
    }
    // The start values must be read before the base update moves scale. That way the first write
    // uses values taken in this same update.
    if (_vars.empty()) initializeVars();
    KsTween::update(elapsed);
    writeValues();
}

void VarTween::writeValues() {
    // Counting down with i-- > 0 ends cleanly at 0 for an unsigned index. For example, a size of 3
    // visits 2, 1, then 0.
    for (std::size_t i = _vars.size(); i-- > 0;) {
        // Writing stops once destroy() has cleared the target.
        if (_object.isNull()) return;
        Reflect::setProperty(_object, _vars[i], Dynamic(_startValues[i] + _range[i] * scale));
    }
}

void VarTween::initializeVars() {
    if (!isRecord(_properties)) {
        throw platform::Error(
            "Unsupported properties container - use an object containing key/value pairs.");
    }
    // The three lists grow together, so index i names the same field in each. If a later field
    // throws, the fields read before it stay in the lists.
    for (const std::string& name : Reflect::fields(_properties)) {
        if (_object.isNull() || Reflect::getProperty(_object, name).isNull()) {
            throw platform::Error("The Object does not have the property \"" + name + "\"");
        }
        const double startValue = numericValue(Reflect::getProperty(_object, name));
        if (std::isnan(startValue)) {
            throw platform::Error("The property \"" + name + "\" is not numeric.");
        }
        _vars.push_back(name);
        _startValues.push_back(startValue);
        // Example: a field at 10 with an end value of 30 gets a range of 20. At scale 0.25 the
        // value written is 15.
        _range.push_back(numericValue(Reflect::getProperty(_properties, name)) - startValue);
    }
}

void VarTween::registerClass() {
    using T = VarTween;
    platform::ClassInfo::define<T>("kestrel.tweens.misc.VarTween")
        .parent<KsTween>()
        .field("_object", &T::_object)
        .field("_properties", &T::_properties)
        .field("_vars", &T::_vars)
        .field("_startValues", &T::_startValues)
        .field("_range", &T::_range)
        .method("tween", &T::tween)
        .method("initializeVars", &T::initializeVars)
        .constructor<std::optional<TweenOptions>>({Dynamic()});
}

}  // namespace kestrel
