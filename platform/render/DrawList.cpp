/*
 * Records renderer calls instead of drawing them, so that a frame can be compared with another and
 * then replayed into a real renderer. Each call appends an entry with its plain values; segment
 * calls also copy their contents, and the objects read are listed as weak references with
 * versions. Comparing uses only these copies and references, while replaying follows raw pointers
 * to the original objects, which strong references keep alive. So the order is reset, record,
 * compare, replay, release: after a release the list can still be compared, but its drawing calls
 * are skipped on replay.
 */
#include "platform/render/DrawList.h"

#include <cstring>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"

namespace platform::render {

namespace {

// Bit for bit: a value that changed only its sign of zero, or a NaN, is drawn again.
template <class T>
bool sameBits(const T& a, const T& b) {
    // Every byte of the object counts, so T must be plain data, without padding or pointers to
    // contents that matter.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Sizes are compared first, so both buffers have the length read. The empty case skips memcmp,
    // because data() of an empty vector may be null and memcmp must not be given null even for
    // zero bytes.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameRecords(const display::TileRecords& a, const display::TileRecords& b) {
    // Records read in place are stored as empty in both copies and pass here; their length and
    // owner are checked elsewhere.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool sameCommand(const display::GraphicsCommand& a, const display::GraphicsCommand& b) {
    return a.op == b.op && a.style == b.style && sameBits(a.v, b.v);
}

// Fills without their bitmaps (the call's sources).
bool sameFill(const display::GraphicsFill& a, const display::GraphicsFill& b) {
    // The kept copies have null bitmaps, so a changed bitmap shows up only in the comparison of
    // sources.
    return a.kind == b.kind && a.color == b.color && sameBits(a.alpha, b.alpha) && a.repeat == b.repeat &&
           a.smooth == b.smooth && a.gradientType == b.gradientType && a.colors == b.colors &&
           sameBits(a.alphas, b.alphas) && sameBits(a.ratios, b.ratios) && a.spread == b.spread &&
           a.interpolation == b.interpolation && sameBits(a.focalPointRatio, b.focalPointRatio) &&
           sameBits(a.matrix, b.matrix);
}

bool sameStroke(const display::GraphicsStroke& a, const display::GraphicsStroke& b) {
    return sameBits(a.thickness, b.thickness) && a.color == b.color && sameBits(a.alpha, b.alpha) &&
           a.pixelHinting == b.pixelHinting && a.scaleMode == b.scaleMode && a.caps == b.caps &&
           a.joints == b.joints && sameBits(a.miterLimit, b.miterLimit);
}

// For elements whose bytes cannot stand for their value, such as fills, which hold vectors of
// their own.
template <class T, class Same>
bool sameList(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

}  // namespace

// Must come before recording a new frame: the foreign and unheld flags are only ever set while
// recording, and one left over would make the new list unequal to every other.
void DrawList::reset(bool gl) {
    gl_ = gl;
    foreign_ = false;
    unheld_ = false;
    calls_.clear();
    sources_.clear();
    // Only the count goes back to zero. The segments in contents_ stay, so their vectors' storage
    // is reused by the next frame.
    contentsUsed_ = 0;
    foreignCode_.clear();
    held_.clear();
}

void DrawList::release() {
    held_.clear();
    foreignCode_.clear();
    // The pointers are cleared because their objects may be gone once held_ is empty. Sources
    // stay, as weak references do not keep an object alive but still identify it.
    for (Call& call : calls_) {
        call.bitmap = nullptr;
        call.segment = nullptr;
        call.graphics = nullptr;
    }
}

// The reference returned is into calls_, so it is valid only until the next call is added. Finish
// one call before starting another.
DrawList::Call& DrawList::add(Kind kind) {
    Call& call = calls_.emplace_back();
    call.kind = kind;
    call.firstSource = sources_.size();
    return call;
}

DrawList::Call& DrawList::add(Kind kind, const geom::Matrix& matrix, const geom::ColorTransform& color,
                              display::BlendMode blend) {
    Call& call = add(kind);
    call.matrix = matrix;
    call.color = color;
    call.blend = blend;
    return call;
}

// Sources are matched by position when lists are compared, so the same kind of call must add its
// sources in the same order each time.
void DrawList::addSource(Call& call, const runtime::Object* object, uint64_t version, int32_t width,
                         int32_t height) {
    Source source;
    if (object) source.owner = object->weak_from_this();
    // Not held by a reference: it cannot be told from a later object at its address.
    if (!object || source.owner.expired()) unheld_ = true;
    source.version = version;
    source.width = width;
    source.height = height;
    sources_.push_back(std::move(source));
    // The count lets two calls be told apart when one reads more objects than the other, for
    // instance when a fill gained a bitmap.
    ++call.sourceCount;
}

void DrawList::addBitmap(Call& call, const display::BitmapData* bitmap) {
    // A missing bitmap adds no source and, unlike a null object given to addSource, does not mark
    // the list as unheld.
    if (!bitmap) return;
    addSource(call, bitmap, bitmap->version(), bitmap->get_width(), bitmap->get_height());
}

// Fills the next free slot of contents_ and adds the segment's tile record owner and bitmaps as
// sources, in that order. The sheet is left to the caller.
display::GraphicsSegment& DrawList::keep(Call& call, const display::GraphicsSegment& segment) {
    if (contentsUsed_ == contents_.size()) contents_.emplace_back();
    // An index, not a pointer, since growing contents_ may move the segments already in it.
    call.content = contentsUsed_;
    display::GraphicsSegment& copy = contents_[contentsUsed_++];
    // Assigned member by member, so the vectors keep their storage from frame to frame.
    copy.kind = segment.kind;
    copy.commands.assign(segment.commands.begin(), segment.commands.end());
    copy.fills.assign(segment.fills.begin(), segment.fills.end());
    // The copied fills would otherwise keep their bitmaps alive after release.
    for (display::GraphicsFill& fill : copy.fills) fill.bitmap = nullptr;
    copy.strokes.assign(segment.strokes.begin(), segment.strokes.end());
    copy.sheet = nullptr;
    // Records read in place are not copied: their owner and its count of changes stand for
    // them (a source of the call), and their length is kept.
    call.records = segment.tileData.size();
    if (segment.tileData.inPlace()) {
        // Empties the records that an earlier frame may have left in this reused slot.
        copy.tileData.assign(nullptr, nullptr);
        addSource(call, segment.tileData.owner(), segment.tileData.revision());
    } else {
        copy.tileData.assign(segment.tileData.begin(), segment.tileData.end());
    }
    copy.tileFlags = segment.tileFlags;
    copy.smooth = segment.smooth;
    copy.triangleFill = segment.triangleFill;
    copy.triangleFill.bitmap = nullptr;
    copy.vertices.assign(segment.vertices.begin(), segment.vertices.end());
    copy.indices.assign(segment.indices.begin(), segment.indices.end());
    copy.uvs.assign(segment.uvs.begin(), segment.uvs.end());
    copy.colors.assign(segment.colors.begin(), segment.colors.end());
    copy.blend = segment.blend;
    for (const display::GraphicsFill& fill : segment.fills) addBitmap(call, fill.bitmap.get());
    addBitmap(call, segment.triangleFill.bitmap.get());
    return copy;
}

// The clip is copied because the pointer belongs to the caller. A missing background is stored as
// 0, and the flag keeps it distinct from a real background of 0.
void DrawList::begin(std::optional<uint32_t> background, const geom::Rectangle* clip) {
    Call& call = add(Kind::Begin);
    call.hasBackground = background.has_value();
    call.background = background.value_or(0);
    call.hasClip = clip != nullptr;
    if (clip) call.rect = *clip;
}

void DrawList::end() { add(Kind::End); }

void DrawList::pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) {
    Call& call = add(Kind::PushClip);
    call.rect = rect;
    call.matrix = matrix;
}

void DrawList::popClip() { add(Kind::PopClip); }

void DrawList::drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                          const geom::Matrix& matrix, const geom::ColorTransform& color, display::BlendMode blend,
                          bool smooth) {
    Call& call = add(Kind::Bitmap, matrix, color, blend);
    call.rect = sourceRect;
    call.smooth = smooth;
    call.bitmap = &bitmap;
    addBitmap(call, &bitmap);
    // Replay uses the raw pointer, so the bitmap is held until release. When there is no owner to
    // lock, addBitmap has already marked the list as unheld.
    if (auto held = bitmap.weak_from_this().lock()) held_.push_back(std::move(held));
}

void DrawList::drawGraphics(const display::Graphics& graphics, const geom::Matrix& matrix,
                            const geom::ColorTransform& color, display::BlendMode blend) {
    // Held for the frame: the segments' calls point into it.
    if (auto held = graphics.weak_from_this().lock()) held_.push_back(std::move(held));
    else unheld_ = true;
    // The base class splits the graphics into segments, and its calls come back to the overrides
    // below.
    Renderer::drawGraphics(graphics, matrix, color, blend);
}

// Stores a pointer to the original segment for replay and a copy for comparing. The pointer stays
// good only while the Graphics that contains the segment is held, which drawGraphics sees to.
void DrawList::drawTileSegment(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                               const geom::ColorTransform& color, display::BlendMode blend) {
    Call& call = add(Kind::Tiles, matrix, color, blend);
    call.segment = &segment;
    keep(call, segment);
    // Records without a region name tiles of the sheet, which only ever grows.
    addSource(call, segment.sheet.get(), uint64_t(segment.sheet->get_tileCount()));
    // The sheet's bitmap is a source of its own, because drawing on it changes its version but not
    // the number of tiles.
    addBitmap(call, segment.sheet->get_bitmap().get());
}

void DrawList::drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                             const geom::ColorTransform& color, display::BlendMode blend) {
    Call& call = add(Kind::Triangles, matrix, color, blend);
    call.segment = &segment;
    keep(call, segment);
}

void DrawList::drawVector(const display::Graphics& graphics, std::size_t segmentIndex, const geom::Matrix& matrix,
                          const geom::ColorTransform& color, display::BlendMode blend) {
    Call& call = add(Kind::Vector, matrix, color, blend);
    call.graphics = &graphics;
    // The index serves replay only. Comparing looks at the segment's contents, so equal contents
    // at another index still match.
    call.segmentIndex = segmentIndex;
    keep(call, graphics.segments()[segmentIndex]);
}

void DrawList::runForeign(const std::function<void()>& code) {
    Call& call = add(Kind::Foreign);
    // For this kind `content` is an index into foreignCode_, not contents_.
    call.content = foreignCode_.size();
    foreignCode_.push_back(code);
    foreign_ = true;
}

// Compares the values stored in the calls themselves; segment contents and sources are compared
// separately.
bool DrawList::sameCall(const Call& a, const Call& b) {
    if (a.kind != b.kind || a.sourceCount != b.sourceCount) return false;
    switch (a.kind) {
        case Kind::Begin:
            // The rectangle counts only when there is a clip, since otherwise it was never set.
            return a.hasBackground == b.hasBackground && a.background == b.background && a.hasClip == b.hasClip &&
                   (!a.hasClip || sameBits(a.rect, b.rect));
        case Kind::End:
        case Kind::PopClip: return true;
        case Kind::PushClip: return sameBits(a.rect, b.rect) && sameBits(a.matrix, b.matrix);
        case Kind::Bitmap:
            if (!sameBits(a.rect, b.rect) || a.smooth != b.smooth) return false;
            // A bitmap call also needs the blend, matrix and colour checks that the segment kinds
            // share.
            [[fallthrough]];
        default:
            return a.blend == b.blend && sameBits(a.matrix, b.matrix) && sameBits(a.color, b.color);
    }
}

bool DrawList::sameContent(const Call& a, const DrawList& other, const Call& b) const {
    // Other kinds must return here, because their `content` does not refer to a slot in contents_.
    if (a.kind != Kind::Tiles && a.kind != Kind::Triangles && a.kind != Kind::Vector) return true;
    const display::GraphicsSegment& x = contents_[a.content];
    const display::GraphicsSegment& y = other.contents_[b.content];
    // The record count matters for records read in place: both copies are empty then, so a batch
    // going from 40 numbers to 80 would look the same without it.
    return x.kind == y.kind && x.tileFlags == y.tileFlags && x.smooth == y.smooth && x.blend == y.blend &&
           a.records == b.records && sameRecords(x.tileData, y.tileData) && sameBits(x.vertices, y.vertices) && x.indices == y.indices &&
           sameBits(x.uvs, y.uvs) && x.colors == y.colors && sameFill(x.triangleFill, y.triangleFill) &&
           sameList(x.commands, y.commands, sameCommand) && sameList(x.fills, y.fills, sameFill) &&
           sameList(x.strokes, y.strokes, sameStroke);
}

// Goes from cheap to costly: flags, counts, sources, then the calls with their contents. A frame
// that sampled a changed bitmap is thus found different before any vertices are compared.
bool DrawList::sameAs(const DrawList& other) const {
    if (foreign_ || other.foreign_ || unheld_ || other.unheld_) return false;
    // Equal counts also make every index used below valid in both lists.
    if (gl_ != other.gl_ || calls_.size() != other.calls_.size() || sources_.size() != other.sources_.size())
        return false;
    // Two weak references belong to the same object when neither orders before the other. This
    // compares their control blocks, which a weak reference keeps from being reused, so a new
    // object at an old address is not mistaken for the old one.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const Source& a = sources_[i];
        const Source& b = other.sources_[i];
        // The same object (an expired one is never the same), at the same version and size.
        if (a.owner.owner_before(b.owner) || b.owner.owner_before(a.owner) || a.owner.expired()) return false;
        if (a.version != b.version || a.width != b.width || a.height != b.height) return false;
    }
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!sameCall(calls_[i], other.calls_[i]) || !sameContent(calls_[i], other, other.calls_[i])) return false;
    return true;
}

// Sends the calls on in recorded order, which keeps clips and draws nested as they were. Segment
// calls go straight to the target's segment methods, as drawGraphics has already split the
// graphics.
void DrawList::replay(Renderer& target) const {
    for (const Call& call : calls_) {
        switch (call.kind) {
            case Kind::Begin:
                target.begin(call.hasBackground ? std::optional<uint32_t>(call.background) : std::nullopt,
                             call.hasClip ? &call.rect : nullptr);
                break;
            case Kind::End: target.end(); break;
            case Kind::PushClip: target.pushClip(call.rect, call.matrix); break;
            case Kind::PopClip: target.popClip(); break;
            case Kind::Bitmap:
                // Null after release, so the call is skipped; the segment and graphics pointers
                // below work the same way.
                if (call.bitmap)
                    target.drawBitmap(*call.bitmap, call.rect, call.matrix, call.color, call.blend, call.smooth);
                break;
            case Kind::Tiles:
                // The original segment is passed, not the kept copy, which has neither sheet nor
                // bitmaps. It must therefore be unchanged since it was recorded.
                if (call.segment) target.drawTileSegment(*call.segment, call.matrix, call.color, call.blend);
                break;
            case Kind::Triangles:
                if (call.segment) target.drawTriangles(*call.segment, call.matrix, call.color, call.blend);
                break;
            case Kind::Vector:
                if (call.graphics)
                    target.drawVector(*call.graphics, call.segmentIndex, call.matrix, call.color, call.blend);
                break;
            case Kind::Foreign:
                // A held copy: the code may draw into this list and move its storage.
                if (call.content < foreignCode_.size()) {
                    const std::function<void()> code = foreignCode_[call.content];
                    target.runForeign(code);
                }
                break;
        }
    }
}

}  // namespace platform::render
