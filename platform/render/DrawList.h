#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/GraphicsSegment.h"
#include "platform/render/Renderer.h"

namespace runtime {
class Object;
}

namespace platform::render {

// One frame's renderer calls, kept in order: a frame can be compared with the one drawn before
// it and then drawn into a real renderer (replay) with the same calls.
//
// What a call reads is kept by value (matrices, colours, clips, the records of a tile segment,
// the vertices of a triangle segment, the commands and styles of a vector segment), and each
// bitmap it samples by identity and version; tile records read in place (a camera's batch) are
// not copied but kept as their owner's identity and count of changes and their length, so two lists are equal exactly when they would draw
// the same pixels. GL code of a view (runForeign) makes a list unequal to every other. While a
// frame is recorded the list holds the drawn Graphics and bitmaps; `release` lets them go and
// keeps only what comparing needs, which holds nothing alive.
class DrawList final : public Renderer {
public:
    // Forgets the calls (storage is kept for the next frame). `gl`: whether the list is drawn by
    // a renderer that runs GL code, as views ask (drawsWithGl).
    void reset(bool gl);
    // Drops the references held for drawing; comparing still works.
    void release();

    // Whether the lists would draw the same pixels: the same calls with equal values, the same
    // bitmaps at the same versions, and no GL code of a view in either.
    bool sameAs(const DrawList& other) const;
    // Replays the calls into target (objects must still be held: before release).
    void replay(Renderer& target) const;
    bool holdsForeignCode() const { return foreign_; }

    void begin(std::optional<uint32_t> background, const geom::Rectangle* clip) override;
    void end() override;
    void pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) override;
    void popClip() override;
    void drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                    const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend, bool smooth) override;
    void drawGraphics(const display::Graphics& graphics, const geom::Matrix& matrix,
                      const geom::ColorTransform& color, display::BlendMode blend) override;
    void drawTileSegment(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                         const geom::ColorTransform& color, display::BlendMode blend) override;
    void drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                       const geom::ColorTransform& color, display::BlendMode blend) override;
    void drawVector(const display::Graphics& graphics, std::size_t segmentIndex,
                    const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend) override;
    bool drawsWithGl() const override { return gl_; }
    void runForeign(const std::function<void()>& code) override;

private:
    enum class Kind : uint8_t { Begin, End, PushClip, PopClip, Bitmap, Tiles, Triangles, Vector, Foreign };
    // An object a call reads by reference (a bitmap it samples, a tile sheet): compared by
    // identity (the object, not its address) and version (a sheet's: its number of tiles).
    struct Source {
        std::weak_ptr<const runtime::Object> owner;
        uint64_t version = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    struct Call {
        Kind kind = Kind::Begin;
        display::BlendMode blend = display::BlendMode::NORMAL;
        bool smooth = false;
        bool hasClip = false;
        uint32_t background = 0;
        bool hasBackground = false;
        geom::Rectangle rect;  // clip, or the bitmap's source rectangle
        geom::Matrix matrix;
        geom::ColorTransform color;
        std::size_t firstSource = 0;
        std::size_t sourceCount = 0;
        std::size_t content = 0;  // index into contents_ (segment calls)
        std::size_t records = 0;  // the length of a tile segment's records
        // For replay, valid while the frame's objects are held.
        const display::BitmapData* bitmap = nullptr;
        const display::GraphicsSegment* segment = nullptr;
        const display::Graphics* graphics = nullptr;
        std::size_t segmentIndex = 0;
    };

    Call& add(Kind kind);
    Call& add(Kind kind, const geom::Matrix& matrix, const geom::ColorTransform& color, display::BlendMode blend);
    void addSource(Call& call, const runtime::Object* object, uint64_t version, int32_t width = 0,
                   int32_t height = 0);
    void addBitmap(Call& call, const display::BitmapData* bitmap);
    // A copy of what the segment draws, its sheet and bitmaps left out (sources of the call).
    display::GraphicsSegment& keep(Call& call, const display::GraphicsSegment& segment);
    static bool sameCall(const Call& a, const Call& b);
    bool sameContent(const Call& a, const DrawList& other, const Call& b) const;

    bool gl_ = false;
    bool foreign_ = false;
    bool unheld_ = false;  // an object drawn that no reference holds: compares unequal
    std::vector<Call> calls_;
    std::vector<Source> sources_;
    std::vector<display::GraphicsSegment> contents_;  // reused from frame to frame
    std::size_t contentsUsed_ = 0;
    std::vector<std::function<void()>> foreignCode_;
    std::vector<std::shared_ptr<const runtime::Object>> held_;
};

}  // namespace platform::render
