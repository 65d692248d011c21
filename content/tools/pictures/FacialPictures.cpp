// The facial step: the salon behind, the girl lying back on the salon bed in every layer the facial tools
// change (hair states, drops, foam, pimples, dirt, dark circles, brow hairs, eye patches, cucumber slices,
// the face paints), and the tools of its bar. The girl is drawn on one canvas of kFacialCanvas; each layer is
// a window of it (CarePieces.h), laid out in mask.csb from the canvas's top-left corner at (104, 1010) of the
// 768 × 1024 design (docs/care-content.md lists every window).
#include "pictures/CarePieces.h"
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace content {

using namespace palette;

namespace {

// Draws the girl of the facial step as separate layers that fit together because they share one
// coordinate system: ears, face oval, eyes, lids, paints, patches and slices take their places
// from the head and eye constants, and a matching window cuts each layer out. The tools and the
// small marks instead use the coordinates of their own little picture. addFacialPictures at the
// end ties every drawing to its path and size. The colours here are shared too: face, neck and
// body carry the same skin outline although they end up in different files.
constexpr Rgba kSkinLine = hex(0xd39276);
constexpr Rgba kGoldHair = hex(0xf7c04a);
constexpr Rgba kGoldHairDark = hex(0xd99a2b);
constexpr Rgba kWetHair = hex(0xc99a3a);
constexpr Rgba kWetHairDark = hex(0x9a6e1e);
constexpr Rgba kBrow = hex(0xa8742a);
constexpr Rgba kIris = hex(0x4aa0e8);
constexpr Rgba kMaskGreen = hex(0x8fd18a);
constexpr Rgba kMaskGreenDark = hex(0x5fae5a);
constexpr Rgba kCucumber = hex(0xc9efa0);
constexpr Rgba kCucumberRind = hex(0x3f9a3a);
constexpr Rgba kMetal = hex(0xd6dbe6);
constexpr Rgba kMetalDark = hex(0x8b93a8);

// The head: centre, face radii, eyes.
constexpr double kHeadX = 280;
// With the radii below, the face oval spans 132 to 428 across and 218 to 562 down. The ears, the
// oval and the face paints follow these constants, but brows, nose, mouth, cheeks, hair and dirt
// are drawn with literal coordinates, so moving the head means shifting those by hand as well.
constexpr double kHeadY = 390;
constexpr double kFaceRx = 148;
constexpr double kFaceRy = 172;
constexpr double kEyeY = 400;
// The eyes stand 62 to either side of kHeadX: 280 - 62 = 218 and 280 + 62 = 342. Code that mirrors
// a detail outwards compares x with kHeadX, so one eye must stay on each side of it.
constexpr double kEyeLeftX = 218;
constexpr double kEyeRightX = 342;
constexpr double kEyeRx = 28;
constexpr double kEyeRy = 32;

// Windows are given as left, top, width and height on the shared canvas. This one ends at 140 +
// 720 = 860, the same line as the body window (520 + 340), so bed and body are cut off at one
// height. What a layer draws outside its window is lost, so a larger shape needs a larger window
// and a matching place in the layout.
constexpr Window kBedWindow{10, 140, 540, 720};
constexpr Window kHairBackWindow{50, 150, 460, 560};
constexpr Window kBodyWindow{60, 520, 440, 340};
constexpr Window kFaceWindow{100, 210, 360, 360};
constexpr Window kDarkCirclesWindow{170, 425, 220, 45};
constexpr Window kDirtWindow{140, 280, 280, 290};
// Open eyes and closed lids both use this window, so the two pictures lie exactly over each other.
// The lids need the room: their circles reach from 172 to 388 across and from 348 to 440 down,
// inside 166 to 394 and 344 to 444.
constexpr Window kEyesWindow{166, 344, 228, 100};
// Each patch window is centred on its eye: 176 + 84 / 2 = 218 and 300 + 84 / 2 = 342.
constexpr Window kPatchLeftWindow{176, 428, 84, 50};
constexpr Window kPatchRightWindow{300, 428, 84, 50};
// A slice of radius 44 with half of its 3 wide outline reaches 45.5 from the eye's centre, just
// inside the 46 that half of this window gives.
constexpr Window kSliceLeftWindow{172, 354, 92, 92};
constexpr Window kSliceRightWindow{296, 354, 92, 92};
// This is the exact bounding box of the face oval: 280 - 148 = 132, 390 - 172 = 218, and twice the
// radii gives 296 by 344. If the head constants change, this window has to follow.
constexpr Window kPaintWindow{132, 218, 296, 344};
// Dry and wet hair share this window, so one can take the other's place without moving.
constexpr Window kHairWindow{88, 176, 384, 400};
constexpr Window kMessyHairWindow{66, 150, 428, 330};
// The top edge is tight: the loops of the towel's knot reach up to 176 - 24 - 2 = 150, outline
// included.
constexpr Window kBandWindow{92, 150, 376, 300};

// Adds an ellipse to the current path without painting it, so that several can be combined into
// one shape. The circle is built under a stretched matrix that is restored before any stroke,
// which keeps the line equally wide all round. Neither radius may be zero, since cairo rejects a
// matrix that cannot be inverted.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo_arc would join the previous ellipse to this one with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The face oval with holes for the eyes and the mouth, as the path of a face paint.
void paintedFacePath(Canvas& canvas, double eyeHole) {
    cairo_t* cr = canvas.getContext();
    // All four ellipses run in the same direction, so cairo's default winding rule would fill the
    // eyes and the mouth too. Even-odd leaves out what lies inside two outlines. The holes must
    // therefore stay inside the oval and apart from each other. The rule is not put back here, so
    // it stays set on the context after the call.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Drawn 6 smaller than the face all round, so the paint leaves a rim of skin and the outline
    // of the mask has room inside the paint window.
    ellipsePath(cr, kHeadX, kHeadY, kFaceRx - 6, kFaceRy - 6);
    // eyeHole is the bare margin left around each eye. With 8, as for the mask, the hole measures
    // 36 by 40 around an eye of 28 by 32.
    ellipsePath(cr, kEyeLeftX, kEyeY - 2, kEyeRx + eyeHole, kEyeRy + eyeHole);
    ellipsePath(cr, kEyeRightX, kEyeY - 2, kEyeRx + eyeHole, kEyeRy + eyeHole);
    // The mouth runs from 248 to 312, so this hole, from 242 to 318, leaves 6 free at either
    // corner.
    ellipsePath(cr, kHeadX, 505, 38, 18);
}

// The ears come first so that the face oval covers their inner halves. Eyes are left out because
// they are a layer of their own, as are the lids.
void drawFace(Canvas& canvas) {
    for (double x : {kHeadX - kFaceRx + 2, kHeadX + kFaceRx - 2})
        canvas.ellipse(x, 412, 22, 34, {kSkin, kSkinLine, 3});
    canvas.ellipse(kHeadX, kHeadY, kFaceRx, kFaceRy, {kSkin, kSkinLine, 3.5});
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 180, 346);
    cairo_curve_to(cr, 200, 330, 232, 328, 252, 338);
    canvas.paintPath({{}, kBrow, 7});
    cairo_move_to(cr, 308, 338);
    cairo_curve_to(cr, 328, 328, 360, 330, 380, 346);
    canvas.paintPath({{}, kBrow, 7});
    cairo_move_to(cr, 284, 438);
    cairo_curve_to(cr, 292, 456, 290, 464, 276, 466);
    canvas.paintPath({{}, kSkinLine, 4});
    // The lower lip runs left to right and the second curve returns along the upper edge to the
    // starting point. The lower curve sinks to 516.5 in the middle and the upper one only to 506,
    // which gives an open, smiling mouth.
    cairo_move_to(cr, 248, 500);
    cairo_curve_to(cr, 262, 522, 298, 522, 312, 500);
    cairo_curve_to(cr, 296, 508, 264, 508, 248, 500);
    canvas.paintPath({hex(0xff8fa8), kRed, 3.5});
    canvas.ellipse(188, 470, 28, 15, {kBlush});
    canvas.ellipse(372, 470, 28, 15, {kBlush});
}

// Builds each eye from back to front: white, iris, pupil, two highlights, lashes. Iris and pupil
// sit 4 and 6 below the eye's centre, and their sizes are fractions of the eye's radii, so they
// scale along with it.
void drawEyes(Canvas& canvas) {
    for (double x : {kEyeLeftX, kEyeRightX}) {
        canvas.ellipse(x, kEyeY, kEyeRx, kEyeRy, {kWhite, kInk, 3.5});
        canvas.ellipse(x, kEyeY + 4, kEyeRx * 0.72, kEyeRy * 0.76, {kIris});
        canvas.ellipse(x, kEyeY + 6, kEyeRx * 0.38, kEyeRy * 0.42, {kInk});
        canvas.circle(x + 7, kEyeY - 8, 6, {kWhite});
        canvas.circle(x - 7, kEyeY + 12, 3, {hex(0xffffff, 0.8)});
        // Minus one for the left eye and plus one for the right, which points the lashes away from
        // the nose on both sides.
        const double side = x < kHeadX ? -1 : 1;
        canvas.line(x + side * kEyeRx, kEyeY - 14, x + side * (kEyeRx + 8), kEyeY - 26, kInk, 4);
        canvas.line(x + side * (kEyeRx - 8), kEyeY - 24, x + side * (kEyeRx - 2), kEyeY - 36, kInk, 4);
    }
}

// Closed lids cover the open eyes and their lashes completely.
void drawEyelids(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    for (double x : {kEyeLeftX, kEyeRightX}) {
        // 28 + 18 and 32 + 14 both give 46, so the lid is a skin-coloured circle centred 6 above
        // the eye. The farthest lash tip of the open eye lies 36 aside and 20 above that centre,
        // about 41 away, or 43 with half its width, and is still hidden. Larger eyes or longer
        // lashes need a larger lid. There is no outline, so the lid blends into the face.
        canvas.ellipse(x, kEyeY - 6, kEyeRx + 18, kEyeRy + 14, {kSkin});
        cairo_move_to(cr, x - kEyeRx, kEyeY + 2);
        cairo_curve_to(cr, x - 12, kEyeY + 20, x + 12, kEyeY + 20, x + kEyeRx, kEyeY + 2);
        canvas.paintPath({{}, kInk, 4.5});
        const double side = x < kHeadX ? -1 : 1;
        // The lashes of the closed eye hang down from the lid line, and side mirrors them about
        // the nose as in drawEyes.
        canvas.line(x + side * kEyeRx, kEyeY + 2, x + side * (kEyeRx + 7), kEyeY + 8, kInk, 3.5);
        canvas.line(x - side * 4, kEyeY + 14, x - side * 6, kEyeY + 24, kInk, 3);
        canvas.line(x + side * 10, kEyeY + 12, x + side * 14, kEyeY + 21, kInk, 3);
    }
}

// Each circle is a crescent between two curves with the same end points. A curve like this reaches
// three quarters of the way to its control points, so the lower edge dips to 458.5 and the upper
// to 448, which makes the crescent 10.5 thick in the middle. It starts at 436, just below the
// eye's outline. The half-transparent colour lets the skin show through.
void drawDarkCircles(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    for (double x : {kEyeLeftX, kEyeRightX}) {
        cairo_move_to(cr, x - 36, 436);
        cairo_curve_to(cr, x - 18, 466, x + 18, 466, x + 36, 436);
        cairo_curve_to(cr, x + 16, 452, x - 16, 452, x - 36, 436);
        canvas.paintPath({hex(0x7a5a8e, 0.5)});
    }
}

// Each smudge is a centre and two radii. The fill is translucent, so smudges that overlap turn
// darker, and the small dark specks are drawn on top of them.
void drawDirt(Canvas& canvas) {
    const double smudges[][4] = {{196, 318, 34, 16}, {356, 312, 30, 14}, {184, 500, 40, 26},
                                 {376, 496, 38, 24}, {280, 470, 22, 16}, {300, 548, 34, 14},
                                 {240, 540, 20, 12}, {332, 452, 18, 12}};
    for (const auto& s : smudges)
        canvas.ellipse(s[0], s[1], s[2], s[3], {hex(0x8a6a4a, 0.34)});
    const double dots[][2] = {{268, 456}, {276, 462}, {290, 458}, {298, 466}, {262, 468},
                              {286, 470}, {206, 488}, {360, 484}, {372, 510}, {196, 514}};
    for (const auto& d : dots)
        canvas.circle(d[0], d[1], 2.6, {hex(0x4a3a2a, 0.75)});
}

// The outline is symmetrical about x = 280: points pair up as 110 and 450, 90 and 470, 220 and
// 340. It ends straight at 640 between the two long locks, which hang lower on either side of the
// neck.
void drawHairBack(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 110, 300);
    cairo_curve_to(cr, 80, 150, 480, 150, 450, 300);
    cairo_curve_to(cr, 500, 420, 510, 560, 470, 690);
    cairo_curve_to(cr, 420, 720, 360, 690, 340, 640);
    cairo_line_to(cr, 220, 640);
    cairo_curve_to(cr, 200, 690, 140, 720, 90, 690);
    cairo_curve_to(cr, 50, 560, 60, 420, 110, 300);
    cairo_close_path(cr);
    canvas.paintPath({kGoldHair, kGoldHairDark, 4});
    // Every left strand has its mirror image on the right, as 96 + 464 = 560 is twice the head's
    // centre. The strands step downwards and inwards with i.
    for (int i = 0; i < 4; ++i) {
        canvas.line(96 + i * 8, 420 + i * 50, 110 + i * 10, 500 + i * 45, kGoldHairDark, 3);
        canvas.line(464 - i * 8, 420 + i * 50, 450 - i * 10, 500 + i * 45, kGoldHairDark, 3);
    }
}

// The neck starts at 530, above the chin at 562, so that no gap opens between the face and body
// pictures. Its lower end runs to 660 and is covered by the shoulders, which begin at 640 and are
// painted after it.
void drawBody(Canvas& canvas) {
    canvas.roundedRect(246, 530, 68, 130, 20, {kSkin, kSkinLine, 3});
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 240, 640);
    cairo_curve_to(cr, 170, 660, 100, 670, 84, 730);
    cairo_line_to(cr, 68, 860);
    cairo_line_to(cr, 492, 860);
    cairo_line_to(cr, 476, 730);
    cairo_curve_to(cr, 460, 670, 390, 660, 320, 640);
    cairo_close_path(cr);
    canvas.paintPath({kSkin, kSkinLine, 3});
    canvas.ellipse(280, 560, 30, 10, {hex(0xf2b99a, 0.6)});
    canvas.line(200, 690, 250, 700, kSkinShade, 3);
    canvas.line(360, 690, 310, 700, kSkinShade, 3);
}

struct ClothesLook {
    Rgba colour;
    Rgba dark;
};

// Paints the wrap over a body already drawn on the same canvas. Cut and trim are the same for
// everyone, and the girl's number picks the colours and the ornament.
void drawClothes(Canvas& canvas, int girl) {
    const ClothesLook looks[] = {
        {kPink, kPinkDark}, {hex(0x9fd4ff), hex(0x5aa6e8)}, {hex(0x8fe3c8), hex(0x3fb38e)}};
    // girl counts from 1 and must not exceed the number of looks, because the index is not
    // checked. A further girl needs an entry in the table and a look at the branches below, where
    // every number other than 1 and 2 gets the flower.
    const ClothesLook& look = looks[girl - 1];
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 82, 744);
    cairo_curve_to(cr, 200, 724, 360, 724, 478, 744);
    cairo_line_to(cr, 494, 860);
    cairo_line_to(cr, 66, 860);
    cairo_close_path(cr);
    canvas.paintPath({look.colour, look.dark, 3.5});
    // The white trim lies over the upper edge of the wrap and hides where the coloured cloth
    // begins.
    canvas.roundedRect(76, 722, 408, 34, 16, {kWhite, kGrey, 3});
    // Seven beads, 56 apart, run from 112 to 448, which puts the fourth on the centre line at 280.
    for (int i = 0; i < 7; ++i)
        canvas.circle(112 + i * 56, 739, 5, {look.dark});
    if (girl == 1) {
        canvas.polygon({{280, 770}, {240, 748}, {240, 794}}, {kPinkDark, kInk, 2});
        canvas.polygon({{280, 770}, {320, 748}, {320, 794}}, {kPinkDark, kInk, 2});
        canvas.circle(280, 770, 9, {kYellow, kInk, 2});
    } else if (girl == 2) {
        drawSparkle(canvas, 280, 790, 22, kWhite);
        drawSparkle(canvas, 230, 820, 10, kWhite);
        drawSparkle(canvas, 330, 820, 10, kWhite);
    } else {
        for (int i = 0; i < 5; ++i) {
            // Using sine for x and minus cosine for y starts at the top: the first petal sits at
            // (280, 776) and the others follow clockwise, 72 degrees apart.
            const double angle = i * 72.0 * M_PI / 180.0;
            canvas.circle(280 + 14 * std::sin(angle), 790 - 14 * std::cos(angle), 11, {kPinkPale, kPink, 2});
        }
        // The petals stop 14 - 11 = 3 short of the flower's middle, and this disc of radius 8
        // closes the hole.
        canvas.circle(280, 790, 8, {kYellow});
    }
}

// The salon bed: a tufted headrest behind the head and the bed's cushion under the shoulders.
void drawBed(Canvas& canvas) {
    // The cushion runs down to 870, past the window's end at 860, so its lower outline is cut off
    // and the bed seems to go on below the picture.
    canvas.roundedRect(20, 600, 520, 270, 40, {hex(0xd9c2ff), kPurpleDark, 4});
    canvas.roundedRect(40, 616, 480, 60, 28, {hex(0xe9dcff)});
    // Painted after the cushion so that the headrest stands in front of it. Its tufts lie in
    // columns at 150, 280 and 410, the middle one in line with the head.
    canvas.roundedRect(60, 150, 440, 520, 120, {kLavender, kPurple, 5});
    canvas.roundedRect(82, 172, 396, 476, 104, {hex(0xf6f0ff)});
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            canvas.circle(150 + column * 130, 250 + row * 160, 7, {hex(0xc9b6f0)});
    // The headrest ends at 670. This white roll, from 660 to 700, covers that edge, so it has to
    // be drawn after it.
    canvas.roundedRect(30, 660, 500, 40, 18, {kWhite, kGrey, 3});
}

void drawDryHair(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // One closed outline makes a hood with an opening for the face: the first two curves go over
    // the crown from left to right, and the rest come back along the inside, with the fringe
    // dipping between the points near y = 262 to 282.
    cairo_move_to(cr, 100, 560);
    cairo_curve_to(cr, 70, 420, 80, 180, 280, 180);
    cairo_curve_to(cr, 480, 180, 490, 420, 460, 560);
    cairo_curve_to(cr, 440, 570, 424, 560, 418, 540);
    cairo_curve_to(cr, 430, 430, 420, 330, 396, 282);
    cairo_curve_to(cr, 370, 300, 330, 282, 316, 262);
    cairo_curve_to(cr, 296, 290, 250, 292, 230, 264);
    cairo_curve_to(cr, 210, 290, 176, 292, 164, 280);
    cairo_curve_to(cr, 140, 330, 130, 430, 142, 540);
    cairo_curve_to(cr, 136, 560, 120, 570, 100, 560);
    cairo_close_path(cr);
    canvas.paintPath({kGoldHair, kGoldHairDark, 4.5});
    canvas.line(200, 214, 260, 200, hex(0xffffff, 0.55), 8);
    canvas.line(120, 360, 112, 460, kGoldHairDark, 3);
    canvas.line(440, 360, 448, 460, kGoldHairDark, 3);
    canvas.line(272, 196, 256, 262, kGoldHairDark, 3);
}

// Wet hair lies flat and darker, in clumps, with a glassy shine.
void drawWetHair(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // Built like the dry hair, but the crown peaks at 194 instead of 180, the fringe is a single
    // smooth curve, and the straight segments at the bottom give pointed ends.
    cairo_move_to(cr, 112, 560);
    cairo_curve_to(cr, 92, 420, 100, 196, 280, 194);
    cairo_curve_to(cr, 460, 196, 468, 420, 448, 560);
    cairo_line_to(cr, 432, 548);
    cairo_line_to(cr, 420, 566);
    cairo_curve_to(cr, 424, 430, 414, 320, 392, 272);
    cairo_curve_to(cr, 340, 252, 220, 252, 168, 272);
    cairo_curve_to(cr, 146, 320, 136, 430, 140, 566);
    cairo_line_to(cr, 128, 548);
    cairo_close_path(cr);
    canvas.paintPath({kWetHair, kWetHairDark, 4.5});
    // The comb lines are 55 apart at the top and 50 at the bottom, so they draw together slightly,
    // and every second one starts 6 lower.
    for (int i = 0; i < 5; ++i)
        canvas.line(170 + i * 55, 214 + (i % 2) * 6, 180 + i * 50, 258, kWetHairDark, 3);
    canvas.line(190, 222, 250, 208, hex(0xffffff, 0.7), 6);
    canvas.line(330, 212, 372, 226, hex(0xffffff, 0.5), 5);
    canvas.line(116, 380, 114, 470, hex(0xffffff, 0.45), 4);
}

// Tangles of hair sticking out of the crown and the sides, and a few strands across the forehead.
void drawMessyHair(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    const double loops[][6] = {{150, 200, 110, 150, 90, 210},  {230, 184, 220, 150, 180, 160},
                               {330, 184, 350, 150, 390, 162}, {410, 204, 460, 160, 470, 220},
                               {96, 300, 70, 280, 76, 330},    {464, 300, 494, 290, 484, 340},
                               {92, 420, 66, 430, 82, 470},    {468, 420, 494, 440, 478, 470}};
    // A row holds the start and the two control points. The end is derived: 30 % of the way
    // towards the second control point, and 14 below the start. For the first row that is 150 +
    // (90 - 150) * 0.3 = 132 and 200 + 14 = 214, so the tangle curls back close to its root.
    for (const auto& l : loops) {
        cairo_move_to(cr, l[0], l[1]);
        cairo_curve_to(cr, l[2], l[3], l[4], l[5], l[0] + (l[4] - l[0]) * 0.3, l[1] + 14);
        canvas.paintPath({{}, kGoldHairDark, 9});
        // The same curve is laid again and stroked narrower in the light colour. 5 over 9 leaves a
        // dark edge of 2 on either side, which serves as the outline.
        cairo_move_to(cr, l[0], l[1]);
        cairo_curve_to(cr, l[2], l[3], l[4], l[5], l[0] + (l[4] - l[0]) * 0.3, l[1] + 14);
        canvas.paintPath({{}, kGoldHair, 5});
    }
    // Each strand is a start and an end point, and the control points pull it to the left first
    // and then to the right, so that it waves.
    const double strands[][4] = {{210, 262, 236, 330}, {300, 264, 270, 326}, {360, 270, 380, 318}};
    for (const auto& s : strands) {
        cairo_move_to(cr, s[0], s[1]);
        cairo_curve_to(cr, s[0] - 20, s[1] + 20, s[2] + 20, s[3] - 30, s[2], s[3]);
        canvas.paintPath({{}, kGoldHairDark, 6});
        cairo_move_to(cr, s[0], s[1]);
        cairo_curve_to(cr, s[0] - 20, s[1] + 20, s[2] + 20, s[3] - 30, s[2], s[3]);
        canvas.paintPath({{}, kGoldHair, 3});
    }
}

// A towel wrapped round the head as a band, covering the hair, with its twisted knot on top.
void drawHairBand(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // The band's shape is needed three times, as fill, as clip and as outline. Keeping it in one
    // place makes sure that the three match.
    const auto bandPath = [cr] {
        cairo_move_to(cr, 110, 430);
        cairo_curve_to(cr, 80, 300, 120, 170, 280, 166);
        cairo_curve_to(cr, 440, 170, 480, 300, 450, 430);
        cairo_curve_to(cr, 436, 436, 426, 430, 420, 420);
        cairo_curve_to(cr, 420, 340, 380, 280, 280, 276);
        cairo_curve_to(cr, 180, 280, 140, 340, 140, 420);
        cairo_curve_to(cr, 134, 430, 124, 436, 110, 430);
        cairo_close_path(cr);
    };
    bandPath();
    canvas.paintPath({kPinkPale});
    // The towel's stripes follow the band round the head and stop at its edges, never over the face.
    canvas.save();
    // cairo_clip uses up the path it is given, which is why the band is laid again afterwards for
    // the outline. The clip itself only goes away with the restore below; without it, the outline
    // would lose its outer half and the knot would be cut.
    bandPath();
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        // The stripes start at 60 and end at 500, well beyond the band, and leave the clip to trim
        // them. Each one is 52 higher at the ends than the last and 44 higher at the control
        // points.
        cairo_move_to(cr, 60, 392 - i * 52);
        cairo_curve_to(cr, 150, 250 - i * 44, 410, 250 - i * 44, 500, 392 - i * 52);
        canvas.paintPath({{}, hex(0xff9fc8), 5});
    }
    canvas.restore();
    // The outline comes after the stripes so that their cut ends do not show on top of it.
    bandPath();
    canvas.paintPath({{}, kPinkDark, 4.5});
    // The two loops overlap in the middle, and the dark knot drawn last covers the place where
    // they meet.
    canvas.ellipse(250, 176, 46, 24, {kPink, kPinkDark, 4});
    canvas.ellipse(312, 176, 46, 24, {kPink, kPinkDark, 4});
    canvas.circle(281, 180, 20, {kPinkDark, kInk, 3});
}

// cx is the centre of the eye the patch belongs to, while the height is fixed at the canvas's
// under-eye line. Callers that want the patch elsewhere have to move the canvas, as
// drawEyePatchPair does.
void drawEyePatch(Canvas& canvas, double cx) {
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, cx - 38, 436);
    cairo_curve_to(cr, cx - 24, 482, cx + 24, 482, cx + 38, 436);
    cairo_curve_to(cr, cx + 18, 452, cx - 18, 452, cx - 38, 436);
    cairo_close_path(cr);
    canvas.paintPath({hex(0xffb8d6, 0.92), kWhite, 3});
    drawSparkle(canvas, cx - 8, 460, 6, kWhite);
    canvas.circle(cx + 12, 458, 2.5, {kWhite});
}

// Everything inside the slice is a fraction of the radius, so the slices on the eyes (44) and the
// pair in the hand (40) look alike. Only the outlines keep a fixed width.
void drawCucumberSlice(Canvas& canvas, double cx, double cy, double radius) {
    canvas.circle(cx, cy, radius, {kCucumberRind, hex(0x2a6e28), 3});
    canvas.circle(cx, cy, radius * 0.86, {kCucumber});
    canvas.circle(cx, cy, radius * 0.55, {hex(0xdff7c4)});
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        // Eight seeds, 45 degrees apart, sit at 0.36 of the radius, within the pale heart that
        // reaches to 0.55. For a radius of 44 that is about 16 from the centre in a heart of about
        // 24.
        canvas.ellipse(cx + radius * 0.36 * std::cos(angle), cy + radius * 0.36 * std::sin(angle),
                       radius * 0.07, radius * 0.11, {hex(0xf6ffe8), hex(0x9ccf7a), 1.5});
    }
}

void drawCleanserPaint(Canvas& canvas) {
    // The cleanser keeps the widest margin of the three paints around the eyes: 14, against 10 for
    // the cream and 8 for the mask.
    paintedFacePath(canvas, 14);
    canvas.paintPath({hex(0xffffff, 0.88)});
    const double bubbles[][3] = {{196, 300, 12}, {226, 290, 8},  {340, 296, 10}, {372, 310, 7},
                                 {178, 488, 14}, {200, 516, 8},  {380, 486, 12}, {362, 520, 9},
                                 {280, 450, 9},  {266, 548, 10}, {300, 552, 7},  {250, 330, 6}};
    for (const auto& b : bubbles)
        drawBubble(canvas, b[0], b[1], b[2]);
}

void drawCreamPaint(Canvas& canvas) {
    paintedFacePath(canvas, 10);
    canvas.paintPath({hex(0xfff1f6, 0.8)});
    cairo_t* cr = canvas.getContext();
    // The heights steer the streaks clear of the holes: 300 passes above the eye holes, which
    // start at 398 - 42 = 356, 480 runs between eyes and mouth, and 530 below the mouth hole,
    // which ends at 523.
    for (double y : {300.0, 480.0, 530.0}) {
        cairo_move_to(cr, 170, y);
        cairo_curve_to(cr, 230, y - 24, 330, y + 24, 390, y);
        canvas.paintPath({{}, hex(0xffffff, 0.9), 6});
    }
    canvas.ellipse(200, 472, 26, 14, {hex(0xffc9dc, 0.6)});
    canvas.ellipse(360, 472, 26, 14, {hex(0xffc9dc, 0.6)});
}

void drawMaskPaint(Canvas& canvas) {
    paintedFacePath(canvas, 8);
    // The same green as kMaskGreen, written out to give it an opacity. Change both together, or
    // the mask on the face will no longer match the brush and the bowl.
    canvas.paintPath({hex(0x8fd18a, 0.96)});
    const double dots[][2] = {{190, 300}, {240, 270}, {320, 268}, {370, 300}, {172, 460}, {386, 470},
                              {220, 520}, {340, 524}, {280, 560}, {280, 430}, {250, 320}, {310, 320}};
    for (const auto& d : dots)
        canvas.circle(d[0], d[1], 4, {kMaskGreenDark});
    // The path is built a second time for the outline, which follows the eye and mouth holes as
    // well as the oval, and comes after the dots.
    paintedFacePath(canvas, 8);
    canvas.paintPath({{}, kMaskGreenDark, 3});
}

// Pictures placed at a point of the face canvas, each its own small file.
void drawPimple(Canvas& canvas) {
    // The outline reaches 12 + 1.25 from the centre, so the spot spans 0.75 to 27.25 in a picture
    // 28 wide. A bigger radius would be cut off at the sides.
    canvas.circle(14, 15, 12, {hex(0xf06a6a), hex(0xc8404a), 2.5});
    canvas.circle(10, 11, 3.5, {hex(0xffffff, 0.7)});
}

void drawPus(Canvas& canvas) {
    canvas.circle(9, 10, 7.5, {hex(0xfff6c8), hex(0xe8c85a), 2});
    canvas.circle(7, 8, 2.2, {kWhite});
}

void drawRedMark(Canvas& canvas) {
    // Two translucent discs lie on top of each other, so the redness is stronger in the middle and
    // fades outwards in one step.
    canvas.circle(15, 15, 13, {hex(0xf08a8a, 0.55)});
    canvas.circle(15, 15, 7, {hex(0xe86a6a, 0.6)});
}

void drawStrayHair(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 5, 21);
    cairo_curve_to(cr, 6, 12, 12, 6, 11, 2);
    canvas.paintPath({{}, hex(0x6a4218), 2.8});
}

void drawFoam(Canvas& canvas) {
    const double bubbles[][3] = {{30, 44, 20}, {54, 30, 22}, {74, 44, 18},
                                 {48, 52, 16}, {20, 26, 10}, {82, 24, 10}};
    for (const auto& b : bubbles)
        drawBubble(canvas, b[0], b[1], b[2]);
}

void drawTrickle(Canvas& canvas) {
    canvas.line(8, 2, 8, 16, hex(0x8fd3ff, 0.7), 4);
    drawWaterDrop(canvas, 8, 24, 18);
}

// The tools, as the finger carries them.

void drawLather(Canvas& canvas) {
    // Later bubbles overlap earlier ones, so the order of the rows decides which are in front. The
    // outermost reach 124 across and 108 down in a picture of 130 by 110.
    const double bubbles[][3] = {{40, 70, 28}, {72, 52, 30},  {100, 72, 24}, {64, 84, 24},
                                 {28, 44, 14}, {108, 42, 14}, {84, 24, 11}};
    for (const auto& b : bubbles)
        drawBubble(canvas, b[0], b[1], b[2]);
}

// A hand shower, its head at the upper left facing down and left, the handle to the lower right.
void drawShowerHead(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // Hose, handle and head are painted in this order, so each part hides the end of the one
    // before it.
    cairo_move_to(cr, 136, 146);
    cairo_curve_to(cr, 150, 120, 148, 110, 130, 104);
    canvas.paintPath({{}, kGreyDark, 7});
    drawLimb(canvas, 62, 72, 128, 112, 20, kMetal, kMetalDark);
    canvas.save();
    cairo_translate(cr, 42, 56);
    // 0.75 radians is about 43 degrees. The head is drawn upright with its water plate shifted
    // towards local +y, and the turn makes that direction point down and to the left.
    cairo_rotate(cr, 0.75);
    canvas.ellipse(0, 0, 38, 24, {kMetal, kMetalDark, 3.5});
    canvas.ellipse(0, 10, 32, 12, {hex(0x8fd3ff), kMetalDark, 2});
    for (int i = -2; i <= 2; ++i)
        canvas.circle(i * 10, 10, 2.2, {kBlueDark});
    canvas.restore();
    // The shine on the handle is in picture coordinates, so it must come after the restore that
    // ends the head's turned frame.
    canvas.line(78, 86, 112, 106, hex(0xffffff, 0.7), 4);
}

// A hair dryer with its nozzle to the left.
void drawHairDryer(Canvas& canvas) {
    // The handle starts at (108, 92), inside the round housing, and the nozzle reaches to 66 while
    // the housing begins at 58. Painting the housing after both hides the two joints.
    drawLimb(canvas, 108, 92, 128, 142, 26, kPink, kPinkDark);
    canvas.roundedRect(10, 56, 56, 36, 8, {kPinkDark, kInk, 3});
    canvas.circle(104, 66, 46, {kPink, kPinkDark, 3.5});
    canvas.circle(104, 66, 26, {kPinkPale, kPinkDark, 2.5});
    // Six spokes, 60 degrees apart and 22 long, stay inside the inner ring of radius 26.
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3;
        canvas.line(104, 66, 104 + 22 * std::cos(angle), 66 + 22 * std::sin(angle), kPinkDark, 2.5);
    }
    canvas.circle(120, 122, 5, {kWhite});
    canvas.line(60, 40, 90, 28, hex(0xffffff, 0.6), 5);
}

void drawCleansingBrush(Canvas& canvas) {
    // The handle is drawn first so that the brush head covers its upper end. The bubbles come last
    // and lie over the head's upper edge.
    drawLimb(canvas, 60, 70, 104, 124, 20, kTeal, kTealDark);
    canvas.ellipse(52, 56, 46, 40, {kWhite, kTealDark, 3.5});
    for (int i = 0; i < 7; ++i)
        canvas.line(20 + i * 10.5, 50, 22 + i * 10.5, 64, hex(0xbfeeee), 3);
    const double bubbles[][3] = {{30, 26, 12}, {54, 18, 14}, {78, 28, 11}, {42, 38, 8}};
    for (const auto& b : bubbles)
        drawBubble(canvas, b[0], b[1], b[2]);
}

void drawTowel(Canvas& canvas) {
    drawFoldedTowel(canvas, 8, 14, 124, 78, hex(0xaee0ff), hex(0x5aa6e8));
}

// An acne extractor: a steel stick with a loop at the tip (upper left).
void drawExtractor(Canvas& canvas) {
    drawLimb(canvas, 26, 26, 118, 118, 10, kMetal, kMetalDark);
    canvas.roundedRect(76, 76, 52, 22, 9, {kPurple, kPurpleDark, 2.5});
    // An unfilled circle stroked 7 wide and then 3.5 wide on the same radius gives a steel ring
    // with a dark edge of 1.75 inside and outside, and the hole stays transparent.
    canvas.circle(16, 16, 11, {{}, kMetalDark, 7});
    canvas.circle(16, 16, 11, {{}, kMetal, 3.5});
    canvas.line(44, 40, 64, 60, hex(0xffffff, 0.8), 2.5);
}

// A cotton swab from the upper left to the lower right, cotton at both ends.
void drawCottonSwab(Canvas& canvas) {
    canvas.line(18, 18, 102, 102, hex(0x9fd4ff), 7);
    canvas.line(18, 18, 102, 102, kWhite, 4);
    for (double p : {14.0, 106.0}) {
        // Saving and restoring for each end keeps the moves from adding up; otherwise the second
        // tip would be placed from the turned frame of the first. The centres 14 and 106 lie
        // symmetrically in the 120 wide picture and cover the ends of the stick.
        canvas.save();
        cairo_translate(canvas.getContext(), p, p);
        cairo_rotate(canvas.getContext(), M_PI / 4);
        canvas.ellipse(0, 0, 9, 16, {kWhite, kGrey, 2.5});
        canvas.restore();
    }
}

// A cotton pad soaked in disinfectant.
void drawCottonPad(Canvas& canvas) {
    // The grey disc sits 4 lower than the white one, and the sliver that remains visible reads as
    // the pad's thickness.
    canvas.circle(50, 52, 42, {kGrey});
    canvas.circle(50, 48, 42, {kWhite, kGrey, 3});
    canvas.circle(50, 48, 26, {hex(0x9fd4ff, 0.55)});
    for (int i = 0; i < 10; ++i) {
        const double angle = i * M_PI / 5;
        // The dimples sit at 34, between the wet patch, which ends at 26, and the pad's rim at 42.
        canvas.circle(50 + 34 * std::cos(angle), 48 + 34 * std::sin(angle), 2.5, {hex(0xe6e6ee)});
    }
}

void drawEyePatchPair(Canvas& canvas) {
    canvas.save();
    // drawEyePatch works in face coordinates, so the canvas is shifted to bring the patch into
    // this small picture: 218 - 173 = 45 here and 342 - 207 = 135 for the second, with the upper
    // corners at 436 - 415 = 21. The shifts belong to the literal eye positions and must change
    // along with them.
    cairo_translate(canvas.getContext(), -173, -415);
    drawEyePatch(canvas, 218);
    canvas.restore();
    canvas.save();
    cairo_translate(canvas.getContext(), -207, -415);
    drawEyePatch(canvas, 342);
    canvas.restore();
}

// A spatula carrying a dollop of cream.
void drawCreamSpatula(Canvas& canvas) {
    drawLimb(canvas, 66, 66, 112, 112, 14, kPinkPale, kPinkDark);
    // Each layer of cream is smaller and sits higher than the one below, which heaps it up on the
    // blade.
    canvas.ellipse(54, 54, 34, 26, {kPinkPale, kPinkDark, 3});
    canvas.ellipse(52, 48, 26, 16, {hex(0xfff6fa), hex(0xffb8d6), 2.5});
    canvas.ellipse(50, 40, 14, 10, {kWhite, hex(0xffb8d6), 2});
}

// A mask brush, green mask on the bristles at the upper left.
void drawMaskBrush(Canvas& canvas) {
    drawLimb(canvas, 52, 52, 120, 120, 12, hex(0xd9a066), hex(0x9a6a3a));
    canvas.save();
    // The brush head is drawn upright around its own origin, and the turn by minus 45 degrees
    // points local up to the upper left. The tip at (0, -34) lands about 24 left of and above (32,
    // 32), near (8, 8). The bristles overlap the metal sleeve by 4 and are painted over it.
    cairo_translate(canvas.getContext(), 32, 32);
    cairo_rotate(canvas.getContext(), -M_PI / 4);
    canvas.roundedRect(-22, -10, 44, 26, 4, {kMetal, kMetalDark, 2.5});
    canvas.roundedRect(-24, -34, 48, 28, 10, {kMaskGreen, kMaskGreenDark, 3});
    canvas.restore();
}

void drawCucumberPair(Canvas& canvas) {
    // With the outline, each slice reaches 41.5 from its centre, so the two leave 5 between them
    // and 4.5 at either side of the 180 wide picture.
    drawCucumberSlice(canvas, 46, 45, 40);
    drawCucumberSlice(canvas, 134, 45, 40);
}

// Tweezers, tips to the left at 22 % of the height from the top, open or pinched.
void drawTweezers(Canvas& canvas, bool open) {
    const double tipY = 18;
    // Open, the tips lie at 18 - 12 = 6 and 18 + 12 = 30. Pinched, both arms fall on the same line
    // to 18. The joint at (144, 40) is the same in both, so only the arms move when the pictures
    // are swapped.
    const double spread = open ? 12 : 0;
    // Both dark arms are painted before the light ones. Arm by arm, the dark edge of the second
    // would cut across the first near the joint.
    canvas.line(144, 40, 8, tipY - spread, kMetalDark, 10);
    canvas.line(144, 40, 8, tipY + spread, kMetalDark, 10);
    canvas.line(144, 40, 8, tipY - spread, kMetal, 6);
    canvas.line(144, 40, 8, tipY + spread, kMetal, 6);
    canvas.circle(144, 40, 8, {kPink, kPinkDark, 2.5});
    canvas.roundedRect(90, 22, 30, 36, 6, {hex(0xffb8d6, 0.8)});
}

// A tube of primer with a dab squeezed out.
void drawPrimerTube(Canvas& canvas) {
    // All parts are centred on x = 55, the middle of the 110 wide picture. The base and the neck
    // are painted after the body and cover its ends.
    canvas.polygon({{26, 40}, {84, 40}, {92, 130}, {18, 130}}, {kLavender, kPurple, 3.5});
    canvas.roundedRect(14, 118, 82, 16, 5, {kPurple, kPurpleDark, 2.5});
    canvas.roundedRect(40, 20, 30, 24, 5, {kPurpleDark, kInk, 2.5});
    canvas.ellipse(55, 14, 16, 10, {hex(0xf6f0ff), kPurple, 2});
    drawSparkle(canvas, 55, 84, 14, kPurple);
}

// A foundation brush, its bristles at the upper left.
void drawFoundationBrush(Canvas& canvas) {
    drawLimb(canvas, 58, 58, 120, 120, 14, kInk, hex(0x3a2448));
    canvas.save();
    // The same turned frame as for the mask brush: local up becomes the upper left, and the
    // bristle tip at (0, -44) ends near (5, 5).
    cairo_translate(canvas.getContext(), 36, 36);
    cairo_rotate(canvas.getContext(), -M_PI / 4);
    canvas.roundedRect(-16, -4, 32, 24, 4, {kYellow, kYellowDark, 2.5});
    canvas.ellipse(0, -20, 22, 24, {hex(0xf2c9a8), hex(0xc99a78), 3});
    canvas.restore();
}

// The bar's own pictures of the tools that are carried as another picture.

void drawFacialSteamer(Canvas& canvas) {
    // The parts are stacked from the foot upwards around x = 65, and each is painted over the end
    // of the one before, so the column's upper end disappears behind the bowl.
    canvas.roundedRect(30, 126, 70, 18, 8, {kGreyDark});
    canvas.roundedRect(56, 80, 18, 50, 6, {kWhite, kGreyDark, 3});
    canvas.ellipse(65, 78, 44, 30, {kWhite, kTealDark, 3.5});
    canvas.ellipse(65, 78, 30, 18, {hex(0xaee0ff), kTealDark, 2});
    canvas.roundedRect(54, 36, 22, 40, 8, {kTeal, kTealDark, 3});
    canvas.ellipse(65, 40, 16, 8, {hex(0xdff4ff), kTealDark, 2});
}

void drawCleanserTube(Canvas& canvas) {
    canvas.polygon({{22, 30}, {78, 30}, {86, 122}, {14, 122}}, {hex(0xdff7f6), kTealDark, 3.5});
    canvas.roundedRect(10, 112, 80, 16, 5, {kTeal, kTealDark, 2.5});
    canvas.roundedRect(36, 10, 28, 24, 5, {kTeal, kTealDark, 2.5});
    drawBubble(canvas, 40, 70, 10);
    drawBubble(canvas, 58, 82, 8);
    drawBubble(canvas, 52, 62, 6);
}

void drawMaskBowl(Canvas& canvas) {
    // The mask's surface is painted first and the bowl over it. The bowl's front rim dips to 72 in
    // the middle while the mask reaches down to 78, so its lower edge is hidden and the mask seems
    // to lie inside.
    canvas.ellipse(60, 60, 52, 18, {kMaskGreen, kMaskGreenDark, 3});
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 8, 60);
    cairo_curve_to(cr, 14, 120, 106, 120, 112, 60);
    cairo_curve_to(cr, 90, 76, 30, 76, 8, 60);
    cairo_close_path(cr);
    canvas.paintPath({kWhite, kGreyDark, 3.5});
    canvas.line(30, 92, 50, 100, kPinkPale, 5);
    canvas.circle(70, 98, 6, {kPink});
}

void drawFoundationCompact(Canvas& canvas) {
    // A second ellipse, 6 lower and without an outline, gives the compact its thickness.
    canvas.ellipse(60, 74, 52, 32, {kYellowDark});
    canvas.ellipse(60, 68, 52, 32, {kPinkPale, kPinkDark, 3.5});
    canvas.ellipse(60, 66, 38, 22, {hex(0xf2c9a8), hex(0xc99a78), 2.5});
    canvas.ellipse(50, 60, 10, 5, {hex(0xffffff, 0.5)});
}

void drawBarStrip(Canvas& canvas) {
    canvas.verticalGradient(0, 18, 768, 172, hex(0xffe8f2), hex(0xffc9de));
    // The rail starts at -10 and ends at 778, so its rounded ends fall outside the 768 wide strip
    // and it seems to run on. It also covers the gradient's upper edge at 18.
    canvas.roundedRect(-10, 8, 788, 22, 10, {kPink, kPinkDark, 3});
    // 768 / 16 = 48, and starting at half of that leaves 24 at both ends, so the dots are evenly
    // spread.
    for (int i = 0; i < 16; ++i)
        canvas.circle(24 + i * 48.0, 19, 4, {kWhite});
    canvas.line(0, 188, 768, 188, kPinkDark, 4);
}

void drawToolShadow(Canvas& canvas) {
    canvas.ellipse(60, 14, 56, 11, {hex(0x9a5a7a, 0.3)});
}

// The salon: tiled wall, a mirror, shelves of bottles, plants and a tiled floor; every edge may be cut off.
void drawSalon(Canvas& canvas) {
    // The room is painted from back to front, wall, tiles, floor, skirting and then furniture, so
    // a new piece has to come after what it stands before.
    canvas.verticalGradient(0, 0, 768, 1024, hex(0xfff0f6), hex(0xffe0ec));
    // Odd rows are shifted by 44, half the 88 pitch, which staggers the joints. The last row
    // starts at 11 * 62 + 4 = 686 and is 54 high, so it ends at 740, exactly where the floor
    // begins.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 9; ++column)
            canvas.roundedRect(column * 88 - (row % 2) * 44 + 4, row * 62 + 4, 80, 54, 10,
                               {hex(0xffffff, 0.45)});
    canvas.roundedRect(-20, 740, 808, 300, 0, {hex(0xd9c2ff)});
    for (int i = 0; i < 10; ++i)
        canvas.line(i * 90.0 - 40, 1024, i * 90.0 + 40, 740, hex(0xffffff, 0.4), 4);
    // The skirting spans 728 to 748 and covers the line where wall and floor meet, along with the
    // upper ends of the floor joints.
    canvas.roundedRect(-20, 728, 808, 20, 6, {kPurple});
    canvas.roundedRect(40, 110, 180, 240, 90, {kYellow, kYellowDark, 6});
    canvas.roundedRect(56, 126, 148, 208, 74, {hex(0xdff4ff)});
    canvas.line(90, 170, 120, 140, hex(0xffffff, 0.9), 8);
    canvas.line(96, 210, 150, 156, hex(0xffffff, 0.8), 6);
    // y is the top of the shelf. Each bottle and jar starts its own height above it, as in y - 70
    // with a height of 70, so all of them stand on the board. A change of height needs both
    // numbers.
    for (double y : {250.0, 420.0}) {
        canvas.roundedRect(548, y, 200, 16, 6, {hex(0xd9a066), hex(0x9a6a3a), 3});
        drawBottle(canvas, 566, y - 70, 34, 70, kPink, kPinkDark, kWhite, kPinkPale);
        drawBottle(canvas, 616, y - 56, 30, 56, kTeal, kTealDark, kWhite, kWhite);
        drawJar(canvas, 664, y - 46, 56, 46, kLavender, kPurple, kPurple);
    }
    for (double x : {40.0, 700.0}) {
        canvas.roundedRect(x - 34, 640, 68, 90, 14, {kOrange, hex(0xc8702a), 4});
        for (int i = 0; i < 5; ++i) {
            // The five leaves fan out from -0.9 to 0.9 radians around the middle of the pot's rim.
            // Each has its own save and restore, so that the turns do not build on one another.
            const double angle = (i - 2) * 0.45;
            canvas.save();
            cairo_translate(canvas.getContext(), x, 640);
            cairo_rotate(canvas.getContext(), angle);
            canvas.ellipse(0, -60, 16, 52, {kGreen, kGreenDark, 3});
            canvas.restore();
        }
    }
    drawSparkle(canvas, 330, 120, 18, kWhite);
    drawSparkle(canvas, 450, 190, 12, kWhite);
    // The upper wall, which tall screens show above the chair: a moulding, two lamps and a framed flower,
    // inside the middle columns that every shape keeps.
    drawCornice(canvas, 30, hex(0xffd6e8), kPinkDark);
    drawPendantLamp(canvas, 290, 40, 96, kPink, kPinkDark);
    drawPendantLamp(canvas, 478, 64, 84, kTeal, kTealDark);
    // The frame hands its picture area to the callback, which places the flower relative to that
    // rectangle. The frame can therefore be moved or resized without touching the flower's centre
    // or stem.
    drawPictureFrame(canvas, 324, 250, 120, 140, kLavender, kPurple,
                     [&canvas](double x, double y, double w, double h) {
                         canvas.roundedRect(x, y, w, h, 4, {hex(0xfff6e0)});
                         const double cx = x + w / 2;
                         const double cy = y + h * 0.42;
                         canvas.line(cx, cy, cx, y + h, kGreenDark, 4);
                         canvas.ellipse(cx - 12, y + h * 0.8, 12, 6, {kGreen});
                         for (int i = 0; i < 6; ++i)
                             canvas.circle(cx + 16 * std::cos(i * M_PI / 3), cy + 16 * std::sin(i * M_PI / 3),
                                           11, {kPink, kPinkDark, 2});
                         // The petals end 16 - 11 = 5 from the centre, so the yellow disc of
                         // radius 9 closes the gap and also covers the top of the stem.
                         canvas.circle(cx, cy, 9, {kYellow, kYellowDark, 2});
                     });
    // A small shelf of folded towels left of the chair.
    canvas.roundedRect(176, 500, 150, 14, 6, {hex(0xd9a066), hex(0x9a6a3a), 3});
    // Both towels rest on the shelf's top at 500: 466 + 34 and 470 + 30.
    drawFoldedTowel(canvas, 186, 466, 62, 34, kPinkPale, kPinkDark);
    drawFoldedTowel(canvas, 254, 470, 60, 30, hex(0xdff4ff), kBlueDark);
}

} // namespace

// Adds one recipe per file of the facial step. Layers of the girl go through addWindowPicture, so
// their functions can use canvas coordinates. Backdrop, marks, tools and bar pictures are added
// directly with a width and height, and their functions must keep to that size. Nothing is drawn
// here; the recipes only carry the drawing functions.
void addFacialPictures(RecipeList& recipes) {
    recipes.push_back({"common/1/1/bg.png", 768, 1024, drawSalon});
    addWindowPicture(recipes, "common/1/1/chuang.png", kBedWindow, drawBed);
    addWindowPicture(recipes, "common/1/1/toufa_hou.png", kHairBackWindow, drawHairBack);
    for (int girl = 1; girl <= 3; ++girl) {
        const std::string n = std::to_string(girl);
        // The salon wrap is part of her body here: "1/shenti" n is the make-up portrait's clothes, which the
        // facial layout keeps hidden.
        addWindowPicture(recipes, "common/1/1/shenti" + n + ".png", kBodyWindow, [girl](Canvas& canvas) {
            drawBody(canvas);
            drawClothes(canvas, girl);
        });
        // All three girls get the same face under different names; only the clothes above depend
        // on the number. A face of her own would need a function that takes girl, captured by
        // value as above, because the recipe is run after the loop variable is gone.
        addWindowPicture(recipes, "common/1/1/lian" + n + ".png", kFaceWindow, drawFace);
    }
    addWindowPicture(recipes, "common/1/1/heiyanquan.png", kDarkCirclesWindow, drawDarkCircles);
    addWindowPicture(recipes, "common/1/1/zangwu.png", kDirtWindow, drawDirt);
    addWindowPicture(recipes, "common/1/1/yanjing.png", kEyesWindow, drawEyes);
    addWindowPicture(recipes, "common/1/1/yanpi.png", kEyesWindow, drawEyelids);
    addWindowPicture(recipes, "common/1/1/yantie1.png", kPatchLeftWindow,
                     [](Canvas& canvas) { drawEyePatch(canvas, kEyeLeftX); });
    addWindowPicture(recipes, "common/1/1/yantie2.png", kPatchRightWindow,
                     [](Canvas& canvas) { drawEyePatch(canvas, kEyeRightX); });
    // 44 is the largest whole radius that fits the slice window with its outline.
    addWindowPicture(recipes, "common/1/1/shuiguopian1.png", kSliceLeftWindow,
                     [](Canvas& canvas) { drawCucumberSlice(canvas, kEyeLeftX, kEyeY, 44); });
    addWindowPicture(recipes, "common/1/1/shuiguopian2.png", kSliceRightWindow,
                     [](Canvas& canvas) { drawCucumberSlice(canvas, kEyeRightX, kEyeY, 44); });
    addWindowPicture(recipes, "common/1/1/ganfa.png", kHairWindow, drawDryHair);
    addWindowPicture(recipes, "common/1/1/shifa.png", kHairWindow, drawWetHair);
    addWindowPicture(recipes, "common/1/1/luanfa.png", kMessyHairWindow, drawMessyHair);
    addWindowPicture(recipes, "common/1/1/sidai.png", kBandWindow, drawHairBand);
    // The face paints: the working picture (bare) and the three targets share one window.
    addWindowPicture(recipes, "common/1/2/lian0.png", kPaintWindow, [](Canvas&) {});
    addWindowPicture(recipes, "common/1/2/lian2_ximiannai.png", kPaintWindow, drawCleanserPaint);
    addWindowPicture(recipes, "common/1/2/lian1_hulishuang.png", kPaintWindow, drawCreamPaint);
    addWindowPicture(recipes, "common/1/2/lian3_mianmo.png", kPaintWindow, drawMaskPaint);

    // From here on, width and height are those of the small picture itself, and the numbers inside
    // each drawing function were chosen for them, so the two change together.
    recipes.push_back({"common/1/1/doudou.png", 28, 30, drawPimple});
    recipes.push_back({"common/1/1/liunong.png", 18, 20, drawPus});
    recipes.push_back({"common/1/1/hongyin.png", 30, 30, drawRedMark});
    recipes.push_back({"common/1/1/zamei.png", 16, 24, drawStrayHair});
    recipes.push_back(
        {"common/1/2/shuidi.png", 24, 32, [](Canvas& canvas) { drawWaterDrop(canvas, 12, 16, 30); }});
    recipes.push_back({"common/1/2/2.png", 16, 34, drawTrickle});
    recipes.push_back({"common/1/2/3.png", 100, 76, drawFoam});

    recipes.push_back({"common/1/2/A_0047_p47.png", 130, 110, drawLather});
    recipes.push_back({"common/1/2/dh13.png", 150, 150, drawShowerHead});
    recipes.push_back({"common/1/2/dh11.png", 170, 150, drawHairDryer});
    recipes.push_back({"common/1/2/toujin.png", 140, 96, [](Canvas& canvas) {
                           drawFoldedTowel(canvas, 8, 10, 124, 80, kPinkPale, kPinkDark);
                       }});
    recipes.push_back({"common/1/2/dh10_ximiannai.png", 120, 130, drawCleansingBrush});
    recipes.push_back({"common/1/2/dh12.png", 140, 100, drawTowel});
    recipes.push_back({"common/1/2/dh5.png", 130, 130, drawExtractor});
    recipes.push_back({"common/1/2/dh6.png", 120, 120, drawCottonSwab});
    recipes.push_back({"common/1/2/dh7.png", 100, 100, drawCottonPad});
    recipes.push_back({"common/1/2/yanshuang1.png", 180, 70, drawEyePatchPair});
    recipes.push_back({"common/1/2/dh9_shenduhuli.png", 120, 120, drawCreamSpatula});
    recipes.push_back({"common/1/2/dh1_mianmoshua.png", 130, 130, drawMaskBrush});
    recipes.push_back({"common/1/2/shuioguo1.png", 180, 90, drawCucumberPair});
    recipes.push_back({"common/1/2/dh2.png", 154, 60, [](Canvas& canvas) { drawTweezers(canvas, true); }});
    recipes.push_back({"common/1/2/dh3.png", 154, 60, [](Canvas& canvas) { drawTweezers(canvas, false); }});
    recipes.push_back({"common/1/2/dh4.png", 110, 140, drawPrimerTube});
    recipes.push_back({"common/1/2/dh14_fendi.png", 130, 130, drawFoundationBrush});
    recipes.push_back({"common/touming.png", 8, 8, [](Canvas&) {}});

    recipes.push_back({"common/1/3/tiao.png", 768, 190, drawBarStrip});
    recipes.push_back({"common/1/3/yingzi.png", 120, 28, drawToolShadow});
    // The four bottles of the bar share the box 10, 36, 70, 108 in a picture of 90 by 150, so they
    // are equally large and stand on the same line at 144. Their emblems are centred on x = 45,
    // the middle of that box.
    recipes.push_back({"common/1/3/xifalu.png", 90, 150, [](Canvas& canvas) {
                           drawBottle(canvas, 10, 36, 70, 108, kPink, kPinkDark, kWhite, kPinkPale);
                           drawBubble(canvas, 45, 92, 12);
                       }});
    recipes.push_back({"common/1/3/hufasu.png", 90, 150, [](Canvas& canvas) {
                           drawBottle(canvas, 10, 36, 70, 108, kPurple, kPurpleDark, kYellow, kLavender);
                           drawSparkle(canvas, 45, 92, 14, kPurple);
                       }});
    recipes.push_back({"common/1/3/ximiannai.png", 100, 134, drawCleanserTube});
    recipes.push_back({"common/1/3/xiaodushuiping.png", 90, 150, [](Canvas& canvas) {
                           drawBottle(canvas, 10, 36, 70, 108, hex(0xaee0ff), kBlueDark, kWhite, kWhite);
                           // Two strokes of equal length, 28, cross at (45, 92) and form the red
                           // cross on the label.
                           canvas.line(45, 78, 45, 106, kRed, 8);
                           canvas.line(31, 92, 59, 92, kRed, 8);
                       }});
    recipes.push_back({"common/1/3/hulishuangping.png", 120, 100,
                       [](Canvas& canvas) { drawJar(canvas, 12, 14, 96, 80, kPinkPale, kPinkDark, kPink); }});
    recipes.push_back({"common/1/3/zhenglianqi.png", 130, 150, drawFacialSteamer});
    recipes.push_back({"common/1/3/mianmoping.png", 120, 110, drawMaskBowl});
    recipes.push_back({"common/1/3/gelishaungping.png", 90, 150, [](Canvas& canvas) {
                           drawBottle(canvas, 10, 36, 70, 108, kLavender, kPurple, kPurpleDark, kWhite);
                           drawSparkle(canvas, 45, 92, 12, kPurple);
                       }});
    recipes.push_back({"common/1/3/fendiping.png", 120, 110, drawFoundationCompact});
}

} // namespace content
