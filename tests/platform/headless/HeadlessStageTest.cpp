/*
 * Drives a stage without a window through simulated time, mouse, keys, text, focus and resizing,
 * and checks the frames it draws, the events it dispatches and how errors leave the program. The
 * fixture swaps the process-wide exit function and error stream for recorders, so an error that
 * would end the process becomes a code and a text to compare. Tests add their listeners first,
 * then advance the stage, then read what was collected. The last two set the count of rendered
 * frames against fresh renderings, so a picture kept too long shows up as well as one drawn too
 * often.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/Loop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/ThrownValue.h"

using namespace platform;
using namespace platform::display;
using platform::events::Event;
using platform::headless::HeadlessStage;
using runtime::make;
using runtime::Ref;

namespace {

// Failure and Loop hold state shared by the whole process, so both are reset after each test. The
// functions installed in SetUp write to members of this fixture and must not be called once it is
// gone.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // The replacement returns instead of ending the process, so a test runs on after an error
        // and can collect several codes, such as the seven of the platform event test.
        Failure::setExitFunction([this](int code) { exitCodes.push_back(code); });
        Failure::setErrorStream([this](const std::string& text) { errors += text; });
    }
    void TearDown() override {
        Failure::reset();
        Loop::reset();
    }
    std::vector<int> exitCodes;
    std::string errors;
};

// Records "where: type text [start+length]" for both text types on a dispatcher.
void recordText(std::vector<std::string>& seen, events::EventDispatcher& on, const std::string& where) {
    // The listeners hold seen by reference, so the vector must outlive them, while where is copied
    // because callers pass a temporary string.
    for (const char* type : {events::TextEvent::TEXT_INPUT, events::TextEvent::TEXT_COMPOSITION}) {
        on.addEventListener(type, [&seen, where](Event& e) {
            auto& t = static_cast<events::TextEvent&>(e);
            std::string line = where + ": " + t.type + " " + t.text;
            // Only a composition carries a range, so a line for typed text ends after the text:
            // "stage: textInput c" against "field: textComposition ka [0+2]".
            if (t.type == events::TextEvent::TEXT_COMPOSITION)
                line += " [" + std::to_string(t.compositionStart) + "+" + std::to_string(t.compositionLength) + "]";
            seen.push_back(line);
        });
    }
}

// A 40 × 30 stage: a red square the player clicks to move it, a half-transparent blue bitmap.
TEST_F(Headless, RendersATreeDrivenByFramesAndInput) {
    HeadlessStage h(40, 30, 0x000000);
    auto square = make<Sprite>();
    square->get_graphics()->beginFill(0xFF0000);
    square->get_graphics()->drawRect(0, 0, 10, 10);
    square->set_x(5);
    square->set_y(5);
    auto blue = make<BitmapData>(4, 4, true, 0xFF0000FFu);
    auto bitmap = make<Bitmap>(blue);
    bitmap->set_x(30);
    bitmap->set_alpha(0.5);
    h.stage()->addChild(square);
    h.stage()->addChild(bitmap);

    int frames = 0;
    // Each frame moves the square down one pixel, so 60 frames take y from 5 to 65. That is why y
    // is set back to 5 before the click.
    h.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        square->set_y(square->get_y() + 1);
    });
    square->addEventListener(events::MouseEvent::CLICK, [&](Event&) { square->set_x(20); });

    EXPECT_EQ(h.advance(1000), 60);  // 60 frames a second
    EXPECT_EQ(frames, 60);
    square->set_y(5);
    // The point lies inside the square, which covers 5 to 14 both ways, so its listener moves x to
    // 20. The pixel checks below depend on that move, hence the assert.
    h.click(8, 8);
    ASSERT_EQ(square->get_x(), 20);
    h.runFrames(1);  // y: 6
    auto frame = h.lastFrame();
    ASSERT_TRUE(frame);
    // The square now covers x 20 to 29 and y 6 to 15. The five points probe its inside, its old
    // place, the row just above it, its last row and the row just below.
    EXPECT_EQ(frame->getPixel32(25, 10), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(8, 10), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(25, 5), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(25, 15), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(25, 16), 0xFF000000u);
    // Opaque blue at alpha 0.5 over black gives 255 × 0.5 = 127.5, so either rounding is accepted,
    // while red and green must stay at 0.
    uint32_t mixed = frame->getPixel32(31, 1);
    EXPECT_NEAR(mixed & 0xFF, 128, 1);
    EXPECT_EQ(mixed & 0xFFFF00u, 0u);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(Headless, UnfocusedStageRunsAtTenFrames) {
    // Each advance covers one second, so the number of frames it returns is the rate in force: 60
    // at first, 10 without focus, and 30 once focus is back and the rate is set to 30.
    HeadlessStage h(10, 10);
    EXPECT_EQ(h.advance(1000), 60);
    h.focus(false);
    EXPECT_EQ(h.advance(1000), 10);
    h.focus(true);
    h.stage()->set_frameRate(30);
    EXPECT_EQ(h.advance(1000), 30);
}

TEST_F(Headless, ResizeAndKeysReachTheStage) {
    HeadlessStage h(10, 10);
    std::vector<std::string> calls;
    h.stage()->addEventListener(Event::RESIZE, [&](Event&) {
        calls.push_back("resize " + std::to_string(h.stage()->get_stageWidth()));
    });
    // Only the release has a listener, so keyDown must leave no entry in the list.
    h.stage()->addEventListener("keyUp", [&](Event&) { calls.push_back("keyUp"); });
    h.resize(64, 48);
    h.keyDown(32, 32);
    h.keyUp(32, 32);
    EXPECT_EQ(calls, (std::vector<std::string>{"resize 64", "keyUp"}));
    EXPECT_EQ(h.render()->get_width(), 64);
}

TEST_F(Headless, ErrorInAHandlerIsDispatchedThenWrittenAndExitsWithOne) {
    HeadlessStage h(10, 10);
    std::vector<std::string> seen;
    Failure::uncaughtErrorEvents().addEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
        seen.push_back("uncaught: " + static_cast<events::UncaughtErrorEvent&>(e).text);
        EXPECT_TRUE(errors.empty());  // dispatched before anything is written
    });
    h.stage()->addEventListener(Event::ENTER_FRAME, [](Event&) { throw runtime::ThrownValue("no id:intro"); });
    h.runFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"uncaught: no id:intro"}));
    // A search with rfind from position 0 can match only at the very beginning, so a result of 0
    // means that the error stream starts with the message.
    EXPECT_EQ(errors.rfind("no id:intro\n", 0), 0u);
    EXPECT_NE(errors.find("Called from"), std::string::npos);  // the call stack follows the text
    EXPECT_EQ(exitCodes, (std::vector<int>{1}));
}

TEST_F(Headless, ErrorsFromEveryKindOfPlatformEventTakeTheSamePath) {
    HeadlessStage h(10, 10);
    for (const char* type : {"mouseDown", "keyDown", "textInput", "textComposition", "resize", "focusOut"}) {
        // Each handler throws the name of its own event, so the error text shows which kinds of
        // event came through.
        h.stage()->addEventListener(type, [](Event& e) { throw runtime::ThrownValue(e.type); });
    }
    // The hook throws a standard exception rather than a ThrownValue, so both kinds are shown to
    // end in the same place.
    int hook = Loop::addPollHook([] { throw std::runtime_error("timer"); });
    h.mouseDown(1, 1);
    h.keyDown(1);
    h.textInput("x");
    h.textComposition("y", 0, 1);
    h.resize(5, 5);
    h.focus(false);
    // This advance runs the throwing hook and brings the seventh exit code. The one after the
    // removal must add none.
    h.advance(1);
    Loop::removePollHook(hook);
    h.advance(1);
    EXPECT_EQ(exitCodes, (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
    for (const char* text : {"mouseDown\n", "keyDown\n", "textInput\n", "textComposition\n", "resize\n", "focusOut\n", "timer\n"}) {
        EXPECT_NE(errors.find(text), std::string::npos) << text;
    }
}

TEST_F(Headless, PreventedUncaughtErrorIsHandled) {
    Failure::uncaughtErrorEvents().addEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                    [](Event& e) { e.preventDefault(); });
    // guard still returns false when a listener prevents the default: the prevention holds back
    // the exit and the error text, not the report that the function threw.
    EXPECT_FALSE(Failure::guard([] { throw runtime::ThrownValue("quiet"); }));
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Headless, OutermostHandlerShowsAnErrorBoxAndExitsWithMinusOne) {
    std::vector<std::string> boxes;
    Failure::setMessageBox([&](const std::string& title, const std::string& text) {
        boxes.push_back(title + ": " + text);
        // True says the box was shown, so the text is not written to the error stream as well; the
        // last check of this test finds only "no window" there.
        return true;
    });
    EXPECT_EQ(Failure::runMain([] {}), 0);
    EXPECT_EQ(Failure::runMain([] { throw runtime::ThrownValue("bad start"); }), -1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error: bad start"}));
    EXPECT_EQ(exitCodes, (std::vector<int>{-1}));
    // Without a display the text goes to the error stream.
    Failure::setMessageBox([](const std::string&, const std::string&) { return false; });
    Failure::runMain([] { throw std::runtime_error("no window"); });
    // The whole stream is compared, so the message stands alone here, without the call stack that
    // follows an error from a frame handler.
    EXPECT_EQ(errors, "no window\n");
}

TEST_F(Headless, TextGoesToTheFocusBubblesToTheStageAndElseToTheStageAlone) {
    HeadlessStage h(20, 20);
    std::vector<std::string> seen;
    auto field = make<Sprite>();
    h.stage()->addChild(field);
    h.stage()->set_focus(field);
    recordText(seen, *field, "field");
    recordText(seen, *h.stage(), "stage");
    Sprite* target = nullptr;
    field->addEventListener(events::TextEvent::TEXT_INPUT, [&](Event& e) {
        // The cast gives null for a target of another type, which the comparison with the field
        // would then catch.
        target = dynamic_cast<Sprite*>(e.get_target());
        EXPECT_EQ(e.getProperty("text").asString(), "Ab");  // by name, as the toolkit reads it
    });
    h.textInput("Ab");
    h.textComposition("ka", 0, 2);
    EXPECT_EQ(target, field.get());
    h.stage()->set_focus(nullptr);
    h.textInput("c");
    h.stage()->set_focus(field);
    h.stage()->removeChild(field);  // a focus off the stage takes no text
    h.textComposition("", 0, 0);
    // Two pairs come first, in which the field hears the event before the stage does. Then the
    // stage alone gets one line after the focus is cleared and one after the focused field is
    // removed.
    const std::vector<std::string> expected{
        "field: textInput Ab",         "stage: textInput Ab",          "field: textComposition ka [0+2]",
        "stage: textComposition ka [0+2]", "stage: textInput c", "stage: textComposition  [0+0]"};
    EXPECT_EQ(seen, expected);
}

TEST_F(Headless, TextIsWellFormedAndCompositionRangesStayWithinIt) {
    HeadlessStage h(20, 20);
    std::vector<std::string> seen;
    recordText(seen, *h.stage(), "stage");
    struct Case {
        std::string text;
        int32_t start, length;
        std::string expected;
    };
    // A start is brought into the range from 0 to the text's length, and a length into what
    // remains after it: on three letters (-2, 9) gives 0+3, (5, 2) gives 3+0 and (1, -4) gives
    // 1+0. A malformed byte becomes the replacement character U+FFFD and counts as one code point,
    // so "a" and a bad byte have a range of 2.
    const std::vector<Case> cases = {
        {"abc", 1, 1, "abc [1+1]"},
        {"abc", -2, 9, "abc [0+3]"},
        {"abc", 5, 2, "abc [3+0]"},
        {"abc", 1, -4, "abc [1+0]"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 1, 5, "\xE6\x97\xA5\xE6\x9C\xAC [1+1]"},  // code points, not bytes
        {"a\xFF", 0, 5, "a\xEF\xBF\xBD [0+2]"},
        {"", 2, 2, " [0+0]"},  // an empty composition ends one
    };
    for (const Case& c : cases) {
        seen.clear();
        h.textComposition(c.text, c.start, c.length);
        EXPECT_EQ(seen, std::vector<std::string>{"stage: textComposition " + c.expected}) << c.expected;
    }
    seen.clear();
    h.textInput("");  // nothing typed: nothing sent
    // The first byte opens a two-byte sequence that the bracket does not continue, so that byte
    // alone is replaced; the bracket and the three-byte character after it are kept.
    h.textInput("\xC3(\xE2\x82\xAC");
    EXPECT_EQ(seen, std::vector<std::string>{"stage: textInput \xEF\xBF\xBD(\xE2\x82\xAC"});
}

bool headlessSamePicture(const BitmapData& a, const BitmapData& b) {
    // Sizes are compared first because std::equal takes its count from a alone and would read past
    // the end of a smaller b.
    if (a.get_width() != b.get_width() || a.get_height() != b.get_height()) return false;
    return std::equal(a.pixelData(), a.pixelData() + std::size_t(a.get_width()) * std::size_t(a.get_height()),
                      b.pixelData());
}

// A frame that would draw the picture of the frame drawn before is not drawn: the loop keeps that
// picture. The scene's tiles are drawn anew into their Graphics every frame, as an engine camera
// draws its batches; only a change of what is drawn draws the frame again.
TEST_F(Headless, AStillSceneIsDrawnOnceAndEveryChangeOfWhatIsDrawnDrawsItAgain) {
    HeadlessStage h(40, 30, 0x102030);
    auto sheetPixels = make<BitmapData>(8, 8, true, 0x80FF8000u);
    auto sheet = make<Tilesheet>(sheetPixels);
    // Two records of eleven numbers each: x and y, then four for the source rectangle, four for
    // the 2x2 matrix and one for alpha, as the three flags passed to drawTiles ask for.
    std::vector<double> records = {4, 4, 0, 0, 8, 8, 1.5, 0, 0, 1.5, 1, 20, 14, 0, 0, 8, 8, 0.8, 0.6, -0.6, 0.8, 0.5};
    auto tiles = make<Shape>();
    // Clearing first keeps the commands from piling up over the frames, so each frame issues the
    // same ones unless the records or the sheet have changed.
    auto drawTiles = [&] {
        tiles->get_graphics()->clear();
        tiles->get_graphics()->drawTiles(sheet, records, false,
                                         Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA);
    };
    auto square = make<Sprite>();
    square->get_graphics()->beginFill(0xFF0000, 0.7);
    square->get_graphics()->drawCircle(6, 6, 5);
    const std::vector<double> corners = {0, 0, 10, 0, 0, 8};
    square->get_graphics()->beginFill(0x00FF00);
    square->get_graphics()->drawTriangles(corners);
    square->set_x(12);
    square->set_scrollRect(geom::Rectangle(0, 0, 12, 12));
    square->set_rotation(15);
    auto pixels = make<BitmapData>(4, 4, true, 0xFF0000FFu);
    auto bitmap = make<Bitmap>(pixels);
    bitmap->set_x(30);
    h.stage()->addChild(tiles);
    h.stage()->addChild(square);
    h.stage()->addChild(bitmap);
    h.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) { drawTiles(); });

    // The tiles are issued again in all five frames, yet only the first frame has no earlier
    // picture to keep.
    h.runFrames(5);
    EXPECT_EQ(h.renderedFrames(), 1);
    ASSERT_TRUE(h.lastFrame());
    // render gives a fresh picture of the scene as it stands, so a frame kept when it should have
    // been drawn would differ from it.
    EXPECT_TRUE(headlessSamePicture(*h.lastFrame(), *h.render()));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in order on one scene and are not undone, so each builds on those before it.
    // The tile record reaches the picture through the frame listener, which passes the records on
    // again.
    const Change changes[] = {
        {"a move", [&] { square->set_x(13); }},
        {"a colour transform", [&] { bitmap->set_alpha(0.5); }},
        {"a bitmap's pixels", [&] { pixels->setPixel32(1, 1, 0xFFFFFFFFu); }},
        {"a vector command", [&] { square->get_graphics()->drawRect(1, 1, 2, 2); }},
        {"a tile record", [&] { records[0] = 5; }},
        {"the tile sheet's pixels", [&] { sheetPixels->setPixel32(2, 2, 0xFF00FF00u); }},
        {"the stage's colour", [&] { h.stage()->set_color(0x302010); }},
        {"the stage's size", [&] { h.resize(44, 30); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int64_t before = h.renderedFrames();
        change.apply();
        // The first of the three frames must draw the change and the other two must keep that
        // picture, so the count rises by exactly one.
        h.runFrames(3);
        EXPECT_EQ(h.renderedFrames(), before + 1);
        EXPECT_TRUE(headlessSamePicture(*h.lastFrame(), *h.render()));
    }

    // A moving scene is drawn every frame.
    h.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) { bitmap->set_y(bitmap->get_y() + 1); });
    const int64_t before = h.renderedFrames();
    h.runFrames(4);
    EXPECT_EQ(h.renderedFrames(), before + 4);
    EXPECT_TRUE(headlessSamePicture(*h.lastFrame(), *h.render()));
}

// Records read in place are not copied to compare frames: their owner's count of changes and
// their length tell whether they changed. A value written over with another draws the frame
// again, and so does a shorter list; writes that change nothing keep it.
TEST_F(Headless, TileRecordsReadInPlaceAreToldChangedByTheirOwnersCount) {
    HeadlessStage h(40, 30, 0x102030);
    auto sheet = make<Tilesheet>(make<BitmapData>(8, 8, true, 0x80FF8000u));
    // The bitmap is not drawn anywhere in this scene; it is passed only as the owner of the
    // records.
    auto owner = make<BitmapData>(1, 1);
    std::vector<double> records = {4, 4, 0, 0, 8, 8, 1.5, 0, 0, 1.5, 1, 20, 14, 0, 0, 8, 8, 0.8, 0.6, -0.6, 0.8, 0.5};
    // Whoever writes a different value into records must raise this count, since the frames are
    // compared by it and not by the values.
    uint64_t revision = 0;
    // With -1 the whole list is drawn; 11 takes in the first record only, as a record has eleven
    // numbers.
    int32_t count = -1;
    auto tiles = make<Shape>();
    h.stage()->addChild(tiles);
    h.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        tiles->get_graphics()->clear();
        tiles->get_graphics()->drawTilesInPlace(
            sheet, owner, records, revision, false,
            Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA, count);
    });
    h.runFrames(4);
    EXPECT_EQ(h.renderedFrames(), 1);
    ASSERT_EQ(tiles->get_graphics()->segments().size(), 1u);
    // An equal address proves that nothing was copied. It also means that records must keep its
    // storage while a segment points into it, so the changes below write in place and never resize
    // the vector.
    EXPECT_EQ(tiles->get_graphics()->segments()[0].tileData.data(), records.data()) << "read where it stands";

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool drawn;
    };
    // The first entry writes the value already there and leaves revision alone, so the picture is
    // kept. The last two change only the length passed, which must be noticed without a new
    // revision.
    const Change changes[] = {
        {"a value written over with itself", [&] { records[0] = 4; }, false},
        {"a value changed, counted", [&] { records[0] = 6, ++revision; }, true},
        {"the first record only", [&] { count = 11; }, true},
        {"both again", [&] { count = -1; }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int64_t before = h.renderedFrames();
        change.apply();
        h.runFrames(3);
        EXPECT_EQ(h.renderedFrames(), before + (change.drawn ? 1 : 0));
        EXPECT_TRUE(headlessSamePicture(*h.lastFrame(), *h.render()));
    }
}

}  // namespace
