/*
 * Registers KsArrayUtil's by-name entry points, which receive arrays as runtime Dynamic values
 * instead of typed vectors. setLength shortens the caller's own array object, so other holders see
 * the change; flatten2DArray builds a new array.
 */
#include "engine/math/util/KsArrayUtil.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsArrayUtil::registerClass() {
    using platform::Dynamic;
    // By name, arrays arrive as runtime arrays: the integer copies work on them in place.
    platform::ClassInfo::define<KsArrayUtil>("kestrel.util.KsArrayUtil")
        .staticMethod(
            platform::ClassInfo::genericName("setLength", "Int"),
            +[](Dynamic array, int newLength) {
                // A value that is not an array has no array object, so the call does nothing.
                if (auto* items = array.arrayObject()) setLength(items->items, newLength);
            })
        .staticMethod(
            platform::ClassInfo::genericName("flatten2DArray", "Int"),
            +[](Dynamic array) {
                std::vector<Dynamic> flat;
                for (int i = 0; i < array.length(); ++i) {
                    Dynamic inner = array.at(i);
                    // Inner values are read only by length and position.
                    for (int j = 0; j < inner.length(); ++j) flat.push_back(inner.at(j));
                }
                return Dynamic::array(std::move(flat));
            })
        .noFactory();
}

}  // namespace kestrel
