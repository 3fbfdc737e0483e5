#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Trace.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/DocumentOwner.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/addons/ui/VorUI.h"

namespace testsupport {

// Layout documents loaded into root layouts owned by a recording owner, with the layout
// files of `layouts` to inject and include, and the warnings traced kept in `warnings`.
class DocumentFixture : public UIStateFixture {
protected:
    using UI = voruda::addons::ui::VorUI;

    void SetUp() override {
        UIStateFixture::SetUp();
        runtime::Trace::setHandler([this](const runtime::Value& v, const runtime::PosInfos&) {
            warnings.push_back(v.toString());
        });
        owner = runtime::make<DocumentOwner>();
    }
    void TearDown() override {
        for (auto& made : made_) made->destroy();
        made_.clear();
        owner = nullptr;
        runtime::Trace::reset();
        UIStateFixture::TearDown();
    }
    // A layout file that injects and includes can find.
    void file(const std::string& name, const std::string& text) { layouts->layouts["assets/xml/" + name + ".xml"] = text; }
    // A root layout owned by `owner` (or by nobody) with the document loaded.
    runtime::Ref<UI> load(const std::string& text, bool withOwner = true) {
        auto ui = runtime::make<UI>(nullptr, withOwner ? owner : nullptr);
        made_.push_back(ui);
        ui->load(layoutElement(text));
        return ui;
    }
    static double widthOf(const UI::WidgetRef& w) { return w ? w->get_width() : -1; }
    static double heightOf(const UI::WidgetRef& w) { return w ? w->get_height() : -1; }

    runtime::Ref<DocumentOwner> owner;
    std::vector<std::string> warnings;

private:
    std::vector<runtime::Ref<UI>> made_;
};

}  // namespace testsupport
