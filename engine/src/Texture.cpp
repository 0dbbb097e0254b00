/*
 * Holds a picture's SDL texture and its bitmap, and ties the SDL half to the renderer it was made
 * with, since SDL destroys a renderer's textures along with it.
 */
#include "pine/Texture.h"

#include <SDL.h>

namespace pine {

namespace {
SDL_Renderer* liveRenderer = nullptr;
}

void Texture::setLiveRenderer(SDL_Renderer* renderer) {
    liveRenderer = renderer;
}

Texture::Texture(SDL_Texture* texture, SDL_Renderer* owner, int pixelWidth, int pixelHeight, float density,
                 std::string name)
    : texture_(texture),
      owner_(owner),
      width_(pixelWidth),
      height_(pixelHeight),
      density_(density),
      name_(std::move(name)) {}

void Texture::adopt(SDL_Texture* texture, SDL_Renderer* owner, BitmapPtr bitmap) {
    // Destroyed only while its owner is the live renderer; otherwise the pointer may already be
    // dangling.
    if (texture_ && owner_ && liveRenderer == owner_) SDL_DestroyTexture(texture_);
    texture_ = texture;
    owner_ = owner;
    bitmap_ = std::move(bitmap);
    lazyFile_.reset();
}

Texture::~Texture() {
    if (texture_ && owner_ && liveRenderer == owner_) SDL_DestroyTexture(texture_);
}

}  // namespace pine
