/*
 * Turns the description a packing tool writes for its sheet into a collection of named frames on
 * one graphic. Each reader hands readInto a lambda for its format; readInto finds the graphic,
 * gives back the atlas it already has or makes a collection, loads the text and runs the lambda
 * over it. The lambdas differ in how they derive region, source size, offset and angle for
 * addAtlasFrame. addBorder derives another collection from finished frames instead of reading a
 * description again.
 */
#include "voruda/graphics/frames/VorAtlasFrames.h"

#include "platform/assets/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Json.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "runtime/XmlError.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::frames {

using math::VorPoint;
using math::VorRect;
using runtime::Json;
using runtime::Num;
using runtime::Ref;
using runtime::Str;
using runtime::Value;
using runtime::Xml;

namespace {

// Missing, empty or non-numeric text reads as 0.
int32_t intOf(const std::optional<std::string>& text) { return text ? Num::parseInt(*text).value_or(0) : 0; }

// A number field of a JSON object; anything else reads as 0.
double numberField(const Value& object, const std::string& name) {
    Value v = Json::field(object, name);
    return v.isNumber() ? v.asFloat() : 0;
}

// A JSON object the entry cannot do without.
Value requiredObject(const Value& entry, const std::string& name, const std::optional<std::string>& entryName) {
    Value v = Json::field(entry, name);
    // A missing object is an error although a missing number inside it is not: with a whole object
    // read as zeros, the frame would silently lose its size or place.
    if (!v.isAnonObject())
        throw runtime::ThrownValue(Value("TexturePacker JSON frame " + entryName.value_or("(unnamed)") +
                                         " has no object " + name));
    return v;
}

Xml rootOf(const std::string& text, const char* format) {
    Xml root = Xml::parse(text).firstElement();
    if (!root) throw runtime::XmlError(std::string(format) + " description has no element");
    return root;
}

}  // namespace

void VorAtlasFrames::construct(const Ref<VorGraphic>& parent, Ref<VorPoint> border) {
    VorFramesCollection::construct(parent, VorFrameCollectionType::ATLAS(), std::move(border));
}

template <class Read>
Ref<VorAtlasFrames> VorAtlasFrames::readInto(const Value& source, const Description& description, Read read) {
    auto graphic = cachedGraphic(source);
    if (!graphic) return nullptr;
    // Looked up before the description is tested, so a graphic that already has its atlas can be
    // asked for it with a null description.
    if (auto existing = findFrame(graphic)) return existing;
    if (!description) return nullptr;
    auto atlas = runtime::make<VorAtlasFrames>(graphic);
    std::string text = *description;
    // Text that names no asset is taken as the description itself. An asset that exists but yields
    // no text is read as an empty string.
    if (platform::assets::Assets::exists(text)) text = platform::assets::Assets::getText(text).value_or("");
    try {
        read(atlas, text);
    } catch (...) {
        // A half-read description must not answer later requests as if it had been read.
        atlas->destroy();
        throw;
    }
    return atlas;
}

Ref<VorAtlasFrames> VorAtlasFrames::fromTexturePackerJson(const Value& source, const Description& description) {
    return readInto(source, description, [](const Ref<VorAtlasFrames>& atlas, const std::string& text) {
        Value list = Json::field(Json::parse(text), "frames");
        // The array form carries each name in the entry's filename, the object form uses the key.
        // A missing list leaves the collection empty, while a number or a text in its place is an
        // error.
        if (list.isArray()) {
            for (const Value& entry : list.asArray()->items) {
                Value name = Json::field(entry, "filename");
                texturePackerHelper(name.isNull() ? std::nullopt : std::optional(name.toString()), entry, atlas);
            }
        } else if (list.isAnonObject()) {
            for (const std::string& key : Json::keys(list)) texturePackerHelper(key, Json::field(list, key), atlas);
        } else if (!list.isNull()) {
            throw runtime::ThrownValue(Value("TexturePacker JSON frames is neither an array nor an object"));
        }
    });
}

void VorAtlasFrames::texturePackerHelper(const std::optional<std::string>& frameName, const Value& frameData,
                                         const Ref<VorAtlasFrames>& frames) {
    if (!frames) return;
    bool rotated = Json::field(frameData, "rotated") == Value(true);
    Value size = requiredObject(frameData, "sourceSize", frameName);
    Value trim = requiredObject(frameData, "spriteSourceSize", frameName);
    Value frame = requiredObject(frameData, "frame", frameName);
    auto sourceSize = VorPoint::get(numberField(size, "w"), numberField(size, "h"));
    auto offset = VorPoint::get(numberField(trim, "x"), numberField(trim, "y"));
    // w and h are the upright size of the image, even when it lies turned in the sheet. A 30 × 50
    // image with rotated true covers 50 × 30 there, so the region is built with the two swapped;
    // otherwise it would take in pixels of its neighbours.
    double w = numberField(frame, "w"), h = numberField(frame, "h");
    auto region = rotated ? VorRect::get(numberField(frame, "x"), numberField(frame, "y"), h, w)
                          : VorRect::get(numberField(frame, "x"), numberField(frame, "y"), w, h);
    frames->addAtlasFrame(region, sourceSize, offset, frameName, rotated ? -90 : 0);
}

Ref<VorAtlasFrames> VorAtlasFrames::fromTexturePackerXml(const Value& source, const Description& description) {
    return readInto(source, description, [](const Ref<VorAtlasFrames>& atlas, const std::string& text) {
        for (const Xml& sprite : rootOf(text, "TexturePacker XML").elements()) {
            auto region = VorRect::get(intOf(sprite.get("x")), intOf(sprite.get("y")), intOf(sprite.get("w")),
                                       intOf(sprite.get("h")));
            bool rotated = sprite.get("r") == std::optional<std::string>("y");
            // Either offset attribute marks the sprite as trimmed. oW and oH then give the size
            // before trimming, and whichever of the four is missing reads as 0.
            bool trimmed = sprite.exists("oX") || sprite.exists("oY");
            auto offset = trimmed ? VorPoint::get(intOf(sprite.get("oX")), intOf(sprite.get("oY")))
                                  : VorPoint::get(0, 0);
            auto sourceSize = trimmed ? VorPoint::get(intOf(sprite.get("oW")), intOf(sprite.get("oH")))
                                      : VorPoint::get(region->width, region->height);
            atlas->addAtlasFrame(region, sourceSize, offset, sprite.get("n"), rotated ? -90 : 0);
        }
    });
}

Ref<VorAtlasFrames> VorAtlasFrames::fromSparrow(const Value& source, const Description& description) {
    return readInto(source, description, [](const Ref<VorAtlasFrames>& atlas, const std::string& text) {
        for (const Xml& node : rootOf(text, "Sparrow").elementsNamed("SubTexture")) {
            auto t = runtime::make<runtime::XmlAccess>(node);
            std::string name = t->att("name");
            bool trimmed = t->has("frameX");
            // att throws for a missing attribute and serves for what a region cannot do without.
            // node.get gives null instead, so an absent rotated, flipX or flipY counts as false.
            auto isTrue = [&](const char* attribute) { return node.get(attribute) == std::optional<std::string>("true"); };
            bool rotated = isTrue("rotated");
            bool flipX = isTrue("flipX");
            bool flipY = isTrue("flipY");
            double x = Num::parseFloat(t->att("x"));
            double y = Num::parseFloat(t->att("y"));
            double width = Num::parseFloat(t->att("width"));
            double height = Num::parseFloat(t->att("height"));
            double bx = 0, by = 0, bw = width, bh = height;
            // frameX alone decides: once it is present, frameY, frameWidth and frameHeight are
            // required as well.
            if (trimmed) {
                bx = intOf(t->att("frameX"));
                by = intOf(t->att("frameY"));
                bw = intOf(t->att("frameWidth"));
                bh = intOf(t->att("frameHeight"));
            }
            // Sparrow writes the trim as a negative frame position: frameX -5 means that the
            // pixels begin 5 to the right in the untrimmed image, so the sign is turned.
            auto offset = VorPoint::get(-bx, -by);
            // width and height are measured in the sheet, so an untrimmed region of 50 × 30 that
            // lies turned comes from a 30 × 50 image. frameWidth and frameHeight are already
            // upright and are taken as they are.
            auto sourceSize = rotated && !trimmed ? VorPoint::get(bh, bw) : VorPoint::get(bw, bh);
            atlas->addAtlasFrame(VorRect::get(x, y, width, height), sourceSize, offset, name, rotated ? -90 : 0,
                                 flipX, flipY);
        }
    });
}

Ref<VorAtlasFrames> VorAtlasFrames::fromLibGdx(const Value& source, const Description& description) {
    return readInto(source, description, [](const Ref<VorAtlasFrames>& atlas, const std::string& text) {
        std::vector<std::string> lines = Str::split(Str::trim(text), "\n");
        // The page header ends with its repeat line: found at index 3 it makes the header 4 lines
        // long, otherwise 5 are dropped. This count relies on the trim above, as a leading blank
        // line would shift it. min keeps the erase in range for a shorter text.
        std::size_t header = lines.size() > 3 && Str::indexOf(lines[3], "repeat:") >= 0 ? 4 : 5;
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(header, lines.size())));
        std::array<int32_t, 2> size{};
        // Each region takes seven lines: name, rotate, xy, size, orig, offset and index, of which
        // the index is not read. A last record with fewer lines is left out.
        for (std::size_t r = 0; r + 7 <= lines.size(); r += 7) {
            const std::string& name = lines[r];
            bool rotated = Str::indexOf(lines[r + 1], "true") >= 0;
            getDimensions(lines[r + 2], size);
            double x = size[0], y = size[1];
            getDimensions(lines[r + 3], size);
            double w = size[0], h = size[1];
            getDimensions(lines[r + 4], size);
            double ow = size[0], oh = size[1];
            getDimensions(lines[r + 5], size);
            double ox = size[0], oy = size[1];
            auto region = rotated ? VorRect::get(x, y, h, w) : VorRect::get(x, y, w, h);
            // libGDX measures the offset from the bottom edge. With an original height of 100, a
            // region 60 high and an offset of 10, the gap at the top is 100 - 10 - 60 = 30. h has
            // to be the upright height here, not the swapped one of a turned region.
            atlas->addAtlasFrame(region, VorPoint::get(ow, oh), VorPoint::get(ox, oh - oy - h), name,
                                 rotated ? 90 : 0);
        }
    });
}

std::array<int32_t, 2>& VorAtlasFrames::getDimensions(const std::string& line, std::array<int32_t, 2>& size) {
    // Without a colon this is -1, so the first part begins at the start of the line. The line "xy:
    // 2, 4" gives 2 and 4.
    int32_t colon = Str::indexOf(line, ":");
    int32_t comma = Str::indexOf(line, ",");
    size[0] = Num::parseInt(Str::substring(line, colon + 1, comma)).value_or(0);
    size[1] = Num::parseInt(Str::substring(line, comma + 1)).value_or(0);
    return size;
}

Ref<VorAtlasFrames> VorAtlasFrames::fromSpriteSheetPacker(const Value& source, const Description& description) {
    return readInto(source, description, [](const Ref<VorAtlasFrames>& atlas, const std::string& text) {
        for (const std::string& line : Str::split(Str::trim(text), "\n")) {
            if (Str::trim(line).empty()) continue;
            // The line "hero = 0 0 32 48" gives the region (0, 0, 32, 48) named hero. Text after a
            // second "=" is ignored, and numbers missing at the end read as 0.
            std::vector<std::string> halves = Str::split(line, "=");
            if (halves.size() < 2)
                throw runtime::ThrownValue(Value("Sprite Sheet Packer line without '=': " + Str::trim(line)));
            std::vector<std::string> pieces = Str::split(Str::trim(halves[1]), " ");
            auto piece = [&](std::size_t i) { return i < pieces.size() ? intOf(pieces[i]) : 0; };
            int32_t w = piece(2), h = piece(3);
            atlas->addAtlasFrame(VorRect::get(piece(0), piece(1), w, h), VorPoint::get(w, h), VorPoint::get(0, 0),
                                 Str::trim(halves[0]));
        }
    });
}

Ref<VorAtlasFrames> VorAtlasFrames::findFrame(const Ref<VorGraphic>& graphic, const Ref<VorPoint>& border) {
    if (!graphic) return nullptr;
    for (auto& c : graphic->getFramesCollections(VorFrameCollectionType::ATLAS())) {
        auto atlas = runtime::cast<VorAtlasFrames>(c);
        // A destroyed collection is passed over even if the graphic still lists it.
        if (atlas && !atlas->isDestroyed() && nearlyEqual(atlas->border.get(), border.get())) return atlas;
    }
    return nullptr;
}

Ref<VorFramesCollection> VorAtlasFrames::addBorder(const Ref<VorPoint>& border) {
    auto graphic = get_parent();
    if (!graphic) return nullptr;
    // The search goes by the sum of this collection's border and the new one. On a match the fresh
    // point is not needed and returns to the pool; otherwise it is handed to the new collection.
    auto total = totalBorder(this->border.get(), border.get());
    if (auto found = findFrame(graphic, total)) {
        total->put();
        return found;
    }
    auto atlas = runtime::make<VorAtlasFrames>(graphic, total);
    // The frames already carry the present border, so only the additional one is cut off: (1, 1)
    // on a collection with (2, 2) searches for (3, 3) but insets each frame by 1.
    auto inset = VorPoint::get(border ? border->x : 0, border ? border->y : 0);
    for (auto& frame : frames)
        if (frame) atlas->pushFrame(frame->setBorderTo(inset));
    // Every frame in the loop reads the same inset, so it goes back to the pool only now.
    inset->put();
    return atlas;
}

runtime::ClassInfo& VorAtlasFrames::staticClassInfo() {
    // Built once, at first use, on top of the base collection's info. readInto and getDimensions
    // are not registered, so they cannot be called by name.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.frames.VorAtlasFrames", &VorFramesCollection::staticClassInfo());
        runtime::ClassBuilder<VorAtlasFrames>(i)
            .method("addBorder", &VorAtlasFrames::addBorder)
            .staticMethod("fromTexturePackerJson", &VorAtlasFrames::fromTexturePackerJson)
            .staticMethod("fromTexturePackerXml", &VorAtlasFrames::fromTexturePackerXml)
            .staticMethod("fromSparrow", &VorAtlasFrames::fromSparrow)
            .staticMethod("fromLibGdx", &VorAtlasFrames::fromLibGdx)
            .staticMethod("fromSpriteSheetPacker", &VorAtlasFrames::fromSpriteSheetPacker)
            .staticMethod("texturePackerHelper", &VorAtlasFrames::texturePackerHelper)
            .staticMethod("findFrame", &VorAtlasFrames::findFrame)
            .constructor<Ref<VorGraphic>, Ref<VorPoint>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::frames
