#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/TypeResolver.h"

namespace platform {

class EnumInfo;

// What the reader throws for text that goes past one of its reading budgets and is otherwise
// whole: the strings that references repeat, or the nulls that runs add, were counted to the end
// of the value and nothing else was wrong with it. It says nothing against the text (an earlier
// writer may have written it, and a reader with larger budgets reads it); any other failure found
// on the way is thrown instead, as a plain platform::Error.
class ReadingBudgetError : public Error {
public:
    using Error::Error;
};

// Reads the text that TextSerializer writes: the one value at the start of the text (what
// follows it is ignored).
//
// Every failure throws platform::Error with the format's message ("Invalid char Q at position
// 0", "Invalid string length", "Class not found Foo", ...); the code "x" throws its value as a
// platform::ThrownValue. Text from outside the program is safe to read: lengths and counts are
// checked against the text before anything is allocated, containers nest at most MAX_DEPTH
// deep, the values of one text are bounded by MAX_VALUES, nulls added by runs by
// MAX_NULL_RUN_TOTAL, the strings that references ("R") repeat by MAX_REPEATED_BYTES in all
// (these two are reading budgets: ReadingBudgetError), and class and enumeration names are only
// resolved through the resolver given (TypeResolver::none() for untrusted text).
//
// Whatever TextSerializer writes reads back within these bounds, as long as it is at most
// 16 MiB long (the save slot's and the manifest's size bound): the writer nests as the reader
// counts, writes nulls past MAX_NULL_RUN_TOTAL one by one and strings past MAX_REPEATED_BYTES in
// full, and a text holds at most as many values as it has bytes.
class TextUnserializer {
public:
    // Containers (arrays, objects, maps, lists, class instances, enumeration values) and "x"
    // nested more deeply are refused; a plain value inside the deepest is fine.
    static constexpr int MAX_DEPTH = 256;
    // Every value takes a byte of text at least, so this is the most values a text of 16 MiB,
    // the size bound of the save slot and the manifest, can hold: within that size the budget
    // never refuses anything. It bounds what a longer text read by other callers costs: a value
    // costs tens of bytes in memory (a null in an array 48, an empty object about 100 with its
    // place in the array). Nulls added by runs ("u") have their own bound and are not counted.
    static constexpr int MAX_VALUES = 1 << 24;
    // Nulls of runs take no text: at most this many in one text (3 MiB of memory).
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
    // The budget of values of this reading: MAX_VALUES unless lowered (by tests, or by a caller
    // whose texts are known to be shorter); set before reading.
    int maxValues = MAX_VALUES;

    void setResolver(const TypeResolver& resolver) { _resolver = &resolver; }
    const TypeResolver& getResolver() const { return *_resolver; }

    // Reads the next value (also what custom readers call for their parts); every value read,
    // nested ones and names included, counts against maxValues. A value read at the top (not
    // within another) that went past a reading budget throws ReadingBudgetError once it is read
    // whole.
    Dynamic unserialize();
    // Reads the next value as a whole: after a failure, the containers read are emptied.
    Dynamic unserializeAll();

    // The decodings of the format, exposed for tests and custom readers.
    static std::string urlDecode(std::string_view text);
    static std::vector<std::uint8_t> base64Decode(std::string_view text);
    // The Float that the text after a "d" reads as: the longest number at the start of its run
    // of number characters, whatever the program's locale; NaN when there is none. The writer
    // checks its Floats with it.
    static double parseFloat(std::string_view text);

private:
    Dynamic readValue(int code);
    int next();
    int peek() const;
    std::size_t remaining() const;
    std::int32_t readInt();
    std::int64_t readCount();
    std::optional<Dynamic> readKnownValue();
    std::optional<std::string> readName(const char* failure);
    void countValue();
    void overBudget(const std::string& message);
    void throwIfOverBudget() const;

    Dynamic readFloat();
    Dynamic readString();
    Dynamic readStringReference();
    Dynamic readObjectReference();
    Dynamic readArray();
    Dynamic readAnon();
    std::optional<std::string> readFieldName();
    Dynamic readClassInstance(bool custom);
    Dynamic readInstanceOfUnknownClass(bool custom);
    Dynamic readEnumByName();
    Dynamic readEnumByIndex();
    const EnumInfo& findEnum(const std::string& name) const;
    Dynamic readEnumValue(const EnumInfo& info, int constructor);
    Dynamic readEnumValueOfUnknownType(bool named);
    std::optional<std::vector<Dynamic>> readEnumArguments();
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
    // The first reading budget passed: from then on what the budgets bound is no longer made
    // (references read as empty strings, runs add no nulls, and a class or enumeration named by
    // a reference is not looked up but read by its shape), and the text is read on to its end
    // only to tell a text that is whole from a damaged one.
    std::optional<std::string> _overBudget;
};

}  // namespace platform
