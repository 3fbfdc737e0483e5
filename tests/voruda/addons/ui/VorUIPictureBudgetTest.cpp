#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PictureBudget.h"
#include "platform/text/GlyphFont.h"
#include "runtime/DeferredRelease.h"
#include "tests/support/HeapBytes.h"
#include "tests/voruda/addons/ui/DocumentFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::display::BitmapData;
using platform::display::PictureBudget;
using testing::HasSubstr;
using voruda::addons::ui::U;

namespace {

// The bitmap limits lowered to 1024 a side and 2^20 pixels (4 MiB a picture), the document's
// budget to 6 MiB and the program's to 10 MiB, so that a few elements at the limits pass them.
class VorUIPictureBudgetTest : public testsupport::DocumentFixture {
protected:
    static constexpr std::size_t kDocument = std::size_t{6} << 20;
    static constexpr std::size_t kProgram = std::size_t{10} << 20;
    void SetUp() override {
        DocumentFixture::SetUp();
        BitmapData::setLimits(1024, 1 << 20);
        U::setPictureBudget(kDocument);
        base = PictureBudget::programBytes();
        PictureBudget::setProgramBudget(base + kProgram);
    }
    void TearDown() override {
        DocumentFixture::TearDown();
        BitmapData::resetLimits();
        U::reset();
    }
    int refusals() const {
        int n = 0;
        for (const auto& w : warnings)
            n += w.find(" refuses the <") != std::string::npos || w.find(" leaves out the <") != std::string::npos;
        return n;
    }
    // What the heap holds beside the accounts' pictures and the glyph images: what refused
    // elements left is let go first, as the cache's next clear would.
    static std::int64_t unaccounted() {
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearUnused();
        return std::int64_t(testsupport::heapBytesInUse()) -
               std::int64_t(PictureBudget::programBytes()) -
               std::int64_t(platform::text::GlyphFont::coverageBytes());
    }
    // Every document within its budget, the program's pictures within the program's, and the
    // heap beside the accounts' count where it was before the sweep: the widgets, font faces and
    // strings of four documents of a dozen elements (up to about 2.5 MB here) are less than the
    // least picture of a sweep at the limits (1000 x 1000 pixels, 4 MB), which a picture left
    // out of the count adds.
    void expectWithinTheBudgets(const UI& ui, std::int64_t before, const std::string& what) const {
        constexpr std::int64_t kBeside = std::int64_t{7} << 19;
        EXPECT_LE(ui.pictureAccount()->bytes(), kDocument) << what;
        EXPECT_LE(PictureBudget::programBytes() - base, kProgram) << what;
        const std::int64_t beside = unaccounted() - before;
        EXPECT_LE(beside, kBeside) << "pictures alive that no account counts, in " << what;
        EXPECT_GE(beside, -kBeside) << "pictures counted that are not alive, in " << what;
    }
    // Keeps the document with the two before it; the one before those goes.
    static void keepThree(std::vector<runtime::Ref<UI>>& kept, const runtime::Ref<UI>& ui) {
        kept.push_back(ui);
        if (kept.size() <= 3) return;
        kept.front()->destroy();
        kept.erase(kept.begin());
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearUnused();
    }
    // A document of two of the element, "{id}" in it named "a" and "b".
    static std::string twoOf(const std::string& element) {
        std::string document = "<data>";
        for (const char* id : {"a", "b"}) {
            std::string named = element;
            named.replace(named.find("{id}"), 4, id);
            document += named;
        }
        return document + "</data>";
    }
    int refusedRemakes() const {
        int n = 0;
        for (const auto& w : warnings)
            n += w.find(" is refused a new picture (") != std::string::npos;
        return n;
    }
    std::size_t base = 0;
};

// Every element kind's pictures are counted where the bitmaps are made, those of kinds no
// loader lists among them: four elements at the bitmap limits (each of its own size, so that
// no two share a picture) keep the document within its budget, the ones past it or past the
// bitmap limits refused with one warning each naming the element (and its picture and the
// budget), and the elements around them load. Buttons past the limits are painted at the same
// size within them, so the four share one strip, which the budget holds.
TEST_F(VorUIPictureBudgetTest, EveryKindOfPictureCountsAndThoseItPassesAreRefused) {
    struct Kind {
        const char* element;
        bool refused;  // whether one of the four at least is
    };
    const std::vector<Kind> kinds = {
        {"<box id='e' width='1024' height='102{i}'/>", true},
        {"<box id='e' width='99999999999' height='99999999999'/>", true},
        {"<sprite id='e' width='1024' height='102{i}' color='0xFF00FF00'/>", true},
        {"<chrome id='e' width='1024' height='102{i}'/>", true},
        {"<nine_slice id='e' width='1024' height='102{i}'/>", true},
        {"<button id='e' label='Go' width='99999999999' height='99999999999'/>", false},
        {"<button id='e' label='Go' width='1024' height='34{i}'/>", true},
        {"<text id='e' text='x' width='1024' size='1024'/>", true},
        {"<input_text id='e' text='x' width='1024' size='1024' background='0xFFFFFFFF'/>", true},
        {"<bar id='e' width='1024' height='1024'/>", true},
        {"<solid id='e' w='1024' h='102{i}'/>", true},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.element);
        warnings.clear();
        std::string document = "<data><probe id='before'/>";
        for (int i = 0; i < 4; ++i) {
            std::string element = kind.element;
            if (auto at = element.find("{i}"); at != std::string::npos) element.replace(at, 3, std::to_string(i));
            document += element;
        }
        auto ui = load(document + "<probe id='after'/></data>");
        ASSERT_TRUE(ui->pictureAccount());
        EXPECT_LE(ui->pictureAccount()->bytes(), kDocument);
        EXPECT_LE(PictureBudget::programBytes() - base, kProgram);
        EXPECT_TRUE(ui->getAsset("before"));
        EXPECT_TRUE(ui->getAsset("after"));
        if (kind.refused) {
            EXPECT_GE(refusals(), 1) << testing::PrintToString(warnings);
        }
        for (const auto& w : warnings) {
            EXPECT_THAT(w, HasSubstr(" the <"));
            EXPECT_THAT(w, HasSubstr("\"e\""));
            if (w.find(" refuses the <") != std::string::npos) {
                EXPECT_THAT(w, HasSubstr("\"e\": its picture of "));
                EXPECT_THAT(w, testing::AnyOf(HasSubstr("past their budget of " + std::to_string(kDocument)),
                                              HasSubstr("past their budget of " + std::to_string(base + kProgram))));
            }
        }
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
    }
}

// An element that throws ends nothing: an editable field with a word its loader refuses is left
// out with a warning that names it, and the elements after it load.
TEST_F(VorUIPictureBudgetTest, AnElementThatThrowsIsLeftOutAndTheRestLoads) {
    auto ui = load("<data><input_text id='big' size='2048' force_case='u'/><probe id='after'/></data>");
    EXPECT_FALSE(ui->getAsset("big"));
    EXPECT_TRUE(ui->getAsset("after"));
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], testing::StartsWith("Warning: VorUI.load "));
    EXPECT_THAT(warnings[0], HasSubstr("<input_text> \"big\""));
}

// An editable field's pictures are sized within the bitmap limits, whatever its box and font
// give: its frame (a border wider than the field), its background and its caret (as tall as
// its font) at the limits load, drawn within them, and a field whose pictures would pass the
// budget is refused by the budget's own warning; none is left out for an invalid size.
TEST_F(VorUIPictureBudgetTest, AnEditableFieldsPicturesStayWithinTheBitmapLimits) {
    struct Case {
        const char* element;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"<input_text id='e' text='x' width='1024' size='200' background='0xFFFFFFFF'/>", true},
        {"<input_text id='e' text='x' width='1023' size='200' background='0xFFFFFFFF'/>", true},
        {"<input_text id='e' text='x' width='1022' size='200' background='0xFFFFFFFF'/>", true},
        {"<input_text id='e' text='x' width='1024' size='200' background='0xFFFFFFFF' border='outline' "
         "border_color='0xFF000000' border_size='3'/>",
         true},
        // Its text's picture and the copy its translucent border is faded through beside the
        // background and the frame: four pictures of 1024 x 229, within the budget.
        {"<input_text id='e' text='x' width='1024' size='200' background='0xFFFFFFFF' border='outline' "
         "border_color='0x80000000' border_size='3'/>",
         true},
        {"<input_text id='e' text='x' width='100' size='1100'/>", true},
        {"<input_text id='e' size='2048'/>", true},
        {"<input_text id='e' text='x' width='100' size='1100' background='0xFFFFFFFF' border='shadow' "
         "border_size='4'/>",
         true},
        {"<input_text id='e' text='x' width='1024' size='1024' background='0xFFFFFFFF'/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        warnings.clear();
        auto ui = load(std::string("<data>") + c.element + "<probe id='after'/></data>");
        EXPECT_TRUE(ui->getAsset("after"));
        for (const auto& w : warnings) EXPECT_THAT(w, testing::Not(HasSubstr("Invalid BitmapData size")));
        auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIInputText>(ui->getAsset("e"));
        EXPECT_EQ(bool(field), c.loads) << testing::PrintToString(warnings);
        if (!c.loads) {
            EXPECT_EQ(refusals(), 1) << testing::PrintToString(warnings);
        }
        if (field) {
            for (const auto& sprite : {field->fieldBorderSprite, field->backgroundSprite, field->caret}) {
                if (!sprite) continue;
                ASSERT_TRUE(sprite->graphic && sprite->graphic->bitmap);
                EXPECT_LE(sprite->graphic->bitmap->get_width(), BitmapData::maxSide());
                EXPECT_LE(sprite->graphic->bitmap->get_height(), BitmapData::maxSide());
                EXPECT_GT(sprite->graphic->bitmap->get_width(), 0);
            }
            // The frame shows around the field's top-left corner, the background inside it.
            if (field->fieldBorderSprite) {
                EXPECT_EQ(field->fieldBorderSprite->graphic->bitmap->getPixel32(0, 0), 0xFF000000u);
                EXPECT_EQ(field->backgroundSprite->graphic->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
            }
        }
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
    }
}

// A text is built at its own width first, one line long: that first picture goes before the
// budget is asked for the one its settings give, so that a text whose final picture fits loads
// though the two together would not, and draws what a text with room to spare draws.
TEST_F(VorUIPictureBudgetTest, ATextsFirstPictureGoesBeforeItsFinalOneIsAskedFor) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::vector<std::string> elements = {
        "<text id='e' text='Wide Wide Wide Wide' width='1024' size='200'/>",
        "<text id='e' text='Wide Wide Wide' width='700' size='150' color='0xFF3366'/>",
        "<text id='e' text='Wide Wide Wide Wide' width='800' size='150' border='outline' border_color='0x80000000' "
        "border_size='2'/>",
    };
    auto pixels = [](const runtime::Ref<testsupport::DocumentFixture::UI>& ui) {
        auto text = std::dynamic_pointer_cast<voruda::VorSprite>(ui->getAsset("e"));
        std::vector<uint8_t> bytes;
        if (text && text->graphic && text->graphic->bitmap)
            bytes = text->graphic->bitmap->getPixelBytes(text->graphic->bitmap->get_rect());
        return bytes;
    };
    for (const auto& element : elements) {
        SCOPED_TRACE(element);
        warnings.clear();
        auto roomy = load("<data>" + element + "</data>");
        const std::vector<uint8_t> expected = pixels(roomy);
        const std::size_t kept = roomy->pictureAccount()->bytes();

        ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](uint8_t b) { return b != 0; }), 0);
        roomy->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
        // Room for what the text keeps and the band its field is drawn through (256 KiB), less
        // than its first picture (a line 1000 pixels wide or more) beside it.
        U::setPictureBudget(kept + kMiB / 2);
        auto tight = load("<data>" + element + "</data>");
        EXPECT_TRUE(tight->getAsset("e")) << testing::PrintToString(warnings);
        EXPECT_THAT(warnings, testing::IsEmpty());
        EXPECT_TRUE(pixels(tight) == expected) << "drawn as with room to spare";
        tight->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
        U::setPictureBudget(kDocument);
    }
}

// A loaded text holds beside its counted picture only what is small: texts of 1000 x 454 pixels
// leave, each, less than a sixteenth of their picture in the heap beyond what the accounts count
// (the widget, its field's layout and strings; no buffer of the picture's size kept beside it,
// such as the field's own picture or its band), once drawn too. Four texts against one, so that
// what the first load brings once (the font's faces, the cache's slots) is not counted.
TEST_F(VorUIPictureBudgetTest, ALoadedTextKeepsNoUncountedBufferOfItsPicturesSize) {
    U::setPictureBudget(kProgram);
    std::int64_t grew[2] = {};
    for (const int texts : {1, 4}) {
        std::string document = "<data>";
        for (int i = 0; i < texts; ++i)
            document += "<text id='t" + std::to_string(i) + "' text='x' width='1000' size='400'/>";
        const std::int64_t before = unaccounted();
        auto ui = load(document + "</data>");
        ASSERT_TRUE(ui->getAsset("t" + std::to_string(texts - 1))) << testing::PrintToString(warnings);
        EXPECT_EQ(ui->getAsset("t0")->get_height(), 454);
        ui->draw();
        grew[texts == 4] = unaccounted() - before;
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
    }
    constexpr std::int64_t kPicture = std::int64_t{1000} * 454 * 4;
    EXPECT_LT((grew[1] - grew[0]) / 3, kPicture / 16) << grew[0] << " for one text, " << grew[1] << " for four";
}

// The program's budget holds the pictures of every document alive at once: documents kept
// together hold no more than it, each loading what still fits (boxes of their own colours,
// so that no two documents share a picture).
TEST_F(VorUIPictureBudgetTest, DocumentsKeptTogetherStayWithinTheProgramsBudget) {
    std::vector<runtime::Ref<testsupport::DocumentFixture::UI>> kept;
    int loaded = 0;
    for (int i = 0; i < 8; ++i) {
        const std::string color = "0xFF0000" + std::to_string(10 + i);
        kept.push_back(load("<data><box id='a' width='1024' height='1000' color='" + color +
                            "'/><box id='b' width='1024' height='1001' color='" + color + "'/><probe id='after'/></data>"));
        loaded += (kept.back()->getAsset("a") ? 1 : 0) + (kept.back()->getAsset("b") ? 1 : 0);
        EXPECT_TRUE(kept.back()->getAsset("after"));
        EXPECT_LE(PictureBudget::programBytes() - base, kProgram);
    }
    EXPECT_EQ(loaded, 2) << "two pictures of 4 MB fit 10 MiB";
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings.back(), HasSubstr("would take the program's pictures past their budget"));
}

// Every picture an element holds counts, not one per element: a text with a translucent
// border (drawn through a copy of its picture) and an editable field with a background (its
// background and frame pictures beside its text's) take several times one picture, and are
// refused by a budget one picture fits; an opaque border and a field without background are not.
TEST_F(VorUIPictureBudgetTest, EachOfAnElementsPicturesCounts) {
    struct Case {
        const char* element;
        std::size_t pictures;  // at least, of the element's size
    };
    const std::vector<Case> cases = {
        {"<text id='e' text='Wide' width='400' size='40' border='outline' border_color='0x80000000' border_size='2'/>", 2},
        {"<input_text id='e' text='Wide' width='400' size='40' background='0xFFFFFFFF'/>", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto ui = load(std::string("<data>") + c.element + "</data>");
        auto widget = ui->getAsset("e");
        ASSERT_TRUE(widget);
        const auto one = static_cast<std::size_t>(widget->get_width() * widget->get_height() * 4);
        EXPECT_GE(ui->pictureAccount()->bytes(), c.pictures * one);
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
        // Room for the element's largest picture alone, not for all of them.
        U::setPictureBudget(one + one / 2);
        warnings.clear();
        auto refused = load(std::string("<data>") + c.element + "</data>");
        EXPECT_FALSE(refused->getAsset("e"));
        EXPECT_EQ(refusals(), 1) << testing::PrintToString(warnings);
        refused->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
        U::setPictureBudget(kDocument);
    }
}

// A lone element whose pictures come near the document's budget loads with no warning, of
// every kind: none makes a second picture of its size beside its own while it is built (a
// scratch bitmap as large, a copy of the picture, frames painted apart from their strip, a
// picture of its old size left while the new is made), so that the account's peak stays within
// 1.5 times what it keeps, after the load and after a mode gives the element another size.
TEST_F(VorUIPictureBudgetTest, ALoneElementNearTheBudgetLoadsWithinHalfAgainWhatItKeeps) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        const char* element;
        std::size_t budget;  // a little more than what the element keeps
    };
    const std::vector<Case> cases = {
        // Four lines. Two pictures kept: the text's and the bitmap its border's copies are faded
        // in. (The text is built at its own width first, one line long; that picture goes before
        // the one of its settings is made.)
        {"<text id='e' text='Wide Wide Wide Wide' width='1024' size='200' border='outline' border_color='0x80000000' "
         "border_size='2'/>",
         8 * kMiB},
        {"<text id='e' text='Wide Wide Wide Wide' width='1024' size='200' border='outline' border_color='0xFF000000' "
         "border_size='2'/>",
         9 * kMiB / 2},
        {"<text id='e' text='Wide Wide Wide Wide' width='1024' size='200'/>", 9 * kMiB / 2},
        {"<input_text id='e' text='Wide' width='1024' size='400'/>", 4 * kMiB},
        {"<button id='e' label='Go' width='1024' height='330'/>", 4 * kMiB},
        {"<button id='e' label='Go' width='99999999999' height='99999999999'/>", 9 * kMiB / 2},
        {"<box id='e' width='1024' height='1000'/>", 4 * kMiB},
        {"<nine_slice id='e' width='1024' height='1000'/>", 4 * kMiB},
        {"<nine_slice id='e' width='1024' height='1000' tile='both'/>", 4 * kMiB},
        {"<chrome id='e' width='1024' height='1000'/>", 4 * kMiB},
        {"<sprite id='e' width='1024' height='1000' color='0xFF00FF00'/>", 4 * kMiB},
        {"<sprite id='e' src='raw:voruda/voruda-ui/img/plus_mark' width='1024' height='1000'/>", 4 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        U::setPictureBudget(c.budget);
        warnings.clear();
        auto ui = load(std::string("<data>") + c.element +
                       "<mode id='smaller'><change name='e' width='1000' height='900'/></mode></data>");
        const auto& account = ui->pictureAccount();
        ASSERT_TRUE(account);
        EXPECT_TRUE(ui->getAsset("e"));
        EXPECT_THAT(warnings, testing::IsEmpty());
        // What the load keeps, the bitmaps it let go of released.
        runtime::DeferredRelease::drain();
        EXPECT_GE(account->bytes(), c.budget / 2) << "the element is near its budget";
        EXPECT_LE(account->peak(), account->bytes() * 3 / 2) << account->peak() << " at its peak";
        ui->setMode("smaller");
        runtime::DeferredRelease::drain();
        EXPECT_TRUE(ui->getAsset("e"));
        EXPECT_THAT(warnings, testing::IsEmpty());
        EXPECT_LE(account->peak(), account->bytes() * 3 / 2) << account->peak() << " at its peak";
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
    }
}

// A seeded sweep of hostile documents: random elements of every kind with sizes near, at and
// past the bitmap limits, some inside nested layouts, several documents kept together. After
// each load every document stays within its budget; the pictures alive, counted apart from the
// budget's own count (in the heap's bytes, the glyph images' own count taken out), stay within
// the program's budget and come to what the accounts say, so that a picture of any kind left out
// of the count shows; and each element asked for either loaded or was warned of by its name.
TEST_F(VorUIPictureBudgetTest, HostileDocumentsKeptTogetherStayWithinTheBudgets) {
    std::mt19937 random(1008);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto side = [&] {
        const int sides[] = {1, 100, 1000, 1023, 1024, 1024, 1024, 1025, 4096, 99999};
        return std::to_string(sides[pick(0, 9)]);
    };
    const std::vector<std::string> kinds = {"box",    "sprite",   "chrome",     "nine_slice",
                                            "button", "text",     "input_text", "bar",
                                            "solid",  "checkbox", "radio_group"};
    const std::int64_t before = unaccounted();
    int next = 0;
    std::vector<runtime::Ref<testsupport::DocumentFixture::UI>> kept;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        warnings.clear();
        // Each element's id, and the nested layout it is in ("" for the root).
        std::vector<std::pair<std::string, std::string>> asked;
        auto element = [&](const std::string& layout) {
            const std::string id = "e" + std::to_string(next++);
            asked.emplace_back(id, layout);
            const std::string& kind = kinds[static_cast<std::size_t>(pick(0, static_cast<int>(kinds.size()) - 1))];
            const std::string w = side(), h = side();
            return "<" + kind + " id='" + id + "' width='" + w + "' height='" + h + "' w='" + w + "' h='" + h +
                   "' size='" + std::to_string(pick(8, 1200)) + "' text='Hostile' label='L' color='0xFF" +
                   std::to_string(100000 + next) + "'/>";
        };
        std::string document = "<data>";
        for (int k = pick(2, 12); k > 0; --k) {
            if (pick(0, 3) == 0) {
                const std::string layout = "l" + std::to_string(next++);
                document += "<layout id='" + layout + "'>";
                for (int j = pick(1, 4); j > 0; --j) document += element(layout);
                document += "</layout>";
            } else {
                document += element("");
            }
        }
        auto ui = load(document + "</data>");
        expectWithinTheBudgets(*ui, before, document);
        for (const auto& [id, layout] : asked) {
            runtime::Ref<testsupport::DocumentFixture::UI> holder = ui;
            if (!layout.empty()) holder = std::dynamic_pointer_cast<testsupport::DocumentFixture::UI>(ui->getAsset(layout));
            if (holder && holder->getAsset(id, false)) continue;
            bool warned = false;
            for (const auto& w : warnings) warned = warned || w.find("\"" + id + "\"") != std::string::npos ||
                                                        (!layout.empty() && w.find("\"" + layout + "\"") != std::string::npos);
            EXPECT_TRUE(warned) << id << " neither loaded nor warned of in " << document;
        }
        keepThree(kept, ui);
    }
}

// A refused element's pictures are given back by freeing them, never by taking them out of the
// count: copies of a layout of four large texts kept together, each copy's later texts (and
// every text of the later copies) refused by a budget, some after their picture was made,
// leave in the bitmap cache the pictures of the texts loaded and no other, with no clear of
// the cache between the loads; the count stays within the program's budget.
TEST_F(VorUIPictureBudgetTest, ARefusedElementsPicturesAreFreedNotForgotten) {
    std::vector<runtime::Ref<testsupport::DocumentFixture::UI>> kept;
    int loaded = 0;
    for (int copy = 0; copy < 6; ++copy) {
        SCOPED_TRACE("copy " + std::to_string(copy));
        std::string document = "<data>";
        for (int i = 0; i < 4; ++i)
            document += "<text id='t" + std::to_string(i) + "' text='x' width='1000' size='400'/>";
        kept.push_back(load(document + "</data>"));
        for (int i = 0; i < 4; ++i) loaded += kept.back()->getAsset("t" + std::to_string(i)) ? 1 : 0;
        EXPECT_LE(PictureBudget::programBytes() - base, kProgram);
        int pictures = 0;
        for (const auto& [key, graphic] : voruda::VorG::bitmap->entries())
            pictures += graphic->bitmap && graphic->bitmap->get_width() == 1000;
        EXPECT_EQ(pictures, loaded) << "pictures of refused texts left in the cache";
    }
    EXPECT_GE(loaded, 2) << testing::PrintToString(warnings);
    EXPECT_LT(loaded, 6 * 4);
    EXPECT_GE(refusals(), 6 * 4 - loaded) << testing::PrintToString(warnings);
}

// A size past the layout's bound is held at it, not wrapped: a panel 99999999999 on a side is
// named at 2147483647 (wrapped, 1215752191) in the warning that it passes the bitmap limits.
TEST_F(VorUIPictureBudgetTest, AHugeSizeIsHeldAtTheBoundNotWrapped) {
    auto ui = load("<data><chrome id='e' width='99999999999' height='99999999999'/><probe id='after'/></data>");
    EXPECT_TRUE(ui->getAsset("after"));
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings[0], HasSubstr("2147483647 x 2147483647")) << testing::PrintToString(warnings);
    for (const auto& w : warnings) EXPECT_THAT(w, testing::Not(HasSubstr("1215752191")));
}

// A widget a layout made keeps counting in its document when the game resizes it itself: of
// every kind, what a resize makes is counted in the document's account (the heap grows by no
// more than it), and of a kind that makes a new picture a second widget resized past what the
// budget has left makes no new picture, with one warning naming it, its picture and the budget
// (however often it is drawn after); the document stays within its budget and draws on. Once
// the document goes, its pictures go with it.
TEST_F(VorUIPictureBudgetTest, AGamesOwnResizeOfALayoutsWidgetCountsInItsDocument) {
    // Each kind with the side its first widget is given (within the budget) and the second's
    // (past what the first leaves of it); a box and a sprite of a colour make no new picture.
    struct Kind {
        const char* element;
        double first;
        double second;
    };
    const std::vector<Kind> kinds = {
        {"<box id='{id}' width='100' height='100'/>", 0, 0},
        {"<sprite id='{id}' width='100' height='100' color='0xFF00FF00'/>", 0, 0},
        {"<chrome id='{id}' width='100' height='100'/>", 1000, 1000},
        {"<nine_slice id='{id}' width='100' height='100'/>", 1000, 1000},
        {"<button id='{id}' label='Go' width='100' height='100'/>", 600, 1000},
        {"<text id='{id}' text='x' width='100' size='20'/>", 1000, 1000},
        {"<input_text id='{id}' text='x' width='100' size='20' background='0xFFFFFFFF'/>", 700,
         700},
        {"<bar id='{id}' width='100' height='100'/>", 600, 1000},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.element);
        warnings.clear();
        const std::size_t program = PictureBudget::programBytes();
        auto ui = load(twoOf(kind.element));
        ASSERT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
        const auto account = ui->pictureAccount();
        auto a = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IResizable>(
            ui->getAsset("a"));
        auto b = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IResizable>(
            ui->getAsset("b"));
        ASSERT_TRUE(a && b);
        const std::size_t loaded = account->bytes();
        const std::int64_t beside = unaccounted();
        const double first = kind.first ? kind.first : 1000,
                     second = kind.second ? kind.second : 1000;
        a->resize(first, first);
        ui->draw();
        EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
        // What the resize made is counted: the heap grew by less than half a picture beside the
        // account (the font's faces of the sizes a text's resize stepped through are kept).
        const std::int64_t half = std::int64_t(first * first) * 2;
        EXPECT_LT(std::abs(unaccounted() - beside), half);
        if (kind.first) {
            EXPECT_GE(account->bytes(), loaded + std::size_t(half));
        }
        // Of another size than the first's, so that the two share no picture.
        b->resize(second, second - 8);
        for (int frame = 0; frame < 3; ++frame) ui->draw();
        EXPECT_EQ(refusedRemakes(), kind.second ? 1 : 0) << testing::PrintToString(warnings);
        EXPECT_LT(std::abs(unaccounted() - beside), half);
        for (const auto& w : warnings) {
            if (w.find(" is refused a new picture (") == std::string::npos) continue;
            EXPECT_THAT(w, HasSubstr("\"b\" is refused a new picture (resize): its picture of "));
            EXPECT_THAT(w, HasSubstr("past their budget of " + std::to_string(kDocument)));
        }
        EXPECT_LE(account->bytes(), kDocument);
        EXPECT_LE(PictureBudget::programBytes() - base, kProgram);
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
        EXPECT_EQ(PictureBudget::programBytes(), program);
    }
}

// A seeded sweep of a game's own resizes: documents of random kinds loaded small, kept three at
// a time, their widgets then resized at random to sides near, at and past the bitmap limits and
// drawn. After each round every document stays within its budget, the pictures alive (counted
// in the heap's bytes apart from the budget's count) stay within the program's budget and come
// to what the accounts say, so that a picture a resize of any kind makes uncounted shows, and
// every refusal a resize gave names the widget resized.
TEST_F(VorUIPictureBudgetTest, AGamesResizesOfLayoutWidgetsStayWithinTheBudgets) {
    std::mt19937 random(1104);
    auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const std::vector<std::string> kinds = {"box",    "sprite", "chrome",     "nine_slice",
                                            "button", "text",   "input_text", "bar"};
    const std::int64_t before = unaccounted();
    std::vector<runtime::Ref<testsupport::DocumentFixture::UI>> kept;
    int next = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        warnings.clear();
        std::vector<std::string> ids;
        std::string document = "<data>";
        for (int k = pick(2, 8); k > 0; --k) {
            const std::string id = "e" + std::to_string(next++);
            ids.push_back(id);
            const std::string side = std::to_string(pick(20, 200));
            document +=
                "<" + kinds[static_cast<std::size_t>(pick(0, static_cast<int>(kinds.size()) - 1))] +
                " id='" + id + "' width='" + side + "' height='" + side + "' size='" +
                std::to_string(pick(8, 40)) + "' text='Hostile' label='L' color='0xFF" +
                std::to_string(100000 + next) + "'/>";
        }
        auto ui = load(document + "</data>");
        std::string resized;
        for (int k = pick(1, 6); k > 0; --k) {
            const std::string& id =
                ids[static_cast<std::size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
            auto widget = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IResizable>(
                ui->getAsset(id));
            if (!widget) continue;
            const int sides[] = {1, 100, 600, 1000, 1023, 1024, 1025, 4096};
            const int w = sides[pick(0, 7)], h = sides[pick(0, 7)];
            resized += " " + id + ":" + std::to_string(w) + "x" + std::to_string(h);
            const std::size_t warned = warnings.size();
            // A bar past the bitmap limits is an error the game is given, as a bitmap of that
            // size is; the bar goes on drawing.
            try {
                widget->resize(w, h);
            } catch (const runtime::Error& e) {
                EXPECT_TRUE(w > 1024 || h > 1024) << id << " " << e.what();
                EXPECT_THAT(e.what(), HasSubstr("Invalid BitmapData size"));
            }
            ui->draw();
            for (std::size_t n = warned; n < warnings.size(); ++n) {
                if (warnings[n].find(" is refused a new picture (") != std::string::npos) {
                    EXPECT_THAT(warnings[n],
                                HasSubstr("\"" + id + "\" is refused a new picture ("));
                }
            }
        }
        expectWithinTheBudgets(*ui, before, document + resized);
        keepThree(kept, ui);
    }
}

// A text its layout made counts in its document wherever its picture is made again, not only in
// a resize: given by the game a width and a text past what the budget has left, it makes no new
// picture when drawn, with one warning however often it is drawn, and a later change that fits
// is drawn and counted.
TEST_F(VorUIPictureBudgetTest, ALayoutsTextDrawnAnewCountsInItsDocument) {
    auto ui = load("<data><box id='big' width='1000' height='1000' color='0xFF102030'/>"
                   "<text id='t' text='x' width='100' size='40'/></data>");
    auto text = std::dynamic_pointer_cast<voruda::addons::ui::VorUIText>(ui->getAsset("t"));
    ASSERT_TRUE(text) << testing::PrintToString(warnings);
    ASSERT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    text->set_fieldWidth(1000);
    text->set_text(std::string(40, '\n') + "x");
    for (int frame = 0; frame < 3; ++frame) ui->draw();
    ASSERT_EQ(refusedRemakes(), 1) << testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], HasSubstr("\"t\" is refused a new picture (redraw): its picture of 1000 x "));
    EXPECT_LE(ui->pictureAccount()->bytes(), kDocument);
    const std::size_t before = ui->pictureAccount()->bytes();
    text->set_text("x\nx");
    ui->draw();
    EXPECT_EQ(refusedRemakes(), 1) << testing::PrintToString(warnings);
    EXPECT_GT(ui->pictureAccount()->bytes(), before);
    EXPECT_GT(text->get_height(), 40);
}

// A widget its layout made counts the pictures a game's own call makes for it, beside a resize:
// a button's new skin, and a picture made with the engine's sprite calls. Two widgets given a
// picture of 1000 x 1000 pixels (each of its own size, so that they share none) hold more than
// the budget, so the second is refused it with one warning naming it (a sprite keeping its own
// picture).
TEST_F(VorUIPictureBudgetTest, APictureAGamesCallMakesForALayoutsWidgetCountsInItsDocument) {
    struct Case {
        const char* element;
        const char* change;
        bool keepsItsPicture;
        std::function<void(voruda::VorSprite&, int)> call;
    };
    const std::vector<Case> cases = {
        {"<button id='{id}' label='Go'/>", "new skin", false,
         [](voruda::VorSprite& sprite, int side) {
             dynamic_cast<voruda::addons::ui::VorUIButton&>(sprite).loadGraphicSlice9(std::nullopt, side, side - 1);
         }},
        {"<box id='{id}' width='10' height='10'/>", "picture", true,
         [](voruda::VorSprite& sprite, int side) {
             sprite.makeGraphic(side, side - 1, voruda::util::VorColor(0xFF336699u));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        warnings.clear();
        auto ui = load(twoOf(c.element));
        ASSERT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
        auto b = std::dynamic_pointer_cast<voruda::VorSprite>(ui->getAsset("b"));
        ASSERT_TRUE(b);
        const int width = b->frameWidth;
        int side = 1000;
        for (const char* id : {"a", "b"}) {
            c.call(*std::dynamic_pointer_cast<voruda::VorSprite>(ui->getAsset(id)), side--);
            ui->draw();
        }
        EXPECT_EQ(refusedRemakes(), 1) << testing::PrintToString(warnings);
        ASSERT_FALSE(warnings.empty());
        EXPECT_THAT(warnings.back(),
                    HasSubstr("\"b\" is refused a new picture (" + std::string(c.change) + "): its picture of "));
        EXPECT_LE(ui->pictureAccount()->bytes(), kDocument);
        if (c.keepsItsPicture) {
            EXPECT_EQ(b->frameWidth, width);
        }
        ui->destroy();
        runtime::DeferredRelease::drain();
        voruda::VorG::bitmap->clearCache();
    }
}

// A tooltip made for a document counts the pictures it makes as it shows, later, outside the
// load: shown with a body whose picture passes what the document's budget has left, it is
// refused it with one warning, and a short body shows again within the budget; no box is made
// past the bitmap limits (a body of 400 lines, taller than a bitmap may be here).
TEST_F(VorUIPictureBudgetTest, ATooltipShownAfterItsLoadCountsInItsDocument) {
    // The short tooltip's pictures take about 56 KB; the long one's, 100 x 1024 for its body and
    // as much for its box, more than the budget.
    auto account = std::make_shared<PictureBudget::Account>(std::size_t{1} << 20);
    runtime::Ref<voruda::addons::ui::VorUITooltip> tooltip;
    {
        const PictureBudget::Scope scope(account);
        tooltip = runtime::make<voruda::addons::ui::VorUITooltip>(100, 50);
    }
    auto target = runtime::make<voruda::VorSprite>(240, 120);
    target->makeGraphic(20, 10, voruda::util::VorColor(0xFF808080u));
    tooltip->show(target, "Title", "Body");
    const std::size_t shown = account->bytes();
    EXPECT_GT(shown, 0u);
    std::string body;
    for (int line = 0; line < 400; ++line) body += std::string(200, 'w') + "\n";
    tooltip->show(target, "Title", body);
    EXPECT_GE(refusedRemakes(), 1) << testing::PrintToString(warnings);
    for (const auto& w : warnings) EXPECT_THAT(w, HasSubstr("is refused a new picture (tooltip): its picture of "));
    EXPECT_LE(account->bytes(), account->budget());
    tooltip->show(target, "Title", "Body");
    EXPECT_LE(account->bytes(), account->budget());
    tooltip->destroy();
}

}  // namespace

