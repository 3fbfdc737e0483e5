/*
 * Builds the collection kinds on top of the runtime's enum values and compares them. Kinds without
 * arguments come from one lazily filled table of shared objects, while USER wraps a new value per
 * call, so equality goes by content, not by pointer.
 */
#include "voruda/graphics/frames/VorFrameCollectionType.h"

namespace voruda::graphics::frames {

using runtime::Ref;

const runtime::EnumInfo& VorFrameCollectionType::enumInfo() {
    // The order must match Kind, whose numbers serve as constructor indices: FILTER is 5 and so
    // comes after USER.
    static const runtime::EnumInfo info("voruda.graphics.frames.VorFrameCollectionType",
                                        std::vector<runtime::EnumInfo::Constructor>{
                                            {"IMAGE", 0}, {"TILES", 0}, {"ATLAS", 0},
                                            {"FONT", 0}, {"USER", 1}, {"FILTER", 0}});
    return info;
}

namespace {

const Ref<VorFrameCollectionType>& shared(VorFrameCollectionType::Kind kind) {
    // One slot per Kind, indexed by its number; slot 4 stays empty because USER values bypass this
    // table.
    static Ref<VorFrameCollectionType> values[6];
    auto& slot = values[static_cast<int>(kind)];
    if (!slot)
        slot = std::make_shared<VorFrameCollectionType>(
            VorFrameCollectionType::enumInfo().value(static_cast<int>(kind)));
    return slot;
}

}  // namespace

const Ref<VorFrameCollectionType>& VorFrameCollectionType::IMAGE() { return shared(Kind::IMAGE); }
const Ref<VorFrameCollectionType>& VorFrameCollectionType::TILES() { return shared(Kind::TILES); }
const Ref<VorFrameCollectionType>& VorFrameCollectionType::ATLAS() { return shared(Kind::ATLAS); }
const Ref<VorFrameCollectionType>& VorFrameCollectionType::FONT() { return shared(Kind::FONT); }
const Ref<VorFrameCollectionType>& VorFrameCollectionType::FILTER() { return shared(Kind::FILTER); }

Ref<VorFrameCollectionType> VorFrameCollectionType::USER(std::string value) {
    return std::make_shared<VorFrameCollectionType>(
        enumInfo().createByIndex(static_cast<int>(Kind::USER), {runtime::Value(std::move(value))}));
}

Ref<VorFrameCollectionType> VorFrameCollectionType::fromEnumValue(const Ref<runtime::EnumValue>& value) {
    // Comparing addresses suffices because enumInfo() returns one static object; an equal index
    // from another enumeration is still refused.
    if (!value || &value->info() != &enumInfo()) return nullptr;
    // USER keeps the given value, since its text would be lost in a shared object.
    if (value->index() == static_cast<int>(Kind::USER))
        return std::make_shared<VorFrameCollectionType>(value);
    return shared(static_cast<Kind>(value->index()));
}

std::string VorFrameCollectionType::userValue() const {
    return value_->args().empty() ? std::string() : value_->args()[0].toString();
}

bool operator==(const VorFrameCollectionType& a, const VorFrameCollectionType& b) {
    return a.value_->index() == b.value_->index() && a.value_->args() == b.value_->args();
}

bool sameType(const Ref<VorFrameCollectionType>& a, const Ref<VorFrameCollectionType>& b) {
    // With a null on either side the result is settled here, so the dereferences below are reached
    // only with two objects.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace voruda::graphics::frames
