// The spa step: the spa room behind, the girl lying on her front on the massage table, her chin on her
// folded arms, the paints of her back (scrub, oils, cream, petals), hot stones, massage spots and their
// hints, the clock, and the tools of its bar. The girl is drawn on one canvas of 600 × 860, laid out in
// spa.csb from its top-left corner at (84, 960) of the 768 × 1024 design (docs/care-content.md).
#include "pictures/CarePieces.h"
#include "pictures/GirlLooks.h"
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>
#include <functional>

namespace content {

using namespace palette;

namespace {

// These colours are shared by the pictures below. kSkinLine outlines the back, arms and face
// alike, so that the separately drawn parts of the body read as one.
constexpr Rgba kSkinLine = hex(0xd39276);
constexpr Rgba kGoldHair = hex(0xf7c04a);
constexpr Rgba kGoldHairDark = hex(0xd99a2b);
constexpr Rgba kBrow = hex(0xa8742a);
constexpr Rgba kIris = hex(0x4aa0e8);
constexpr Rgba kWood = hex(0xd9a066);
constexpr Rgba kWoodDark = hex(0x9a6a3a);
constexpr Rgba kStone = hex(0x4a4652);
constexpr Rgba kStoneBlue = hex(0x3e4e66);

// The face is drawn by drawGirl and the eyes by drawEyes and drawEyelids, in pictures of their
// own. Both sides take the head's place from these constants, so that the eyes land on the face
// when the pictures are stacked.
constexpr double kHeadX = 300;
constexpr double kHeadY = 190;
constexpr double kEyeY = 204;
constexpr double kEyeGap = 40;
constexpr double kEyeRx = 18;
constexpr double kEyeRy = 21;

// The windows are given in the coordinates of the girl's canvas, and the draw functions use the
// same coordinates whichever window they are registered with. kGirlWindow begins at 20, where the
// outline of her bun begins, and ends at 20 + 840 = 860, the canvas's foot.
constexpr Window kGirlWindow{0, 20, 600, 840};
constexpr Window kTableWindow{20, 220, 560, 640};
// The lashes set the sides of this window: the eyes' centres are at 260 and 340, and the lash ends
// 24 further out, at 236 and 364. Moving or widening the eyes means changing the window too.
constexpr Window kEyesWindow{236, 166, 128, 64};
// The back's top curve starts at 352 with its control points at 336, so it rises three quarters of
// that way, to 340, the window's upper edge. The lower edge, 660, leaves room below kSkinBottom.
constexpr Window kBackWindow{120, 340, 360, 320};

// The bare back down to `bottom`: the skin runs on under the towel, the paints stop at its hem.
constexpr double kSkinBottom = 652;
// The towel's hem band in drawGirl spans 614 to 648, so the paints end 4 pixels inside it, while
// the skin ends at 652 behind the towel. If the towel moves, both bottoms have to follow.
constexpr double kPaintBottom = 618;

// Only lays the outline, mirrored about x = 300; the caller has to fill, stroke or clip it before
// starting another path. `bottom` moves just the lower edge and the ends of the two side curves,
// while their control points stay at 540 and 600.
void backPath(cairo_t* cr, double bottom = kPaintBottom) {
    cairo_move_to(cr, 168, 352);
    cairo_curve_to(cr, 230, 336, 370, 336, 432, 352);
    cairo_curve_to(cr, 470, 380, 476, 430, 456, 480);
    cairo_curve_to(cr, 440, 540, 436, 600, 444, bottom);
    cairo_line_to(cr, 156, bottom);
    cairo_curve_to(cr, 164, 600, 160, 540, 144, 480);
    cairo_curve_to(cr, 124, 430, 130, 380, 168, 352);
    cairo_close_path(cr);
}

// The upper arms lie over the back's top corners, from the shoulder to the elbow.
constexpr double kArmWidth = 46;
// Each row is a line from shoulder to elbow, x0, y0, x1, y1, mirrored about x = 300. drawGirl
// draws the arms from it and keepToBareBack erases along it, so a changed pose reaches both.
constexpr double kShoulders[][4] = {{160, 372, 112, 306}, {440, 372, 488, 306}};

// Takes a back paint off what the girl picture draws over or round the back: the back's outline and the
// upper arms, so that a paint ends at the skin's edge.
void keepToBareBack(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    canvas.save();
    // With the clear operator a stroke makes the pixels under it transparent, whatever its colour,
    // so the white below never shows. The operator stays set in the context until the restore;
    // without that, later drawing would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    backPath(cr, kSkinBottom);
    // Erases a band along the outline and leaves the paint inside it. The path goes down to
    // kSkinBottom because that is the line drawGirl strokes; 3.5 is the width of that stroke and
    // the 2 adds a pixel on either side.
    canvas.paintPath({{}, kWhite, 3.5 + 2});
    // An upper arm with its outline is kArmWidth + 6 wide in drawLimb. Two more pixels make 54, so
    // the paint stops just short of the arm's edge.
    for (const auto& arm : kShoulders)
        canvas.line(arm[0], arm[1], arm[2], arm[3], kWhite, kArmWidth + 6 + 2);
    canvas.restore();
}

// Wraps a paint so that the erasing comes after it; the other way round the paint would cover the
// cleared band again. The paint is captured by value, because the returned function is kept in a
// recipe and called after this one has ended.
std::function<void(Canvas&)> onBareBack(std::function<void(Canvas&)> paint) {
    return [paint](Canvas& canvas) {
        paint(canvas);
        keepToBareBack(canvas);
    };
}

// The main colour of a girl's towel and its darker outline. Her hair band uses the same pair, so
// the two match.
struct TowelLook {
    Rgba colour;
    Rgba dark;
};

// Paints the whole body from back to front: rear hair, back, upper arms, face, fringe, forearms,
// towel. The eyes are left out, since the open and the closed ones are pictures laid over this
// one.
void drawGirl(Canvas& canvas, int n) {
    const TowelLook looks[] = {
        {kPink, kPinkDark}, {hex(0x9fd4ff), hex(0x5aa6e8)}, {hex(0x8fe3c8), hex(0x3fb38e)}};
    // n counts from 1 and isn't checked here. addSpaPictures runs it up to girl::kGirlCount, so
    // the table needs an entry for each of those girls; a further girl without one would read past
    // its end.
    const TowelLook& look = looks[n - 1];
    const Paint hair{girl::inGirlHair(kGoldHair, n), girl::inGirlHair(kGoldHairDark, n), 4};
    cairo_t* cr = canvas.getContext();
    // Hair behind the head and the bun on top.
    canvas.ellipse(kHeadX, 176, 120, 112, hair);
    // The bun ends at 66 + 44 = 110 and the hair band spans 96 to 112, so the band painted after
    // it hides where bun and head meet.
    canvas.circle(kHeadX, 66, 44, hair);
    canvas.line(268, 52, 300, 40, girl::inGirlHair(hex(0xffffff, 0.5), n), 6);
    canvas.roundedRect(262, 96, 76, 16, 8, {look.colour, look.dark, 3});
    // The back, shoulders and upper arms.
    backPath(cr, kSkinBottom);
    // The back comes before the upper arms so that they cover its top corners, and its lower edge
    // at kSkinBottom is later hidden by the towel.
    canvas.paintPath({kSkin, kSkinLine, 3.5});
    for (const auto& arm : kShoulders)
        drawLimb(canvas, arm[0], arm[1], arm[2], arm[3], kArmWidth, kSkin, kSkinLine);
    cairo_move_to(cr, 300, 384);
    cairo_line_to(cr, 300, 620);
    canvas.paintPath({{}, hex(0xf2b99a, 0.8), 3});
    cairo_move_to(cr, 210, 400);
    cairo_curve_to(cr, 230, 430, 260, 440, 276, 430);
    canvas.paintPath({{}, hex(0xf2b99a, 0.8), 3});
    cairo_move_to(cr, 390, 400);
    cairo_curve_to(cr, 370, 430, 340, 440, 324, 430);
    canvas.paintPath({{}, hex(0xf2b99a, 0.8), 3});
    // The face, its chin on the folded forearms.
    canvas.ellipse(kHeadX, kHeadY + 10, 96, 100, {kSkin, kSkinLine, 3.5});
    // The fringe is one closed shape: a high arc from temple to temple, then a wavy edge back to
    // the start. It reuses the `hair` paint, so it follows the girl's colour together with the
    // bun.
    cairo_move_to(cr, 204, 190);
    cairo_curve_to(cr, 210, 110, 390, 110, 396, 190);
    cairo_curve_to(cr, 370, 150, 340, 140, 318, 140);
    cairo_curve_to(cr, 300, 158, 270, 160, 250, 148);
    cairo_curve_to(cr, 230, 156, 214, 170, 204, 190);
    cairo_close_path(cr);
    canvas.paintPath(hair);
    cairo_move_to(cr, 240, 176);
    cairo_curve_to(cr, 252, 168, 270, 168, 282, 174);
    canvas.paintPath({{}, kBrow, 5});
    cairo_move_to(cr, 318, 174);
    cairo_curve_to(cr, 330, 168, 348, 168, 360, 176);
    canvas.paintPath({{}, kBrow, 5});
    canvas.line(302, 228, 298, 240, kSkinLine, 3);
    cairo_move_to(cr, 282, 256);
    cairo_curve_to(cr, 292, 268, 308, 268, 318, 256);
    canvas.paintPath({{}, kRed, 4});
    canvas.ellipse(244, 240, 18, 10, {kBlush});
    canvas.ellipse(356, 240, 18, 10, {kBlush});
    // The face ends at 200 + 100 = 300, and this limb of width 42 covers 279 to 321, so the chin
    // sinks behind the arms. It has to be painted after the face for that.
    drawLimb(canvas, 120, 300, 480, 300, 42, kSkin, kSkinLine);
    // The discs sit on the elbows, where the forearms meet the upper arms ending at (112, 306) and
    // (488, 306), and hide the crossing outlines there.
    for (double x : {110.0, 490.0})
        canvas.circle(x, 300, 24, {kSkin, kSkinLine, 3});
    // Both forearms are one limb; this short line in the middle parts them into two.
    canvas.line(300, 284, 300, 316, kSkinLine, 2.5);
    // The towel over the hips and legs.
    canvas.roundedRect(128, 624, 344, 236, 30, {look.colour, look.dark, 4});
    for (int i = 0; i < 3; ++i)
        canvas.line(140, 670 + i * 60.0, 460, 670 + i * 60.0, hex(0xffffff, 0.55), 8);
    // The hem is painted last and is wider than the back, 120 to 480 against 156 to 444, so it
    // closes the edge between skin and towel on both sides.
    canvas.roundedRect(120, 614, 360, 34, 14, {kWhite, look.dark, 3});
}

// Each eye is a stack of shrinking ellipses, with the iris and pupil a little low. The highlight
// is shifted to the right in both eyes, as from one light, while `side` mirrors the lash so that
// it points away from the nose.
void drawEyes(Canvas& canvas) {
    for (double x : {kHeadX - kEyeGap, kHeadX + kEyeGap}) {
        canvas.ellipse(x, kEyeY, kEyeRx, kEyeRy, {kWhite, kInk, 3});
        canvas.ellipse(x, kEyeY + 3, kEyeRx * 0.72, kEyeRy * 0.76, {kIris});
        canvas.ellipse(x, kEyeY + 4, kEyeRx * 0.38, kEyeRy * 0.42, {kInk});
        canvas.circle(x + 5, kEyeY - 6, 4, {kWhite});
        const double side = x < kHeadX ? -1 : 1;
        canvas.line(x + side * kEyeRx, kEyeY - 9, x + side * (kEyeRx + 6), kEyeY - 18, kInk, 3);
    }
}

void drawEyelids(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    for (double x : {kHeadX - kEyeGap, kHeadX + kEyeGap}) {
        // The skin patch is larger than the open eye, 27 by 29 against 18 by 21, so that it covers
        // the eyeball and its outline if the lids are laid over drawEyes' picture. The closed lash
        // line is then drawn on top of it.
        canvas.ellipse(x, kEyeY - 2, kEyeRx + 9, kEyeRy + 8, {kSkin});
        cairo_move_to(cr, x - kEyeRx, kEyeY + 2);
        cairo_curve_to(cr, x - 8, kEyeY + 14, x + 8, kEyeY + 14, x + kEyeRx, kEyeY + 2);
        canvas.paintPath({{}, kInk, 3.5});
        const double side = x < kHeadX ? -1 : 1;
        canvas.line(x + side * kEyeRx, kEyeY + 2, x + side * (kEyeRx + 5), kEyeY + 7, kInk, 3);
    }
}

// A padded massage table with a wooden frame, seen from above and a little from the front.
void drawTable(Canvas& canvas) {
    canvas.roundedRect(40, 780, 30, 80, 8, {kWoodDark});
    canvas.roundedRect(530, 780, 30, 80, 8, {kWoodDark});
    canvas.roundedRect(24, 236, 552, 560, 44, {kWood, kWoodDark, 4});
    // The pad is painted over the frame and set higher: it ends at 780 and the frame at 796, which
    // leaves a 16-pixel wooden front edge. The frame in turn covers the tops of the legs, which
    // start at 780.
    canvas.roundedRect(40, 228, 520, 552, 40, {hex(0xfff6ea), hex(0xe0c9a8), 4});
    canvas.roundedRect(200, 232, 200, 90, 40, {kWhite, hex(0xe0c9a8), 3});
    for (double y : {420.0, 600.0})
        canvas.line(60, y, 540, y, hex(0xe8d8c0), 3);
}

// The paints of the back, each clipped to the back so that nothing lands on the table.
void drawScrubPaint(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    backPath(cr);
    canvas.paintPath({hex(0xf7c6b8, 0.9)});
    // The outline is laid a second time because the fill has used up the first. The clip can only
    // be lifted by the restore, so it sits between save and restore.
    backPath(cr);
    canvas.save();
    cairo_clip(cr);
    // Fixed factors and fmod scatter the grains the same way on every run. Grain 5 has 366.5 mod
    // 340 = 26.5, so x = 156.5, and y = 346 + 208.5 = 554.5. The range is a box larger than the
    // back; the clip cuts off what falls outside.
    for (int i = 0; i < 140; ++i) {
        const double x = 130 + std::fmod(i * 73.3, 340.0);
        const double y = 346 + std::fmod(i * 41.7, 306.0);
        canvas.circle(x, y, 2.4 + (i % 3), {i % 2 ? hex(0xd97a5a, 0.8) : hex(0xffffff, 0.9)});
    }
    canvas.restore();
}

// Shared by the two oils, which differ in colour and sheen. Both colours are passed with an alpha
// below 1, so the skin and its shading stay visible through the oil.
void drawOilPaint(Canvas& canvas, const Rgba& colour, const Rgba& sheen) {
    cairo_t* cr = canvas.getContext();
    backPath(cr);
    canvas.paintPath({colour});
    backPath(cr);
    canvas.save();
    cairo_clip(cr);
    // The streaks step down by 56 and get shorter with the narrowing back: the first runs from x
    // 150 to 450 at y 380, the last from 222 to 410 at y 604.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 150 + i * 18, 380 + i * 56);
        cairo_curve_to(cr, 230, 360 + i * 56, 370, 400 + i * 56, 450 - i * 10, 380 + i * 56);
        canvas.paintPath({{}, sheen, 7});
    }
    canvas.restore();
}

void drawEssentialOilPaint(Canvas& canvas) {
    drawOilPaint(canvas, hex(0xffd86a, 0.45), hex(0xfff6c8, 0.85));
    // The drops are added after the clip has been lifted, so their places have to lie on the back
    // by themselves: the lowest ends at 608, above kPaintBottom.
    const double drops[][2] = {{220, 420}, {380, 430}, {300, 500}, {240, 590}, {360, 600}};
    for (const auto& d : drops)
        canvas.circle(d[0], d[1], 8, {hex(0xffc83a, 0.7), hex(0xffffff, 0.8), 2});
}

void drawCreamPaint(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    backPath(cr);
    canvas.paintPath({hex(0xffffff, 0.82)});
    backPath(cr);
    canvas.save();
    cairo_clip(cr);
    // Nine swirls in three rows of three: i = 5 is column 2, row 1, at (410, 500). An arc must
    // start without a current point, or cairo joins it to what came before; cairo_clip empties the
    // path for the first one and the others count on paintPath.
    for (int i = 0; i < 9; ++i) {
        const double cx = 190 + (i % 3) * 110;
        const double cy = 400 + (i / 3) * 100;
        cairo_arc(cr, cx, cy, 26, 0, 1.6 * M_PI);
        canvas.paintPath({{}, hex(0xffd6e6, 0.9), 5});
    }
    canvas.restore();
}

// `angle` is in radians and `size` is half the petal's length. The highlight is placed in the
// turned coordinates, so it keeps its spot on the petal at any angle.
void drawPetal(Canvas& canvas, double cx, double cy, double angle, double size) {
    canvas.save();
    cairo_translate(canvas.getContext(), cx, cy);
    cairo_rotate(canvas.getContext(), angle);
    canvas.ellipse(0, 0, size, size * 0.62, {hex(0xff5f8f), hex(0xc8305f), 2});
    canvas.ellipse(-size * 0.25, -size * 0.1, size * 0.4, size * 0.22, {hex(0xff9fbf)});
    canvas.restore();
}

void drawPetalPaint(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    backPath(cr);
    canvas.paintPath({hex(0xffe1ef, 0.35)});
    backPath(cr);
    canvas.save();
    cairo_clip(cr);
    // The petals are scattered like the scrub's grains, with sizes going round 13, 15, 17, 19.
    // Petal 3 lands at (431.3, 517.7), turned by 2.7 radians, with size 19. Those that cross the
    // back's edge are cut by the clip.
    for (int i = 0; i < 34; ++i) {
        const double x = 140 + std::fmod(i * 97.1, 320.0);
        const double y = 356 + std::fmod(i * 53.9, 290.0);
        drawPetal(canvas, x, y, i * 0.9, 13 + (i % 4) * 2);
    }
    canvas.restore();
}

// Laid out for a picture of 76 by 52 and not scalable; the tool bar's stones reuse it by moving
// the origin.
void drawStone(Canvas& canvas, const Rgba& colour) {
    canvas.ellipse(38, 30, 34, 20, {hex(0x000000, 0.25)});
    canvas.ellipse(38, 26, 34, 22, {colour, hex(0x24222a), 3});
    canvas.ellipse(28, 18, 12, 6, {hex(0xffffff, 0.35)});
}

void drawStoneHint(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    const double dashes[] = {10, 8};
    // The dash pattern, 10 on and 8 off, belongs to the context and not to the ellipse, so it is
    // taken off again below; otherwise outlines drawn later would be dashed too.
    cairo_set_dash(cr, dashes, 2, 0);
    canvas.ellipse(50, 38, 44, 32, {hex(0xfff3a0, 0.35), kYellow, 5});
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawMassageGlow(Canvas& canvas) {
    canvas.ellipse(45, 35, 42, 32, {hex(0xff9fb0, 0.45)});
    // Where the two layers overlap their opacity adds up to 1 - 0.55 × 0.55, about 0.7, so the
    // glow is strongest in the middle.
    canvas.ellipse(45, 35, 26, 20, {hex(0xff7e9e, 0.45)});
    for (double x : {28.0, 62.0}) {
        cairo_t* cr = canvas.getContext();
        const double y = 30;
        cairo_move_to(cr, x, y + 6);
        // Each heart is two mirrored curves, up from the lower tip to the notch and back down.
        cairo_curve_to(cr, x - 10, y - 2, x - 4, y - 10, x, y - 4);
        cairo_curve_to(cr, x + 4, y - 10, x + 10, y - 2, x, y + 6);
        canvas.paintPath({hex(0xffffff, 0.85)});
    }
}

void drawMassageHint(Canvas& canvas) {
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        // Twelve dots, 30 degrees apart, on an ellipse of 40 by 30. The lowest, i = 3, is at y =
        // 68 and ends near 74 with its outline, inside the picture's 76.
        canvas.circle(48 + 40 * std::cos(angle), 38 + 30 * std::sin(angle), 5, {kYellow, kWhite, 2});
    }
    drawSparkle(canvas, 48, 38, 14, kYellow);
}

void drawClock(Canvas& canvas) {
    canvas.circle(90, 96, 82, {kPinkDark});
    canvas.circle(90, 90, 82, {kPink, kWhite, 6});
    canvas.circle(90, 90, 66, {kWhite, kPinkDark, 3});
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        // Every third mark is longer and thicker: 12 pixels instead of 6. Angles start at the top
        // and run clockwise, so i = 3 is the mark at the right, from x 138 to 150.
        const double inner = i % 3 == 0 ? 48 : 54;
        canvas.line(90 + inner * std::sin(angle), 90 - inner * std::cos(angle), 90 + 60 * std::sin(angle),
                    90 - 60 * std::cos(angle), kInk, i % 3 == 0 ? 5 : 3);
    }
    canvas.circle(60, 8, 12, {kYellow, kYellowDark, 3});
    canvas.circle(120, 8, 12, {kYellow, kYellowDark, 3});
}

// A clock hand pointing up, its pivot near the bottom (anchor (0.5, 0.1) in the layout).
void drawClockHand(Canvas& canvas, double w, double h, const Rgba& colour) {
    // w and h have to be the size of the picture itself. The widest point and the hub share h ×
    // 0.9, for the long hand 68.4 of 76; shifting it means changing the layout's anchor, or the
    // hand would swing off centre.
    canvas.polygon({{w / 2, 2}, {w - 2, h * 0.9}, {w / 2, h - 2}, {2, h * 0.9}}, {colour, kInk, 2});
    canvas.circle(w / 2, h * 0.9, w * 0.3, {kYellow, kInk, 1.5});
}

void drawDropper(Canvas& canvas) {
    canvas.roundedRect(30, 4, 30, 40, 12, {kGreen, kGreenDark, 3});
    canvas.polygon({{36, 44}, {54, 44}, {48, 112}, {42, 112}}, {hex(0xe6f6ff, 0.9), kGreyDark, 2.5});
    // The oil is narrower than the glass and starts lower, so a rim of empty glass stays visible
    // around it.
    canvas.polygon({{40, 70}, {50, 70}, {48, 110}, {42, 110}}, {hex(0xffc83a)});
    drawWaterDrop(canvas, 45, 124, 22);
    canvas.circle(45, 128, 6, {hex(0xffc83a, 0.8)});
}

void drawSpaBarStrip(Canvas& canvas) {
    canvas.verticalGradient(0, 18, 768, 172, hex(0xf6e6d0), hex(0xe6c9a0));
    // The rail spans 8 to 30 and covers the gradient's upper edge at 18. Its rounded ends lie 10
    // pixels outside the picture, so it seems to run on.
    canvas.roundedRect(-10, 8, 788, 22, 10, {kWood, kWoodDark, 3});
    for (int i = 0; i < 12; ++i)
        canvas.line(i * 66.0 + 20, 40, i * 66.0 + 20, 180, hex(0xffffff, 0.25), 4);
    canvas.line(0, 188, 768, 188, kWoodDark, 4);
}

// The spa room: warm wooden walls, bamboo, candles, a lamp and a stack of stones; every edge may be cut off.
void drawSpaRoom(Canvas& canvas) {
    canvas.verticalGradient(0, 0, 768, 1024, hex(0xfbe9d2), hex(0xf0d2ae));
    // The planks are 84 wide at steps of 90, which leaves gaps of 6, and they run past both sides
    // of the room.
    for (int i = 0; i < 9; ++i)
        canvas.roundedRect(i * 90.0 - 6, 0, 84, 760, 6, {hex(0xffffff, 0.18)});
    canvas.roundedRect(-20, 760, 808, 280, 0, {hex(0xc9a27a)});
    for (int i = 0; i < 6; ++i)
        canvas.line(0, 790 + i * 46.0, 768, 790 + i * 46.0, hex(0xffffff, 0.2), 4);
    // The skirting spans 748 to 768 and hides the seam at 760 between wall and floor.
    canvas.roundedRect(-20, 748, 808, 20, 6, {kWoodDark});
    for (double x : {40.0, 84.0}) {
        canvas.roundedRect(x - 10, 60, 20, 690, 8, {kGreen, kGreenDark, 3});
        for (int k = 0; k < 6; ++k)
            canvas.line(x - 10, 150 + k * 110.0, x + 10, 150 + k * 110.0, kGreenDark, 4);
        canvas.ellipse(x + 30, 120, 34, 10, {kGreen});
        canvas.ellipse(x + 26, 330, 30, 9, {kGreen});
    }
    // A shelf of candles, a jar and a plant, behind the table on a 3:4 screen and above it on a tall one.
    canvas.roundedRect(230, 376, 310, 14, 6, {kWood, kWoodDark, 3});
    // What stands on the shelf has to end at its top, 376: candles 334 + 42, jar 338 + 38, pot 334
    // + 42, towel 348 + 28. A new height needs a new y.
    for (double x : {254.0, 286.0}) {
        canvas.roundedRect(x - 12, 334, 24, 42, 6, {kWhite, kGrey, 3});
        canvas.ellipse(x, 323, 5, 10, {kYellow});
        canvas.ellipse(x, 326, 2.5, 5, {kOrange});
    }
    drawJar(canvas, 314, 338, 58, 38, hex(0xfff6ea), hex(0xe0c9a8), kPink);
    canvas.roundedRect(392, 334, 46, 42, 10, {kStoneBlue, kStone, 3});
    // The five leaves fan out from one point just inside the pot, from -0.9 to 0.9 radians. Each
    // ellipse is centred 26 above that point with a half height of 26, so its foot stays there
    // however it turns.
    for (int i = 0; i < 5; ++i) {
        canvas.save();
        cairo_translate(canvas.getContext(), 415, 336);
        cairo_rotate(canvas.getContext(), (i - 2) * 0.45);
        canvas.ellipse(0, -26, 8, 26, {kGreen, kGreenDark, 2.5});
        canvas.restore();
    }
    drawFoldedTowel(canvas, 456, 348, 66, 28, kWhite, kGrey);
    canvas.line(600, 0, 600, 120, kWoodDark, 4);
    canvas.ellipse(600, 150, 60, 40, {hex(0xfff3c8), kWoodDark, 4});
    canvas.ellipse(600, 150, 36, 22, {hex(0xffffff, 0.8)});
    // These candles stand on the skirting: 690 + 58 = 748.
    for (double x : {620.0, 670.0, 720.0}) {
        canvas.roundedRect(x - 16, 690, 32, 58, 8, {kWhite, kGrey, 3});
        canvas.ellipse(x, 676, 6, 12, {kYellow});
        canvas.ellipse(x, 680, 3, 6, {kOrange});
    }
    // Stacked from the bottom up, so that each stone overlaps the one below.
    canvas.ellipse(120, 730, 60, 20, {kStone});
    canvas.ellipse(120, 700, 46, 16, {kStoneBlue});
    canvas.ellipse(120, 676, 32, 12, {kStone});
    drawPetal(canvas, 400, 900, 0.4, 18);
    drawPetal(canvas, 460, 940, 1.6, 14);
    drawPetal(canvas, 320, 960, 2.4, 16);
}

} // namespace

// Appends the step's pictures to the list under the paths they are saved to. The draw functions
// are stored for later calls, so none of the lambdas may refer to something local here.
void addSpaPictures(RecipeList& recipes) {
    recipes.push_back({"common/2/1/bg.png", 768, 1024, drawSpaRoom});
    addWindowPicture(recipes, "common/2/1/chuang.png", kTableWindow, drawTable);
    for (int n = 1; n <= girl::kGirlCount; ++n) {
        // n is captured by value, since the loop's variable is gone by the time the picture is
        // drawn.
        addWindowPicture(recipes, "common/2/1/shenti_" + std::to_string(n) + ".png", kGirlWindow,
                         [n](Canvas& canvas) { drawGirl(canvas, n); });
    }
    addWindowPicture(recipes, "common/2/1/yanjing.png", kEyesWindow, drawEyes);
    addWindowPicture(recipes, "common/2/1/yanpi.png", kEyesWindow, drawEyelids);
    // The back's paints: the working picture (bare) and the five targets share one window.
    addWindowPicture(recipes, "common/2/2/tu.png", kBackWindow, [](Canvas&) {});
    addWindowPicture(recipes, "common/2/2/tu_shongzhi.png", kBackWindow, onBareBack(drawScrubPaint));
    // This oil is the plain coat; the essential oil below adds drops to the same routine.
    addWindowPicture(recipes, "common/2/2/tu_fangxiang.png", kBackWindow, onBareBack([](Canvas& canvas) {
                         drawOilPaint(canvas, hex(0xe89a4a, 0.4), hex(0xffe6b8, 0.8));
                     }));
    addWindowPicture(recipes, "common/2/2/tu_jingyou.png", kBackWindow, onBareBack(drawEssentialOilPaint));
    addWindowPicture(recipes, "common/2/2/tu_hufu.png", kBackWindow, onBareBack(drawCreamPaint));
    addWindowPicture(recipes, "common/2/2/tu_huaban.png", kBackWindow, onBareBack(drawPetalPaint));

    // The size is fixed by drawStone, whose coordinates are absolute.
    recipes.push_back({"common/2/2/shitou5.png", 76, 52, [](Canvas& canvas) { drawStone(canvas, kStone); }});
    recipes.push_back(
        {"common/2/2/shitou7.png", 76, 52, [](Canvas& canvas) { drawStone(canvas, kStoneBlue); }});
    recipes.push_back({"common/2/2/shitou_tishi.png", 100, 76, drawStoneHint});
    recipes.push_back({"common/2/2/anmo.png", 90, 70, drawMassageGlow});
    recipes.push_back({"common/2/2/anmo_tishi.png", 96, 76, drawMassageHint});
    recipes.push_back({"common/2/2/biao.png", 180, 180, drawClock});
    recipes.push_back(
        {"common/2/2/fenzhen.png", 14, 76, [](Canvas& canvas) { drawClockHand(canvas, 14, 76, kPinkDark); }});
    recipes.push_back(
        {"common/2/2/shizhen.png", 18, 52, [](Canvas& canvas) { drawClockHand(canvas, 18, 52, kInk); }});
    recipes.push_back({"common/2/2/shouzhang2.png", 120, 130,
                       [](Canvas& canvas) { drawOpenHand(canvas, 60, 124, 0, 116); }});
    recipes.push_back({"common/2/2/shouzhang1.png", 120, 120,
                       [](Canvas& canvas) { drawOpenHand(canvas, 104, 12, -135, 110); }});
    recipes.push_back({"common/2/1/daoju9.png", 90, 140, drawDropper});

    recipes.push_back({"common/2/3/tiao.png", 768, 190, drawSpaBarStrip});
    recipes.push_back({"common/2/3/songzhi.png", 120, 110, [](Canvas& canvas) {
                           drawJar(canvas, 14, 18, 92, 84, hex(0xffd6c8), hex(0xd97a5a), hex(0xd97a5a));
                           canvas.ellipse(24, 18, 18, 12, {hex(0xf7c6b8), hex(0xd97a5a), 2});
                       }});
    recipes.push_back({"common/2/3/fangxiang.png", 90, 150, [](Canvas& canvas) {
                           drawBottle(canvas, 12, 40, 66, 104, hex(0xf0a860), hex(0xb86a2a), kWoodDark,
                                      hex(0xfff3e0));
                           drawPetal(canvas, 45, 92, 0.3, 12);
                       }});
    recipes.push_back({"common/2/3/jingyou.png", 80, 140, [](Canvas& canvas) {
                           drawBottle(canvas, 12, 48, 56, 86, hex(0xffd86a), hex(0xc89a1a), kGreen, kWhite);
                           canvas.circle(40, 34, 12, {kGreen, kGreenDark, 3});
                       }});
    recipes.push_back({"common/2/3/hufushuang.png", 90, 150, [](Canvas& canvas) {
                           drawBottle(canvas, 12, 40, 66, 104, kWhite, kPinkDark, kPink, kPinkPale);
                           canvas.roundedRect(10, 12, 36, 10, 4, {kPink, kPinkDark, 2});
                       }});
    recipes.push_back({"common/2/3/shitou.png", 130, 100, [](Canvas& canvas) {
                           canvas.roundedRect(6, 56, 118, 30, 10, {kWood, kWoodDark, 3});
                           // drawStone has no position of its own, so the origin is moved for each
                           // stone, and the restore keeps the second offset from adding to the
                           // first. The left stone reaches y = 64, over the board's top at 56, so
                           // the board has to come first.
                           canvas.save();
                           cairo_translate(canvas.getContext(), 8, 16);
                           drawStone(canvas, kStone);
                           canvas.restore();
                           canvas.save();
                           cairo_translate(canvas.getContext(), 46, 8);
                           drawStone(canvas, kStoneBlue);
                           canvas.restore();
                       }});
    recipes.push_back({"common/2/3/huaban.png", 120, 110, [](Canvas& canvas) {
                           drawPetal(canvas, 40, 40, 0.5, 16);
                           drawPetal(canvas, 70, 34, 2.0, 16);
                           drawPetal(canvas, 56, 52, 3.4, 14);
                           cairo_t* cr = canvas.getContext();
                           // The bowl is painted after the petals and hides the parts below its
                           // rim at y = 56, so they seem to lie in it.
                           cairo_move_to(cr, 8, 56);
                           cairo_curve_to(cr, 14, 112, 106, 112, 112, 56);
                           cairo_close_path(cr);
                           canvas.paintPath({kWhite, kGreyDark, 3.5});
                           canvas.circle(60, 84, 8, {kPink});
                       }});
}

} // namespace content
