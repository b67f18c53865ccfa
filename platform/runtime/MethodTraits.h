/*
 * The specialisations strip const and noexcept, so each callable shape resolves to one of two
 * primary forms that give its result, class, decayed argument tuple and arity.
 */
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace platform {

// The result, class and argument types of a member-function or function pointer, so that
// by-name calls can convert their arguments.
template <typename M>
struct MethodTraits;

template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
// Qualified member pointers inherit the members of the unqualified form.
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};

template <typename R, typename... A>
struct MethodTraits<R (*)(A...)> {
    using Result = R;
    using Class = void;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <typename R, typename... A>
struct MethodTraits<R (*)(A...) noexcept> : MethodTraits<R (*)(A...)> {};

}  // namespace platform
