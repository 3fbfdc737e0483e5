// Reads any input with the Unserializer; whatever reads must serialize, read back, and give
// the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/CustomSerializable.h"
#include "runtime/EnumInfo.h"
#include "runtime/Exception.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

namespace {

// Three members of different kinds: a number, a string and a dynamic Value.
class FuzzRecord : public runtime::Object {
    RUNTIME_CLASS(FuzzRecord)
public:
    int32_t count = 0;
    std::string label;
    runtime::Value data;
};

runtime::ClassInfo& FuzzRecord::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // The runtime knows the class as F and its fields as n, s and d, not by their C++ names.
        runtime::ClassInfo i("F", &Object::staticClassInfo());
        runtime::ClassBuilder<FuzzRecord>(i)
            .field("n", &FuzzRecord::count)
            .field("s", &FuzzRecord::label)
            .field("d", &FuzzRecord::data)
            .emptyConstructor();
        return i;
    }();
    return info;
}

// Its own form: one value of any kind.
class FuzzCustom : public runtime::Object, public runtime::CustomSerializable {
    RUNTIME_CLASS(FuzzCustom)
public:
    // Writes exactly one value, which unserializeFrom takes back with one call. The two must stay
    // symmetrical, or whatever follows the object in the text is read out of step.
    void serializeTo(runtime::Serializer& out) const override { out.serialize(inner); }
    void unserializeFrom(runtime::Unserializer& in) override { inner = in.unserialize(); }
    runtime::Value inner;
};

runtime::ClassInfo& FuzzCustom::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("X", &Object::staticClassInfo());
        runtime::ClassBuilder<FuzzCustom>(i).emptyConstructor();
        return i;
    }();
    return info;
}

const runtime::EnumInfo& fuzzEnum() {
    static runtime::EnumInfo info("E", std::vector<runtime::EnumInfo::Constructor>{{"A", 0}, {"B", 1}, {"C", 2}});
    return info;
}

// Hands over references to function-local statics, which last until the program exits.
void registerClasses() {
    runtime::ClassRegistry::add(FuzzRecord::staticClassInfo());
    runtime::ClassRegistry::add(FuzzCustom::staticClassInfo());
    runtime::ClassRegistry::addEnum(fuzzEnum());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static's initializer runs on the first input only, so the registry is filled once per
    // process and before anything is read.
    static const bool registered = (registerClasses(), true);
    (void)registered;
    // Built with an explicit length, so zero bytes inside the input are kept.
    std::string text(reinterpret_cast<const char*>(data), size);
    runtime::Value value;
    try {
        value = runtime::Unserializer::run(text);
    } catch (const runtime::Exception&) {
        // Input that does not read is an ordinary outcome, not a finding.
        return 0;
    }
    // Runs the four pairs of the two options, starting with byIndex false and cache true.
    for (bool byIndex : {false, true}) {
        for (bool cache : {true, false}) {
            runtime::Serializer::Options options{byIndex, cache};
            std::string once;
            try {
                once = runtime::Serializer::run(value, options);
            } catch (const runtime::Exception&) {
                // Only what has no text form may fail: a date outside four-digit years.
                continue;
            }
            // Outside the try on purpose: text the Serializer has just written must read back, so
            // an exception here escapes and ends the run as a failure.
            std::string twice = runtime::Serializer::run(runtime::Unserializer::run(once), options);
            if (once != twice) __builtin_trap();
        }
    }
    return 0;
}
