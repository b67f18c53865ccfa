#pragma once

#include <functional>
#include <string>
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
    requires(!std::is_function_v<M>) ClassBuilder& field(std::string name, M C::*member) {
        ClassInfo::Setter set;
        if constexpr (!std::is_const_v<M>) set = fieldWriter(member);
        _info.addMember(std::move(name), ClassInfo::MemberKind::Field, fieldReader(member),
                        std::move(set), nullptr);
        return *this;
    }

    // A read-only property.
    template <typename G>
    ClassBuilder& property(std::string name, G getter) {
        _info.addMember(std::move(name), ClassInfo::MemberKind::Property, getterOf(getter), nullptr,
                        nullptr);
        return *this;
    }

    // A property: reads run the getter, writes run the setter (whose result is ignored).
    template <typename G, typename S>
    ClassBuilder& property(std::string name, G getter, S setter) {
        _info.addMember(std::move(name), ClassInfo::MemberKind::Property, getterOf(getter),
                        setterOf(setter), nullptr);
        return *this;
    }

    // A property with a storage field, which reads and writes "without accessors" reach.
    template <typename G, typename S, typename C, typename M>
    requires(!std::is_function_v<M>) ClassBuilder& property(std::string name, G getter, S setter,
                                                            M C::*storage) {
        property(name, getter, setter);
        _info.setPlainAccess(name, fieldReader(storage), fieldWriter(storage));
        return *this;
    }

    // A method. `defaults` give the last parameters' values when a call leaves them out;
    // other missing arguments arrive as null (converted to the parameter's empty value).
    // Instead of a member-function pointer, `fn` may be any callable taking
    // (T&, const std::vector<Dynamic>&) and returning Dynamic, for overloads and variadics.
    template <typename F>
    ClassBuilder& method(std::string name, F fn, std::vector<Dynamic> defaults = {}) {
        ClassInfo::Invoker call;
        if constexpr (std::is_member_function_pointer_v<F>) {
            using Traits = MethodTraits<F>;
            using C = typename Traits::Class;
            call = [fn, defaults = std::move(defaults)](Object& o,
                                                        const std::vector<Dynamic>& args) {
                C& target = self<C>(o);
                auto bound = [&](auto&&... a) -> decltype(auto) {
                    return (target.*fn)(std::forward<decltype(a)>(a)...);
                };
                return reflection_detail::callWithTraits<Traits>(bound, args, defaults);
            };
        } else {
            call = [fn](Object& o, const std::vector<Dynamic>& args) -> Dynamic {
                return fn(static_cast<T&>(o), args);
            };
        }
        _info.addMember(std::move(name), ClassInfo::MemberKind::Method, nullptr, nullptr,
                        std::move(call));
        return *this;
    }

    // A static variable; a const one is read-only.
    template <typename V>
    ClassBuilder& staticField(std::string name, V* variable) {
        ClassInfo::StaticSetter set;
        if constexpr (!std::is_const_v<V>)
            set = [variable](const Dynamic& v) {
                *variable = Convert<std::remove_cv_t<V>>::from(v);
            };
        _info.addStatic(
            std::move(name), ClassInfo::MemberKind::Field,
            [variable]() { return Convert<std::remove_cv_t<V>>::to(*variable); }, std::move(set),
            nullptr);
        return *this;
    }

    // A static property from free (static member) functions; the setter is optional.
    template <typename G>
    ClassBuilder& staticProperty(std::string name, G getter) {
        _info.addStatic(std::move(name), ClassInfo::MemberKind::Property, staticGetterOf(getter),
                        nullptr, nullptr);
        return *this;
    }
    template <typename G, typename S>
    ClassBuilder& staticProperty(std::string name, G getter, S setter) {
        using V = std::tuple_element_t<0, typename MethodTraits<S>::Args>;
        _info.addStatic(
            std::move(name), ClassInfo::MemberKind::Property, staticGetterOf(getter),
            [setter](const Dynamic& v) { setter(Convert<V>::from(v)); }, nullptr);
        return *this;
    }

    template <typename F>
    ClassBuilder& staticMethod(std::string name, F fn, std::vector<Dynamic> defaults = {}) {
        _info.addStatic(std::move(name), ClassInfo::MemberKind::Method, nullptr, nullptr,
                        [fn, defaults = std::move(defaults)](const std::vector<Dynamic>& args) {
                            return reflection_detail::callWithTraits<MethodTraits<F>>(fn, args,
                                                                                      defaults);
                        });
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

    template <typename C, typename M>
    static ClassInfo::Getter fieldReader(M C::*member) {
        return [member](Object& o) { return Convert<std::remove_cv_t<M>>::to(self<C>(o).*member); };
    }

    template <typename C, typename M>
    static ClassInfo::Setter fieldWriter(M C::*member) {
        return [member](Object& o, const Dynamic& v) {
            self<C>(o).*member = Convert<std::remove_cv_t<M>>::from(v);
        };
    }

    template <typename G>
    static ClassInfo::StaticGetter staticGetterOf(G getter) {
        return [getter]() { return Convert<std::decay_t<decltype(getter())>>::to(getter()); };
    }

    template <typename G>
    static ClassInfo::Getter getterOf(G getter) {
        using C = typename MethodTraits<G>::Class;
        using R = std::decay_t<typename MethodTraits<G>::Result>;
        return [getter](Object& o) { return Convert<R>::to((self<C>(o).*getter)()); };
    }

    template <typename S>
    static ClassInfo::Setter setterOf(S setter) {
        using C = typename MethodTraits<S>::Class;
        using V = std::tuple_element_t<0, typename MethodTraits<S>::Args>;
        return [setter](Object& o, const Dynamic& v) { (self<C>(o).*setter)(Convert<V>::from(v)); };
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
