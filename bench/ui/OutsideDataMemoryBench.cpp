// What outside data costs in memory, in a started game (the toolkit's headless bench set-up):
//
//   OutsideDataMemoryBench texts N   a layout of N texts 16384 wide in size 16384, each a picture
//                                    at the bitmap limits: the resident memory it adds, the time
//                                    of the load and the texts the picture budget let in;
//   OutsideDataMemoryBench sizes     eight rounds that each load and destroy a layout of 50 texts
//                                    in 50 sizes no round used before (20 to 419): the resident
//                                    memory and the heap after each round;
//   OutsideDataMemoryBench music     a 24-minute stereo track (FLAC, written first) decoded and
//                                    played: the resident memory without the track, with it on
//                                    the silent back end and with it on OpenAL (the device the
//                                    environment names; ALSOFT_DRIVERS=null for none).
//
// Layouts of elements given sizes of their own, each element of its own picture (a colour or a
// height of its own, so that no two share one), followed by a small text that must load:
//
//   OutsideDataMemoryBench boxes N    N <box width='16384' height='4096'>;
//   OutsideDataMemoryBench panels N   N <nine_slice> panels of the toolkit's skin at that size;
//   OutsideDataMemoryBench sprites N  N <sprite> of a 30 x 30 image scaled to that size;
//   OutsideDataMemoryBench button     one <button> 99999999999 wide and high;
//   OutsideDataMemoryBench chrome     one <chrome> of that size;
//   OutsideDataMemoryBench input      one <input_text size='16384'/> (a picture past the limits);
//   OutsideDataMemoryBench kept N     N copies of the layout of four huge texts, kept together;
//   OutsideDataMemoryBench inputtext N R  R rounds of a layout of one editable field given N
//                                     bytes of text and let go of (the memory after each round);
//
// and costs that grow with what a game or a file gives:
//
//   OutsideDataMemoryBench list N      a scrolling list filled one member at a time (add), then
//                                      one step of the game;
//   OutsideDataMemoryBench markup N    a text of N markers (N / 2 spans of one rule) marked up,
//                                      then measured (its picture drawn);
//   OutsideDataMemoryBench dropdown N  a drop-down of N items made, then one step with it open;
//   OutsideDataMemoryBench atlas N     a TexturePacker description of N frames read.
//
// Resident memory is read from /proc after giving the heap's free pages back (malloc_trim); the
// peak is the kernel's high-water mark (VmHWM), reset just before the measured step, over what
// the process held before it. Warnings the loaders give are counted; the first three and the last
// are printed.
#include <malloc.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "platform/display/PictureBudget.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/OpenAlSoundBackend.h"
#include "platform/media/SoundBuffer.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundCompletion.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextFormat.h"
#include "voruda/text/VorTextFormatMarkerPair.h"
#include "voruda/util/VorColor.h"

namespace {

double outsideResidentMB() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double outsideHeapMB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

double outsideMiB(double megabytes) {
    return megabytes * 1e6 / 1048576.0;
}

// The kernel's high-water mark of resident memory, in MB, and its reset to what is resident now.
double outsidePeakMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024 / 1e6;
    return 0;
}

void outsideResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::vector<std::string> g_outsideWarnings;

// One measured step: resident memory and the warnings before it, the peak reset, the clock started.
class OutsideMeasure {
public:
    OutsideMeasure() : before_(outsideResidentMB()), warnings_(g_outsideWarnings.size()) {
        outsideResetPeak();
        start_ = std::chrono::steady_clock::now();
    }
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    // Peak and kept resident memory over what the process held before, MiB.
    double peakMiB() const { return outsideMiB(outsidePeakMB() - before_); }
    double keptMiB() const { return outsideMiB(outsideResidentMB() - before_); }
    // The warnings given since, each cut to a line, and their count with the first of them.
    std::size_t warningCount() const { return g_outsideWarnings.size() - warnings_; }
    std::string warning(std::size_t at) const {
        std::string text = g_outsideWarnings[warnings_ + at];
        return text.size() > 240 ? text.substr(0, 240) + "..." : text;
    }
    std::string warnings() const {
        const std::size_t n = warningCount();
        std::string out = std::to_string(n) + (n == 1 ? " warning" : " warnings");
        if (n > 0) out += ", the first: " + warning(0);
        return out;
    }

private:
    double before_;
    std::size_t warnings_;
    std::chrono::steady_clock::time_point start_;
};

runtime::Ref<voruda::addons::ui::VorUI> outsideLoad(const std::string& document) {
    auto element = runtime::make<runtime::XmlAccess>(runtime::Xml::parse(document).firstElement());
    return runtime::make<voruda::addons::ui::VorUI>(element);
}

// Loads `copies` copies of the document, keeping them together, and prints what they keep and
// peak at, the time, the elements of `ids` loaded in each and the pictures the budgets count.
int outsideLayouts(const std::string& label, const std::string& document, const std::vector<std::string>& ids,
                   int copies = 1) {
    OutsideMeasure measure;
    std::vector<runtime::Ref<voruda::addons::ui::VorUI>> layouts;
    std::string thrown;
    try {
        for (int c = 0; c < copies; ++c) layouts.push_back(outsideLoad(document));
    } catch (const runtime::Exception& e) {
        thrown = e.text();
    } catch (const std::exception& e) {
        thrown = e.what();
    }
    const double seconds = measure.seconds();
    const double peak = measure.peakMiB();
    const double kept = measure.keptMiB();
    int loaded = 0;
    std::size_t counted = 0, countedPeak = 0;
    for (const auto& layout : layouts) {
        for (const auto& id : ids) loaded += layout->getAsset(id) ? 1 : 0;
        if (const auto& account = layout->pictureAccount()) {
            counted += account->bytes();
            countedPeak = std::max(countedPeak, account->peak());
        }
    }
    std::printf(
        "%s (%zu bytes%s): +%.1f MiB kept, +%.1f MiB peak, %.2f s; %d of %zu loaded; pictures counted "
        "%.1f MiB (a document's peak %.1f MiB, the program's now %.1f MiB); %s%s%s\n",
        label.c_str(), document.size(), copies > 1 ? (", " + std::to_string(copies) + " kept").c_str() : "", kept, peak,
        seconds, loaded, ids.size() * layouts.size(), double(counted) / 1048576.0, double(countedPeak) / 1048576.0,
        double(platform::display::PictureBudget::programBytes()) / 1048576.0, measure.warnings().c_str(),
        thrown.empty() ? "" : "; the load threw: ", thrown.c_str());
    // The second, the third and the last warning.
    const std::size_t warnings = measure.warningCount();
    for (std::size_t w = 1; w < warnings; ++w)
        if (w <= 2 || w == warnings - 1) std::printf("    warning %zu: %s\n", w + 1, measure.warning(w).c_str());
    // What the refused elements left: the bitmap cache's pictures nothing uses any longer.
    runtime::DeferredRelease::drain();
    voruda::VorG::bitmap->clearUnused();
    std::printf(
        "    with the layouts kept, after the bitmap cache let go of the pictures nothing uses: +%.1f MiB kept\n",
        measure.keptMiB());
    for (const auto& layout : layouts) layout->destroy();
    return 0;
}

int outsideTexts(int count) {
    std::string document = "<data>";
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back("t" + std::to_string(i));
        document += "<text id='t" + std::to_string(i) + "' text='x' width='16384' size='16384'/>";
    }
    document += "</data>";
    return outsideLayouts(std::to_string(count) + " texts", document, ids);
}

// `count` elements made by `element(i, id)` (ids e0, e1, ...) and a small text after them.
template <class Element>
int outsideElements(const std::string& label, int count, Element&& element) {
    std::string document = "<data>";
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back("e" + std::to_string(i));
        document += element(i, ids.back());
    }
    ids.push_back("after");
    document += "<text id='after' text='after'/></data>";
    return outsideLayouts(label, document, ids);
}

// The 30 x 30 image the sprites scale, served beside the embedded images.
class OutsideImageLibrary : public bench::EmbeddedImageLibrary {
public:
    static constexpr const char* kSquare = "assets/gfx/outside_square.png";
    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override {
        return id == kSquare || EmbeddedImageLibrary::exists(id, type);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        if (id != kSquare) return EmbeddedImageLibrary::getBitmapData(id);
        auto square = runtime::make<platform::display::BitmapData>(30, 30, true, 0u);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) square->setPixel32(x, y, 0xFF000000u | uint32_t((x * 8) << 16 | (y * 8) << 8));
        return square;
    }
};

std::string outsideColour(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "0xFF%06X", 0x102030 + i);
    return text;
}

// `rounds` rounds that each load a layout of one editable field, give it `bytes` of text, take
// its picture and let it go: the resident memory after each round, with the layout gone.
int outsideInputRounds(voruda::VorGame& game, int bytes, int rounds) {
    const std::string text(std::size_t(bytes), 'a');
    OutsideMeasure measure;
    for (int round = 0; round < rounds; ++round) {
        auto layout = outsideLoad("<data><input_text id='e' width='400'/></data>");
        auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIInputText>(layout->getAsset("e"));
        if (!field) return 1;
        field->set_text(text);
        const double width = field->get_width(), height = field->get_height();
        const double with = measure.keptMiB();
        layout->destroy();
        runtime::DeferredRelease::drain();
        game._state->update(1.0 / 60);
        voruda::VorG::bitmap->clearUnused();
        std::printf(
            "round %d: a field of %d bytes of text (%.0f x %.0f): +%.1f MiB with it, +%.1f MiB after it "
            "went (%.1f MB heap in use)\n",
            round + 1, bytes, width, height, with, measure.keptMiB(), outsideHeapMB());
    }
    std::printf("peak +%.1f MiB; %s\n", measure.peakMiB(), measure.warnings().c_str());
    return 0;
}

// One step of the game's state (the input managers', its update and its draw), in seconds.
double outsideStep(voruda::VorGame& game) {
    const auto start = std::chrono::steady_clock::now();
    voruda::VorG::inputs->update();
    game._state->update(1.0 / 60);
    game._state->draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A scrolling list filled by `add`, one member at a time, then one step of the game.
int outsideList(voruda::VorGame& game, int count) {
    auto list = runtime::make<voruda::addons::ui::VorUIList>(0, 0, std::vector<voruda::addons::ui::VorUIList::Sprite>{},
                                                             250, 60);
    game._state->add(list);
    std::vector<runtime::Ref<voruda::VorSprite>> blocks;
    for (int i = 0; i < count; ++i) {
        auto block = runtime::make<voruda::VorSprite>();
        block->makeGraphic(40, 20, voruda::util::VorColor(0xFF40C040u));
        blocks.push_back(block);
    }
    OutsideMeasure measure;
    for (const auto& block : blocks) list->add(block);
    const double adds = measure.seconds();
    const double step = outsideStep(game);
    std::printf(
        "a list filled by add, %d members: the adds %.2f ms, the step after them %.2f ms; %d counted past "
        "the window, +%.1f MiB peak; %s\n",
        count, adds * 1e3, step * 1e3, list->amountNext, measure.peakMiB(), measure.warnings().c_str());
    list->destroy();
    return 0;
}

// A text of `markers` markers: spans "+a+" of one rule, a letter between them, marked up and then
// measured (the picture drawn, 1,000 wide so that it wraps).
int outsideMarkup(int markers) {
    std::string input;
    input.reserve(std::size_t(markers) * 2);
    for (int i = 0; i < markers / 2; ++i) input += i % 40 == 39 ? "+a+ " : "+a+b";
    auto text = runtime::make<voruda::text::VorText>(0, 0, 1000, std::string("x"));
    text->get_width();
    std::vector<runtime::Ref<voruda::text::VorTextFormatMarkerPair>> rules{
        runtime::make<voruda::text::VorTextFormatMarkerPair>(
            runtime::make<voruda::text::VorTextFormat>(voruda::util::VorColor(0xFFFF0000u)), std::string("+"))};
    OutsideMeasure measure;
    text->applyMarkup(input, rules);
    const double markup = measure.seconds();
    const auto start = std::chrono::steady_clock::now();
    const double width = text->get_width(), height = text->get_height();
    const double draw = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "markup of %d markers (%zu characters): applyMarkup %.2f ms, %zu ranges; the picture (%.0f x %.0f) "
        "%.2f ms; +%.1f MiB peak; %s\n",
        markers, input.size(), markup * 1e3, text->_formatRanges.size(), width, height, draw * 1e3, measure.peakMiB(),
        measure.warnings().c_str());
    text->destroy();
    return 0;
}

// A drop-down of `count` items made, then one step of the game with its list open.
int outsideDropDown(voruda::VorGame& game, int count) {
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) labels.push_back("Item " + std::to_string(i));
    auto items = voruda::addons::ui::VorUIDropDownMenu::makeStrIdLabelArray(labels, true);
    OutsideMeasure measure;
    auto menu = runtime::make<voruda::addons::ui::VorUIDropDownMenu>(20, 30, items);
    const double build = measure.seconds();
    game._state->add(menu);
    menu->showList(true);
    const double step = outsideStep(game);
    std::printf(
        "a drop-down of %d items: made in %.3f s, a step with it open %.4f s; +%.1f MiB kept, +%.1f MiB "
        "peak; %s\n",
        count, build, step, measure.keptMiB(), measure.peakMiB(), measure.warnings().c_str());
    menu->destroy();
    return 0;
}

// A TexturePacker description (hash form) of `frames` frames of 1 x 1 read over a 64 x 48 sheet.
int outsideAtlas(int frames) {
    std::string description = "{\"frames\": {";
    for (int i = 0; i < frames; ++i)
        description +=
            std::string(i ? "," : "") + "\"f" + std::to_string(i) +
            "\": {\"frame\": {\"x\": 0, \"y\": 0, \"w\": 1, \"h\": 1}, \"sourceSize\": {\"w\": 1, \"h\": 1}, "
            "\"spriteSourceSize\": {\"x\": 0, \"y\": 0, \"w\": 1, \"h\": 1}}";
    description += "}}";
    auto sheet = voruda::VorG::bitmap->create(64, 48, 0xFF808080u, true, std::string("outside_atlas"));
    OutsideMeasure measure;
    std::string thrown;
    int read = -1;
    try {
        auto atlas =
            voruda::graphics::frames::VorAtlasFrames::fromTexturePackerJson(runtime::Value(sheet), description);
        read = atlas ? atlas->get_numFrames() : 0;
    } catch (const runtime::Exception& e) {
        thrown = e.text();
    }
    std::printf(
        "an atlas description of %d frames (%.1f MB): %.3f s, %d frames read, +%.1f MiB kept, +%.1f MiB "
        "peak%s%s\n",
        frames, double(description.size()) / 1e6, measure.seconds(), read, measure.keptMiB(), measure.peakMiB(),
        thrown.empty() ? "" : "; refused: ", thrown.c_str());
    return 0;
}

int outsideSizes() {
    for (int round = 0; round < 8; ++round) {
        std::string document = "<data>";
        for (int i = 0; i < 50; ++i)
            document += "<text text='Aa' width='0' size='" + std::to_string(20 + 50 * round + i) + "'/>";
        auto layout = outsideLoad(document + "</data>");
        layout->destroy();
        voruda::VorG::bitmap->clearCache();
        std::printf("round %d (sizes %d to %d): %.1f MB resident, %.1f MB heap\n", round + 1, 20 + 50 * round,
                    69 + 50 * round, outsideResidentMB(), outsideHeapMB());
    }
    return 0;
}

int outsideMusic() {
    using namespace platform::media;
    constexpr int kRate = 44100;
    constexpr sf_count_t kFrames = sf_count_t{24} * 60 * kRate;
    const std::string path = "/tmp/outside-data-music.flac";
    {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file) return 1;
        std::vector<short> block(2 * 4096);
        for (sf_count_t at = 0; at < kFrames; at += 4096) {
            const sf_count_t n = std::min<sf_count_t>(4096, kFrames - at);
            for (sf_count_t f = 0; f < n; ++f)
                block[size_t(2 * f)] = block[size_t(2 * f + 1)] = short(400 * std::sin(double(at + f) * 0.03));
            sf_writef_short(file, block.data(), n);
        }
        sf_close(file);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("track: %.2f MB of FLAC\n", double(bytes.size()) / 1e6);
    const double without = outsideResidentMB();
    auto track = SoundBuffer::decode(bytes);
    if (!track) return 1;
    std::printf("without the track: %.1f MB resident\n", without);
    SoundBackend::install(std::make_shared<FakeSoundBackend>([] { return 0.0; }));
    auto silent = SoundChannel::start(track, 0, 0, nullptr);
    std::printf("%lld samples, no device: %.1f MB resident\n", (long long)track->samples().size(), outsideResidentMB());
    silent->stop();
    SoundCompletion::reset();
    auto openal = OpenAlSoundBackend::open();
    if (!openal) return 1;
    SoundBackend::install(openal);
    auto played = SoundChannel::start(track, 0, 0, nullptr);
    SoundCompletion::poll();
    std::printf("with a device (OpenAL): %.1f MB resident\n", outsideResidentMB());
    played->stop();
    SoundCompletion::reset();
    SoundBackend::reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "texts";
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "music") return outsideMusic();
    bench::ToolkitBench toolkit;
    platform::assets::Assets::registerLibrary("default", runtime::make<OutsideImageLibrary>());
    voruda::addons::registerToolkitClasses();
    auto game = toolkit.startGame();
    game->update();
    runtime::Trace::setHandler(
        [](const runtime::Value& v, const runtime::PosInfos&) { g_outsideWarnings.push_back(v.toString()); });
    int result = 2;
    if (mode == "sizes")
        result = outsideSizes();
    else if (mode == "texts")
        result = outsideTexts(n > 0 ? n : 1);
    else if (mode == "boxes")
        result = outsideElements(std::to_string(n) + " boxes 16384 x 4096", n, [](int i, const std::string& id) {
            return "<box id='" + id + "' width='16384' height='4096' color='" + outsideColour(i) + "'/>";
        });
    else if (mode == "panels")
        result = outsideElements(
            std::to_string(n) + " nine-slice panels 16384 x 4096-", n, [](int i, const std::string& id) {
                return "<nine_slice id='" + id + "' width='16384' height='" + std::to_string(4096 - i) + "'/>";
            });
    else if (mode == "sprites")
        result = outsideElements(std::to_string(n) + " sprites of a 30 x 30 image at 16384 x 4096-", n,
                                 [](int i, const std::string& id) {
                                     return "<sprite id='" + id + "' src='outside_square' width='16384' height='" +
                                            std::to_string(4096 - i) + "'/>";
                                 });
    else if (mode == "button")
        result = outsideElements("a button 99999999999 x 99999999999", 1, [](int, const std::string& id) {
            return "<button id='" + id + "' label='Go' width='99999999999' height='99999999999'/>";
        });
    else if (mode == "chrome")
        result = outsideElements("a chrome 99999999999 x 99999999999", 1, [](int, const std::string& id) {
            return "<chrome id='" + id + "' width='99999999999' height='99999999999'/>";
        });
    else if (mode == "input")
        result = outsideElements("an input_text of size 16384", 1, [](int, const std::string& id) {
            return "<input_text id='" + id + "' size='16384'/>";
        });
    else if (mode == "inputtext")
        result = outsideInputRounds(*game, n > 0 ? n : 1000000, argc > 3 ? std::atoi(argv[3]) : 20);
    else if (mode == "kept") {
        std::string document = "<data>";
        std::vector<std::string> ids;
        for (int i = 0; i < 4; ++i) {
            ids.push_back("t" + std::to_string(i));
            document += "<text id='t" + std::to_string(i) + "' text='x' width='16384' size='16384'/>";
        }
        result = outsideLayouts("the layout of 4 texts", document + "</data>", ids, n > 0 ? n : 8);
    } else if (mode == "list")
        result = outsideList(*game, n > 0 ? n : 1000);
    else if (mode == "markup")
        result = outsideMarkup(n > 0 ? n : 16000);
    else if (mode == "dropdown")
        result = outsideDropDown(*game, n > 0 ? n : 1000);
    else if (mode == "atlas")
        result = outsideAtlas(n > 0 ? n : 100000);
    else
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    toolkit.endGame();
    return result;
}
