#pragma once

#include <string>

#include "runtime/EnumInfo.h"
#include "runtime/Ref.h"

namespace voruda::graphics::frames {

// The kind of a frame collection, the key under which a graphic files its collections.
// IMAGE, TILES, ATLAS, FONT and FILTER are shared values made once; each USER call makes a new
// value carrying its text. Two values are equal when they have the same constructor and equal
// arguments, so USER("a") equals any other USER("a").
class VorFrameCollectionType {
public:
    enum class Kind { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

    // Constructors in index order; USER takes one argument.
    static const runtime::EnumInfo& enumInfo();

    static const runtime::Ref<VorFrameCollectionType>& IMAGE();
    static const runtime::Ref<VorFrameCollectionType>& TILES();
    static const runtime::Ref<VorFrameCollectionType>& ATLAS();
    static const runtime::Ref<VorFrameCollectionType>& FONT();
    static const runtime::Ref<VorFrameCollectionType>& FILTER();
    static runtime::Ref<VorFrameCollectionType> USER(std::string value);
    // The typed form of an enum value of this enumeration; null for null or a foreign value.
    static runtime::Ref<VorFrameCollectionType> fromEnumValue(const runtime::Ref<runtime::EnumValue>& value);

    // Use the statics above; this is public only for make_shared.
    explicit VorFrameCollectionType(runtime::Ref<runtime::EnumValue> value) : value_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(value_->index()); }
    int index() const { return value_->index(); }
    const std::string& name() const { return value_->name(); }
    // USER's text; "" for the other constructors.
    std::string userValue() const;
    const runtime::Ref<runtime::EnumValue>& enumValue() const { return value_; }
    // "IMAGE", "USER(text)".
    std::string toString() const { return value_->toString(); }

    friend bool operator==(const VorFrameCollectionType& a, const VorFrameCollectionType& b);

private:
    runtime::Ref<runtime::EnumValue> value_;
};

// Equal when both are null or both are equal values.
bool sameType(const runtime::Ref<VorFrameCollectionType>& a, const runtime::Ref<VorFrameCollectionType>& b);

}  // namespace voruda::graphics::frames
