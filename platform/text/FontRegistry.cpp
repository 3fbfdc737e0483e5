#include "platform/text/FontRegistry.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "runtime/Resources.h"
#include "runtime/Str.h"

namespace platform::text {

namespace {

using Variants = std::array<FontRegistry::Bytes, 4>;

using FaceKey = std::tuple<const void*, int32_t, bool, bool>;

struct State {
    std::map<std::string, Variants> families;
    // Font files named by their path: read once when they read as a font, else the stamp of
    // what failed (nothing for a missing file), tried again once the file is another.
    struct File {
        FontRegistry::Bytes bytes;
        std::optional<sys::FileSystem::FileStamp> failed;
    };
    std::map<std::string, File> files;
    // Every face some text holds, so that texts share one face (and its glyphs) per key; a
    // face no text holds any more goes, its entry with it.
    std::map<FaceKey, std::weak_ptr<GlyphFont>> faces;
    // The faces asked for last, most recent first, kept alive so that a text made again soon
    // (the next screen, the next size of a fit) finds its face and glyphs ready.
    std::vector<std::shared_ptr<GlyphFont>> recent;
    // The size of `faces` at which the entries of gone faces are swept out next: twice the
    // entries left by the last sweep, so opening many faces costs no more than their number.
    std::size_t sweepAt = 0;
    FontRegistry::Bytes fallback;  // the embedded block, taken on first use
};

State& state() {
    static State s;
    return s;
}

// Outside State: a reset moves it on rather than back.
uint64_t& registryRevision() {
    static uint64_t revision = 0;
    return revision;
}

int styleIndex(bool bold, bool italic) { return int(fontStyleOf(bold, italic)); }

// Registered families first by exact name, then ignoring ASCII case.
const Variants* findFamily(const std::string& family) {
    auto& families = state().families;
    if (auto it = families.find(family); it != families.end()) return &it->second;
    std::string lower = runtime::Str::toLowerCase(family);
    for (const auto& [name, variants] : families)
        if (runtime::Str::toLowerCase(name) == lower) return &variants;
    return nullptr;
}

FontRegistry::Bytes cachedFile(const std::string& path) {
    auto& files = state().files;
    auto it = files.find(path);
    if (it != files.end() && (it->second.bytes || it->second.failed == sys::FileSystem::stampOf(path)))
        return it->second.bytes;
    State::File file;
    file.bytes = FontRegistry::readFile(path, nullptr, &file.failed);
    if (file.bytes && !GlyphFont::describe(file.bytes)) file.bytes = nullptr;  // not a font it can read
    if (file.bytes) {
        file.failed.reset();
        // The family resolves to the file now, no longer to the fallback.
        if (it != files.end()) ++registryRevision();
    }
    files.insert_or_assign(path, file);
    return file.bytes;
}

// A family named by the path of a font file is that file.
Variants fileFamily(const std::string& family) {
    Variants v;
    std::string lower = runtime::Str::toLowerCase(family);
    if (runtime::Str::endsWith(lower, ".ttf") || runtime::Str::endsWith(lower, ".otf"))
        v[0] = cachedFile(family);
    return v;
}

// The variant to draw the wanted style with, and the styles left to synthesise.
struct Choice {
    FontRegistry::Bytes bytes;
    bool bold = false;
    bool italic = false;
};

Choice choose(const Variants& v, bool bold, bool italic) {
    // Candidates nearest first: the exact style, then those lacking one of the wanted styles.
    const int want = styleIndex(bold, italic);
    const int order[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 0, 3, 1}, {3, 1, 2, 0}};
    for (int s : order[want]) {
        const auto& bytes = v[std::size_t(s)];
        if (!bytes) continue;
        bool hasBold = isBold(FontStyle(s)), hasItalic = isItalic(FontStyle(s));
        return {bytes, bold && !hasBold, italic && !hasItalic};
    }
    return {};
}

void keepRecent(const std::shared_ptr<GlyphFont>& face) {
    auto& recent = state().recent;
    auto it = std::find(recent.begin(), recent.end(), face);
    if (it == recent.end()) {
        if (recent.size() >= FontRegistry::kRecentFaces) recent.pop_back();
        it = recent.insert(recent.end(), face);
    }
    std::rotate(recent.begin(), it, it + 1);
}

std::shared_ptr<GlyphFont> sized(const Choice& c, int32_t pixelSize) {
    if (!c.bytes) return nullptr;
    FaceKey key = std::make_tuple(static_cast<const void*>(c.bytes.get()), pixelSize, c.bold, c.italic);
    auto& faces = state().faces;
    std::shared_ptr<GlyphFont> face;
    if (auto it = faces.find(key); it != faces.end()) face = it->second.lock();
    if (!face) {
        face = GlyphFont::open(c.bytes, pixelSize, c.bold, c.italic);
        if (!face) return nullptr;
        if (faces.size() >= state().sweepAt) {
            std::erase_if(faces, [](const auto& entry) { return entry.second.expired(); });
            state().sweepAt = std::max<std::size_t>(2 * faces.size(), FontRegistry::kRecentFaces);
        }
        faces[key] = face;
    }
    keepRecent(face);
    return face;
}

}  // namespace

bool FontRegistry::add(const std::string& family, Bytes bytes, FontStyle style) {
    if (!bytes || !GlyphFont::describe(bytes)) return false;
    state().families[family][std::size_t(style)] = std::move(bytes);
    ++registryRevision();
    return true;
}

bool FontRegistry::has(const std::string& family) { return findFamily(family) != nullptr; }

FontRegistry::Bytes FontRegistry::registered(const std::string& family, FontStyle style) {
    const Variants* v = findFamily(family);
    return v ? (*v)[std::size_t(style)] : nullptr;
}

std::shared_ptr<GlyphFont> FontRegistry::face(const std::string& family, int32_t pixelSize,
                                               bool bold, bool italic) {
    if (const Variants* v = findFamily(family))
        if (auto f = sized(choose(*v, bold, italic), pixelSize)) return f;
    if (auto f = sized(choose(fileFamily(family), bold, italic), pixelSize)) return f;
    return fallback(pixelSize, bold, italic);
}

std::shared_ptr<GlyphFont> FontRegistry::fallback(int32_t pixelSize, bool bold, bool italic) {
    Bytes& bytes = state().fallback;
    if (!bytes) {
        auto block = runtime::Resources::find(kFallbackBlock);
        if (block.empty()) return nullptr;
        bytes = std::make_shared<const std::vector<uint8_t>>(block.begin(), block.end());
    }
    return sized({bytes, bold, italic}, pixelSize);
}

FontRegistry::Bytes FontRegistry::readFile(const std::string& path, std::string* reason,
                                           std::optional<sys::FileSystem::FileStamp>* stamp) {
    using Read = sys::FileSystem::RegularRead;
    Read read = sys::FileSystem::readRegularFile(path, sys::FileSystem::FileKind::FONT);
    if (stamp) *stamp = read.stamp;
    std::string why = read.outcome != Read::Outcome::READ ? read.refusal()
                      : read.bytes.empty()                ? "the file is empty"
                                                          : "";
    if (!why.empty()) {
        if (reason) *reason = why;
        return nullptr;
    }
    return std::make_shared<const std::vector<uint8_t>>(std::move(read.bytes));
}

std::string FontRegistry::fullName(const GlyphFont::FaceInfo& info) {
    static const char* const plain[] = {"regular", "normal", "book", "roman", "plain",
                                        "bold", "italic", "oblique"};
    std::istringstream words(info.style);
    std::string word, extra;
    while (words >> word) {
        bool isPlain = false;
        for (const char* p : plain) isPlain = isPlain || runtime::Str::toLowerCase(word) == p;
        if (!isPlain) extra += (extra.empty() ? "" : " ") + word;
    }
    if (info.family.empty()) return extra;
    return extra.empty() ? info.family : info.family + " " + extra;
}

std::size_t FontRegistry::openFaces() {
    std::size_t n = 0;
    for (const auto& entry : state().faces) n += entry.second.expired() ? 0 : 1;
    return n;
}

uint64_t FontRegistry::revision() { return registryRevision(); }

void FontRegistry::reset() {
    state() = State{};
    GlyphFont::setCoverageBudget(GlyphFont::kDefaultCoverageBudget);
    ++registryRevision();
}

}  // namespace platform::text
