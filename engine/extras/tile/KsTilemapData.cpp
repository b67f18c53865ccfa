/*
 * Presents a tilemap's cell vector as a runtime array. While attached, size, get and set go
 * straight to the map's _data, and push does nothing. detach copies the cells into the inherited
 * items, and from then on every call falls back to DynamicArray.
 */
#include "engine/extras/tile/KsTilemapData.h"

#include <utility>

#include "engine/extras/tile/KsBaseTilemap.h"
#include "platform/runtime/Convert.h"

namespace kestrel {

void KsTilemapData::detach() {
    if (!_map) return;
    items = platform::Array<platform::Dynamic>();
    for (int cell : _map->_data) items.push(platform::Dynamic(cell));
    _map = nullptr;
}

int KsTilemapData::size() const {
    return _map ? static_cast<int>(_map->_data.size()) : DynamicArray::size();
}

platform::Dynamic KsTilemapData::get(int index) const {
    if (!_map) return DynamicArray::get(index);
    if (index < 0 || index >= size()) return {};
    return platform::Dynamic(_map->_data[static_cast<std::size_t>(index)]);
}

void KsTilemapData::set(int index, platform::Dynamic value) {
    if (!_map) return DynamicArray::set(index, std::move(value));
    if (index < 0 || index >= size()) return;
    // The value is narrowed through Convert<int> before it lands in the cell.
    _map->_data[static_cast<std::size_t>(index)] = platform::Convert<int>::from(value);
}

void KsTilemapData::push(platform::Dynamic value) {
    if (!_map) DynamicArray::push(std::move(value));
}

}  // namespace kestrel
