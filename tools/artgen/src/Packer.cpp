/*
 * Lays out atlas frames in one texture, copies their pixels there and describes the result as a
 * plist. pack chooses the texture size and the frame rectangles, compose paints them and
 * atlasPlist writes them out. The three are tied together by index: entry i of the sizes,
 * surfaces, names and packed frames must mean the same picture. pack and compose must also get the
 * same pad, since one reserves the border that the other fills.
 */
#include "Packer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace artgen {

namespace {

// Shelf packing into a given width; returns the height used, or -1 when a frame is too wide.
int shelves(const std::vector<std::pair<int, int>>& sizes, const std::vector<std::size_t>& order, int pad,
            int width, std::vector<PackedFrame>& out) {
    int x = 0, y = 0, shelfH = 0;
    // Takes frames in the given order but stores each at its original index. With pad 2 and width
    // 128, frames of 60x30 and 50x20 take cells of 64x34 and 54x24, land at (2,2) and (66,2), and
    // use a height of 34.
    for (std::size_t i : order) {
        const int w = sizes[i].first + 2 * pad, h = sizes[i].second + 2 * pad;
        // Checked first, because a new shelf would not help a cell wider than the texture.
        if (w > width) return -1;
        if (x + w > width) {
            y += shelfH;
            x = 0;
            shelfH = 0;
        }
        out[i] = {x + pad, y + pad, sizes[i].first, sizes[i].second};
        x += w;
        shelfH = std::max(shelfH, h);
    }
    return y + shelfH;
}

}  // namespace

Packing pack(const std::vector<std::pair<int, int>>& sizes, int pad, int maxSide) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so the frames sharing a shelf have similar heights and waste little space.
    // The stable sort keeps equal sizes in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    // Prefer the squarest texture (smallest longer side), then the smallest area.
    Packing best;
    long bestArea = -1;
    // Tries widths of 64, 128, 256 and so on. The two frames above need 64x60 or 128x36; the first
    // wins because its longer side is 64.
    for (int width = 64; width <= maxSide; width *= 2) {
        std::vector<PackedFrame> frames(sizes.size());
        int height = shelves(sizes, order, pad, width, frames);
        if (height < 0 || height > maxSide) continue;
        // Rounds up to a multiple of four: 58 becomes 60.
        height = (height + 3) / 4 * 4;
        const long area = static_cast<long>(width) * height;
        const int side = std::max(width, height), bestSide = std::max(best.width, best.height);
        if (bestArea < 0 || side < bestSide || (side == bestSide && area < bestArea)) {
            best = {width, height, frames};
            bestArea = area;
        }
    }
    if (bestArea < 0) throw std::runtime_error("frames do not fit into " + std::to_string(maxSide) + " px");
    return best;
}

// The caller owns the returned surface. The frames must have four bytes per pixel, as rows are
// copied raw.
cairo_surface_t* compose(const Packing& p, const std::vector<cairo_surface_t*>& frames, int pad) {
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_surface_flush(tex);
    auto* dst = cairo_image_surface_get_data(tex);
    const int dstStride = cairo_image_surface_get_stride(tex);
    std::memset(dst, 0, static_cast<std::size_t>(dstStride) * static_cast<std::size_t>(p.height));
    auto px = [&](int x, int y) -> std::uint32_t& {
        // The stride is in bytes and may exceed the row's pixels, so rows are stepped in bytes.
        return *reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride + x * 4);
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& f = p.frames[i];
        // Cairo requires a flush before pixels are read directly, and mark_dirty after they are
        // written directly.
        cairo_surface_flush(frames[i]);
        const auto* src = cairo_image_surface_get_data(frames[i]);
        const int srcStride = cairo_image_surface_get_stride(frames[i]);
        for (int y = 0; y < f.h; ++y)
            std::memcpy(&px(f.x, f.y + y), src + static_cast<std::ptrdiff_t>(y) * srcStride,
                        static_cast<std::size_t>(f.w) * 4);
        // Extrude: rows above and below, then columns left and right (corners included).
        for (int k = 1; k <= pad; ++k) {
            std::memcpy(&px(f.x, f.y - k), &px(f.x, f.y), static_cast<std::size_t>(f.w) * 4);
            std::memcpy(&px(f.x, f.y + f.h - 1 + k), &px(f.x, f.y + f.h - 1),
                        static_cast<std::size_t>(f.w) * 4);
        }
        // Runs over the rows added above as well, so each corner block is filled with the frame's
        // corner pixel.
        for (int y = f.y - pad; y < f.y + f.h + pad; ++y)
            for (int k = 1; k <= pad; ++k) {
                px(f.x - k, y) = px(f.x, y);
                px(f.x + f.w - 1 + k, y) = px(f.x + f.w - 1, y);
            }
    }
    cairo_surface_mark_dirty(tex);
    return tex;
}

std::string atlasPlist(const std::vector<std::string>& names, const Packing& p,
                       const std::string& textureFile, double density) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const PackedFrame& f = p.frames[i];
        // The rectangle leaves out the padding, for example {{2,2},{60,30}}.
        o << "  <key>" << names[i] << "</key><dict><key>frame</key><string>{{" << f.x << ',' << f.y << "},{"
          << f.w << ',' << f.h << "}}</string><key>rotated</key><false/></dict>\n";
    }
    o << "</dict><key>metadata</key><dict><key>textureFileName</key><string>" << textureFile
      << "</string><key>size</key><string>{" << p.width << ',' << p.height
      << "}</string><key>density</key><real>" << density << "</real></dict></dict></plist>\n";
    return o.str();
}

}  // namespace artgen
