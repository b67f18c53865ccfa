#pragma once

namespace platform {

class TextSerializer;
class TextUnserializer;

// A class that writes and reads its own serialized form instead of its fields. The serializer
// brackets what these write with the class name and an end mark; `readSerialized` runs on an
// instance made without its constructor and must read back exactly what `writeSerialized` wrote.
class CustomSerializable {
public:
    virtual ~CustomSerializable() = default;

    virtual void writeSerialized(TextSerializer& out) const = 0;
    virtual void readSerialized(TextUnserializer& in) = 0;
};

}  // namespace platform
