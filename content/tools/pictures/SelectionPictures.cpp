// The girl and prince selection: the two rooms, their titles, the pedestals of the girls and the princes,
// the dresses of the second and third girl, the second prince's coat and the selection mark. The dresses
// and the coat are drawn on the characters' canvases (see CharacterPictures.cpp) so that they stack on the
// shared body layers.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

using namespace palette;

namespace {

constexpr int kSceneWidth = 768;
constexpr int kSceneHeight = 1024;

constexpr Rgba kSkyBlue = hex(0x9fd4ff);
constexpr Rgba kSkyBlueDark = hex(0x5aa6e8);
constexpr Rgba kMint = hex(0x8fe3c8);
constexpr Rgba kMintDark = hex(0x3fb38e);
constexpr Rgba kWine = hex(0xc8304a);
constexpr Rgba kWineDark = hex(0x8e1f33);

// The floor starts this far from the top of the room, high enough that it stays behind the pedestals of
// the selection layouts at every screen shape (the room is scaled to cover, the pedestals to fit).
constexpr double kFloorTop = 600;

// A palace room: a wall gradient with arches, curtains at both sides and a floor. It may be cropped on any
// side, so it holds nothing that has to meet a character.
void drawRoom(Canvas& canvas, const Rgba& wallTop, const Rgba& wallBottom, const Rgba& curtain,
              const Rgba& curtainDark) {
    canvas.verticalGradient(0, 0, kSceneWidth, kSceneHeight, wallTop, wallBottom);
    for (int i = 0; i < 3; ++i) {
        const double x = 128 + i * 256;
        cairo_t* cr = canvas.getContext();
        cairo_move_to(cr, x - 90, kFloorTop);
        cairo_line_to(cr, x - 90, 260);
        cairo_curve_to(cr, x - 90, 130, x + 90, 130, x + 90, 260);
        cairo_line_to(cr, x + 90, kFloorTop);
        cairo_close_path(cr);
        canvas.paintPath({hex(0xffffff, 0.35), hex(0xffffff, 0.7), 6});
    }
    canvas.verticalGradient(0, kFloorTop, kSceneWidth, kSceneHeight - kFloorTop, hex(0xf6d9b8),
                            hex(0xe2b48c));
    for (int i = 0; i <= 8; ++i)
        canvas.line(i * 96.0, kFloorTop, i * 96.0 - 60 + i * 15, kSceneHeight, hex(0xc99a72, 0.6), 3);
    canvas.line(0, kFloorTop, kSceneWidth, kFloorTop, hex(0xc99a72), 6);
    for (double side : {0.0, 1.0}) {
        const double x0 = side == 0.0 ? 0 : kSceneWidth;
        const double dir = side == 0.0 ? 1 : -1;
        cairo_t* cr = canvas.getContext();
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + dir * 120, 0);
        cairo_curve_to(cr, x0 + dir * 90, 240, x0 + dir * 40, 420, x0 + dir * 70, kFloorTop + 60);
        cairo_line_to(cr, x0, kFloorTop + 60);
        cairo_close_path(cr);
        canvas.paintPath({curtain, curtainDark, 4});
        canvas.circle(x0 + dir * 60, 440, 14, {kYellow, kYellowDark, 3});
    }
    for (int i = 0; i < 7; ++i)
        drawSparkle(canvas, 160 + i * 75.0, 180 + (i % 2) * 40.0, 10 + (i % 3) * 4, hex(0xffffff, 0.8));
}

// The scene's title in a ribbon, a node of the foreground layout so that it is never cropped.
void drawTitleRibbon(Canvas& canvas, const std::string& title) {
    const double w = canvas.getWidth();
    canvas.polygon({{0, 24}, {50, 24}, {50, 84}, {0, 84}, {20, 54}}, {kPinkDark});
    canvas.polygon({{w, 24}, {w - 50, 24}, {w - 50, 84}, {w, 84}, {w - 20, 54}}, {kPinkDark});
    canvas.roundedRect(30, 6, w - 60, 72, 34, {kPink, kWhite, 5});
    // The longer title gets a smaller size, so that it keeps a margin inside the ribbon.
    const double size = std::min(38.0, 38.0 * (w - 130) / canvas.textWidth(title, 38, FontWeight::Bold));
    canvas.text(title, w / 2.0, 42, size, kWhite, FontWeight::Bold, kPinkDark, 6);
}

// A round stage for a character to stand on, seen slightly from above; the feet go on the middle of its
// top, 30 pixels below the picture's top edge.
void drawPedestal(Canvas& canvas, const Rgba& side, const Rgba& sideDark, const Rgba& top) {
    const double w = canvas.getWidth();
    const double cx = w / 2.0;
    canvas.ellipse(cx, 72, cx - 8, 24, {sideDark});
    canvas.roundedRect(8, 30, w - 16, 42, 4, {side});
    canvas.line(8, 58, w - 8, 58, hex(0xffffff, 0.35), 5);
    canvas.ellipse(cx, 30, cx - 8, 26, {top, side, 4});
    canvas.ellipse(cx, 30, cx - 50, 14, {hex(0xffffff, 0.6)});
}

// A ball gown with puffed sleeves, over the girl's underclothes (shoulders at y = 272, waist at 370).
void drawBallGown(Canvas& canvas) {
    canvas.polygon({{130, 272}, {230, 272}, {216, 372}, {144, 372}}, {kSkyBlue, kSkyBlueDark, 3});
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 146, 366);
    cairo_line_to(cr, 214, 366);
    cairo_curve_to(cr, 250, 440, 290, 540, 296, 600);
    cairo_curve_to(cr, 230, 620, 130, 620, 64, 600);
    cairo_curve_to(cr, 70, 540, 110, 440, 146, 366);
    cairo_close_path(cr);
    canvas.paintPath({kSkyBlue, kSkyBlueDark, 3});
    for (int i = 0; i < 4; ++i)
        canvas.line(120 + i * 40.0, 420 + (i % 2) * 10.0, 100 + i * 53.0, 596, hex(0xffffff, 0.55), 4);
    canvas.roundedRect(140, 360, 80, 14, 7, {kWhite, kSkyBlueDark, 2});
    canvas.ellipse(122, 280, 22, 15, {kWhite, kSkyBlueDark, 2});
    canvas.ellipse(238, 280, 22, 15, {kWhite, kSkyBlueDark, 2});
    drawSparkle(canvas, 180, 318, 12, kWhite);
}

// A short layered dress with a sash and a flower.
void drawPetalDress(Canvas& canvas) {
    canvas.polygon({{132, 272}, {228, 272}, {218, 372}, {142, 372}}, {kMint, kMintDark, 3});
    for (int layer = 0; layer < 3; ++layer) {
        const double top = 370 + layer * 36.0;
        const double spread = 62 + layer * 18.0;
        canvas.polygon({{180 - spread + 20, top},
                        {180 + spread - 20, top},
                        {180 + spread, top + 56},
                        {180 - spread, top + 56}},
                       {layer % 2 ? kMint : hex(0xb8f0dd), kMintDark, 3});
    }
    canvas.roundedRect(136, 362, 88, 16, 8, {kPurple});
    for (int i = 0; i < 5; ++i) {
        const double angle = i * 72.0 * 3.14159265358979 / 180.0;
        canvas.circle(212 + 9 * std::sin(angle), 370 - 9 * std::cos(angle), 7, {kPinkPale, kPink, 2});
    }
    canvas.circle(212, 370, 5, {kYellow});
}

// A red tail coat with a white sash and gold buttons (shoulders at y = 272, waist at 440).
void drawTailCoat(Canvas& canvas) {
    canvas.polygon(
        {{112, 272}, {248, 272}, {240, 450}, {262, 520}, {198, 470}, {162, 470}, {98, 520}, {120, 450}},
        {kWine, kWineDark, 3});
    drawLimb(canvas, 118, 284, 96, 430, 30, kWine, kWineDark);
    drawLimb(canvas, 242, 284, 264, 430, 30, kWine, kWineDark);
    canvas.polygon({{150, 272}, {210, 272}, {196, 340}, {164, 340}}, {kWhite, kGrey, 2});
    canvas.line(232, 290, 128, 430, kWhite, 14);
    for (int i = 0; i < 3; ++i) {
        canvas.circle(150, 360 + i * 30, 5, {kYellow, kYellowDark, 2});
        canvas.circle(210, 360 + i * 30, 5, {kYellow, kYellowDark, 2});
    }
    for (double x : {123.0, 237.0}) {
        canvas.roundedRect(x - 19, 264, 38, 14, 6, {kYellow, kYellowDark, 2});
        for (int i = 0; i < 3; ++i)
            canvas.line(x - 12 + i * 12, 278, x - 12 + i * 12, 290, kYellowDark, 3);
    }
}

// The mark of the chosen prince: a gold badge with a white tick.
void drawChoiceMark(Canvas& canvas) {
    drawRoundBadge(canvas, 60, 56, 50, kYellow, kYellowDark);
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 36, 58);
    cairo_line_to(cr, 54, 76);
    cairo_line_to(cr, 86, 38);
    canvas.paintPath({{}, kPinkDark, 16});
    cairo_move_to(cr, 36, 58);
    cairo_line_to(cr, 54, 76);
    cairo_line_to(cr, 86, 38);
    canvas.paintPath({{}, kWhite, 9});
}

} // namespace

void addSelectionPictures(RecipeList& recipes) {
    recipes.push_back({"common/selectgirl/bg.png", kSceneWidth, kSceneHeight, [](Canvas& canvas) {
                           drawRoom(canvas, hex(0xffe6f3), hex(0xe9d8ff), kPurple, kPurpleDark);
                       }});
    recipes.push_back({"common/selectgirl/biaoti.png", 440, 90,
                       [](Canvas& canvas) { drawTitleRibbon(canvas, "Choose a princess"); }});
    recipes.push_back({"common/selectgirl/taizi.png", 240, 100,
                       [](Canvas& canvas) { drawPedestal(canvas, kPurple, kPurpleDark, kLavender); }});
    recipes.push_back({"common/selectgirl/girl2_lianyiqun.png", kGirlWidth, kGirlHeight, drawBallGown});
    recipes.push_back({"common/selectgirl/girl3_lianyiqun.png", kGirlWidth, kGirlHeight, drawPetalDress});
    recipes.push_back({"common/princeselect/bg.png", kSceneWidth, kSceneHeight, [](Canvas& canvas) {
                           drawRoom(canvas, hex(0xe3f1ff), hex(0xdff7ee), kBlue, kBlueDark);
                       }});
    recipes.push_back({"common/princeselect/biaoti.png", 440, 90,
                       [](Canvas& canvas) { drawTitleRibbon(canvas, "Choose a prince"); }});
    recipes.push_back({"common/princeselect/taizi.png", 250, 100, [](Canvas& canvas) {
                           drawPedestal(canvas, kBlue, kBlueDark, hex(0xdcebff));
                       }});
    recipes.push_back({"common/princeselect/man2_shangyi.png", kPrinceWidth, kPrinceHeight, drawTailCoat});
    recipes.push_back({"common/princeselect/xuanze.png", 120, 120, drawChoiceMark});
}

} // namespace content
