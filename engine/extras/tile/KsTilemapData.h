#pragma once

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/DynamicArray.h"

namespace kestrel {

class KsBaseTilemap;

// A tilemap's cells seen as a runtime array: what getData answers by name. While the map holds
// these cells, reads show them and writes change them, so writing through the array changes the
// map. A write outside the cells (or a push) is ignored: the grid's size is fixed by the load,
// and an index typed by hand must not make the map allocate. When the map loads new cells or is
// destroyed, the array keeps the values it showed last and stands alone as a plain array.
class KsTilemapData : public platform::DynamicArray {
public:
    explicit KsTilemapData(KsBaseTilemap* map) : _map(map) {}

    // Keeps the current cells as this array's own elements and forgets the map.
    void detach();
    bool attached() const { return _map != nullptr; }

    int size() const override;
    platform::Dynamic get(int index) const override;
    void set(int index, platform::Dynamic value) override;
    void push(platform::Dynamic value) override;

private:
    // Not owned: the map detaches this array before it lets its cells go.
    KsBaseTilemap* _map;
};

}  // namespace kestrel
