// The girl and prince selection: the two rooms, the girls' pedestals, the dresses of the second and third
// girl, the second prince's coat and the selection mark. The dresses and the coat are drawn on the
// characters' canvases (see CharacterPictures.cpp) so that they stack on the shared body layers.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>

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

// A palace room: a wall gradient with arches, curtains at both sides, a floor and the title in a ribbon.
void drawRoom(Canvas& canvas, const Rgba& wallTop, const Rgba& wallBottom, const Rgba& curtain,
              const Rgba& curtainDark, const std::string& title) {
    canvas.verticalGradient(0, 0, kSceneWidth, kSceneHeight, wallTop, wallBottom);
    for (int i = 0; i < 3; ++i) {
        const double x = 128 + i * 256;
        cairo_t* cr = canvas.getContext();
        cairo_move_to(cr, x - 90, 760);
        cairo_line_to(cr, x - 90, 330);
        cairo_curve_to(cr, x - 90, 200, x + 90, 200, x + 90, 330);
        cairo_line_to(cr, x + 90, 760);
        cairo_close_path(cr);
        canvas.paintPath({hex(0xffffff, 0.35), hex(0xffffff, 0.7), 6});
    }
    canvas.verticalGradient(0, 760, kSceneWidth, kSceneHeight - 760, hex(0xf6d9b8), hex(0xe2b48c));
    for (int i = 0; i <= 8; ++i)
        canvas.line(i * 96.0, 760, i * 96.0 - 40 + i * 10, kSceneHeight, hex(0xc99a72, 0.6), 3);
    canvas.line(0, 760, kSceneWidth, 760, hex(0xc99a72), 6);
    for (double side : {0.0, 1.0}) {
        const double x0 = side == 0.0 ? 0 : kSceneWidth;
        const double dir = side == 0.0 ? 1 : -1;
        cairo_t* cr = canvas.getContext();
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + dir * 120, 0);
        cairo_curve_to(cr, x0 + dir * 90, 300, x0 + dir * 40, 500, x0 + dir * 70, 820);
        cairo_line_to(cr, x0, 820);
        cairo_close_path(cr);
        canvas.paintPath({curtain, curtainDark, 4});
        canvas.circle(x0 + dir * 60, 520, 14, {kYellow, kYellowDark, 3});
    }
    for (int i = 0; i < 7; ++i)
        drawSparkle(canvas, 160 + i * 75.0, 230 + (i % 2) * 40.0, 10 + (i % 3) * 4, hex(0xffffff, 0.8));
    canvas.roundedRect(144, 40, 480, 96, 40, {kPink, kPinkDark, 5});
    canvas.text(title, kSceneWidth / 2.0, 88, 42, kWhite, FontWeight::Bold, kPinkDark, 6);
}

// A round stage for a girl to stand on, seen slightly from above.
void drawPedestal(Canvas& canvas) {
    canvas.ellipse(130, 52, 122, 30, {kPurpleDark});
    canvas.roundedRect(8, 22, 244, 30, 4, {kPurple});
    canvas.ellipse(130, 22, 122, 20, {kLavender, kPurple, 4});
    canvas.ellipse(130, 22, 80, 11, {hex(0xffffff, 0.6)});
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
                           drawRoom(canvas, hex(0xffe6f3), hex(0xe9d8ff), kPurple, kPurpleDark,
                                    "Choose a princess");
                       }});
    recipes.push_back({"common/selectgirl/taizi.png", 260, 80, drawPedestal});
    recipes.push_back({"common/selectgirl/girl2_lianyiqun.png", kGirlWidth, kGirlHeight, drawBallGown});
    recipes.push_back({"common/selectgirl/girl3_lianyiqun.png", kGirlWidth, kGirlHeight, drawPetalDress});
    recipes.push_back({"common/princeselect/bg.png", kSceneWidth, kSceneHeight, [](Canvas& canvas) {
                           drawRoom(canvas, hex(0xe3f1ff), hex(0xdff7ee), kBlue, kBlueDark,
                                    "Choose a prince");
                       }});
    recipes.push_back({"common/princeselect/man2_shangyi.png", kPrinceWidth, kPrinceHeight, drawTailCoat});
    recipes.push_back({"common/princeselect/xuanze.png", 120, 120, drawChoiceMark});
}

} // namespace content
