// The pixel font against every text the game shows: each character has a glyph of its own, and
// the metrics the screens' layouts count on hold.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/DisclaimerState.h"
#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/Scenario1En.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/Str.h"
#include "tests/game/ScreenFixture.h"
#include "voruda/system/VorAssets.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/text/VorText.h"

namespace {

// Collects the strings the game shows and checks the pixel font against their characters, then
// measures the font and looks at its drawn pixels. gameTexts() gathers what can be had without a
// screen, and the first test adds the disclaimer's texts from the running state. field() builds a
// bare text field for measuring, while the last check renders a label on the host. The tear-down
// also resets static state of the disclaimer and the transitions, so that it does not reach the
// next test.
class FontCoverageTest : public gametest::ScreenFixture {
protected:
    void TearDown() override {
        ScreenFixture::TearDown();
        game::DisclaimerState::reset();
        voruda::addons::transition::VorTransitionableState::reset();
    }
    // Every text of the game's screens and script.
    static std::vector<std::string> gameTexts() {
        std::vector<std::string> texts = {game::FileOpening::getCaseText(1)};
        // The last id is no ending's name, so the text given for such an id is checked too.
        for (const char* id : {"ENDING1", "ENDING3", "ENDING4", "ENDING5", "ENDING6", "ENDING7", "unknown"})
            texts.push_back(game::EndingPopup::getEndingText(id));
        // This heading and the case labels are written out here, so a change to them in the game
        // has to be repeated by hand.
        texts.push_back("INTEROGATION REPORT");
        for (int n = 1; n <= 5; ++n) texts.push_back("Case " + std::to_string(n));
        auto scenario = runtime::make<game::Scenario1En>();
        for (const auto& node : scenario->array) {
            texts.push_back(node->text);
            // A node without a choice has none to dereference; its text is still taken.
            if (node->choice)
                for (const auto& label : *node->choice) texts.push_back(label);
        }
        return texts;
    }
    runtime::Ref<platform::text::TextField> field(const std::string& text) {
        auto f = runtime::make<platform::text::TextField>();
        f->set_embedFonts(true);
        f->set_defaultTextFormat(runtime::make<platform::text::TextFormat>(std::string("Pixel Small"), 8.0, 0xFFFFFFu));
        f->set_text(text);
        return f;
    }
};

TEST_F(FontCoverageTest, EveryCharacterOfTheGamesTextsHasItsOwnGlyph) {
    // The disclaimer's texts live in its create: read them off the screen.
    startGame(game::DisclaimerState::staticClassInfo());
    std::vector<std::string> texts = gameTexts();
    for (const auto& member : *host().members)
        if (auto* text = dynamic_cast<voruda::text::VorText*>(member.get())) texts.push_back(text->get_text());
    // The disclaimer has to add exactly two texts. Without this count, a cast that matched nothing
    // would leave them unchecked unnoticed.
    ASSERT_EQ(texts.size(), gameTexts().size() + 2);

    runtime::Ref<platform::text::Font> pixel;
    for (const auto& font : platform::text::Font::enumerateFonts())
        if (font->get_fontName() == "Pixel Small") pixel = font;
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(voruda::system::VorAssets::FONT_DEFAULT, "Pixel Small");

    std::set<std::string> characters;
    // Characters are taken whole, not byte by byte, and the set keeps one of each.
    for (const auto& text : texts)
        for (int32_t i = 0; i < runtime::Str::length(text); ++i) characters.insert(runtime::Str::charAt(text, i));
    // A line break moves to the next line and needs no glyph.
    characters.erase("\n");
    EXPECT_TRUE(characters.count("\u2019"));
    for (const auto& c : characters) EXPECT_TRUE(pixel->hasGlyphs(c)) << "no glyph for \"" << c << '"';
    EXPECT_FALSE(pixel->hasGlyphs("\u05D0"));  // the check can fail
}

TEST_F(FontCoverageTest, SixPixelsACharacterAndANinePixelLineAtSizeEight) {
    // Narrow and wide letters advance alike: "Case 1" gives 36 pixels, and the three characters
    // with the curly apostrophe 18.
    for (const std::string& text : {std::string("Case 1"), std::string("ANSWER ME,  OLDMAN!!!"), std::string("i\u2019W")})
        EXPECT_EQ(field(text)->get_textWidth(), 6 * runtime::Str::length(text)) << text;
    // Subtracting the two heights cancels whatever the field adds around its text and leaves the
    // step of one line.
    EXPECT_EQ(field("a\nb\nc")->get_textHeight() - field("a\nb")->get_textHeight(), 9);

    // Crisp ink at a whole-pixel place: every pixel of the label is the text's white or the
    // background, nothing in between.
    startGame();
    auto label = runtime::make<voruda::text::VorText>(20, 20, 0, std::string("Mirela Tosk, 1986: ok?"));
    host().add(label);
    runFor(0.1);
    auto picture = headless->render();
    int32_t ink = 0;
    // The picture has two pixels for each game pixel, so the label at (20, 20) starts at (40, 40).
    // Its 22 characters of 6 pixels end at x 304.
    for (int32_t y = 40; y < 80; ++y)
        for (int32_t x = 40; x < 40 + 2 * 6 * 22; ++x) {
            uint32_t rgb = picture->getPixel32(x, y) & 0xFFFFFF;
            EXPECT_TRUE(rgb == 0xFFFFFF || rgb == 0) << x / 2 << "," << y / 2;
            ink += rgb == 0xFFFFFF;
        }
    // An empty picture would pass the colour check above, so some ink has to be found as well.
    EXPECT_GT(ink, 100);
}

}  // namespace
