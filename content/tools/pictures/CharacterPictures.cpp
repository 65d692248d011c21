// The girl and the prince in aligned layers: every layer of one character has the same canvas, so the
// layers stack into the character when they are put at the same position (see docs/content.md).
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

namespace content {

using namespace palette;

namespace {

// Outline of all bare skin. Faces, bodies and separately drawn hands share it with kSkin, so that
// skin looks continuous where their layers meet.
constexpr Rgba kSkinLine = hex(0xd39276);
constexpr Rgba kGoldHair = hex(0xf7c04a);
constexpr Rgba kGoldHairDark = hex(0xd99a2b);
// The browns serve the prince's hair and boots, and the dark one also draws the brows of both
// characters.
constexpr Rgba kBrownHair = hex(0x7a4a2a);
constexpr Rgba kBrownHairDark = hex(0x5a3218);
constexpr Rgba kIris = hex(0x4aa0e8);

// Face of a character whose head is centred on (cx, cy): ears, face, brows, nose, mouth, cheeks.
void drawFace(Canvas& canvas, double cx, double cy, double rx, double ry, double browY) {
    // The ears are centred on the sides of the face and drawn first, so the face ellipse covers
    // their inner halves.
    canvas.ellipse(cx - rx, cy + 8, 12, 18, {kSkin, kSkinLine, 3});
    canvas.ellipse(cx + rx, cy + 8, 12, 18, {kSkin, kSkinLine, 3});
    canvas.ellipse(cx, cy, rx, ry, {kSkin, kSkinLine, 3});
    canvas.line(cx - 42, browY, cx - 20, browY - 4, kBrownHairDark, 4);
    canvas.line(cx + 20, browY - 4, cx + 42, browY, kBrownHairDark, 4);
    canvas.line(cx - 2, cy + 22, cx + 2, cy + 30, kSkinLine, 3);
    cairo_t* cr = canvas.getContext();
    // The mouth is an open curve whose lowest point is at cy + 53. It is painted with an empty
    // fill, as cairo would otherwise close the curve and fill it.
    cairo_move_to(cr, cx - 16, cy + 44);
    cairo_curve_to(cr, cx - 8, cy + 56, cx + 8, cy + 56, cx + 16, cy + 44);
    canvas.paintPath({{}, kRed, 4});
    canvas.ellipse(cx - 44, cy + 32, 14, 9, {kBlush});
    canvas.ellipse(cx + 44, cy + 32, 14, 9, {kBlush});
}

void drawEyes(Canvas& canvas, double cx, double cy, double gap, double rx, double ry) {
    // Both eyes are drawn alike, not mirrored, so the highlights sit on the same side. With the
    // girl's numbers the eyes are at x = 150 and 210, and the left highlight is centred near (154,
    // 155).
    for (double x : {cx - gap, cx + gap}) {
        canvas.ellipse(x, cy, rx, ry, {kWhite, kInk, 3});
        canvas.ellipse(x, cy + 2, rx * 0.72, ry * 0.78, {kIris});
        canvas.ellipse(x, cy + 3, rx * 0.38, ry * 0.42, {kInk});
        canvas.circle(x + rx * 0.3, cy - ry * 0.3, rx * 0.22, {kWhite});
        canvas.line(x - rx, cy - ry * 0.6, x - rx - 5, cy - ry - 2, kInk, 3);
        canvas.line(x + rx, cy - ry * 0.6, x + rx + 5, cy - ry - 2, kInk, 3);
    }
}

// Closed eyelids cover the open eyes completely and show the lash line.
void drawEyelids(Canvas& canvas, double cx, double cy, double gap, double rx, double ry) {
    for (double x : {cx - gap, cx + gap}) {
        // The lid is a skin-coloured ellipse 9 units larger than the white of the eye in both
        // radii: 22 × 25 for the girl's 13 × 16. Calls need the same centre, gap and radii as
        // drawEyes, or the lid misses the eye.
        canvas.ellipse(x, cy - 2, rx + 9, ry + 9, {kSkin});
        cairo_t* cr = canvas.getContext();
        cairo_move_to(cr, x - rx, cy + 2);
        // The closed lash line sags between the eye's corners, to about 9 units below cy when ry
        // is 16.
        cairo_curve_to(cr, x - rx * 0.4, cy + ry * 0.7, x + rx * 0.4, cy + ry * 0.7, x + rx, cy + 2);
        canvas.paintPath({{}, kInk, 3.5});
        canvas.line(x - rx, cy + 2, x - rx - 5, cy + 6, kInk, 3);
        canvas.line(x + rx, cy + 2, x + rx + 5, cy + 6, kInk, 3);
    }
}

// Girl: head centred on (180, 150), eyes on y = 160, shoulders at y = 265, hips at 420, feet at 668.
void drawGirlBody(Canvas& canvas) {
    // Limbs and hands come first so that the torso, drawn later, hides where the arms and legs
    // begin.
    drawLimb(canvas, 128, 278, 100, 420, 22, kSkin, kSkinLine);
    drawLimb(canvas, 232, 278, 260, 420, 22, kSkin, kSkinLine);
    canvas.circle(99, 430, 14, {kSkin, kSkinLine, 3});
    canvas.circle(261, 430, 14, {kSkin, kSkinLine, 3});
    drawLimb(canvas, 162, 420, 160, 655, 26, kSkin, kSkinLine);
    drawLimb(canvas, 198, 420, 200, 655, 26, kSkin, kSkinLine);
    // The neck starts at y = 220, above the girl's chin at 232, so the face layer laid over it
    // hides its top edge. Moving the head up by more than 12 units would open a gap.
    canvas.roundedRect(166, 220, 28, 50, 10, {kSkin, kSkinLine, 3});
    canvas.polygon({{128, 270}, {232, 270}, {222, 380}, {228, 440}, {132, 440}, {138, 380}},
                   {kSkin, kSkinLine, 3});
    // Plain white underclothes, so that every dress goes over something.
    canvas.polygon({{140, 290}, {220, 290}, {216, 372}, {144, 372}}, {kWhite, kGrey, 2});
    canvas.roundedRect(134, 398, 92, 50, 12, {kWhite, kGrey, 2});
}

void drawGirlDress(Canvas& canvas) {
    canvas.polygon({{130, 272}, {230, 272}, {218, 372}, {142, 372}}, {kPink, kPinkDark, 3});
    // The skirt starts 4 units above the bodice's lower edge, and the belt, from 362 to 378,
    // covers that seam; it has to follow both.
    canvas.polygon({{142, 368}, {218, 368}, {268, 530}, {92, 530}}, {kPink, kPinkDark, 3});
    canvas.roundedRect(136, 362, 88, 16, 8, {kPinkDark});
    canvas.circle(180, 370, 9, {kYellow, kYellowDark, 2});
    // Five dots along the hem at x = 110, 145, 180, 215 and 250, symmetrical about the body's
    // middle at 180.
    for (int i = 0; i < 5; ++i)
        canvas.circle(110 + i * 35, 522, 9, {kWhite, kPinkDark, 2});
    // The sleeves go last to cover the upper corners of the bodice.
    canvas.ellipse(124, 278, 20, 13, {kPinkPale, kPinkDark, 2});
    canvas.ellipse(236, 278, 20, 13, {kPinkPale, kPinkDark, 2});
}

void drawGirlShoes(Canvas& canvas) {
    // The shoes are centred 8 units outside the legs' ends at x = 160 and 200, which turns the
    // feet outwards.
    canvas.ellipse(152, 668, 24, 13, {kPinkDark, kInk, 2.5});
    canvas.ellipse(208, 668, 24, 13, {kPinkDark, kInk, 2.5});
    canvas.circle(160, 660, 5, {kYellow});
    canvas.circle(200, 660, 5, {kYellow});
}

void drawGirlHairBack(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // One closed outline, symmetrical about x = 180: over the crown, down the right side, straight
    // across at y = 380 and up the left side. A change to a control point on one side needs its
    // mirror on the other, x becoming 360 - x.
    cairo_move_to(cr, 100, 150);
    cairo_curve_to(cr, 90, 40, 270, 40, 260, 150);
    cairo_curve_to(cr, 290, 250, 290, 350, 250, 380);
    cairo_line_to(cr, 110, 380);
    cairo_curve_to(cr, 70, 350, 70, 250, 100, 150);
    cairo_close_path(cr);
    canvas.paintPath({kGoldHair, kGoldHairDark, 4});
}

void drawGirlHairFront(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 100, 160);
    cairo_curve_to(cr, 92, 50, 268, 50, 260, 160);
    // After the outer arc, the path returns from right to left through the fringe, ending where it
    // began at (100, 160). The face below the fringe stays outside the path and therefore visible.
    cairo_curve_to(cr, 240, 120, 220, 112, 205, 110);
    cairo_curve_to(cr, 200, 128, 186, 132, 176, 128);
    cairo_curve_to(cr, 164, 126, 150, 116, 146, 104);
    cairo_curve_to(cr, 126, 116, 110, 134, 100, 160);
    cairo_close_path(cr);
    canvas.paintPath({kGoldHair, kGoldHairDark, 4});
    canvas.line(150, 78, 182, 70, hex(0xffffff, 0.5), 6);
}

// Prince: head centred on (180, 150), eyes on y = 160, shoulders at y = 270, waist at 440, feet at 715.
void drawPrinceBody(Canvas& canvas) {
    // Built in the same order as the girl's body, so the torso covers the tops of the arms. The
    // prince's chin is at y = 226 and his neck starts at 214, which leaves 12 units of overlap
    // under the face layer.
    drawLimb(canvas, 118, 284, 92, 450, 26, kSkin, kSkinLine);
    drawLimb(canvas, 242, 284, 268, 450, 26, kSkin, kSkinLine);
    canvas.circle(91, 462, 15, {kSkin, kSkinLine, 3});
    canvas.circle(269, 462, 15, {kSkin, kSkinLine, 3});
    drawLimb(canvas, 160, 440, 156, 700, 30, kSkin, kSkinLine);
    drawLimb(canvas, 200, 440, 204, 700, 30, kSkin, kSkinLine);
    canvas.roundedRect(164, 214, 32, 60, 10, {kSkin, kSkinLine, 3});
    canvas.polygon({{114, 272}, {246, 272}, {232, 450}, {128, 450}}, {kSkin, kSkinLine, 3});
    canvas.polygon({{126, 280}, {234, 280}, {226, 446}, {134, 446}}, {kWhite, kGrey, 2});
    canvas.roundedRect(134, 430, 92, 44, 10, {kWhite, kGrey, 2});
}

void drawPrinceCoat(Canvas& canvas) {
    canvas.polygon({{112, 272}, {248, 272}, {238, 470}, {122, 470}}, {kBlue, kBlueDark, 3});
    // The sleeves follow the body's arms but are wider, 30 against 26, and stop at y = 430 instead
    // of 450, so the hands stay uncovered.
    drawLimb(canvas, 118, 284, 96, 430, 30, kBlue, kBlueDark);
    drawLimb(canvas, 242, 284, 264, 430, 30, kBlue, kBlueDark);
    canvas.polygon({{150, 272}, {210, 272}, {180, 320}}, {kWhite, kGrey, 2});
    // The sash crosses the collar and the front of the coat, and the buttons at y = 340, 372, 404
    // and 436 are drawn over it. The shoulder pieces come last and hide its upper end.
    canvas.line(128, 290, 232, 430, kRed, 14);
    for (int i = 0; i < 4; ++i)
        canvas.circle(180, 340 + i * 32, 6, {kYellow, kYellowDark, 2});
    canvas.roundedRect(104, 266, 38, 16, 6, {kYellow, kYellowDark, 2});
    canvas.roundedRect(218, 266, 38, 16, 6, {kYellow, kYellowDark, 2});
}

void drawPrinceTrousers(Canvas& canvas) {
    canvas.roundedRect(130, 440, 100, 40, 8, {kWhite, kGreyDark, 3});
    // The trouser legs are wider than the bare ones, 34 against 30, so no skin shows beside them.
    // They end at y = 640, 30 units below the boot tops, so the boots must be stacked above the
    // trousers.
    drawLimb(canvas, 160, 450, 156, 640, 34, kWhite, kGreyDark);
    drawLimb(canvas, 200, 450, 204, 640, 34, kWhite, kGreyDark);
}

void drawPrinceBoots(Canvas& canvas) {
    for (double x : {156.0, 204.0}) {
        canvas.roundedRect(x - 20, 610, 40, 96, 10, {kBrownHair, kBrownHairDark, 3});
        // The foot is shifted 8 units away from the middle line at x = 180, to 148 on the left and
        // 212 on the right, so the toes point outwards.
        canvas.ellipse(x + (x < 180 ? -8 : 8), 708, 28, 12, {kBrownHair, kBrownHairDark, 3});
        canvas.line(x - 18, 626, x + 18, 626, kYellow, 5);
    }
}

void drawPrinceHair(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // The prince's hair is a single front piece. It starts at x = 112 and ends at 248, 2 units
    // beyond the sides of his face at 114 and 246, and returns along the fringe to its first
    // point.
    cairo_move_to(cr, 112, 150);
    cairo_curve_to(cr, 100, 50, 260, 50, 248, 150);
    cairo_curve_to(cr, 236, 118, 214, 104, 196, 110);
    cairo_curve_to(cr, 180, 122, 150, 118, 134, 108);
    cairo_curve_to(cr, 124, 120, 116, 134, 112, 150);
    cairo_close_path(cr);
    canvas.paintPath({kBrownHair, kBrownHairDark, 4});
    canvas.line(160, 74, 190, 68, hex(0xffffff, 0.35), 6);
}

} // namespace

// Adds recipes only; the pictures are drawn when a recipe's function is called with a canvas. The
// two helpers build the path from the layer's name, so "toufa_hou" becomes
// common/renwu/girl_toufa_hou.png, and give all layers of a character one size.
void addCharacterPictures(RecipeList& recipes) {
    auto girl = [&recipes](const std::string& layer, std::function<void(Canvas&)> draw) {
        recipes.push_back({"common/renwu/girl_" + layer + ".png", kGirlWidth, kGirlHeight, std::move(draw)});
    };
    // The girl's layers are added from back to front: the long hair behind the body first, the
    // fringe over the face last.
    girl("toufa_hou", drawGirlHairBack);
    girl("shenti", drawGirlBody);
    girl("lianyiqun", drawGirlDress);
    girl("xiezi", drawGirlShoes);
    girl("face", [](Canvas& canvas) { drawFace(canvas, 180, 150, 72, 82, 132); });
    // These numbers must stay equal to those of the eyelids on the next line, and the eyes must
    // fit the face above: same x, and 10 units below its centre.
    girl("yanjing", [](Canvas& canvas) { drawEyes(canvas, 180, 160, 30, 13, 16); });
    girl("yanpi", [](Canvas& canvas) { drawEyelids(canvas, 180, 160, 30, 13, 16); });
    girl("toufa", drawGirlHairFront);

    auto prince = [&recipes](const std::string& layer, std::function<void(Canvas&)> draw) {
        recipes.push_back(
            {"common/renwu/man_" + layer + ".png", kPrinceWidth, kPrinceHeight, std::move(draw)});
    };
    prince("shenti", drawPrinceBody);
    prince("xiayi", drawPrinceTrousers);
    prince("xiezi", drawPrinceBoots);
    prince("shangyi", drawPrinceCoat);
    // The same face and eye functions serve the prince with a smaller head, 66 × 76 against 72 ×
    // 82, and smaller eyes set closer together.
    prince("face", [](Canvas& canvas) { drawFace(canvas, 180, 150, 66, 76, 134); });
    prince("yanjing", [](Canvas& canvas) { drawEyes(canvas, 180, 160, 27, 11, 12); });
    prince("yanpi", [](Canvas& canvas) { drawEyelids(canvas, 180, 160, 27, 11, 12); });
    prince("toufa", drawPrinceHair);

    // The wardrobe steps' bodies: the girl's body (every chosen girl alike, her dress is a layer there), and
    // each prince's body with his face, hand, open eyes and closed eyelids ("5/3/shenti" p "_" layer).
    for (int g = 1; g <= 3; ++g)
        recipes.push_back(
            {"common/4/1/shenti" + std::to_string(g) + ".png", kGirlWidth, kGirlHeight, drawGirlBody});
    // Here the face is part of the body picture, unlike the prince's layers above, where it is a
    // picture of its own. The face numbers are repeated from there and have to change together.
    const auto princeBody = [](Canvas& canvas) {
        drawPrinceBody(canvas);
        drawFace(canvas, 180, 150, 66, 76, 134);
    };
    // Repeats the hand circles of drawPrinceBody at the same positions, so that hands stacked over
    // clothing fall exactly on those of the body. Moving the hands means changing both places.
    const auto princeHands = [](Canvas& canvas) {
        canvas.circle(91, 462, 15, {kSkin, kSkinLine, 3});
        canvas.circle(269, 462, 15, {kSkin, kSkinLine, 3});
    };
    const auto princeEyes = [](Canvas& canvas) { drawEyes(canvas, 180, 160, 27, 11, 12); };
    const auto princeLids = [](Canvas& canvas) { drawEyelids(canvas, 180, 160, 27, 11, 12); };
    // The number after the underscore does not mean the same for both princes: the body is 4 for
    // each, but hands, eyes and lids are 3, 2, 1 for the first and 1, 3, 2 for the second. Keep
    // the pairs as they are when editing, as the names become file names.
    const std::pair<const char*, std::function<void(Canvas&)>> princeLayers[] = {
        {"5/3/shenti1_4", princeBody}, {"5/3/shenti1_3", princeHands}, {"5/3/shenti1_2", princeEyes},
        {"5/3/shenti1_1", princeLids}, {"5/3/shenti2_4", princeBody},  {"5/3/shenti2_1", princeHands},
        {"5/3/shenti2_3", princeEyes}, {"5/3/shenti2_2", princeLids},
    };
    for (const auto& [name, draw] : princeLayers)
        recipes.push_back({std::string("common/") + name + ".png", kPrinceWidth, kPrinceHeight, draw});
}

} // namespace content
