#pragma once
// Packs atlas frames on shelves and composes the texture, each frame padded by extruding its
// edge pixels so that linear filtering never pulls in a neighbour.

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct PackedFrame {
    int x = 0, y = 0, w = 0, h = 0;  // frame rectangle in texture pixels (padding excluded)
};

struct Packing {
    int width = 0, height = 0;
    std::vector<PackedFrame> frames;  // same order as the input sizes
};

// Throws when the frames do not fit into maxSide x maxSide.
Packing pack(const std::vector<std::pair<int, int>>& sizes, int pad, int maxSide);

// The texture: every surface copied to its place with `pad` pixels of edge extrusion.
cairo_surface_t* compose(const Packing& p, const std::vector<cairo_surface_t*>& frames, int pad);

// The atlas plist in the frame-rect layout the engine reads.
std::string atlasPlist(const std::vector<std::string>& names, const Packing& p,
                       const std::string& textureFile, double density);

}  // namespace artgen
