#pragma once
// A picture: in video memory for SDL's drawing, in main memory (premultiplied) for our software
// compositor, or both. Shared: sprites keep the textures they draw alive, so emptying a
// cache never leaves a sprite pointing at freed memory.

#include <memory>
#include <string>

#include "pine/Bitmap.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace pine {

class Texture {
  public:
    // Takes ownership of the SDL texture made by `owner` (either may be null for a picture that
    // lives in main memory only). `density` = pixels per design unit.
    // SDL frees a renderer's textures with it, so the texture is only destroyed here while
    // its renderer is still the one in use.
    Texture(SDL_Texture* texture, SDL_Renderer* owner, int pixelWidth, int pixelHeight, float density,
            std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A picture whose pixels are read when it is first drawn (its size comes from the file's
    // header): see TextureCache::setLazy.
    bool isDecoded() const { return !lazyFile_; }
    const std::shared_ptr<const std::string>& lazyFile() const { return lazyFile_; }
    void setLazyFile(std::string file) { lazyFile_ = std::make_shared<const std::string>(std::move(file)); }
    // Takes the decoded picture (either part may be null), ending the lazy state.
    void adopt(SDL_Texture* texture, SDL_Renderer* owner, BitmapPtr bitmap);

    // The renderer whose textures may be freed; null once it is gone (set by TextureCache).
    static void setLiveRenderer(SDL_Renderer* renderer);

    SDL_Texture* sdl() const { return texture_; }
    // The pixels in main memory, when the software compositor draws (null otherwise).
    const BitmapPtr& bitmap() const { return bitmap_; }
    void setBitmap(BitmapPtr b) { bitmap_ = std::move(b); }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    float density() const { return density_; }
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

  private:
    SDL_Texture* texture_;
    SDL_Renderer* owner_;
    int width_;
    int height_;
    float density_;
    std::string name_;
    BitmapPtr bitmap_;
    std::shared_ptr<const std::string> lazyFile_;
    bool placeholder_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pine
