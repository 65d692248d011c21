// The step map: its meadow and drifting clouds (the background), the winding road, the castle and the trees
// (drawn with the step buttons, which they must meet), the seven step buttons and the grey overlay that can
// cover a step.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"
#include "pictures/TextContrast.h"

#include <cmath>
#include <iterator>
#include <string>

namespace content {

using namespace palette;

namespace {

constexpr int kSceneWidth = 768;
constexpr int kSceneHeight = 1024;
constexpr int kStepSize = 180;

// The road runs this far below the design canvas, so that it still leaves the screen at its bottom edge
// when a tall screen shows more than the canvas.
constexpr int kRoadBelow = 480;
constexpr int kRoadHeight = kSceneHeight + kRoadBelow;

// The road's waypoints in the layout's points (y up): from below the screen through the seven step
// buttons of ditu.csb, in order, to the castle's gate. The step buttons sit at these places in the layout.
constexpr double kRoadPoints[][2] = {{230, -480}, {190, -120}, {150, 140}, {450, 210}, {630, 360},
                                     {360, 430},  {130, 560},  {360, 700}, {610, 620}, {620, 745}};

void drawMeadow(Canvas& canvas) {
    canvas.verticalGradient(0, 0, kSceneWidth, 260, hex(0xbfe6ff), hex(0xe6f6ff));
    // Far hills, then the meadow, with its bushes and flowers: nothing here has to meet the road, which
    // is drawn over it.
    canvas.ellipse(150, 270, 260, 90, {hex(0xa6e3a0)});
    canvas.ellipse(600, 280, 300, 100, {hex(0x9bdc95)});
    canvas.ellipse(384, 262, 120, 36, {hex(0xb3e9ac)});
    canvas.verticalGradient(0, 260, kSceneWidth, kSceneHeight - 260, hex(0x9be39b), hex(0x6fcf78));
    for (int i = 0; i < 9; ++i) {
        const double x = std::fmod(60.0 + i * 173.0, kSceneWidth);
        const double y = 300 + std::fmod(i * 251.0, 700.0);
        canvas.ellipse(x, y, 46, 14, {hex(0x8fd98b, 0.8)});
    }
    const Rgba petals[] = {kPink, kYellow, kWhite, kPurple};
    for (int i = 0; i < 36; ++i) {
        const double x = std::fmod(37.0 + i * 131.0, kSceneWidth);
        const double y = 300 + std::fmod(i * 197.0, 720.0);
        canvas.circle(x, y, 7, {petals[i % 4]});
        canvas.circle(x, y, 3, {kYellowDark});
    }
}

// The road of the map through kRoadPoints, a Catmull-Rom curve drawn as cubic Béziers. The picture covers
// the design canvas and kRoadBelow points under it.
void drawRoad(Canvas& canvas) {
    const int count = static_cast<int>(std::size(kRoadPoints));
    auto at = [&](int i) {
        const int clamped = i < 0 ? 0 : (i >= count ? count - 1 : i);
        return std::pair<double, double>{kRoadPoints[clamped][0], kSceneHeight - kRoadPoints[clamped][1]};
    };
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, at(0).first, at(0).second);
    for (int i = 0; i + 1 < count; ++i) {
        const auto [x0, y0] = at(i - 1);
        const auto [x1, y1] = at(i);
        const auto [x2, y2] = at(i + 1);
        const auto [x3, y3] = at(i + 2);
        cairo_curve_to(cr, x1 + (x2 - x0) / 6, y1 + (y2 - y0) / 6, x2 - (x3 - x1) / 6, y2 - (y3 - y1) / 6, x2,
                       y2);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgba edge = hex(0xe8c89a);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, edge.a);
    cairo_set_line_width(cr, 74);
    cairo_stroke_preserve(cr);
    const Rgba road = hex(0xffe7bd);
    cairo_set_source_rgba(cr, road.r, road.g, road.b, road.a);
    cairo_set_line_width(cr, 58);
    cairo_stroke_preserve(cr);
    // Paving marks down the middle.
    const double dashes[] = {10, 26};
    cairo_set_dash(cr, dashes, 2, 0);
    const Rgba mark = hex(0xf3d29e);
    cairo_set_source_rgba(cr, mark.r, mark.g, mark.b, mark.a);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The castle where the road ends, its gate at the bottom centre of the picture.
void drawCastle(Canvas& canvas) {
    canvas.roundedRect(24, 88, 152, 98, 6, {hex(0xf6e9ff), kPurple, 5});
    for (double x : {16.0, 136.0}) {
        canvas.roundedRect(x, 46, 48, 140, 4, {hex(0xf6e9ff), kPurple, 5});
        canvas.polygon({{x - 6, 50}, {x + 24, 4}, {x + 54, 50}}, {kPink, kPinkDark, 4});
        canvas.roundedRect(x + 16, 80, 16, 24, 8, {kLavender});
    }
    canvas.polygon({{74, 92}, {100, 44}, {126, 92}}, {kPink, kPinkDark, 4});
    canvas.line(100, 44, 100, 24, kPurpleDark, 3);
    canvas.polygon({{100, 24}, {118, 30}, {100, 36}}, {kYellow});
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 82, 186);
    cairo_line_to(cr, 82, 152);
    cairo_arc(cr, 100, 152, 18, M_PI, 2 * M_PI);
    cairo_line_to(cr, 118, 186);
    cairo_close_path(cr);
    canvas.paintPath({kPurpleDark});
}

// A round tree beside the road.
void drawTree(Canvas& canvas) {
    canvas.ellipse(48, 104, 34, 8, {hex(0x4fa85a, 0.5)});
    canvas.roundedRect(40, 58, 16, 46, 6, {hex(0xa0703c)});
    canvas.circle(48, 46, 38, {kGreenDark});
    canvas.circle(36, 36, 20, {hex(0x7fdc7f, 0.8)});
}

void drawCloud(Canvas& canvas) {
    const Paint puff{hex(0xffffff, 0.92)};
    canvas.ellipse(120, 70, 100, 36, puff);
    canvas.circle(80, 56, 40, puff);
    canvas.circle(140, 44, 50, puff);
    canvas.circle(185, 64, 30, puff);
}

// The pictures on the step buttons.
void drawDrop(Canvas& canvas, double cx, double cy) {
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, cx, cy - 42);
    cairo_curve_to(cr, cx + 10, cy - 20, cx + 32, cy, cx + 32, cy + 14);
    cairo_arc(cr, cx, cy + 14, 32, 0, M_PI);
    cairo_curve_to(cr, cx - 32, cy, cx - 10, cy - 20, cx, cy - 42);
    canvas.paintPath({kBlue, kWhite, 4});
    canvas.circle(cx - 12, cy + 10, 7, {hex(0xffffff, 0.8)});
}

void drawLotus(Canvas& canvas, double cx, double cy) {
    for (int i = -2; i <= 2; ++i) {
        canvas.save();
        cairo_translate(canvas.getContext(), cx, cy + 20);
        cairo_rotate(canvas.getContext(), i * 0.42);
        canvas.ellipse(0, -30, 14, 32, {i == 0 ? kPink : kPinkPale, kPinkDark, 3});
        canvas.restore();
    }
    canvas.ellipse(cx, cy + 30, 44, 10, {kGreen});
}

void drawLipstick(Canvas& canvas, double cx, double cy) {
    canvas.roundedRect(cx - 16, cy + 2, 32, 42, 4, {kYellow, kYellowDark, 3});
    canvas.polygon({{cx - 12, cy + 4}, {cx - 12, cy - 28}, {cx + 12, cy - 44}, {cx + 12, cy + 4}},
                   {kRed, kWhite, 3});
}

void drawDress(Canvas& canvas, double cx, double cy) {
    canvas.polygon({{cx - 14, cy - 44},
                    {cx + 14, cy - 44},
                    {cx + 20, cy - 8},
                    {cx + 46, cy + 44},
                    {cx - 46, cy + 44},
                    {cx - 20, cy - 8}},
                   {kPurple, kWhite, 4});
    canvas.line(cx - 22, cy - 6, cx + 22, cy - 6, kYellow, 6);
}

void drawCrownIcon(Canvas& canvas, double cx, double cy) {
    canvas.polygon({{cx - 46, cy + 30},
                    {cx - 46, cy - 20},
                    {cx - 22, cy},
                    {cx, cy - 38},
                    {cx + 22, cy},
                    {cx + 46, cy - 20},
                    {cx + 46, cy + 30}},
                   {kYellow, kYellowDark, 4});
    canvas.circle(cx, cy + 12, 8, {kBlue});
}

void drawCamera(Canvas& canvas, double cx, double cy) {
    canvas.roundedRect(cx - 46, cy - 24, 92, 62, 12, {kInk, kWhite, 3});
    canvas.roundedRect(cx - 18, cy - 36, 36, 16, 5, {kInk});
    canvas.circle(cx, cy + 7, 22, {kLavender, kWhite, 4});
    canvas.circle(cx, cy + 7, 10, {kPurpleDark});
}

void drawCup(Canvas& canvas, double cx, double cy) {
    cairo_t* cr = canvas.getContext();
    cairo_arc(cr, cx - 34, cy - 18, 14, M_PI / 2, 3 * M_PI / 2);
    canvas.paintPath({{}, kYellowDark, 6});
    cairo_arc_negative(cr, cx + 34, cy - 18, 14, M_PI / 2, 3 * M_PI / 2);
    canvas.paintPath({{}, kYellowDark, 6});
    cairo_move_to(cr, cx - 34, cy - 38);
    cairo_line_to(cr, cx + 34, cy - 38);
    cairo_curve_to(cr, cx + 34, cy + 4, cx + 12, cy + 12, cx, cy + 12);
    cairo_curve_to(cr, cx - 12, cy + 12, cx - 34, cy + 4, cx - 34, cy - 38);
    canvas.paintPath({kYellow, kYellowDark, 4});
    canvas.roundedRect(cx - 6, cy + 10, 12, 18, 2, {kYellowDark});
    canvas.roundedRect(cx - 26, cy + 28, 52, 14, 4, {kYellowDark});
    drawSparkle(canvas, cx - 10, cy - 20, 10, kWhite);
}

struct StepLook {
    const char* label;
    Rgba face;
    Rgba rim;
    void (*icon)(Canvas&, double, double);
};

const StepLook kStepLooks[] = {
    {"Facial", kTeal, kTealDark, drawDrop},          {"Spa", kPink, kPinkDark, drawLotus},
    {"Make-up", kPurple, kPurpleDark, drawLipstick}, {"Dress", kBlue, kBlueDark, drawDress},
    {"Prince", kOrange, kYellowDark, drawCrownIcon}, {"Show", kPinkDark, kPurpleDark, drawCamera},
    {"Trophies", kGreen, kGreenDark, drawCup},
};

void drawStep(Canvas& canvas, const StepLook& look, int number) {
    drawRoundBadge(canvas, 90, 80, 72, look.face, look.rim);
    canvas.circle(90, 78, 54, {hex(0xffffff, 0.25)});
    look.icon(canvas, 90, 76);
    canvas.circle(34, 28, 22, {kWhite, look.rim, 4});
    canvas.text(std::to_string(number), 34, 29, 28, readableOn(look.rim, kWhite));
    canvas.roundedRect(14, 140, 152, 36, 18, {kWhite, look.rim, 4});
    // The longer labels get a smaller size so that they stay inside the tab.
    canvas.text(look.label, 90, 158, std::string(look.label).size() > 6 ? 22 : 26,
                readableOn(look.rim, kWhite));
}

// Covers a step button: the same outline, greyed, with a padlock.
void drawGreyStep(Canvas& canvas) {
    canvas.circle(90, 84, 76, {hex(0x8a8496, 0.72)});
    canvas.roundedRect(14, 140, 152, 36, 18, {hex(0x8a8496, 0.72)});
    cairo_t* cr = canvas.getContext();
    cairo_arc(cr, 90, 70, 20, M_PI, 2 * M_PI);
    canvas.paintPath({{}, kWhite, 9});
    canvas.roundedRect(62, 70, 56, 44, 8, {kWhite});
    canvas.circle(90, 88, 7, {kGreyDark});
}

} // namespace

void addMapPictures(RecipeList& recipes) {
    recipes.push_back({"common/ditu/bj.png", kSceneWidth, kSceneHeight, drawMeadow});
    recipes.push_back({"common/ditu/lu.png", kSceneWidth, kRoadHeight, drawRoad});
    recipes.push_back({"common/ditu/chengbao.png", 200, 190, drawCastle});
    recipes.push_back({"common/ditu/shu.png", 96, 116, drawTree});
    recipes.push_back({"common/ditu/yun.png", 230, 120, drawCloud});
    for (int n = 1; n <= 7; ++n) {
        const StepLook& look = kStepLooks[n - 1];
        recipes.push_back({"common/ditu/step" + std::to_string(n) + ".png", kStepSize, kStepSize,
                           [look, n](Canvas& canvas) { drawStep(canvas, look, n); }});
    }
    recipes.push_back({"common/ditu/hui.png", kStepSize, kStepSize, drawGreyStep});
}

} // namespace content
