/*
 * Draws the furniture and small symbols that several themes share, from badges and sparkles to
 * lamps and picture frames. The caller gives a place and a size and most proportions follow from
 * them, while some outlines and beads keep a fixed pixel size. Each piece is built back to front,
 * so the order of the paint calls decides what covers what. Outlines the canvas has no call for
 * are laid as a path in its cairo context and handed to paintPath. No state is kept between calls.
 */
#include "pictures/Shapes.h"

#include "pictures/Palette.h"

#include <algorithm>
#include <cmath>

namespace content {

using namespace palette;

// The rim reaches 1.08 radii below the centre, so leave room there: with radius 50 it ends 54
// below cy.
void drawRoundBadge(Canvas& canvas, double cx, double cy, double radius, const Rgba& face, const Rgba& rim) {
    canvas.circle(cx, cy + radius * 0.08, radius, {rim});
    canvas.circle(cx, cy, radius * 0.97, {face, kWhite, radius * 0.1});
}

void drawSparkle(Canvas& canvas, double cx, double cy, double radius, const Rgba& colour) {
    cairo_t* cr = canvas.getContext();
    // The curves' control points lie near the centre, which pulls the sides inwards between the
    // four tips. Radius 20 gives a waist of 4.4.
    const double waist = radius * 0.22;
    cairo_move_to(cr, cx, cy - radius);
    cairo_curve_to(cr, cx + waist * 0.3, cy - waist, cx + waist, cy - waist * 0.3, cx + radius, cy);
    cairo_curve_to(cr, cx + waist, cy + waist * 0.3, cx + waist * 0.3, cy + waist, cx, cy + radius);
    cairo_curve_to(cr, cx - waist * 0.3, cy + waist, cx - waist, cy + waist * 0.3, cx - radius, cy);
    cairo_curve_to(cr, cx - waist, cy - waist * 0.3, cx - waist * 0.3, cy - waist, cx, cy - radius);
    cairo_close_path(cr);
    canvas.paintPath({colour});
}

// `size` is the body's width. The tail hangs below the body, to 0.56 of `size` under cy, so the
// picture needs more room at the bottom.
void drawPlusBubble(Canvas& canvas, double cx, double cy, double size, const Rgba& bubble, const Rgba& plus) {
    const double w = size;
    const double h = size * 0.78;
    canvas.polygon(
        {{cx - w * 0.22, cy + h * 0.3}, {cx - w * 0.34, cy + h * 0.72}, {cx + w * 0.02, cy + h * 0.38}},
        {bubble, kWhite, size * 0.05});
    canvas.roundedRect(cx - w / 2, cy - h / 2, w, h, h * 0.4, {bubble, kWhite, size * 0.05});
    // The tail's outline would cross the bubble: cover the joint again.
    canvas.polygon(
        {{cx - w * 0.2, cy + h * 0.28}, {cx - w * 0.3, cy + h * 0.6}, {cx + w * 0.0, cy + h * 0.36}},
        {bubble});
    const double arm = size * 0.26;
    canvas.line(cx - arm, cy, cx + arm, cy, plus, size * 0.13);
    canvas.line(cx, cy - arm, cx, cy + arm, plus, size * 0.13);
}

void drawPointingHand(Canvas& canvas, double tipX, double tipY, double angle, double size, HandPose pose) {
    cairo_t* cr = canvas.getContext();
    canvas.save();
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle * M_PI / 180.0);
    // Drawn with the fingertip at the origin and the hand below it; size is the hand's height.
    const double s = size / 100.0;
    // Every piece below adds `bend`, so Pressed moves the whole hand back from the tip along its
    // own axis: 6 pixels at size 100.
    const double bend = pose == HandPose::Pressed ? 6 * s : 0.0;
    const Paint skin{kSkin, kInk, 3.5 * s};
    // Cuff, palm, the three curled fingers along its right side, the index finger, the thumb.
    canvas.roundedRect(-14 * s, 80 * s + bend, 50 * s, 18 * s, 6 * s, {kPink, kInk, 3.5 * s});
    canvas.roundedRect(-14 * s, 30 * s + bend, 48 * s, 54 * s, 18 * s, skin);
    for (int i = 0; i < 3; ++i)
        canvas.circle(30 * s, (44 + 13 * i) * s + bend, 8 * s, skin);
    canvas.roundedRect(-9 * s, bend, 19 * s, 52 * s, 9.5 * s, skin);
    canvas.roundedRect(-5 * s, 4 * s + bend, 11 * s, 10 * s, 4 * s, {kPinkPale});
    canvas.line(-4 * s, 30 * s + bend, 4 * s, 30 * s + bend, kSkinShade, 2.5 * s);
    // The thumb turns about its own centre, so it has a nested save and restore. Its angle is in
    // radians, unlike `angle`.
    canvas.save();
    cairo_translate(cr, -12 * s, 56 * s + bend);
    cairo_rotate(cr, -0.5);
    canvas.ellipse(0, 0, 9 * s, 17 * s, skin);
    canvas.restore();
    canvas.restore();
}

void drawCog(Canvas& canvas, double cx, double cy, double radius, int teeth, double rotation,
             const Rgba& colour, const Rgba& hole) {
    cairo_t* cr = canvas.getContext();
    const double inner = radius * 0.76;
    // A tooth takes half a step at its base and the gap the other half. With 8 teeth a step is 45
    // degrees: the first tooth spans -11.25 to 11.25 and the next starts at 33.75.
    const double step = 2 * M_PI / teeth;
    const double start = rotation * M_PI / 180.0;
    for (int i = 0; i < teeth; ++i) {
        const double a = start + i * step;
        const double points[4][2] = {{a - step * 0.25, inner},
                                     {a - step * 0.16, radius},
                                     {a + step * 0.16, radius},
                                     {a + step * 0.25, inner}};
        for (int k = 0; k < 4; ++k) {
            const double x = cx + points[k][1] * std::sin(points[k][0]);
            const double y = cy - points[k][1] * std::cos(points[k][0]);
            if (i == 0 && k == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        const double nextStart = a + step * 0.75;
        // The points above count their angle clockwise from the top, cairo from the right, hence
        // the quarter turn taken off. The arc runs on from the tooth's last point, which keeps the
        // gear one closed outline.
        cairo_arc(cr, cx, cy, inner, a + step * 0.25 - M_PI / 2, nextStart - M_PI / 2);
    }
    cairo_close_path(cr);
    canvas.paintPath({colour});
    // The hole is a disc painted on top, not an opening, so `hole` has to match what lies behind
    // the gear.
    canvas.circle(cx, cy, radius * 0.32, {hole});
}

void drawLimb(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Rgba& colour,
              const Rgba& outline) {
    // The wider line below leaves 3 pixels of outline on each side. The spa's keepToBareBack
    // counts on this 6.
    canvas.line(x0, y0, x1, y1, outline, width + 6);
    canvas.line(x0, y0, x1, y1, colour, width);
}

void drawCornice(Canvas& canvas, double depth, const Rgba& colour, const Rgba& dark) {
    const double w = canvas.getWidth();
    // The band starts and ends 10 pixels outside the canvas, so no side edge shows.
    canvas.roundedRect(-10, -10, w + 20, depth + 10, 0, {colour});
    canvas.line(-10, depth, w + 10, depth, dark, 5);
    canvas.line(-10, depth * 0.55, w + 10, depth * 0.55, hex(0xffffff, 0.6), 4);
    for (double x = 12; x < w; x += 32)
        canvas.circle(x, depth + 9, 5, {colour, dark, 2});
}

void drawPendantLamp(Canvas& canvas, double x, double shadeY, double width, const Rgba& shade,
                     const Rgba& dark) {
    canvas.line(x, -5, x, shadeY + 4, dark, 4);
    // The glow comes before the shade, which hides its upper part: at width 100 it ends 76 below
    // shadeY, the shade 55.
    canvas.ellipse(x, shadeY + width * 0.62, width * 0.34, width * 0.14, {hex(0xfff6c0, 0.9)});
    canvas.polygon({{x - width * 0.2, shadeY},
                    {x + width * 0.2, shadeY},
                    {x + width * 0.5, shadeY + width * 0.55},
                    {x - width * 0.5, shadeY + width * 0.55}},
                   {shade, dark, 3.5});
    canvas.line(x - width * 0.42, shadeY + width * 0.45, x + width * 0.42, shadeY + width * 0.45,
                hex(0xffffff, 0.55), 4);
    canvas.circle(x, shadeY - 4, 7, {dark});
}

void drawChandelier(Canvas& canvas, double x, double y, double width, int arms) {
    const Rgba gold = kYellow;
    const Rgba goldDark = kYellowDark;
    canvas.line(x, -5, x, y - width * 0.12, goldDark, 5);
    canvas.ellipse(x, y, width * 0.16, width * 0.1, {gold, goldDark, 3});
    for (int i = 0; i < arms; ++i) {
        // A single arm goes to the middle; the general formula would divide by zero.
        const double t = arms == 1 ? 0.5 : static_cast<double>(i) / (arms - 1);
        const double tipX = x - width / 2 + width * t;
        // The sine lifts the middle arms: at width 250 the outer tips are 10 above y, the centre
        // one 35.
        const double tipY = y - width * 0.04 - width * 0.1 * std::sin(3.14159265358979 * t);
        cairo_t* cr = canvas.getContext();
        cairo_move_to(cr, x, y + width * 0.04);
        cairo_curve_to(cr, (x + tipX) / 2, y + width * 0.2, tipX, y + width * 0.1, tipX, tipY);
        canvas.paintPath({{}, goldDark, 4});
        canvas.roundedRect(tipX - 7, tipY - 26, 14, 26, 3, {kWhite, kGrey, 2});
        canvas.ellipse(tipX, tipY - 36, 6, 10, {hex(0xffd23f), hex(0xff9a3c), 2});
        canvas.circle(tipX, tipY - 34, 18, {hex(0xfff6c0, 0.35)});
        canvas.ellipse(tipX, tipY, 12, 5, {gold, goldDark, 2});
    }
    for (int i = -2; i <= 2; ++i)
        canvas.circle(x + i * width * 0.06, y + width * 0.14 + (2 - std::abs(i)) * 6, 5,
                      {kLavender, kPurple, 1.5});
}

void drawPictureFrame(Canvas& canvas, double x, double y, double w, double h, const Rgba& frame,
                      const Rgba& dark, const std::function<void(double, double, double, double)>& inside) {
    canvas.line(x + w / 2, y - 30, x + w * 0.2, y + 6, dark, 2.5);
    canvas.line(x + w / 2, y - 30, x + w * 0.8, y + 6, dark, 2.5);
    canvas.circle(x + w / 2, y - 30, 5, {dark});
    canvas.roundedRect(x, y, w, h, 8, {frame, dark, 4});
    const double border = std::min(w, h) * 0.12;
    canvas.roundedRect(x + border, y + border, w - 2 * border, h - 2 * border, 4, {kWhite, dark, 2});
    // The callback isn't clipped, so it must keep to its box, and it must not be empty. A 100 by
    // 80 frame has a border of 9.6 and passes a box of 69.28 by 49.28.
    inside(x + border * 1.6, y + border * 1.6, w - 3.2 * border, h - 3.2 * border);
}

} // namespace content
