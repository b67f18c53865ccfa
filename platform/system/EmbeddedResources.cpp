/*
 * Keeps the program's named data blocks in a map sorted by name, where add records a pointer and
 * length and every read goes through find. copyInto copies the bytes into the caller's vector, and
 * std::less<> lets string_view names be looked up without building a string.
 */
#include "platform/system/EmbeddedResources.h"

#include <map>

namespace platform {

namespace {

// Only points at the registered bytes, so they must outlive the table.
struct Block {
    const std::uint8_t* data;
    std::size_t length;
};

// Built on first use, so registration never depends on the order of static initialisation.
std::map<std::string, Block, std::less<>>& table() {
    static std::map<std::string, Block, std::less<>> blocks;
    return blocks;
}

const Block* find(std::string_view name) {
    auto& blocks = table();
    auto it = blocks.find(name);
    return it == blocks.end() ? nullptr : &it->second;
}

}  // namespace

void EmbeddedResources::add(std::string_view name, const std::uint8_t* data, std::size_t length) {
    table().insert_or_assign(std::string(name), Block{data, length});
}

Ref<ByteArray> EmbeddedResources::lookup(std::string_view name) {
    const Block* block = find(name);
    if (!block) return nullptr;
    return ByteArray::fromBytes(block->data, block->length);
}

bool EmbeddedResources::copyInto(std::string_view name, std::vector<std::uint8_t>& out) {
    // Cleared first, so an unknown name leaves the vector empty.
    out.clear();
    const Block* block = find(name);
    if (!block) return false;
    out.assign(block->data, block->data + block->length);
    return true;
}

bool EmbeddedResources::has(std::string_view name) { return find(name) != nullptr; }

std::vector<std::string> EmbeddedResources::names() {
    std::vector<std::string> result;
    // Map order makes the names come out sorted.
    for (const auto& entry : table()) result.push_back(entry.first);
    return result;
}

std::size_t EmbeddedResources::count() { return table().size(); }

// For example, "Arial" gives "__ASSET___font_Arial".
std::string EmbeddedResources::fontResourceName(std::string_view namePart) {
    std::string name(FONT_PREFIX);
    name += "_font_";
    name += namePart;
    return name;
}

}  // namespace platform
