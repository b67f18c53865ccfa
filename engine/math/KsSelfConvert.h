/*
 * Specializes the platform's Convert trait so that each listed engine type becomes a Dynamic
 * holding a Ref to that same object. Chaining methods return the object by reference, so a by-name
 * call of a method such as KsRect::set hands the receiver itself back. Further chained calls then
 * keep changing the original object.
 */
#pragma once

#include "platform/runtime/Convert.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPoint;
class KsVector;
class KsRect;
class KsMatrix;
class KsRandom;
class KsPointRangeBounds;
template <typename T>
class KsBounds;
template <typename T>
class KsRange;

// By-name calls of chaining methods (those returning the object itself by reference) give the
// object back as a value.
template <typename T>
struct KsSelfConvert {
    static platform::Dynamic to(T& object) { return platform::Dynamic(platform::Ref<T>(&object)); }
};

}  // namespace kestrel

namespace platform {
template <>
struct Convert<kestrel::KsPoint> : kestrel::KsSelfConvert<kestrel::KsPoint> {};
template <>
struct Convert<kestrel::KsVector> : kestrel::KsSelfConvert<kestrel::KsVector> {};
template <>
struct Convert<kestrel::KsRect> : kestrel::KsSelfConvert<kestrel::KsRect> {};
template <>
struct Convert<kestrel::KsMatrix> : kestrel::KsSelfConvert<kestrel::KsMatrix> {};
template <>
struct Convert<kestrel::KsPointRangeBounds> : kestrel::KsSelfConvert<kestrel::KsPointRangeBounds> {
};
// These partial specializations cover every instantiation of KsBounds and KsRange, whatever T is.
template <typename T>
struct Convert<kestrel::KsBounds<T>> : kestrel::KsSelfConvert<kestrel::KsBounds<T>> {};
template <typename T>
struct Convert<kestrel::KsRange<T>> : kestrel::KsSelfConvert<kestrel::KsRange<T>> {};
}  // namespace platform
