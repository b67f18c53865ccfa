#include "platform/runtime/TextSerializer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/CustomSerializable.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/IntMap.h"
#include "platform/runtime/List.h"
#include "platform/runtime/ObjectMap.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/TextUnserializer.h"

namespace platform {

namespace {

constexpr char BASE64_ALPHABET[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// Whether the reader reads `text` as `value` itself, bit for bit (so -0 is not 0).
bool readsBackAs(const std::string& text, double value) {
    return std::bit_cast<std::uint64_t>(TextUnserializer::parseFloat(text)) ==
           std::bit_cast<std::uint64_t>(value);
}

std::string withSignificantDigits(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// The text of a finite Float: its ten-digit text (the runtime's rule, and all the writer ever
// wrote before) where that reads back as the very same number, else the fewest digits that do.
// Seventeen always do.
std::string exactFloatText(double value) {
    constexpr int MOST_DIGITS = 17;
    std::string text = floatToString(value);
    for (int digits = 11; digits <= MOST_DIGITS && !readsBackAs(text, value); ++digits)
        text = withSignificantDigits(value, digits);
    return text;
}

static_assert(TextSerializer::MAX_DEPTH == TextUnserializer::MAX_DEPTH,
              "the writer nests no deeper than the reader reads");

// One level of nesting for the duration of a value that holds others, counted as the reader
// counts it: containers and "x", not the plain values inside the deepest of them.
class Deeper {
public:
    explicit Deeper(int& depth) : _depth(depth) {
        if (_depth == TextSerializer::MAX_DEPTH) {
            throw Error("Cannot serialize values nested deeper than " +
                        std::to_string(TextSerializer::MAX_DEPTH));
        }
        ++_depth;
    }
    ~Deeper() { --_depth; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    int& _depth;
};

// Enters an object that holds values for the duration of its writing: catches cycles (which
// would otherwise recurse forever, since objects are repeated in full) and bounds the nesting
// depth.
class OpenObject {
public:
    OpenObject(std::unordered_set<const Object*>& open, int& depth, const Object* object)
        : _deeper(depth), _open(open), _object(object) {
        if (!_open.insert(object).second)
            throw Error("Cannot serialize a structure that contains itself");
    }
    ~OpenObject() { _open.erase(_object); }
    OpenObject(const OpenObject&) = delete;
    OpenObject& operator=(const OpenObject&) = delete;

private:
    Deeper _deeper;
    std::unordered_set<const Object*>& _open;
    const Object* _object;
};

}  // namespace

std::string TextSerializer::run(const Dynamic& value) {
    TextSerializer serializer;
    serializer.serialize(value);
    return serializer.toString();
}

std::string TextSerializer::urlEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += HEX[c >> 4];
            encoded += HEX[c & 15];
        }
    }
    return encoded;
}

std::string TextSerializer::base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned b1 = bytes[i], b2 = bytes[i + 1], b3 = bytes[i + 2];
        text += BASE64_ALPHABET[b1 >> 2];
        text += BASE64_ALPHABET[((b1 << 4) | (b2 >> 4)) & 63];
        text += BASE64_ALPHABET[((b2 << 2) | (b3 >> 6)) & 63];
        text += BASE64_ALPHABET[b3 & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 2) {
        unsigned b1 = bytes[i], b2 = bytes[i + 1];
        text += BASE64_ALPHABET[b1 >> 2];
        text += BASE64_ALPHABET[((b1 << 4) | (b2 >> 4)) & 63];
        text += BASE64_ALPHABET[(b2 << 2) & 63];
    } else if (rest == 1) {
        unsigned b1 = bytes[i];
        text += BASE64_ALPHABET[b1 >> 2];
        text += BASE64_ALPHABET[(b1 << 4) & 63];
    }
    return text;
}

void TextSerializer::serialize(const Dynamic& value) {
    using Kind = Dynamic::Kind;
    switch (value.kind()) {
        case Kind::Null: _buffer += 'n'; return;
        case Kind::Bool: _buffer += value.toBool() ? 't' : 'f'; return;
        case Kind::Int: writeInt(value.toInt()); return;
        case Kind::Float: writeFloat(value.toFloat()); return;
        case Kind::String: writeString(value.stringRef()); return;
        case Kind::Function: throw Error("Cannot serialize function");
        case Kind::Class: failUnknown(value);
        default: writeObject(value); return;
    }
}

void TextSerializer::serializeException(const Dynamic& value) {
    _buffer += 'x';
    const Deeper deeper(_depth);  // the reader reads the value within the "x"
    serialize(value);
}

void TextSerializer::writeInt(std::int32_t value) {
    if (value == 0) {
        _buffer += 'z';
        return;
    }
    _buffer += 'i';
    _buffer += std::to_string(value);
}

void TextSerializer::writeFloat(double value) {
    if (std::isnan(value)) {
        _buffer += 'k';
    } else if (std::isinf(value)) {
        _buffer += value > 0 ? 'p' : 'm';
    } else {
        _buffer += 'd';
        _buffer += exactFloatText(value);
    }
}

// A string written before is written as a reference, as long as the strings the references
// repeat stay within the reader's budget; past it, the string is written in full again (and
// the reader numbers it anew).
void TextSerializer::writeString(const std::string& text) {
    auto known = _strings.find(text);
    if (known != _strings.end() &&
        text.size() <= TextUnserializer::MAX_REPEATED_BYTES - _repeatedBytes) {
        _repeatedBytes += text.size();
        _buffer += 'R';
        _buffer += std::to_string(known->second);
        return;
    }
    const int number = _stringCount++;
    if (known == _strings.end()) _strings.emplace(text, number);
    std::string encoded = urlEncode(text);
    _buffer += 'y';
    _buffer += std::to_string(encoded.size());
    _buffer += ':';
    _buffer += encoded;
}

void TextSerializer::writeObject(const Dynamic& value) {
    const Object* object = value.object().get();
    if (writeBackReference(object)) return;
    if (!value.isEnum()) rememberObject(object);
    if (writeLeafObject(*object)) return;
    OpenObject open(_open, _depth, object);
    switch (value.kind()) {
        case Dynamic::Kind::Array: writeArray(value); return;
        case Dynamic::Kind::Anon:
            _buffer += 'o';
            writeAnonFields(value);
            _buffer += 'g';
            return;
        case Dynamic::Kind::Enum: writeEnum(*value.enumValue()); return;
        default:
            if (!writeRuntimeValue(*object)) writeClassInstance(value);
            return;
    }
}

// With the cache on, an object written before becomes "r" and its number.
bool TextSerializer::writeBackReference(const Object* object) {
    if (!useCache) return false;
    auto known = _objects.find(object);
    if (known == _objects.end()) return false;
    _buffer += 'r';
    _buffer += std::to_string(known->second);
    return true;
}

// Gives an object the next number, in the order the reader numbers them.
void TextSerializer::rememberObject(const Object* object) {
    if (useCache) _objects.emplace(object, _objectCount++);
}

void TextSerializer::writeArray(const Dynamic& array) {
    _buffer += 'a';
    const auto& items = array.arrayObject()->items;
    int nulls = 0;
    // Consecutive nulls as a run, as long as the nulls of runs stay within the reader's budget;
    // past it, one by one.
    auto flushNulls = [&] {
        const int run = std::min(nulls, TextUnserializer::MAX_NULL_RUN_TOTAL - _runNulls);
        if (run > 1) {
            _buffer += 'u' + std::to_string(run);
            _runNulls += run;
            nulls -= run;
        }
        _buffer.append(static_cast<std::size_t>(nulls), 'n');
        nulls = 0;
    };
    for (int i = 0; i < items.length(); ++i) {
        if (items[i].isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        serialize(items[i]);
    }
    flushNulls();
    _buffer += 'h';
}

void TextSerializer::writeAnonFields(const Dynamic& anon) {
    for (const auto& [name, value] : anon.anonObject()->fields()) {
        writeString(name);
        serialize(value);
    }
}

// Dates and byte buffers, which hold no values (no nesting, no cycles); false for any other
// object.
bool TextSerializer::writeLeafObject(const Object& object) {
    if (auto* date = dynamic_cast<const Date*>(&object)) {
        std::string text = date->toString();
        // Only a 19-character date of digits can be read back: years before 0 ("-001-...") or
        // past 9999, or invalid times, cannot.
        if (text.size() != 19 || text[0] == '-') throw Error("Cannot serialize date " + text);
        _buffer += 'v';
        _buffer += text;
    } else if (auto* bytes = dynamic_cast<const ByteArray*>(&object)) {
        writeBytes(*bytes);
    } else {
        return false;
    }
    return true;
}

// The runtime's own containers, each with its code; false for any other object.
bool TextSerializer::writeRuntimeValue(const Object& object) {
    if (auto* list = dynamic_cast<const List*>(&object)) {
        _buffer += 'l';
        for (const auto& item : *list) serialize(item);
        _buffer += 'h';
    } else if (auto* strings = dynamic_cast<const StringMap*>(&object)) {
        _buffer += 'b';
        for (const auto& [key, value] : *strings) {
            writeString(key);
            serialize(value);
        }
        _buffer += 'h';
    } else if (auto* ints = dynamic_cast<const IntMap*>(&object)) {
        _buffer += 'q';
        for (const auto& [key, value] : *ints) {
            _buffer += ':';
            _buffer += std::to_string(key);
            serialize(value);
        }
        _buffer += 'h';
    } else if (auto* objects = dynamic_cast<const ObjectMap*>(&object)) {
        _buffer += 'M';
        for (const auto& [key, value] : *objects) {
            serialize(key);
            serialize(value);
        }
        _buffer += 'h';
    } else {
        return false;
    }
    return true;
}

void TextSerializer::writeBytes(const ByteArray& bytes) {
    std::string text = base64Encode(bytes.bytes());
    _buffer += 's';
    _buffer += std::to_string(text.size());
    _buffer += ':';
    _buffer += text;
}

void TextSerializer::writeClassInstance(const Dynamic& value) {
    const Object& object = *value.object();
    const ClassInfo* cls = ClassInfo::of(object);
    if (!cls) failUnknown(value);
    if (plainData) throw Error("Cannot serialize class instance " + cls->name() + " as plain data");
    if (auto* custom = dynamic_cast<const CustomSerializable*>(&object)) {
        _buffer += 'C';
        writeString(cls->name());
        custom->writeSerialized(*this);
        _buffer += 'g';
        return;
    }
    _buffer += 'c';
    writeString(cls->name());
    for (const std::string& name : cls->instanceFields()) {
        writeString(name);
        serialize(cls->getField(object, name));
    }
    _buffer += 'g';
}

void TextSerializer::writeEnum(const EnumValue& value) {
    const EnumInfo& info = *value.enumInfo();
    if (plainData) {
        throw Error("Cannot serialize enumeration value " + info.name() + "." + value.name() +
                    " as plain data");
    }
    const auto& params = value.params();
    _buffer += useEnumIndex ? 'j' : 'w';
    writeString(info.name());
    if (useEnumIndex) {
        _buffer += ':';
        _buffer += std::to_string(value.index());
    } else {
        writeString(value.name());
    }
    _buffer += ':';
    _buffer += std::to_string(params.size());
    for (const auto& param : params) serialize(param);
    // An enumeration value is numbered after its arguments, as the reader numbers it.
    rememberObject(&value);
}

void TextSerializer::failUnknown(const Dynamic& value) const {
    throw Error("Cannot serialize " + value.toString());
}

}  // namespace platform
