/*
 * Draws the props of the care scenes and registers pictures cropped from a larger canvas. The
 * recipe step stores a closure and paints nothing itself; drawing happens when that closure is
 * handed a canvas. The props take a position and a size and place their parts as fractions of it,
 * painting back to front, so the order of the calls decides what covers what.
 */
#include "pictures/CarePieces.h"

#include "pictures/Palette.h"
#include "pictures/Shapes.h"

#include <cmath>
#include <utility>

namespace content {

using namespace palette;

void addWindowPicture(RecipeList& recipes, const std::string& name, const Window& window,
                      std::function<void(Canvas&)> draw) {
    recipes.push_back({name, window.w, window.h, [window, draw = std::move(draw)](Canvas& canvas) {
                           canvas.save();
                           // Shifting by the negative corner puts canvas point (window.x,
                           // window.y) at the picture's (0, 0); with a window at (100, 40), a
                           // shape at (130, 50) lands on (30, 10). What falls outside w × h misses
                           // the surface.
                           cairo_translate(canvas.getContext(), -window.x, -window.y);
                           draw(canvas);
                           canvas.restore();
                       }});
}

void drawWaterDrop(Canvas& canvas, double cx, double cy, double height) {
    const double r = height * 0.32;
    // The centre of the round end. For a height of 100, r is 32 and this is cy + 18, so the arc's
    // lowest point is cy + 50, exactly half the height below cy.
    const double bottom = cy + height / 2 - r;
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, cx, cy - height / 2);
    cairo_curve_to(cr, cx + r * 0.4, bottom - r * 1.2, cx + r, bottom - r * 0.4, cx + r, bottom);
    // With y down, 0 to pi runs from the right side through the lowest point to the left,
    // continuing where the first curve ended.
    cairo_arc(cr, cx, bottom, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, bottom - r * 0.4, cx - r * 0.4, bottom - r * 1.2, cx, cy - height / 2);
    cairo_close_path(cr);
    canvas.paintPath({hex(0x8fd3ff, 0.85), hex(0x3b8fd9), height * 0.07});
    canvas.ellipse(cx - r * 0.35, bottom - r * 0.2, r * 0.22, r * 0.38, {hex(0xffffff, 0.85)});
}

void drawBubble(Canvas& canvas, double cx, double cy, double radius) {
    canvas.circle(cx, cy, radius, {hex(0xffffff, 0.92), hex(0xa9d8ff), radius * 0.12});
    canvas.ellipse(cx - radius * 0.35, cy - radius * 0.35, radius * 0.22, radius * 0.14, {hex(0xbfe6ff)});
}

void drawFoldedTowel(Canvas& canvas, double x, double y, double w, double h, const Rgba& colour,
                     const Rgba& dark) {
    // The dark layer reaches down to y + h but the light one stops at 0.82 h, which leaves a strip
    // of 0.18 h as the lower fold.
    canvas.roundedRect(x, y + h * 0.12, w, h * 0.88, h * 0.2, {dark});
    canvas.roundedRect(x, y, w, h * 0.82, h * 0.2, {colour, kWhite, 4});
    for (int i = 1; i <= 2; ++i)
        canvas.line(x + w * 0.08, y + h * 0.27 * i, x + w * 0.92, y + h * 0.27 * i, hex(0xffffff, 0.55), 4);
    canvas.line(x + w * 0.7, y + h * 0.08, x + w * 0.7, y + h * 0.74, dark, 3);
}

void drawBottle(Canvas& canvas, double x, double y, double w, double h, const Rgba& body, const Rgba& dark,
                const Rgba& cap, const Rgba& label) {
    // The cap goes first and reaches 0.04 h below y, so the body covers its lower edge and no gap
    // shows.
    canvas.roundedRect(x + w * 0.3, y - h * 0.22, w * 0.4, h * 0.26, w * 0.08, {cap, kInk, 3});
    canvas.roundedRect(x, y, w, h, w * 0.28, {body, dark, 3.5});
    canvas.roundedRect(x + w * 0.16, y + h * 0.34, w * 0.68, h * 0.36, w * 0.1, {label, dark, 2});
    canvas.line(x + w * 0.16, y + h * 0.12, x + w * 0.16, y + h * 0.28, hex(0xffffff, 0.7), w * 0.08);
}

void drawJar(Canvas& canvas, double x, double y, double w, double h, const Rgba& body, const Rgba& dark,
             const Rgba& lid) {
    canvas.roundedRect(x, y + h * 0.22, w, h * 0.78, h * 0.18, {body, dark, 3.5});
    canvas.roundedRect(x - w * 0.04, y, w * 1.08, h * 0.3, h * 0.1, {lid, kInk, 3});
    canvas.line(x + w * 0.06, y + h * 0.1, x + w * 0.98, y + h * 0.1, hex(0xffffff, 0.45), 4);
    canvas.circle(x + w / 2, y + h * 0.62, h * 0.18, {kWhite, dark, 2});
    drawSparkle(canvas, x + w / 2, y + h * 0.62, h * 0.12, dark);
}

void drawOpenHand(Canvas& canvas, double wristX, double wristY, double angle, double size) {
    cairo_t* cr = canvas.getContext();
    canvas.save();
    // Translate before rotate, so that the hand turns about the wrist and not about the canvas
    // origin.
    cairo_translate(cr, wristX, wristY);
    cairo_rotate(cr, angle * M_PI / 180.0);
    const double s = size / 100.0;
    const Paint skin{kSkin, hex(0xd39276), 3 * s};
    // Drawn with the wrist at the origin and the fingers upwards: palm, four fingers, thumb.
    canvas.roundedRect(-22 * s, -6 * s, 44 * s, 14 * s, 5 * s, {kPink, kInk, 3 * s});
    canvas.roundedRect(-24 * s, -52 * s, 48 * s, 50 * s, 18 * s, skin);
    // Centre x, base y and length of a finger. The rectangle is 8 longer than the length, so the
    // finger runs into the palm: the first spans -74 to -36.
    const double fingers[4][3] = {{-18, -44, 30}, {-6, -48, 36}, {6, -48, 34}, {18, -44, 28}};
    for (const auto& finger : fingers)
        canvas.roundedRect((finger[0] - 5.5) * s, (finger[1] - finger[2]) * s, 11 * s, (finger[2] + 8) * s,
                           5.5 * s, skin);
    // Fill without outline, painted over the finger ends to hide the seams where they enter the
    // palm.
    canvas.roundedRect(-24 * s, -52 * s, 48 * s, 30 * s, 12 * s, {kSkin});
    // The thumb's tilt has its own save and restore; otherwise the crease below would be turned
    // with it.
    canvas.save();
    cairo_translate(cr, -26 * s, -22 * s);
    cairo_rotate(cr, -0.7);
    canvas.ellipse(0, -8 * s, 8 * s, 17 * s, skin);
    canvas.restore();
    canvas.line(-10 * s, -30 * s, 8 * s, -24 * s, hex(0xd39276, 0.6), 2 * s);
    canvas.restore();
}

} // namespace content
