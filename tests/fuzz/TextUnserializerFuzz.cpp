// Feeds arbitrary text to the serializer's reader, the way a damaged or hostile manifest or
// save file reaches it. Every input must end in a value or a platform::Error, and whatever was
// read must write back to text that reads and writes back to itself: the writer keeps within the
// reader's budgets, and its Floats read back as the very numbers written. What is read without
// types (as a save slot is) is plain data, which the writer asked for plain data (as a save's flush
// asks) must never refuse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/TypeResolver.h"

namespace {

// Lets a second pass reach the enumeration codes without touching the global registry.
class FuzzResolver final : public platform::TypeResolver {
public:
    const platform::ClassInfo* resolveClass(const std::string&) const override { return nullptr; }
    const platform::EnumInfo* resolveEnum(const std::string& name) const override {
        static const platform::EnumInfo shade("E", {{"A", 0}, {"B", 1}, {"C", 2}});
        return name == shade.name() ? &shade : nullptr;
    }
};

// Object references stay refused, as for every outside text: accepted, they could tie the
// result into cycles (which would outlive the run and read as leaks) or multiply its size
// when written again.
platform::Dynamic readUntrusted(const std::string& text, const platform::TypeResolver& resolver) {
    platform::TextUnserializer reader(text, resolver);
    reader.allowReferences = false;
    return reader.unserializeAll();
}

// The text of `value`; as plain data when read without types.
std::string write(const platform::Dynamic& value, const platform::TypeResolver& resolver) {
    platform::TextSerializer writer;
    writer.plainData = &resolver == &platform::TypeResolver::none();
    writer.serialize(value);
    return writer.toString();
}

void readAndWriteBack(const std::string& text, const platform::TypeResolver& resolver) {
    platform::Dynamic read;
    try {
        read = readUntrusted(text, resolver);
    } catch (const platform::Error&) {
        return;  // a clear refusal is a correct outcome
    }
    std::string once;
    try {
        once = write(read, resolver);
    } catch (const platform::Error&) {
        // Read without types, the value is plain data, nested no deeper than the writer writes,
        // with dates of four-digit years: a save of it is never refused.
        if (&resolver == &platform::TypeResolver::none()) __builtin_trap();
        return;
    }
    const std::string twice = write(readUntrusted(once, resolver), resolver);
    if (twice != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzResolver resolver;
    std::string text(reinterpret_cast<const char*>(data), size);
    readAndWriteBack(text, platform::TypeResolver::none());
    readAndWriteBack(text, resolver);
    return 0;
}
