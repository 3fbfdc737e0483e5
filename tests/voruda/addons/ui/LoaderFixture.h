#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace testsupport {

// A recording UI screen in front with its own (empty) layout, on which the tests call the
// element loaders directly. Images of known sizes go under "assets/gfx/<name>.png".
class LoaderFixture : public UIStateFixture {
protected:
    using UI = voruda::addons::ui::VorUI;
    using Element = UI::Element;

    void SetUp() override {
        UIStateFixture::SetUp();
        screen = show(runtime::make<RecordingUIScreen>());
        ui = screen->_ui;
        // The screen has cleaned its layout up at the end of create: fresh lists to record in.
        ui->_assetsToCleanUp = std::vector<std::string>{};
        ui->_scaledAssets = std::vector<std::string>{};
    }
    void TearDown() override {
        voruda::VorG::width = 480;
        voruda::VorG::height = 270;
        ui = nullptr;
        screen = nullptr;
        UIStateFixture::TearDown();
    }
    static Element element(const std::string& text) {
        return runtime::make<runtime::XmlAccess>(runtime::Xml::parse(text).firstElement());
    }
    // A plain image w × h of one colour, found as U::gfx(name).
    void image(const std::string& name, int32_t w, int32_t h, uint32_t color = 0xFF336699u) {
        layouts->extra["assets/gfx/" + name + ".png"] = runtime::make<platform::display::BitmapData>(w, h, true, color);
    }
    runtime::Value self() const { return runtime::Value(std::static_pointer_cast<runtime::Object>(ui)); }
    // The text of what the call throws.
    template <class F>
    static std::string errorOf(F&& load) {
        try {
            load();
        } catch (const runtime::Exception& e) {
            return e.text();
        }
        return "<nothing thrown>";
    }
    static runtime::Ref<platform::display::BitmapData> cached(const std::string& key) {
        auto graphic = voruda::VorG::bitmap->get(key);
        return graphic ? graphic->bitmap : nullptr;
    }

    runtime::Ref<RecordingUIScreen> screen;
    runtime::Ref<UI> ui;
};

}  // namespace testsupport
