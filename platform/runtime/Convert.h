#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Array.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/ToInt.h"

namespace platform {

// Conversions between C++ values and Dynamic, used by by-name access and by-name calls.
//
// Reading (to) is exact. Writing (from) follows the rules of writing a value by name: numbers
// convert between Int and Float (Float to Int by toInt); a text written into a number takes
// the number at its start (0 when there is none); a text written into a Bool is true only when
// the integer at its start is not 0; a value written into a String takes its text; null gives
// the type's empty value. An object written into a reference of a class it does not belong to
// raises the invalid-cast error.
template <typename T, typename Enable = void>
struct Convert;

template <>
struct Convert<Dynamic> {
    static Dynamic to(const Dynamic& v) { return v; }
    static Dynamic from(const Dynamic& v) { return v; }
};

template <>
struct Convert<bool> {
    static Dynamic to(bool v) { return Dynamic(v); }
    static bool from(const Dynamic& v) {
        if (v.isString()) return NumberParse::parseInt(v.stringRef()).value_or(0) != 0;
        return v.toBool();
    }
};

template <typename I>
struct Convert<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static Dynamic to(I v) { return Dynamic(v); }
    static I from(const Dynamic& v) {
        if (v.isString()) return static_cast<I>(NumberParse::parseInt(v.stringRef()).value_or(0));
        return static_cast<I>(v.toInt());
    }
};

template <typename F>
struct Convert<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static Dynamic to(F v) { return Dynamic(static_cast<double>(v)); }
    static F from(const Dynamic& v) {
        if (v.isString()) {
            double parsed = NumberParse::parseFloat(v.stringRef());
            return static_cast<F>(parsed == parsed ? parsed : 0.0);
        }
        return static_cast<F>(v.toFloat());
    }
};

template <>
struct Convert<std::string> {
    static Dynamic to(const std::string& v) { return Dynamic(v); }
    static std::string from(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
};

template <typename T>
struct Convert<Ref<T>> {
    static Dynamic to(const Ref<T>& v) { return Dynamic(v); }
    static Ref<T> from(const Dynamic& v) { return v.template cast<T>(); }
};

// Raw pointers to objects (back references) read as the object and are written from one.
template <typename T>
struct Convert<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Dynamic to(T* v) { return Dynamic(Ref<Object>(v)); }
    static T* from(const Dynamic& v) { return v.template cast<T>().get(); }
};

template <>
struct Convert<const ClassInfo*> {
    static Dynamic to(const ClassInfo* v) { return Dynamic(v); }
    static const ClassInfo* from(const Dynamic& v) {
        if (!v.isNull() && !v.isClass()) throw InvalidCast();
        return v.classInfo();
    }
};

// A C++ enumeration bound to a runtime enumeration (EnumInfo::define<E>) reads as that
// enumeration's value of the same index; an unbound one reads as its Int value.
template <typename E>
struct Convert<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Dynamic to(E v) {
        if (const EnumInfo* info = EnumInfo::forType(typeid(E)))
            return Dynamic(info->value(static_cast<int>(v)));
        return Dynamic(static_cast<std::int64_t>(v));
    }
    static E from(const Dynamic& v) {
        if (EnumValue* e = v.enumValue()) return static_cast<E>(e->index());
        return static_cast<E>(Convert<std::int32_t>::from(v));
    }
};

// Sequences read as a new Dynamic array of their converted elements, and are written from
// one element by element (null gives an empty sequence).
template <typename T>
struct Convert<Array<T>> {
    static Dynamic to(const Array<T>& v) {
        std::vector<Dynamic> items;
        items.reserve(v.items().size());
        for (const T& item : v) items.push_back(Convert<T>::to(item));
        return Dynamic::array(std::move(items));
    }
    static Array<T> from(const Dynamic& v) {
        Array<T> result;
        for (int i = 0; i < v.length() && v.isArray(); ++i) result.push(Convert<T>::from(v.at(i)));
        return result;
    }
};

template <typename T>
struct Convert<std::vector<T>> {
    static Dynamic to(const std::vector<T>& v) { return Convert<Array<T>>::to(Array<T>(v)); }
    static std::vector<T> from(const Dynamic& v) { return Convert<Array<T>>::from(v).items(); }
};

// Function values: a callback reads as a function taking a list of arguments; a Dynamic
// function written into a callback is called with its arguments converted.
template <typename R, typename... Args>
struct Convert<Callback<R(Args...)>> {
    static Dynamic to(const Callback<R(Args...)>& cb) {
        if (!cb) return Dynamic();
        return Dynamic(DynamicFunction([cb](const std::vector<Dynamic>& args) -> Dynamic {
            return invoke(cb, args, std::index_sequence_for<Args...>{});
        }));
    }
    static Callback<R(Args...)> from(const Dynamic& v) {
        if (v.isNull()) return nullptr;
        if (!v.isFunction()) throw InvalidCast();
        return Callback<R(Args...)>([v](Args... args) -> R {
            Dynamic result = v.call({Convert<std::decay_t<Args>>::to(args)...});
            if constexpr (!std::is_void_v<R>) return Convert<std::decay_t<R>>::from(result);
        });
    }

private:
    template <std::size_t... I>
    static Dynamic invoke(const Callback<R(Args...)>& cb, const std::vector<Dynamic>& args,
                          std::index_sequence<I...>) {
        auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Dynamic(); };
        if constexpr (std::is_void_v<R>) {
            cb(Convert<std::decay_t<Args>>::from(arg(I))...);
            return Dynamic();
        } else {
            return Convert<std::decay_t<R>>::to(cb(Convert<std::decay_t<Args>>::from(arg(I))...));
        }
    }
};

// An unset optional reads as null, and null written by name unsets it.
template <typename T>
struct Convert<std::optional<T>> {
    static Dynamic to(const std::optional<T>& v) { return v ? Convert<T>::to(*v) : Dynamic(); }
    static std::optional<T> from(const Dynamic& v) {
        if (v.isNull()) return std::nullopt;
        return Convert<T>::from(v);
    }
};

}  // namespace platform
