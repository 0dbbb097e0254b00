#pragma once
// Decodes PNG files straight into premultiplied bitmaps, row by row: each row is premultiplied
// while it is still in the cache, and no intermediate surface of a general image loader is
// allocated, filled and converted. The pixels equal those of Bitmap::fromSurface on the
// surface SDL_image makes of the same file.

#include <string>

#include "pine/Bitmap.h"

namespace pine {

class PngReader {
  public:
    // The picture, or null when the file is missing, no PNG or damaged (a chunk's checksum
    // fails, the image data is cut short). Safe to call from several threads at once.
    static BitmapPtr read(const std::string& file);
};

}  // namespace pine
