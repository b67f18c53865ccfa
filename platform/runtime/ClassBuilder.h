#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/BlankInstance.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/MethodTraits.h"

namespace platform {

namespace reflection_detail {

// Argument i of a by-name call: the given one, else the registered default (defaults fill
// the last parameters), else null. Extra arguments are ignored.
inline const Dynamic& argumentAt(const std::vector<Dynamic>& args,
                                 const std::vector<Dynamic>& defaults, std::size_t i,
                                 std::size_t arity) {
    static const Dynamic none;
    if (i < args.size()) return args[i];
    std::size_t firstDefault = arity - std::min(arity, defaults.size());
    if (i >= firstDefault) return defaults[i - firstDefault];
    return none;
}

// Converts the arguments, calls `f` with them and converts its result.
template <typename R, typename ArgTuple, typename F, std::size_t... I>
Dynamic callConverted(F&& f, const std::vector<Dynamic>& args, const std::vector<Dynamic>& defaults,
                      std::index_sequence<I...>) {
    [[maybe_unused]] constexpr std::size_t arity = sizeof...(I);
    // Braced initialisation converts the arguments left to right.
    ArgTuple converted{
        Convert<std::tuple_element_t<I, ArgTuple>>::from(argumentAt(args, defaults, I, arity))...};
    if constexpr (std::is_void_v<R>) {
        f(std::get<I>(converted)...);
        return Dynamic();
    } else {
        return Convert<std::decay_t<R>>::to(f(std::get<I>(converted)...));
    }
}

template <typename Traits, typename F>
Dynamic callWithTraits(F&& f, const std::vector<Dynamic>& args,
                       const std::vector<Dynamic>& defaults) {
    return callConverted<typename Traits::Result, typename Traits::Args>(
        std::forward<F>(f), args, defaults, std::make_index_sequence<Traits::arity>{});
}

// The bytes of a member pointer or a function pointer. Every registered member is stored as
// one of the few callables below, which hold the pointer as bytes and a plain function made
// for its signature: std::function's machinery is then made once for the program instead of
// once for every signature of every class, and only the small adapters differ.
class PointerBytes {
public:
    template <typename P>
    static PointerBytes of(P pointer) {
        static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= kSize);
        PointerBytes stored;
        std::memcpy(stored._bytes, &pointer, sizeof(P));
        return stored;
    }
    template <typename P>
    P as() const {
        P pointer;
        std::memcpy(&pointer, _bytes, sizeof(P));
        return pointer;
    }

private:
    static constexpr std::size_t kSize = 2 * sizeof(void*);
    alignas(void*) unsigned char _bytes[kSize] = {};
};

// The plain functions made for each signature; `target` holds the member's pointer.
using ReadAdapter = Dynamic (*)(const PointerBytes& target, Object& o);
using WriteAdapter = void (*)(const PointerBytes& target, Object& o, const Dynamic& v);
using CallAdapter = Dynamic (*)(const PointerBytes& target, Object& o,
                                const std::vector<Dynamic>& args,
                                const std::vector<Dynamic>& defaults);
using StaticReadAdapter = Dynamic (*)(const PointerBytes& target);
using StaticWriteAdapter = void (*)(const PointerBytes& target, const Dynamic& v);
using StaticCallAdapter = Dynamic (*)(const PointerBytes& target, const std::vector<Dynamic>& args,
                                      const std::vector<Dynamic>& defaults);

// Out of line: a registration's per-member code is one call with the adapters' addresses.
// A null write adapter makes the member read-only.
void addField(ClassInfo& info, std::string_view name, ReadAdapter read, WriteAdapter write,
              PointerBytes member);
void addProperty(ClassInfo& info, std::string_view name, ReadAdapter read, PointerBytes getter,
                 WriteAdapter write, PointerBytes setter);
void setPlainAccess(ClassInfo& info, std::string_view name, ReadAdapter read, WriteAdapter write,
                    PointerBytes storage);
void addMethod(ClassInfo& info, std::string_view name, CallAdapter call, PointerBytes method,
               std::vector<Dynamic> defaults);
void addStaticField(ClassInfo& info, std::string_view name, StaticReadAdapter read,
                    StaticWriteAdapter write, PointerBytes variable);
void addStaticProperty(ClassInfo& info, std::string_view name, StaticReadAdapter read,
                       PointerBytes getter, StaticWriteAdapter write, PointerBytes setter);
void addStaticMethod(ClassInfo& info, std::string_view name, StaticCallAdapter call,
                     PointerBytes function, std::vector<Dynamic> defaults);

}  // namespace reflection_detail

// The registration of one class, written as a chain next to the class:
//
//   ClassInfo::define<KsPoint>("kestrel.math.KsPoint")
//       .parent<Object>()
//       .field("x", &KsPoint::x)
//       .property("length", &KsPoint::get_length, &KsPoint::set_length)
//       .method("add", &KsPoint::add, {Dynamic(0.0)})
//       .staticMethod("get", &KsPoint::get);
//
// Members may belong to T or to a base of T. Argument and result types convert through
// Convert<T>. A default-constructible class gets a factory (create<T>()) and an empty
// factory: make<T>(BlankInstance{}) when T has a blank constructor, else make<T>(); neither
// runs the set-up step. `constructor`, `factory`, `emptyFactory` and `noFactory` override.
template <typename T>
class ClassBuilder {
public:
    static_assert(std::is_base_of_v<Object, T>, "registered classes derive from platform::Object");

    explicit ClassBuilder(ClassInfo& info) : _info(info) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            _info.setFactory(
                [](const std::vector<Dynamic>&) -> Ref<Object> { return create<T>(); });
        if constexpr (std::is_constructible_v<T, BlankInstance> && !std::is_abstract_v<T>)
            _info.setEmptyFactory([]() -> Ref<Object> { return make<T>(BlankInstance{}); });
        else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            _info.setEmptyFactory([]() -> Ref<Object> { return make<T>(); });
    }

    ClassInfo& info() const noexcept { return _info; }

    template <typename P>
    ClassBuilder& parent() {
        static_assert(std::is_base_of_v<P, T> && !std::is_same_v<P, T>,
                      "the parent must be a base class");
        _info.setParentType(typeid(P));
        return *this;
    }

    // A plain data member; a const one is read-only.
    template <typename C, typename M>
    requires(!std::is_function_v<M>) ClassBuilder& field(std::string_view name, M C::*member) {
        reflection_detail::addField(_info, name, &readField<C, M>, writerOf<C, M>(),
                                    PointerBytes::of(member));
        return *this;
    }

    // A read-only property.
    template <typename G>
    ClassBuilder& property(std::string_view name, G getter) {
        reflection_detail::addProperty(_info, name, &callGetter<G>, PointerBytes::of(getter),
                                       nullptr, {});
        return *this;
    }

    // A property: reads run the getter, writes run the setter (whose result is ignored).
    template <typename G, typename S>
    ClassBuilder& property(std::string_view name, G getter, S setter) {
        reflection_detail::addProperty(_info, name, &callGetter<G>, PointerBytes::of(getter),
                                       &callSetter<S>, PointerBytes::of(setter));
        return *this;
    }

    // A property with a storage field, which reads and writes "without accessors" reach.
    template <typename G, typename S, typename C, typename M>
    requires(!std::is_function_v<M>) ClassBuilder& property(std::string_view name, G getter,
                                                            S setter, M C::*storage) {
        property(name, getter, setter);
        reflection_detail::setPlainAccess(_info, name, &readField<C, M>, writerOf<C, M>(),
                                          PointerBytes::of(storage));
        return *this;
    }

    // A method. `defaults` give the last parameters' values when a call leaves them out;
    // other missing arguments arrive as null (converted to the parameter's empty value).
    // Instead of a member-function pointer, `fn` may be any callable taking
    // (T&, const std::vector<Dynamic>&) and returning Dynamic, for overloads and variadics.
    template <typename F>
    ClassBuilder& method(std::string_view name, F fn, std::vector<Dynamic> defaults = {}) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            reflection_detail::addMethod(_info, name, &callMethod<F>, PointerBytes::of(fn),
                                         std::move(defaults));
        } else {
            _info.addMember(std::string(name), ClassInfo::MemberKind::Method, nullptr, nullptr,
                            [fn](Object& o, const std::vector<Dynamic>& args) -> Dynamic {
                                return fn(static_cast<T&>(o), args);
                            });
        }
        return *this;
    }

    // A static variable; a const one is read-only.
    template <typename V>
    ClassBuilder& staticField(std::string_view name, V* variable) {
        reflection_detail::StaticWriteAdapter write = nullptr;
        if constexpr (!std::is_const_v<V>) write = &writeStatic<V>;
        reflection_detail::addStaticField(_info, name, &readStatic<V>, write,
                                          PointerBytes::of(variable));
        return *this;
    }

    // A static property from functions (or other callables); the setter is optional.
    template <typename G>
    ClassBuilder& staticProperty(std::string_view name, G getter) {
        if constexpr (isFunctionPointer<G>) {
            reflection_detail::addStaticProperty(_info, name, &callStaticGetter<G>,
                                                 PointerBytes::of(getter), nullptr, {});
        } else {
            _info.addStatic(
                std::string(name), ClassInfo::MemberKind::Property,
                [getter]() { return Convert<std::decay_t<decltype(getter())>>::to(getter()); },
                nullptr, nullptr);
        }
        return *this;
    }
    template <typename G, typename S>
    ClassBuilder& staticProperty(std::string_view name, G getter, S setter) {
        if constexpr (isFunctionPointer<G> && isFunctionPointer<S>) {
            reflection_detail::addStaticProperty(_info, name, &callStaticGetter<G>,
                                                 PointerBytes::of(getter), &callStaticSetter<S>,
                                                 PointerBytes::of(setter));
        } else {
            using V = std::tuple_element_t<0, typename MethodTraits<S>::Args>;
            _info.addStatic(
                std::string(name), ClassInfo::MemberKind::Property,
                [getter]() { return Convert<std::decay_t<decltype(getter())>>::to(getter()); },
                [setter](const Dynamic& v) { setter(Convert<V>::from(v)); }, nullptr);
        }
        return *this;
    }

    template <typename F>
    ClassBuilder& staticMethod(std::string_view name, F fn, std::vector<Dynamic> defaults = {}) {
        if constexpr (isFunctionPointer<F>) {
            reflection_detail::addStaticMethod(_info, name, &callStatic<F>, PointerBytes::of(fn),
                                               std::move(defaults));
        } else {
            _info.addStatic(std::string(name), ClassInfo::MemberKind::Method, nullptr, nullptr,
                            [fn, defaults = std::move(defaults)](const std::vector<Dynamic>& args) {
                                return reflection_detail::callWithTraits<MethodTraits<F>>(fn, args,
                                                                                          defaults);
                            });
        }
        return *this;
    }

    // Makes instances by name with a constructor taking these argument types (converted
    // from the given list; missing ones from `defaults`, then null), then the set-up step.
    template <typename... A>
    ClassBuilder& constructor(std::vector<Dynamic> defaults = {}) {
        _info.setFactory([defaults](const std::vector<Dynamic>& args) -> Ref<Object> {
            using Args = std::tuple<std::decay_t<A>...>;
            Ref<Object> made;
            auto construct = [&](auto&&... a) {
                made = create<T>(std::forward<decltype(a)>(a)...);
            };
            reflection_detail::callConverted<void, Args>(construct, args, defaults,
                                                         std::index_sequence_for<A...>{});
            return made;
        });
        return *this;
    }

    ClassBuilder& factory(ClassInfo::Factory f) {
        _info.setFactory(std::move(f));
        return *this;
    }
    ClassBuilder& emptyFactory(ClassInfo::EmptyFactory f) {
        _info.setEmptyFactory(std::move(f));
        return *this;
    }
    // For classes that must not be made by name.
    ClassBuilder& noFactory() {
        _info.setFactory(nullptr);
        _info.setEmptyFactory(nullptr);
        return *this;
    }

private:
    // Members are looked up only on objects of T or of classes derived from it.
    template <typename C>
    static C& self(Object& o) {
        return static_cast<C&>(static_cast<T&>(o));
    }

    using PointerBytes = reflection_detail::PointerBytes;

    // Static members given as plain functions share the adapters; other callables (lambdas)
    // are stored as they are.
    template <typename F>
    static constexpr bool isFunctionPointer =
        std::conjunction_v<std::is_pointer<F>, std::is_function<std::remove_pointer_t<F>>>;

    // The adapters, one per signature: each takes the member's pointer back from its bytes.
    template <typename C, typename M>
    static Dynamic readField(const PointerBytes& target, Object& o) {
        return Convert<std::remove_cv_t<M>>::to(self<C>(o).*target.as<M C::*>());
    }
    template <typename C, typename M>
    static void writeField(const PointerBytes& target, Object& o, const Dynamic& v) {
        self<C>(o).*target.as<M C::*>() = Convert<std::remove_cv_t<M>>::from(v);
    }
    // A const field has no writer.
    template <typename C, typename M>
    static reflection_detail::WriteAdapter writerOf() {
        if constexpr (std::is_const_v<M>) return nullptr;
        else return &writeField<C, M>;
    }
    template <typename G>
    static Dynamic callGetter(const PointerBytes& target, Object& o) {
        using C = typename MethodTraits<G>::Class;
        using R = std::decay_t<typename MethodTraits<G>::Result>;
        return Convert<R>::to((self<C>(o).*target.as<G>())());
    }
    template <typename S>
    static void callSetter(const PointerBytes& target, Object& o, const Dynamic& v) {
        using C = typename MethodTraits<S>::Class;
        using V = std::tuple_element_t<0, typename MethodTraits<S>::Args>;
        (self<C>(o).*target.as<S>())(Convert<V>::from(v));
    }
    template <typename F>
    static Dynamic callMethod(const PointerBytes& target, Object& o,
                              const std::vector<Dynamic>& args,
                              const std::vector<Dynamic>& defaults) {
        using Traits = MethodTraits<F>;
        auto& object = self<typename Traits::Class>(o);
        F fn = target.as<F>();
        auto bound = [&](auto&&... a) -> decltype(auto) {
            return (object.*fn)(std::forward<decltype(a)>(a)...);
        };
        return reflection_detail::callWithTraits<Traits>(bound, args, defaults);
    }
    template <typename V>
    static Dynamic readStatic(const PointerBytes& target) {
        return Convert<std::remove_cv_t<V>>::to(*target.as<V*>());
    }
    template <typename V>
    static void writeStatic(const PointerBytes& target, const Dynamic& v) {
        *target.as<V*>() = Convert<std::remove_cv_t<V>>::from(v);
    }
    template <typename G>
    static Dynamic callStaticGetter(const PointerBytes& target) {
        using R = std::decay_t<typename MethodTraits<G>::Result>;
        return Convert<R>::to(target.as<G>()());
    }
    template <typename S>
    static void callStaticSetter(const PointerBytes& target, const Dynamic& v) {
        using V = std::tuple_element_t<0, typename MethodTraits<S>::Args>;
        target.as<S>()(Convert<V>::from(v));
    }
    template <typename F>
    static Dynamic callStatic(const PointerBytes& target, const std::vector<Dynamic>& args,
                              const std::vector<Dynamic>& defaults) {
        return reflection_detail::callWithTraits<MethodTraits<F>>(target.as<F>(), args, defaults);
    }

    ClassInfo& _info;
};

template <typename T>
ClassBuilder<T> ClassInfo::define(std::string dottedName) {
    static_assert(std::is_base_of_v<Object, T>, "registered classes derive from platform::Object");
    InstanceTest test = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    return ClassBuilder<T>(registerClass(std::move(dottedName), typeid(T), test));
}

}  // namespace platform
