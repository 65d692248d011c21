// The girl and prince selection: the two rooms, their titles, the pedestals of the girls and the princes
// and the selection mark. The characters wear the pictures their steps start with (selectgirl.csb,
// prince_select.csb); only the girls' face is drawn here, the starting face on the full-length canvas, so
// that it stacks with the dress-up layers.
#include "pictures/GirlLooks.h"
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"
#include "pictures/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

using namespace palette;

namespace {

constexpr int kSceneWidth = 768;
constexpr int kSceneHeight = 1024;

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
    // A chandelier above and a carpet running towards the player: tall screens show the room's whole height.
    drawChandelier(canvas, 384, 104, 250, 5);
    canvas.polygon(
        {{306, kFloorTop + 8}, {462, kFloorTop + 8}, {600, kSceneHeight + 10}, {168, kSceneHeight + 10}},
        {curtain, kYellow, 8});
    canvas.polygon(
        {{326, kFloorTop + 22}, {442, kFloorTop + 22}, {560, kSceneHeight + 10}, {208, kSceneHeight + 10}},
        {{}, hex(0xffffff, 0.45), 3});
    for (int i = 0; i < 4; ++i)
        drawSparkle(canvas, 384, kFloorTop + 90 + i * 95.0, 12 + i * 3, hex(0xffffff, 0.5));
}

// The scene's title in a ribbon, a node of the foreground layout so that it is never cropped.
void drawTitleRibbon(Canvas& canvas, const std::string& title) {
    const double w = canvas.getWidth();
    canvas.polygon({{0, 24}, {50, 24}, {50, 84}, {0, 84}, {20, 54}}, {kPinkDark});
    canvas.polygon({{w, 24}, {w - 50, 24}, {w - 50, 84}, {w, 84}, {w - 20, 54}}, {kPinkDark});
    canvas.roundedRect(30, 6, w - 60, 72, 34, {kPink, kWhite, 5});
    // The longer title gets a smaller size, so that it keeps a margin inside the ribbon.
    const double size = std::min(38.0, 38.0 * (w - 130) / canvas.textWidth(title, 38, FontWeight::Bold));
    canvas.text(title, w / 2.0, 42, size, kWhite, FontWeight::Bold, readableOn(kPinkDark, kWhite), 6);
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
    recipes.push_back({"common/selectgirl/face.png", kGirlWidth, kGirlHeight,
                       [](Canvas& canvas) { girl::drawStartingHead(canvas, 1.0); }});
    recipes.push_back({"common/selectgirl/yanjing.png", kGirlWidth, kGirlHeight,
                       [](Canvas& canvas) { girl::drawStartingEyes(canvas, 1.0); }});
    recipes.push_back({"common/princeselect/bg.png", kSceneWidth, kSceneHeight, [](Canvas& canvas) {
                           drawRoom(canvas, hex(0xe3f1ff), hex(0xdff7ee), kBlue, kBlueDark);
                       }});
    recipes.push_back({"common/princeselect/biaoti.png", 440, 90,
                       [](Canvas& canvas) { drawTitleRibbon(canvas, "Choose a prince"); }});
    recipes.push_back({"common/princeselect/taizi.png", 250, 100,
                       [](Canvas& canvas) { drawPedestal(canvas, kBlue, kBlueDark, hex(0xdcebff)); }});
    recipes.push_back({"common/princeselect/xuanze.png", 120, 120, drawChoiceMark});
}

} // namespace content
