#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "tests/support/GameFixture.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"

namespace testsupport {

// A translation service of a given locale.
class LayoutLocaleTongue : public runtime::Object, public voruda::addons::ui::interfaces::IFireTongue {
    RUNTIME_CLASS(LayoutLocaleTongue)

public:
    std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
    std::string getFont(const std::string& font) override { return font; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size; }
    std::string get_locale() const override { return locale; }
    std::string locale = "fr";
};

inline runtime::ClassInfo& LayoutLocaleTongue::staticClassInfo() {
    static runtime::ClassInfo info("tests.LayoutLocaleTongue", &runtime::Object::staticClassInfo());
    return info;
}

// A 480 × 270 game and a loaded layout whose maps the test fills: solid widgets of known
// sizes registered by name, nested layouts made with their parent.
class LayoutFixture : public GameFixture {
protected:
    using UI = voruda::addons::ui::VorUI;
    using Element = UI::Element;

    void SetUp() override {
        GameFixture::SetUp();
        start();
        ui = layout();
    }
    void TearDown() override {
        for (auto& made : layouts) made->destroy();
        layouts.clear();
        ui = nullptr;
        GameFixture::TearDown();
    }
    // A loaded layout, nested in the parent when one is given.
    runtime::Ref<UI> layout(const runtime::Ref<UI>& parent = nullptr) {
        auto made = runtime::make<UI>(nullptr, parent, parent);
        made->load(nullptr);
        layouts.push_back(made);
        return made;
    }
    static Element element(const std::string& text) { return layoutElement(text); }
    // A solid widget w × h at (x, y), a member of the layout and registered under the name.
    runtime::Ref<LayoutSolidWidget> solid(const std::string& name, double x, double y, double w, double h,
                                          const runtime::Ref<UI>& in = nullptr, uint32_t color = 0xFFFFFFFFu) {
        auto target = in ? in : ui;
        auto widget = runtime::make<LayoutSolidWidget>(x, y);
        widget->color = color;
        widget->paint(w, h);
        widget->name = name;
        target->add(widget);
        target->_asset_index->set(name, widget);
        // Written past the layout's own calls: the layouts above are told.
        UI::indexChanged();
        return widget;
    }

    runtime::Ref<UI> ui;
    std::vector<runtime::Ref<UI>> layouts;
};

}  // namespace testsupport
