/*
 * Builds a path on a cairo context and paints it in separate steps that share the context's
 * current path. Shape methods replace that path; fill, stroke, shaded and the gradient fills leave
 * it in place, while body, glow, line, dropShadow and text end with it empty, so a shape must be
 * set again after those. Coordinates are design units, which the constructor's scale turns into
 * pixels.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979;

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

Canvas::Canvas(double width, double height, double density, const Palette& palette)
    : w_(width), h_(height), pal_(palette) {
    // Rounds to whole pixels: 10.25 units at density 2 give 21. The floor of 1 below keeps a zero
    // size from making an empty image.
    const int pw = static_cast<int>(std::lround(width * density));
    const int ph = static_cast<int>(std::lround(height * density));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(pw, 1), std::max(ph, 1));
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, density, density);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

cairo_surface_t* Canvas::release() {
    cairo_surface_flush(surface_);
    cairo_surface_t* s = surface_;
    // The context holds its own reference to the surface, so destroying it leaves the caller with
    // the one from creation. Nulling both members makes the destructor skip them.
    cairo_destroy(cr_);
    cr_ = nullptr;
    surface_ = nullptr;
    return s;
}

void Canvas::rect(double x, double y, double w, double h) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so corners can't cross: a 40 by 10 box with r 8
    // gets 5 and fully round ends.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its stretched points after the restore, while a later stroke gets the
    // unscaled pen and so an even width. Both radii must be nonzero, or the scale puts the context
    // into an error state.
    cairo_restore(cr_);
    cairo_close_path(cr_);
}

void Canvas::poly(const std::vector<Pt>& pts, bool close) {
    cairo_new_path(cr_);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr_, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr_, pts[i].x, pts[i].y);
    }
    if (close) cairo_close_path(cr_);
}

void Canvas::star(double cx, double cy, int points, double outer, double inner, double rotDeg) {
    std::vector<Pt> p;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate outer and inner in steps of 180 / points degrees: 5 points give 10
        // corners 36 degrees apart. A start at -90 points straight up because y runs down.
        const double a = (rotDeg + 180.0 * i / points) * kPi / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    poly(p);
}

void Canvas::blob(const std::vector<Pt>& pts) {
    cairo_new_path(cr_);
    const std::size_t n = pts.size();
    if (n < 3) return;
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        // Each segment runs from p1 to p2, with neighbours taken modulo n to close the loop. A
        // Catmull-Rom tangent is half the span between neighbours and a Bezier handle a third of
        // that, hence the 6: neighbours 12 apart put the handle 2 away.
        const Pt& p0 = pts[(i + n - 1) % n];
        const Pt& p1 = pts[i];
        const Pt& p2 = pts[(i + 1) % n];
        const Pt& p3 = pts[(i + 2) % n];
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

void Canvas::fill(const Color& c) {
    setColor(cr_, c);
    cairo_fill_preserve(cr_);
}

void Canvas::stroke(const Color& c, double width) {
    setColor(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
}

void Canvas::outline(double width) {
    stroke(pal_["outline"], width);
}

void Canvas::shaded(const Color& base, bool highlight) {
    // Saved because the clip and the shadow fill use up the current path, which a following
    // outline still needs.
    cairo_path_t* path = cairo_copy_path(cr_);
    double x0, y0, x1, y1;
    cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
    const double bw = x1 - x0, bh = y1 - y0;
    // Shadow offset: a 40 by 30 shape gets 4.8, a 100 by 100 one is held at 9.
    const double d = std::clamp(0.16 * std::min(bw, bh), 1.0, 9.0);

    setColor(cr_, base);
    cairo_fill_preserve(cr_);
    cairo_save(cr_);
    cairo_clip(cr_);
    // Shadow tone: the part of the shape not covered by itself moved up-left.
    cairo_new_path(cr_);
    // Rectangle and shifted copy are filled together by the even-odd rule, so only the area
    // outside the copy is painted, and the clip cuts that to the shape. The margin of 20 exceeds
    // the largest shift of 9, which keeps the copy inside the rectangle.
    cairo_rectangle(cr_, x0 - 20, y0 - 20, bw + 40, bh + 40);
    cairo_translate(cr_, -d, -d);
    cairo_append_path(cr_, path);
    cairo_translate(cr_, d, d);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr_, base.shadow());
    cairo_fill(cr_);
    if (highlight) {
        const double hx = x0 + bw * 0.32, hy = y0 + bh * 0.26;
        cairo_save(cr_);
        cairo_translate(cr_, hx, hy);
        cairo_rotate(cr_, -0.5);
        cairo_scale(cr_, std::max(bw * 0.16, 1.0), std::max(bh * 0.09, 0.8));
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr_);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.42);
        cairo_fill(cr_);
    }
    // Lifts the clip and the fill rule. The path isn't part of cairo's saved state, so it is put
    // back by hand.
    cairo_restore(cr_);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

void Canvas::body(const Color& base, double outlineW, bool highlight) {
    shaded(base, highlight);
    if (outlineW > 0) outline(outlineW);
    cairo_new_path(cr_);
}

void Canvas::linearFill(const Color& top, const Color& bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::radialFill(double cx, double cy, double r, const Color& inner, const Color& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::dropShadow(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    // Defined in the scaled space, so the round gradient becomes elliptical; it stays flat to 70 %
    // of the radius, then fades out.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
}

void Canvas::glow(double cx, double cy, double r, const Color& c) {
    circle(cx, cy, r);
    radialFill(cx, cy, r, c, c.alpha(0));
    cairo_new_path(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Color& c, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    setColor(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

double Canvas::textWidth(const std::string& s, Font f, double size) {
    cairo_set_font_face(cr_, fontFace(f));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    return e.x_advance;
}

void Canvas::text(const std::string& s, double x, double cy, const TextStyle& st) {
    double size = st.size;
    cairo_set_font_face(cr_, fontFace(st.font));
    cairo_text_extents_t e;
    // Shrinks by 6 % a step, 20 then 18.8, until ink plus outline fits, and gives up below 4. The
    // outline width isn't shrunk, and e ends up with the extents of the final size for the
    // placement below.
    for (;;) {
        cairo_set_font_size(cr_, size);
        cairo_text_extents(cr_, s.c_str(), &e);
        if (st.maxWidth <= 0 || e.width + st.outlineWidth <= st.maxWidth || size < 4) break;
        size *= 0.94;
    }
    // Centres the ink, not the advance: bearing 1 and width 40 at x 100 put the pen at 79 and the
    // ink on 80 to 120.
    double left = x - e.x_bearing - e.width / 2;
    if (st.align == Align::Left) left = x - e.x_bearing + st.outlineWidth / 2;
    if (st.align == Align::Right) left = x - e.x_bearing - e.width - st.outlineWidth / 2;
    const double base = cy - e.y_bearing - e.height / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, left, base);
    cairo_text_path(cr_, s.c_str());
    // Stroked first so that the fill covers the inner half of the outline and the letters keep
    // their weight.
    if (st.outlineWidth > 0) stroke(st.outline, st.outlineWidth);
    fill(st.fill);
    cairo_new_path(cr_);
}

TextStyle Canvas::buttonText(double size, double maxWidth) const {
    TextStyle st;
    st.font = Font::Display;
    st.size = size;
    st.fill = pal_["text_light"];
    st.outline = pal_["outline"];
    st.outlineWidth = std::max(2.0, size * 0.16);
    st.maxWidth = maxWidth;
    return st;
}

}  // namespace artgen
