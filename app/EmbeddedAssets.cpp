/*
 * Builds, on first use, one table of the embedded assets in which each row owns a class descriptor
 * made at run time. A descriptor's factory creates an object of the C++ class for its kind, hands
 * it the row, and only then runs construct, which gets its block from runtime::Resources by the
 * row's resource name. The entries handed to callers are a second list that points at the same
 * descriptors. registerResources puts the blocks under those names, so it has to run before an
 * instance is created from its block, while registerClasses makes the descriptors reachable by
 * name.
 */
#include "app/EmbeddedAssets.h"

#include <deque>
#include <optional>

#include "assets/EmbeddedResources.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Resources.h"

namespace app {

using platform::assets::AssetType;
using runtime::ClassInfo;
using runtime::Ref;
using runtime::Value;
using runtime::Values;

namespace {

enum class Kind { FILE, BITMAP, FONT, SOUND };

struct Asset {
    Asset(std::string assetId, Kind assetKind, AssetType assetType, std::string assetFamily,
          const ClassInfo& base)
        : id(std::move(assetId)),
          kind(assetKind),
          type(assetType),
          family(std::move(assetFamily)),
          className(EmbeddedAssets::classNameOf(id)),
          resourceName(prefixOf(assetKind) + className),
          info(className, &base) {}

    // The prefix goes in front of the whole class name: "voruda/sounds/beep.ogg" has the class
    // "__ASSET__voruda_sounds_beep_ogg" and so the resource name
    // "__ASSET__:sound___ASSET__voruda_sounds_beep_ogg".
    static std::string prefixOf(Kind kind) {
        switch (kind) {
            case Kind::FILE: return "__ASSET__:file_";
            case Kind::BITMAP: return "__ASSET__:bitmap_";
            case Kind::FONT: return "NATIVE_font_";
            case Kind::SOUND: return "__ASSET__:sound_";
        }
        return {};
    }

    // Members are initialised in the order they are declared, and className is made from id,
    // resourceName from className and info from className, so this order must stay.
    std::string id;
    Kind kind;
    AssetType type;
    std::string family;  // fonts: the name text fields reach them by
    std::string className;
    std::string resourceName;
    ClassInfo info;
};

// Looks the block up on each call, so a changed resourceName takes effect for the next instance.
// The span does not own the bytes, which must outlive its use.
std::span<const uint8_t> blockOf(const Asset& asset) {
    auto bytes = runtime::Resources::find(asset.resourceName);
    return {bytes.data(), bytes.size()};
}

// Lets a factory read more arguments than it was given: a missing one becomes a default Value
// instead of an access past the end.
Value argAt(const Values& args, std::size_t i) { return i < args.size() ? args[i] : Value(); }

// Instances answer with their own asset's descriptor, so by-name lookups (the font's
// "resourceName" among them) see the asset class rather than the platform base.
class EmbeddedFile : public platform::utils::ByteArray {
public:
    const ClassInfo& classInfo() const override { return asset->info; }
    void construct() {
        ByteArray::construct();
        auto bytes = blockOf(*asset);
        data().assign(bytes.begin(), bytes.end());
        set_position(0);
    }
    const Asset* asset = nullptr;
};

class EmbeddedBitmap : public platform::display::BitmapData {
public:
    const ClassInfo& classInfo() const override { return asset->info; }
    void construct(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
        BitmapData::construct(width, height, transparent, fillColor);
        // When decoding gives no image, the bitmap built from the arguments stays as it is.
        if (auto image = platform::display::PngCodec::decode(blockOf(*asset)))
            setPixelsFrom(image->width, image->height, std::move(image->pixels));
    }
    const Asset* asset = nullptr;
};

class EmbeddedFont : public platform::text::Font {
public:
    const ClassInfo& classInfo() const override { return asset->info; }
    void construct(const std::string& fileName, std::optional<platform::text::FontStyle> style,
                   std::optional<platform::text::FontType> type) {
        // The asset is already set here, so a lookup through classInfo during the base's construct
        // reaches this asset's descriptor. A font read from a named file is not renamed below.
        Font::construct(fileName, style, type);
        // The font data names its own family; the engine asks for the embedded font by the
        // family of the asset.
        if (fileName.empty() && bytes()) set_fontName(asset->family);
    }
    const Asset* asset = nullptr;
};

class EmbeddedSound : public platform::media::Sound {
public:
    const ClassInfo& classInfo() const override { return asset->info; }
    void construct(bool forcePlayAsMusic) {
        Sound::construct();
        // The loader takes a ByteArray, so the block is wrapped in one and its full length is
        // passed.
        auto bytes = platform::utils::ByteArray::fromBytes(blockOf(*asset));
        loadCompressedDataFromByteArray(*bytes, bytes->get_length(), forcePlayAsMusic);
    }
    const Asset* asset = nullptr;
};

// make<T>'s two phases with the asset known before construct runs.
template <class T, class... A>
Ref<runtime::Object> create(const Asset* asset, A&&... args) {
    auto object = std::make_shared<T>();
    // This must come before construct: the pointer starts null, and the construct methods and
    // classInfo dereference it.
    object->asset = asset;
    object->construct(std::forward<A>(args)...);
    return object;
}

// Gives the descriptor its static and its factory. The lambdas keep the address of the asset, so
// it must already be in its final place when this is called.
void describe(Asset& asset) {
    asset.info.addStatic(
        "resourceName", [&asset] { return Value(asset.resourceName); },
        [&asset](const Value& v) { asset.resourceName = runtime::fromValue<std::string>(v); });
    const Asset* a = &asset;
    switch (asset.kind) {
        case Kind::FILE:
            asset.info.setFactory([a](const Values&) { return create<EmbeddedFile>(a); });
            break;
        case Kind::BITMAP:
            asset.info.setFactory([a](const Values& args) {
                // A missing or null transparent flag means true, and a missing or null fill means
                // opaque white. A given fill arrives as a signed number and keeps its bits, so
                // -16777216 becomes 0xFF000000.
                Value transparent = argAt(args, 2), fill = argAt(args, 3);
                return create<EmbeddedBitmap>(
                    a, runtime::fromValue<int32_t>(argAt(args, 0)), runtime::fromValue<int32_t>(argAt(args, 1)),
                    transparent.isNull() ? true : runtime::fromValue<bool>(transparent),
                    fill.isNull() ? 0xFFFFFFFFu : uint32_t(runtime::fromValue<int32_t>(fill)));
            });
            break;
        case Kind::FONT:
            asset.info.setFactory([a](const Values& args) {
                return create<EmbeddedFont>(
                    a, runtime::fromValue<std::string>(argAt(args, 0)),
                    runtime::fromValue<std::optional<platform::text::FontStyle>>(argAt(args, 1)),
                    runtime::fromValue<std::optional<platform::text::FontType>>(argAt(args, 2)));
            });
            break;
        case Kind::SOUND:
            asset.info.setFactory([a](const Values& args) {
                return create<EmbeddedSound>(a, runtime::fromValue<bool>(argAt(args, 2)));
            });
            break;
    }
}

struct Table {
    std::deque<Asset> assets;  // stable addresses: the descriptors point at their asset
    std::vector<EmbeddedAssets::Entry> entries;
};

const Table& table() {
    // Built once, on the first call; later calls return the same table, so pointers to its entries
    // and descriptors stay good while the program runs.
    static const Table t = [] {
        Table t;
        auto add = [&](const std::string& id, Kind kind, AssetType type, const ClassInfo& base,
                       const std::string& family = {}) {
            // The asset is described after it is placed in the deque, since adding further
            // elements at the end does not move it. A temporary described first would leave the
            // lambdas with a dangling address.
            describe(t.assets.emplace_back(id, kind, type, family, base));
        };
        using platform::display::BitmapData;
        using platform::media::Sound;
        using platform::text::Font;
        using platform::utils::ByteArray;
        add("voruda/sounds/beep.ogg", Kind::SOUND, AssetType::SOUND, Sound::staticClassInfo());
        add("voruda/sounds/voruda.ogg", Kind::SOUND, AssetType::SOUND, Sound::staticClassInfo());
        add("voruda/fonts/pixelsmall.ttf", Kind::FONT, AssetType::FONT, Font::staticClassInfo(), "Pixel Small");
        add("voruda/fonts/debugsans.ttf", Kind::FONT, AssetType::FONT, Font::staticClassInfo(), "Debug Sans");
        add("voruda/images/ui/button.png", Kind::BITMAP, AssetType::IMAGE, BitmapData::staticClassInfo());
        add("voruda/images/logo/default.png", Kind::BITMAP, AssetType::IMAGE, BitmapData::staticClassInfo());
        // These 27 images, with the six assets above and the three layouts below, make the 36.
        // Each name becomes an id such as "voruda/voruda-ui/img/box.png", and its place here sets
        // its place in the registration order.
        for (const char* skin :
             {"box", "button", "button_arrow_down", "button_arrow_left", "button_arrow_right",
              "button_arrow_up", "button_thin", "button_toggle", "check_box", "check_mark", "chrome",
              "chrome_flat", "chrome_inset", "chrome_light", "dropdown_mark", "finger_big",
              "finger_small", "hilight", "invis", "minus_mark", "plus_mark", "radio", "radio_dot",
              "swatch", "tab", "tab_back", "tooltip_arrow"})
            add("voruda/voruda-ui/img/" + std::string(skin) + ".png", Kind::BITMAP, AssetType::IMAGE,
                BitmapData::staticClassInfo());
        for (const char* layout : {"defaults", "default_loading_screen", "default_popup"})
            add("voruda/voruda-ui/xml/" + std::string(layout) + ".xml", Kind::FILE, AssetType::TEXT,
                ByteArray::staticClassInfo());
        // Each entry copies the id, type and class name but only points at the descriptor, so the
        // entries depend on the deque staying alive beside them.
        for (const Asset& a : t.assets) t.entries.push_back({a.id, a.type, a.className, &a.info});
        // If the table is moved out rather than built in place, the deque's elements still keep
        // their addresses, so the pointers taken above hold.
        return t;
    }();
    return t;
}

}  // namespace

const std::vector<EmbeddedAssets::Entry>& EmbeddedAssets::entries() { return table().entries; }

// Compares whole ids, case included, from the front of the table.
const EmbeddedAssets::Entry* EmbeddedAssets::find(const std::string& id) {
    for (const Entry& e : entries())
        if (e.id == id) return &e;
    return nullptr;
}

// Different ids can give one name: "a-b.png" and "a/b.png" both become "__ASSET__a_b_png". Ids in
// the table must therefore differ in more than these three characters.
std::string EmbeddedAssets::classNameOf(const std::string& id) {
    std::string name = "__ASSET__" + id;
    for (char& c : name)
        if (c == '/' || c == '-' || c == '.') c = '_';
    return name;
}

void EmbeddedAssets::registerResources() {
    // The blocks must be in under their ids first, because the loop finds them there and adds the
    // same bytes under the second name.
    assets::registerEmbeddedResources();
    for (const Asset& a : table().assets) {
        bool found = false;
        auto bytes = runtime::Resources::find(a.id, &found);
        // An id without a block is passed over, so no empty block is added under its resource
        // name.
        if (found) runtime::Resources::add(a.resourceName, bytes.data(), bytes.size());
    }
}

void EmbeddedAssets::registerClasses() {
    for (const Entry& e : entries()) runtime::ClassRegistry::add(*e.classInfo);
    runtime::ClassRegistry::addEnum(enumInfoOf(AssetType{}));
}

}  // namespace app
