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
// Failures throw platform::Error: "Cannot serialize function", "Cannot serialize " and the
// value's text for values of no serializable kind, and clear messages for structures that
// refer to themselves or nest deeper than MAX_DEPTH (which the reader would refuse anyway).
class TextSerializer {
public:
    static constexpr int MAX_DEPTH = 256;

    // The text of one value, with the default settings.
    static std::string run(const Dynamic& value);

    // Writes objects met before as back-references instead of repeating them (off by default).
    bool useCache = false;
    // Writes enumeration values by constructor index instead of by name (off by default).
    bool useEnumIndex = false;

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
    void writeClassInstance(const Dynamic& value);
    void writeEnum(const EnumValue& value);
    [[noreturn]] void failUnknown(const Dynamic& value) const;

    std::string _buffer;
    std::unordered_map<std::string, int, KeyedHash> _strings;  // may be names read from files
    std::unordered_map<const Object*, int> _objects;           // only with useCache
    int _objectCount = 0;
    std::unordered_set<const Object*> _open;  // objects being written, to catch cycles
    int _depth = 0;
};

}  // namespace platform
