#pragma once
// Drawing surface of one picture: a cairo image at density 2 whose context works in design
// units, y down, origin top-left. Helpers give the house style: dark warm outlines, a shadow
// tone on the lower right, one small highlight on the upper left.

#include <cairo.h>

#include <string>
#include <vector>

#include "Color.h"
#include "Fonts.h"
#include "Palette.h"

namespace artgen {

struct Pt {
    double x = 0, y = 0;
};

enum class Align { Left, Center, Right };

// Outline widths of the style, in design units.
namespace line {
inline constexpr double kCharacter = 3.0;
inline constexpr double kSmall = 2.0;
inline constexpr double kButton = 4.0;
}  // namespace line

struct TextStyle {
    Font font = Font::Display;
    double size = 20;
    Color fill;
    Color outline;
    double outlineWidth = 0;  // 0 = none
    Align align = Align::Center;
    double maxWidth = 0;  // shrink the size until the text fits; 0 = no limit
};

class Canvas {
  public:
    Canvas(double width, double height, double density, const Palette& palette);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // Hands the surface to the caller (who destroys it); the canvas must not be drawn on after.
    cairo_surface_t* release();
    double w() const { return w_; }
    double h() const { return h_; }
    const Palette& pal() const { return pal_; }
    const Color& c(const std::string& name) const { return pal_[name]; }

    // --- paths (start a new path)
    void rect(double x, double y, double w, double h);
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void poly(const std::vector<Pt>& pts, bool close = true);
    void star(double cx, double cy, int points, double outer, double inner, double rotDeg = -90);
    // A smooth closed blob through the points (Catmull-Rom turned into curves).
    void blob(const std::vector<Pt>& pts);

    // --- painting the current path (each keeps the path for the next call unless said)
    void fill(const Color& c);                  // keeps the path
    void stroke(const Color& c, double width);  // keeps the path
    // The house look: base fill, shadow tone on the lower right, spot highlight, outline.
    // Clears the path.
    void body(const Color& base, double outline = line::kCharacter, bool highlight = true);
    // Same without the outline (for inner parts that sit on a body).
    void shaded(const Color& base, bool highlight = false);
    void outline(double width = line::kCharacter);  // strokes in the outline colour, keeps the path
    void newPath() { cairo_new_path(cr_); }
    void linearFill(const Color& top, const Color& bottom, double y0, double y1);  // keeps the path
    void radialFill(double cx, double cy, double r, const Color& inner, const Color& outer);  // keeps

    // --- common pieces
    void dropShadow(double cx, double cy, double rx, double ry);  // black 25 % ellipse
    void glow(double cx, double cy, double r, const Color& c);    // soft radial light
    void line(double x0, double y0, double x1, double y1, const Color& c, double width);

    // --- text; (cx, cy) is the centre of the ink box (left or right edge for those aligns)
    void text(const std::string& s, double x, double cy, const TextStyle& st);
    double textWidth(const std::string& s, Font f, double size);
    // Light text with a dark outline, the button look.
    TextStyle buttonText(double size, double maxWidth = 0) const;

    // --- transforms
    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double deg) { cairo_rotate(cr_, deg * 3.14159265358979 / 180.0); }
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
    void clipPath() { cairo_clip(cr_); }  // clips to the current path and clears it

  private:
    double w_, h_;
    const Palette& pal_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace artgen
