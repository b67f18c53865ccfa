#pragma once

#include <cstdint>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {

class AnonObject;
class ClassInfo;
class DynamicArray;
class EnumValue;
class FunctionObject;
class Dynamic;

// A function value: takes its arguments as a list, returns one value.
using DynamicFunction = Callback<Dynamic(const std::vector<Dynamic>&)>;

// A value of any kind the runtime knows: null, Bool, Int (32-bit), Float, String, an object,
// an array, an anonymous object, a function, a class or an enumeration value.
//
// Arrays, anonymous objects, functions and enumeration values are objects behind a Ref, so a
// copied Dynamic shares them, as values of a dynamic language do. Strings and numbers are copied.
class Dynamic {
public:
    enum class Kind : std::uint8_t {
        Null,
        Bool,
        Int,
        Float,
        String,
        Object,
        Array,
        Anon,
        Function,
        Class,
        Enum
    };

    Dynamic() noexcept = default;
    // Out of line: inlining the variant's destructor everywhere bloats callers and trips
    // GCC's maybe-uninitialized analysis.
    Dynamic(const Dynamic& other);
    Dynamic(Dynamic&& other) noexcept;
    Dynamic& operator=(const Dynamic& other);
    Dynamic& operator=(Dynamic&& other) noexcept;
    ~Dynamic();
    Dynamic(std::nullptr_t) noexcept {}
    Dynamic(bool value) noexcept : _kind(Kind::Bool), _value(value) {}
    // Any integer type is an Int; wider values keep their low 32 bits.
    template <std::integral I>
    requires(!std::same_as<I, bool>) Dynamic(I value)
    noexcept
        : _kind(Kind::Int), _value(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))) {}
    template <std::floating_point F>
    Dynamic(F value) noexcept : _kind(Kind::Float), _value(static_cast<double>(value)) {}
    Dynamic(const char* text) : _kind(text ? Kind::String : Kind::Null) {
        if (text) _value = std::string(text);
    }
    Dynamic(std::string text) : _kind(Kind::String), _value(std::move(text)) {}
    Dynamic(std::string_view text) : _kind(Kind::String), _value(std::string(text)) {}
    // An object reference; arrays, anonymous objects, functions and enumeration values are
    // recognised by their class. A null reference is the null value.
    template <typename T>
    requires std::derived_from<T, Object> Dynamic(const Ref<T>& object)
        : Dynamic(Ref<Object>(object)) {}
    Dynamic(const Ref<Object>& object);
    // A raw pointer to an object (a back reference) is that object. Other pointers would
    // silently turn into a Bool, so they do not convert.
    template <typename T>
    requires(!std::same_as<std::remove_cv_t<T>, char> &&
             !std::same_as<std::remove_cv_t<T>, ClassInfo> &&
             std::derived_from<std::remove_cv_t<T>, Object>) Dynamic(T* object)
        : Dynamic(Ref<Object>(const_cast<std::remove_cv_t<T>*>(object))) {}
    template <typename T>
    requires(!std::same_as<std::remove_cv_t<T>, char> &&
             !std::same_as<std::remove_cv_t<T>, ClassInfo> &&
             !std::derived_from<std::remove_cv_t<T>, Object>) Dynamic(T*)
    = delete;
    Dynamic(const ClassInfo* cls) noexcept;
    Dynamic(DynamicFunction fn);

    // Building compound values.
    static Dynamic array(std::vector<Dynamic> items = {});
    static Dynamic anon(std::vector<std::pair<std::string, Dynamic>> fields = {});
    static Dynamic function(DynamicFunction fn);

    Kind kind() const noexcept { return _kind; }
    bool isNull() const noexcept { return _kind == Kind::Null; }
    bool isBool() const noexcept { return _kind == Kind::Bool; }
    bool isInt() const noexcept { return _kind == Kind::Int; }
    bool isFloat() const noexcept { return _kind == Kind::Float; }
    bool isNumber() const noexcept { return isInt() || isFloat(); }
    bool isString() const noexcept { return _kind == Kind::String; }
    // A class instance (not an array, anonymous object, function or enumeration value).
    bool isObject() const noexcept { return _kind == Kind::Object; }
    bool isArray() const noexcept { return _kind == Kind::Array; }
    bool isAnon() const noexcept { return _kind == Kind::Anon; }
    bool isFunction() const noexcept { return _kind == Kind::Function; }
    bool isClass() const noexcept { return _kind == Kind::Class; }
    bool isEnum() const noexcept { return _kind == Kind::Enum; }
    // Anything held through a reference: object, array, anonymous object, function, enumeration
    // value.
    bool isReference() const noexcept { return std::holds_alternative<Ref<Object>>(_value); }

    // Lenient reads: numbers convert between Int and Float (Float to Int by toInt), Bool reads as
    // 0/1, anything else gives 0 / false.
    bool toBool() const noexcept;
    std::int32_t toInt() const noexcept;
    double toFloat() const noexcept;

    // Strict reads: a value of another kind raises the invalid-cast error (null gives the
    // type's empty value, as a null variable of that type would).
    bool asBool() const;
    std::int32_t asInt() const;
    double asFloat() const;                // an Int widens
    std::string asString() const;          // null gives the empty text
    const std::string& stringRef() const;  // the held text; raises unless this is a String

    // The held reference (null for values that are not references).
    const Ref<Object>& object() const noexcept;
    // The held object as T, or null when it is none.
    template <typename T>
    Ref<T> as() const noexcept {
        return object().template as<T>();
    }
    // The held object as T; null stays null, any other value raises the invalid-cast error.
    template <typename T>
    Ref<T> cast() const {
        if (isNull()) return nullptr;
        Ref<T> r = as<T>();
        if (!r) throwInvalidCast();
        return r;
    }
    const ClassInfo* classInfo() const noexcept;
    DynamicArray* arrayObject() const noexcept;
    AnonObject* anonObject() const noexcept;
    EnumValue* enumValue() const noexcept;
    const DynamicFunction* functionValue() const noexcept;

    // Arrays: reads outside give null, writes past the end extend. Non-arrays read as empty.
    int length() const noexcept;
    Dynamic at(int index) const;
    void setAt(int index, Dynamic value);
    void push(Dynamic value);

    // Anonymous objects: fields in insertion order; a missing field reads as null.
    bool hasField(std::string_view name) const;
    Dynamic field(std::string_view name) const;
    void setField(std::string_view name, Dynamic value);
    std::vector<std::string> fieldNames() const;

    // Calls a function value; raises the invalid-cast error when this is no function.
    Dynamic call(const std::vector<Dynamic>& args = {}) const;

    // The runtime's one value-to-text rule.
    std::string toString() const;

    // Equality by the runtime's rules: numbers by value (Int 1 equals Float 1.0), strings by
    // text, functions by Callback equality, everything else held by reference by identity.
    friend bool operator==(const Dynamic& a, const Dynamic& b) noexcept;

private:
    [[noreturn]] static void throwInvalidCast();

    Kind _kind = Kind::Null;
    std::variant<std::monostate, bool, std::int32_t, double, std::string, Ref<Object>,
                 const ClassInfo*>
        _value;
};

// The text of a Float by the runtime's rule ("%.10g").
std::string floatToString(double value);

}  // namespace platform
