// The 21 monster kinds (7 per chapter theme), facing right, 3 walk frames: step, pass (2 units
// higher), step; feet on a common baseline at 10 % of the frame height.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// The heavy outline width for the main body shapes. It is the default of bodyAt and is passed by
// hand where a body is drawn straight on the canvas. Small parts such as legs, eyes and claws use
// thinner widths of their own.
constexpr double kLine = line::kCharacter;

// State for drawing one frame, plus the parts the monsters share. The helpers take y positions for
// the resting pose and add bob() themselves. Code that draws straight on the canvas has to add
// bob() by hand, or its part stays behind when the body rises.
struct M {
    Canvas& c;
    int frame;
    double w, h;
    // The y of the baseline. y grows downward, so points above the ground are written as ground()
    // minus something. For a 76-high frame it is 68.4.
    double ground() const { return h * 0.9; }
    // Frames are shown at half size, so 3 units here are a 1.5-unit bob on screen.
    double bob() const { return frame == 2 ? -3.0 : 0.0; }
    // The stride: +1 in frame 1, -1 in frame 3 and 0 otherwise. Multiplying an offset by it
    // mirrors the two step frames around the pass pose, and flipping the sign makes two limbs move
    // against each other.
    double swing() const { return frame == 1 ? 1.0 : frame == 3 ? -1.0 : 0.0; }
    // Looks a palette colour up on the canvas by name and hands back a reference, not a copy. The
    // monster functions copy the ones they reuse into a local Color.
    const Color& col(const char* n) const { return c.c(n); }

    // The game puts its own shadow picture under every monster, so frames carry none.
    void shadow(double) {}
    // Takes the resting y and adds the bob. The pupil sits 0.35 r right of the centre with radius
    // 0.55 r, so it reaches 0.9 r and stays inside the white while looking the way the monster
    // faces. The small white highlight goes on last, over the pupil.
    void eye(double x, double y, double r) {
        c.ellipse(x, y + bob(), r, r * 1.15);
        c.body(col("m_eye"), 2, false);
        c.circle(x + r * 0.35, y + bob() + r * 0.1, r * 0.55);
        c.fill(col("m_pupil"));
        // Drops the pupil's path. mouth() fills and then outlines one path, so a fill leaves its
        // path in place, and without this the next circle would be added to the old shape.
        c.newPath();
        c.circle(x + r * 0.5, y + bob() - r * 0.2, r * 0.2);
        c.fill(col("white"));
        c.newPath();
    }
    // The left end is 1.1 r above the eye centre and the right end 0.6 r above, so the brow slopes
    // down toward the front and reads as a frown. Call it after eye() so that it lies on top.
    void angryBrow(double x, double y, double r) {
        c.line(x - r, y + bob() - r * 1.1, x + r, y + bob() - r * 0.6, col("outline"), 2.5);
    }
    // `s` is half the width. The top edge is straight and the lower one is a curve whose control
    // points hang 0.9 s down, which makes it about 0.675 s deep: s = 5 gives a mouth 10 wide and
    // 3.4 deep. `teeth` adds one tooth, in the left half.
    void mouth(double x, double y, double s, bool teeth = false) {
        c.newPath();
        cairo_move_to(c.cr(), x - s, y + bob());
        cairo_curve_to(c.cr(), x - s * 0.5, y + bob() + s * 0.9, x + s * 0.5, y + bob() + s * 0.9, x + s,
                       y + bob());
        cairo_close_path(c.cr());
        c.fill(col("m_mouth"));
        // Works on the path that was just filled, so it must come before newPath.
        c.outline(2);
        c.newPath();
        if (teeth) {
            c.poly({{x - s * 0.5, y + bob()}, {x - s * 0.3, y + bob() + s * 0.4}, {x - s * 0.1, y + bob()}});
            c.fill(col("white"));
            c.newPath();
        }
    }
    // Drawn at 60 % opacity so the fur or feathers underneath still tint it. Like eye(), it takes
    // the resting y.
    void cheek(double x, double y, double r) {
        c.ellipse(x, y + bob(), r, r * 0.6);
        c.fill(col("m_cheek").alpha(0.6));
        c.newPath();
    }
    // A stubby leg from the body down to the baseline; `phase` +1 / -1 swings it.
    void leg(double x, double top, double width, double phase, const Color& base) {
        // The stride is 6 units each way: a leg with phase 1 stands 6 to the right in frame 1, in
        // the middle in frame 2 and 6 to the left in frame 3. A leg with phase -1 does the
        // opposite.
        const double dx = 6 * phase * swing();
        const double foot = ground();
        // The top follows the body while the foot stays on the baseline, so in the pass frame the
        // leg grows 3 units longer instead of lifting off. Legs are drawn before the body, which
        // then hides their upper ends.
        c.roundRect(x + dx - width / 2, top + bob(), width, foot - top - bob(), width * 0.45);
        c.body(base.darker(0.12), 2.5, false);
        // The foot is shifted right by 0.15 of the width so that the toe points forward. Its lower
        // edge lands 0.07 of the width below the baseline, about 1 unit for a 14-wide leg.
        c.ellipse(x + dx + width * 0.15, foot - width * 0.25, width * 0.62, width * 0.32);
        c.body(base.darker(0.2), 2.5, false);
    }
    // Draws a smooth body through points given for the resting pose. The bob is added to a copy
    // because the list comes in as const, so callers must not add it themselves or the part would
    // rise twice as far.
    void bodyAt(const std::vector<Pt>& p, const Color& base, double lw = kLine) {
        std::vector<Pt> q = p;
        for (auto& pt : q) pt.y += bob();
        c.blob(q);
        c.body(base, lw);
    }
};

// Built from the baseline upward: the two end points lie on the ground and the others are g minus
// a share of the height, so squashing moves the top and leaves the base in place. The stride is
// not used, so frames 1 and 3 come out the same.
void slime(M& m) {
    const double w = m.w, g = m.ground();
    // No legs: the body squashes and stretches instead.
    const double sq = m.frame == 2 ? 0.92 : 1.06;
    m.shadow(w * 0.36);
    // Width is multiplied by sq and height divided by it, so their product stays constant and the
    // slime seems to keep its volume. At 84 by 76 the half-width and height are about 35.6 and
    // 44.5 in the step frames, 30.9 and 51.2 in the pass frame.
    const double bw = w * 0.4 * sq, bh = m.h * 0.62 / sq;
    m.c.blob({{w / 2 - bw, g},
              {w / 2 - bw * 0.9, g - bh * 0.6},
              {w / 2 - bw * 0.3, g - bh},
              {w / 2 + bw * 0.35, g - bh * 0.98},
              {w / 2 + bw * 0.95, g - bh * 0.5},
              {w / 2 + bw, g}});
    m.c.body(m.col("m_slime"), kLine);
    const double ey = g - bh * 0.58;
    // This body does not bob, but eye() and mouth() add the bob. Subtracting it here cancels that,
    // so the face follows the squash alone and does not slide up the body in frame 2.
    m.eye(w / 2 + bw * 0.1, ey - m.bob(), 6);
    m.eye(w / 2 + bw * 0.55, ey - m.bob(), 5.5);
    m.mouth(w / 2 + bw * 0.4, g - bh * 0.3 - m.bob(), 5);
}

// Painted from back to front: legs, stem, face, then the cap, whose lower rim has to cover the top
// of the stem.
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
    // The spots are placed in canvas units and drawn straight on the canvas, so the bob is added
    // by hand to keep them on the moving cap.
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
    // The hop is a canvas shift and comes on top of the bob in the helpers, so the body rises 4 +
    // 3 = 7 units in the pass frame. Everything up to the matching restore moves with it.
    m.c.save();
    m.c.translate(0, hop);
    // The ears go first so that the head part of the body covers their lower ends.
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
    // Ends the hop before the feet are drawn, which keeps them on the ground while the body leaps
    // above them. Moving the feet inside the shifted block would lift the whole rabbit.
    m.c.restore();
    // The two feet slide 4 units in opposite directions in the step frames and stand at their
    // middle positions in the pass frame.
    m.c.ellipse(w * 0.35 + 4 * m.swing(), m.ground() - 4, 11, 5);
    m.c.body(fur.darker(0.15), 2.5, false);
    m.c.ellipse(w * 0.62 - 4 * m.swing(), m.ground() - 4, 11, 5);
    m.c.body(fur.darker(0.15), 2.5, false);
}

// Creeps rather than bobs: the two tail points stay fixed and the front four move 4 units ahead in
// the pass frame. Positions are measured up from the ground, and the shell does not move at all.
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
        // A wide dark line with a narrower body-coloured one on the same points gives an outlined
        // stalk: widths 5 and 2.5 leave a rim of 1.25 on each side. The dark line has to come
        // first.
        m.c.line(w * ex + stretch, g - h * 0.46, w * ex + stretch + 4, g - h * 0.7, m.col("outline"), 5);
        m.c.line(w * ex + stretch, g - h * 0.46, w * ex + stretch + 4, g - h * 0.7, body, 2.5);
        // Takes the bob out again because the stalk has none; otherwise the eye would lift off its
        // tip in the pass frame.
        m.eye(w * ex + stretch + 4, g - h * 0.72 - m.bob(), 4.5);
    }
    m.c.circle(w * 0.4, g - h * 0.44, h * 0.32);
    m.c.body(m.col("m_snail_shell"), kLine);
    m.c.newPath();
    cairo_t* cr = m.c.cr();
    // Traces the shell spiral as about 60 short segments over 12 radians, a little under two
    // turns. Dividing by 13, more than the last angle, keeps the radius above zero: with h = 80 it
    // shrinks from 22.4 to about 2. It starts at 0.28 h, inside the shell's 0.32 h edge.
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
    // The upper end of a leg bobs with the body while the foot stays on the ground. The middle leg
    // swings against the outer two: in frame 1 the outer feet move 5 right and the middle one 5
    // left.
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
    // The shell is drawn after the head and feelers so that its front edge overlaps the back of
    // the head, tucking the head in underneath.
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
    // The eyes are centred on the top edge of the body, so about half of each stands above the
    // head. They must follow the body, or its fill would cover their lower halves.
    m.eye(w * 0.52, h * 0.3, 8);
    m.eye(w * 0.74, h * 0.32, 7.5);
    // A see-through belly patch that lets some of the skin colour show. It goes under the mouth,
    // which is drawn later.
    m.c.ellipse(w * 0.5, h * 0.66 + m.bob(), w * 0.25, h * 0.12);
    m.c.fill(m.col("m_mushroom_stem").alpha(0.8));
    m.c.newPath();
    m.mouth(w * 0.72, h * 0.52, 7);
}

void boar(M& m) {
    const double w = m.w, h = m.h;
    const Color fur = m.col("m_boar");
    m.shadow(w * 0.42);
    // Neighbouring legs have opposite phases, so the first and third move together and the second
    // and fourth move against them. polarBear uses the same gait.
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
    // Four bristles along the back, 0.1 w apart. Each starts near the top edge of the body and
    // leans backward as it rises, from 0.24 w to 0.2 w for the first.
    for (int i = 0; i < 4; ++i)
        m.c.line(w * (0.24 + 0.1 * i), h * 0.24 + m.bob(), w * (0.2 + 0.1 * i), h * 0.14 + m.bob(),
                 m.col("outline"), 3);
    m.bodyAt({{w * 0.72, h * 0.36},
              {w * 0.9, h * 0.36},
              {w * 0.98, h * 0.5},
              {w * 0.88, h * 0.62},
              {w * 0.72, h * 0.6}},
             fur.lighter(0.15));
    m.c.poly(
        {{w * 0.74, h * 0.38 + m.bob()}, {w * 0.76, h * 0.22 + m.bob()}, {w * 0.84, h * 0.36 + m.bob()}});
    m.c.body(fur.darker(0.1), 2.5);
    // The snout disc goes over the head, and the two nostrils, 2 units above and below its centre,
    // go over the disc.
    m.c.ellipse(w * 0.94, h * 0.5 + m.bob(), 5, 6);
    m.c.body(m.col("m_cheek"), 2, false);
    for (double dy : {-2.0, 2.0}) {
        m.c.ellipse(w * 0.95, h * 0.5 + m.bob() + dy, 1.1, 1.5);
        m.c.fill(m.col("m_mouth"));
        m.c.newPath();
    }
    m.c.poly({{w * 0.86, h * 0.58 + m.bob()}, {w * 0.9, h * 0.66 + m.bob()}, {w * 0.84, h * 0.62 + m.bob()}});
    m.c.body(m.col("white"), 1.5, false);
    m.eye(w * 0.81, h * 0.42, 5);
    m.angryBrow(w * 0.81, h * 0.42, 5.5);
}

void scorpion(M& m) {
    const double w = m.w, h = m.h;
    const Color shell = m.col("m_scorpion");
    m.shadow(w * 0.42);
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.3 + 0.12 * i);
        // Alternate legs swing against each other around a fixed backward slant of 4 units. In
        // frame 1 the first foot is straight below its hip and the second 8 behind; in frame 3
        // they swap; in the pass frame both are 4 behind.
        m.c.line(x, h * 0.7 + m.bob(), x + (i % 2 ? -4 : 4) * m.swing() - 4, m.ground(), m.col("outline"),
                 3.5);
    }
    // Tail arching over the back toward the front.
    m.c.newPath();
    // The tail starts inside the area of the body, which is painted later and hides the root.
    cairo_move_to(m.c.cr(), w * 0.2, h * 0.64 + m.bob());
    // The end points carry the bob, which keeps the tail joined to the body and the sting. The two
    // control points stay still, so the arch flexes slightly between frames.
    cairo_curve_to(m.c.cr(), w * 0.0, h * 0.3, w * 0.2, h * 0.02, w * 0.46, h * 0.16 + m.bob());
    // Both strokes use the same path, the wide dark one first: widths 15 and 10 leave an outline
    // of 2.5 on each side. The path must not be cleared between them.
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
    // Two claws, one reaching up and one down from a shared joint. The arm is drawn before its
    // round claw so that the claw covers the end of the line.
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
        // `side` is -1 for the left arm and 1 for the right. The shoulder lies 0.18 w from the
        // middle, inside the trunk's edge at about 0.25 w, so the trunk drawn afterwards hides the
        // joint.
        const double x0 = w * 0.5 + side * w * 0.18, x1 = w * 0.5 + side * w * 0.4;
        m.c.newPath();
        cairo_move_to(m.c.cr(), x0, y + m.bob());
        cairo_line_to(m.c.cr(), x1, y + m.bob());
        // A positive `lift` makes the forearm longer upward, since y grows downward. The elbow
        // stays where it is.
        cairo_line_to(m.c.cr(), x1, y + m.bob() - h * 0.14 - lift);
        m.c.stroke(m.col("outline"), 13);
        m.c.stroke(green, 8);
        m.c.newPath();
    };
    // The arms get opposite signs, so in frame 1 the left hand is 3 units higher and the right one
    // 3 lower, and frame 3 swaps them.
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
        // A loose strip hangs from the hand. Its length varies with the stride from 7 to 13 units,
        // so it dangles as the mummy walks.
        m.c.line(w * 0.88, y + m.bob() + 4, w * 0.92, y + m.bob() + 14 + 3 * m.swing(), col.darker(0.2), 2.5);
    };
    // The back arm is darker and is painted before the body, the front arm after it. Their offsets
    // have opposite signs, so at h = 110 they are about 12.6 apart in frame 1 and nearly level in
    // frame 3.
    arm(h * 0.4 - 3 * m.swing(), cloth.darker(0.12));
    m.bodyAt({{w * 0.28, h * 0.72},
              {w * 0.26, h * 0.22},
              {w * 0.5, h * 0.08},
              {w * 0.72, h * 0.2},
              {w * 0.72, h * 0.72}},
             cloth);
    // Six bandage lines spaced 0.08 h apart, each 0.04 h higher at the right end, so the wrapping
    // looks wound at a slant. The last one ends at 0.66 h, above the lower edge of the body.
    for (int i = 0; i < 6; ++i)
        m.c.line(w * 0.28, h * (0.26 + 0.08 * i) + m.bob(), w * 0.72, h * (0.22 + 0.08 * i) + m.bob(),
                 cloth.darker(0.25), 2);
    // One eye glows through a gap in the wrappings.
    m.c.roundRect(w * 0.5, h * 0.19 + m.bob(), w * 0.22, 9, 4);
    m.c.fill(m.col("outline"));
    m.c.newPath();
    // The slot is 9 high, so adding 4.5 to its top centres the eye in it. The soft glow goes down
    // first and the solid core on top; eye() is not used because this eye has no white or pupil.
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
    // The tip stays at a fixed point and the stride moves just the second control point, by 0.05 h
    // or 3.8 units at h = 76. The tail therefore sways in its middle, while its root follows the
    // body and is hidden under it.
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
    // Here the head is painted after the shell and overlaps it, the reverse of the order in
    // beetle.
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
    // Both ends get the same offset, so the legs slide upright instead of tilting. They start at
    // 0.66 h without the bob. At h = 100 that is y = 66, still behind the body, whose lower edge
    // is near 69 when it rises in the pass frame.
    m.c.line(w * 0.42 + 4 * m.swing(), h * 0.66, w * 0.42 + 4 * m.swing(), m.ground(), m.col("outline"), 5);
    m.c.line(w * 0.56 - 4 * m.swing(), h * 0.66, w * 0.56 - 4 * m.swing(), m.ground(), m.col("outline"), 5);
    // The orange cores come after both dark lines, leaving a rim of 1.25 on each side.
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
    // The neck is painted over the body, and the head follows to cover its upper end.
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
    // Stacked sandstone blocks, cracked and pebbly, looking right with glowing eyes; the front
    // fist swings forward as it walks.
    Canvas& c = m.c;
    // The bob is kept in `b` because most parts are drawn straight on the canvas and must add it
    // themselves. Calls to m.leg leave it out, since that helper adds it.
    const double w = m.w, h = m.h, b = m.bob();
    const Color rock = m.col("m_golem");
    m.leg(w * 0.36, h * 0.7, 18, 1, rock);
    m.leg(w * 0.62, h * 0.7, 18, -1, rock);
    // The back arm is painted before the torso and moves down when the front arm moves up: 4 units
    // lower in frame 1 while the other is 4 higher.
    c.roundRect(w * 0.08, h * 0.3 + b + 4 * m.swing(), w * 0.18, h * 0.34, 8);
    c.body(rock.darker(0.2), kLine);
    c.roundRect(w * 0.16, h * 0.26 + b, w * 0.64, h * 0.46, 12);
    c.body(rock, kLine);
    // Strata and pebbles.
    c.line(w * 0.18, h * 0.46 + b, w * 0.78, h * 0.44 + b, rock.darker(0.25), 2);
    c.line(w * 0.18, h * 0.6 + b, w * 0.78, h * 0.62 + b, rock.darker(0.25), 2);
    c.poly({{w * 0.36, h * 0.3 + b}, {w * 0.4, h * 0.38 + b}, {w * 0.36, h * 0.44 + b}}, false);
    c.stroke(rock.darker(0.45), 2);
    c.newPath();
    // These points are fractions of the frame and are scaled inside the loop, unlike the
    // mushroom's spots, which are already in canvas units.
    for (Pt p : {Pt{0.28, 0.52}, Pt{0.56, 0.54}, Pt{0.66, 0.36}, Pt{0.44, 0.66}}) {
        c.circle(w * p.x, h * p.y + b, 2.6);
        c.body(rock.lighter(0.25), 1.2, false);
    }
    // Head, set forward.
    c.roundRect(w * 0.46, h * 0.06 + b, w * 0.38, h * 0.23, 8);
    c.body(rock.lighter(0.1), kLine);
    c.line(w * 0.5, h * 0.2 + b, w * 0.82, h * 0.2 + b, rock.darker(0.3), 1.5);
    for (double ex : {0.62, 0.76}) {
        c.glow(w * ex, h * 0.14 + b, 7, m.col("fire_core").alpha(0.85));
        c.circle(w * ex, h * 0.14 + b, 3);
        c.fill(m.col("fire_core"));
        c.newPath();
    }
    // Front arm and fist.
    c.roundRect(w * 0.72, h * 0.3 + b - 4 * m.swing(), w * 0.2, h * 0.3, 8);
    c.body(rock.darker(0.05), kLine);
    // The fist uses the same swing offset as the forearm above it. Change both together, or the
    // hand comes off the arm.
    c.roundRect(w * 0.7, h * 0.56 + b - 4 * m.swing(), w * 0.25, h * 0.16, 6);
    c.body(rock.lighter(0.05), kLine);
    // Sand grains around the feet. They shift 3 units with the stride but leave out the bob, so
    // they stay at ground level, the middle one 3 units higher than its neighbours.
    for (int i = 0; i < 3; ++i) {
        const double x = w * (0.3 + 0.2 * i) + 3 * m.swing();
        c.circle(x, m.ground() - 2 - (i % 2) * 3, 1.4);
        c.fill(m.col("desert_sand_dark"));
        c.newPath();
    }
}

void penguin(M& m) {
    const double w = m.w, h = m.h;
    m.shadow(w * 0.32);
    // Waddles: the whole body tilts with the step.
    m.c.save();
    // Moves the origin to the middle of the baseline, turns, and moves it back, so that point
    // stays put while the body leans. Without the two shifts the turn would be around the corner
    // of the frame and would swing the penguin sideways.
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
    // The belly patch is passed a line width of 0 instead of the default used for the coat. It has
    // to follow the coat and precede the beak and face.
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
    // Hops along: three balls of snow, coal buttons, a carrot nose, a hat, twig arms waving.
    Canvas& c = m.c;
    const double w = m.w, h = m.h;
    const Color snow = m.col("m_snowman");
    const double hop = m.frame == 2 ? -3 : 0;
    c.save();
    // Lifts the whole figure in the pass frame, so the parts drawn directly on the canvas do not
    // add a bob of their own.
    c.translate(0, hop);
    // The back arm goes first so that the snow hides its inner end. That end is fixed and just the
    // tip moves with the stride, so the arm waves. The front arm, drawn after the scarf, moves its
    // tip the other way.
    c.line(w * 0.22, h * 0.56, w * 0.03, h * 0.42 + 4 * m.swing(), m.col("meadow_trunk"), 3.5);
    c.line(w * 0.1, h * 0.5 + 2 * m.swing(), w * 0.04, h * 0.54 + 2 * m.swing(), m.col("meadow_trunk"), 2.5);
    c.circle(w * 0.5, h * 0.67, w * 0.34);
    c.body(snow, kLine);
    c.circle(w * 0.52, h * 0.33, w * 0.23);
    c.body(snow, kLine);
    for (double y : {0.58, 0.7}) c.circle(w * 0.56, h * y, 2.8), c.fill(m.col("outline")), c.newPath();
    // The scarf covers the edge where the head overlaps the body. At 84 by 110 the head ends near
    // y = 55.6 and the scarf spans 49.5 to 56.5.
    c.roundRect(w * 0.28, h * 0.45, w * 0.5, 7, 3.5);
    c.body(m.col("red"), 2.5);
    c.roundRect(w * 0.3, h * 0.45, 7, h * 0.14, 3);
    c.body(m.col("red"), 2);
    c.line(w * 0.74, h * 0.5, w * 0.95, h * 0.36 - 4 * m.swing(), m.col("meadow_trunk"), 3.5);
    c.poly({{w * 0.66, h * 0.33}, {w * 0.97, h * 0.37}, {w * 0.66, h * 0.4}});
    c.body(m.col("orange"), 2);
    m.eye(w * 0.55, h * 0.27, 3.6);
    m.eye(w * 0.69, h * 0.27, 3.2);
    // The brim comes first, then the crown over it, then the red band over the crown.
    c.ellipse(w * 0.52, h * 0.14, w * 0.26, 3.5);
    c.body(m.col("m_penguin"), 2.5);
    c.roundRect(w * 0.36, h * 0.04, w * 0.32, h * 0.1, 2);
    c.body(m.col("m_penguin"), 2.5);
    c.rect(w * 0.36, h * 0.1, w * 0.32, 3);
    c.fill(m.col("red"));
    c.newPath();
    c.restore();
}

void iceBat(M& m) {
    const double w = m.w, h = m.h;
    const Color skin = m.col("m_bat");
    // Flies: the wings beat up, level and down over the three frames.
    const double flap = m.frame == 1 ? -1 : m.frame == 2 ? 0 : 1;
    const double cy = h * 0.46;
    // Mirrors one wing shape around the middle: `side` flips the horizontal offsets and leaves the
    // heights alone. The round body is painted afterwards and covers the roots.
    for (int side : {-1, 1}) {
        // This works out to cy + 0.3 h * flap, so a negative flap raises the tip. At h = 84, with
        // cy at 38.6, the tips are at about 13.4, 38.6 and 63.8 in frames 1, 2 and 3.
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
    // A hunched snow ape: white fur with tufts at the hem and crown, two short horns, a blue face
    // and chest, fangs, looking right; long arms with claws swing as it stomps.
    Canvas& c = m.c;
    const double w = m.w, h = m.h, b = m.bob();
    const Color fur = m.col("m_yeti");
    const Color skin = m.col("snow_ice");
    // Back arm.
    c.roundRect(w * 0.1, h * 0.34 + b + 5 * m.swing(), w * 0.16, h * 0.36, 8);
    c.body(fur.darker(0.15), kLine);
    m.leg(w * 0.36, h * 0.72, 19, 1, fur);
    m.leg(w * 0.6, h * 0.72, 19, -1, fur);
    {
        // The body: a smooth hunched back and a shaggy hem in tufts.
        std::vector<Pt> p;
        const double cx = w * 0.47, cy = h * 0.52, rx = w * 0.33, ry = h * 0.32;
        // 25 points on an ellipse from 0.92 pi to 2.08 pi. With y pointing down, the sine is
        // negative between pi and 2 pi, so the arc runs from the left side over the top to the
        // right side and ends slightly below the centre at both ends.
        for (int i = 0; i <= 24; ++i) {
            const double a = 3.14159265358979 * (0.92 + 1.16 * i / 24.0);
            p.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry + b});
        }
        const int n = 7;
        // x0 is the right end of the arc and x1 the left end. The hem runs from x0 to x1, carrying
        // on where the arc stopped, so the polygon closes without crossing itself. These angles
        // must match the arc's limits.
        const double x0 = cx + std::cos(3.14159265358979 * 2.08) * rx,
                     x1 = cx + std::cos(3.14159265358979 * 0.92) * rx;
        // Adds 15 points that alternate between 0.77 h and 0.84 h; the seven odd ones are the tips
        // of the tufts. The legs are already painted, so the hem hangs over them.
        for (int i = 0; i <= 2 * n; ++i)
            p.push_back({x0 + (x1 - x0) * i / (2 * n), h * (i % 2 ? 0.84 : 0.77) + b});
        c.poly(p);
        c.body(fur, kLine);
    }
    for (Pt p : {Pt{0.3, 0.46}, Pt{0.42, 0.6}, Pt{0.28, 0.64}}) {
        c.newPath();
        cairo_move_to(c.cr(), w * p.x, h * p.y + b);
        cairo_curve_to(c.cr(), w * p.x + 3, h * p.y + 4 + b, w * p.x + 6, h * p.y + 4 + b, w * p.x + 8,
                       h * p.y + b);
        c.stroke(fur.darker(0.2), 1.6);
        c.newPath();
    }
    // Head with horns, a crown of tufts and the face.
    for (double x : {0.5, 0.76}) {
        // The horns are painted before the head so that the fur covers their bases.
        c.poly({{w * x - 5, h * 0.15 + b}, {w * x - 3, h * 0.02 + b}, {w * x + 5, h * 0.12 + b}});
        c.body(m.col("panel_cream"), 2);
    }
    m.bodyAt({{w * 0.48, h * 0.3},
              {w * 0.5, h * 0.12},
              {w * 0.7, h * 0.07},
              {w * 0.88, h * 0.18},
              {w * 0.9, h * 0.36},
              {w * 0.7, h * 0.42}},
             fur);
    c.roundRect(w * 0.6, h * 0.16 + b, w * 0.28, h * 0.2, 9);
    c.body(skin, 2.5);
    m.eye(w * 0.67, h * 0.23, 4.2);
    m.eye(w * 0.8, h * 0.23, 3.8);
    // One brow serves both eyes: it is centred between them and, at w = 110, runs from about 74.4
    // to 88.4, roughly from one eye centre to the other.
    m.angryBrow(w * 0.74, h * 0.22, 7);
    m.mouth(w * 0.76, h * 0.31, 5.5, true);
    // mouth() draws a single tooth in its left half, so the second fang is added here toward the
    // front, with the bob put in by hand.
    c.poly({{w * 0.8, h * 0.31 + b}, {w * 0.82, h * 0.35 + b}, {w * 0.84, h * 0.31 + b}});
    c.fill(m.col("white"));
    c.newPath();
    // Front arm with claws and a tufted cuff.
    const double ay = h * 0.4 + b - 5 * m.swing();
    // `ay` already holds both the bob and the swing. The claws below are measured from it, so they
    // follow the hand. They begin at 0.33 h, just inside the arm's 0.34 h end, which leaves no
    // gap.
    c.roundRect(w * 0.72, ay, w * 0.17, h * 0.34, 8);
    c.body(fur.darker(0.04), kLine);
    for (int i = 0; i < 3; ++i) {
        const double x = w * 0.74 + i * 5.0;
        c.poly({{x, ay + h * 0.33}, {x + 2, ay + h * 0.33 + 6}, {x + 4, ay + h * 0.33}});
        c.body(m.col("white"), 1.2, false);
    }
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
    // The head overlaps the front of the body and has to follow it, since both share one colour
    // and the head's outline is what separates them.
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
    // The scarf is painted last, over the line where the head meets the body.
    m.c.body(m.col("red"), 2);
}

void iceGolem(M& m) {
    // A hulk of ice chunks: faceted torso, crystal clusters on the shoulders, a small head set
    // forward with a cold glowing eye, a big fist swinging; snow lies on its shoulders.
    Canvas& c = m.c;
    const double w = m.w, h = m.h, b = m.bob();
    const Color ice = m.col("m_icegolem");
    // The angular counterpart of bodyAt: it shifts a copy of the points by the bob and keeps
    // straight edges instead of smoothing them. Pass resting positions; the arm calls add just
    // their swing.
    auto chunk = [&](const std::vector<Pt>& p, const Color& col) {
        std::vector<Pt> q = p;
        for (auto& pt : q) pt.y += b;
        c.poly(q);
        c.shaded(col, true);
        c.outline(kLine);
        c.newPath();
    };
    // Three crystals with their bases at the resting height `y`. The middle one is 1.2 s tall and
    // the outer two are 0.8 s and lean outward: s = 16 gives 19.2 and 12.8, with bases 7.2 apart.
    auto spikes = [&](double x, double y, double s) {
        for (int i = -1; i <= 1; ++i) {
            const double hx = x + i * s * 0.45, len = s * (i == 0 ? 1.2 : 0.8);
            c.poly({{hx - s * 0.22, y + b}, {hx + i * s * 0.15, y - len + b}, {hx + s * 0.22, y + b}});
            c.body(ice.lighter(0.35), 2.2);
        }
    };
    // Back arm.
    chunk({{w * 0.06, h * 0.36 - 4 * m.swing()},
           {w * 0.22, h * 0.32 - 4 * m.swing()},
           {w * 0.24, h * 0.66 - 4 * m.swing()},
           {w * 0.08, h * 0.68 - 4 * m.swing()}},
          ice.darker(0.18));
    m.leg(w * 0.36, h * 0.72, 19, 1, ice);
    m.leg(w * 0.62, h * 0.72, 19, -1, ice);
    // Placed with the bases below the torso's upper edge and drawn before it, so the crystals seem
    // to grow out of the shoulder.
    spikes(w * 0.24, h * 0.3, 16);
    chunk({{w * 0.16, h * 0.34},
           {w * 0.3, h * 0.22},
           {w * 0.7, h * 0.22},
           {w * 0.84, h * 0.36},
           {w * 0.78, h * 0.72},
           {w * 0.24, h * 0.74}},
          ice);
    c.poly(
        {{w * 0.3, h * 0.24 + b}, {w * 0.5, h * 0.26 + b}, {w * 0.42, h * 0.5 + b}, {w * 0.2, h * 0.4 + b}});
    c.fill(m.col("white").alpha(0.35));
    c.newPath();
    c.poly({{w * 0.5, h * 0.36 + b}, {w * 0.56, h * 0.5 + b}, {w * 0.5, h * 0.6 + b}}, false);
    c.stroke(ice.darker(0.4), 2);
    c.newPath();
    // Head, forward on the shoulders, a crystal crown behind it.
    spikes(w * 0.6, h * 0.16, 12);
    chunk({{w * 0.54, h * 0.12}, {w * 0.84, h * 0.1}, {w * 0.86, h * 0.3}, {w * 0.56, h * 0.32}},
          ice.lighter(0.12));
    // The glow must come before the eye, or its white would wash over the pupil.
    c.glow(w * 0.74, h * 0.2 + b, 10, m.col("white").alpha(0.9));
    m.eye(w * 0.74, h * 0.2, 4.5);
    m.angryBrow(w * 0.74, h * 0.2, 5);
    c.line(w * 0.66, h * 0.27 + b, w * 0.8, h * 0.27 + b, ice.darker(0.45), 2);
    // Front arm with a big fist.
    const double sw = 4 * m.swing();
    // Forearm and fist share `sw`, so they move as one piece. The back arm uses the opposite sign
    // and drops as this one rises.
    chunk({{w * 0.7, h * 0.36 + sw},
           {w * 0.86, h * 0.34 + sw},
           {w * 0.9, h * 0.56 + sw},
           {w * 0.74, h * 0.58 + sw}},
          ice.darker(0.05));
    chunk({{w * 0.7, h * 0.56 + sw},
           {w * 0.94, h * 0.54 + sw},
           {w * 0.96, h * 0.7 + sw},
           {w * 0.72, h * 0.72 + sw}},
          ice.lighter(0.05));
    // The snow is painted late so that it covers the torso's outline along the shoulder. It goes
    // straight on the canvas, hence the bob on each point.
    c.blob({{w * 0.22, h * 0.33 + b},
            {w * 0.32, h * 0.22 + b},
            {w * 0.5, h * 0.23 + b},
            {w * 0.46, h * 0.28 + b},
            {w * 0.3, h * 0.31 + b}});
    c.body(m.col("snow_white"), 2);
}

void frostDragon(M& m) {
    // An ice dragon walking right: a ribbed wing beating over its back (the far wing darker),
    // a pale belly, back spikes, a spaded tail, horns and a frosty snort.
    Canvas& c = m.c;
    const double w = m.w, h = m.h, b = m.bob();
    const Color scale = m.col("m_dragon");
    // The wing tips rise 6 units in the pass frame while the wing root rises 3 with the body, so
    // the wings beat instead of just being carried along.
    const double flap = m.frame == 2 ? -6 : 0;
    // Draws one wing, moved sideways by `dx`. The root and the rear edge where it meets the back
    // use the bob; the tip and the two knuckles use the flap.
    auto wing = [&](double dx, const Color& col) {
        const Pt root{w * 0.38 + dx, h * 0.4 + b}, tip{w * 0.12 + dx, h * 0.1 + flap};
        const Pt k1{w * 0.28 + dx, h * 0.14 + flap}, k2{w * 0.42 + dx, h * 0.1 + flap};
        c.newPath();
        cairo_move_to(c.cr(), root.x, root.y);
        cairo_line_to(c.cr(), tip.x, tip.y);
        // Each curve dips below the straight line from one finger end to the next, giving the
        // scalloped edge of the membrane.
        cairo_curve_to(c.cr(), tip.x + 4, tip.y + 12, k1.x - 4, k1.y + 12, k1.x, k1.y);
        cairo_curve_to(c.cr(), k1.x + 2, k1.y + 10, k2.x - 2, k2.y + 12, k2.x, k2.y);
        cairo_curve_to(c.cr(), k2.x + 4, k2.y + 16, w * 0.52 + dx, h * 0.3 + b, w * 0.52 + dx, h * 0.38 + b);
        cairo_close_path(c.cr());
        c.body(col, 2.5);
        // The ribs run from the root to the three finger ends and are drawn after the membrane is
        // filled, which would otherwise hide them.
        for (const Pt& k : {tip, k1, k2}) c.line(root.x, root.y, k.x, k.y, col.darker(0.35), 1.8);
    };
    // The far wing is darker, 10 units further forward and painted first, behind legs and body.
    // The near wing follows the body and back spikes but comes before the head.
    wing(10, scale.darker(0.2));
    m.leg(w * 0.46, h * 0.62, 12, -1, scale.darker(0.15));
    m.leg(w * 0.3, h * 0.62, 13, 1, scale);
    m.leg(w * 0.58, h * 0.62, 13, -1, scale);
    // Tail with a spade at its tip.
    c.newPath();
    cairo_move_to(c.cr(), w * 0.22, h * 0.62 + b);
    // The tip has no bob and the stride just bends the curve near it. The spade below is also
    // drawn without the bob, around the same end point, so the two stay joined.
    cairo_curve_to(c.cr(), w * 0.04, h * 0.7, w * 0.02, h * (0.5 + 0.05 * m.swing()), w * 0.07, h * 0.38);
    c.stroke(m.col("outline"), 12);
    c.stroke(scale, 8);
    c.newPath();
    c.poly({{w * 0.03, h * 0.4}, {w * 0.07, h * 0.28}, {w * 0.12, h * 0.4}, {w * 0.07, h * 0.44}});
    c.body(m.col("snow_white"), 2);
    m.bodyAt({{w * 0.16, h * 0.62},
              {w * 0.24, h * 0.38},
              {w * 0.56, h * 0.34},
              {w * 0.74, h * 0.44},
              {w * 0.7, h * 0.68},
              {w * 0.4, h * 0.74}},
             scale);
    m.bodyAt({{w * 0.34, h * 0.68},
              {w * 0.46, h * 0.62},
              {w * 0.62, h * 0.62},
              {w * 0.64, h * 0.68},
              {w * 0.46, h * 0.72}},
             m.col("snow_pale"), 2);
    // Back spikes.
    c.poly({{w * 0.26, h * 0.38 + b},
            {w * 0.31, h * 0.27 + b},
            {w * 0.36, h * 0.36 + b},
            {w * 0.42, h * 0.25 + b},
            {w * 0.48, h * 0.35 + b},
            {w * 0.54, h * 0.26 + b},
            {w * 0.58, h * 0.36 + b}});
    c.body(m.col("snow_white"), 2);
    wing(0, scale.lighter(0.2));
    // Head: horns, a snout, an angry eye, frost curling from the nostril.
    m.bodyAt({{w * 0.6, h * 0.4},
              {w * 0.7, h * 0.2},
              {w * 0.86, h * 0.18},
              {w * 0.99, h * 0.3},
              {w * 0.92, h * 0.4},
              {w * 0.72, h * 0.46}},
             scale.lighter(0.08));
    // The horns go over the head. Each is 0.1 w wide at the base, from 0.05 w behind its centre to
    // 0.05 w in front, and leans backward to its point.
    for (double x : {0.72, 0.8}) {
        c.poly({{x * w, h * 0.22 + b}, {(x - 0.05) * w, h * 0.03 + b}, {(x + 0.05) * w, h * 0.18 + b}});
        c.body(m.col("snow_white"), 2);
    }
    m.eye(w * 0.84, h * 0.26, 4.5);
    m.angryBrow(w * 0.84, h * 0.26, 5);
    c.circle(w * 0.95, h * 0.3 + b, 1.6);
    c.fill(m.col("outline"));
    c.newPath();
    // The snort shows in the step frames and is gone in the pass frame, so it puffs as the dragon
    // walks. The second puff is higher, slightly further back and 1 unit larger in radius, as if
    // drifting away.
    if (m.frame != 2)
        for (int i = 0; i < 2; ++i) {
            c.circle(w * (0.96 - 0.02 * i), h * (0.2 - 0.06 * i) + b, 2.5 + i);
            c.fill(m.col("ice_core").alpha(0.9));
            c.stroke(m.col("snow_deep"), 1);
            c.newPath();
        }
}

}  // namespace

// Gives the frame size for a monster through `w` and `h`. Many details in the drawing code, such
// as eye radii and the 6-unit stride, are fixed lengths, so changing a size here changes the
// monster's proportions and not just its scale.
void monsterBox(int id, double& w, double& h) {
    // Indexed directly by id, with an unused entry at 0. The order has to match the cases in
    // drawMonster: entry 4, 100 by 80, is the snail.
    static const double sizes[22][2] = {{0, 0},     {84, 76},   {80, 96},   {84, 100}, {100, 80}, {96, 80},
                                        {92, 84},   {110, 100}, {110, 80},  {80, 110}, {84, 110}, {116, 76},
                                        {100, 84},  {96, 100},  {112, 116}, {80, 96},  {84, 110}, {110, 84},
                                        {110, 120}, {120, 100}, {112, 120}, {128, 112}};
    // Ids outside 1 to 21 take entry 1, so the lookup cannot run past the table and a caller does
    // not get the empty 0 by 0 entry.
    const int i = id >= 1 && id <= 21 ? id : 1;
    w = sizes[i][0];
    h = sizes[i][1];
}

// Draws one frame of monster `id` in a w by h area starting at the canvas origin. Frames are
// numbered from 1. The M built here just refers to the canvas, so it must not outlive this call.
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
        // Takes id 21 and also any id without a case of its own, so something is drawn for every
        // value. A new monster needs a case above this, a row in monsterBox and a wider range
        // check there.
        default:
            frostDragon(m);
            break;
    }
}

namespace {

// Adapts drawMonster to the form the recipe table expects, reading the id and frame from the item.
// The size comes from the canvas and not from monsterBox, so the canvas must already have the size
// the monster is meant to fill.
void monster(Canvas& c, const Item& it) {
    drawMonster(c, it.integer("monster", 1), it.integer("frame", 1), c.w(), c.h());
}

}  // namespace

// Makes the drawing available under the recipe name "monster". One entry serves the 21 kinds and
// their frames, because the item's own fields choose between them.
void addMonsterRecipes(Recipes& r) {
    r.add("monster", monster);
}

}  // namespace artgen
