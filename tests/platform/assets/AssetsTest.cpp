/*
 * Runs the asset registry against real image, text, sound and font files that each test writes to
 * a folder. A lookup goes from Assets through its cache to the library named in the id, and the
 * library's counter shows whether a request got that far. Failed lookups give null and a warning,
 * which a trace handler collects. The registry, the fonts and the trace handler are shared by the
 * whole program, so TearDown resets them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "assets/EmbeddedResources.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/net/URLRequest.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"
#include "runtime/Trace.h"
#include "tests/support/TestDir.h"

using namespace platform::assets;
using platform::display::BitmapData;
using platform::media::Sound;
using platform::utils::ByteArray;
using runtime::make;
using runtime::Ref;

namespace {

// Ids mapped to files of a folder, each with a kind; counts the gets that reach it.
class FolderLibrary : public AssetLibrary {
public:
    // Receives the argument given to make<FolderLibrary>(dir).
    void construct(std::string folder_) { folder = std::move(folder_); }

    // Only the kind is noted and the file is not looked for, so an id can be registered without
    // one. Adding an id again replaces its kind.
    void add(const std::string& id, AssetType type) { types[id] = type; }
    // Stands for a library reporting an event about itself. Without a callback, as before
    // registration or after replacement, it does nothing.
    void announce(const std::string& event) {
        if (eventCallback) eventCallback(selfAs<AssetLibrary>(), event);
    }

    bool exists(const std::string& id, std::optional<AssetType> type) override {
        auto it = types.find(id);
        // An id that was not added is refused whatever kind is asked for.
        return it != types.end() && accepts(it->second, type);
    }
    // One fixed id plays the asset that is not at hand, which lets a test reach that path without
    // a network.
    bool isLocal(const std::string& id, std::optional<AssetType>) override { return id != "remote.png"; }
    Ref<BitmapData> getBitmapData(const std::string& id) override {
        // Counted before the file is read, so failed reads are included.
        ++gets;
        return BitmapData::fromFile(path(id));
    }
    Ref<ByteArray> getBytes(const std::string& id) override {
        // The base's getText reads through this method, so a text lookup can raise the counter
        // too.
        ++gets;
        return ByteArray::readFile(path(id));
    }
    Ref<platform::text::Font> getFont(const std::string& id) override {
        ++gets;
        return make<platform::text::Font>(path(id));
    }
    Ref<Sound> getMusic(const std::string& id) override { return sound(id, true); }
    // The registered kind decides the flag, so a MUSIC entry stays music even when it is asked for
    // as a sound.
    Ref<Sound> getSound(const std::string& id) override { return sound(id, types[id] == AssetType::MUSIC); }
    std::optional<std::string> getPath(const std::string& id) override { return path(id); }
    // The file's bytes as they stand, as a library of its own would give them.
    std::optional<std::string> getText(const std::string& id) override {
        // With rawText off, the text comes from the base, which builds it from getBytes. With it
        // on, the file's bytes are returned without any decoding.
        if (!rawText) return AssetLibrary::getText(id);
        std::ifstream in(path(id), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> list(std::optional<AssetType> type) override {
        std::vector<std::string> ids;
        // The map is sorted by id, so the lists that the tests expect are in alphabetical order.
        for (const auto& [id, t] : types)
            if (accepts(t, type)) ids.push_back(id);
        return ids;
    }

    std::string folder;
    std::map<std::string, AssetType> types;
    // Tells a cached answer from a new one: a lookup served by the cache leaves it unchanged.
    int gets = 0;
    bool rawText = false;

private:
    std::string path(const std::string& id) const { return folder + "/" + id; }
    Ref<Sound> sound(const std::string& id, bool music) {
        ++gets;
        return make<Sound>(make<platform::net::URLRequest>(path(id)), nullptr, music);
    }
};

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes as given, with no change to line ends.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// 16-bit mono PCM at 8000 frames per second: `ms` milliseconds of a constant level.
std::vector<uint8_t> wavBytes(int ms) {
    // Eight frames make a millisecond, each of two bytes: 250 ms are 2000 frames and 4000 bytes.
    const uint32_t frames = 8 * ms, dataBytes = frames * 2;
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    // Writes the lowest n bytes of a number, least significant first, as WAV files need: 8000 in
    // four bytes becomes 40 1F 00 00.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // The RIFF size leaves out its own eight bytes, so it is the 44 header bytes less 8, plus the
    // data.
    text("RIFF"), le(36 + dataBytes, 4), text("WAVE");
    // A format block of 16 bytes: PCM, one channel, 8000 frames and 16000 bytes per second, 2
    // bytes per frame, 16 bits per sample.
    text("fmt "), le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
    text("data"), le(dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) le(4000, 2);
    return b;
}

// Each test gets a folder with one file of each tested kind and a library registered as the
// default one.
class AssetsTest : public testing::Test {
protected:
    void SetUp() override {
        // Keeps the warnings as text, so tests can count them and look for ids in them.
        runtime::Trace::setHandler([this](const runtime::Value& v, const runtime::PosInfos&) {
            traces.push_back(v.toString());
        });
        // Width and height differ, so a mix-up of the two would show.
        auto image = make<BitmapData>(3, 2, true, 0xFF336699);
        writeFile(dir + "/pic.png", image->encodePng());
        writeFile(dir + "/notes.txt", {'h', 'i', '\n'});
        writeFile(dir + "/beep.wav", wavBytes(250));
        writeFile(dir + "/theme.wav", wavBytes(500));
        ::assets::registerEmbeddedResources();
        // The fallback font is an embedded resource and is found only after the registration in
        // the line above. It is written out so that the font, too, is loaded from a file.
        auto sans = runtime::Resources::require(platform::text::FontRegistry::kFallbackBlock);
        writeFile(dir + "/sans.ttf", {sans.begin(), sans.end()});
        library = make<FolderLibrary>(dir);
        library->add("pic.png", AssetType::IMAGE);
        library->add("notes.txt", AssetType::TEXT);
        library->add("beep.wav", AssetType::SOUND);
        library->add("theme.wav", AssetType::MUSIC);
        library->add("sans.ttf", AssetType::FONT);
        // Registered without a file: the lookup has to stop before anything is read.
        library->add("remote.png", AssetType::IMAGE);
        Assets::initialize([this] { return library; });
    }
    void TearDown() override {
        Assets::reset();
        platform::text::Font::reset();
        runtime::Trace::reset();
    }

    std::string dir = testsupport::makeTestDir("assets");
    Ref<FolderLibrary> library;
    std::vector<std::string> traces;
};

TEST_F(AssetsTest, LookupsByKindThroughRealFiles) {
    struct Case {
        const char* id;
        std::optional<AssetType> type;
        bool found;
    };
    const Case cases[] = {
        {"pic.png", AssetType::IMAGE, true},    {"pic.png", std::nullopt, true},
        {"pic.png", AssetType::TEXT, false},    {"pic.png", AssetType::BINARY, true},
        {"beep.wav", AssetType::MUSIC, true},   {"theme.wav", AssetType::SOUND, true},
        {"sans.ttf", AssetType::FONT, true},    {"notes.txt", AssetType::FONT, false},
        {"missing.png", std::nullopt, false},   {"missing.png", AssetType::IMAGE, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Assets::exists(c.id, c.type), c.found) << c.id;

    auto bitmap = Assets::getBitmapData("pic.png");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->get_width(), 3);
    EXPECT_EQ(bitmap->get_height(), 2);
    // The last pixel of the 3 by 2 picture, so the whole image must have been decoded.
    EXPECT_EQ(bitmap->getPixel32(2, 1), 0xFF336699u);

    EXPECT_EQ(Assets::getText("notes.txt"), "hi\n");
    auto bytes = Assets::getBytes("notes.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->get_length(), 3);

    auto beep = Assets::getSound("beep.wav");
    ASSERT_TRUE(beep);
    // The length in milliseconds follows from the 2000 frames at 8000 per second.
    EXPECT_DOUBLE_EQ(beep->get_length(), 250);
    EXPECT_FALSE(beep->get_isMusic());
    EXPECT_TRUE(Assets::getSound("theme.wav")->get_isMusic());
    // The false passes over the cache. Otherwise this would return the object that the getSound
    // call above has just stored under the same id.
    auto theme = Assets::getMusic("theme.wav", false);
    EXPECT_TRUE(theme->get_isMusic());
    EXPECT_DOUBLE_EQ(theme->get_length(), 500);

    auto font = Assets::getFont("sans.ttf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->get_fontName(), "DejaVu Sans");  // what the embedded Debug Sans calls itself

    EXPECT_EQ(Assets::getPath("pic.png"), dir + "/pic.png");
    // Asking for SOUND also lists the music, by the same rule that exists uses.
    EXPECT_EQ(Assets::list(AssetType::SOUND), (std::vector<std::string>{"beep.wav", "theme.wav"}));
    EXPECT_EQ(Assets::list(AssetType::IMAGE), (std::vector<std::string>{"pic.png", "remote.png"}));
    EXPECT_EQ(Assets::list().size(), 6u);
    // Successful lookups give no warning, and neither did the failed exists checks in the table.
    EXPECT_TRUE(traces.empty());
}

TEST_F(AssetsTest, MissingAssetsGiveNullWithAWarning) {
    EXPECT_FALSE(Assets::getBitmapData("missing.png"));
    EXPECT_FALSE(Assets::getText("pic.png"));  // an image is no text
    EXPECT_FALSE(Assets::getSound("notes.txt"));
    EXPECT_FALSE(Assets::getPath("nolib:pic.png"));
    EXPECT_FALSE(Assets::getBitmapData("remote.png"));  // not local: the library is not asked
    // None of the five lookups reached a getter: kind, library name and locality are checked
    // first.
    EXPECT_EQ(library->gets, 0);
    // Must hold before the entries are read by index. There is one warning for each lookup, in the
    // order of the calls.
    ASSERT_EQ(traces.size(), 5u);
    EXPECT_NE(traces[0].find("\"missing.png\""), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find("IMAGE"), std::string::npos) << traces[0];
    EXPECT_NE(traces[1].find("TEXT"), std::string::npos) << traces[1];
    EXPECT_NE(traces[3].find("library named \"nolib\""), std::string::npos) << traces[3];
    EXPECT_NE(traces[4].find("\"remote.png\""), std::string::npos) << traces[4];

    // exists stays silent, also for an unknown library.
    EXPECT_FALSE(Assets::exists("nolib:pic.png"));
    EXPECT_EQ(traces.size(), 5u);

    // A registered file that does not decode: the library's null, nothing kept.
    library->add("broken.png", AssetType::IMAGE);
    writeFile(dir + "/broken.png", {'n', 'o'});
    EXPECT_FALSE(Assets::getBitmapData("broken.png"));
    EXPECT_FALSE(Assets::getBitmapData("broken.png"));
    // Two reads for two lookups: the failure was not remembered, so a file repaired in between
    // would be found.
    EXPECT_EQ(library->gets, 2);
}

TEST_F(AssetsTest, TheBitmapCache) {
    auto first = Assets::getBitmapData("pic.png");
    EXPECT_EQ(Assets::getBitmapData("pic.png"), first);
    // The second lookup was answered without the library.
    EXPECT_EQ(library->gets, 1);

    // Without the cache: a new bitmap, and the cache keeps the old one.
    auto uncached = Assets::getBitmapData("pic.png", false);
    EXPECT_NE(uncached, first);
    EXPECT_EQ(Assets::getBitmapData("pic.png"), first);

    // Removing an entry affects only later lookups. The test still holds the old bitmap, so the
    // new one cannot have the same address and the comparison is sound.
    Assets::cache().removeBitmapData("pic.png");
    auto reread = Assets::getBitmapData("pic.png");
    EXPECT_NE(reread, first);
    EXPECT_EQ(Assets::getBitmapData("pic.png"), reread);

    // A kept bitmap that was disposed is read anew.
    reread->dispose();
    auto fresh = Assets::getBitmapData("pic.png");
    EXPECT_NE(fresh, reread);
    EXPECT_EQ(fresh->get_width(), 3);

    // Lookups that never use the cache do not fill it either.
    Assets::cache().removeBitmapData("pic.png");
    auto a = Assets::getBitmapData("pic.png", false);
    EXPECT_NE(Assets::getBitmapData("pic.png"), a);

    Assets::cache().enabled = false;
    // With the cache off, even two lookups in a row give different bitmaps, although one for this
    // id was stored earlier.
    EXPECT_NE(Assets::getBitmapData("pic.png"), Assets::getBitmapData("pic.png"));
}

TEST_F(AssetsTest, SoundsAndFontsAreCachedToo) {
    auto beep = Assets::getSound("beep.wav");
    EXPECT_EQ(Assets::getSound("beep.wav"), beep);
    EXPECT_EQ(Assets::getMusic("beep.wav"), beep);  // one cache for both kinds
    // Passing over the cache gives a second sound and leaves the stored one in place.
    EXPECT_NE(Assets::getSound("beep.wav", false), beep);
    auto font = Assets::getFont("sans.ttf");
    EXPECT_EQ(Assets::getFont("sans.ttf"), font);
    // Empties the cache for sounds and fonts at once. The old objects live on in this test's
    // references.
    Assets::cache().clear();
    EXPECT_NE(Assets::getSound("beep.wav"), beep);
    EXPECT_NE(Assets::getFont("sans.ttf"), font);
}

TEST_F(AssetsTest, LibraryPrefixedIds) {
    std::string other = testsupport::makeTestDir("assets-extra");
    // The same path as in the default library but with other content, so the text shows which
    // library answered.
    writeFile(other + "/notes.txt", {'e', 'x', 't', 'r', 'a'});
    auto extra = make<FolderLibrary>(other);
    extra->add("notes.txt", AssetType::TEXT);
    Assets::registerLibrary("extra", extra);

    EXPECT_EQ(Assets::getText("extra:notes.txt"), "extra");
    EXPECT_EQ(Assets::getText("notes.txt"), "hi\n");
    // "default" is the name under which initialize registered its library, so prefixed and plain
    // ids reach the same file.
    EXPECT_EQ(Assets::getText("default:notes.txt"), "hi\n");
    EXPECT_TRUE(Assets::exists("extra:notes.txt", AssetType::TEXT));
    EXPECT_FALSE(Assets::exists("extra:pic.png"));
    EXPECT_EQ(Assets::getLibrary("extra"), extra);
    // Ids from other libraries are listed with their prefix, so each entry can be passed straight
    // back to a lookup.
    EXPECT_EQ(Assets::list(AssetType::TEXT), (std::vector<std::string>{"notes.txt", "extra:notes.txt"}));
    // One leading byte-order mark is dropped, whatever the library gives.
    writeFile(other + "/marked.txt", {0xEF, 0xBB, 0xBF, 'o', 'k', 0xEF, 0xBB, 0xBF});
    writeFile(other + "/twice.txt", {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 'x'});
    extra->add("marked.txt", AssetType::TEXT);
    extra->add("twice.txt", AssetType::TEXT);
    // The library now hands over the mark itself, so dropping it falls to Assets.
    extra->rawText = true;
    EXPECT_EQ(Assets::getText("extra:marked.txt"), "ok\xEF\xBB\xBF");
    EXPECT_EQ(Assets::getText("extra:twice.txt"), "\xEF\xBB\xBFx");
    // Back to the text built by the base. The result must be the same, so library and registry
    // together may drop one mark and not two: "twice.txt" keeps its second.
    extra->rawText = false;
    EXPECT_EQ(Assets::getText("extra:marked.txt"), "ok\xEF\xBB\xBF");
    EXPECT_EQ(Assets::getText("extra:twice.txt"), "\xEF\xBB\xBFx");

    // Cached objects are kept by full id, so two libraries' equal paths stay apart.
    writeFile(other + "/pic.png", make<BitmapData>(1, 1)->encodePng());
    // One pixel wide against three, so the width tells which picture was returned.
    extra->add("pic.png", AssetType::IMAGE);
    EXPECT_EQ(Assets::getBitmapData("extra:pic.png")->get_width(), 1);
    EXPECT_EQ(Assets::getBitmapData("pic.png")->get_width(), 3);

    // Replacing a library drops what the registry kept.
    auto kept = Assets::getBitmapData("extra:pic.png");
    // The new library uses the same folder but knows no ids. The file is still there, yet the
    // lookup must fail, and the bitmap kept from before must not be returned either.
    Assets::registerLibrary("extra", make<FolderLibrary>(other));
    EXPECT_FALSE(Assets::exists("extra:pic.png"));
    EXPECT_FALSE(Assets::getBitmapData("extra:pic.png"));
    // The replaced library has also lost its link to the registry.
    EXPECT_FALSE(extra->eventCallback);
}

// A listener that is a plain object with a method. It is registered by address, so it must be
// removed before it goes out of scope.
struct ChangeCounter {
    void onChange(platform::events::Event& event) {
        EXPECT_EQ(event.type, "change");
        ++count;
    }
    int count = 0;
};

TEST_F(AssetsTest, AChangeClearsTheCacheAndIsDispatched) {
    ChangeCounter counter;
    Assets::addEventListener("change", &counter, &ChangeCounter::onChange);
    EXPECT_TRUE(Assets::hasEventListener("change"));
    // Registering a library is what sets its callback. Without one, announce would do nothing and
    // the counts below would prove little.
    ASSERT_TRUE(library->eventCallback);

    auto before = Assets::getBitmapData("pic.png");
    library->announce("change");
    EXPECT_EQ(counter.count, 1);
    // The file did not change, but the cache was emptied, so the same picture is read into a new
    // bitmap.
    EXPECT_NE(Assets::getBitmapData("pic.png"), before);

    // Only "change" is passed on to the listeners.
    library->announce("something else");
    EXPECT_EQ(counter.count, 1);

    // A library that the registry no longer holds speaks for none of its ids.
    auto stale = make<FolderLibrary>(dir);
    Assets::registerLibrary("spare", stale);
    // Copied before the replacement, since that clears the library's own callback. The copy plays
    // a report that arrives late.
    auto callback = stale->eventCallback;
    Assets::registerLibrary("spare", make<FolderLibrary>(dir));
    callback(stale, "change");
    EXPECT_EQ(counter.count, 1);

    // Takes the same object and method as the registration, which together identify the listener.
    Assets::removeEventListener("change", &counter, &ChangeCounter::onChange);
    library->announce("change");
    EXPECT_EQ(counter.count, 1);
}

TEST_F(AssetsTest, InitializeRegistersTheDefaultLibraryOnce) {
    EXPECT_TRUE(Assets::isInitialized());
    EXPECT_EQ(Assets::getLibrary("default"), library);
    int made = 0;
    Assets::initialize([&] {
        ++made;
        return make<FolderLibrary>(dir);
    });
    // The function was not even called, so a second initialize neither builds a library nor
    // replaces the first.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Assets::getLibrary("default"), library);

    Assets::reset();
    EXPECT_FALSE(Assets::isInitialized());
    EXPECT_FALSE(Assets::getLibrary("default"));
    // Before initialisation a lookup is simply false and does not throw.
    EXPECT_FALSE(Assets::exists("pic.png"));
    EXPECT_THROW(Assets::initialize([] { return Ref<AssetLibrary>(); }), runtime::Error);
    // The failed attempt leaves the registry uninitialised.
    EXPECT_FALSE(Assets::isInitialized());

    // The colon separates library and path in an id, so a name containing one could not be
    // addressed. A null library is refused in the same way.
    EXPECT_THROW(Assets::registerLibrary("a:b", make<FolderLibrary>(dir)), runtime::Error);
    EXPECT_THROW(Assets::registerLibrary("x", nullptr), runtime::Error);
}

}  // namespace
