/*
 * Drives a text input field from outside, with key, text, pointer and composition events sent
 * through a headless platform, and reads back its text, caret, selection, recorded actions and
 * drawn pixels. Much of the geometry rests on a margin of 2 and characters 6 wide in the default
 * font, so expected positions are written as sums of these. Focused fields all take the keys, so a
 * field is usually destroyed or loses its focus before the next one is used. Later tests replace
 * fixed numbers with a second source: each prefix measured alone, or a field made afresh with the
 * same settings.
 */
#include "voruda/addons/ui/VorInputText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/TextInput.h"
#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Regex.h"
#include "runtime/Resources.h"
#include "runtime/Str.h"
#include "runtime/DeferredRelease.h"
#include "tests/support/HeapBytes.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorAssets.h"
#include "voruda/util/VorTimer.h"

using platform::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorInputText;

namespace {

// The clipboard and the input method's last rectangle are shared by the whole program, so they are
// cleared before and after each test; the base fixture is set up before that and torn down after
// it.
class VorInputTextTest : public testsupport::ToolkitButtonFixture {
protected:
    void SetUp() override {
        ToolkitButtonFixture::SetUp();
        platform::ui::Clipboard::reset();
        platform::ui::TextInput::reset();
    }
    void TearDown() override {
        platform::ui::Clipboard::reset();
        platform::ui::TextInput::reset();
        ToolkitButtonFixture::TearDown();
    }

    // A focused field at (10, 20) with the caret at `caret`, recording its actions.
    Ref<VorInputText> field(const std::string& text, int32_t caret = -2, int32_t width = 150) {
        // A caret of -2 stands for leaving it where the new field has it, at the end. -1 is a
        // value the field itself can hold, for an index past its text.
        auto f = make<VorInputText>(10, 20, width, text);
        f->callback = runtime::Function::make([this](const runtime::Values& args) {
            actions.push_back(args.at(1).toString());
            return Value();
        });
        f->set_hasFocus(true);
        if (caret != -2) f->set_caretIndex(caret);
        return f;
    }
    std::string joined() const {
        std::string out;
        for (const auto& a : actions) out += (out.empty() ? "" : ",") + a;
        return out;
    }
    // The character goes along with the key event, but no text event follows, so what happens
    // comes from the handling of the key alone.
    void ctrl(int32_t key, int32_t ch) {
        headless->keyDown(17);
        headless->keyDown(key, ch);
        headless->keyUp(key, ch);
        headless->keyUp(17);
    }
    void shift(int32_t key) {
        headless->keyDown(16);
        headless->keyDown(key);
        headless->keyUp(key);
        headless->keyUp(16);
    }
    void key(int32_t code, int32_t ch = 0) {
        headless->keyDown(code, ch);
        headless->keyUp(code, ch);
    }

    std::vector<std::string> actions;
};

TEST_F(VorInputTextTest, CharactersMeasureSixPixelsEachInsideTheMargin) {
    auto f = field("abc");
    for (int32_t i = 0; i < 3; ++i) {
        auto r = f->getCharBoundaries(i);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->x, 2 + 6 * i);
        EXPECT_EQ(r->y, 2);
        EXPECT_EQ(r->width, 6);
        EXPECT_GT(r->height, 0);
    }
    EXPECT_EQ(f->getCharBoundaries(7)->x, 14) << "past the end: the last character";
    // A negative index gets no rectangle, unlike one past the end, and an empty text has none at
    // all.
    EXPECT_FALSE(f->getCharBoundaries(-1));
    f->set_text("");
    EXPECT_FALSE(f->getCharBoundaries(0));
}

// A long text's character measures live and go with the field: none is taken from the engine's
// rectangle pool (which keeps what is given back), and once the field is let go of the heap
// holds no more than before it. A text cut short gives most of their room back.
TEST_F(VorInputTextTest, ALongTextsMeasuresGoWithTheField) {
    constexpr int32_t kLength = 200000;
    // One short field goes first, so that whatever a first field leaves behind for the whole
    // program is in the baseline and not counted against the long one.
    field("warm")->destroy();
    // Releases may still be queued, so the queue is emptied before the baseline and again before
    // the last reading; otherwise pending objects would count as held.
    runtime::DeferredRelease::drain();
    const int32_t pooled = voruda::math::VorRect::_pool().length();
    const auto before = std::int64_t(testsupport::heapBytesInUse());
    {
        auto f = field(std::string(kLength, 'a'));
        ASSERT_EQ(f->getCharBoundaries(kLength - 1)->x, 2 + 6 * (kLength - 1));
        const auto held = std::int64_t(testsupport::heapBytesInUse());
        // The lower bound shows that the heap counter sees the 200000 rectangles; without it the
        // final check could pass for nothing.
        EXPECT_GE(held - before, std::int64_t{kLength} * std::int64_t(sizeof(platform::geom::Rectangle)));
        f->set_text("ab");
        // Capacity and not size: "ab" needs two rectangles, but a vector that was merely cleared
        // would still hold room for 200000.
        EXPECT_LT(f->_charBoundaries.capacity(), 1000u);
        f->set_text(std::string(kLength, 'a'));
        f->destroy();
    }
    runtime::DeferredRelease::drain();
    // 64 leaves room for a few rectangles given back by other work; the measures of this text
    // would go far beyond it.
    EXPECT_LE(voruda::math::VorRect::_pool().length(), pooled + 64) << "measures kept in the rectangle pool";
    EXPECT_LT(std::int64_t(testsupport::heapBytesInUse()) - before, std::int64_t{1} << 20)
        << "bytes the field left behind";
}

TEST_F(VorInputTextTest, KeyTable) {
    struct Case {
        std::string text;
        int32_t caret;
        int32_t key;
        std::string wantText;
        int32_t wantCaret;
        std::string wantAction;
    };
    // 37 and 39 are the left and right arrows, 36 and 35 Home and End, 8 and 46 Backspace and
    // Delete. An action is reported where the text changes or Enter, 13, is pressed; Backspace at
    // the start and Delete at the end report none.
    const Case cases[] = {
        {"abc", 1, 16, "abc", 1, ""},        {"abc", 1, 17, "abc", 1, ""},
        {"abc", 1, 27, "abc", 1, ""},        {"abc", 1, 220, "abc", 1, ""},
        {"abc", 1, 37, "abc", 0, ""},        {"abc", 0, 37, "abc", 0, ""},
        {"abc", 1, 39, "abc", 2, ""},        {"abc", 3, 39, "abc", 3, ""},
        {"abc", 1, 35, "abc", 3, ""},        {"abc", 2, 36, "abc", 0, ""},
        {"abc", 2, 8, "ac", 1, "backspace"}, {"abc", 0, 8, "abc", 0, ""},
        {"abc", 1, 46, "ac", 1, "delete"},   {"abc", 3, 46, "abc", 3, ""},
        {"", 0, 46, "", 0, ""},              {"abc", 1, 13, "abc", 1, "enter"},
        {"abc", 1, 65, "abc", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " key " + std::to_string(c.key) + " at " + std::to_string(c.caret));
        actions.clear();
        auto f = field(c.text, c.caret);
        key(c.key, c.key == 65 ? 'a' : 0);
        EXPECT_EQ(f->text, c.wantText);
        EXPECT_EQ(f->caretIndex, c.wantCaret);
        EXPECT_EQ(joined(), c.wantAction);
        f->destroy();
    }
}

TEST_F(VorInputTextTest, HomeAndEndMeasureAgainAndAFieldWithoutFocusTakesNoKey) {
    auto f = field("abc", 1);
    f->textField->set_text("xxxxxxxx");  // measurement disturbed behind the field's back
    key(36);
    EXPECT_EQ(f->textField->get_text(), "abc");
    f->set_hasFocus(false);
    key(8);
    headless->textInput("z");
    EXPECT_EQ(f->text, "abc");
    EXPECT_TRUE(actions.empty());
}

TEST_F(VorInputTextTest, TypedText) {
    struct Case {
        std::string name;
        std::string start;
        int32_t forceCase, filterMode, maxLength;
        std::string pattern, options;
        std::vector<std::string> typed;
        std::string wantText;
        int32_t wantActions;
    };
    // One text event is one action however long its text, and none if the filter leaves nothing of
    // it. A custom pattern acts at once on the text already there: with "g" it strips both x from
    // "axbx", without it just the first. Typed text is filtered character by character, so a typed
    // "axbx" loses both even without "g".
    const Case cases[] = {
        {"upper alpha a", "", 1, 1, 0, "", "", {"a"}, "A", 1},
        {"upper alpha 1", "", 1, 1, 0, "", "", {"1"}, "", 0},
        {"lower", "", 2, 0, 0, "", "", {"AbC"}, "abc", 1},
        {"numeric", "", 0, 2, 0, "", "", {"a1b2"}, "12", 1},
        {"alphanumeric", "", 0, 3, 0, "", "", {"a-1 "}, "a1", 1},
        {"custom global", "axbx", 0, 4, 0, "x", "g", {"x"}, "ab", 0},
        {"custom first only", "axbx", 0, 4, 0, "x", "", {}, "abx", 0},
        {"custom, typed", "", 0, 4, 0, "x", "", {"axbx"}, "ab", 1},
        {"max length", "", 0, 0, 5, "", "", {"a", "b", "c", "d", "e", "f"}, "abcde", 5},
        {"input method text", "", 0, 0, 0, "", "", {"日本語"}, "日本語", 1},
        {"above 255", "", 0, 0, 0, "", "", {"é", "€"}, "é€", 2},
        {"invalid utf-8", "", 0, 0, 0, "", "", {std::string("a\xff")}, "a\xEF\xBF\xBD", 1},
        {"middle", "ac", 0, 0, 0, "", "", {"b"}, "abc", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        actions.clear();
        // A filled start gets the caret after its first character, so typed text lands inside it:
        // "ac" with "b" typed gives "abc".
        auto f = field(c.start, c.start.empty() ? -2 : 1);
        f->set_forceCase(c.forceCase);
        // Setting a pattern is enough to switch the custom filter on, so the mode is set only for
        // the other filters.
        if (c.filterMode == 4) {
            if (!c.pattern.empty()) f->set_customFilterPattern(make<runtime::Regex>(c.pattern, c.options));
        } else {
            f->set_filterMode(c.filterMode);
        }
        f->set_maxLength(c.maxLength);
        for (const auto& t : c.typed) headless->textInput(t);
        EXPECT_EQ(f->text, c.wantText);
        EXPECT_EQ(static_cast<int32_t>(actions.size()), c.wantActions);
        if (!actions.empty()) {
            EXPECT_EQ(actions.back(), "input");
        }
        if (c.name == "middle") {
            EXPECT_EQ(f->caretIndex, 2);
        }
        f->destroy();
    }
}

TEST_F(VorInputTextTest, RulesRefilterTheWholeTextAndLimitsCut) {
    auto f = field("ab1Cd");
    f->set_forceCase(VorInputText::UPPER_CASE);
    EXPECT_EQ(f->text, "AB1CD");
    f->set_filterMode(VorInputText::ONLY_ALPHA);
    EXPECT_EQ(f->text, "ABCD");
    f->set_maxLength(3);
    EXPECT_EQ(f->text, "ABC");
    f->set_maxLength(0);
    EXPECT_EQ(f->text, "ABC");
    headless->textInput("xyz");
    EXPECT_EQ(f->text, "ABCXYZ") << "0 lifts the limit";

    // An unknown mode is refused where it is set: mode and text stay.
    try {
        f->set_filterMode(9);
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_NE(e.message().find("(9)"), std::string::npos) << e.message();
    }
    EXPECT_EQ(f->filterMode, VorInputText::ONLY_ALPHA);
    EXPECT_EQ(f->text, "ABCXYZ");

    // A custom filter without a pattern removes nothing.
    auto g = field("a-1");
    // The mode is assigned directly here, so the field is in custom mode without any pattern
    // having been given.
    g->filterMode = VorInputText::CUSTOM_FILTER;
    EXPECT_EQ(g->filter("a-1"), "a-1");
}

TEST_F(VorInputTextTest, TextAfterAnIgnoredKeyIsIgnored) {
    auto f = field("");
    headless->keyDown(220, '\\');
    // The text event is judged by the key before it: 220 is ignored, and its text with it. The
    // next ordinary key ends that, so the "a" further down goes in.
    headless->textInput("\\");
    headless->keyUp(220, '\\');
    EXPECT_EQ(f->text, "");
    headless->keyDown(65, 'a');
    headless->textInput("a");
    EXPECT_EQ(f->text, "a");
}

TEST_F(VorInputTextTest, SelectionClipboardAndComposition) {
    // Shift with the arrows, Home and End, from the caret.
    auto f = field("hello", 2);
    shift(39);
    shift(39);
    EXPECT_EQ(f->get_selectionBeginIndex(), 2);
    EXPECT_EQ(f->get_selectionEndIndex(), 4);
    EXPECT_EQ(f->caretIndex, 4);
    // Home with Shift moves only the free end. The anchor stays at 2, so the selection turns over
    // to 0 to 2 instead of growing to 0 to 4.
    shift(36);
    EXPECT_EQ(f->get_selectionBeginIndex(), 0);
    EXPECT_EQ(f->get_selectionEndIndex(), 2);
    EXPECT_EQ(f->caretIndex, 0);

    // Typing replaces the selection.
    headless->textInput("J");
    EXPECT_EQ(f->text, "Jllo");
    EXPECT_EQ(f->caretIndex, 1);
    EXPECT_EQ(f->get_selectionBeginIndex(), f->get_selectionEndIndex());

    // Ctrl+A, copy, then a plain arrow drops the selection.
    ctrl(65, 'a');
    EXPECT_EQ(f->get_selectedText(), "Jllo");
    ctrl(67, 'c');
    EXPECT_EQ(platform::ui::Clipboard::getText(), "Jllo");
    // Selecting everything left the caret at the end, 4, so the arrow steps from there to 3.
    key(37);
    EXPECT_EQ(f->get_selectionBeginIndex(), f->get_selectionEndIndex());
    EXPECT_EQ(f->caretIndex, 3);

    // Backspace and Delete on a selection.
    actions.clear();
    // One key press takes out the whole range and reports one action, not one for each character:
    // "Jllo" without 1 to 3 is "Jo".
    f->setSelection(1, 3);
    key(8);
    EXPECT_EQ(f->text, "Jo");
    EXPECT_EQ(f->caretIndex, 1);
    f->setSelection(0, 1);
    key(46);
    EXPECT_EQ(f->text, "o");
    EXPECT_EQ(f->caretIndex, 0);
    EXPECT_EQ(joined(), "backspace,delete");

    // Cut, then paste through the filter and the length limit.
    f->set_hasFocus(false);
    // f has given up the focus so that it doesn't take the keys meant for g and add its own
    // actions to the list.
    actions.clear();
    auto g = field("abc12", 5);
    g->setSelection(3, 5);
    ctrl(88, 'x');
    EXPECT_EQ(g->text, "abc");
    EXPECT_EQ(platform::ui::Clipboard::getText(), "12");
    g->set_filterMode(VorInputText::ONLY_ALPHA);
    // The filter is applied first and the limit second: "x1yz" becomes "xyz", and two characters
    // of that fit behind "abc" within 5. Cut first and then filtered, "x1" would leave just
    // "abcx".
    platform::ui::Clipboard::setText("x1yz");
    g->set_maxLength(5);
    ctrl(86, 'v');
    EXPECT_EQ(g->text, "abcxy");
    EXPECT_EQ(joined(), "delete,input");
    platform::ui::Clipboard::setText("");
    actions.clear();
    g->set_maxLength(0);
    ctrl(86, 'v');
    EXPECT_EQ(g->text, "abcxy");
    EXPECT_TRUE(actions.empty()) << "an empty clipboard types nothing";
    g->set_filterMode(VorInputText::NO_FILTER);
    platform::ui::Clipboard::setText("z\xff");
    ctrl(86, 'v');
    EXPECT_EQ(g->text, "abcxyz\xEF\xBF\xBD") << "invalid UTF-8 pasted as U+FFFD";

    // Password mode copies and cuts nothing.
    g->set_hasFocus(false);
    auto p = field("secret");
    p->set_passwordMode(true);
    platform::ui::Clipboard::setText("kept");
    ctrl(65, 'a');
    ctrl(67, 'c');
    // Cut leaves the text alone as well: removing what never reached the clipboard would lose it.
    ctrl(88, 'x');
    EXPECT_EQ(platform::ui::Clipboard::getText(), "kept");
    EXPECT_EQ(p->text, "secret");

    // A composition changes nothing until its commit.
    p->set_hasFocus(false);
    auto c = field("ab");
    // The pending text is kept apart from text and caretIndex. The commit arrives as an ordinary
    // text event, which puts its text in and clears the composition.
    headless->textComposition("ka", 0, 2);
    EXPECT_EQ(c->get_composition(), "ka");
    EXPECT_EQ(c->text, "ab");
    EXPECT_EQ(c->caretIndex, 2);
    headless->textInput("か");
    EXPECT_EQ(c->text, "abか");
    EXPECT_EQ(c->get_composition(), "");
}

// The input method's composition shows at the caret in the field's format, underlined, the text
// after the caret moved aside: the pixels of the committed text, plus the underline. The text,
// the caret and the callback wait for the commit.
TEST_F(VorInputTextTest, ACompositionShowsUnderlinedAtTheCaret) {
    auto f = add(field("ab", 1));
    headless->textComposition("ka", 0, 2);
    step();
    auto composing = headless->render();
    testsupport::writeTestPng(*composing, "input-text-composition", "composing");
    EXPECT_EQ(f->text, "ab");
    EXPECT_EQ(f->caretIndex, 1);
    EXPECT_TRUE(actions.empty());
    ASSERT_TRUE(f->get_compositionUnderline());
    const auto& underline = *f->get_compositionUnderline();
    // The underline starts at the caret, behind one character, 10 + 2 + 6 = 18, and spans the two
    // composed characters, 12.
    EXPECT_EQ(underline.x, 10 + 2 + 6);
    EXPECT_EQ(underline.get_width(), 12);
    const int row = int(underline.y);

    // The same field with the composition ended and its text committed in its place.
    headless->textComposition("", 0, 0);
    EXPECT_FALSE(underline.visible);
    // This is "ab" with "ka" put in after its first character. With the caret back at 1, the two
    // pictures may differ by the underline alone.
    f->set_text("akab");
    f->set_caretIndex(1);
    step();
    auto committed = headless->render();
    int differ = 0, underlined = 0;
    for (int gy = 18; gy < 20 + int(f->get_height()) + 2; ++gy)
        for (int gx = 8; gx < 10 + 150 + 2; ++gx) {
            // The game is drawn at twice its size, so 2 * gx + 1 picks one window pixel inside the
            // block that stands for a game pixel.
            const uint32_t a = composing->getPixel32(2 * gx + 1, 2 * gy + 1);
            const uint32_t b = committed->getPixel32(2 * gx + 1, 2 * gy + 1);
            // The caret stands at the composition's left end, over its underline.
            if (gy == row && gx > 18 && gx < 30) {
                // The condition leaves columns 19 to 29 of an underline that covers 18 to 29,
                // which are the eleven counted at the end.
                underlined += a == 0xFF000000u;
                EXPECT_EQ(b, 0xFFFFFFFFu) << gx << " under the committed text";
            } else {
                differ += a != b;
            }
        }
    EXPECT_EQ(underlined, 11);
    EXPECT_EQ(differ, 0);
}

// While the field has the focus, the input method's candidate window follows its caret: the
// caret's box in window pixels, through the camera's scroll and the game's scale of 2.
TEST_F(VorInputTextTest, TheCandidateRectangleFollowsTheCaret) {
    auto f = field("abc", 1);
    auto rect = platform::ui::TextInput::lastCandidateRect();
    ASSERT_TRUE(rect);
    // Behind one character the caret is at 18 in the game and so at 36 in the window; its box of 1
    // by 10 doubles as well.
    EXPECT_EQ(rect->x, 2 * (10 + 2 + 6));
    EXPECT_EQ(rect->y, 2 * (20 + 2));
    EXPECT_EQ(rect->width, 2);
    EXPECT_EQ(rect->height, 2 * 10);
    key(39);
    EXPECT_EQ(platform::ui::TextInput::lastCandidateRect()->x, 2 * (10 + 2 + 12));
    voruda::VorG::camera->scroll->set(5, 3);
    // Home moves the caret and hands the rectangle over again, now less the scroll: 2 * (12 - 5) =
    // 14.
    key(36);
    EXPECT_EQ(platform::ui::TextInput::lastCandidateRect()->x, 2 * (10 + 2 - 5));
    EXPECT_EQ(platform::ui::TextInput::lastCandidateRect()->y, 2 * (20 + 2 - 3));
    voruda::VorG::camera->scroll->set(0, 0);

    // A field without the focus hands nothing over.
    f->set_hasFocus(false);
    // The last rectangle is cleared after the focus is gone, so an empty result below means that
    // moving the caret handed nothing over.
    platform::ui::TextInput::reset();
    f->set_caretIndex(2);
    EXPECT_FALSE(platform::ui::TextInput::lastCandidateRect());
}

TEST_F(VorInputTextTest, ADragSelects) {
    auto f = add(field("abcdef", 0));
    // Without the focus the first press just focuses the field; the drag starts from the second
    // press, made while it is focused.
    f->set_hasFocus(false);
    pointer(10 + 2 + 6 + 1, 24);
    press(10 + 2 + 6 + 1, 24);
    step();
    EXPECT_TRUE(f->hasFocus);
    release(10 + 2 + 6 + 1, 24);
    step();
    // A second press in the focused field places the caret; dragging right selects.
    press(10 + 2 + 6 + 1, 24);
    step();
    EXPECT_EQ(f->caretIndex, 1);
    // 37 lies one pixel past the left edge of character 4, at 10 + 2 + 24 = 36, so the end is 4
    // and the selection holds characters 1 to 3.
    pointer(10 + 2 + 24 + 1, 24);
    step();
    EXPECT_EQ(f->get_selectionBeginIndex(), 1);
    EXPECT_EQ(f->get_selectionEndIndex(), 4);
    release(10 + 2 + 24 + 1, 24);
    step();
}

TEST_F(VorInputTextTest, FocusByClicks) {
    int32_t gained = 0, lost = 0;
    auto f = add(make<VorInputText>(10, 20, 150, std::string("abcdef")));
    f->focusGained = runtime::Function::make([&](const runtime::Values&) { ++gained; return Value(); });
    f->focusLost = runtime::Function::make([&](const runtime::Values&) { ++lost; return Value(); });
    // The press and the release get a step each, so that the button is seen down in one step and
    // up in the next.
    auto clickAt = [&](double x, double y) {
        pointer(x, y);
        press(x, y);
        step();
        release(x, y);
        step();
    };
    clickAt(10 + 2 + 6 + 1, 24);
    EXPECT_TRUE(f->hasFocus);
    EXPECT_EQ(f->caretIndex, 6) << "the first click puts the caret at the end";
    EXPECT_EQ(gained, 1);
    clickAt(10 + 2 + 12 + 1, 24);
    EXPECT_EQ(f->caretIndex, 2);
    clickAt(10 + 100, 24);
    EXPECT_EQ(f->caretIndex, 6);
    clickAt(10 + 1, 24);
    EXPECT_EQ(f->caretIndex, 0);
    EXPECT_EQ(gained, 1);
    clickAt(300, 200);
    EXPECT_FALSE(f->hasFocus);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(f->caret->visible);

    // Two overlapping fields both take the click and every key.
    auto a = add(make<VorInputText>(10, 60, 100, std::string("a")));
    auto b = add(make<VorInputText>(20, 60, 100, std::string("b")));
    // 30 lies in both fields: a covers 10 to 110 and b 20 to 120.
    clickAt(30, 64);
    headless->textInput("!");
    EXPECT_EQ(a->text, "a!");
    EXPECT_EQ(b->text, "b!");
}

TEST_F(VorInputTextTest, CaretPlacement) {
    auto empty = field("");
    EXPECT_EQ(empty->caret->x, 10 + 2);
    EXPECT_EQ(empty->caret->y, 20 + 2);

    auto f = field("abc", 1);
    EXPECT_EQ(f->caret->x, 10 + 2 + 6);
    f->set_caretIndex(3);
    EXPECT_EQ(f->caret->x, 10 + 2 + 18);
    // An index past the end is not held at 3 but becomes -1.
    f->set_caretIndex(9);
    EXPECT_EQ(f->caretIndex, -1);

    // Right and centre alignment shift the caret by the free space.
    auto r = field("abc", 0, 100);
    r->set_alignment(std::string("right"));
    r->set_caretIndex(0);
    const double tw = r->textField->get_textWidth();
    // The text is 18 wide, so the free space is 100 - 2 - 18 - 2 = 78 and the caret stands at 10 +
    // 78 + 2 = 90. Centred, half of 80 puts it at 52.
    EXPECT_EQ(r->caret->x, 10 + (100 - 2 - tw - 2) + 2);
    auto c = field("abc", 0, 100);
    c->set_alignment(std::string("center"));
    c->set_caretIndex(0);
    EXPECT_EQ(c->caret->x, 10 + (100 - 2 - tw) / 2 + 2);

    // A line three times the field's width keeps the caret on its character and inside.
    auto longField = field(std::string(3 * 60 / 6, 'm'), -2, 60);
    EXPECT_EQ(longField->caretIndex, 30);
    key(35);
    // Thirty characters are 180 wide in a field of 60, so showing the end takes a scroll.
    EXPECT_GT(longField->textField->get_scrollH(), 0);
    EXPECT_LE(longField->caret->x, 10 + 60 - 2);
    longField->set_caretIndex(0);
    key(36);
    EXPECT_EQ(longField->textField->get_scrollH(), 0);
    EXPECT_EQ(longField->caret->x, 10 + 2);
    for (int i = 0; i < 15; ++i) key(39);
    const int32_t scroll = longField->textField->get_scrollH();
    // Fifteen steps right put the caret in front of character 15, whose right edge is 2 + 90 + 6 =
    // 98. The field shows 58 of that, so the scroll is 40, and the caret lands at 10 + 2 + 90 - 40
    // = 62.
    EXPECT_EQ(scroll, -static_cast<int32_t>((60 - 2) - (2 + 6 * 15 + 6))) << "the character at the caret ends right";
    EXPECT_EQ(longField->caret->x, 10 + 2 + 6 * 15 - scroll);
    EXPECT_EQ(longField->lastScroll, scroll - 6) << "taken before the last set_text";
}

TEST_F(VorInputTextTest, CaretGraphicKeyAndOutlineShape) {
    auto f = field("a");
    // The key spells out what the caret's picture is made from: its size, 1x10, its colour, then
    // the border's style, size and colour. Colours are written as signed numbers, so 0xFF000000 is
    // -16777216.
    EXPECT_EQ(f->caret->graphic->key.value_or(""), "caret1x10c:-16777216b:NONE,1,-16777216");
    f->set_borderStyle(voruda::text::VorTextBorderStyle::OUTLINE);
    f->set_borderColor(voruda::util::VorColor(0xFFFF0000u));
    f->set_caretColor(static_cast<int32_t>(0xFF0000FFu));
    f->calcFrame();
    EXPECT_EQ(f->caret->graphic->key.value_or(""), "caret1x10c:-16776961b:OUTLINE,1,-65536");
    auto bmp = f->caret->graphic->bitmap;
    // A border of 1 on each side of the 1 by 10 bar gives 3 by 12. The offset of 1 checked below
    // makes up for the left border, so the bar itself stays at the caret's position.
    ASSERT_EQ(bmp->get_width(), 3);
    ASSERT_EQ(bmp->get_height(), 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool inner = x == 1 && y >= 1 && y <= 10;
            EXPECT_EQ(bmp->getPixel32(x, y), inner ? 0xFF0000FFu : 0xFFFF0000u) << x << "," << y;
        }
    EXPECT_EQ(f->caret->offset->x, 1);
    f->set_borderStyle(voruda::text::VorTextBorderStyle::SHADOW);
    f->set_borderSize(2);
    f->calcFrame();
    EXPECT_EQ(f->caret->graphic->key.value_or(""), "caret1x10c:-16776961b:SHADOW,2,-65536");
    // A shadow falls to one side, so the width is 1 + 2 and not 1 + 2 * 2.
    EXPECT_EQ(f->caret->graphic->bitmap->get_width(), 3);
    f->set_borderStyle(voruda::text::VorTextBorderStyle::OUTLINE_FAST);
    f->set_borderSize(0.5);
    f->calcFrame();
    EXPECT_EQ(f->caret->graphic->key.value_or(""), "caret1x10c:-16776961b:OUTLINE_FAST,0.5,-65536");
}

TEST_F(VorInputTextTest, BackgroundOnlyForAColourAndParamsAppend) {
    // The last argument, 0, is the background colour. A field made without one gets neither
    // sprite, and setting the flag and a colour afterwards does not create them.
    auto none = make<VorInputText>(0, 0, 50, std::string("x"), 8, static_cast<int32_t>(0xFF000000u), 0);
    none->background = true;
    none->set_backgroundColor(static_cast<int32_t>(0xFFFF0000u));
    EXPECT_FALSE(none->backgroundSprite);
    EXPECT_FALSE(none->fieldBorderSprite);

    auto f = make<VorInputText>(5, 6, 50, std::string("x"));
    ASSERT_TRUE(f->backgroundSprite);
    EXPECT_EQ(f->backgroundSprite->x, 5);
    // The border is 1 thick all round, so it starts one pixel left of the field and is 2 wider.
    EXPECT_EQ(f->fieldBorderSprite->x, 4);
    EXPECT_EQ(f->fieldBorderSprite->get_width(), f->get_width() + 2);
    f->set_x(20);
    EXPECT_EQ(f->fieldBorderSprite->x, 19);
    f->set_fieldBorderThickness(0);
    EXPECT_FALSE(f->fieldBorderSprite->visible);

    auto params = runtime::Array::make();
    f->set_params(params);
    // The second call adds to the same array instead of replacing the first entry, so two items
    // are left in it.
    f->set_params(params);
    ASSERT_EQ(params->items.size(), 2u);
    EXPECT_EQ(params->items[1].asAnonObject()->get("value").toString(), "x");
}

TEST_F(VorInputTextTest, DestroyStopsKeysTextAndTimerAndADroppedFieldIsFreed) {
    auto f = field("ab");
    // Taken beforehand, so the timer can still be looked at once the field is destroyed.
    auto timer = f->_caretTimer;
    f->destroy();
    key(8);
    headless->textInput("z");
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(timer->finished || !timer->active);
    f->destroy();

    runtime::WeakRef<VorInputText> weak;
    {
        // g is not destroyed but simply dropped at the end of the block, so its caret timer must
        // not keep it alive over the steps that follow.
        auto g = field("cd");
        weak = g;
    }
    for (int i = 0; i < 40; ++i) step();
    EXPECT_TRUE(weak.expired());
}

TEST_F(VorInputTextTest, TheCaretBlinks) {
    auto f = add(field("ab"));
    EXPECT_TRUE(f->caret->visible);
    // Thirty-one steps are enough for the caret to go out, and thirty more bring it back.
    for (int i = 0; i < 31; ++i) step();
    EXPECT_FALSE(f->caret->visible);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(f->caret->visible);
}

}  // namespace

namespace {

// The rectangles that measuring every prefix on its own gives: a platform field set up as the
// field's, its characters appended one at a time and its width read after each.
std::vector<platform::geom::Rectangle> inputTextPrefixByPrefix(const VorInputText& f) {
    const auto& shown = *f.textField;
    // The settings copied here have a say in the layout; with one left out, the two measurements
    // could differ for a reason that isn't the field's.
    auto alone = make<platform::text::TextField>();
    alone->set_defaultTextFormat(shown.get_defaultTextFormat());
    alone->set_width(shown.boxWidth());
    alone->set_wordWrap(shown.get_wordWrap());
    alone->set_multiline(shown.get_multiline());
    alone->set_displayAsPassword(shown.get_displayAsPassword());
    alone->set_embedFonts(shown.get_embedFonts());
    std::vector<platform::geom::Rectangle> out;
    double a = 0, h = 0;
    for (std::size_t i = 0; i < f.text.size();) {
        const std::size_t at = i;
        // decode moves i past one character, so the bytes from at up to i are a whole character,
        // even one of several bytes.
        runtime::Str::decode(f.text, i);
        alone->appendText(f.text.substr(at, i - at));
        // A character's width is what it adds to the total, so kerning is part of it: a pair
        // pulled together by 1 makes its second character 1 narrower.
        const double b = alone->get_textWidth();
        if (out.empty()) h = alone->get_textHeight();
        out.emplace_back(a + 2, 2, b - a, h);
        a = b;
    }
    return out;
}

void expectInputTextMeasuredAsPrefixes(const VorInputText& f) {
    const auto want = inputTextPrefixByPrefix(f);
    ASSERT_EQ(static_cast<int32_t>(want.size()), runtime::Str::length(f.text));
    for (std::size_t i = 0; i < want.size(); ++i) {
        auto r = f.getCharBoundaries(static_cast<int32_t>(i));
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->x, want[i].x) << "character " << i;
        EXPECT_EQ(r->y, want[i].y) << "character " << i;
        EXPECT_EQ(r->width, want[i].width) << "character " << i;
        EXPECT_EQ(r->height, want[i].height) << "character " << i;
    }
}

}  // namespace

TEST_F(VorInputTextTest, RectanglesAreThoseOfEachPrefixMeasuredAlone) {
    // Debug Sans kerns pairs such as "To" and "AV"; a field of three lines wraps its text.
    enum Edit { TYPE, BACKSPACE, PASTE, HOME, SIZE };
    struct Step {
        Edit edit;
        std::string what;
    };
    struct Case {
        std::string name;
        std::string text;
        bool kerned;
        int32_t lines;
        bool password;
        int32_t filterMode;
        std::string pattern;
        std::vector<Step> steps;
    };
    // Each step works on the text the one before it left. In "kerned", Home and then "V" and "A"
    // turn "To AVAV Tokyo" into "VATo AVAV Tokyo", so the old characters all shift and new pairs
    // arise in front of them.
    const std::vector<Case> cases = {
        {"plain", "Hello, world", false, 1, false, 0, "", {{TYPE, "!"}, {HOME, ""}, {TYPE, "x"}, {BACKSPACE, ""}}},
        {"multi-byte", "na\xC3\xAFve caf\xC3\xA9 \xE2\x9C\x93 \xD7\xA9\xD7\x9C", false, 1, false, 0, "",
         {{TYPE, "\xE2\x82\xAC"}, {PASTE, "\xE6\x97\xA5\xE6\x9C\xAC"}}},
        {"kerned", "To AVAV Tokyo", true, 1, false, 0, "", {{HOME, ""}, {TYPE, "V"}, {TYPE, "A"}, {SIZE, "16"}}},
        {"wrapped", "To Tokyo AVAV To To To", true, 3, false, 0, "", {{TYPE, " AV"}, {HOME, ""}, {TYPE, "T"}}},
        {"password", "secret", true, 1, true, 0, "", {{TYPE, "To"}}},
        {"letters only", "ab", false, 1, false, VorInputText::ONLY_ALPHA, "",
         {{PASTE, "c1\xC3\xA9 d2"}, {TYPE, "4"}, {TYPE, "e"}}},
        {"custom, per character", "", true, 1, false, VorInputText::CUSTOM_FILTER, "[0-9]",
         {{PASTE, "T1o2A3V"}, {PASTE, "ab"}}},
    };
    // One final text for each case, matched by position: a case added above needs its text at the
    // same place here.
    const std::vector<std::string> wantTexts = {"Hello, world!",
                                                "na\xC3\xAFve caf\xC3\xA9 \xE2\x9C\x93 \xD7\xA9\xD7\x9C\xE2\x82\xAC"
                                                "\xE6\x97\xA5\xE6\x9C\xAC",
                                                "VATo AVAV Tokyo", "TTo Tokyo AVAV To To To AV", "secretTo", "abcde",
                                                "ToAVab"};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        // The field starts empty so that the text is set after the font, lines, password mode and
        // filter, and is measured under all of them.
        auto f = field("", -2, 90);
        if (c.kerned) f->set_font(voruda::system::VorAssets::FONT_DEBUGGER);
        f->set_lines(c.lines);
        f->set_passwordMode(c.password);
        if (c.filterMode == VorInputText::CUSTOM_FILTER)
            f->set_customFilterPattern(make<runtime::Regex>(c.pattern));
        else
            f->set_filterMode(c.filterMode);
        f->set_text(c.text);
        f->set_caretIndex(runtime::Str::length(c.text));
        expectInputTextMeasuredAsPrefixes(*f);
        for (const auto& s : c.steps) {
            switch (s.edit) {
                case TYPE: headless->textInput(s.what); break;
                case BACKSPACE: key(8); break;
                case PASTE:
                    platform::ui::Clipboard::setText(s.what);
                    ctrl(86, 'v');
                    break;
                case HOME: key(36); break;
                case SIZE:
                    f->set_size(std::stoi(s.what));
                    key(35);
                    break;
            }
            SCOPED_TRACE("after " + s.what);
            expectInputTextMeasuredAsPrefixes(*f);
        }
        EXPECT_EQ(f->text, wantTexts[k]);
        // The caret stands at the end of the character before it.
        if (!f->text.empty() && f->caretIndex > 0 && c.lines == 1 && f->textField->get_scrollH() == 0) {
            // With several lines or a scrolled text the caret's x has further parts, so the plain
            // sum is tested only without them.
            EXPECT_EQ(f->caret->x, f->x + f->getCharBoundaries(f->caretIndex - 1)->get_right());
        }
        f->destroy();
    }
}

TEST_F(VorInputTextTest, AKeystrokeAndAPasteCostInProportionToTheText) {
    const auto sentence = [](int32_t length) {
        std::string text;
        while (static_cast<int32_t>(text.size()) < length) text += "The quick brown fox jumps over the lazy dog. ";
        return text.substr(0, static_cast<std::size_t>(length));
    };
    // Characters laid out by one keystroke at the end of a field of that length, and by one
    // paste of that length into an empty field.
    const auto keystroke = [&](int32_t length) {
        auto f = field(sentence(length));
        // The work is counted in characters laid out and not in time, so the result doesn't depend
        // on the speed of the machine. The counter is not reset, hence the difference.
        const uint64_t before = platform::text::TextLayout::charactersLaidOut();
        headless->textInput("a");
        const uint64_t work = platform::text::TextLayout::charactersLaidOut() - before;
        EXPECT_EQ(runtime::Str::length(f->text), length + 1);
        f->destroy();
        return double(work);
    };
    const auto paste = [&](int32_t length) {
        auto f = field("");
        // With a filter set, a paste has to judge its characters one by one, which is where a
        // layout for each of them would show up as extra work.
        f->set_filterMode(VorInputText::ONLY_ALPHANUMERIC);
        platform::ui::Clipboard::setText(sentence(length));
        const uint64_t before = platform::text::TextLayout::charactersLaidOut();
        ctrl(86, 'v');
        const uint64_t work = platform::text::TextLayout::charactersLaidOut() - before;
        // 35 of the sentence's 45 characters are letters, so well over half of the paste gets
        // through the filter.
        EXPECT_GT(runtime::Str::length(f->text), length / 2);
        f->destroy();
        return double(work);
    };
    const double smallKey = keystroke(1000), largeKey = keystroke(4000);
    EXPECT_GT(smallKey, 0);
    // Work in proportion to the text grows fourfold from 1000 to 4000 characters; laying the whole
    // text out once for each character would grow it sixteenfold. A bound of 5 leaves some slack
    // and still tells the two apart.
    EXPECT_LE(largeKey, 5 * smallKey) << "four times the text, " << largeKey / smallKey << " times the work";
    const double smallPaste = paste(1000), largePaste = paste(4000);
    EXPECT_GT(smallPaste, 0);
    EXPECT_LE(largePaste, 5 * smallPaste) << "four times the text, " << largePaste / smallPaste << " times the work";
}

namespace {

// A family nobody has registered yet, new on every call (the registry lives for the program).
std::string vorInputTextLateFamily() {
    // The count lasts as long as the program, so a repeated run in the same process still gets an
    // unused name.
    static int made = 0;
    return "Late Field Family " + std::to_string(++made);
}

void vorInputTextRegister(const std::string& family, const char* block) {
    platform::text::Font::registerFont(family, runtime::Resources::require(block));
}

}  // namespace

// A field measured while its family drew with the fallback: the family registered, the next
// edit measures every character with the font the field now draws with, as a new field does.
TEST_F(VorInputTextTest, AFamilyRegisteredLaterIsMeasuredAtTheNextEdit) {
    const std::string family = vorInputTextLateFamily();
    auto f = field("");
    f->set_font(family);
    f->set_text("WWWW iiii");
    const double fallbackW = f->getCharBoundaries(0)->width;
    vorInputTextRegister(family, "voruda/fonts/pixelsmall.ttf");
    // The text gains an "x", but the nine characters before it must be measured again too, not
    // just the new one.
    f->set_text("WWWW iiiix");
    auto fresh = field("");
    fresh->set_font(family);
    fresh->set_text("WWWW iiiix");
    // If both fonts drew W alike, stale rectangles would pass the loop below, so the test stops
    // here.
    ASSERT_NE(fresh->getCharBoundaries(0)->width, fallbackW) << "the two fonts draw W alike";
    for (int32_t i = 0; i < 10; ++i) {
        SCOPED_TRACE("character " + std::to_string(i));
        EXPECT_EQ(f->getCharBoundaries(i), fresh->getCharBoundaries(i));
    }
    // A fixed value as well, in case both fields were wrong in the same way.
    EXPECT_EQ(*f->getCharBoundaries(0), Rectangle(2, 2, 6, 9));
}

// Deleting or cutting a selection that is the whole text leaves the caret where an empty
// field shows it.
TEST_F(VorInputTextTest, AnEmptiedFieldShowsTheCaretAtItsStart) {
    for (const int32_t k : {46, 8, 88}) {
        SCOPED_TRACE("key " + std::to_string(k));
        auto f = field("abc");
        ctrl(65, 'a');
        if (k == 88) ctrl(88, 'x');
        else key(k);
        EXPECT_EQ(f->text, "");
        EXPECT_EQ(f->caretIndex, 0);
        // With no character left to take a position from, the margin alone gives it: 2 right of
        // and 2 below the field's corner.
        EXPECT_EQ(f->caret->x, f->x + 2);
        EXPECT_EQ(f->caret->y, f->y + 2);
        f->destroy();
    }
}

// The kept rectangles against a field made afresh with the same text and settings, after each
// of many random edits, selections, caret moves and changes of format, width, wrapping,
// password mode and of the font a family resolves to. A change of settings is followed by one
// typed character: the field measures when its text is set, and typing keeps the rectangles
// before the caret.
TEST_F(VorInputTextTest, KeptRectanglesAndTheCaretMatchAFreshFieldAfterRandomEdits) {
    const std::vector<std::string> typed = {"W", "i", "x", " ", "T", "o", "A", "V", "\xC3\xA9", "\xE2\x9C\x93"};
    const char* const blocks[] = {"voruda/fonts/pixelsmall.ttf", "voruda/fonts/debugsans.ttf"};
    const std::vector<std::string> alignments = {"left", "center", "right"};
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The C++ standard fixes this generator's sequence, and the helper below takes a remainder
        // instead of using a library distribution, whose results may differ between libraries. The
        // seed in the trace therefore names the same sequence of random numbers everywhere.
        std::mt19937 random(seed);
        const auto below = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
        const auto some = [&](int32_t most) {
            std::string out;
            for (int32_t i = 1 + below(most); i > 0; --i) out += typed[static_cast<std::size_t>(below(int32_t(typed.size())))];
            return out;
        };
        // Each seed gets a new family, since one registered in an earlier round would no longer
        // start out on the fallback font.
        const std::string late = vorInputTextLateFamily();
        const std::vector<std::string> families = {voruda::system::VorAssets::FONT_DEFAULT,
                                                   voruda::system::VorAssets::FONT_DEBUGGER, late};
        std::string family = families[0];
        // The variables around this one mirror what f has been set to, so that the fresh field can
        // be given the same. The alignment stays unset until one is drawn; up to then both fields
        // keep their default.
        std::optional<std::string> alignment;
        double fieldWidth = 150;
        int32_t size = 8;
        int32_t lines = 1;
        bool password = false;
        auto f = field("To AV", -2, static_cast<int32_t>(fieldWidth));
        for (int32_t step = 0; step < 150; ++step) {
            const int32_t len = runtime::Str::length(f->text);
            // Above 40 characters a Backspace is forced, which keeps the text short. Otherwise
            // sixteen numbers are shared out, and 13 to 15 all register a font.
            const int32_t op = len > 40 ? 1 : below(16);
            // Edits from 0 to 6, changes of settings after them.
            const bool settings = op >= 7;
            std::string did;
            switch (op) {
                case 0: did = "type"; headless->textInput(some(3)); break;
                case 1: did = "backspace"; key(8); break;
                case 2: did = "delete"; key(46); break;
                case 3:
                    did = "paste";
                    platform::ui::Clipboard::setText(some(8));
                    ctrl(86, 'v');
                    break;
                case 4: did = "cut"; ctrl(88, 'x'); break;
                case 5: {
                    did = "select";
                    const int32_t k = below(4);
                    if (k == 0) shift(37);
                    else if (k == 1) shift(39);
                    else if (k == 2) ctrl(65, 'a');
                    else f->setSelection(below(len + 1), below(len + 1));
                    break;
                }
                case 6: {
                    did = "caret";
                    const int32_t k = below(5);
                    if (k < 4) key(k == 0 ? 37 : k == 1 ? 39 : k == 2 ? 35 : 36);
                    else f->set_caretIndex(below(len + 1));
                    break;
                }
                case 7: did = "size"; f->set_size(size = 6 + below(11)); break;
                case 8: did = "font"; f->set_font(family = families[static_cast<std::size_t>(below(3))]); break;
                case 9:
                    did = "alignment";
                    alignment = alignments[static_cast<std::size_t>(below(3))];
                    f->set_alignment(alignment);
                    break;
                case 10:
                    did = "width";
                    f->set_fieldWidth(fieldWidth = 40 + below(161));
                    f->set_lines(lines);
                    break;
                case 11: did = "wrap"; f->set_lines(lines = lines == 1 ? 3 : 1); break;
                case 12: did = "password"; f->set_passwordMode(password = !password); break;
                // The late family can switch between two fonts while f draws with it, which makes
                // its kept rectangles out of date without any setter being called on f.
                default: did = "register"; vorInputTextRegister(late, blocks[below(2)]); break;
            }
            if (settings) headless->textInput(some(1));
            SCOPED_TRACE("step " + std::to_string(step) + ": " + did + ", text \"" + f->text + "\"");

            // Made without a text, so that the settings are in place before set_text measures. It
            // is never given the focus, so it takes none of the keys.
            auto fresh = make<VorInputText>(10, 20, static_cast<int32_t>(fieldWidth), std::nullopt);
            fresh->set_font(family);
            fresh->set_size(size);
            if (alignment) fresh->set_alignment(alignment);
            fresh->set_lines(lines);
            fresh->set_passwordMode(password);
            fresh->set_text(f->text);
            // The scroll depends on caret moves the fresh field has not made, so it is copied. The
            // caret is placed after that, because its x is reckoned less the scroll.
            fresh->textField->set_scrollH(f->textField->get_scrollH());
            fresh->set_caretIndex(f->caretIndex);
            const int32_t n = runtime::Str::length(f->text);
            ASSERT_EQ(f->_charBoundaries.size(), static_cast<std::size_t>(n));
            bool same = true;
            for (int32_t i = 0; i < n && same; ++i) {
                same = f->getCharBoundaries(i) == fresh->getCharBoundaries(i);
                EXPECT_TRUE(same) << "character " << i << ": " << f->getCharBoundaries(i)->toString() << " against "
                                  << fresh->getCharBoundaries(i)->toString();
            }
            EXPECT_EQ(f->caret->x, fresh->caret->x);
            EXPECT_EQ(f->caret->y, fresh->caret->y);
            fresh->destroy();
            // The next steps would build on the same field and repeat the failure, so the run ends
            // at the first one; HasFailure brings in the caret checks as well.
            if (!same || HasFailure()) break;
        }
        f->destroy();
        if (HasFailure()) break;
    }
}
