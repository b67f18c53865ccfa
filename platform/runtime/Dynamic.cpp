/*
 * Each Dynamic keeps a Kind tag beside a variant payload, and the two are set together by the
 * constructors and cleared together on a move. Reference kinds are sorted by the held object's
 * class once, at construction, so later accessors such as arrayObject or functionValue check only
 * the tag before a static_cast. Lenient reads (toBool, toInt, toFloat) never throw. Strict reads
 * and writes to arrays or fields throw InvalidCast on the wrong kind. Text and equality each
 * follow one rule for the whole runtime.
 */
#include "platform/runtime/Dynamic.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/FunctionObject.h"
#include "platform/runtime/ToInt.h"

namespace platform {

namespace {

// One shared empty Ref, so object() can return a reference even when nothing is held; returning a
// temporary would dangle.
const Ref<Object>& nullRef() {
    static const Ref<Object> none;
    return none;
}

// The first matching class decides the kind, and any other Object is a plain Object. A null
// pointer is the Null kind, so a reference kind never holds a null object.
Dynamic::Kind kindOf(const Object* object) {
    if (!object) return Dynamic::Kind::Null;
    if (dynamic_cast<const DynamicArray*>(object)) return Dynamic::Kind::Array;
    if (dynamic_cast<const AnonObject*>(object)) return Dynamic::Kind::Anon;
    if (dynamic_cast<const FunctionObject*>(object)) return Dynamic::Kind::Function;
    if (dynamic_cast<const EnumValue*>(object)) return Dynamic::Kind::Enum;
    return Dynamic::Kind::Object;
}

}  // namespace

std::string floatToString(double value) {
    // printf shows the sign bit of a NaN ("-nan" for 0.0 / 0.0 on most machines); a NaN has
    // no sign to a reader, so every NaN prints alike.
    if (std::isnan(value)) return "nan";
    char text[32];
    // Ten significant digits with trailing zeros dropped: 2.0 gives "2", 0.1 gives "0.1", 1e20
    // gives "1e+20".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

Dynamic::Dynamic(const Dynamic& other) = default;
Dynamic& Dynamic::operator=(const Dynamic& other) = default;
Dynamic::~Dynamic() = default;

// A moved-from value is null, never a kind without its payload.
Dynamic::Dynamic(Dynamic&& other) noexcept
    : _kind(std::exchange(other._kind, Kind::Null)),
      _value(std::exchange(other._value, std::monostate{})) {}

// A self-move leaves the value as it was.
Dynamic& Dynamic::operator=(Dynamic&& other) noexcept {
    if (this != &other) {
        _kind = std::exchange(other._kind, Kind::Null);
        _value = std::exchange(other._value, std::monostate{});
    }
    return *this;
}
// A null Ref keeps the monostate payload, so the Null kind and an empty payload always go
// together.
Dynamic::Dynamic(const Ref<Object>& object) : _kind(kindOf(object.get())) {
    if (object) _value = object;
}

// A null class pointer is the null value, as a null Ref is.
Dynamic::Dynamic(const ClassInfo* cls) noexcept : _kind(cls ? Kind::Class : Kind::Null) {
    if (cls) _value = cls;
}

// A callback that tests false becomes null. Otherwise it is wrapped in a FunctionObject and
// classified by the Ref constructor.
Dynamic::Dynamic(DynamicFunction fn)
    : Dynamic(fn ? Ref<Object>(make<FunctionObject>(std::move(fn))) : Ref<Object>()) {}

// A fresh object, so the returned value is the only holder until it is copied.
Dynamic Dynamic::array(std::vector<Dynamic> items) {
    return Dynamic(Ref<Object>(make<DynamicArray>(Array<Dynamic>(std::move(items)))));
}

Dynamic Dynamic::anon(std::vector<std::pair<std::string, Dynamic>> fields) {
    return Dynamic(Ref<Object>(make<AnonObject>(std::move(fields))));
}

Dynamic Dynamic::function(DynamicFunction fn) { return Dynamic(std::move(fn)); }

// Only Bool and the numbers can be true. Text and objects read false, and a NaN Float reads true
// because NaN != 0.
bool Dynamic::toBool() const noexcept {
    switch (_kind) {
        case Kind::Bool: return std::get<bool>(_value);
        case Kind::Int: return std::get<std::int32_t>(_value) != 0;
        case Kind::Float: return std::get<double>(_value) != 0;
        default: return false;
    }
}

std::int32_t Dynamic::toInt() const noexcept {
    switch (_kind) {
        case Kind::Bool: return std::get<bool>(_value) ? 1 : 0;
        case Kind::Int: return std::get<std::int32_t>(_value);
        // A Float is converted by platform::toInt, not by a C++ cast.
        case Kind::Float: return platform::toInt(std::get<double>(_value));
        default: return 0;
    }
}

double Dynamic::toFloat() const noexcept {
    switch (_kind) {
        case Kind::Bool: return std::get<bool>(_value) ? 1 : 0;
        case Kind::Int: return std::get<std::int32_t>(_value);
        case Kind::Float: return std::get<double>(_value);
        default: return 0;
    }
}

bool Dynamic::asBool() const {
    if (isNull()) return false;
    if (!isBool()) throwInvalidCast();
    return std::get<bool>(_value);
}

std::int32_t Dynamic::asInt() const {
    if (isNull()) return 0;
    if (isFloat()) {
        // A Float holding a whole number in range is an Int to a dynamic language.
        double v = std::get<double>(_value);
        // Only a whole Float within int32 passes: 3.0 gives 3, while 3.5 and 2147483648.0 throw.
        // NaN throws too, since trunc(NaN) differs from NaN.
        if (v != std::trunc(v) || v < -2147483648.0 || v > 2147483647.0) throwInvalidCast();
        return static_cast<std::int32_t>(v);
    }
    if (!isInt()) throwInvalidCast();
    return std::get<std::int32_t>(_value);
}

// An Int widens through toFloat. A Bool throws here, though toFloat would read it as 0 or 1.
double Dynamic::asFloat() const {
    if (isNull()) return 0;
    if (!isNumber()) throwInvalidCast();
    return toFloat();
}

// Numbers are not turned into text; anything but null or a String throws in stringRef.
std::string Dynamic::asString() const {
    if (isNull()) return {};
    return stringRef();
}

const std::string& Dynamic::stringRef() const {
    if (!isString()) throwInvalidCast();
    return std::get<std::string>(_value);
}

// Gives the held Ref or the shared empty one, so callers can test it without checking the kind.
const Ref<Object>& Dynamic::object() const noexcept {
    auto* held = std::get_if<Ref<Object>>(&_value);
    return held ? *held : nullRef();
}

const ClassInfo* Dynamic::classInfo() const noexcept {
    auto* held = std::get_if<const ClassInfo*>(&_value);
    return held ? *held : nullptr;
}

// The kind was fixed by kindOf's dynamic_cast at construction, so the tag check is enough before
// the static_cast.
DynamicArray* Dynamic::arrayObject() const noexcept {
    return isArray() ? static_cast<DynamicArray*>(object().get()) : nullptr;
}

AnonObject* Dynamic::anonObject() const noexcept {
    return isAnon() ? static_cast<AnonObject*>(object().get()) : nullptr;
}

EnumValue* Dynamic::enumValue() const noexcept {
    return isEnum() ? static_cast<EnumValue*>(object().get()) : nullptr;
}

// Points into the held FunctionObject, so it is valid only while that object is still held.
const DynamicFunction* Dynamic::functionValue() const noexcept {
    return isFunction() ? &static_cast<FunctionObject*>(object().get())->fn : nullptr;
}

int Dynamic::length() const noexcept {
    if (auto* a = arrayObject()) return a->size();
    // Strings report their size in bytes.
    if (isString()) return static_cast<int>(std::get<std::string>(_value).size());
    return 0;
}

// Reading from a non-array gives null, while setAt and push throw. The array's own get decides
// what an index outside it gives.
Dynamic Dynamic::at(int index) const {
    auto* a = arrayObject();
    return a ? a->get(index) : Dynamic();
}

void Dynamic::setAt(int index, Dynamic value) {
    auto* a = arrayObject();
    if (!a) throwInvalidCast();
    a->set(index, std::move(value));
}

void Dynamic::push(Dynamic value) {
    auto* a = arrayObject();
    if (!a) throwInvalidCast();
    a->push(std::move(value));
}

bool Dynamic::hasField(std::string_view name) const {
    auto* o = anonObject();
    return o && o->has(name);
}

// On a value that is not an anonymous object, reads give false, null or no names; only setField
// throws.
Dynamic Dynamic::field(std::string_view name) const {
    auto* o = anonObject();
    return o ? o->get(name) : Dynamic();
}

void Dynamic::setField(std::string_view name, Dynamic value) {
    auto* o = anonObject();
    if (!o) throwInvalidCast();
    o->set(name, std::move(value));
}

std::vector<std::string> Dynamic::fieldNames() const {
    auto* o = anonObject();
    return o ? o->names() : std::vector<std::string>{};
}

Dynamic Dynamic::call(const std::vector<Dynamic>& args) const {
    auto* fn = functionValue();
    // Throws when this is no function, or when the held callback tests false.
    if (!fn || !*fn) throwInvalidCast();
    return (*fn)(args);
}

std::string Dynamic::toString() const {
    switch (_kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return std::get<bool>(_value) ? "true" : "false";
        case Kind::Int: return std::to_string(std::get<std::int32_t>(_value));
        case Kind::Float: return floatToString(std::get<double>(_value));
        case Kind::String: return std::get<std::string>(_value);
        case Kind::Class: return classInfo()->name();
        // Reference kinds always hold a non-null object, so the object's own toString is called
        // without a check; an array prints as [1,2].
        default: return object()->toString();
    }
}

bool operator==(const Dynamic& a, const Dynamic& b) noexcept {
    using Kind = Dynamic::Kind;
    // Numbers compare across Int and Float before kinds compare: Int 1 equals Float 1.0, two Ints
    // compare exactly, and NaN equals nothing, itself included.
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.toInt() == b.toInt();
        return a.toFloat() == b.toFloat();
    }
    if (a._kind != b._kind) return false;
    switch (a._kind) {
        case Kind::Null: return true;
        case Kind::Bool: return std::get<bool>(a._value) == std::get<bool>(b._value);
        case Kind::String:
            return std::get<std::string>(a._value) == std::get<std::string>(b._value);
        case Kind::Class: return a.classInfo() == b.classInfo();
        // Callbacks are compared, so two FunctionObjects with equal callbacks are equal.
        case Kind::Function: return *a.functionValue() == *b.functionValue();
        default: return a.object() == b.object();
    }
}

// Every strict read and failed write raises the error through this one function.
void Dynamic::throwInvalidCast() { throw InvalidCast(); }

}  // namespace platform
