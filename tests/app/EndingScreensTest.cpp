// The endings as the player sees them: the program played end to end on the headless stage,
// its frames compared with reference images at the run's checkpoints and probed where a pixel
// means something (the disclaimer's colour, the bubble over the first case, the panels' boxes
// and the choice buttons, the punch's flash, the report's icons band by band, the stars of the
// knock-out). The runs' rules (path, sounds, lifetime, files) are EndingsTest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/AssetPaths.h"
#include "game/EndingPopup.h"
#include "game/PlayState.h"
#include "game/Tooltip.h"
#include "game/TitleState.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "tests/support/EndingRun.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/text/VorText.h"

namespace {

using testsupport::EndingRun;
using testsupport::ReferenceImage;
using voruda::VorG;

// The CPU renderer draws the same pixels on every run; the small slack absorbs a font
// rasteriser's rounding on another machine, not a misplaced sprite.
constexpr ReferenceImage::Tolerance kHeadlessTolerance{2, 0.002};

struct Box {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

uint32_t boxFill() {
    return platform::assets::Assets::getBitmapData(game::AssetPaths::dialogbox__png)->getPixel32(15, 15) |
           0xFF000000;
}

// How many pixels of `area` hold the texts' white ink.
int32_t inkIn(const ReferenceImage& image, const Box& area) {
    int32_t ink = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) ink += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return ink;
}

// The share of an image's opaque pixels, drawn at (x, y) and `scale`, that the frame shows;
// pixels that `covered` says lie under something drawn later are left out. A frame pixel shows
// its source when it is near the source pixel under its centre or one of that pixel's
// neighbours, so a renderer's rounding of the scaled grid does not count against it.
double shownShare(const ReferenceImage& image, const platform::display::BitmapData& picture, int32_t sourceX,
                  int32_t sourceY, int32_t sourceW, int32_t sourceH, double x, double y, double scale,
                  const std::function<bool(int32_t, int32_t)>& covered = {}) {
    int32_t opaque = 0, shown = 0;
    // The game pixels whose centres the drawn image covers, and the source pixel under each.
    const int32_t left = int32_t(std::ceil(x - 0.5)), top = int32_t(std::ceil(y - 0.5));
    const int32_t right = int32_t(std::ceil(x + sourceW * scale - 0.5));
    const int32_t bottom = int32_t(std::ceil(y + sourceH * scale - 0.5));
    for (int32_t gy = top; gy < bottom; ++gy)
        for (int32_t gx = left; gx < right; ++gx) {
            const int32_t sx = std::clamp(int32_t(std::floor((gx + 0.5 - x) / scale)), 0, sourceW - 1);
            const int32_t sy = std::clamp(int32_t(std::floor((gy + 0.5 - y) / scale)), 0, sourceH - 1);
            if ((picture.getPixel32(sourceX + sx, sourceY + sy) >> 24) != 0xFF || (covered && covered(gx, gy)))
                continue;
            ++opaque;
            bool near_ = false;
            for (int32_t ny = std::max(sy - 1, 0); ny <= std::min(sy + 1, sourceH - 1) && !near_; ++ny)
                for (int32_t nx = std::max(sx - 1, 0); nx <= std::min(sx + 1, sourceW - 1) && !near_; ++nx) {
                    const uint32_t source = picture.getPixel32(sourceX + nx, sourceY + ny);
                    near_ = (source >> 24) == 0xFF && near(image.pixel(gx, gy), source, 24);
                }
            shown += near_;
        }
    return opaque ? double(shown) / opaque : 0;
}

class EndingScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        outputDir = testsupport::makeTestDir("ending-screens");
        run.onCheckpoint = [this](const std::string& name, platform::display::Stage&) { atCheckpoint(name); };
    }

    ReferenceImage frame() {
        auto picture = host.render();
        return ReferenceImage::sample(*picture, ReferenceImage::Placement::of(*VorG::scaleMode));
    }
    void compare(const ReferenceImage& image, const std::string& name) {
        EXPECT_TRUE(image.matches("screen-" + name, kHeadlessTolerance, outputDir)) << name;
        compared.push_back(name);
    }

    // What each checkpoint shows. `references` names the checkpoints whose frame this case
    // compares with a reference image, under the names given.
    void atCheckpoint(const std::string& name) {
        auto found = references.find(name);
        if (found == references.end() && !probes.count(name)) return;
        ReferenceImage image = frame();
        if (found != references.end()) compare(image, found->second);
        if (probes.count(name)) probe(name, image);
    }

    void probe(const std::string& name, const ReferenceImage& image) {
        SCOPED_TRACE(name);
        probed.push_back(name);
        if (name == "disclaimer") {
            // The olive background wherever the notice and the prompt leave it.
            for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {0, 269}, {479, 269}, {20, 135}, {460, 60}})
                EXPECT_EQ(image.pixel(x, y), 0xFF727C58u) << x << "," << y;
        } else if (name == "title") {
            auto title = runtime::cast<game::TitleState>(run.state());
            ASSERT_NE(title, nullptr);
            const auto& bubble = title->btn1Tooltip->bg;
            ASSERT_NE(bubble, nullptr);
            const Box box{int32_t(bubble->x), int32_t(bubble->y), int32_t(bubble->x + bubble->get_width()),
                          int32_t(bubble->y + bubble->get_height())};
            // The bubble stands over the first sheet, boxed and lettered.
            EXPECT_LT(box.bottom, title->btn1->y + 1);
            EXPECT_TRUE(near(image.pixel(box.right - 4, box.bottom - 4), boxFill(), 4));
            EXPECT_GT(inkIn(image, {box.left + 8, box.top + 6, box.right - 8, box.bottom - 2}), 20);
        } else if (name == "first line") {
            auto scene = run.scene();
            ASSERT_NE(scene, nullptr);
            // The suspect speaks from the top box; the interrogator's box is away.
            const auto& top = scene->enemyPanel->bg;
            const Box box{int32_t(top->x), int32_t(top->y), int32_t(top->x + top->get_width()),
                          int32_t(top->y + top->get_height())};
            EXPECT_TRUE(near(image.pixel(box.right - 12, box.bottom - 12), boxFill(), 4));
            EXPECT_GT(inkIn(image, {box.left + 8, box.top + 6, box.right - 8, box.bottom - 2}), 50);
            EXPECT_EQ(inkIn(image, {90, 190, 390, 250}), 0);
        } else if (name == "choice point 2") {
            probeChoice(image);
        } else if (name.starts_with("punch") && name.ends_with("peak")) {
            probeFlash(image, true);
        } else if (name.starts_with("punch") && name.ends_with("2.5 s")) {
            probeFlash(image, false);
        } else if (name == "report") {
            probeReport(image);
        } else if (name == "knock-out") {
            probeStars(image);
        }
    }

    // Three choice buttons stand over the table with their icons, and the label of the one under
    // the pointer shows in its bubble above it.
    void probeChoice(const ReferenceImage& image) {
        auto scene = run.scene();
        ASSERT_NE(scene, nullptr);
        const struct {
            const runtime::Ref<voruda::addons::ui::VorUIButton>& button;
            const char* icon;
            const runtime::Ref<game::Tooltip>& tooltip;
        } buttons[] = {{scene->button1, game::AssetPaths::icon1__png, scene->button1Tooltip},
                       {scene->button2, game::AssetPaths::icon2__png, scene->button2Tooltip},
                       {scene->button3, game::AssetPaths::icon3__png, scene->button3Tooltip}};
        int32_t labelled = 0;
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.icon);
            auto picture = platform::assets::Assets::getBitmapData(b.icon);
            ASSERT_NE(picture, nullptr);
            EXPECT_GT(shownShare(image, *picture, 0, 0, 36, 36, b.button->x, b.button->y, 1), 0.9);
            const auto& bubble = b.tooltip->bg;
            if (!bubble || b.tooltip->tf->alpha < 1) continue;
            ++labelled;
            const Box box{int32_t(bubble->x), int32_t(bubble->y), int32_t(bubble->x + bubble->get_width()),
                          int32_t(bubble->y + bubble->get_height())};
            EXPECT_LE(box.bottom, b.button->y);
            EXPECT_TRUE(near(image.pixel(box.right - 4, box.bottom - 4), boxFill(), 4));
            EXPECT_GT(inkIn(image, {box.left + 8, box.top + 6, box.right - 8, box.bottom - 2}), 20);
        }
        EXPECT_EQ(labelled, 1);
    }

    // At its peak the flash lies over the whole screen at full strength, and its bright core
    // shows: near white wherever the flash image is strongly opaque, wherever the camera's
    // shake has moved it (up to a few pixels each way). Once the punch is over it is gone.
    void probeFlash(const ReferenceImage& image, bool peak) {
        auto scene = run.scene();
        ASSERT_NE(scene, nullptr);
        const auto& flash = scene->punchSplash;
        if (!peak) {
            EXPECT_FALSE(flash->visible);
            EXPECT_LT(flashCoreShown(image), 0.5);
            return;
        }
        EXPECT_TRUE(flash->visible);
        EXPECT_EQ(flash->alpha, 1);
        EXPECT_TRUE(flash->x <= 0 && flash->y <= 0 && flash->x + flash->get_width() >= 480 &&
                    flash->y + flash->get_height() >= 270);
        EXPECT_GT(flashCoreShown(image), 0.95);
    }
    // The largest share of the flash's core (its pixels of alpha 160 and more) that the frame
    // shows at least as bright as the flash alone at full strength would make it, over the
    // shake's offsets.
    static double flashCoreShown(const ReferenceImage& image) {
        auto picture = platform::assets::Assets::getBitmapData(game::AssetPaths::splash__png);
        if (!picture) return 0;
        struct Core {
            int32_t x, y;
            uint32_t argb;
        };
        std::vector<Core> core;
        for (int32_t y = 0; y < picture->get_height(); ++y)
            for (int32_t x = 0; x < picture->get_width(); ++x)
                if (const uint32_t p = picture->getPixel32(x, y); (p >> 24) >= 160) core.push_back({x, y, p});
        if (core.size() < 500) return 0;
        double best = 0;
        for (int32_t dy = -8; dy <= 8; ++dy)
            for (int32_t dx = -12; dx <= 12; ++dx) {
                int32_t lit = 0;
                for (const Core& c : core) {
                    const uint32_t p = image.pixel(c.x + dx, c.y + dy);
                    const uint32_t alpha = c.argb >> 24;
                    bool bright = true;
                    for (int shift : {0, 8, 16})
                        bright = bright && int(((p >> shift) & 0xFF)) >= int(alpha * ((c.argb >> shift) & 0xFF) / 255) - 6;
                    lit += bright;
                }
                best = std::max(best, double(lit) / core.size());
            }
        return best;
    }

    // The report's icons, counted band by band from the pixels: the soft, smash and punch rows.
    void probeReport(const ReferenceImage& image) {
        auto scene = run.scene();
        ASSERT_NE(scene, nullptr);
        auto popup = runtime::cast<game::EndingPopup>(scene->subState);
        ASSERT_NE(popup, nullptr);
        reportText = popup->text->get_text();
        const struct {
            const char* icon;
            int32_t top;
            int32_t expected;
        } bands[] = {{game::AssetPaths::icon1__png, 40, scene->softCount},
                     {game::AssetPaths::icon2__png, 70, scene->smashCount},
                     {game::AssetPaths::icon3__png, 100, scene->punchCount}};
        for (const auto& band : bands) {
            SCOPED_TRACE(band.icon);
            auto picture = platform::assets::Assets::getBitmapData(band.icon);
            ASSERT_NE(picture, nullptr);
            int32_t count = 0;
            for (int32_t slot = 0; slot < 7; ++slot) {
                const double share =
                    shownShare(image, *picture, 0, 0, 36, 36, 240 + 30 * slot, band.top, 0.7);
                count += share > 0.9;
            }
            EXPECT_EQ(count, band.expected);
        }
    }

    // Five stars of the knock-out around the suspect, each showing where it is not under a
    // star drawn after it.
    void probeStars(const ReferenceImage& image) {
        auto scene = run.scene();
        ASSERT_NE(scene, nullptr);
        auto sheet = platform::assets::Assets::getBitmapData(game::AssetPaths::puyeng__png);
        ASSERT_NE(sheet, nullptr);
        std::vector<runtime::Ref<voruda::VorSprite>> stars;
        for (const auto& member : *scene->members)
            if (auto sprite = runtime::cast<voruda::VorSprite>(member);
                sprite && sprite->get_graphic() &&
                sprite->get_graphic()->assetsKey == std::string(game::AssetPaths::puyeng__png))
                stars.push_back(sprite);
        ASSERT_EQ(stars.size(), 5u);
        int32_t shown = 0;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            auto covered = [&](int32_t x, int32_t y) {
                for (std::size_t j = i + 1; j < stars.size(); ++j)
                    if (x + 0.5 >= stars[j]->x && x + 0.5 < stars[j]->x + 16 && y + 0.5 >= stars[j]->y &&
                        y + 0.5 < stars[j]->y + 16)
                        return true;
                return false;
            };
            const int32_t frameIndex = stars[i]->animation->get_frameIndex();
            // A renderer may round a star's fractional place either way.
            double share = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    share = std::max(share, shownShare(image, *sheet, 16 * frameIndex, 0, 16, 16, stars[i]->x + dx,
                                                       stars[i]->y + dy, 1, covered));
            shown += share > 0.8;
        }
        EXPECT_EQ(shown, 5);
    }

    // Every checkpoint the case looks at came, and the run itself met no problem.
    void checkRun() {
        EXPECT_EQ(compared.size(), references.size());
        EXPECT_EQ(probed.size(), probes.size());
        for (const std::string& problem : run.problems) ADD_FAILURE() << problem;
    }

    EndingRun::HeadlessHost host;
    EndingRun run{host};
    std::string outputDir;
    std::map<std::string, std::string> references;
    std::set<std::string> probes;
    std::vector<std::string> compared, probed;
    std::string reportText;
};

// The report shown is the ending's.
::testing::AssertionResult reportsEnding(const std::string& text, const std::string& id) {
    const std::string ending = game::EndingPopup::getEndingText(id);
    if (text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0 &&
        text.find("INTEROGATION REPORT") != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the report says \"" << text << "\", not " << id;
}

}  // namespace

namespace {

// The checkpoints every case compares, under the reference image's name.
std::map<std::string, std::string> reportReference(const std::string& ending) {
    return {{"report", "report-" + ending}};
}

TEST_F(EndingScreensTest, Ending1FromTheDisclaimerToTheTitleAgain) {
    references = EndingRun::ending1References();
    probes = {"disclaimer", "title", "first line", "choice point 2", "punch 1 peak", "punch 1 2.5 s", "report"};
    EndingRun::Report report = run.playEnding({1, 3, 3, 3});
    EXPECT_TRUE(reportsEnding(reportText, "ENDING1"));
    EXPECT_EQ(report.soft, 1);
    EXPECT_EQ(report.punch, 3);
    checkRun();
}

struct EndingCase {
    const char* id;
    EndingRun::Script script;
    const char* action;  // a checkpoint of the case's own to compare, or ""
    const char* actionName;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.id; }

class EndingReportScreensTest : public EndingScreensTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingReportScreensTest, TheReportEightSecondsAfterItOpened) {
    const EndingCase& c = GetParam();
    references = reportReference(c.id);
    probes = {"report"};
    if (*c.action) references[c.action] = c.actionName;
    if (std::string(c.id) == "ENDING4") probes.insert("knock-out");
    EndingRun::Report report = run.playEnding(c.script);
    EXPECT_TRUE(reportsEnding(reportText, c.id));
    checkRun();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingReportScreensTest,
    ::testing::Values(EndingCase{"ENDING2", {1, 3, 3, 1, 3}, "", ""},
                      EndingCase{"ENDING3", {1, 3, 3, 1, 1, 3}, "", ""},
                      EndingCase{"ENDING4", {1, 1, 1, 1, 1, 3}, "knock-out", "knock-out"},
                      EndingCase{"ENDING5", {2, 2, 2, 2, 2}, "smash 1 1.2 s", "smash-1.2s"},
                      EndingCase{"ENDING6", {1, 1, 1, 1, 1, 2}, "", ""},
                      EndingCase{"ENDING7", {1, 1, 1, 1, 1, 1}, "", ""}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.id); });

}  // namespace
