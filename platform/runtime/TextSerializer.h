#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/KeyedHash.h"

namespace platform {

class ByteArray;
class EnumValue;

// Writes a graph of values as one line of text, one letter code per value, that
// TextUnserializer reads back. Strings written before are written again as a back-reference.
//
// What it writes stays within the reader's bounds: containers nest as deep as the reader
// allows, nulls past the reader's budget for runs (TextUnserializer::MAX_NULL_RUN_TOTAL) are
// written one by one, and a repeated string whose reference would take the strings repeated
// past the reader's budget (TextUnserializer::MAX_REPEATED_BYTES) is written in full again.
// Within those budgets the text is the same byte for byte as without them.
//
// A Float reads back as the very number written: it is written with the runtime's ten
// significant digits where they do that (the text it was always written with), else with the
// fewest digits that do, at most 17.
//
// Failures throw platform::Error: "Cannot serialize function", "Cannot serialize " and the
// value's text for values of no serializable kind, and clear messages for structures that
// refer to themselves or nest deeper than MAX_DEPTH (which the reader would refuse anyway).
class TextSerializer {
public:
    // The deepest a container (or an exception's "x") may be, as the reader counts.
    static constexpr int MAX_DEPTH = 256;

    // The text of one value, with the default settings.
    static std::string run(const Dynamic& value);

    // Writes objects met before as back-references instead of repeating them (off by default).
    bool useCache = false;
    // Writes enumeration values by constructor index instead of by name (off by default).
    bool useEnumIndex = false;
    // Refuses class instances and enumeration values ("Cannot serialize class instance Foo as
    // plain data"), which TextUnserializer::runUntrusted never reads back (off by default).
    bool plainData = false;

    // Appends one value.
    void serialize(const Dynamic& value);
    // Appends a value that reading raises as an exception.
    void serializeException(const Dynamic& value);
    std::string toString() const { return _buffer; }

    // The encodings of the format, exposed for tests and custom writers.
    static std::string urlEncode(std::string_view text);
    static std::string base64Encode(const std::vector<std::uint8_t>& bytes);

private:
    void writeInt(std::int32_t value);
    void writeFloat(double value);
    void writeString(const std::string& text);
    void writeObject(const Dynamic& value);
    bool writeBackReference(const Object* object);
    void rememberObject(const Object* object);
    void writeArray(const Dynamic& array);
    void writeAnonFields(const Dynamic& anon);
    bool writeRuntimeValue(const Object& object);
    void writeBytes(const ByteArray& bytes);
    bool writeLeafObject(const Object& object);
    void writeClassInstance(const Dynamic& value);
    void writeEnum(const EnumValue& value);
    [[noreturn]] void failUnknown(const Dynamic& value) const;

    std::string _buffer;
    std::unordered_map<std::string, int, KeyedHash> _strings;  // may be names read from files
    std::unordered_map<const Object*, int> _objects;           // only with useCache
    int _objectCount = 0;
    std::unordered_set<const Object*> _open;  // objects being written, to catch cycles
    int _depth = 0;
    int _stringCount = 0;            // strings written in full, as the reader numbers them
    std::size_t _repeatedBytes = 0;  // what the references written repeat, as the reader counts
    int _runNulls = 0;               // nulls written as runs ("u")
};

}  // namespace platform
