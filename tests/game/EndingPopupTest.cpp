// The interrogation report over a running host: nothing for 5 s, then the map, the box, the text
// and the icon rows fading in; a left click from 10 s, and the title menu asked for 1 s later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/EndingPopup.h"
#include "runtime/Str.h"
#include "tests/game/ScreenFixture.h"
#include "voruda/graphics/VorGraphic.h"

namespace {

using game::EndingPopup;

// Opens the report as a sub-state over a running game and measures time from its opening. The
// report builds its contents only after a delay, so the pointers to them are null until then.
class EndingPopupTest : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        startGame();
    }
    // Opens the report over the host, which keeps updating and drawing beneath it.
    runtime::Ref<EndingPopup> open(const std::string& id, int32_t soft, int32_t punch, int32_t smash) {
        auto popup = runtime::make<EndingPopup>(id, soft, punch, smash);
        host().persistentUpdate = true;
        host().openSubState(popup);
        opened = seconds();
        return popup;
    }
    void at(double s) { runUntil(opened + s); }
    // A switch is first requested and carried out later. Looking at the request, and at the
    // current state when there is none, gives true both while the title is waiting and once it is
    // running.
    bool titleAsked() const {
        auto asked = game->_requestedState ? game->_requestedState : game->_state;
        return asked && asked->classInfo().name() == "game.TitleState";
    }
    // A sprite without a graphic or key gives an empty string, so a missing image shows up as a
    // failed comparison and not as a crash.
    std::string imageOf(const runtime::Ref<voruda::VorSprite>& sprite) const {
        return sprite->graphic && sprite->graphic->key ? *sprite->graphic->key : "";
    }
    double opened = 0;
};

TEST_F(EndingPopupTest, ShowsAfterFiveSecondsTakesAClickFromTenAndAsksForTheTitle) {
    auto popup = open("ENDING7", 3, 1, 0);
    at(4.9);
    EXPECT_EQ(popup->length, 0);
    EXPECT_EQ(popup->bg, nullptr);
    click(240, 135);  // nothing to click yet
    at(5.25);
    // The report's parts exist from 5 s on. The assertion has to come first, because the lines
    // below dereference them.
    ASSERT_NE(popup->bg, nullptr);
    EXPECT_GT(popup->map->alpha, 0.6);
    EXPECT_EQ(popup->bg->alpha, 0);
    EXPECT_EQ(popup->text->alpha, 0);
    ASSERT_EQ(popup->iconArray.size(), 4u);
    at(6.5);  // the fourth icon (the punch) fades in from 5.8 + 0.75 s
    EXPECT_EQ(popup->iconArray[0]->alpha, 1);
    EXPECT_EQ(popup->iconArray[3]->alpha, 0);
    at(7.1);
    EXPECT_EQ(popup->iconArray[3]->alpha, 1);
    EXPECT_EQ(popup->text->alpha, 1);

    at(9.6);
    // This click comes 0.4 s too early. The checks at 9.95 s and 10.05 s lie on either side of the
    // moment when flag turns true, and hasClicked stays false across it.
    click(240, 135);
    at(9.95);
    EXPECT_FALSE(popup->hasClicked);
    EXPECT_FALSE(popup->flag);
    at(10.05);
    EXPECT_TRUE(popup->flag);
    EXPECT_FALSE(popup->hasClicked);  // the early click was not remembered
    // Even with flag set, the right button must not count; only the left click below does.
    click(240, 135, platform::display::Stage::MouseButton::Right);
    EXPECT_FALSE(popup->hasClicked);

    click(240, 135);
    EXPECT_TRUE(popup->hasClicked);
    const double clicked = seconds();
    runUntil(clicked + 0.45);
    EXPECT_LT(popup->bg->alpha, 0.1);
    for (const auto& icon : popup->iconArray) EXPECT_LT(icon->alpha, 0.1);
    // A repeated click must not restart the wait. If it did, the title would be asked for about
    // 1.45 s after the first click, and the check at 1.1 s would fail.
    click(240, 135);
    runUntil(clicked + 0.9);
    EXPECT_FALSE(titleAsked());
    EXPECT_EQ(host().subState, popup);  // never closed as a sub-state
    runUntil(clicked + 1.1);
    EXPECT_TRUE(titleAsked());
}

// Each counter has its own row: soft at y = 40, smash at 70 and punch at 100, with icons every 30
// pixels from x = 240. Mind the two orders: the constructor, init and Case take soft, punch,
// smash, while the icons are listed soft, smash, punch. So {3, 1, 0} means three soft icons and
// one punch, which lands at index 3.
TEST_F(EndingPopupTest, IconRowsFollowTheCountersSoftSmashPunch) {
    struct Icon {
        const char* image;
        double x, y;
    };
    struct Case {
        int32_t soft, punch, smash;
        std::vector<Icon> icons;
    };
    const char* soft = "assets/images/icon1.png";
    const char* smash = "assets/images/icon2.png";
    const char* punch = "assets/images/icon3.png";
    const std::vector<Case> cases = {
        {0, 0, 0, {}},
        {3, 1, 0, {{soft, 240, 40}, {soft, 270, 40}, {soft, 300, 40}, {punch, 240, 100}}},
        {6, 0, 0, {{soft, 240, 40}, {soft, 270, 40}, {soft, 300, 40}, {soft, 330, 40}, {soft, 360, 40}, {soft, 390, 40}}},
        {1, 2, 1, {{soft, 240, 40}, {smash, 240, 70}, {punch, 240, 100}, {punch, 270, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.soft) + " " + std::to_string(c.punch) + " " + std::to_string(c.smash));
        auto popup = runtime::make<EndingPopup>("ENDING3", c.soft, c.punch, c.smash);
        // Calling init directly builds the contents at once, without the 5 s that an opened report
        // waits.
        popup->init("ENDING3", c.soft, c.punch, c.smash);
        ASSERT_EQ(popup->iconArray.size(), c.icons.size());
        // Three members that are not icons come first, so icon k sits at index 3 + k of the
        // members. Three soft icons and one punch make a length of 7.
        EXPECT_EQ(popup->length, static_cast<int32_t>(3 + c.icons.size()));
        for (std::size_t k = 0; k < c.icons.size(); ++k) {
            const auto& icon = popup->iconArray[k];
            EXPECT_EQ(imageOf(icon), c.icons[k].image) << k;
            EXPECT_EQ(icon->x, c.icons[k].x) << k;
            EXPECT_EQ(icon->y, c.icons[k].y) << k;
            EXPECT_EQ(icon->origin->x, 0);
            EXPECT_EQ(icon->origin->y, 0);
            EXPECT_EQ(icon->scale->x, 0.7);
            EXPECT_EQ(icon->scale->y, 0.7);
            EXPECT_EQ(icon->alpha, 0);
            EXPECT_EQ((*popup->members)[3 + k], icon);
        }
        // Icon k waits 0.8 + 0.25 k s.
        const double start = seconds();
        for (std::size_t k = 0; k < c.icons.size(); ++k) {
            // Samples 0.02 s before and 0.1 s after each start. For k = 3 the start is 0.8 + 0.75
            // = 1.55 s, so the checks fall at 1.53 s and 1.65 s. The times must rise with k, as
            // the clock only runs forward.
            runUntil(start + 0.8 + 0.25 * k - 0.02);
            EXPECT_EQ(popup->iconArray[k]->alpha, 0) << k;
            runUntil(start + 0.8 + 0.25 * k + 0.1);
            EXPECT_GT(popup->iconArray[k]->alpha, 0) << k;
        }
        popup->destroy();
    }
}

// An unknown id gives a fallback text that ends with the id itself. "ending1" belongs to these
// cases, which shows that the lookup minds case; the empty id leaves just the 13 characters of the
// prefix.
TEST_F(EndingPopupTest, TheReportTextForEveryId) {
    struct Case {
        std::string id;
        int32_t length;
    };
    const std::vector<Case> cases = {
        {"ENDING1", 104}, {"ENDING2", 104}, {"ENDING3", 135}, {"ENDING4", 142}, {"ENDING5", 134},
        {"ENDING6", 138}, {"ENDING7", 280}, {"ENDING8", 20},  {"ending1", 20},  {"", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string text = EndingPopup::getEndingText(c.id);
        EXPECT_EQ(runtime::Str::length(text), c.length);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // Tells the fallback by its length: 13 characters of prefix plus the id, so 13 + 7 = 20
        // for "ENDING8". The real endings have ids of 7 characters too but run to 104 or more, so
        // they never match.
        if (c.length == 13 + runtime::Str::length(c.id)) {
            EXPECT_EQ(text, "ID NOT FOUND:" + c.id);
        }
    }
    EXPECT_NE(EndingPopup::getEndingText("ENDING5").find("Mirela Tosk"), std::string::npos);
    EXPECT_NE(EndingPopup::getEndingText("ENDING6").find("Mirela Tosk"), std::string::npos);
    EXPECT_NE(EndingPopup::getEndingText("ENDING7").find("Brennoc"), std::string::npos);

    // The report: the heading below the icon bands, then the ending; ENDING1 and ENDING2 alike.
    auto report = [](const std::string& id) {
        // Builds a whole report at once through init. The text is copied into a string before the
        // popup is destroyed, so the result does not depend on it.
        auto popup = runtime::make<EndingPopup>(id, 1, 1, 1);
        popup->init(id, 1, 1, 1);
        std::string text = popup->text->get_text();
        popup->destroy();
        return text;
    };
    const std::string heading = "\n\n\n\n\n\n\n\n\n\n\nINTEROGATION REPORT\n\n";
    // 11 line breaks, 19 characters of title and 2 more line breaks make 32. The leading breaks
    // push the title below the icon rows, so changing their number moves the text against the
    // icons.
    EXPECT_EQ(runtime::Str::length(heading), 32);
    EXPECT_EQ(report("ENDING1"), heading + EndingPopup::getEndingText("ENDING1"));
    EXPECT_EQ(report("ENDING1"), report("ENDING2"));
    // An unknown id still gets the full heading, with the fallback in place of an ending.
    EXPECT_EQ(report("nothing"), heading + "ID NOT FOUND:nothing");
}

}  // namespace
