/*
 * Paints a cartoon face, its make-up and its hair onto a Canvas in flat layers. A look is chosen
 * by a 1-based number that is clamped and looked up in constant tables; in several make-up
 * functions a number outside the range selects a plain, unmade-up version instead. The drawing
 * functions share one fixed coordinate space, with the face centred on x 180 and y growing
 * downwards, and enterView sets the transform that maps it to the surface. Nothing is remembered
 * between calls, so the caller's order decides what covers what: back hair goes before the head,
 * lashes after the eyes.
 */
#include "pictures/GirlLooks.h"

#include "pictures/Palette.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace content::girl {

using namespace palette;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgba kSkinLine = hex(0xd39276);
constexpr Rgba kLipNatural = hex(0xf59aa0);

// Index `n` (1-based) of `table`, clamped to its ends.
template <std::size_t N> const Rgba& pick(const Rgba (&table)[N], int n) {
    // A number below 1 gives the first entry and one past the end gives the last, so
    // pick(kPencils, 9) reads index 3. The limit comes from the array's own size, so a table read
    // through here can grow without a separate count to keep in step.
    return table[static_cast<std::size_t>(std::clamp(n, 1, static_cast<int>(N))) - 1];
}

const Rgba kPencils[] = {hex(0x6b4226), hex(0x2e2230), hex(0xc89a4a), hex(0x9a3b22)};
const Rgba kLashBrushes[] = {hex(0x1e1424), hex(0x5a3218), hex(0x2d62c8), hex(0x7443d9)};
const Rgba kShadows[] = {hex(0xff8fc0), hex(0xffb08a), hex(0xf2c440), hex(0xb07a4a),
                         hex(0xc6a4ff), hex(0x8a4ad9), hex(0x5aa0ff), hex(0x2fc0b8),
                         hex(0x6cc86a), hex(0xc8ccd8), hex(0xe0405a), hex(0x6a6470)};
const Rgba kLiners[] = {hex(0x1e1424), hex(0x1e1424), hex(0x6b3a1e), hex(0x6b3a1e),
                        hex(0x203a8a), hex(0x7443d9), hex(0x1a8a4a), hex(0xd9a520),
                        hex(0x1f9995), hex(0xe0508f), hex(0xf4f4ff), hex(0x000000, 0)};
const Rgba kBlushes[] = {hex(0xff7eb6), hex(0xffa07a), hex(0xff6f61),
                         hex(0xe0507a), hex(0xc08ae8), hex(0xffb36b)};
const Rgba kLipsticks[] = {hex(0xe0203a), hex(0xff6fa8), hex(0xff7a5a), hex(0xa01e5a),
                           hex(0xd99a8a), hex(0xffa58a), hex(0xff2fa0), hex(0x7a2a6a),
                           hex(0xff7a1e), hex(0xe8a0a0), hex(0xb890e8)};
const Rgba kIrises[] = {hex(0x3a78d8), hex(0x3aa85a), hex(0x8a5a2a), hex(0x8a4ad9),
                        hex(0xff6fa8), hex(0x1fb8b0), hex(0xe8a020), hex(0x8a94a8),
                        hex(0xd9304a), hex(0x4ad0ff), hex(0xf2c440), hex(0x4aa0e8)};
const Rgba kHairs[] = {hex(0xf7c04a), hex(0x7a4a2a), hex(0xff8fc0), hex(0x2e2636), hex(0xb89aff),
                       hex(0xd9482a), hex(0x4a8cff), hex(0xdcdce8), hex(0xff9a3c), hex(0x35c4c0)};

// Factors rather than paint colours: inGirlHair multiplies them into a hair colour channel by
// channel. White is 1 in each channel and leaves the colour as it was, while the other two hold
// back green and blue more than red and so warm and darken it.
const Rgba kGirlHairTints[] = {hex(0xffffff), hex(0x966050), hex(0xff8c6e)};

Rgba darker(const Rgba& c, double f = 0.75) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Rgba withAlpha(const Rgba& c, double a) {
    return {c.r, c.g, c.b, a};
}

// A soft spot: the colour at the centre fading out at the ellipse's edge.
void softSpot(Canvas& canvas, double cx, double cy, double rx, double ry, const Rgba& colour, double alpha) {
    // The gradient is built as a unit circle and stretched to rx by ry by the transform. Cairo
    // fixes a pattern to the user space in force when it is set as the source, so the scale has to
    // come before cairo_set_source or the glow would be one unit wide.
    cairo_t* cr = canvas.getContext();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 0.6, colour.r, colour.g, colour.b, alpha * 0.7);
    // The edge keeps the spot's own colour and drops just the alpha, so the fade does not drift
    // towards black on its way out.
    cairo_pattern_add_color_stop_rgba(glow, 1.0, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases the one obtained at
    // creation. Without it each spot would leak a pattern.
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

// Both sides of the face: `draw` gets the eye's centre x and +1 (her left on screen) or −1 (outer side
// towards the screen's right).
template <typename Draw> void bothEyes(Draw draw) {
    // The sign is the x direction away from the nose, so a drawing function can write x + outward
    // * d once and get mirrored results. Anything that leaves the sign out falls on the same side
    // in both eyes.
    draw(kLeftEyeX, -1.0);
    draw(kRightEyeX, 1.0);
}

// A point of the upper lid's arc of the eye at x0, t from 0 (inner corner) to 1 (outer corner).
std::pair<double, double> lidPoint(double x0, double outward, double t, double rx, double ry) {
    // The lid is the upper half of an ellipse around the eye's centre, and t moves evenly in
    // angle, not in x. At t 0.5 the angle is a quarter turn, the cosine is 0 and the sine 1, which
    // gives the top of the lid at x0 and kEyeY - ry.
    const double a = kPi * (1.0 - t);
    const double dx = std::cos(a) * rx;
    return {x0 - outward * dx, kEyeY - std::sin(a) * ry};
}

// A tapered band along `samples` points, `thickness(t)` wide.
template <typename Centre, typename Thickness>
void band(Canvas& canvas, Centre centre, Thickness thickness, const Paint& paint) {
    // The outline runs along the upper edge from t 0 to 1 and returns along the lower edge from 1
    // to 0, giving 98 points in ring order. Two passes in the same direction would make the
    // polygon cross itself. Both callables are asked twice for the same t and must answer the same
    // each time. Thickness is measured vertically, so a steep stretch looks thinner than its
    // number.
    std::vector<std::pair<double, double>> points;
    const int n = 48;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const auto [x, y] = centre(t);
        points.emplace_back(x, y - thickness(t) / 2);
    }
    for (int i = n; i >= 0; --i) {
        const double t = static_cast<double>(i) / n;
        const auto [x, y] = centre(t);
        points.emplace_back(x, y + thickness(t) / 2);
    }
    canvas.polygon(points, paint);
}

void lipsPath(cairo_t* cr, double grow) {
    // Appends a closed outline and leaves the painting to the caller. With grow 0 the corners lie
    // at x 164 and 196; with -2 they move in to 166 and 194, so a lipstick drawn at 0 fully covers
    // the natural lips drawn at -2.
    const double cx = 180.0;
    const double cy = 199.0;
    const double w = 16.0 + grow;
    cairo_move_to(cr, cx - w, cy);
    cairo_curve_to(cr, cx - w * 0.7, cy - 7 - grow, cx - w * 0.3, cy - 8 - grow, cx, cy - 5 - grow * 0.5);
    cairo_curve_to(cr, cx + w * 0.3, cy - 8 - grow, cx + w * 0.7, cy - 7 - grow, cx + w, cy);
    cairo_curve_to(cr, cx + w * 0.6, cy + 10 + grow, cx - w * 0.6, cy + 10 + grow, cx - w, cy);
    cairo_close_path(cr);
}

struct EyeShape {
    double rx;
    double ry;
    double iris; // iris size as a share of the eye
    int sparkle; // 0 a round highlight, 1 a star, 2 a heart, 3 two highlights
    double tilt; // outer corner raised (cat eyes) in pixels
};

// Indexed by the same style number as kIrises, so both tables need their entries in the same
// order. drawEyes clamps to kEyeCount rather than to the length of this table, so that constant
// must not exceed the number of rows here. kBrowShapes, kLashStyles and kHairCuts depend on their
// own counts in the same way.
const EyeShape kEyeShapes[] = {
    {13, 16, 0.74, 0, 0}, {14, 15, 0.70, 3, 2}, {12, 16, 0.78, 0, 0}, {14, 17, 0.80, 1, 0},
    {13, 17, 0.82, 2, 0}, {14, 14, 0.68, 3, 4}, {15, 17, 0.84, 1, 1}, {12, 15, 0.70, 0, 3},
    {14, 16, 0.76, 3, 0}, {13, 17, 0.80, 1, 2}, {15, 16, 0.78, 2, 0}, {13, 16, 0.72, 0, 0},
};

void drawSparkleMark(Canvas& canvas, int kind, double x, double y, double r) {
    switch (kind) {
    case 1:
        canvas.star(x, y, r * 1.3, r * 0.5, 4, {kWhite});
        break;
    case 2: {
        cairo_t* cr = canvas.getContext();
        // The heart is traced from its bottom tip up the left lobe to the notch at y - 0.4 r, then
        // down the right lobe to the tip again.
        cairo_move_to(cr, x, y + r);
        cairo_curve_to(cr, x - r * 1.6, y - r * 0.2, x - r * 0.6, y - r * 1.3, x, y - r * 0.4);
        cairo_curve_to(cr, x + r * 0.6, y - r * 1.3, x + r * 1.6, y - r * 0.2, x, y + r);
        cairo_close_path(cr);
        canvas.paintPath({kWhite});
        break;
    }
    case 3:
        canvas.circle(x, y, r, {kWhite});
        canvas.circle(x - r * 1.8, y + r * 2.2, r * 0.5, {kWhite});
        break;
    default:
        canvas.circle(x, y, r, {kWhite});
        break;
    }
}

struct BrowShape {
    double arch;  // how far the middle rises
    double inner; // thickness at the inner end
    double outer; // thickness at the outer end
    double lift;  // outer end raised
    double length;
};

const BrowShape kBrowShapes[] = {
    {2.5, 4.0, 1.8, 3.0, 24}, {5.0, 5.0, 2.0, 2.0, 25}, {1.0, 7.0, 5.0, 2.0, 25},
    {6.5, 5.5, 1.5, 6.0, 26}, {3.5, 7.5, 4.0, 0.0, 23}, {3.0, 3.0, 1.0, 4.0, 29},
};

struct LashStyle {
    int count;
    double length;
    double outerBoost; // the outer lashes this much longer
    bool lower;        // lashes under the eye as well
    double line;       // width of the lash line
};

const LashStyle kLashStyles[] = {
    {5, 5, 0, false, 2.0}, {7, 8, 2, false, 2.5},  {6, 6, 7, false, 3.0},
    {7, 7, 0, true, 2.5},  {11, 7, 2, false, 3.5}, {3, 10, 3, false, 2.0},
};

// How each hair style is cut: colour from kHairs, the length of the back part and its features.
enum class Back { Shoulder, Long, TwinTails, Bob, Wavy, Bun, Ponytail, VeryLong, Curly, Braids };
enum class Fringe { Swept, SidePart, Straight, Blunt, SideSwept, Up, Parted, Curtain, Curls, MiddlePart };
struct HairCut {
    Back back;
    Fringe fringe;
};

// A style number picks a row here and the colour in the same row of kHairs. Style 3, for instance,
// is twin tails with a straight fringe in 0xff8fc0.
const HairCut kHairCuts[] = {
    {Back::Shoulder, Fringe::Swept},     {Back::Long, Fringe::SidePart},
    {Back::TwinTails, Fringe::Straight}, {Back::Bob, Fringe::Blunt},
    {Back::Wavy, Fringe::SideSwept},     {Back::Bun, Fringe::Up},
    {Back::Ponytail, Fringe::Parted},    {Back::VeryLong, Fringe::Curtain},
    {Back::Curly, Fringe::Curls},        {Back::Braids, Fringe::MiddlePart},
};

const HairCut& cut(int style) {
    return kHairCuts[static_cast<std::size_t>(std::clamp(style, 1, kHairCount)) - 1];
}

// The dome of hair over the skull, from the left temple over the top to the right temple.
void domePath(cairo_t* cr, double bottom) {
    // Leaves the path open at the right temple, (262, bottom), for the caller to continue or
    // close. The top of the curve lies at a quarter of bottom plus 27: for the front hair's 160
    // that is y 67, just above the top of the skull ellipse at 68. A larger bottom therefore
    // lowers the crown as well.
    cairo_move_to(cr, 98, bottom);
    cairo_curve_to(cr, 88, 36, 272, 36, 262, bottom);
}

// The back hair falling to `length`, `flare` wider than the head at the bottom.
void fallPath(cairo_t* cr, double length, double flare, double waves) {
    domePath(cr, 150);
    // The flare is added on both sides. A flare of 10 puts the lower corners at x 272 and 88,
    // against 262 and 98 at the temples.
    const double right = 262 + flare;
    cairo_curve_to(cr, 284, 230, right + 6, length - 80, right, length);
    if (waves > 0) {
        // Six equal scallops run from right to left and end exactly at 98 - flare, where the left
        // side's curve takes over. For the wavy cut the hem spans 280 to 80, so a scallop is 33.3
        // wide, and with waves at 22 it dips 16.5 below length, three quarters of the control
        // points' offset.
        const int n = 6;
        const double step = (right - (98 - flare)) / n;
        for (int i = 0; i < n; ++i) {
            const double x0 = right - step * i;
            cairo_curve_to(cr, x0 - step * 0.25, length + waves, x0 - step * 0.75, length + waves, x0 - step,
                           length);
        }
    } else {
        cairo_curve_to(cr, right - 40, length + 14, 98 - flare + 40, length + 14, 98 - flare, length);
    }
    cairo_curve_to(cr, 98 - flare - 6, length - 80, 76, 230, 98, 150);
    cairo_close_path(cr);
}

void strand(Canvas& canvas, double x0, double y0, double x1, double y1, double bend, const Rgba& colour,
            double width) {
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, x0, y0);
    // The control points sit at one third and two thirds of the height, both pushed sideways by
    // bend. A bend of 0 still curves slightly when x0 and x1 differ, because each control point
    // keeps the x of its nearer end.
    cairo_curve_to(cr, x0 + bend, (y0 * 2 + y1) / 3, x1 + bend, (y0 + y1 * 2) / 3, x1, y1);
    canvas.paintPath({{}, colour, width});
}

} // namespace

void enterView(Canvas& canvas, const View& view) {
    cairo_t* cr = canvas.getContext();
    // Dropping the current matrix keeps successive views from piling up, but it also discards any
    // transform the caller had set. Scaling before translating leaves left and top in drawing
    // units: with zoom 2 and left 80, x 180 lands at (180 - 80) * 2 = 200.
    cairo_identity_matrix(cr);
    cairo_scale(cr, view.zoom, view.zoom);
    cairo_translate(cr, -view.left, -view.top);
}

Rgba pencilColour(int pencil) {
    return pick(kPencils, pencil);
}
Rgba lashColour(int brush) {
    return pick(kLashBrushes, brush);
}
Rgba shadowColour(int colour) {
    return pick(kShadows, colour);
}
Rgba linerColour(int style) {
    return pick(kLiners, style);
}
Rgba blushColour(int colour) {
    return pick(kBlushes, colour);
}
Rgba lipstickColour(int colour) {
    return pick(kLipsticks, colour);
}
Rgba hairColour(int style) {
    return pick(kHairs, style);
}
Rgba eyeColour(int style) {
    return pick(kIrises, style);
}

Rgba inGirlHair(const Rgba& colour, int girl) {
    const Rgba& tint = pick(kGirlHairTints, girl);
    // The tint is a per-channel product, so it can darken a colour or leave it alone but not
    // lighten it. Alpha is carried over untouched.
    return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a};
}

void drawBareHead(Canvas& canvas, double ink) {
    // The ears go first because the face ellipse has to hide their inner halves: the left ear
    // spans x 96 to 120 and the face begins at 108. The ink factor scales line widths and leaves
    // the shapes alone.
    canvas.ellipse(108, 158, 12, 18, {kSkin, kSkinLine, 3 * ink});
    canvas.ellipse(252, 158, 12, 18, {kSkin, kSkinLine, 3 * ink});
    canvas.ellipse(180, 150, 72, 82, {kSkin, kSkinLine, 3 * ink});
    canvas.line(178, 172, 182, 180, kSkinLine, 3 * ink);
    cairo_t* cr = canvas.getContext();
    lipsPath(cr, -2);
    canvas.paintPath({withAlpha(kLipNatural, 0.8)});
    cairo_move_to(cr, 166, 199);
    cairo_curve_to(cr, 172, 204, 188, 204, 194, 199);
    canvas.paintPath({{}, hex(0xd9606e), 2.5 * ink});
}

void drawEyes(Canvas& canvas, int style, double ink) {
    const EyeShape& shape = kEyeShapes[static_cast<std::size_t>(std::clamp(style, 1, kEyeCount)) - 1];
    const Rgba iris = eyeColour(style);
    bothEyes([&](double x, double outward) {
        cairo_t* cr = canvas.getContext();
        // Inside this save and restore the origin is the eye's centre, so the parts below use
        // small local offsets and turn together with the tilt.
        cairo_save(cr);
        cairo_translate(cr, x, kEyeY);
        // With y pointing down a negative angle lifts the right-hand side, so the sign of outward
        // raises the outer corner in both eyes. The tilt is the height difference between the
        // corners: for style 6, a tilt of 4 over a width of 28 is about 8 degrees, raising the
        // outer corner by 2 and lowering the inner one by 2.
        cairo_rotate(cr, -outward * std::atan2(shape.tilt, shape.rx * 2));
        canvas.ellipse(0, 0, shape.rx, shape.ry, {kWhite, kInk, 3 * ink});
        // The iris sits 2 below the centre, which limits its size. Style 7 comes closest: 17 *
        // 0.84 * 1.05 is 14.99, so its bottom reaches 16.99 in an eye of half-height 17. A larger
        // share there would spill over the outline.
        canvas.ellipse(0, 2, shape.rx * shape.iris, shape.ry * shape.iris * 1.05,
                       {iris, darker(iris), 1.5 * ink});
        canvas.ellipse(0, 5, shape.rx * shape.iris * 0.8, shape.ry * shape.iris * 0.5,
                       {withAlpha(kWhite, 0.25)});
        canvas.ellipse(0, 2.5, shape.rx * 0.36, shape.ry * 0.4, {kInk});
        // The x offset is not multiplied by outward, so the highlight falls on the same side of
        // both eyes, as from one light, instead of being mirrored.
        drawSparkleMark(canvas, shape.sparkle, shape.rx * 0.3, -shape.ry * 0.3, shape.rx * 0.22);
        canvas.line(outward * shape.rx, -shape.ry * 0.6, outward * (shape.rx + 5), -shape.ry - 2, kInk,
                    3 * ink);
        cairo_restore(cr);
    });
}

void drawBrows(Canvas& canvas, int pencil, int shape) {
    const BrowShape& brow = kBrowShapes[static_cast<std::size_t>(std::clamp(shape, 1, kBrowShapeCount)) - 1];
    const Rgba colour = pencilColour(pencil);
    bothEyes([&](double x, double outward) {
        // The brow starts 10 on the nose side of the eye's centre. With shape 1, length 24, it
        // ends 14 beyond the centre on the outer side. Its middle line starts at y 134, rises to
        // about 130.25 near t 0.42 and ends at 131, since the arch has died out by t 0.83 and just
        // the lift remains.
        const double innerX = x - outward * 10;
        auto centre = [&](double t) {
            return std::pair<double, double>{innerX + outward * brow.length * t,
                                             133 - brow.arch * std::sin(kPi * std::min(1.0, t * 1.2)) -
                                                 brow.lift * t + 1.0};
        };
        // A rounded head at the inner end and a tail that thins to a point, as a pencil stroke leaves it.
        auto thickness = [&](double t) {
            // The width runs linearly from inner to outer and is then shaped at both ends. The
            // head follows a quarter circle over the first 12 percent but is held at 0.3 or more,
            // and the tail falls along a cosine from t 0.6. Shape 1 is 4 * 0.3 = 1.2 wide at the
            // start, 2.9 in the middle and 1.8 * 0.12 = 0.22 at the tip.
            const double width = brow.inner + (brow.outer - brow.inner) * t;
            const double head = std::sqrt(std::max(0.0, 1.0 - std::pow(1.0 - std::min(1.0, t / 0.12), 2)));
            const double tail = t < 0.6 ? 1.0 : 0.12 + 0.88 * std::cos(kPi / 2 * (t - 0.6) / 0.4);
            return width * std::max(0.3, head) * tail;
        };
        band(canvas, centre, thickness, {colour});
        // A few hair strokes on the inner end, so the brow reads as drawn by a pencil.
        for (int i = 0; i < 3; ++i) {
            // The strokes start at t 0.05, 0.13 and 0.21 and lean outwards by 3 as they rise.
            const auto [px, py] = centre(0.05 + i * 0.08);
            canvas.line(px, py + brow.inner * 0.4, px + outward * 3, py - brow.inner * 0.5,
                        darker(colour, 0.8), 1);
        }
    });
}

void drawLashes(Canvas& canvas, int brush, int style) {
    // A style below 1 means no lash make-up: a thin, partly transparent line in the second lash
    // colour, with the brush ignored. The check has to come before the table lookup, whose clamp
    // would turn 0 into style 1.
    if (style < 1) {
        bothEyes([&](double x, double outward) {
            cairo_t* cr = canvas.getContext();
            cairo_new_path(cr);
            for (int i = 0; i <= 20; ++i) {
                const auto [px, py] = lidPoint(x, outward, 0.3 + 0.7 * i / 20.0, 13.5, 16.5);
                if (i == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            canvas.paintPath({{}, withAlpha(lashColour(2), 0.7), 1.2});
        });
        return;
    }
    // The lid curve below uses a fixed 13.5 by 16.5 ellipse rather than the chosen eye shape,
    // whose half-widths run from 12 to 15. Lashes and liner therefore need no eye style, but a
    // changed eye table has to stay near that size for them to meet the rim.
    const LashStyle& lash = kLashStyles[static_cast<std::size_t>(std::clamp(style, 1, kLashStyleCount)) - 1];
    const Rgba colour = lashColour(brush);
    bothEyes([&](double x, double outward) {
        cairo_t* cr = canvas.getContext();
        cairo_new_path(cr);
        for (int i = 0; i <= 20; ++i) {
            const auto [px, py] = lidPoint(x, outward, i / 20.0, 13.5, 16.5);
            if (i == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        canvas.paintPath({{}, colour, lash.line});
        for (int i = 0; i < lash.count; ++i) {
            // Each lash sits in the middle of its own equal share of t between 0.2 and 1, so none
            // lands on either end. Five lashes fall at 0.28, 0.44, 0.6, 0.76 and 0.92.
            const double t = 0.2 + 0.8 * (i + 0.5) / lash.count;
            const auto [px, py] = lidPoint(x, outward, t, 13.5, 16.5);
            // Squaring t gathers the extra length towards high t. In style 3, length 6 with a
            // boost of 7, the first lash at t 0.27 measures about 6.5 and the last at 0.93 about
            // 12.1.
            const double length = lash.length + lash.outerBoost * t * t;
            const double a = kPi * (1.0 - t);
            // (nx, ny) is the unit direction for the lash's angle around the eye's centre, so the
            // lashes fan out from the lid instead of standing parallel.
            const double nx = -outward * std::cos(a);
            const double ny = -std::sin(a);
            cairo_move_to(cr, px, py);
            cairo_curve_to(cr, px + nx * length * 0.5, py + ny * length * 0.5 - 1,
                           px + nx * length + outward * length * 0.35, py + ny * length - 2,
                           px + nx * length + outward * length * 0.55, py + ny * length - 1);
            canvas.paintPath({{}, colour, 1.6});
        }
        if (lash.lower) {
            for (int i = 0; i < 4; ++i) {
                // The four roots lie at -6, -1, 4 and 9 from the eye's centre, counted outwards,
                // so the row is shifted towards the outer side.
                const double lx = x - outward * 6 + outward * i * 5;
                canvas.line(lx, kEyeY + 15.5, lx + outward * 1.5, kEyeY + 20, colour, 1.3);
            }
        }
    });
}

void drawShadow(Canvas& canvas, int colour) {
    // Below 1 gives the unmade-up lid, a faint touch of the skin's shade that drawStartingHead
    // also uses. Such values are handled here because shadowColour would clamp them to the first
    // real colour.
    if (colour < 1) {
        bothEyes([&](double x, double outward) {
            softSpot(canvas, x + outward * 2, 147, 19, 9, kSkinShade, 0.35);
        });
        return;
    }
    const Rgba c = shadowColour(colour);
    bothEyes([&](double x, double outward) {
        softSpot(canvas, x + outward * 3, 149, 21, 13, c, 0.85);
        // Colours 3, 6, 9 and 12 shimmer: five white dots, 4 apart, alternate between y 141 and
        // 145 on top of the spot.
        if (colour % 3 == 0) {
            for (int i = 0; i < 5; ++i)
                canvas.circle(x + outward * (i * 4 - 6), 141 + (i % 2) * 4, 0.9, {withAlpha(kWhite, 0.9)});
        }
    });
}

void drawLiner(Canvas& canvas, int style) {
    // The last style number, and anything above it, stands for no liner: a fainter, thinner line
    // with no wing or glitter. Values below 1 are not treated as bare and take the first liner's
    // colour.
    const bool bare = style >= kLinerCount;
    const Rgba c = bare ? withAlpha(lashColour(2), 0.5) : linerColour(style);
    // Odd styles are fine lines, even ones end in a wing; 9 is a double line, 8 a glittering gold.
    const bool wing = style % 2 == 0 || style == 9;
    bothEyes([&](double x, double outward) {
        cairo_t* cr = canvas.getContext();
        auto lineOnLid = [&](double rx, double ry, double width) {
            cairo_new_path(cr);
            for (int i = 0; i <= 20; ++i) {
                const auto [px, py] = lidPoint(x, outward, 0.15 + 0.85 * i / 20.0, rx, ry);
                if (i == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            canvas.paintPath({{}, c, width});
        };
        lineOnLid(13.5, 16.5, bare ? 1.0 : 2.6);
        if (bare) return;
        // The second line follows an ellipse 3 taller. At the top of the lid, widths of 2.6 and
        // 1.6 leave a gap of 3 - 1.3 - 0.8 = 0.9 between the two. Style 9 also passes the wing
        // test, so it gets both.
        if (style == 9) lineOnLid(15.5, 19.5, 1.6);
        if (wing) {
            const auto [px, py] = lidPoint(x, outward, 0.98, 13.5, 16.5);
            canvas.polygon({{px, py - 2}, {px + outward * 10, py - 8}, {px, py + 2.5}}, {c});
        }
        if (style == 8) {
            for (int i = 0; i < 6; ++i) {
                const auto [px, py] = lidPoint(x, outward, 0.2 + i * 0.14, 13.5, 16.5);
                canvas.circle(px, py - 1, 0.8, {kWhite});
            }
        }
    });
}

void drawBlush(Canvas& canvas, int colour) {
    // Values below 1 give a pale natural flush at a third of the alpha used for real blush. The
    // two spots lie 44 either side of the face's centre line.
    const Rgba c = colour < 1 ? hex(0xffa8a0) : blushColour(colour);
    const double alpha = colour < 1 ? 0.25 : 0.75;
    softSpot(canvas, 136, 184, 19, 12, c, alpha);
    softSpot(canvas, 224, 184, 19, 12, c, alpha);
}

void drawLipstick(Canvas& canvas, int colour) {
    cairo_t* cr = canvas.getContext();
    // Here the bare state lies above the range, not below it: a number past kLipstickCount paints
    // natural lips, while 0 or less is clamped to the first lipstick.
    if (colour > kLipstickCount) {
        lipsPath(cr, -2);
        canvas.paintPath({withAlpha(kLipNatural, 0.8)});
        return;
    }
    const Rgba c = lipstickColour(colour);
    lipsPath(cr, 0);
    canvas.paintPath({c, darker(c, 0.8), 1.0});
    cairo_move_to(cr, 165, 199);
    cairo_curve_to(cr, 172, 202, 188, 202, 195, 199);
    canvas.paintPath({{}, darker(c, 0.65), 1.2});
    canvas.ellipse(186, 204, 4, 1.6, {withAlpha(kWhite, 0.55)});
}

void drawHairBack(Canvas& canvas, int style, double ink) {
    const Rgba c = hairColour(style);
    const Rgba dark = darker(c);
    const Paint paint{c, dark, 4 * ink};
    cairo_t* cr = canvas.getContext();
    // The back shapes run across the face area too, so this has to be painted before the head,
    // which then covers their middle.
    switch (cut(style).back) {
    case Back::Shoulder:
        fallPath(cr, 380, 10, 0);
        canvas.paintPath(paint);
        break;
    case Back::Long:
        fallPath(cr, 520, 14, 0);
        canvas.paintPath(paint);
        for (double x : {110.0, 250.0})
            strand(canvas, x, 260, x + (x < 180 ? -6 : 6), 500, 4, dark, 2 * ink);
        break;
    case Back::TwinTails:
        domePath(cr, 160);
        cairo_close_path(cr);
        canvas.paintPath(paint);
        for (double outward : {-1.0, 1.0}) {
            const double x = 180 + outward * 92;
            cairo_move_to(cr, x - outward * 6, 100);
            cairo_curve_to(cr, x + outward * 40, 160, x + outward * 36, 320, x + outward * 8, 430);
            cairo_curve_to(cr, x - outward * 12, 330, x - outward * 18, 200, x - outward * 6, 100);
            cairo_close_path(cr);
            canvas.paintPath(paint);
            // The tie comes after the tail so that it hides the pointed root where the two curves
            // meet at y 100.
            canvas.circle(x - outward * 2, 104, 9, {kPink, kPinkDark, 2 * ink});
        }
        break;
    case Back::Bob:
        fallPath(cr, 248, 22, 0);
        canvas.paintPath(paint);
        break;
    case Back::Wavy:
        fallPath(cr, 560, 18, 22);
        canvas.paintPath(paint);
        for (double x : {104.0, 256.0})
            strand(canvas, x, 250, x, 540, x < 180 ? -12 : 12, dark, 2 * ink);
        break;
    case Back::Bun:
        domePath(cr, 170);
        cairo_close_path(cr);
        canvas.paintPath(paint);
        canvas.circle(180, 58, 30, paint);
        strand(canvas, 160, 50, 200, 66, -8, dark, 2 * ink);
        break;
    case Back::Ponytail:
        domePath(cr, 165);
        cairo_close_path(cr);
        canvas.paintPath(paint);
        cairo_move_to(cr, 236, 70);
        cairo_curve_to(cr, 300, 80, 298, 260, 262, 420);
        cairo_curve_to(cr, 250, 300, 262, 160, 222, 90);
        cairo_close_path(cr);
        canvas.paintPath(paint);
        canvas.ellipse(236, 78, 10, 8, {kWhite, kBlueDark, 2 * ink});
        break;
    case Back::VeryLong:
        fallPath(cr, 640, 22, 0);
        canvas.paintPath(paint);
        for (double x : {112.0, 150.0, 210.0, 248.0})
            strand(canvas, x, 280, x + (x < 180 ? -10 : 10), 620, 0, hex(0xffffff, 0.45), 2 * ink);
        break;
    case Back::Curly:
        // The curls' centres run from 0.95 to 2.05 half turns in steps of 0.1, which with y
        // pointing down passes over the top of the head from one side to the other.
        for (int i = 0; i < 12; ++i) {
            const double a = kPi * (0.95 + i * 1.1 / 11);
            canvas.circle(180 + 96 * std::cos(a), 150 + 100 * std::sin(a) * (i < 6 ? 1.0 : 1.0) + 30, 26,
                          paint);
        }
        // The dome is filled without an outline over the ring of curls, hiding the inner parts of
        // their outlines so that the lumpy rim remains.
        domePath(cr, 170);
        cairo_close_path(cr);
        canvas.paintPath({c});
        break;
    case Back::Braids:
        domePath(cr, 170);
        cairo_close_path(cr);
        canvas.paintPath(paint);
        // The links are 34 apart with a half-height of 20, so each covers 6 of the one above. They
        // narrow from 15 to 10.8 and drift outwards as they descend.
        for (double outward : {-1.0, 1.0})
            for (int i = 0; i < 8; ++i)
                canvas.ellipse(180 + outward * (86 + i * 1.5), 190 + i * 34, 15 - i * 0.6, 20, paint);
        break;
    }
}

void drawHairFront(Canvas& canvas, int style, double ink) {
    const Rgba c = hairColour(style);
    const Rgba dark = darker(c);
    const Paint paint{c, dark, 4 * ink};
    const Rgba shine = hex(0xffffff, 0.45);
    cairo_t* cr = canvas.getContext();
    // Every fringe starts on the dome and stays above the brows (y 124 in the middle) and outside the eyes.
    domePath(cr, 160);
    // The dome has just ended at the right temple, (262, 160), and each case must lead the path
    // from there to the left temple, (98, 160). The shared close and paint below rely on this; a
    // case stopping elsewhere would be closed with a straight cut.
    switch (cut(style).fringe) {
    case Fringe::Swept:
        cairo_curve_to(cr, 240, 120, 220, 112, 205, 110);
        cairo_curve_to(cr, 200, 126, 186, 128, 176, 124);
        cairo_curve_to(cr, 164, 122, 150, 114, 146, 104);
        cairo_curve_to(cr, 126, 116, 110, 134, 98, 160);
        break;
    case Fringe::SidePart:
        cairo_curve_to(cr, 246, 110, 214, 90, 150, 96);
        cairo_curve_to(cr, 130, 106, 112, 128, 98, 160);
        break;
    case Fringe::Straight:
    case Fringe::Blunt:
        cairo_curve_to(cr, 258, 124, 250, 118, 240, 118);
        cairo_line_to(cr, 120, 118);
        cairo_curve_to(cr, 110, 118, 102, 124, 98, 160);
        break;
    case Fringe::SideSwept:
        cairo_curve_to(cr, 250, 130, 236, 116, 220, 112);
        cairo_curve_to(cr, 190, 108, 150, 120, 128, 134);
        cairo_curve_to(cr, 116, 140, 104, 150, 98, 160);
        break;
    case Fringe::Up:
        cairo_curve_to(cr, 250, 104, 210, 80, 180, 82);
        cairo_curve_to(cr, 150, 80, 110, 104, 98, 160);
        break;
    case Fringe::Parted:
    case Fringe::MiddlePart:
        cairo_curve_to(cr, 250, 116, 206, 96, 182, 76);
        cairo_curve_to(cr, 154, 96, 110, 116, 98, 160);
        break;
    case Fringe::Curtain:
        cairo_curve_to(cr, 252, 126, 214, 100, 188, 90);
        cairo_line_to(cr, 172, 90);
        cairo_curve_to(cr, 146, 100, 108, 126, 98, 160);
        break;
    case Fringe::Curls:
        // The lobes go from right to left to continue from the right temple. They end at y 112, 23
        // apart, from x 244 down to 106, and the line after the loop joins the last one to the
        // left temple.
        for (int i = 6; i >= 0; --i) {
            const double x = 112 + i * 23;
            cairo_curve_to(cr, x + 14, 128, x - 2, 128, x - 6, 112);
        }
        cairo_line_to(cr, 98, 160);
        break;
    }
    cairo_close_path(cr);
    canvas.paintPath(paint);
    // Straight and Blunt share one outline, and this heavier dark edge is what sets Blunt apart.
    if (cut(style).fringe == Fringe::Blunt) canvas.line(120, 117, 240, 117, dark, 3 * ink);
    canvas.line(150, 72, 182, 64, shine, 6);
}

void drawStartingHead(Canvas& canvas, double ink) {
    // The head must come first, since its opaque face ellipse would cover the lid shading.
    drawBareHead(canvas, ink);
    drawShadow(canvas, 0);
}

void drawStartingEyes(Canvas& canvas, double ink) {
    // The eyes go first because their white would paint over the lash line. Lash style 0 takes the
    // bare branch, so the brush number 1 has no effect here.
    drawEyes(canvas, 12, ink);
    drawLashes(canvas, 1, 0);
    drawBrows(canvas, 1, 1);
}

} // namespace content::girl
