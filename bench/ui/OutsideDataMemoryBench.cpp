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
// Resident memory is read from /proc after giving the heap's free pages back (malloc_trim).
#include <malloc.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/OpenAlSoundBackend.h"
#include "platform/media/SoundBuffer.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundCompletion.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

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

runtime::Ref<voruda::addons::ui::VorUI> outsideLoad(const std::string& document) {
    auto element = runtime::make<runtime::XmlAccess>(runtime::Xml::parse(document).firstElement());
    return runtime::make<voruda::addons::ui::VorUI>(element);
}

int outsideTexts(int count) {
    std::string document = "<data>";
    for (int i = 0; i < count; ++i)
        document += "<text id='t" + std::to_string(i) + "' text='x' width='16384' size='16384'/>";
    document += "</data>";
    const double before = outsideResidentMB();
    const auto start = std::chrono::steady_clock::now();
    auto layout = outsideLoad(document);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int loaded = 0;
    for (int i = 0; i < count; ++i) loaded += layout->getAsset("t" + std::to_string(i)) ? 1 : 0;
    std::printf("%d texts (%zu bytes): +%.1f MB resident in %.2f s, %d loaded\n", count, document.size(),
                outsideResidentMB() - before, seconds, loaded);
    layout->destroy();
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
    if (mode == "music") return outsideMusic();
    bench::ToolkitBench toolkit;
    voruda::addons::registerToolkitClasses();
    auto game = toolkit.startGame();
    runtime::Trace::setHandler([](const runtime::Value&, const runtime::PosInfos&) {});
    const int result = mode == "sizes" ? outsideSizes() : outsideTexts(argc > 2 ? std::atoi(argv[2]) : 1);
    toolkit.endGame();
    return result;
}
