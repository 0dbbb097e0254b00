#pragma once
// Draws textured quads in submission order. Two ways, chosen when it is made:
// - through SDL (a GPU renderer): consecutive quads that share a texture and blend mode are
//   merged into one SDL_RenderGeometry call;
// - in software, into a 32-bit surface, by our own compositor (SoftCompositor): pictures are
//   premultiplied and kept in main memory, upright quads are resampled once to their drawn size.
// Input coordinates are window units with y up; the renderer flips them.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "pine/Bitmap.h"
#include "pine/Geometry.h"
#include "pine/SpriteFrame.h"

namespace pine {

enum class BlendMode { Alpha, Additive };

class SoftCompositor;

class Renderer {
  public:
    // Draws through SDL. Does not own the SDL renderer. `windowSize` is the logical size the game sees.
    Renderer(SDL_Renderer* sdl, Size windowSize);
    // Draws in software into the surface (32 bits a pixel; ARGB8888 is drawn into directly, any
    // other is converted at the end of each frame). Does not own the surface. Pictures need
    // their pixels kept (TextureCache::setKeepPixels).
    Renderer(SDL_Surface* target, Size windowSize);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Our compositor (null when drawing through SDL).
    SoftCompositor* compositor() const { return soft_.get(); }
    bool isSoftware() const { return soft_ != nullptr; }
    // Turned pictures our compositor had to make while drawing (see ResampleCache).
    std::size_t turnsMadeOnDemand() const;
    // The bands of rows the last software frame was drawn in on the worker pool (1: one thread).
    int bandsLastFrame() const;
    // The software target (null when drawing through SDL).
    SDL_Surface* target() const { return target_; }
    Size windowSize() const { return windowSize_; }

    void beginFrame(Color4 clear);
    // corners: bottom-left, bottom-right, top-right, top-left, in window units (y up).
    // uv: the frame's pixel rectangle; a rotated frame is sampled turned back.
    void drawQuad(const SpriteFrame& frame, const Vec2 corners[4], Color4 color, BlendMode blend);
    // A flat-coloured quad (colour layers, progress bar backs).
    void drawSolid(const Vec2 corners[4], Color4 color, BlendMode blend = BlendMode::Alpha);
    // Clipping in window units (y up); nested clips intersect.
    void pushClip(const Rect& windowRect);
    void popClip();
    void endFrame();
    // Whether the last frame left the target as it was (SoftCompositor::setSkipUnchanged); always
    // false through SDL.
    bool lastFrameUnchanged() const;

    // While collecting, quads draw nothing and pictures not decoded yet are gathered instead (the
    // Stage decodes them all at once before drawing the frame).
    void setCollecting(std::vector<Texture*>* undecoded) { collecting_ = undecoded; }
    bool isCollecting() const { return collecting_ != nullptr; }
    // The next quads' turns are prepared ahead (Sprite::setWarmTurns).
    void setWarmTurns(bool warm) { warmTurns_ = warm; }

    // Draw calls issued since beginFrame (for tests and benchmarks).
    int drawCallsThisFrame() const { return drawCalls_; }
    int quadsThisFrame() const { return quads_; }
    // When set, every quad drawn appends its bounding box in window units (benchmarks).
    void setQuadLog(std::vector<Rect>* log) { quadLog_ = log; }

    // A 1x1 white texture used for flat colours.
    const SpriteFrame& whiteFrame() const { return white_; }

  private:
    void flush();
    void applyClip();
    void logQuad(const Vec2 corners[4]);
    void drawSoft(const SpriteFrame& frame, const Vec2 corners[4], Color4 color, BlendMode blend);
    // Puts an upright quad's corners (output coordinates, y down) on whole pixels.
    void snapUpright(SDL_FPoint at[4]) const;

    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::unique_ptr<SoftCompositor> soft_;
    SDL_Surface* frame_ = nullptr;          // ARGB8888 frame when the target is of another format
    std::vector<BitmapPtr> framePictures_;  // what the software frame draws from
    const Texture* batchSoft_ = nullptr;
    Size windowSize_;
    SpriteFrame white_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    SDL_FPoint pixelScale_{1.0f, 1.0f};  // output pixels per window unit (through SDL)
    int drawCalls_ = 0;
    int quads_ = 0;
    std::vector<Rect>* quadLog_ = nullptr;
    std::vector<Texture*>* collecting_ = nullptr;
    bool warmTurns_ = false;
};

}  // namespace pine
