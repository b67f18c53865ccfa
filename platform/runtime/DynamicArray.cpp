/*
 * Builds the text through the virtual size and get, so a view over other storage prints its
 * elements too.
 */
#include "platform/runtime/DynamicArray.h"

namespace platform {

std::string DynamicArray::toString() const {
    std::string text = "[";
    for (int i = 0; i < size(); ++i) {
        if (i > 0) text += ",";
        text += get(i).toString();
    }
    return text + "]";
}

}  // namespace platform
