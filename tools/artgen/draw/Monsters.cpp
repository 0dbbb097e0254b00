// The 21 monster kinds (7 per chapter theme), facing right, 3 walk frames: step, pass (2 units
// higher), step; feet on a common baseline at 10 % of the frame height.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

constexpr double kLine = line::kCharacter;

struct M {
    Canvas& c;
    int frame;
    double w, h;
    double ground() const { return h * 0.9; }
    // Frames are shown at half size, so 3 units here are a 1.5-unit bob on screen.
    double bob() const { return frame == 2 ? -3.0 : 0.0; }
    double swing() const { return frame == 1 ? 1.0 : frame == 3 ? -1.0 : 0.0; }
    const Color& col(const char* n) const { return c.c(n); }

    // The game puts its own shadow picture under every monster, so frames carry none.
    void shadow(double) {}
    void eye(double x, double y, double r) {
        c.ellipse(x, y + bob(), r, r * 1.15);
        c.body(col("m_eye"), 2, false);
        c.circle(x + r * 0.35, y + bob() + r * 0.1, r * 0.55);
        c.fill(col("m_pupil"));
        c.newPath();
        c.circle(x + r * 0.5, y + bob() - r * 0.2, r * 0.2);
        c.fill(col("white"));
        c.newPath();
    }
    void angryBrow(double x, double y, double r) {
        c.line(x - r, y + bob() - r * 1.1, x + r, y + bob() - r * 0.6, col("outline"), 2.5);
    }
    void mouth(double x, double y, double s, bool teeth = false) {
        c.newPath();
        cairo_move_to(c.cr(), x - s, y + bob());
        cairo_curve_to(c.cr(), x - s * 0.5, y + bob() + s * 0.9, x + s * 0.5, y + bob() + s * 0.9, x + s,
                       y + bob());
        cairo_close_path(c.cr());
        c.fill(col("m_mouth"));
        c.outline(2);
        c.newPath();
        if (teeth) {
            c.poly({{x - s * 0.5, y + bob()}, {x - s * 0.3, y + bob() + s * 0.4}, {x - s * 0.1, y + bob()}});
            c.fill(col("white"));
            c.newPath();
        }
    }
    void cheek(double x, double y, double r) {
        c.ellipse(x, y + bob(), r, r * 0.6);
        c.fill(col("m_cheek").alpha(0.6));
        c.newPath();
    }
    // A stubby leg from the body down to the baseline; `phase` +1 / -1 swings it.
    void leg(double x, double top, double width, double phase, const Color& base) {
        const double dx = 6 * phase * swing();
        const double foot = ground();
        c.roundRect(x + dx - width / 2, top + bob(), width, foot - top - bob(), width * 0.45);
        c.body(base.darker(0.12), 2.5, false);
        c.ellipse(x + dx + width * 0.15, foot - width * 0.25, width * 0.62, width * 0.32);
        c.body(base.darker(0.2), 2.5, false);
    }
    void bodyAt(const std::vector<Pt>& p, const Color& base, double lw = kLine) {
        std::vector<Pt> q = p;
        for (auto& pt : q) pt.y += bob();
        c.blob(q);
        c.body(base, lw);
    }
};

void slime(M& m) {
    const double w = m.w, g = m.ground();
    // No legs: the body squashes and stretches instead.
    const double sq = m.frame == 2 ? 0.92 : 1.06;
    m.shadow(w * 0.36);
    const double bw = w * 0.4 * sq, bh = m.h * 0.62 / sq;
    m.c.blob({{w / 2 - bw, g},
              {w / 2 - bw * 0.9, g - bh * 0.6},
              {w / 2 - bw * 0.3, g - bh},
              {w / 2 + bw * 0.35, g - bh * 0.98},
              {w / 2 + bw * 0.95, g - bh * 0.5},
              {w / 2 + bw, g}});
    m.c.body(m.col("m_slime"), kLine);
    const double ey = g - bh * 0.58;
    m.eye(w / 2 + bw * 0.1, ey - m.bob(), 6);
    m.eye(w / 2 + bw * 0.55, ey - m.bob(), 5.5);
    m.mouth(w / 2 + bw * 0.4, g - bh * 0.3 - m.bob(), 5);
}

void mushroom(M& m) {
    const double w = m.w, h = m.h;
    m.shadow(w * 0.3);
    const Color stem = m.col("m_mushroom_stem");
    m.leg(w * 0.4, h * 0.74, 10, 1, stem);
    m.leg(w * 0.6, h * 0.74, 10, -1, stem);
    m.bodyAt({{w * 0.3, h * 0.8}, {w * 0.28, h * 0.5}, {w * 0.72, h * 0.5}, {w * 0.7, h * 0.8}}, stem);
    m.eye(w * 0.56, h * 0.6, 5);
    m.eye(w * 0.7, h * 0.6, 4.5);
    m.mouth(w * 0.64, h * 0.7, 4);
    m.bodyAt({{w * 0.06, h * 0.5},
              {w * 0.2, h * 0.2},
              {w * 0.5, h * 0.08},
              {w * 0.8, h * 0.2},
              {w * 0.94, h * 0.5},
              {w * 0.5, h * 0.56}},
             m.col("m_mushroom_cap"));
    for (Pt p : {Pt{w * 0.3, h * 0.3}, Pt{w * 0.55, h * 0.2}, Pt{w * 0.75, h * 0.36}}) {
        m.c.circle(p.x, p.y + m.bob(), 6);
        m.c.fill(m.col("white"));
        m.c.newPath();
    }
}

void bunny(M& m) {
    const double w = m.w, h = m.h;
    const Color fur = m.col("m_bunny");
    m.shadow(w * 0.3);
    // Hops: the pass frame is the top of the jump.
    const double hop = m.frame == 2 ? -4 : 0;
    m.c.save();
    m.c.translate(0, hop);
    for (double ex : {0.46, 0.62}) {
        m.bodyAt({{w * ex - 5, h * 0.36},
                  {w * ex - 7, h * 0.12},
                  {w * ex, h * 0.02},
                  {w * ex + 7, h * 0.12},
                  {w * ex + 5, h * 0.36}},
                 fur);
    }
    m.bodyAt({{w * 0.22, h * 0.85},
              {w * 0.2, h * 0.55},
              {w * 0.45, h * 0.3},
              {w * 0.78, h * 0.4},
              {w * 0.8, h * 0.75},
              {w * 0.55, h * 0.88}},
             fur);
    m.c.circle(w * 0.18, h * 0.7 + m.bob(), 8);
    m.c.body(m.col("white"), 2.5, false);
    m.eye(w * 0.6, h * 0.5, 5);
    m.eye(w * 0.74, h * 0.5, 4.5);
    m.cheek(w * 0.76, h * 0.62, 4);
    m.c.circle(w * 0.82, h * 0.58 + m.bob(), 3);
    m.c.fill(m.col("m_cheek"));
    m.c.newPath();
    m.c.restore();
    m.c.ellipse(w * 0.35 + 4 * m.swing(), m.ground() - 4, 11, 5);
    m.c.body(fur.darker(0.15), 2.5, false);
    m.c.ellipse(w * 0.62 - 4 * m.swing(), m.ground() - 4, 11, 5);
    m.c.body(fur.darker(0.15), 2.5, false);
}

void snail(M& m) {
    const double w = m.w, h = m.h, g = m.ground();
    m.shadow(w * 0.4);
    const double stretch = m.frame == 2 ? 4 : 0;
    const Color body = m.col("m_snail_body");
    m.c.blob({{w * 0.1, g},
              {w * 0.2, g - h * 0.16},
              {w * 0.7 + stretch, g - h * 0.2},
              {w * 0.86 + stretch, g - h * 0.5},
              {w * 0.96 + stretch, g - h * 0.36},
              {w * 0.92 + stretch, g}});
    m.c.body(body, kLine);
    for (double ex : {0.8, 0.9}) {
        m.c.line(w * ex + stretch, g - h * 0.46, w * ex + stretch + 4, g - h * 0.7, m.col("outline"), 5);
        m.c.line(w * ex + stretch, g - h * 0.46, w * ex + stretch + 4, g - h * 0.7, body, 2.5);
        m.eye(w * ex + stretch + 4, g - h * 0.72 - m.bob(), 4.5);
    }
    m.c.circle(w * 0.4, g - h * 0.44, h * 0.32);
    m.c.body(m.col("m_snail_shell"), kLine);
    m.c.newPath();
    cairo_t* cr = m.c.cr();
    for (double a = 0; a < 12; a += 0.2) {
        const double r = h * 0.28 * (1 - a / 13.0);
        const double x = w * 0.4 + std::cos(a) * r, y = g - h * 0.44 + std::sin(a) * r;
        if (a == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    m.c.stroke(m.col("m_snail_shell").darker(0.35), 3);
    m.c.newPath();
}

void beetle(M& m) {
    const double w = m.w, h = m.h;
    const Color shell = m.col("m_beetle");
    m.shadow(w * 0.38);
    for (int i = 0; i < 3; ++i) {
        const double x = w * (0.28 + 0.2 * i);
        m.c.line(x, h * 0.62 + m.bob(), x + 5 * m.swing() * (i % 2 ? -1 : 1), m.ground(), m.col("outline"),
                 4);
    }
    m.bodyAt({{w * 0.72, h * 0.5},
              {w * 0.9, h * 0.42},
              {w * 0.96, h * 0.56},
              {w * 0.86, h * 0.68},
              {w * 0.72, h * 0.66}},
             m.col("outline").lighter(0.25));
    m.c.line(w * 0.86, h * 0.44 + m.bob(), w * 0.96, h * 0.22 + m.bob(), m.col("outline"), 2.5);
    m.c.line(w * 0.82, h * 0.44 + m.bob(), w * 0.84, h * 0.2 + m.bob(), m.col("outline"), 2.5);
    m.bodyAt({{w * 0.08, h * 0.66},
              {w * 0.14, h * 0.36},
              {w * 0.45, h * 0.22},
              {w * 0.72, h * 0.34},
              {w * 0.78, h * 0.66},
              {w * 0.42, h * 0.74}},
             shell);
    m.c.line(w * 0.44, h * 0.24 + m.bob(), w * 0.42, h * 0.72 + m.bob(), shell.darker(0.4), 2.5);
    m.eye(w * 0.88, h * 0.52, 4);
}

void frog(M& m) {
    const double w = m.w, h = m.h;
    const Color skin = m.col("m_frog");
    m.shadow(w * 0.4);
    m.leg(w * 0.3, h * 0.66, 14, 1, skin);
    m.leg(w * 0.66, h * 0.66, 14, -1, skin);
    m.bodyAt({{w * 0.1, h * 0.76},
              {w * 0.14, h * 0.42},
              {w * 0.5, h * 0.3},
              {w * 0.86, h * 0.42},
              {w * 0.92, h * 0.7},
              {w * 0.5, h * 0.84}},
             skin);
    m.eye(w * 0.52, h * 0.3, 8);
    m.eye(w * 0.74, h * 0.32, 7.5);
    m.c.ellipse(w * 0.5, h * 0.66 + m.bob(), w * 0.25, h * 0.12);
    m.c.fill(m.col("m_mushroom_stem").alpha(0.8));
    m.c.newPath();
    m.mouth(w * 0.72, h * 0.52, 7);
}

void boar(M& m) {
    const double w = m.w, h = m.h;
    const Color fur = m.col("m_boar");
    m.shadow(w * 0.42);
    m.leg(w * 0.22, h * 0.62, 12, -1, fur);
    m.leg(w * 0.36, h * 0.62, 12, 1, fur);
    m.leg(w * 0.6, h * 0.62, 12, -1, fur);
    m.leg(w * 0.74, h * 0.62, 12, 1, fur);
    m.bodyAt({{w * 0.06, h * 0.56},
              {w * 0.14, h * 0.3},
              {w * 0.5, h * 0.22},
              {w * 0.78, h * 0.3},
              {w * 0.84, h * 0.6},
              {w * 0.45, h * 0.72}},
             fur);
    for (int i = 0; i < 4; ++i)
        m.c.line(w * (0.24 + 0.1 * i), h * 0.24 + m.bob(), w * (0.2 + 0.1 * i), h * 0.14 + m.bob(),
                 m.col("outline"), 3);
    m.bodyAt({{w * 0.72, h * 0.36},
              {w * 0.9, h * 0.36},
              {w * 0.98, h * 0.5},
              {w * 0.88, h * 0.62},
              {w * 0.72, h * 0.6}},
             fur.lighter(0.15));
    m.c.ellipse(w * 0.94, h * 0.5 + m.bob(), 5, 6);
    m.c.body(m.col("m_cheek"), 2, false);
    m.c.poly({{w * 0.86, h * 0.58 + m.bob()}, {w * 0.9, h * 0.66 + m.bob()}, {w * 0.84, h * 0.62 + m.bob()}});
    m.c.body(m.col("white"), 1.5, false);
    m.eye(w * 0.8, h * 0.4, 4.5);
    m.angryBrow(w * 0.8, h * 0.4, 5);
}

void scorpion(M& m) {
    const double w = m.w, h = m.h;
    const Color shell = m.col("m_scorpion");
    m.shadow(w * 0.42);
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.3 + 0.12 * i);
        m.c.line(x, h * 0.7 + m.bob(), x + (i % 2 ? -4 : 4) * m.swing() - 4, m.ground(), m.col("outline"),
                 3.5);
    }
    // Tail arching over the back toward the front.
    m.c.newPath();
    cairo_move_to(m.c.cr(), w * 0.2, h * 0.64 + m.bob());
    cairo_curve_to(m.c.cr(), w * 0.0, h * 0.3, w * 0.2, h * 0.02, w * 0.46, h * 0.16 + m.bob());
    m.c.stroke(m.col("outline"), 15);
    m.c.stroke(shell, 10);
    m.c.newPath();
    m.c.poly({{w * 0.44, h * 0.1 + m.bob()}, {w * 0.58, h * 0.2 + m.bob()}, {w * 0.44, h * 0.24 + m.bob()}});
    m.c.body(shell.darker(0.3), 2);
    m.bodyAt({{w * 0.16, h * 0.72},
              {w * 0.22, h * 0.54},
              {w * 0.6, h * 0.5},
              {w * 0.8, h * 0.6},
              {w * 0.74, h * 0.76},
              {w * 0.4, h * 0.8}},
             shell);
    for (double y : {0.5, 0.68}) {
        m.c.line(w * 0.74, h * 0.62 + m.bob(), w * 0.9, h * y + m.bob(), m.col("outline"), 6);
        m.c.circle(w * 0.92, h * y + m.bob(), 6);
        m.c.body(shell.darker(0.1), 2.5);
    }
    m.eye(w * 0.68, h * 0.54, 4);
}

void cactus(M& m) {
    const double w = m.w, h = m.h;
    const Color green = m.col("m_cactus");
    m.leg(w * 0.4, h * 0.82, 10, 1, green);
    m.leg(w * 0.6, h * 0.82, 10, -1, green);
    // Arms bent upward at the elbow, swinging with the step; drawn behind the trunk.
    auto arm = [&](double side, double y, double lift) {
        const double x0 = w * 0.5 + side * w * 0.18, x1 = w * 0.5 + side * w * 0.4;
        m.c.newPath();
        cairo_move_to(m.c.cr(), x0, y + m.bob());
        cairo_line_to(m.c.cr(), x1, y + m.bob());
        cairo_line_to(m.c.cr(), x1, y + m.bob() - h * 0.14 - lift);
        m.c.stroke(m.col("outline"), 13);
        m.c.stroke(green, 8);
        m.c.newPath();
    };
    arm(-1, h * 0.5, 3 * m.swing());
    arm(1, h * 0.44, -3 * m.swing());
    m.bodyAt({{w * 0.28, h * 0.84},
              {w * 0.26, h * 0.3},
              {w * 0.5, h * 0.1},
              {w * 0.74, h * 0.3},
              {w * 0.72, h * 0.84}},
             green);
    for (int i = 0; i < 3; ++i)
        m.c.line(w * (0.38 + 0.12 * i), h * 0.26 + m.bob(), w * (0.38 + 0.12 * i), h * 0.76 + m.bob(),
                 green.darker(0.25), 1.5);
    m.c.star(w * 0.5, h * 0.1 + m.bob(), 6, 9, 4);
    m.c.body(m.col("meadow_flower_a"), 2);
    m.eye(w * 0.52, h * 0.4, 5);
    m.eye(w * 0.66, h * 0.4, 4.5);
    m.mouth(w * 0.6, h * 0.52, 5, true);
}

void mummy(M& m) {
    const double w = m.w, h = m.h;
    const Color cloth = m.col("m_mummy");
    m.leg(w * 0.4, h * 0.66, 13, 1, cloth);
    m.leg(w * 0.58, h * 0.66, 13, -1, cloth);
    // The back arm, then the body, then the front arm, both reaching forward.
    auto arm = [&](double y, const Color& col) {
        m.c.newPath();
        cairo_move_to(m.c.cr(), w * 0.5, y + m.bob());
        cairo_line_to(m.c.cr(), w * 0.9, y + m.bob() + 4);
        m.c.stroke(m.col("outline"), 12);
        m.c.stroke(col, 7);
        m.c.newPath();
        m.c.line(w * 0.88, y + m.bob() + 4, w * 0.92, y + m.bob() + 14 + 3 * m.swing(), col.darker(0.2), 2.5);
    };
    arm(h * 0.4 - 3 * m.swing(), cloth.darker(0.12));
    m.bodyAt({{w * 0.28, h * 0.72},
              {w * 0.26, h * 0.22},
              {w * 0.5, h * 0.08},
              {w * 0.72, h * 0.2},
              {w * 0.72, h * 0.72}},
             cloth);
    for (int i = 0; i < 6; ++i)
        m.c.line(w * 0.28, h * (0.26 + 0.08 * i) + m.bob(), w * 0.72, h * (0.22 + 0.08 * i) + m.bob(),
                 cloth.darker(0.25), 2);
    // One eye glows through a gap in the wrappings.
    m.c.roundRect(w * 0.5, h * 0.19 + m.bob(), w * 0.22, 9, 4);
    m.c.fill(m.col("outline"));
    m.c.newPath();
    m.c.glow(w * 0.62, h * 0.19 + m.bob() + 4.5, 7, m.col("fire_core").alpha(0.8));
    m.c.circle(w * 0.62, h * 0.19 + m.bob() + 4.5, 3);
    m.c.fill(m.col("fire_core"));
    m.c.newPath();
    arm(h * 0.46 + 3 * m.swing(), cloth);
}

void lizard(M& m) {
    const double w = m.w, h = m.h;
    const Color skin = m.col("m_lizard");
    m.shadow(w * 0.44);
    m.leg(w * 0.32, h * 0.6, 9, 1, skin);
    m.leg(w * 0.62, h * 0.6, 9, -1, skin);
    m.c.newPath();
    cairo_move_to(m.c.cr(), w * 0.3, h * 0.62 + m.bob());
    cairo_curve_to(m.c.cr(), w * 0.1, h * 0.62, w * 0.04, h * (0.7 + 0.05 * m.swing()), w * 0.02, h * 0.5);
    m.c.stroke(m.col("outline"), 11);
    m.c.stroke(skin, 7);
    m.c.newPath();
    m.bodyAt({{w * 0.22, h * 0.66},
              {w * 0.28, h * 0.44},
              {w * 0.7, h * 0.42},
              {w * 0.98, h * 0.5},
              {w * 0.92, h * 0.66},
              {w * 0.5, h * 0.72}},
             skin);
    for (int i = 0; i < 4; ++i) {
        m.c.circle(w * (0.34 + 0.1 * i), h * 0.5 + m.bob(), 3);
        m.c.fill(skin.darker(0.3));
        m.c.newPath();
    }
    m.eye(w * 0.82, h * 0.46, 4.5);
}

void scarab(M& m) {
    const double w = m.w, h = m.h;
    const Color shell = m.col("m_scarab");
    m.shadow(w * 0.4);
    for (int i = 0; i < 3; ++i)
        m.c.line(w * (0.3 + 0.18 * i), h * 0.66 + m.bob(),
                 w * (0.3 + 0.18 * i) + (i % 2 ? 5 : -5) * m.swing(), m.ground(), m.col("outline"), 4);
    m.bodyAt({{w * 0.08, h * 0.66},
              {w * 0.16, h * 0.3},
              {w * 0.5, h * 0.18},
              {w * 0.8, h * 0.32},
              {w * 0.84, h * 0.64},
              {w * 0.45, h * 0.76}},
             shell);
    m.c.star(w * 0.46, h * 0.46 + m.bob(), 6, 12, 5);
    m.c.body(m.col("gold"), 2);
    m.bodyAt({{w * 0.78, h * 0.4}, {w * 0.96, h * 0.44}, {w * 0.96, h * 0.62}, {w * 0.8, h * 0.66}},
             shell.darker(0.2));
    m.c.poly({{w * 0.9, h * 0.42 + m.bob()}, {w * 0.98, h * 0.2 + m.bob()}, {w * 0.94, h * 0.44 + m.bob()}});
    m.c.body(m.col("gold"), 2);
    m.eye(w * 0.88, h * 0.52, 4);
}

void vulture(M& m) {
    const double w = m.w, h = m.h;
    const Color feather = m.col("m_vulture");
    m.shadow(w * 0.3);
    m.c.line(w * 0.42 + 4 * m.swing(), h * 0.66, w * 0.42 + 4 * m.swing(), m.ground(), m.col("outline"), 5);
    m.c.line(w * 0.56 - 4 * m.swing(), h * 0.66, w * 0.56 - 4 * m.swing(), m.ground(), m.col("outline"), 5);
    m.c.line(w * 0.42 + 4 * m.swing(), h * 0.66, w * 0.42 + 4 * m.swing(), m.ground(), m.col("orange"), 2.5);
    m.c.line(w * 0.56 - 4 * m.swing(), h * 0.66, w * 0.56 - 4 * m.swing(), m.ground(), m.col("orange"), 2.5);
    m.bodyAt({{w * 0.14, h * 0.5},
              {w * 0.3, h * 0.3},
              {w * 0.6, h * 0.32},
              {w * 0.72, h * 0.52},
              {w * 0.6, h * 0.72},
              {w * 0.3, h * 0.72}},
             feather);
    m.bodyAt({{w * 0.1, h * 0.46},
              {w * 0.3, h * 0.38},
              {w * 0.52, h * 0.5},
              {w * 0.3, h * 0.64},
              {w * 0.04, h * 0.62}},
             feather.darker(0.2));
    m.c.line(w * 0.62, h * 0.4 + m.bob(), w * 0.74, h * 0.22 + m.bob(), m.col("outline"), 9);
    m.c.line(w * 0.62, h * 0.4 + m.bob(), w * 0.74, h * 0.22 + m.bob(), m.col("m_cheek"), 5);
    m.bodyAt({{w * 0.66, h * 0.18},
              {w * 0.78, h * 0.1},
              {w * 0.88, h * 0.16},
              {w * 0.86, h * 0.28},
              {w * 0.7, h * 0.28}},
             m.col("m_cheek"));
    m.c.poly(
        {{w * 0.86, h * 0.16 + m.bob()}, {w * 0.98, h * 0.22 + m.bob()}, {w * 0.86, h * 0.26 + m.bob()}});
    m.c.body(m.col("yellow"), 2);
    m.eye(w * 0.8, h * 0.18, 3.5);
}

void sandGolem(M& m) {
    const double w = m.w, h = m.h;
    const Color rock = m.col("m_golem");
    m.shadow(w * 0.4);
    m.leg(w * 0.34, h * 0.7, 18, 1, rock);
    m.leg(w * 0.64, h * 0.7, 18, -1, rock);
    m.c.roundRect(w * 0.16, h * 0.24 + m.bob(), w * 0.68, h * 0.5, 12);
    m.c.body(rock, kLine);
    m.c.roundRect(w * 0.34, h * 0.06 + m.bob(), w * 0.4, h * 0.22, 8);
    m.c.body(rock.lighter(0.1), kLine);
    m.c.roundRect(w * 0.74, h * 0.3 + m.bob() + 4 * m.swing(), w * 0.2, h * 0.36, 8);
    m.c.body(rock.darker(0.1), kLine);
    m.c.roundRect(w * 0.06, h * 0.3 + m.bob() - 4 * m.swing(), w * 0.18, h * 0.34, 8);
    m.c.body(rock.darker(0.1), kLine);
    m.c.line(w * 0.3, h * 0.4 + m.bob(), w * 0.44, h * 0.56 + m.bob(), rock.darker(0.4), 2.5);
    for (double ex : {0.5, 0.64}) {
        m.c.glow(w * ex, h * 0.16 + m.bob(), 7, m.col("fire_core").alpha(0.8));
        m.c.circle(w * ex, h * 0.16 + m.bob(), 3);
        m.c.fill(m.col("fire_core"));
        m.c.newPath();
    }
}

void penguin(M& m) {
    const double w = m.w, h = m.h;
    m.shadow(w * 0.32);
    // Waddles: the whole body tilts with the step.
    m.c.save();
    m.c.translate(w / 2, m.ground());
    m.c.rotate(-6 * m.swing());
    m.c.translate(-w / 2, -m.ground());
    m.c.ellipse(w * 0.4, m.ground() - 3, 10, 5);
    m.c.body(m.col("orange"), 2.5, false);
    m.c.ellipse(w * 0.62, m.ground() - 3, 10, 5);
    m.c.body(m.col("orange"), 2.5, false);
    m.bodyAt({{w * 0.2, h * 0.82},
              {w * 0.18, h * 0.4},
              {w * 0.42, h * 0.12},
              {w * 0.72, h * 0.2},
              {w * 0.82, h * 0.6},
              {w * 0.7, h * 0.86}},
             m.col("m_penguin"));
    m.bodyAt({{w * 0.4, h * 0.82},
              {w * 0.36, h * 0.5},
              {w * 0.56, h * 0.3},
              {w * 0.74, h * 0.5},
              {w * 0.7, h * 0.82}},
             m.col("white"), 0);
    m.c.poly({{w * 0.72, h * 0.3 + m.bob()}, {w * 0.92, h * 0.36 + m.bob()}, {w * 0.72, h * 0.42 + m.bob()}});
    m.c.body(m.col("orange"), 2);
    m.eye(w * 0.62, h * 0.3, 4.5);
    m.cheek(w * 0.66, h * 0.42, 4);
    m.c.restore();
}

void snowman(M& m) {
    const double w = m.w, h = m.h;
    const Color snow = m.col("m_snowman");
    m.shadow(w * 0.34);
    const double hop = m.frame == 2 ? -3 : 0;
    m.c.save();
    m.c.translate(0, hop);
    m.c.circle(w * 0.5, h * 0.66, w * 0.34);
    m.c.body(snow, kLine);
    m.c.circle(w * 0.52, h * 0.3, w * 0.24);
    m.c.body(snow, kLine);
    m.c.roundRect(w * 0.26, h * 0.4, w * 0.52, 8, 4);
    m.c.body(m.col("red"), 2.5);
    m.c.poly({{w * 0.64, h * 0.3}, {w * 0.98, h * 0.34}, {w * 0.64, h * 0.38}});
    m.c.body(m.col("orange"), 2);
    m.eye(w * 0.54, h * 0.24, 3.8);
    m.eye(w * 0.68, h * 0.24, 3.4);
    m.c.roundRect(w * 0.32, h * 0.02, w * 0.36, h * 0.1, 2);
    m.c.body(m.col("m_penguin"), 2.5);
    m.c.restore();
    m.c.line(w * 0.2, h * 0.56 + hop, w * 0.02, h * 0.42 + hop + 4 * m.swing(), m.col("meadow_trunk"), 3.5);
}

void iceBat(M& m) {
    const double w = m.w, h = m.h;
    const Color skin = m.col("m_bat");
    // Flies: the wings beat up, level and down over the three frames.
    const double flap = m.frame == 1 ? -1 : m.frame == 2 ? 0 : 1;
    const double cy = h * 0.46;
    for (int side : {-1, 1}) {
        const double tipY = cy - h * 0.3 * (-flap) * 1.0;
        m.c.poly({{w * 0.5, cy},
                  {w * 0.5 + side * w * 0.46, tipY},
                  {w * 0.5 + side * w * 0.36, cy + h * 0.1},
                  {w * 0.5 + side * w * 0.22, cy + h * 0.04},
                  {w * 0.5 + side * w * 0.12, cy + h * 0.16}});
        m.c.body(skin.darker(0.15), 2.5);
    }
    m.c.circle(w * 0.52, cy, h * 0.22);
    m.c.body(skin, kLine);
    m.c.poly({{w * 0.4, cy - h * 0.16}, {w * 0.44, cy - h * 0.34}, {w * 0.5, cy - h * 0.2}});
    m.c.body(skin, 2);
    m.c.poly({{w * 0.58, cy - h * 0.18}, {w * 0.64, cy - h * 0.36}, {w * 0.68, cy - h * 0.14}});
    m.c.body(skin, 2);
    m.eye(w * 0.56, cy - 2, 4.5);
    m.eye(w * 0.68, cy - 2, 4);
    m.c.poly({{w * 0.6, cy + 8}, {w * 0.62, cy + 13}, {w * 0.64, cy + 8}});
    m.c.fill(m.col("white"));
    m.c.newPath();
}

void yeti(M& m) {
    const double w = m.w, h = m.h;
    const Color fur = m.col("m_yeti");
    m.shadow(w * 0.4);
    m.leg(w * 0.36, h * 0.7, 18, 1, fur);
    m.leg(w * 0.62, h * 0.7, 18, -1, fur);
    m.bodyAt({{w * 0.14, h * 0.74},
              {w * 0.14, h * 0.3},
              {w * 0.4, h * 0.1},
              {w * 0.74, h * 0.14},
              {w * 0.88, h * 0.42},
              {w * 0.84, h * 0.76},
              {w * 0.5, h * 0.82}},
             fur);
    m.c.roundRect(w * 0.76, h * 0.36 + m.bob() + 4 * m.swing(), w * 0.18, h * 0.38, 9);
    m.c.body(fur.darker(0.05), kLine);
    m.bodyAt({{w * 0.5, h * 0.2}, {w * 0.8, h * 0.2}, {w * 0.82, h * 0.44}, {w * 0.52, h * 0.46}},
             m.col("snow_ice"), 2.5);
    m.eye(w * 0.6, h * 0.28, 4.5);
    m.eye(w * 0.74, h * 0.28, 4.2);
    m.angryBrow(w * 0.67, h * 0.27, 7);
    m.mouth(w * 0.68, h * 0.38, 6, true);
    m.c.poly({{w * 0.34, h * 0.16 + m.bob()}, {w * 0.28, h * 0.0 + m.bob()}, {w * 0.42, h * 0.12 + m.bob()}});
    m.c.body(m.col("panel_cream"), 2);
}

void polarBear(M& m) {
    const double w = m.w, h = m.h;
    const Color fur = m.col("m_bear");
    m.shadow(w * 0.44);
    m.leg(w * 0.2, h * 0.6, 14, -1, fur);
    m.leg(w * 0.34, h * 0.6, 14, 1, fur);
    m.leg(w * 0.58, h * 0.6, 14, -1, fur);
    m.leg(w * 0.72, h * 0.6, 14, 1, fur);
    m.bodyAt({{w * 0.06, h * 0.56},
              {w * 0.12, h * 0.3},
              {w * 0.5, h * 0.24},
              {w * 0.76, h * 0.3},
              {w * 0.82, h * 0.62},
              {w * 0.44, h * 0.72}},
             fur);
    m.bodyAt({{w * 0.7, h * 0.34},
              {w * 0.84, h * 0.22},
              {w * 0.98, h * 0.38},
              {w * 0.94, h * 0.52},
              {w * 0.74, h * 0.54}},
             fur);
    m.c.circle(w * 0.78, h * 0.22 + m.bob(), 5);
    m.c.body(fur, 2.5);
    m.c.circle(w * 0.97, h * 0.4 + m.bob(), 3.5);
    m.c.fill(m.col("outline"));
    m.c.newPath();
    m.eye(w * 0.86, h * 0.34, 3.8);
    // A woolly scarf round the neck.
    m.c.roundRect(w * 0.68, h * 0.3 + m.bob(), 9, h * 0.3, 4);
    m.c.body(m.col("red"), 2);
}

void iceGolem(M& m) {
    const double w = m.w, h = m.h;
    const Color ice = m.col("m_icegolem");
    m.shadow(w * 0.4);
    m.leg(w * 0.36, h * 0.7, 18, 1, ice);
    m.leg(w * 0.62, h * 0.7, 18, -1, ice);
    m.c.poly({{w * 0.16, h * 0.7 + m.bob()},
              {w * 0.2, h * 0.3 + m.bob()},
              {w * 0.5, h * 0.18 + m.bob()},
              {w * 0.8, h * 0.3 + m.bob()},
              {w * 0.84, h * 0.7 + m.bob()}});
    m.c.body(ice, kLine);
    for (double x : {0.3, 0.5, 0.7}) {
        m.c.poly(
            {{w * x - 7, h * 0.24 + m.bob()}, {w * x, h * 0.02 + m.bob()}, {w * x + 7, h * 0.24 + m.bob()}});
        m.c.body(ice.lighter(0.3), 2.5);
    }
    m.c.poly({{w * 0.8, h * 0.34 + m.bob()},
              {w * 0.98, h * 0.44 + m.bob() + 4 * m.swing()},
              {w * 0.86, h * 0.66 + m.bob()}});
    m.c.body(ice.darker(0.1), kLine);
    m.c.glow(w * 0.62, h * 0.4 + m.bob(), 10, m.col("white").alpha(0.9));
    m.eye(w * 0.62, h * 0.4, 5);
}

void frostDragon(M& m) {
    const double w = m.w, h = m.h;
    const Color scale = m.col("m_dragon");
    m.shadow(w * 0.44);
    const double flap = m.frame == 2 ? -8 : 0;
    m.c.poly({{w * 0.36, h * 0.4 + m.bob()},
              {w * 0.14, h * 0.06 + flap},
              {w * 0.3, h * 0.16 + flap},
              {w * 0.4, h * 0.08 + flap},
              {w * 0.5, h * 0.38 + m.bob()}});
    m.c.body(scale.lighter(0.25), 2.5);
    m.leg(w * 0.3, h * 0.62, 13, 1, scale);
    m.leg(w * 0.58, h * 0.62, 13, -1, scale);
    m.c.newPath();
    cairo_move_to(m.c.cr(), w * 0.2, h * 0.62 + m.bob());
    cairo_curve_to(m.c.cr(), w * 0.04, h * 0.7, w * 0.02, h * (0.5 + 0.05 * m.swing()), w * 0.06, h * 0.4);
    m.c.stroke(m.col("outline"), 12);
    m.c.stroke(scale, 8);
    m.c.newPath();
    m.bodyAt({{w * 0.16, h * 0.62},
              {w * 0.24, h * 0.38},
              {w * 0.56, h * 0.34},
              {w * 0.74, h * 0.44},
              {w * 0.7, h * 0.68},
              {w * 0.4, h * 0.74}},
             scale);
    m.bodyAt({{w * 0.6, h * 0.4},
              {w * 0.7, h * 0.2},
              {w * 0.86, h * 0.18},
              {w * 0.99, h * 0.3},
              {w * 0.92, h * 0.4},
              {w * 0.72, h * 0.46}},
             scale.lighter(0.08));
    m.c.poly(
        {{w * 0.72, h * 0.22 + m.bob()}, {w * 0.68, h * 0.04 + m.bob()}, {w * 0.78, h * 0.18 + m.bob()}});
    m.c.body(m.col("snow_white"), 2);
    m.eye(w * 0.84, h * 0.26, 4.5);
    m.angryBrow(w * 0.84, h * 0.26, 5);
    m.c.poly({{w * 0.3, h * 0.36 + m.bob()},
              {w * 0.36, h * 0.26 + m.bob()},
              {w * 0.42, h * 0.35 + m.bob()},
              {w * 0.48, h * 0.26 + m.bob()},
              {w * 0.54, h * 0.35 + m.bob()}});
    m.c.body(m.col("snow_white"), 2);
}

}  // namespace

void monsterBox(int id, double& w, double& h) {
    static const double sizes[22][2] = {{0, 0},     {84, 76},   {80, 96},   {84, 100}, {100, 80}, {96, 80},
                                        {92, 84},   {110, 100}, {110, 80},  {80, 110}, {84, 110}, {116, 76},
                                        {100, 84},  {96, 100},  {112, 116}, {80, 96},  {84, 110}, {110, 84},
                                        {110, 120}, {120, 100}, {112, 120}, {128, 112}};
    const int i = id >= 1 && id <= 21 ? id : 1;
    w = sizes[i][0];
    h = sizes[i][1];
}

void drawMonster(Canvas& c, int id, int frame, double w, double h) {
    M m{c, frame, w, h};
    switch (id) {
        case 1:
            slime(m);
            break;
        case 2:
            mushroom(m);
            break;
        case 3:
            bunny(m);
            break;
        case 4:
            snail(m);
            break;
        case 5:
            beetle(m);
            break;
        case 6:
            frog(m);
            break;
        case 7:
            boar(m);
            break;
        case 8:
            scorpion(m);
            break;
        case 9:
            cactus(m);
            break;
        case 10:
            mummy(m);
            break;
        case 11:
            lizard(m);
            break;
        case 12:
            scarab(m);
            break;
        case 13:
            vulture(m);
            break;
        case 14:
            sandGolem(m);
            break;
        case 15:
            penguin(m);
            break;
        case 16:
            snowman(m);
            break;
        case 17:
            iceBat(m);
            break;
        case 18:
            yeti(m);
            break;
        case 19:
            polarBear(m);
            break;
        case 20:
            iceGolem(m);
            break;
        default:
            frostDragon(m);
            break;
    }
}

namespace {

void monster(Canvas& c, const Item& it) {
    drawMonster(c, it.integer("monster", 1), it.integer("frame", 1), c.w(), c.h());
}

}  // namespace

void addMonsterRecipes(Recipes& r) {
    r.add("monster", monster);
}

}  // namespace artgen
