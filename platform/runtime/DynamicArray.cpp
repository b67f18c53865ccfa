#include "platform/runtime/DynamicArray.h"

namespace platform {

std::string DynamicArray::toString() const {
    std::string text = "[";
    for (int i = 0; i < items.length(); ++i) {
        if (i > 0) text += ",";
        text += items[i].toString();
    }
    return text + "]";
}

}  // namespace platform
