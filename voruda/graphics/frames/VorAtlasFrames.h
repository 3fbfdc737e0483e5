#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Value.h"
#include "voruda/graphics/frames/VorFramesCollection.h"

namespace voruda::graphics::frames {

// The ATLAS collection: named, possibly trimmed, turned or mirrored regions of one graphic,
// read from a packing tool's description. A description is the id of a text asset or the text
// itself. The first atlas collection of a graphic with border (0, 0) answers every later
// request for that graphic, whatever description it names.
//
// A description the JSON or XML reader cannot read, or a Sparrow region missing a required
// attribute, throws that reader's error; the half-built collection is then destroyed (and so
// unregistered) before the error goes on. Only single-page libGDX texts are supported.
class VorAtlasFrames : public VorFramesCollection {
    RUNTIME_CLASS(VorAtlasFrames)

public:
    using Description = std::optional<std::string>;

    void construct(const runtime::Ref<VorGraphic>& parent, runtime::Ref<math::VorPoint> border = nullptr);

    // TexturePacker JSON, array or object ("hash") form; missing numbers read as 0.
    static runtime::Ref<VorAtlasFrames> fromTexturePackerJson(const runtime::Value& source,
                                                              const Description& description);
    static runtime::Ref<VorAtlasFrames> fromTexturePackerXml(const runtime::Value& source,
                                                             const Description& description);
    static runtime::Ref<VorAtlasFrames> fromSparrow(const runtime::Value& source, const Description& description);
    static runtime::Ref<VorAtlasFrames> fromLibGdx(const runtime::Value& source, const Description& description);
    static runtime::Ref<VorAtlasFrames> fromSpriteSheetPacker(const runtime::Value& source,
                                                              const Description& description);

    // One TexturePacker JSON entry added to frames.
    static void texturePackerHelper(const std::optional<std::string>& frameName, const runtime::Value& frameData,
                                    const runtime::Ref<VorAtlasFrames>& frames);
    // "key: a, b" into size[0] and size[1] (a part without a number gives 0); returns size.
    static std::array<int32_t, 2>& getDimensions(const std::string& line, std::array<int32_t, 2>& size);

    // The first atlas collection of the graphic whose border equals border (null: (0, 0)).
    static runtime::Ref<VorAtlasFrames> findFrame(const runtime::Ref<VorGraphic>& graphic,
                                                  const runtime::Ref<math::VorPoint>& border = nullptr);
    runtime::Ref<VorFramesCollection> addBorder(const runtime::Ref<math::VorPoint>& border) override;

private:
    // The common steps: the graphic's cached atlas when there is one, else a new collection
    // filled by read, destroyed again when read throws.
    template <class Read>
    static runtime::Ref<VorAtlasFrames> readInto(const runtime::Value& source, const Description& description,
                                                 Read read);
};

}  // namespace voruda::graphics::frames
