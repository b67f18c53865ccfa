#pragma once

#include "engine/core/KsObject.h"
#include "platform/runtime/Callback.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

class KsFrame;
class KsTilemap;

// The record of one tile value of a tilemap, shared by every cell holding that value: whether
// the value is drawn (`visible`), on which sides its cells are solid (`allowCollisions`), the
// frame it shows and an optional overlap callback. During a collision test the record is moved
// onto the cell being tested.
// Make it with platform::create<KsTile>(...): the object set-up runs after construction.
class KsTile : public KsObject {
public:
    using TileCallback =
        platform::Callback<void(const platform::Ref<KsObject>&, const platform::Ref<KsObject>&)>;

    KsTile(KsTilemap* tilemap, int index, double width, double height, bool visible,
           int allowCollisions);
    void afterConstruct() override;

    static void registerClass();

    // Called with (tile, object) whenever an object overlaps a cell of this value.
    TileCallback callbackFunction;
    // When set, only objects of this class (or a subclass) trigger the callback.
    const platform::ClassInfo* filter = nullptr;
    // The owner (a back reference; the tilemap owns its records).
    KsTilemap* tilemap = nullptr;
    int index = 0;
    // The cell last matched, set right before the callback runs.
    int mapIndex = 0;
    platform::Ref<KsFrame> frame;

    void destroy() override;

private:
    bool _initialVisible;
    int _initialAllowCollisions;
};

}  // namespace kestrel
