#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The numbers of one Wii Remote model: its tables per attachment and the raw ids its rules use.
struct WiiAttachmentLayout {
    using Row = VorGamepadMapping::Row;

    // Buttons, in both directions: alone, with a nunchuk, with a classic controller.
    std::span<const Row> defaultRows;
    std::span<const Row> nunchukRows;
    std::span<const Row> classicRows;
    // Logical axis ids to raw axis indices (logical to raw only), alone and with a nunchuk.
    std::span<const Row> defaultAxes;
    std::span<const Row> nunchukAxes;
    // Logical axes that are buttons (checkForFakeAxis), with a nunchuk and with a classic
    // controller.
    std::span<const Row> nunchukFakeAxes;
    std::span<const Row> classicFakeAxes;
    // The buttons the axes drive: the remote's d-pad alone, the sticks with an attachment.
    int32_t remoteDpadX;
    int32_t remoteDpadY;
    int32_t leftStickFakeX;
    int32_t leftStickFakeY;
    int32_t rightStickFakeX;
    int32_t rightStickFakeY;
};

// What the two Wii Remote mappings share. The same raw number means different buttons with each
// attachment: three pairs of tables, chosen by `attachment`, and sticks chosen in set_attachment
// (a mapping made without an attachment has none until then). Alone the remote's d-pad is its
// stick; a nunchuk gives the left stick, whose directions hold from logical to raw only; a
// classic controller gives both sticks, in both directions. The sticks are those of the model's
// raw-id class `IDs`.
template <class IDs>
class WiiAttachmentMapping : public VorGamepadMapping {
public:
    int32_t getID(int32_t rawID) override;
    int32_t getIDClassicController(int32_t rawID);
    int32_t getIDNunchuk(int32_t rawID);
    int32_t getIDDefault(int32_t rawID);
    int32_t getRawID(int32_t id) override;
    int32_t getRawClassicController(int32_t id);
    int32_t getRawNunchuk(int32_t id);
    int32_t getRawDefault(int32_t id);
    int32_t axisIndexToRawID(int32_t axisIndex) override;
    int32_t checkForFakeAxis(int32_t id) override;
    VorGamepadAttachment set_attachment(VorGamepadAttachment value) override;

protected:
    explicit WiiAttachmentMapping(const WiiAttachmentLayout& layout) : layout_(layout) {}

    // The by-name members that follow a mapping class M's constants: the six table operations
    // and creation with an optional attachment.
    template <class M>
    static void addTableOperations(runtime::ClassInfo& info) {
        runtime::ClassBuilder<M>(info)
            .method("getIDClassicController", &M::getIDClassicController)
            .method("getIDNunchuk", &M::getIDNunchuk)
            .method("getIDDefault", &M::getIDDefault)
            .method("getRawClassicController", &M::getRawClassicController)
            .method("getRawNunchuk", &M::getRawNunchuk)
            .method("getRawDefault", &M::getRawDefault)
            .template constructor<std::optional<VorGamepadAttachment>>();
    }

private:
    const WiiAttachmentLayout& layout_;
};

}  // namespace voruda::input::gamepad::mappings
