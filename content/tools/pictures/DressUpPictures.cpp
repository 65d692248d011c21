// The dress-up and prince steps: every outfit layer on the character's full canvas (the girl's 360 x 720,
// the prince's 360 x 760), so any item number lines up on the body; the list icons (the same drawing seen
// closer), the category buttons, the bars' handle and the list backing, and the show scene's and the
// screenshot frame's pictures.
#include "pictures/GirlLooks.h"
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"
#include "pictures/WardrobeIcons.h"

#include <cmath>
#include <string>

namespace content {

using namespace palette;

namespace {

// Angles are in radians and y grows downward, so values between kPi and 2 * kPi point up from the
// centre.
constexpr double kPi = 3.14159265358979323846;

std::string num(int n) {
    return std::to_string(n);
}

// Scales the three colour channels and keeps alpha, so a translucent fill gets an equally
// translucent outline.
Rgba darker(const Rgba& c, double f = 0.72) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Moves each channel the fraction f of the way to 1: a channel of 0.2 becomes 0.6 at the default
// 0.5. White stays white and alpha is kept.
Rgba lighter(const Rgba& c, double f = 0.5) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// One colour per item, repeated with variations of shape.
const Rgba kOutfitColours[] = {kPink, hex(0x9fd4ff), hex(0x8fe3c8), kPurple, kYellow,       kRed,
                               kTeal, kOrange,       kLavender,     kBlue,   hex(0xffffff), hex(0x2e2636)};

// Item numbers start at 1 and wrap after twelve: 1 gives kPink, 12 the last entry and 13 kPink
// again. n must be at least 1, since n - 1 is cast to an unsigned index. Callers add their own
// offsets so that items with the same number differ in colour between categories.
const Rgba& colourOf(int n) {
    return kOutfitColours[static_cast<std::size_t>((n - 1) % 12)];
}

// -- The girl (shoulders at y = 272, waist 370, knees ~540, feet 668; hands at (99, 430) and (261, 430)).

void drawDress(Canvas& canvas, int n) {
    // Remainders of n choose the details independently: by 3 the length, by 4 the flare and
    // pattern, by 2 the hem and shoulders. Dress 7, for example, is knee-long with two bands, a
    // plain hem, puffed sleeves and a sparkle.
    const Rgba c = colourOf(n);
    const Rgba d = darker(c);
    const Paint paint{c, d, 3};
    canvas.polygon({{130, 272}, {230, 272}, {218, 372}, {142, 372}}, paint);
    cairo_t* cr = canvas.getContext();
    // This is the y of the hem, not a distance from the waist.
    const double length = (n % 3 == 0) ? 470 : (n % 3 == 1 ? 560 : 630); // short, knee, gown
    // Half the hem's width, from 70 to 136, measured either side of the body's middle line at x =
    // 180.
    const double flare = 70 + (n % 4) * 22.0;
    cairo_move_to(cr, 144, 366);
    cairo_line_to(cr, 216, 366);
    cairo_curve_to(cr, 230, 420, 180 + flare, length - 60, 180 + flare, length);
    // Even dresses get six scallops, each a third of flare wide, drawn from right to left. The
    // last one ends at 180 - 2 * flare + flare, which is the left corner of the hem.
    if (n % 2 == 0) {
        for (int i = 0; i < 6; ++i) {
            const double x0 = 180 + flare - i * flare / 3;
            cairo_curve_to(cr, x0 - flare / 12, length + 16, x0 - flare / 4, length + 16, x0 - flare / 3,
                           length);
        }
    } else {
        cairo_curve_to(cr, 180 + flare / 2, length + 16, 180 - flare / 2, length + 16, 180 - flare, length);
    }
    // Both hem branches must finish at (180 - flare, length), because the left side of the skirt
    // starts from there and climbs back to the waist.
    cairo_curve_to(cr, 180 - flare, length - 60, 130, 420, 144, 366);
    cairo_close_path(cr);
    canvas.paintPath(paint);
    // Bands lie at one and two thirds of the way down, widening with the skirt. Dress 3 has its
    // hem at 470 and flare 136, so the first band is at y about 401 and reaches about 45 either
    // side of the middle.
    if (n % 4 == 3)
        for (int i = 1; i <= 2; ++i)
            canvas.line(180 - flare * i / 3.0, 366 + (length - 366) * i / 3.0, 180 + flare * i / 3.0,
                        366 + (length - 366) * i / 3.0, lighter(c), 6);
    if (n % 4 == 0)
        for (int i = 0; i < 6; ++i)
            canvas.circle(150 + (i % 3) * 30.0, 420 + (i / 3) * 60.0, 6, {lighter(c, 0.7)});
    // The belt is painted after both parts, since it hides the seam where the skirt, starting at
    // 366, overlaps the bodice, ending at 372.
    canvas.roundedRect(136, 362, 88, 14, 7, {d});
    if (n % 2 == 1) {
        canvas.ellipse(124, 280, 20, 13, {lighter(c), d, 2});
        canvas.ellipse(236, 280, 20, 13, {lighter(c), d, 2});
    } else {
        canvas.line(140, 274, 150, 256, d, 5);
        canvas.line(220, 274, 210, 256, d, 5);
    }
    if (n >= 7) drawSparkle(canvas, 180, 320, 12, kWhite);
}

void drawShoes(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 2);
    const Rgba d = darker(c);
    // One pass per foot. The boot shaft goes first so that the foot ellipse covers its lower end,
    // and straps and bows then lie on top.
    for (double x : {152.0, 208.0}) {
        if (n % 3 == 0) canvas.roundedRect(x - 13, 618, 26, 50, 8, {c, d, 2.5}); // boots
        canvas.ellipse(x, 668, 24, 13, {c, d, 2.5});
        if (n % 3 == 1) canvas.line(x - 12, 652, x + 12, 652, d, 4);                     // strap
        // The bow is shifted 8 towards the other foot, to x = 160 on the left and 200 on the
        // right.
        if (n % 3 == 2) canvas.circle(x + (x < 180 ? 8 : -8), 660, 6, {kWhite, d, 1.5}); // bow
        if (n >= 6) drawSparkle(canvas, x, 664, 6, kYellow);
    }
}

void drawSocks(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 6);
    // The numbers go in pairs by height: 1 and 2 end at the ankle, 3 and 4 at the knee, 5 and 6
    // above it. A smaller y is a taller sock.
    const double top = n <= 2 ? 620 : (n <= 4 ? 540 : 470);
    for (double x : {161.0, 199.0}) {
        // The lower end moves 1 outward, from 161 to 160 and from 199 to 200, so the legs part
        // slightly towards the feet.
        drawLimb(canvas, x, top, x - (x < 180 ? 1 : -1), 660, 24, c, darker(c));
        // Stripes start 12 below the cuff and stop before y = 655, near the ankle. A sock with its
        // top at 620 gets two, at 632 and 650.
        if (n % 2 == 0)
            for (double y = top + 12; y < 655; y += 18)
                canvas.line(x - 12, y, x + 12, y, kWhite, 5);
        canvas.line(x - 14, top, x + 14, top, darker(c), 4);
    }
}

void drawNecklace(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 3);
    cairo_t* cr = canvas.getContext();
    // The y of both control points, not of the chain itself. The curve sinks three quarters of the
    // way there: for 284 its lowest point is 264 + 0.75 * 20 = 279.
    const double drop = n % 3 == 0 ? 296 : 284;
    cairo_move_to(cr, 158, 264);
    cairo_curve_to(cr, 162, drop, 198, drop, 202, 264);
    canvas.paintPath({{}, n % 2 ? kYellowDark : hex(0xd8d8e8), n % 4 == 0 ? 6 : 2.5});
    if (n % 4 == 1)
        for (int i = 0; i <= 8; ++i) {
            // Nine beads follow the chain. The y term equals the curve's own formula, while x is
            // spread evenly from 158 to 202, which only approximates it. The middle bead, at t =
            // 0.5, sits at (180, 279) when drop is 284.
            const double t = i / 8.0;
            canvas.circle(158 + 44 * t, 264 + (drop - 264) * 4 * t * (1 - t) * 0.75, 3, {kWhite, kGrey, 1});
        }
    // The pendant is positioned from drop, so it moves down with the longer chain that every third
    // necklace has.
    switch (n % 3) {
    case 0:
        canvas.circle(180, drop + 6, 8, {c, kWhite, 2});
        break;
    case 1:
        canvas.star(180, drop + 5, 9, 4, 5, {c, kWhite, 1.5});
        break;
    default:
        canvas.polygon({{172, drop - 2}, {188, drop - 2}, {180, drop + 12}}, {c, kWhite, 1.5});
        break;
    }
}

void drawEarrings(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 4);
    // The two ears mirror each other about x = 180. The icons look only at the left one, so a
    // change of position here also needs the icon views at x = 107 changed.
    for (double x : {107.0, 253.0}) {
        const double y = 176;
        switch (n % 4) {
        case 0:
            canvas.circle(x, y, 4, {c, kWhite, 1});
            break;
        case 1:
            canvas.circle(x, y + 9, 8, {{}, kYellowDark, 2.5});
            break;
        case 2:
            canvas.line(x, y, x, y + 10, kYellowDark, 1.5);
            canvas.circle(x, y + 14, 5, {c, kWhite, 1});
            break;
        default:
            canvas.star(x, y + 6, 7, 3, 5, {c, kWhite, 1});
            break;
        }
    }
}

void drawHeadOrnament(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 1);
    // Five shapes serve ten numbers. Items 6 to 10 repeat the shapes of 1 to 5 with other colours
    // and a sparkle, and 5 and 10 reach the default branch.
    switch (n % 5) {
    case 1: // tiara
        canvas.polygon({{140, 76}, {150, 56}, {165, 70}, {180, 46}, {195, 70}, {210, 56}, {220, 76}},
                       {kYellow, kYellowDark, 2});
        canvas.circle(180, 64, 5, {c, kWhite, 1.5});
        break;
    case 2: // bow
        canvas.polygon({{218, 72}, {196, 56}, {196, 88}}, {c, darker(c), 2});
        canvas.polygon({{218, 72}, {240, 56}, {240, 88}}, {c, darker(c), 2});
        canvas.circle(218, 72, 6, {darker(c)});
        break;
    case 3: // flower crown
        // Seven flowers are spread over an arc from 1.15 to 1.85 times kPi, over the top of the
        // head. The middle one, i = 3, lands at 1.5 * kPi, which is (180, 58).
        for (int i = 0; i < 7; ++i) {
            const double a = kPi * (1.15 + i * 0.7 / 6);
            canvas.circle(180 + 78 * std::cos(a), 120 + 62 * std::sin(a), 8,
                          {i % 2 ? c : kWhite, darker(c), 1.5});
        }
        break;
    case 4: // hair band
        cairo_move_to(canvas.getContext(), 108, 110);
        cairo_curve_to(canvas.getContext(), 110, 40, 250, 40, 252, 110);
        canvas.paintPath({{}, c, 8});
        break;
    default: // crown
        canvas.polygon({{150, 70}, {150, 40}, {165, 56}, {180, 34}, {195, 56}, {210, 40}, {210, 70}},
                       {kYellow, kYellowDark, 2});
        canvas.circle(180, 60, 5, {c, kWhite, 1.5});
        break;
    }
    if (n > 5) drawSparkle(canvas, 232, 62, 8, kWhite);
}

// (hx, hy) is the hand, and each shape is built from offsets to it, so the girl and the prince
// share this drawing with different hand positions.
void drawHandheld(Canvas& canvas, int n, double hx, double hy) {
    const Rgba c = colourOf(n + 5);
    switch (n % 5) {
    case 1: // wand
        canvas.line(hx, hy + 10, hx + 20, hy - 70, kGreyDark, 5);
        canvas.star(hx + 22, hy - 80, 18, 8, 5, {kYellow, kYellowDark, 2});
        break;
    case 2: // bouquet
        canvas.polygon({{hx - 10, hy - 10}, {hx + 10, hy - 10}, {hx, hy + 20}}, {kGreen, kGreenDark, 2});
        // The remainder picks the column and the integer division the row: three blooms in the
        // lower row, then two above them, filling from the left.
        for (int i = 0; i < 5; ++i)
            canvas.circle(hx - 14 + (i % 3) * 14, hy - 22 - (i / 3) * 14, 9, {c, darker(c), 1.5});
        break;
    case 3: // fan
        // Seven ribs fan out from the hand between 1.2 and 1.8 times kPi. The middle one points
        // straight up to (hx, hy - 40).
        for (int i = 0; i < 7; ++i) {
            const double a = kPi * (1.2 + i * 0.6 / 6);
            canvas.line(hx, hy, hx + 40 * std::cos(a), hy + 40 * std::sin(a), i % 2 ? c : kWhite, 10);
        }
        break;
    case 4: // handbag
        canvas.roundedRect(hx - 22, hy, 44, 34, 8, {c, darker(c), 2});
        // The arc from kPi to 2 * kPi is the upper half circle, which forms the handle. Cairo
        // would join it to a current point with a line, so the path must be empty here.
        cairo_arc(canvas.getContext(), hx, hy, 14, kPi, 2 * kPi);
        canvas.paintPath({{}, darker(c), 3});
        break;
    default: // balloon
        canvas.line(hx, hy, hx + 6, hy - 90, kGreyDark, 1.5);
        canvas.ellipse(hx + 6, hy - 114, 22, 26, {c, darker(c), 2});
        break;
    }
}

// -- The prince (shoulders at y = 272, waist 440, knees ~580, feet 715; hands at (91, 462) and (269, 462)).

const Rgba kPrinceHairs[] = {hex(0x7a4a2a), hex(0x2e2636), hex(0xf7c04a),
                             hex(0xd9482a), hex(0xdcdce8), hex(0x4a8cff)};

void drawPrinceHair(Canvas& canvas, int n) {
    // The six colours match the six hair numbers one to one. As with colourOf, n starts at 1.
    const Rgba c = kPrinceHairs[(n - 1) % 6];
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 112, 150);
    // The top of the hair rises with n, since the control points move from y = 48 for hair 1 to 38
    // for hair 6. The curve ends at (248, 150), where each fringe below takes over and works back
    // to the left.
    cairo_curve_to(cr, 100, 50 - n * 2, 260, 50 - n * 2, 248, 150);
    switch (n % 3) {
    case 0: // spiky
        // The zigzag goes left in steps of 28 from x = 238 to 126, alternating between y = 116 and
        // 96.
        for (int i = 0; i < 5; ++i)
            cairo_line_to(cr, 238 - i * 28, i % 2 ? 96 : 116);
        break;
    case 1: // swept
        cairo_curve_to(cr, 236, 118, 214, 104, 196, 110);
        cairo_curve_to(cr, 180, 122, 150, 118, 134, 108);
        break;
    default: // short fringe
        cairo_curve_to(cr, 240, 110, 200, 100, 180, 104);
        cairo_curve_to(cr, 160, 100, 120, 110, 112, 150);
        break;
    }
    // Brings the spiky and swept fringes back to the left temple where the outline began; the
    // short fringe is already there.
    cairo_line_to(cr, 112, 150);
    cairo_close_path(cr);
    canvas.paintPath({c, darker(c), 4});
    canvas.line(160, 72, 190, 66, hex(0xffffff, 0.35), 6);
}

void drawPrinceHat(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 3);
    // Hats 1 and 4 are the same gold crown and differ only in the jewel, which takes the item
    // colour: purple for 1 and teal for 4.
    switch (n % 3) {
    case 1:
        canvas.polygon({{140, 76}, {140, 44}, {160, 60}, {180, 36}, {200, 60}, {220, 44}, {220, 76}},
                       {kYellow, kYellowDark, 2});
        canvas.circle(180, 64, 5, {c, kWhite, 1.5});
        break;
    case 2:
        canvas.ellipse(180, 78, 84, 14, {c, darker(c), 2});
        canvas.roundedRect(136, 30, 88, 50, 10, {c, darker(c), 2});
        canvas.line(136, 66, 224, 66, kWhite, 6);
        break;
    default:
        canvas.ellipse(180, 70, 70, 30, {c, darker(c), 2});
        canvas.line(210, 50, 250, 20, kWhite, 6);
        break;
    }
}

void drawPrinceTop(Canvas& canvas, int n) {
    const Rgba c = colourOf(n + 3);
    const Rgba d = darker(c);
    // Top 5 is the long coat that goes with the cape. The others end at 470, which still overlaps
    // the trousers, whose waist starts at 436.
    const double hem = n == 5 ? 520 : 470;
    canvas.polygon({{112, 272}, {248, 272}, {238, hem}, {122, hem}}, {c, d, 3});
    // The arms are drawn over the torso, and the collar, sash, buttons and shoulder pieces follow
    // so that they stay visible on top.
    drawLimb(canvas, 118, 284, 96, 440, 30, c, d);
    drawLimb(canvas, 242, 284, 264, 440, 30, c, d);
    canvas.polygon({{150, 272}, {210, 272}, {180, 320}}, {kWhite, kGrey, 2});
    // Odd tops wear a sash from the left shoulder down to the right hip, red on top 1 and white on
    // 3 and 5.
    if (n % 2) canvas.line(128, 290, 232, 430, n == 1 ? kRed : kWhite, 12);
    for (int i = 0; i < 4; ++i)
        canvas.circle(180, 340 + i * 32, 5, {kYellow, kYellowDark, 2});
    canvas.roundedRect(104, 266, 38, 16, 6, {kYellow, kYellowDark, 2});
    canvas.roundedRect(218, 266, 38, 16, 6, {kYellow, kYellowDark, 2});
}

// The cape of top 5, behind the body.
void drawPrinceCape(Canvas& canvas) {
    // At the shoulders the cape is 140 wide against the torso's 136, and it widens to 220 at the
    // bottom, so it shows on both sides when laid behind.
    canvas.polygon({{110, 270}, {250, 270}, {290, 640}, {70, 640}}, {kRed, darker(kRed), 3});
}

void drawTrousers(Canvas& canvas, int n, bool tight) {
    // Both cuts of one number share a colour, as tight changes only the leg width and where the
    // legs end.
    const Rgba c = colourOf(n + 8);
    const Rgba d = darker(c);
    const double width = tight ? 30 : 38;
    const double bottom = tight ? 700 : 664;
    // The hip block joins the two legs, which start inside it at y = 450.
    canvas.roundedRect(128, 436, 104, 44, 8, {c, d, 3});
    drawLimb(canvas, 160, 450, 156, bottom, width, c, d);
    drawLimb(canvas, 200, 450, 204, bottom, width, c, d);
    if (n % 2 == 0) {
        canvas.line(146, 470, 142, bottom, kYellow, 3);
        canvas.line(214, 470, 218, bottom, kYellow, 3);
    }
}

void drawBoots(Canvas& canvas, int n, bool tall) {
    const Rgba c = colourOf(n + 10);
    const Rgba d = darker(c);
    // The shaft's height is worked out from its top so that it ends at 706 in either case: 146 for
    // tall boots and 56 for short ones. The foot ellipse is painted over that end.
    const double top = tall ? 560 : 650;
    for (double x : {156.0, 204.0}) {
        canvas.roundedRect(x - 20, top, 40, 706 - top, 10, {c, d, 3});
        // The toes turn outward, with centres at x = 148 and 212.
        canvas.ellipse(x + (x < 180 ? -8 : 8), 708, 28, 12, {c, d, 3});
        canvas.line(x - 18, top + 14, x + 18, top + 14, n % 2 ? kYellow : kWhite, 5);
    }
}

// -- Scene pieces.

void drawHandle(Canvas& canvas, bool up) {
    canvas.roundedRect(4, 4, 112, 52, 24, {kPink, kWhite, 4});
    // A smaller y is higher, so the first triangle has its tip at 18 above a base at 40 and points
    // up.
    if (up)
        canvas.polygon({{40, 40}, {80, 40}, {60, 18}}, {kWhite});
    else
        canvas.polygon({{40, 20}, {80, 20}, {60, 42}}, {kWhite});
}

void drawWardrobeRoom(Canvas& canvas, const Rgba& top, const Rgba& bottom) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The room is painted from back to front: wall, wardrobes, floor, skirting line, sparkles. The
    // floor follows the canvas height, but the wardrobes have fixed places, the last one ending at
    // x = 730, so they suit the 768 x 1024 recipe.
    canvas.verticalGradient(0, 0, w, h, top, bottom);
    // Open wardrobes with clothes on their rails and boxes on their shelves, pale so that they stay behind
    // the girl; tall screens show their whole height above her.
    const Rgba clothes[] = {kPink, kPurple, kTeal, kYellow, kBlue, kPinkDark};
    cairo_t* cr = canvas.getContext();
    for (int i = 0; i < 4; ++i) {
        const double left = 40 + i * 180.0;
        canvas.roundedRect(left, 120, 150, 420, 20, {hex(0xffffff, 0.35), hex(0xffffff, 0.7), 5});
        canvas.line(left + 12, 168, left + 138, 168, hex(0xd9b98a, 0.8), 5);
        for (int k = 0; k < 3; ++k) {
            const double x = left + 34 + k * 41.0;
            // Each wardrobe takes the next three colours, so the first two use all six and the
            // last two repeat them. The entry is copied because its alpha is changed for this
            // garment alone.
            Rgba colour = clothes[(i * 3 + k) % 6];
            colour.a = 0.45;
            cairo_move_to(cr, x - 6, 172);
            cairo_curve_to(cr, x - 6, 160, x + 6, 160, x + 6, 168);
            canvas.paintPath({{}, hex(0x9a8aa8, 0.7), 2.5});
            // The middle garment, k = 1, hangs down to y = 340 and its neighbours to 300.
            canvas.polygon({{x - 14, 182},
                            {x + 14, 182},
                            {x + 10, 226},
                            {x + 22, 300 + (k % 2) * 40.0},
                            {x - 22, 300 + (k % 2) * 40.0},
                            {x - 10, 226}},
                           {colour, hex(0xffffff, 0.7), 2.5});
            canvas.line(x - 14, 182, x, 172, hex(0x9a8aa8, 0.7), 2.5);
            canvas.line(x + 14, 182, x, 172, hex(0x9a8aa8, 0.7), 2.5);
        }
        canvas.line(left + 10, 452, left + 140, 452, hex(0xd9b98a, 0.8), 6);
        // The box stands on the shelf at y = 452. Its lid is 8 wider than the body and drawn after
        // it, so that it overlaps the top edge.
        Rgba box = clothes[(i + 2) % 6];
        box.a = 0.4;
        canvas.roundedRect(left + 22, 404, 52, 46, 6, {box, hex(0xffffff, 0.7), 2.5});
        canvas.roundedRect(left + 18, 398, 60, 12, 4, {box, hex(0xffffff, 0.7), 2.5});
        canvas.ellipse(left + 106, 440, 20, 10, {hex(0xffffff, 0.5), hex(0xffffff, 0.8), 2});
        canvas.ellipse(left + 106, 428, 12, 8, {box});
    }
    canvas.verticalGradient(0, h * 0.6, w, h * 0.4, hex(0xf6d9b8), hex(0xe2b48c));
    canvas.line(0, h * 0.6, w, h * 0.6, hex(0xc99a72), 6);
    for (int i = 0; i < 8; ++i)
        drawSparkle(canvas, 40 + i * 98.0, 70 + (i % 2) * 30.0, 9 + (i % 3) * 3, hex(0xffffff, 0.85));
}

void drawStage(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.verticalGradient(0, 0, w, h, hex(0x3a2470), hex(0x9b6bff));
    // The steps of 97 and 61 wrap round at the width and at 55 percent of the height, which looks
    // scattered yet gives the same sky on each run. Star 10 on a 768 x 1024 canvas falls at x =
    // 970 - 768 = 202 and y about 47.
    for (int i = 0; i < 30; ++i)
        canvas.star(std::fmod(i * 97.0, w), std::fmod(i * 61.0, h * 0.55), 4 + i % 4, 2, 5,
                    {hex(0xffffff, 0.8)});
    for (double x : {0.0, w}) {
        cairo_t* cr = canvas.getContext();
        // dir points from the screen edge inward, so one outline serves for both curtains.
        const double dir = x == 0 ? 1 : -1;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + dir * 150, 0);
        cairo_curve_to(cr, x + dir * 100, 300, x + dir * 60, 500, x + dir * 90, h * 0.7);
        cairo_line_to(cr, x, h * 0.7);
        cairo_close_path(cr);
        canvas.paintPath({kRed, darker(kRed), 4});
    }
    // The floor comes after the curtains, which hang down to 0.7 of the height, and hides their
    // lower ends from 0.6 on.
    canvas.verticalGradient(0, h * 0.6, w, h * 0.4, hex(0xc8304a), hex(0x8e1f33));
    canvas.line(0, h * 0.6, w, h * 0.6, kYellow, 8);
}

void drawStageFloor(Canvas& canvas) {
    const double w = canvas.getWidth();
    // Horizontal sizes follow the canvas width, but the vertical ones are fixed for a picture 120
    // high: the rim ellipse spans y 10 to 110.
    canvas.ellipse(w / 2, 60, w / 2 - 8, 50, {hex(0xffe6f3), kPink, 6});
    canvas.ellipse(w / 2, 56, w / 2 - 60, 30, {hex(0xffffff, 0.6)});
}

void drawPhotoFrame(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(6, 6, w - 12, h - 12, 30, {kPinkPale, kPinkDark, 10});
    // The white inner area is inset by 40 on each side, giving 452 x 680 in the 532 x 760 frame.
    canvas.roundedRect(40, 40, w - 80, h - 80, 10, {kWhite, kPink, 4});
}

void drawPhotoButton(Canvas& canvas, int kind) {
    // Kind 0 is the close cross, 1 the envelope, and any other value the camera. The badge colours
    // and the symbol below must be chosen by the same test.
    drawRoundBadge(canvas, 50, 47, 44, kind == 0 ? kRed : (kind == 1 ? kBlue : kGreen),
                   kind == 0 ? kPinkDark : (kind == 1 ? kBlueDark : kGreenDark));
    if (kind == 0) {
        canvas.line(34, 31, 66, 63, kWhite, 9);
        canvas.line(66, 31, 34, 63, kWhite, 9);
    } else if (kind == 1) {
        canvas.roundedRect(26, 32, 48, 32, 4, {kWhite});
        canvas.polygon({{26, 33}, {74, 33}, {50, 52}}, {{}, kBlueDark, 3});
    } else {
        canvas.roundedRect(24, 34, 52, 34, 6, {kWhite});
        canvas.circle(50, 51, 11, {kGreenDark, kWhite, 3});
        canvas.roundedRect(38, 28, 16, 8, 2, {kWhite});
    }
}

} // namespace

void addDressUpPictures(RecipeList& recipes) {
    using girl::enterView;
    // These helpers hold recipes by reference, which is fine while they are called inside this
    // function. The drawings they store are kept in the list after it returns, so those capture n
    // by value.
    auto girlLayer = [&recipes](const std::string& name, std::function<void(Canvas&)> draw) {
        recipes.push_back({"common/4/3/" + name + ".png", kGirlWidth, kGirlHeight, std::move(draw)});
    };
    auto princeLayer = [&recipes](const std::string& name, std::function<void(Canvas&)> draw) {
        recipes.push_back({"common/5/2/" + name + ".png", kPrinceWidth, kPrinceHeight, std::move(draw)});
    };
    // An icon: the layer's own drawing seen through a view of the character's canvas.
    auto icon = [&recipes](const std::string& name, girl::View view, std::function<void(Canvas&)> draw) {
        // The view and the drawing are captured by value because the stored recipe outlives this
        // call. Icon and layer share one drawing, so a changed item changes in both pictures.
        recipes.push_back({"common/" + name + ".png", kIconSize, kIconSize,
                           [view, draw](Canvas& canvas) { drawZoomedIcon(canvas, view, kWhite, draw); }});
    };

    for (int g = 1; g <= 3; ++g)
        recipes.push_back(
            {"common/4/1/tou" + num(g) + ".png", girl::kHeadWidth, girl::kHeadHeight, [](Canvas& canvas) {
                 // The view must be entered before anything is drawn, and the eyes come after the
                 // head so that they lie on it. The three numbered heads are the same picture,
                 // since g goes only into the file name.
                 enterView(canvas, girl::kHeadView);
                 girl::drawStartingHead(canvas, 1.0);
                 girl::drawStartingEyes(canvas, 1.0);
             }});
    for (int n = 1; n <= girl::kHairCount; ++n) {
        girlLayer("toufa_qian" + num(n), [n](Canvas& canvas) { girl::drawHairFront(canvas, n, 1.0); });
        girlLayer("toufa_hou" + num(n), [n](Canvas& canvas) { girl::drawHairBack(canvas, n, 1.0); });
    }
    for (int n = 1; n <= 10; ++n) {
        girlLayer("toushi" + num(n), [n](Canvas& canvas) { drawHeadOrnament(canvas, n); });
        // The first two view numbers aim at the item's place on the body and the third sets the
        // zoom, high for small items such as earrings and low for dresses. The category buttons
        // further down repeat these numbers, so change both together.
        icon("4/2/toushi_ui" + num(n), iconView(180, 66, 0.9), [n](Canvas& c) { drawHeadOrnament(c, n); });
        girlLayer("erhuan" + num(n), [n](Canvas& canvas) { drawEarrings(canvas, n); });
        icon("4/2/erhuan_ui" + num(n), iconView(107, 184, 2.6), [n](Canvas& c) { drawEarrings(c, n); });
        girlLayer("xianglian" + num(n), [n](Canvas& canvas) { drawNecklace(canvas, n); });
        icon("4/2/xianglian_ui" + num(n), iconView(180, 282, 1.5), [n](Canvas& c) { drawNecklace(c, n); });
        girlLayer("xie" + num(n), [n](Canvas& canvas) { drawShoes(canvas, n); });
        icon("4/2/xie_ui" + num(n), iconView(180, 656, 1.2), [n](Canvas& c) { drawShoes(c, n); });
        girlLayer("shouchi" + num(n), [n](Canvas& canvas) { drawHandheld(canvas, n, 261, 430); });
        // The hand position must equal the one in the layer above, or the icon would show the item
        // away from the view's aim.
        icon("4/2/shouchi_ui" + num(n), iconView(266, 392, 0.62),
             [n](Canvas& c) { drawHandheld(c, n, 261, 430); });
    }
    // Twelve dresses use each outfit colour once.
    for (int n = 1; n <= 12; ++n) {
        girlLayer("yifu" + num(n), [n](Canvas& canvas) { drawDress(canvas, n); });
        icon("4/2/yifu_ui" + num(n), iconView(180, 450, 0.24), [n](Canvas& c) { drawDress(c, n); });
    }
    for (int n = 1; n <= 6; ++n) {
        girlLayer("wazi" + num(n), [n](Canvas& canvas) { drawSocks(canvas, n); });
        icon("4/2/wazi_ui" + num(n), iconView(180, 560, 0.42), [n](Canvas& c) { drawSocks(c, n); });
    }

    for (int n = 1; n <= 6; ++n) {
        princeLayer("shangyi" + num(n), [n](Canvas& canvas) { drawPrinceTop(canvas, n); });
        icon("5/1/shangyi_ui" + num(n), iconView(180, 370, 0.34), [n](Canvas& c) { drawPrinceTop(c, n); });
        // The last argument separates the two kinds of trousers, and below it the two kinds of
        // boots: false is the loose or short one, true the tight or tall one.
        princeLayer("xiku" + num(n), [n](Canvas& canvas) { drawTrousers(canvas, n, false); });
        icon("5/1/xiku_" + num(n), iconView(180, 560, 0.33), [n](Canvas& c) { drawTrousers(c, n, false); });
        princeLayer("changku" + num(n), [n](Canvas& canvas) { drawTrousers(canvas, n, true); });
        icon("5/1/changku_" + num(n), iconView(180, 570, 0.3), [n](Canvas& c) { drawTrousers(c, n, true); });
        princeLayer("duanxue" + num(n), [n](Canvas& canvas) { drawBoots(canvas, n, false); });
        icon("5/1/duanxue_" + num(n), iconView(180, 684, 1.2), [n](Canvas& c) { drawBoots(c, n, false); });
        princeLayer("changxue" + num(n), [n](Canvas& canvas) { drawBoots(canvas, n, true); });
        icon("5/1/changxue_" + num(n), iconView(180, 636, 0.56), [n](Canvas& c) { drawBoots(c, n, true); });
        // The prince's hand is at (269, 462), and his icon view is shifted by the same 8 and 32
        // from the girl's.
        princeLayer("shouchi" + num(n), [n](Canvas& canvas) { drawHandheld(canvas, n, 269, 462); });
        icon("5/1/shouchi_ui" + num(n), iconView(274, 424, 0.62),
             [n](Canvas& c) { drawHandheld(c, n, 269, 462); });
        princeLayer("toufa" + num(n), [n](Canvas& canvas) { drawPrinceHair(canvas, n); });
        icon("5/1/toufa_ui" + num(n), iconView(180, 110, 0.7), [n](Canvas& c) { drawPrinceHair(c, n); });
        princeLayer("toushi" + num(n), [n](Canvas& canvas) { drawPrinceHat(canvas, n); });
        icon("5/1/toushi_ui" + num(n), iconView(180, 60, 0.9), [n](Canvas& c) { drawPrinceHat(c, n); });
    }
    // Only top 5 has a part behind the body, so it is added once, outside the loop, and has no
    // icon of its own.
    princeLayer("shangyi5_hou", drawPrinceCape);

    // The category buttons show an item of their category.
    const std::pair<const char*, std::function<void(Canvas&)>> girlButtons[] = {
        {"toufa", [](Canvas& c) { drawHairIcon(c, 1); }},
        {"toushi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 66, 0.9), kWhite, [](Canvas& i) { drawHeadOrnament(i, 1); });
         }},
        {"xianglian",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 282, 1.5), kWhite, [](Canvas& i) { drawNecklace(i, 1); });
         }},
        {"erhuan",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(107, 184, 2.6), kWhite, [](Canvas& i) { drawEarrings(i, 2); });
         }},
        {"lianyiqun",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 450, 0.24), kWhite, [](Canvas& i) { drawDress(i, 1); });
         }},
        {"wazi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 560, 0.42), kWhite, [](Canvas& i) { drawSocks(i, 4); });
         }},
        {"xiezi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 656, 1.2), kWhite, [](Canvas& i) { drawShoes(i, 1); });
         }},
        {"shouchi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(266, 392, 0.62), kWhite,
                            [](Canvas& i) { drawHandheld(i, 1, 261, 430); });
         }},
    };
    // The first member of each pair becomes part of the file name, so renaming an entry renames
    // its picture.
    for (const auto& [name, draw] : girlButtons)
        recipes.push_back({std::string("common/dressup/btn_") + name + ".png", 100, 100, draw});
    const std::pair<const char*, std::function<void(Canvas&)>> princeButtons[] = {
        {"toufa",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 110, 0.7), kWhite, [](Canvas& i) { drawPrinceHair(i, 1); });
         }},
        {"toushi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 60, 0.9), kWhite, [](Canvas& i) { drawPrinceHat(i, 1); });
         }},
        {"shangyi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 370, 0.34), kWhite, [](Canvas& i) { drawPrinceTop(i, 1); });
         }},
        {"xiayi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 560, 0.33), kWhite,
                            [](Canvas& i) { drawTrousers(i, 1, false); });
         }},
        {"xiezi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 684, 1.2), kWhite, [](Canvas& i) { drawBoots(i, 1, false); });
         }},
        {"jinxiayi",
         [](Canvas& c) {
             // Trousers 2 are shown here because even numbers carry the yellow side stripes, which
             // sets this button apart from the loose pair above.
             drawZoomedIcon(c, iconView(180, 570, 0.3), kWhite, [](Canvas& i) { drawTrousers(i, 2, true); });
         }},
        {"changxiezi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(180, 636, 0.56), kWhite, [](Canvas& i) { drawBoots(i, 1, true); });
         }},
        {"shouchi",
         [](Canvas& c) {
             drawZoomedIcon(c, iconView(274, 424, 0.62), kWhite,
                            [](Canvas& i) { drawHandheld(i, 1, 269, 462); });
         }},
    };
    for (const auto& [name, draw] : princeButtons)
        recipes.push_back({std::string("common/prince/btn_") + name + ".png", 100, 100, draw});

    // The closing handle has the arrow pointing down and the opening one has it pointing up.
    recipes.push_back(
        {"common/dressup/close.png", 120, 60, [](Canvas& canvas) { drawHandle(canvas, false); }});
    recipes.push_back({"common/dressup/open.png", 120, 60, [](Canvas& canvas) { drawHandle(canvas, true); }});
    recipes.push_back({"common/dressup/bg.png", 768, 1024,
                       [](Canvas& canvas) { drawWardrobeRoom(canvas, hex(0xffe6f3), hex(0xe9d8ff)); }});
    recipes.push_back({"common/show/bg.png", 768, 1024, drawStage});
    recipes.push_back({"common/show/wutai.png", 700, 120, drawStageFloor});
    // A single black fill at 60 percent opacity, so whatever lies behind this picture shows
    // through darkened.
    recipes.push_back({"printscreen/printscreen_alpha_bg.png", 680, 1024,
                       [](Canvas& canvas) { canvas.fillAll(hex(0x000000, 0.6)); }});
    recipes.push_back({"printscreen/kuang.png", 532, 760, drawPhotoFrame});
    recipes.push_back(
        {"printscreen/close.png", 100, 100, [](Canvas& canvas) { drawPhotoButton(canvas, 0); }});
    recipes.push_back(
        {"printscreen/email.png", 100, 100, [](Canvas& canvas) { drawPhotoButton(canvas, 1); }});
    // Kind 2 reaches the last branch of drawPhotoButton, the camera on green.
    recipes.push_back(
        {"printscreen/photo.png", 100, 100, [](Canvas& canvas) { drawPhotoButton(canvas, 2); }});
}

} // namespace content
