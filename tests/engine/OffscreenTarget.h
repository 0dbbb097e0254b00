/*
 * Draws into a 32-bit RGBA surface in memory and lets a test read single pixels back. The
 * constructor also sets up the shared TextureCache to suit the chosen way, and the destructor
 * empties it and puts its settings back. Because that cache is shared, two targets alive at once
 * would overwrite each other's setup.
 */
#pragma once
// A software target for tests that look at pixels, drawn either through SDL's own software
// renderer or by our compositor; drawing tests run both ways.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pine/Renderer.h"
#include "pine/TextureCache.h"

enum class Way { Sdl, Soft };

inline std::string wayName(const ::testing::TestParamInfo<Way>& info) {
    return info.param == Way::Sdl ? "Sdl" : "Soft";
}

class OffscreenTarget {
  public:
    OffscreenTarget(int w, int h, Way way = Way::Sdl) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        const pine::Size size{static_cast<float>(w), static_cast<float>(h)};
        // Here the Renderer works on the surface itself, so the cache gets no SDL renderer and is
        // told to keep pixels instead.
        if (way == Way::Soft) {
            pine::TextureCache::shared().setKeepPixels(true);
            pine::TextureCache::shared().setRenderer(nullptr);
            renderer_ = std::make_unique<pine::Renderer>(surface_, size);
            return;
        }
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        pine::TextureCache::shared().setRenderer(sdl_);
        renderer_ = std::make_unique<pine::Renderer>(sdl_, size);
    }
    // Order matters: the Renderer goes before what it draws through, the cache drops its textures
    // while their SDL renderer still exists, and the surface goes last because the software
    // renderer draws into it.
    ~OffscreenTarget() {
        renderer_.reset();
        pine::TextureCache::shared().clear();
        pine::TextureCache::shared().setRenderer(nullptr);
        pine::TextureCache::shared().setKeepPixels(false);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    pine::Renderer& renderer() { return *renderer_; }
    SDL_Surface* surface() { return surface_; }

    // Pixel at window units (x, y up).
    SDL_Color pixel(int x, int yUp) const {
        // Surface rows run downwards: with a height of 40, yUp 20 is row 19 and yUp 0 is row 39.
        const int y = surface_->h - 1 - yUp;
        // The pitch counts bytes, so the row is found on a byte pointer before 32-bit pixels are
        // read.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<pine::Renderer> renderer_;
};
