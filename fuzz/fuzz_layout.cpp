// Reads any input as a layout document and loads it into a root layout of a running screen (the
// current state of a 480 × 270 game on the headless stage), which answers every element kind the
// layout does not know with a small region. The asset library holds layouts to inject and
// include: one that injects itself, two that inject each other, one of definitions and defaults,
// one that is no XML, and the toolkit's own. A reader error or any runtime::Exception ends an
// input; a crash, a sanitizer report, a leak, any other exception or a hang is a failure.
// Each layout is drawn as a frame draws it. After each input the layout is destroyed, the
// toolkit's statics reset and the bitmap cache cleared. The bitmap limits are lowered for the
// whole run, so that no input holds more pixels than the run may.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "assets/EmbeddedResources.h"
#include "platform/Lib.h"
#include "platform/assets/AssetType.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/SoundBackend.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Num.h"
#include "runtime/Ref.h"
#include "runtime/Resources.h"
#include "runtime/Trace.h"
#include "runtime/Value.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "tests/support/MemoryAssetLibrary.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/util/VorPath.h"

namespace {

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUI;

// The screen the layouts belong to. Every "ui_get:" request (an element kind the table does not
// list, and the passes' "screen_override", "point_size", "variable" and "cursor") gets a region
// of the size the element states in "w" and "h", kept within 1 … 64 (16 when it states none);
// custom groups get nothing, so they are plain groups.
class FuzzLayoutScreen : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(FuzzLayoutScreen)

public:
    Value getRequest(const std::string& name, const Value& sender, const Value& data,
                     const Ref<runtime::Array>& params) override {
        if (!name.starts_with("ui_get:")) return VorUIState::getRequest(name, sender, data, params);
        auto element = data.as<runtime::XmlAccess>();
        auto side = [&element](const char* attribute) {
            std::optional<std::string> text;
            if (element && element->x().isElement()) text = element->x().get(attribute);
            double v = text ? runtime::Num::parseFloat(*text) : 16.0;
            return std::isfinite(v) ? std::clamp(v, 1.0, 64.0) : 16.0;
        };
        ++requests;
        return Value(runtime::make<voruda::addons::ui::VorUIRegion>(0, 0, side("w"), side("h")));
    }

    int64_t requests = 0;
};

runtime::ClassInfo& FuzzLayoutScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("fuzz.FuzzLayoutScreen", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<FuzzLayoutScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// The layouts an input can inject or include, plus the toolkit's embedded images (its skins)
// and two images of known sizes, one of them 0 pixels high.
class FuzzLayoutLibrary : public testsupport::MemoryAssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override {
        if (isImage(id)) return !type || *type == platform::assets::AssetType::IMAGE;
        return MemoryAssetLibrary::exists(id, type);
    }
    Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        using platform::display::BitmapData;
        if (id == "assets/gfx/fuzz.png") return runtime::make<BitmapData>(30, 30, true, 0xFF3366AAu);
        if (id == "assets/gfx/flat.png") return runtime::make<BitmapData>(18, 0, true, 0u);
        if (runtime::Resources::has(id)) return BitmapData::fromBytes(runtime::Resources::find(id));
        return nullptr;
    }

private:
    static bool isImage(const std::string& id) {
        return id == "assets/gfx/fuzz.png" || id == "assets/gfx/flat.png" ||
               (id.ends_with(".png") && runtime::Resources::has(id));
    }
};

int32_t fuzzLayoutNow = 1000;

// The stage and the game live for the whole run: held from the heap and never freed, so that
// nothing of theirs is torn down after the class descriptors at exit.
struct FuzzLayoutRun {
    std::unique_ptr<platform::headless::HeadlessStage> stage;
    Ref<voruda::VorGame> game;
};
FuzzLayoutRun* fuzzLayoutRun = nullptr;

void addLayout(FuzzLayoutLibrary& library, const std::string& name, const std::string& text) {
    library.add("assets/xml/" + name + ".xml", platform::assets::AssetType::TEXT, text);
}

std::string embeddedText(const std::string& id) {
    auto bytes = runtime::Resources::find(id);
    return std::string(bytes.begin(), bytes.end());
}

void startFuzzLayoutGame() {
    assets::registerEmbeddedResources();
    voruda::registerEngineClasses();
    voruda::addons::registerToolkitClasses();
    voruda::VorG::initStatics();
    voruda::VorObject::initStatics();
    voruda::util::VorPath::initStatics();
    voruda::system::VorQuadTree::initStatics();
    platform::display::BitmapData::setLimits(1024, int64_t{1} << 20);
    // Warnings (refused injects and the like) are expected by the thousand: keep them quiet.
    runtime::Trace::setHandler([](const Value&, const runtime::PosInfos&) {});
    platform::media::SoundBackend::install(
        std::make_shared<platform::media::FakeSoundBackend>([] { return double(fuzzLayoutNow); }));

    auto library = runtime::make<FuzzLayoutLibrary>();
    addLayout(*library, "self", "<data><region id='s' width='4'/><inject name='self'/></data>");
    addLayout(*library, "ping", "<data><region id='ping'/><inject name='pong'/></data>");
    addLayout(*library, "pong", "<data><inject name='ping'/><region id='pong' x='ping.right'/></data>");
    addLayout(*library, "shared",
              "<data><definition id='d1' width='20' height='5'/><definition id='default:x'/>"
              "<point_size value='2'/><default name='region' width='12'/>"
              "<default name='probe' w='3' h='4'/></data>");
    addLayout(*library, "malformed", "<data><probe></data>");
    // The toolkit's layouts under their short names and, as the program registers them, under
    // their own paths, which the pop-up's and the loading screen's include names.
    for (const char* name : {"defaults", "default_popup", "default_loading_screen"}) {
        const std::string path = std::string("voruda/voruda-ui/xml/") + name + ".xml";
        addLayout(*library, name, embeddedText(path));
        library->add(path, platform::assets::AssetType::TEXT, embeddedText(path));
    }
    platform::assets::Assets::registerLibrary("default", library);

    fuzzLayoutRun = new FuzzLayoutRun();
    fuzzLayoutRun->stage = std::make_unique<platform::headless::HeadlessStage>(480, 270);
    platform::Lib::attach(fuzzLayoutRun->stage->stage());
    auto& game = fuzzLayoutRun->game;
    game = runtime::make<voruda::VorGame>(480, 270, &FuzzLayoutScreen::staticClassInfo(), 1.0, 60, 60, true, false);
    game->getTimer = [] { return fuzzLayoutNow; };
    platform::Lib::get_current()->addChild(game);
    for (int i = 0; i < 3; ++i) {
        fuzzLayoutNow += 17;
        fuzzLayoutRun->stage->stage()->onEnterFrame();
    }
    if (!std::dynamic_pointer_cast<FuzzLayoutScreen>(game->_state)) __builtin_trap();
}

void resetFuzzLayoutStatics() {
    voruda::addons::ui::U::reset();
    voruda::addons::ui::VorUIAssets::reset();
    voruda::addons::ui::VorUI9SliceSprite::reset();
    voruda::addons::ui::VorUIState::reset();
    if (voruda::VorG::bitmap) voruda::VorG::bitmap->clearCache();
}

// Draws the layout as the game draws a frame: the cameras' draw stacks are cleared first and
// rendered after, so the items of one input's draw are gone by the next (a draw outside a
// frame would pile them up for the whole run).
void drawAsAFrame(VorUI& layout) {
    if (voruda::VorG::cameras) voruda::VorG::cameras->lock();
    layout.draw();
    if (voruda::VorG::cameras) {
        voruda::VorG::cameras->render();
        voruda::VorG::cameras->unlock();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzLayoutGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runtime::Xml root;
    try {
        root = runtime::Xml::parse(std::string_view(reinterpret_cast<const char*>(data), size)).firstElement();
    } catch (const runtime::Exception&) {
        return 0;
    }
    if (!root) return 0;
    auto screen = std::dynamic_pointer_cast<FuzzLayoutScreen>(fuzzLayoutRun->game->_state);
    if (!screen) __builtin_trap();

    auto layout = runtime::make<VorUI>(nullptr, screen);
    try {
        layout->load(runtime::make<runtime::XmlAccess>(root));
        layout->update(voruda::VorG::elapsed);
        drawAsAFrame(*layout);
    } catch (const runtime::Exception&) {
    }
    layout->destroy();
    resetFuzzLayoutStatics();
    return 0;
}
