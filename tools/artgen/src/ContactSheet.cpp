/*
 * Works in two passes: the first places every entry in rows and so finds the sheet size, the
 * second draws the title, pictures and labels onto an image of that size, which is then written as
 * a PNG. cells[i] belongs to entries[i] throughout, and positions are sheet units that zoom turns
 * into pixels.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Fonts.h"

namespace artgen {

namespace {

constexpr double kMaxWidth = 1600;
constexpr double kGap = 12;
constexpr double kLabel = 16;
constexpr double kTitle = 30;

struct Cell {
    double x, y, w, h;  // picture box
};

}  // namespace

void writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<SheetEntry>& entries, double density, double zoom) {
    // Row layout: pictures keep their design size; wide ones get a row of their own.
    std::vector<Cell> cells;
    double x = kGap, y = kTitle + kGap, rowH = 0, sheetW = 0;
    for (const auto& e : entries) {
        // A cell also makes room for its label at about 5.8 units per byte: a 20-letter name asks
        // for 116.
        const double cw = std::max({e.width, 90.0, 5.8 * static_cast<double>(e.name.size())});
        // The limit is in pixels, so zoom 2 leaves 800 units. The test on x keeps the first entry
        // of a row in place, however wide, and lets the sheet grow instead.
        if (x + cw + kGap > kMaxWidth / zoom && x > kGap) {
            x = kGap;
            y += rowH + kLabel + kGap;
            rowH = 0;
        }
        cells.push_back({x + (cw - e.width) / 2, y, e.width, e.height});
        x += cw + kGap;
        sheetW = std::max(sheetW, x);
        rowH = std::max(rowH, e.height);
    }
    const double sheetH = y + rowH + kLabel + kGap;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(sheetW * zoom)),
                                   static_cast<int>(std::ceil(sheetH * zoom)));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    cairo_set_font_face(cr, fontFace(Font::Body));
    cairo_set_font_size(cr, 16);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, kGap, 22);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 10);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Cell& c = cells[i];
        // Checkerboard of 8-unit squares under the picture.
        cairo_save(cr);
        // The clip cuts off squares that overhang: a 20-unit width draws three, the last showing 4
        // units.
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_clip(cr);
        for (double cy = 0; cy < c.h; cy += 8)
            for (double cx = 0; cx < c.w; cx += 8) {
                const bool dark = (static_cast<int>(cx / 8) + static_cast<int>(cy / 8)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.55 : 0.68, dark ? 0.56 : 0.69, dark ? 0.6 : 0.72);
                cairo_rectangle(cr, c.x + cx, c.y + cy, 8, 8);
                cairo_fill(cr);
            }
        cairo_translate(cr, c.x, c.y);
        // Turns picture pixels back into design units: at density 2, 100 pixels cover 50 units.
        cairo_scale(cr, 1.0 / density, 1.0 / density);
        cairo_set_source_surface(cr, entries[i].picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.85, 0.88, 0.92);
        cairo_text_extents_t te;
        cairo_text_extents(cr, entries[i].name.c_str(), &te);
        cairo_move_to(cr, c.x + c.w / 2 - te.x_advance / 2, c.y + c.h + 12);
        cairo_show_text(cr, entries[i].name.c_str());
    }
    cairo_destroy(cr);
    const auto status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    // Thrown only after both cairo objects are destroyed, so a failed write leaks neither.
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
