#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "tests/support/CameraFixture.h"
#include "voruda/IVorBasic.h"
#include "voruda/IVorSprite.h"
#include "voruda/VorSprite.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/ILabeled.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/input/IVorInput.h"
#include "voruda/math/VorPoint.h"
#include "voruda/ui/VorButton.h"
#include "voruda/ui/VorTypedButton.h"
#include "voruda/util/IVorDestroyable.h"

using runtime::make;
using runtime::Ref;
using namespace voruda::addons::ui::interfaces;
namespace ui = voruda::addons::ui;

namespace {

// A button answering to every capability a toolkit button declares, as the skinnable button
// will: it stands for the class shape (a sprite with the widget interface plus the rest).
class AnsweringButton : public voruda::VorSpriteForwarder<voruda::VorSprite, IVorUIWidget>,
                        public IVorUIButton,
                        public IVorUIClickable,
                        public ICursorPointable,
                        public IHasParams,
                        public IResizable,
                        public ILabeled {
    // Declares the static class info that is defined below the class; a class using the macro
    // needs such a definition of its own.
    RUNTIME_CLASS(AnsweringButton)

public:
    using Forwarder = voruda::VorSpriteForwarder<voruda::VorSprite, IVorUIWidget>;
    // One destroy for the sprite, the widget and the button.
    void destroy() override {
        // Counted before the base does its work, so repeated calls on one object add up. The test
        // below calls it three times, and the base's destroy therefore has to bear being run
        // again.
        ++destroys;
        Forwarder::destroy();
    }
    std::string get_name() const override { return name; }
    // Unlike the setters further down, this one stores its value, and returns what was stored.
    std::string set_name(const std::string& v) override { return name = v; }
    // From here on the getters mostly give fixed answers and the setters hand back their argument
    // without keeping it, so a set is not seen by a later get. The bodies exist because a class
    // with pure virtual functions left open could not be created.
    bool get_broadcastToVorUI() const override { return true; }
    bool set_broadcastToVorUI(bool v) override { return v; }
    // IResizable asks for the size again: it is not a base of the forwarder.
    double get_width() const override { return Forwarder::get_width(); }
    // The interface that brings in the size a second time needs an override here too; passing the
    // call to the forwarder keeps one size, whichever base the caller holds.
    double set_width(double v) override { return Forwarder::set_width(v); }
    double get_height() const override { return Forwarder::get_height(); }
    double set_height(double v) override { return Forwarder::set_height(v); }
    // The casts drop the fraction, so 80.9 becomes 80.
    void resize(double w, double h) override { setGraphicSize(static_cast<int32_t>(w), static_cast<int32_t>(h)); }

    Color get_up_color() const override { return {}; }
    Color set_up_color(Color v) override { return v; }
    Color get_over_color() const override { return {}; }
    Color set_over_color(Color v) override { return v; }
    Color get_down_color() const override { return {}; }
    Color set_down_color(Color v) override { return v; }
    Color get_up_toggle_color() const override { return {}; }
    Color set_up_toggle_color(Color v) override { return v; }
    Color get_over_toggle_color() const override { return {}; }
    Color set_over_toggle_color(Color v) override { return v; }
    Color get_down_toggle_color() const override { return {}; }
    Color set_down_toggle_color(Color v) override { return v; }
    bool get_up_visible() const override { return true; }
    bool set_up_visible(bool v) override { return v; }
    bool get_over_visible() const override { return true; }
    bool set_over_visible(bool v) override { return v; }
    bool get_down_visible() const override { return true; }
    bool set_down_visible(bool v) override { return v; }
    bool get_up_toggle_visible() const override { return true; }
    bool set_up_toggle_visible(bool v) override { return v; }
    bool get_over_toggle_visible() const override { return true; }
    bool set_over_toggle_visible(bool v) override { return v; }
    bool get_down_toggle_visible() const override { return true; }
    bool set_down_toggle_visible(bool v) override { return v; }
    double get_resize_ratio() const override { return -1; }
    double set_resize_ratio(double v) override { return v; }
    // No point is held, so callers get null here, as they do for the toggle label, the params and
    // the label.
    Ref<voruda::math::VorPoint> get_resize_point() const override { return nullptr; }
    Ref<voruda::math::VorPoint> set_resize_point(const Ref<voruda::math::VorPoint>& v) override { return v; }
    bool get_has_toggle() const override { return false; }
    bool set_has_toggle(bool v) override { return v; }
    bool get_toggled() const override { return false; }
    bool set_toggled(bool v) override { return v; }
    Ref<voruda::VorSprite> get_toggle_label() const override { return nullptr; }
    Ref<voruda::VorSprite> set_toggle_label(const Ref<voruda::VorSprite>& v) override { return v; }
    bool get_autoResizeLabel() const override { return false; }
    bool set_autoResizeLabel(bool v) override { return v; }
    int32_t get_status() const override { return 0; }
    int32_t set_status(int32_t v) override { return v; }
    bool get_justMousedOver() const override { return false; }
    bool get_mouseIsOver() const override { return false; }
    // The opposite of get_mouseIsOver above; the two have to agree that the pointer is outside.
    bool get_mouseIsOut() const override { return true; }
    bool get_justMousedOut() const override { return false; }
    void autoCenterLabel() override {}
    // The loaders take their arguments unnamed and do nothing, so the object can be used without
    // any image.
    void loadGraphicSlice9(Assets, int32_t, int32_t, Grids, int32_t, double, bool, int32_t, int32_t,
                           Indices) override {}
    void loadGraphicsMultiple(const std::vector<runtime::Value>&, const std::string&) override {}
    void loadGraphicsUpOverDown(const runtime::Value&, bool, std::optional<std::string>) override {}
    void forceStateHandler(const std::string&) override {}
    bool get_skipButtonUpdate() const override { return false; }
    bool set_skipButtonUpdate(bool v) override { return v; }
    Ref<runtime::Array> get_params() const override { return nullptr; }
    Ref<runtime::Array> set_params(const Ref<runtime::Array>& v) override { return v; }
    Ref<ui::VorUIText> getLabel() override { return nullptr; }
    Ref<ui::VorUIText> setLabel(const Ref<ui::VorUIText>& v) override { return v; }

    std::string name;
    // Public, so that the test can read the count through the subclass as well.
    int destroys = 0;
};

runtime::ClassInfo& AnsweringButton::staticClassInfo() {
    // Built on first use and kept from then on. The parent's info is fetched as an argument, so it
    // exists before this one does. The parent named is the sprite, not the forwarder template in
    // between.
    static runtime::ClassInfo info("tests.AnsweringButton", &voruda::VorSprite::staticClassInfo());
    return info;
}

// Declares nothing of its own, as a sprite-label button adds nothing to its base.
class PlainSubclassButton : public AnsweringButton {
    // Gives the subclass its own identity in the class registry's terms, while the interfaces come
    // to it purely by inheritance.
    RUNTIME_CLASS(PlainSubclassButton)
};

runtime::ClassInfo& PlainSubclassButton::staticClassInfo() {
    static runtime::ClassInfo info("tests.PlainSubclassButton", &AnsweringButton::staticClassInfo());
    return info;
}

// The answers of an object to every interface, in one text: "basic sprite widget …".
std::string answers(const Ref<runtime::Object>& o) {
    // The target of a dynamic_cast has to be known when compiling, hence one small lambda per
    // interface. The cast starts from the common object base and can cross over to interfaces
    // unrelated to it. Words come out in the order of this table, so an expected text must list
    // them in the same order.
    const std::vector<std::pair<const char*, std::function<bool(runtime::Object*)>>> tests = {
        {"destroyable", [](auto* p) { return dynamic_cast<voruda::util::IVorDestroyable*>(p) != nullptr; }},
        {"basic", [](auto* p) { return dynamic_cast<voruda::IVorBasic*>(p) != nullptr; }},
        {"sprite", [](auto* p) { return dynamic_cast<voruda::IVorSprite*>(p) != nullptr; }},
        {"widget", [](auto* p) { return dynamic_cast<IVorUIWidget*>(p) != nullptr; }},
        {"button", [](auto* p) { return dynamic_cast<IVorUIButton*>(p) != nullptr; }},
        {"clickable", [](auto* p) { return dynamic_cast<IVorUIClickable*>(p) != nullptr; }},
        {"pointable", [](auto* p) { return dynamic_cast<ICursorPointable*>(p) != nullptr; }},
        {"params", [](auto* p) { return dynamic_cast<IHasParams*>(p) != nullptr; }},
        {"resizable", [](auto* p) { return dynamic_cast<IResizable*>(p) != nullptr; }},
        {"labeled", [](auto* p) { return dynamic_cast<ILabeled*>(p) != nullptr; }},
        {"tongue", [](auto* p) { return dynamic_cast<IFireTongue*>(p) != nullptr; }},
        {"events", [](auto* p) { return dynamic_cast<IEventGetter*>(p) != nullptr; }},
        {"state", [](auto* p) { return dynamic_cast<IVorUIState*>(p) != nullptr; }},
        {"input", [](auto* p) { return dynamic_cast<voruda::input::IVorInput*>(p) != nullptr; }},
    };
    std::string out;
    // A space goes in front of a word only when something is already there. An object with no
    // matching interface yields the empty text, which is what the plain data classes expect.
    for (const auto& [name, test] : tests)
        if (test(o.get())) out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

class InterfaceAnswersTest : public ::testing::Test {
protected:
    // Runs before each test, so neither test sees objects or a game left over from the other.
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override { testsupport::endCameraGame(); }
};

TEST_F(InterfaceAnswersTest, EachClassAnswersForItsOwnAndItsBasesInterfaces) {
    // The factory is called when its row is reached, not while the table is being built, so an
    // object is made, checked and destroyed before the next one appears.
    struct Case {
        const char* what;
        std::function<Ref<runtime::Object>()> make;
        const char* answers;
    };
    // Shared by several rows. The button text begins with the widget text, as a toolkit button is
    // a widget with further interfaces.
    const char* widget = "destroyable basic sprite widget";
    const char* button = "destroyable basic sprite widget button clickable pointable params resizable labeled";
    // Rows with an empty text matter as much as the long ones: they fail as soon as a data class
    // gains one of the listed interfaces.
    const Case cases[] = {
        // A plain engine sprite is only destroyable: the protocol interfaces come with widgets.
        {"VorSprite", [] { return make<voruda::VorSprite>(); }, "destroyable"},
        {"VorUIGroup", [] { return make<ui::VorUIGroup>(); }, widget},
        // A layout also receives events, from the layouts nested in it.
        {"VorUI", [] { return make<ui::VorUI>(); }, "destroyable basic sprite widget events"},
        {"Anchor", [] { return make<ui::Anchor>(0, 0, "", "", "", ""); }, "destroyable"},
        {"AnchorPoint", [] { return make<ui::AnchorPoint>(0, "", ""); }, ""},
        {"FontDef", [] { return make<ui::FontDef>("sans"); }, ""},
        {"BorderDef", [] { return make<ui::BorderDef>(); }, ""},
        {"ButtonLabelStyle", [] { return make<ui::ButtonLabelStyle>(); }, ""},
        // The engine buttons read like keys, and are no widgets.
        {"VorTypedButton", [] { return make<voruda::ui::VorTypedButton<voruda::VorSprite>>(); }, "destroyable input"},
        {"VorButton", [] { return make<voruda::ui::VorButton>(0, 0, std::string("ok")); }, "destroyable input"},
        {"a toolkit button", [] { return make<AnsweringButton>(); }, button},
        {"its subclass", [] { return make<PlainSubclassButton>(); }, button},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since the line number is the same for all
        // rows.
        SCOPED_TRACE(c.what);
        auto object = c.make();
        // One side is a std::string, so the comparison is by content and not by address.
        EXPECT_EQ(answers(object), c.answers);
        if (auto* d = dynamic_cast<voruda::util::IVorDestroyable*>(object.get())) d->destroy();
    }
}

TEST_F(InterfaceAnswersTest, AButtonHasOneDestroyWhicheverInterfaceCallsIt) {
    // The subclass is used on purpose, so the calls have to reach an override that lives one level
    // up.
    auto b = make<PlainSubclassButton>();
    // Cast to a reference, so a missing interface would throw here instead of giving null.
    dynamic_cast<voruda::util::IVorDestroyable&>(*b).destroy();
    static_cast<IVorUIButton&>(*b).destroy();
    // An upcast that compiles only while the basic interface is reachable without ambiguity; a
    // second separate copy among the bases would be rejected by the compiler.
    static_cast<voruda::IVorBasic&>(*b).destroy();
    // One count for each of the three calls: whichever interface was used, the same override ran.
    EXPECT_EQ(b->destroys, 3);
    // Shows that the calls went on into the sprite's own destroy and did not stop at the counter.
    EXPECT_FALSE(b->exists);
}

}  // namespace
