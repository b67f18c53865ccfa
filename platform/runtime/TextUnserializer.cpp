#include "platform/runtime/TextUnserializer.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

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
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/ThrownValue.h"

namespace platform {

namespace {

constexpr int NONE = -1;  // the character "read" past the end of the text
constexpr std::size_t DATE_LENGTH = 19;

bool isFloatChar(int c) {
    return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' ||
           c == 'e' || c == 'E';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // not a hexadecimal digit: counts as 0
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '%') return 62;
    if (c == ':') return 63;
    return 0;  // outside the alphabet: counts as 0
}

// The longest number at the start of `run`, whatever the program's locale; NaN when none.
double parseFloatPrefix(const std::string& run) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    double value = strtod_l(run.c_str(), &end, cLocale);
    return end == run.c_str() ? std::nan("") : value;
}

// Whether the value of this code holds others: a container, or "x" and its value. Only those
// nest the reading (a plain value inside the deepest container reads without going deeper), and
// only those the writer counts as nesting.
bool holdsValues(int code) {
    switch (code) {
        case 'a':
        case 'o':
        case 'c':
        case 'C':
        case 'w':
        case 'j':
        case 'l':
        case 'b':
        case 'M':
        case 'q':
        case 'x': return true;
        default: return false;
    }
}

// Counts the reader's nesting depth for the duration of one value; a value that holds others
// may not be deeper than MAX_DEPTH.
class DepthGuard {
public:
    DepthGuard(int& depth, std::size_t position, bool nests) : _depth(depth) {
        if (++_depth > TextUnserializer::MAX_DEPTH && nests) {
            --_depth;
            throw Error("Values nested deeper than " + std::to_string(TextUnserializer::MAX_DEPTH) +
                        " at position " + std::to_string(position));
        }
    }
    ~DepthGuard() { --_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& _depth;
};

}  // namespace

TextUnserializer::TextUnserializer(std::string text, const TypeResolver& resolver)
    : _text(std::move(text)), _resolver(&resolver) {}

Dynamic TextUnserializer::run(std::string text, const TypeResolver& resolver) {
    return TextUnserializer(std::move(text), resolver).unserializeAll();
}

Dynamic TextUnserializer::runUntrusted(std::string text) {
    TextUnserializer reader(std::move(text), TypeResolver::none());
    reader.allowReferences = false;
    return reader.unserializeAll();
}

// One value; after a failure, nothing read is handed out, so the containers read so far are
// emptied: back-references may have tied them into cycles that counting would never free.
// (Without references nothing is listed, and what was read is freed as it is dropped.)
Dynamic TextUnserializer::unserializeAll() {
    try {
        return unserialize();
    } catch (...) {
        emptyContainers();
        throw;
    }
}

void TextUnserializer::emptyContainers() {
    for (const Dynamic& value : _objects) {
        if (auto* array = value.arrayObject()) array->items.clear();
        if (auto* anon = value.anonObject()) *anon = AnonObject();
        if (auto list = value.as<List>()) list->clear();
        if (auto map = value.as<StringMap>()) map->clear();
        if (auto map = value.as<IntMap>()) map->clear();
        if (auto map = value.as<ObjectMap>()) map->clear();
    }
}

std::string TextUnserializer::urlDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else if (i + 1 == text.size()) {
            break;  // a "%" at the very end is dropped
        } else if (i + 2 == text.size()) {
            throw Error("Invalid escape at the end of a string");
        } else {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        }
    }
    return decoded;
}

std::vector<std::uint8_t> TextUnserializer::base64Decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        int c1 = base64Value(text[i]), c2 = base64Value(text[i + 1]);
        int c3 = base64Value(text[i + 2]), c4 = base64Value(text[i + 3]);
        bytes.push_back(static_cast<std::uint8_t>((c1 << 2) | (c2 >> 4)));
        bytes.push_back(static_cast<std::uint8_t>((c2 << 4) | (c3 >> 2)));
        bytes.push_back(static_cast<std::uint8_t>((c3 << 6) | c4));
    }
    std::size_t rest = text.size() - i;
    if (rest >= 2) {
        int c1 = base64Value(text[i]), c2 = base64Value(text[i + 1]);
        bytes.push_back(static_cast<std::uint8_t>((c1 << 2) | (c2 >> 4)));
        if (rest == 3) {
            int c3 = base64Value(text[i + 2]);
            bytes.push_back(static_cast<std::uint8_t>((c2 << 4) | (c3 >> 2)));
        }
    }
    return bytes;
}

int TextUnserializer::next() {
    int c = peek();
    ++_pos;  // also past the end, so that stepping back works the same everywhere
    return c;
}

int TextUnserializer::peek() const {
    return _pos < _text.size() ? static_cast<unsigned char>(_text[_pos]) : NONE;
}

std::size_t TextUnserializer::remaining() const {
    return _pos < _text.size() ? _text.size() - _pos : 0;
}

// An optional "-" first, then digits up to the first other character; no digits give 0.
// The value wraps at 32 bits.
std::int32_t TextUnserializer::readInt() {
    bool negative = peek() == '-';
    if (negative) ++_pos;
    std::uint32_t value = 0;
    while (peek() >= '0' && peek() <= '9')
        value = value * 10 + static_cast<std::uint32_t>(next() - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// A length or count, read like an Int but without wrapping: negative values stay negative
// and values past the Int range read as the largest Int + 1, so that callers can reject both.
std::int64_t TextUnserializer::readCount() {
    bool negative = peek() == '-';
    if (negative) ++_pos;
    constexpr std::int64_t TOO_BIG = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    while (peek() >= '0' && peek() <= '9') value = std::min(value * 10 + (next() - '0'), TOO_BIG);
    return negative ? -value : value;
}

Dynamic TextUnserializer::unserialize() {
    countValue();
    Dynamic value;
    {
        const std::size_t start = _pos;
        const int code = next();
        DepthGuard guard(_depth, start, holdsValues(code));
        value = readValue(code);
    }
    // Only once the top value is read whole: a failure found on the way is thrown instead.
    if (_depth == 0) throwIfOverBudget();
    return value;
}

void TextUnserializer::overBudget(const std::string& message) {
    if (!_overBudget) _overBudget = message;
}

void TextUnserializer::throwIfOverBudget() const {
    if (_overBudget) throw ReadingBudgetError(*_overBudget);
}

void TextUnserializer::countValue() {
    if (_values >= maxValues) {
        throw Error("More than " + std::to_string(maxValues) + " values at position " +
                    std::to_string(_pos));
    }
    ++_values;
}

Dynamic TextUnserializer::readValue(int code) {
    switch (code) {
        case 'n': return Dynamic();
        case 't': return true;
        case 'f': return false;
        case 'z': return 0;
        case 'i': return readInt();
        case 'd': return readFloat();
        case 'k': return std::numeric_limits<double>::quiet_NaN();
        case 'm': return -std::numeric_limits<double>::infinity();
        case 'p': return std::numeric_limits<double>::infinity();
        case 'y': return readString();
        case 'R': return readStringReference();
        case 'r': return readObjectReference();
        case 'a': return readArray();
        case 'o': return readAnon();
        case 'c': return readClassInstance(false);
        case 'C': return readClassInstance(true);
        case 'w': return readEnumByName();
        case 'j': return readEnumByIndex();
        case 'l': return readList();
        case 'b': return readStringMap();
        case 'M': return readObjectMap();
        case 'q': return readIntMap();
        case 'v': return readDate();
        case 's': return readBytes();
        case 'x': {
            Dynamic thrown = unserialize();
            // The read ends with this value, whole, but not as written if a budget was passed.
            throwIfOverBudget();
            throw ThrownValue(thrown);
        }
        default: failInvalidChar();
    }
}

void TextUnserializer::failInvalidChar() {
    --_pos;
    std::string_view shown = _pos < _text.size() ? std::string_view(_text).substr(_pos, 1) : "";
    throw Error("Invalid char " + PrintableText::of(shown) + " at position " +
                std::to_string(_pos));
}

Dynamic TextUnserializer::readFloat() {
    const std::size_t start = _pos;
    while (isFloatChar(peek())) ++_pos;
    return parseFloat(std::string_view(_text).substr(start, _pos - start));
}

double TextUnserializer::parseFloat(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && isFloatChar(static_cast<unsigned char>(text[length]))) ++length;
    return parseFloatPrefix(std::string(text.substr(0, length)));
}

Dynamic TextUnserializer::readString() {
    std::int64_t length = readCount();
    if (next() != ':' || length < 0 || static_cast<std::uint64_t>(length) > remaining()) {
        throw Error("Invalid string length");
    }
    std::string text =
        urlDecode(std::string_view(_text).substr(_pos, static_cast<std::size_t>(length)));
    _pos += static_cast<std::size_t>(length);
    _strings.push_back(text);
    return text;
}

Dynamic TextUnserializer::readStringReference() {
    const std::size_t position = _pos - 1;
    std::int32_t index = readInt();
    if (index < 0 || static_cast<std::size_t>(index) >= _strings.size()) {
        throw Error("Invalid string reference");
    }
    const std::string& text = _strings[static_cast<std::size_t>(index)];
    if (!_overBudget && text.size() > MAX_REPEATED_BYTES - _repeatedBytes) {
        overBudget("Strings repeated by reference exceed " +
                   std::to_string(MAX_REPEATED_BYTES >> 20) + " MiB at position " +
                   std::to_string(position));
    }
    if (_overBudget) return std::string();  // the text is read on only to see that it is whole
    _repeatedBytes += text.size();
    return text;
}

Dynamic TextUnserializer::readObjectReference() {
    if (!allowReferences)
        throw Error("Object reference refused at position " + std::to_string(_pos - 1));
    std::int32_t index = readInt();
    if (index < 0 || static_cast<std::size_t>(index) >= _objects.size()) {
        throw Error("Invalid reference");
    }
    return _objects[static_cast<std::size_t>(index)];
}

// Numbers an object for "r". Text that may not refer back lists none: the list would only
// hold every container read until the end, 48 bytes each.
Dynamic TextUnserializer::remember(Dynamic value) {
    if (allowReferences) _objects.push_back(value);
    return value;
}

Dynamic TextUnserializer::readArray() {
    Dynamic array = Dynamic::array();
    remember(array);
    auto& items = array.arrayObject()->items;
    while (true) {
        int c = peek();
        if (c == 'h') {
            ++_pos;
            return array;
        }
        if (c != 'u') {
            items.push(unserialize());
            continue;
        }
        const std::size_t position = _pos++;
        std::int64_t count = readCount();
        if (count < 0) throw Error("Invalid null run length");
        if (!_overBudget && count > MAX_NULL_RUN_TOTAL - _nullRunTotal) {
            overBudget("More than " + std::to_string(MAX_NULL_RUN_TOTAL) +
                       " nulls in runs at position " + std::to_string(position));
        }
        if (_overBudget) continue;  // the text is read on only to see that it is whole
        _nullRunTotal += count;
        items.resize(items.length() + static_cast<int>(count));
    }
}

// The object is numbered before its fields are read; they are set together at the end, so
// that many fields cost no search of those set before (a repeated name keeps its first place
// and its last value, as setting them one by one would).
Dynamic TextUnserializer::readAnon() {
    Dynamic anon = Dynamic::anon();
    remember(anon);
    std::vector<AnonObject::Field> fields;
    while (std::optional<std::string> name = readFieldName()) {
        fields.emplace_back(std::move(*name), unserialize());
    }
    *anon.anonObject() = AnonObject(std::move(fields));
    return anon;
}

// The name of the next field of an object, or nothing at the "g" that ends its fields.
std::optional<std::string> TextUnserializer::readFieldName() {
    if (_pos >= _text.size()) throw Error("Invalid object");
    if (peek() == 'g') {
        ++_pos;
        return std::nullopt;
    }
    Dynamic key = unserialize();
    if (!key.isString()) throw Error("Invalid object key");
    return key.stringRef();
}

// The next value, or nothing when it is a string given by a reference past a reading budget:
// such a reference reads empty (its text is not copied), so what it names is not known.
std::optional<Dynamic> TextUnserializer::readKnownValue() {
    const bool reference = peek() == 'R';
    Dynamic value = unserialize();
    if (reference && _overBudget) return std::nullopt;
    return value;
}

// A name that must be a String; anything else fails with `failure` and its text. Nothing when
// the name is given by a reference past a reading budget: no type is looked up with it, since a
// lookup would cost the name's length, which is what the budget bounds.
std::optional<std::string> TextUnserializer::readName(const char* failure) {
    const std::optional<Dynamic> name = readKnownValue();
    if (!name) return std::nullopt;
    if (!name->isString()) throw Error(failure + PrintableText::of(name->toString()));
    return name->stringRef();
}

Dynamic TextUnserializer::readClassInstance(bool custom) {
    const std::optional<std::string> known = readName("Class not found ");
    if (!known) return readInstanceOfUnknownClass(custom);
    const std::string& name = *known;
    const ClassInfo* cls = _resolver->resolveClass(name);
    if (!cls) throw Error("Class not found " + PrintableText::of(name));
    Dynamic instance(cls->createEmptyInstance());
    if (!instance.isReference()) throw Error("Cannot create an instance of " + name);
    remember(instance);
    if (custom) {
        auto* reader = dynamic_cast<CustomSerializable*>(instance.object().get());
        if (!reader) throw Error("Class " + name + " cannot read custom data");
        reader->readSerialized(*this);
        if (next() != 'g') throw Error("Invalid custom data");
    } else {
        // A name the class does not have is skipped, like an extra field of a newer writer.
        while (std::optional<std::string> field = readFieldName())
            cls->setField(*instance.object(), *field, unserialize());
    }
    return instance;
}

// An instance whose class is not known (named by a reference past a reading budget) is read by
// its shape alone, fields or custom data (values) up to its end mark, so that damage in it is
// still found. Nothing is made: it is numbered for "r" as a null.
Dynamic TextUnserializer::readInstanceOfUnknownClass(bool custom) {
    remember(Dynamic());
    if (custom) {
        while (peek() != 'g') unserialize();
        ++_pos;
    } else {
        while (readFieldName()) unserialize();
    }
    return Dynamic();
}

Dynamic TextUnserializer::readEnumByName() {
    const std::optional<std::string> name = readName("Enum not found ");
    const EnumInfo* info = name ? &findEnum(*name) : nullptr;
    const std::optional<Dynamic> constructor = readKnownValue();
    if (!info || !constructor)
        return readEnumValueOfUnknownType(!constructor || constructor->isString());
    const int index = constructor->isString() ? info->indexOf(constructor->stringRef()) : -1;
    return readEnumValue(*info, index);
}

Dynamic TextUnserializer::readEnumByIndex() {
    const std::optional<std::string> name = readName("Enum not found ");
    const EnumInfo* info = name ? &findEnum(*name) : nullptr;
    ++_pos;  // the ":" before the index
    std::int32_t index = readInt();
    if (!info) return readEnumValueOfUnknownType(index >= 0);
    if (index < 0 || static_cast<std::size_t>(index) >= info->constructors().size()) {
        throw Error("Unknown enum index " + *name + "@" + std::to_string(index));
    }
    return readEnumValue(*info, index);
}

const EnumInfo& TextUnserializer::findEnum(const std::string& name) const {
    const EnumInfo* info = _resolver->resolveEnum(name);
    if (!info) throw Error("Enum not found " + PrintableText::of(name));
    return *info;
}

// `constructor` is -1 for a name the enumeration does not have (reported once the arguments are
// read, as the value is built).
Dynamic TextUnserializer::readEnumValue(const EnumInfo& info, int constructor) {
    const std::optional<std::vector<Dynamic>> args = readEnumArguments();
    if (constructor < 0) throw Error("Invalid constructor");
    const int argCount = info.constructors()[static_cast<std::size_t>(constructor)].argCount;
    if (!args || args->size() != static_cast<std::size_t>(argCount))
        throw Error("Invalid Arg Count");
    return remember(Dynamic(info.createByIndex(constructor, *args)));
}

// An enumeration value whose enumeration or constructor is not known (named by a reference past
// a reading budget): its arguments are read by their shape, so that damage in them is still
// found, and what no enumeration takes is refused (`named` is false for a constructor that is no
// name or a negative index). Nothing is made: it is numbered for "r" as a null.
Dynamic TextUnserializer::readEnumValueOfUnknownType(bool named) {
    const std::optional<std::vector<Dynamic>> args = readEnumArguments();
    if (!named) throw Error("Invalid constructor");
    if (!args) throw Error("Invalid Arg Count");
    return remember(Dynamic());
}

// ":", the argument count and the arguments; nothing for a negative count, which no constructor
// takes.
std::optional<std::vector<Dynamic>> TextUnserializer::readEnumArguments() {
    if (next() != ':') throw Error("Invalid enum format");
    const std::int64_t count = readCount();
    std::vector<Dynamic> args;
    for (std::int64_t i = 0; i < count; ++i) args.push_back(unserialize());
    if (count < 0) return std::nullopt;
    return args;
}

Dynamic TextUnserializer::readList() {
    auto list = make<List>();
    remember(Dynamic(list));
    while (peek() != 'h') list->add(unserialize());
    ++_pos;
    return Dynamic(list);
}

Dynamic TextUnserializer::readStringMap() {
    auto map = make<StringMap>();
    remember(Dynamic(map));
    while (peek() != 'h') {
        Dynamic key = unserialize();
        if (!key.isString()) throw Error("Invalid StringMap key");
        map->set(key.stringRef(), unserialize());
    }
    ++_pos;
    return Dynamic(map);
}

Dynamic TextUnserializer::readObjectMap() {
    auto map = make<ObjectMap>();
    remember(Dynamic(map));
    while (peek() != 'h') {
        Dynamic key = unserialize();
        map->set(key, unserialize());
    }
    ++_pos;
    return Dynamic(map);
}

Dynamic TextUnserializer::readIntMap() {
    auto map = make<IntMap>();
    remember(Dynamic(map));
    int c = next();
    while (c == ':') {
        std::int32_t key = readInt();
        map->set(key, unserialize());
        c = next();
    }
    if (c != 'h') throw Error("Invalid IntMap format");
    return Dynamic(map);
}

Dynamic TextUnserializer::readDate() {
    if (remaining() < DATE_LENGTH) throw Error("Invalid date length");
    std::string_view text = std::string_view(_text).substr(_pos, DATE_LENGTH);
    Ref<Date> date;
    try {
        date = Date::fromString(text);
    } catch (const std::invalid_argument&) {
        throw Error("Invalid date " + PrintableText::of(text));
    }
    _pos += DATE_LENGTH;
    return remember(Dynamic(date));
}

Dynamic TextUnserializer::readBytes() {
    std::int64_t length = readCount();
    if (next() != ':' || length < 0 || static_cast<std::uint64_t>(length) > remaining()) {
        throw Error("Invalid bytes length");
    }
    auto bytes =
        base64Decode(std::string_view(_text).substr(_pos, static_cast<std::size_t>(length)));
    _pos += static_cast<std::size_t>(length);
    return remember(Dynamic(make<ByteArray>(std::move(bytes))));
}

}  // namespace platform
