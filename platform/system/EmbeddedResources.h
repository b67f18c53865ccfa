#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/ByteArray.h"
#include "platform/runtime/Ref.h"

namespace platform {

// The program's table of named data blocks (images, sounds, fonts, texts) linked into the
// executable. A build step turns files into a generated source whose registration function adds
// every block here once at start-up; afterwards the table is only read.
//
// The table keeps pointers to the static data of the program image: registering copies nothing,
// and every lookup hands out a fresh copy, so callers may change what they get freely.
class EmbeddedResources {
public:
    // Font blocks are stored under this prefix followed by "_font_" and the owning class's
    // name part; the font registry looks them up the same way.
    static constexpr std::string_view FONT_PREFIX = "__ASSET__";

    // Adds one block. `data` must outlive the program (static storage). A name registered again
    // replaces the earlier block, so generated data can supersede interim data.
    static void add(std::string_view name, const std::uint8_t* data, std::size_t length);

    // A new buffer, at position 0, holding a copy of the block with exactly this name; null when
    // there is none.
    static Ref<ByteArray> lookup(std::string_view name);

    // The same lookup into a plain vector; empty result and false when the name is unknown.
    static bool copyInto(std::string_view name, std::vector<std::uint8_t>& out);

    static bool has(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string> names();
    static std::size_t count();

    // The full name of the font block owned by the class with the given name part.
    static std::string fontResourceName(std::string_view namePart);
};

}  // namespace platform
