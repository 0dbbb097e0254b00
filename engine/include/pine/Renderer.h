#pragma once
// Draws textured quads in submission order, merging consecutive quads that share a texture and
// blend mode into one SDL_RenderGeometry call. Input coordinates are window units with y up;
// the renderer flips them for SDL.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "pine/Geometry.h"
#include "pine/SpriteFrame.h"

namespace pine {

enum class BlendMode { Alpha, Additive };

class Renderer {
  public:
    // Does not own the SDL renderer. `windowSize` is the logical size the game sees.
    Renderer(SDL_Renderer* sdl, Size windowSize);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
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

    // Draw calls issued since beginFrame (for tests and benchmarks).
    int drawCallsThisFrame() const { return drawCalls_; }
    int quadsThisFrame() const { return quads_; }

    // A 1x1 white texture used for flat colours.
    const SpriteFrame& whiteFrame() const { return white_; }

  private:
    void flush();
    void applyClip();

    SDL_Renderer* sdl_;
    Size windowSize_;
    SpriteFrame white_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace pine
