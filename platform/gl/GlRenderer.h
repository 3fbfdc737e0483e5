#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gl/GlState.h"
#include "platform/gl/LeanTiles.h"
#include "platform/render/Renderer.h"
#include "platform/render/SolidRectangles.h"
#include "runtime/Ref.h"

namespace runtime {
class Object;
}

namespace platform::gl {

// The window's renderer on OpenGL 2.1 with framebuffer objects. It draws into the framebuffer
// bound when the frame begins (row 0 at the top), keeping one premultiplied texture per live
// BitmapData (re-uploaded when its version moves), batching quads and triangles with their
// colour multipliers and offsets per vertex. An axis-aligned clip is a scissor rectangle; any
// other clip draws its subtree into an offscreen framebuffer, drawn back when it is popped.
// Needs the GL context current for every call, the destructor included.
class GlRenderer : public render::Renderer {
public:
    // ownFramebuffer is the framebuffer this renderer's frames normally go to (0: the
    // window's). A frame that begins with another one bound (a GL view captured the frame)
    // draws into that one and leaves clearing it to its owner.
    explicit GlRenderer(int32_t width, int32_t height, uint32_t ownFramebuffer = 0);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void setSize(int32_t width, int32_t height);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    void begin(std::optional<uint32_t> background, const geom::Rectangle* clip) override;
    void end() override;
    void pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) override;
    void popClip() override;
    void drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                    const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend, bool smooth) override;
    // The texture is looked up once per list. A segment's records go to the vertex list as
    // they are decoded; records of the layout the engine's camera batches write (a source
    // rectangle and a 2 × 2 matrix, no origin) are read in place.
    void drawTiles(const display::BitmapData& bitmap, std::span<const render::TileQuad> quads,
                   const geom::Matrix& matrix, const geom::ColorTransform& color, display::BlendMode blend,
                   bool smooth) override;
    void drawTileSegment(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                         const geom::ColorTransform& color, display::BlendMode blend) override;
    void drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                       const geom::ColorTransform& color, display::BlendMode blend) override;
    void drawVector(const display::Graphics& graphics, std::size_t segmentIndex,
                    const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend) override;

    // Runs GL code of someone else inside a frame: the batch is drawn first, and the code
    // finds no program, buffer or attribute array of this renderer enabled and the frame's
    // framebuffer bound. Afterwards this renderer's state is restored; a framebuffer the code
    // left bound at the bottom level becomes where the rest of the frame goes.
    void runForeign(const std::function<void()>& code) override;
    bool drawsWithGl() const override { return true; }

    std::size_t textureCount() const { return textures_.size(); }
    int64_t drawCalls() const { return drawCalls_; }
    // The draw calls of the last frame by the program that made them: the lean batches whose
    // every multiplier is one (the plain program), the other lean batches (the tinting one)
    // and the triangle lists (the general one).
    struct ProgramDraws {
        int64_t plain = 0, tinting = 0, general = 0;
    };
    const ProgramDraws& drawsByProgram() const { return programDraws_; }
    // Opaque solid rectangles of the last frame drawn as a scissored clear instead of blended.
    int64_t clears() const { return clears_; }
    // Since the renderer was made: bitmaps sent to the GL, and offscreen layer targets
    // (a framebuffer with its texture) created.
    int64_t uploads() const { return uploads_; }
    int64_t layerTargetsMade() const { return layerTargetsMade_; }
    // Deletes every texture (they come back on use).
    void releaseTextures();

    // Whether lean corners are written straight into the GL's vertex buffer, mapped for each
    // batch (true by default where the context can map a buffer range; false: they are kept in
    // the renderer's own storage and handed to the GL at the draw). The pixels are the same.
    void setBufferMapping(bool on);
    bool bufferMapping() const { return mapping_; }

    // The pixels of the bound framebuffer's top-left width × height, as an opaque bitmap.
    static runtime::Ref<display::BitmapData> readFramebuffer(int32_t width, int32_t height);

private:
    // A quad corner of the lean batches (LeanTiles::Corner). Quads take four, through the
    // shared index buffer.
    using QuadVertex = LeanTiles::Corner;
    // A corner of every other batch (triangle lists): multipliers and offsets as floats, and
    // the texel bounds smooth sampling keeps to.
    struct Vertex {
        float x, y, u, v;
        float mul[4];
        float off[4];
        float clamp[4];  // texture coordinates are held inside (u0, v0)..(u1, v1)
    };
    struct Texture {
        std::weak_ptr<const runtime::Object> owner;
        uint32_t name = 0;
        uint64_t version = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    struct Level {
        uint32_t framebuffer = 0;
        uint32_t layerTexture = 0;  // the layer's colour buffer, when this level is a layer
        int32_t width = 0;
        int32_t height = 0;
        bool flip = true;           // surface row 0 at the top of the framebuffer
        geom::Matrix toSurface;
        geom::Matrix back;
        geom::Rectangle clip;
        bool isLayer = false;
    };
    // An offscreen framebuffer with its colour texture, kept for the clips of the next frames.
    struct LayerTarget {
        uint32_t framebuffer = 0;
        uint32_t texture = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool busy = false;  // taken by a clip of this frame
        bool used = false;  // taken at all this frame
    };
    struct Batch {
        uint32_t texture = 0;
        display::BlendMode blend = display::BlendMode::NORMAL;
        bool smooth = false;
        bool repeat = false;
        bool lean = false;  // QuadVertex corners, drawn by the lean program
    };
    struct Program {
        uint32_t name = 0;
        int32_t size = -1;
        int32_t flip = -1;
        int32_t texture = -1;
        // The uniforms' values as last set since the state was forgotten.
        bool uniformsKnown = false;
        int32_t width = 0;
        int32_t height = 0;
        float flipped = 0;
    };

    struct TileRun;
    bool startTiles(const display::BitmapData& bitmap, const geom::Matrix& matrix, const geom::ColorTransform& color,
                    display::BlendMode blend, bool smooth, TileRun& run);
    void tile(const TileRun& run, const render::TileQuad& tile);
    void rectRecords(const TileRun& run, std::span<const double> records, int32_t flags);
    // Records of a run at the frame's own level with no transform and no colour of its own:
    // each untinted record within the sheet is written as four corners by the sums
    // leanCorners would do (LeanTiles); any other goes through record().
    void leanRecords(const TileRun& run, const double* f, std::size_t count, std::size_t stride, bool alpha,
                     display::BlendMode blend);
    // leanRecords for records with an alpha (Alpha) or without.
    template <bool Alpha>
    void leanRun(const TileRun& run, const double* f, std::size_t count, std::size_t stride,
                 display::BlendMode blend);
    // One record the general way.
    void record(const TileRun& run, const double* f, display::BlendMode blend, bool rgb, bool alpha);
    // Room for `quads` more lean quads in the current batch (its corners start at the pointer
    // returned); the caller counts what it wrote into leanQuads_. A mapped store that lacks the
    // room draws the batch so far first, which makes the batch plain again: whoever writes a
    // multiplier other than one clears plainBatch_ after taking the room, never before.
    QuadVertex* leanSpace(std::size_t quads);
    void unmapLean();
    static Program link(const char* vertexSource, const char* fragmentSource, bool full);
    void initialise();
    void useProgram(bool lean);
    void stream(const void* data, std::size_t bytes);
    void bindQuadIndices(std::size_t quads);
    void leanQuad(uint32_t texture, double textureWidth, double textureHeight, const geom::Rectangle& sourceRect,
                  const geom::Matrix& toSurface, const geom::ColorTransform& color, display::BlendMode blend);
    // The four corners of a lean quad with its packed multipliers, into the current batch.
    void leanCorners(double textureWidth, double textureHeight, const geom::Rectangle& sourceRect,
                     const geom::Matrix& toSurface, const uint8_t (&mul)[4]);
    // Everything of the GL's state unknown again, the programs' uniforms included.
    void forgetState();
    void applyState();
    void handOver();
    uint32_t makeTexture();
    void deleteTexture(uint32_t name);
    void flush();
    void setBatch(const Batch& batch);
    uint32_t textureOf(const display::BitmapData& bitmap);
    void upload(uint32_t name, const display::BitmapData& bitmap);
    void quad(uint32_t texture, double textureWidth, double textureHeight, const geom::Rectangle& sourceRect,
              const geom::Matrix& toSurface, const geom::ColorTransform& color, display::BlendMode blend,
              bool smooth);
    void vertex(double x, double y, double u, double v, const float mul[4], const float off[4],
                const float clamp[4]);
    const LayerTarget& layerTarget(int32_t width, int32_t height);
    // Clears the rectangle to its colour when the colour is opaque (false, nothing done, when not).
    bool clearRect(const render::SolidRectangles::Rect& r, const float mul[4], const float off[4]);
    geom::Matrix toSurface(const geom::Matrix& m) const;
    const Level& top() const { return levels_.back(); }
    bool clipEmpty() const;

    int32_t width_;
    int32_t height_;
    uint32_t ownFramebuffer_;
    bool initialised_ = false;
    // What this renderer set of the GL's state in this frame; every change of it goes there.
    GlState state_;
    Program full_;
    Program lean_;
    Program plain_;  // lean batches whose multipliers are all one
    uint32_t buffer_ = 0;
    uint32_t leanBuffer_ = 0;  // the lean batches' corners, written mapped
    bool mapping_ = false;
    bool canMap_ = false;
    bool mappingAsked_ = true;
    QuadVertex* leanBase_ = nullptr;  // the lean batch's corners: mapped, or leanStore_
    std::size_t leanQuads_ = 0;       // quads written there so far
    std::size_t leanCapacity_ = 0;    // quads the buffer (mapped) or leanStore_ holds
    std::unique_ptr<QuadVertex[]> leanStore_;
    uint32_t quadIndices_ = 0;
    std::size_t quadIndexCapacity_ = 0;
    uint32_t white_ = 0;
    int32_t maxTextureSize_ = 0;
    std::vector<Level> levels_;
    std::vector<Vertex> vertices_;
    // Every quad of the lean batch so far multiplies by one (the plain program draws it). Set
    // by flush (a batch starts plain), cleared by the writers of corners after leanSpace.
    bool plainBatch_ = true;
    Batch batch_;
    std::unordered_map<const display::BitmapData*, Texture> textures_;
    std::vector<uint32_t> retired_;  // textures to delete once the frame's batches are drawn
    std::vector<LayerTarget> layerTargets_;
    std::vector<render::SolidRectangles::Rect> rects_;
    std::vector<uint8_t> uploadBuffer_;
    int64_t drawCalls_ = 0;
    ProgramDraws programDraws_;
    int64_t clears_ = 0;
    int64_t uploads_ = 0;
    int64_t layerTargetsMade_ = 0;
};

}  // namespace platform::gl
