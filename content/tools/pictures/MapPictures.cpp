// The step map: its meadow with the winding road, drifting clouds, the seven step buttons and the grey
// overlay that can cover a step.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>
#include <string>

namespace content {

using namespace palette;

namespace {

constexpr int kSceneWidth = 768;
constexpr int kSceneHeight = 1024;
constexpr int kStepSize = 180;

void drawMeadow(Canvas& canvas) {
    canvas.verticalGradient(0, 0, kSceneWidth, 260, hex(0xbfe6ff), hex(0xe6f6ff));
    // Far hills, then the meadow.
    canvas.ellipse(150, 270, 260, 90, {hex(0xa6e3a0)});
    canvas.ellipse(600, 280, 300, 100, {hex(0x9bdc95)});
    canvas.verticalGradient(0, 260, kSceneWidth, kSceneHeight - 260, hex(0x9be39b), hex(0x6fcf78));
    // A castle on the horizon, where the road ends.
    canvas.roundedRect(300, 150, 168, 110, 6, {hex(0xf6e9ff), kPurple, 5});
    for (double x : {300.0, 430.0}) {
        canvas.roundedRect(x - 8, 100, 54, 160, 4, {hex(0xf6e9ff), kPurple, 5});
        canvas.polygon({{x - 14, 104}, {x + 19, 52}, {x + 52, 104}}, {kPink, kPinkDark, 4});
    }
    canvas.polygon({{356, 154}, {384, 100}, {412, 154}}, {kPink, kPinkDark, 4});
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 366, 260);
    cairo_line_to(cr, 366, 226);
    cairo_arc(cr, 384, 226, 18, M_PI, 2 * M_PI);
    cairo_line_to(cr, 402, 260);
    cairo_close_path(cr);
    canvas.paintPath({kPurpleDark});
    // The road winds from the bottom up to the castle gate, past every step.
    cairo_move_to(cr, 170, 1024);
    cairo_curve_to(cr, 80, 820, 620, 820, 540, 660);
    cairo_curve_to(cr, 470, 520, 120, 560, 220, 400);
    cairo_curve_to(cr, 300, 290, 384, 300, 384, 262);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Rgba edge = hex(0xe8c89a);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, edge.a);
    cairo_set_line_width(cr, 74);
    cairo_stroke_preserve(cr);
    const Rgba road = hex(0xffe7bd);
    cairo_set_source_rgba(cr, road.r, road.g, road.b, road.a);
    cairo_set_line_width(cr, 58);
    cairo_stroke(cr);
    // Trees and flowers along the way.
    const double trees[][2] = {{60, 420}, {700, 380}, {660, 860}, {80, 700}, {420, 980}, {700, 560}};
    for (const auto& tree : trees) {
        canvas.roundedRect(tree[0] - 8, tree[1], 16, 46, 6, {hex(0xa0703c)});
        canvas.circle(tree[0], tree[1] - 10, 38, {kGreenDark});
        canvas.circle(tree[0] - 12, tree[1] - 20, 20, {hex(0x7fdc7f, 0.8)});
    }
    const Rgba petals[] = {kPink, kYellow, kWhite, kPurple};
    for (int i = 0; i < 28; ++i) {
        const double x = std::fmod(37.0 + i * 131.0, kSceneWidth);
        const double y = 330 + std::fmod(i * 197.0, 680.0);
        canvas.circle(x, y, 7, {petals[i % 4]});
        canvas.circle(x, y, 3, {kYellowDark});
    }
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
    canvas.text(std::to_string(number), 34, 29, 28, look.rim);
    canvas.roundedRect(14, 140, 152, 36, 18, {kWhite, look.rim, 4});
    // The longer labels get a smaller size so that they stay inside the tab.
    canvas.text(look.label, 90, 158, std::string(look.label).size() > 6 ? 22 : 26, look.rim);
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
    recipes.push_back({"common/ditu/yun.png", 230, 120, drawCloud});
    for (int n = 1; n <= 7; ++n) {
        const StepLook& look = kStepLooks[n - 1];
        recipes.push_back({"common/ditu/step" + std::to_string(n) + ".png", kStepSize, kStepSize,
                           [look, n](Canvas& canvas) { drawStep(canvas, look, n); }});
    }
    recipes.push_back({"common/ditu/hui.png", kStepSize, kStepSize, drawGreyStep});
}

} // namespace content
