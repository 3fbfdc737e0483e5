#pragma once

namespace runtime {

class Serializer;
class Unserializer;

// A class of the object model that writes its own data (the serializer's custom form) instead
// of its stored fields. Derive from it next to Object; for reading, the class must be
// registered in ClassRegistry with an empty constructor: the reader creates the instance empty,
// then `unserializeFrom` reads back exactly what `serializeTo` wrote (through
// Unserializer::unserialize, one value at a time).
class CustomSerializable {
public:
    virtual ~CustomSerializable() = default;
    virtual void serializeTo(Serializer& out) const = 0;
    virtual void unserializeFrom(Unserializer& in) = 0;
};

}  // namespace runtime
