#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "platform/text/FontStyle.h"
#include "platform/text/GlyphFont.h"

namespace platform::text {

// The fonts text fields reach by family name: the registered ones (embedded fonts, font files
// of the assets), then font files named by their path, and the fallback for every other name
// (the generic "_sans", "_serif" and "_typewriter" included) and for glyphs a font lacks: the
// embedded "Debug Sans" (the byte block kFallbackBlock of runtime::Resources). No font comes
// from the system, so text draws the same wherever the program runs. A sized face is opened
// once and shared by every text that draws with it; the registry holds it only while some text
// does, or while it is among the kRecentFaces asked for last, so the faces follow the texts that
// exist, not every size ever used. The glyph images of all faces together stay within
// GlyphFont's budget of bytes, whatever sizes were asked for.
class FontRegistry {
public:
    using Bytes = GlyphFont::Bytes;
    static constexpr const char* kFallbackBlock = "voruda/fonts/debugsans.ttf";
    static constexpr std::size_t kRecentFaces = 16;

    // Registers bytes as the given style of family, replacing what that family had in that
    // style. False (and nothing registered) when the bytes are not a readable font.
    static bool add(const std::string& family, Bytes bytes, FontStyle style);
    static bool has(const std::string& family);
    // The registered bytes of family in exactly that style, or null.
    static Bytes registered(const std::string& family, FontStyle style);

    // The face for family in the wanted style at pixelSize: the variant of that style, else
    // the nearest variant drawn with the missing styles synthesised; families nobody
    // registered come from the file they name or, failing that, from the fallback. Null only
    // when not even the fallback can be read.
    static std::shared_ptr<GlyphFont> face(const std::string& family, int32_t pixelSize,
                                           bool bold, bool italic);
    // The face for glyphs the chosen one lacks (Debug Sans), or null when its block is not
    // embedded or cannot be read.
    static std::shared_ptr<GlyphFont> fallback(int32_t pixelSize, bool bold, bool italic);

    // The whole content of a file, read as a FONT file (FileSystem::readRegularFile), or null
    // when it cannot be read or is empty; `reason`, when given, then receives why; `stamp`, when
    // given, receives what the reader examined.
    static Bytes readFile(const std::string& path, std::string* reason = nullptr,
                          std::optional<sys::FileSystem::FileStamp>* stamp = nullptr);
    // The full name of a face: its family, followed by its style words unless those only say
    // regular, bold or italic ("Pixel" "Small" is "Pixel Small"; "DejaVu Sans" "Bold" is
    // "DejaVu Sans").
    static std::string fullName(const GlyphFont::FaceInfo& info);

    // How many sized faces are alive (held by a text or kept as recent).
    static std::size_t openFaces();
    // Grows with every add and reset and when a font file named by its path reads after it
    // failed, the only changes of what a family name resolves to (a file that read is read
    // once; one that failed is read again only once it is another file or has changed since,
    // FileSystem::FileStamp): a measure taken at one revision holds while the revision stays.
    static uint64_t revision();

    // Forgets registrations and opened faces, and puts the glyph images' budget back to its
    // default.
    static void reset();
};

}  // namespace platform::text
