#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/TypeResolver.h"

namespace platform {

class EnumInfo;

// Reads the text that TextSerializer writes: the one value at the start of the text (what
// follows it is ignored).
//
// Every failure throws platform::Error with the format's message ("Invalid char Q at position
// 0", "Invalid string length", "Class not found Foo", ...); the code "x" throws its value as a
// platform::ThrownValue. Text from outside the program is safe to read: lengths and counts are
// checked against the text before anything is allocated, nesting is bounded by MAX_DEPTH, the
// values of one text by MAX_VALUES, nulls added by runs by MAX_NULL_RUN_TOTAL, the strings that
// references ("R") repeat by MAX_REPEATED_BYTES in all, and class and enumeration names are
// only resolved through the resolver given (TypeResolver::none() for untrusted text).
class TextUnserializer {
public:
    static constexpr int MAX_DEPTH = 256;
    // Every value costs tens of bytes in memory (a null in an array 48, an empty object twice
    // that), so 16 MiB of one-letter values would read as gigabytes; at this budget a text
    // holds at most about 110 MiB. The save slot and the asset manifest hold some hundred
    // values. Nulls added by runs ("u") have their own bound and are not counted here.
    static constexpr int MAX_VALUES = 1 << 20;
    static constexpr int MAX_NULL_RUN_TOTAL = 1 << 16;
    // Each reference is a copy of its string, so a few bytes of "R0" after a long string would
    // otherwise grow a small text into gigabytes.
    static constexpr std::size_t MAX_REPEATED_BYTES = std::size_t{16} << 20;

    explicit TextUnserializer(std::string text,
                              const TypeResolver& resolver = TypeResolver::registry());

    // The first value of `text`.
    static Dynamic run(std::string text, const TypeResolver& resolver = TypeResolver::registry());
    // The first value of text from outside the program (a file, the network): no class or
    // enumeration is resolved and object back-references are refused, so the result is a plain
    // tree of data (no cycles, no shared parts that would multiply when written again) that
    // the program can walk, print and save safely. The writer never writes such references
    // unless asked to (useCache), so the program's own files read the same either way.
    static Dynamic runUntrusted(std::string text);

    // Whether "r" (an object read before) is accepted; set before reading. Without it the
    // objects read are not listed for reference.
    bool allowReferences = true;

    void setResolver(const TypeResolver& resolver) { _resolver = &resolver; }
    const TypeResolver& getResolver() const { return *_resolver; }

    // Reads the next value (also what custom readers call for their parts); every value read,
    // nested ones and names included, counts against MAX_VALUES.
    Dynamic unserialize();
    // Reads the next value as a whole: after a failure, the containers read are emptied.
    Dynamic unserializeAll();

    // The decodings of the format, exposed for tests and custom readers.
    static std::string urlDecode(std::string_view text);
    static std::vector<std::uint8_t> base64Decode(std::string_view text);

private:
    Dynamic readValue(int code);
    int next();
    int peek() const;
    std::size_t remaining() const;
    std::int32_t readInt();
    std::int64_t readCount();
    std::string readName(const char* failure);
    void countValue();

    Dynamic readFloat();
    Dynamic readString();
    Dynamic readStringReference();
    Dynamic readObjectReference();
    Dynamic readArray();
    Dynamic readAnon();
    std::optional<std::string> readFieldName();
    Dynamic readClassInstance(bool custom);
    Dynamic readEnumByName();
    Dynamic readEnumByIndex();
    Dynamic readEnumValue(const EnumInfo& info, int constructor);
    Dynamic readList();
    Dynamic readStringMap();
    Dynamic readObjectMap();
    Dynamic readIntMap();
    Dynamic readDate();
    Dynamic readBytes();
    Dynamic remember(Dynamic value);
    void emptyContainers();
    [[noreturn]] void failInvalidChar();

    std::string _text;
    std::size_t _pos = 0;
    const TypeResolver* _resolver;
    std::vector<Dynamic> _objects;
    std::vector<std::string> _strings;
    int _depth = 0;
    int _values = 0;
    std::int64_t _nullRunTotal = 0;
    std::size_t _repeatedBytes = 0;
};

}  // namespace platform
