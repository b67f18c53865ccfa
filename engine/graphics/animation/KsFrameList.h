#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// A list of sprite frame numbers shared by reference: an animation keeps the list it was given,
// so two animations (or an animation and its caller) may play and extend the very same list.
class KsFrameList : public platform::Object {
public:
    KsFrameList() = default;
    explicit KsFrameList(std::vector<int> Items) : items(std::move(Items)) {}

    static void registerClass();

    int length() const { return static_cast<int>(items.size()); }
    // The number at a position, 0 outside the list.
    int get(int index) const {
        return index >= 0 && index < length() ? items[static_cast<std::size_t>(index)] : 0;
    }
    void push(int frame) { items.push_back(frame); }

    std::vector<int> items;
};

}  // namespace kestrel
