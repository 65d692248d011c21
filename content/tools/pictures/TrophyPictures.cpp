// The trophy room: its wall, shelves and bunting, the five trophies in colour and as grey silhouettes, the
// light rays and the banner of the award pop-up.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"
#include "pictures/TextContrast.h"

#include <cmath>
#include <string>

namespace content {

using namespace palette;

namespace {

constexpr int kTrophyWidth = 150;
constexpr int kTrophyHeight = 190;
constexpr double kPi = 3.14159265358979323846;

// One trophy's colours: body, its shade, and the gem or mark on its front.
struct TrophyLook {
    Rgba body;
    Rgba shade;
    Rgba mark;
};

const TrophyLook kLooks[] = {
    {kYellow, kYellowDark, kPink},   // facial care
    {kTeal, kTealDark, kWhite},      // spa
    {kPink, kPinkDark, kYellow},     // make-up
    {kPurple, kPurpleDark, kYellow}, // dress-up
    {kBlue, kBlueDark, kPinkPale},   // prince
};

// The cup shape shared by every trophy: a plinth, a stem, a bowl with two handles; the front mark differs
// per trophy so the five can be told apart even as silhouettes.
void drawTrophy(Canvas& canvas, int number, const TrophyLook& look, bool silhouette) {
    const double cx = kTrophyWidth / 2.0;
    const Paint body{look.body, look.shade, 4};
    // Plinth.
    canvas.roundedRect(30, 158, 90, 26, 6, {look.shade, look.shade, 0});
    canvas.roundedRect(40, 146, 70, 16, 4, body);
    // Stem.
    canvas.polygon({{cx - 10, 146}, {cx - 6, 112}, {cx + 6, 112}, {cx + 10, 146}}, body);
    // Handles.
    canvas.line(30, 40, 14, 62, look.shade, 9);
    canvas.line(14, 62, 36, 88, look.shade, 9);
    canvas.line(120, 40, 136, 62, look.shade, 9);
    canvas.line(136, 62, 114, 88, look.shade, 9);
    // Bowl.
    canvas.polygon({{22, 24}, {128, 24}, {118, 76}, {cx + 14, 112}, {cx - 14, 112}, {32, 76}}, body);
    canvas.ellipse(cx, 24, 53, 9, {look.shade, look.shade, 0});
    if (silhouette) {
        canvas.text(std::to_string(number), cx, 64, 40, readableOn(look.shade, look.body), FontWeight::Bold);
        return;
    }
    // Shine and mark.
    canvas.line(38, 34, 46, 72, hex(0xffffff, 0.55), 6);
    switch (number) {
    case 1:
        canvas.star(cx, 62, 24, 10, 5, {look.mark, kWhite, 3});
        break;
    case 2:
        canvas.circle(cx, 62, 20, {look.mark, look.shade, 3});
        break;
    case 3:
        drawSparkle(canvas, cx, 62, 28, look.mark);
        break;
    case 4:
        canvas.polygon({{cx, 38}, {cx + 22, 62}, {cx, 86}, {cx - 22, 62}}, {look.mark, kWhite, 3});
        break;
    default:
        canvas.star(cx, 62, 24, 14, 6, {look.mark, kWhite, 3});
        break;
    }
    canvas.text(std::to_string(number), cx, 172, 18, kWhite, FontWeight::Bold, readableOn(look.shade, kWhite),
                3);
}

// Soft rays around a bright centre, turned by the pop-up, so they are symmetric under a half turn.
void drawRays(Canvas& canvas) {
    const double c = canvas.getWidth() / 2.0;
    const double r = c;
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        const double a0 = (i - 0.22) * 2 * kPi / rays;
        const double a1 = (i + 0.22) * 2 * kPi / rays;
        canvas.polygon({{c, c},
                        {c + r * std::sin(a0), c - r * std::cos(a0)},
                        {c + r * std::sin(a1), c - r * std::cos(a1)}},
                       {hex(0xfff3a8, 0.55)});
    }
    canvas.circle(c, c, r * 0.42, {hex(0xffffff, 0.45)});
    canvas.circle(c, c, r * 0.26, {hex(0xfffbe0, 0.6)});
}

void drawWall(Canvas& canvas) {
    canvas.verticalGradient(0, 0, 768, 1024, hex(0xfbe9ff), hex(0xffe3ee));
    // Wallpaper stripes and a floor.
    for (int x = 0; x < 768; x += 64)
        canvas.roundedRect(x + 20, 0, 24, 860, 0, {hex(0xffffff, 0.35)});
    // A moulding under the ceiling, which tall screens show below the banner strip.
    drawCornice(canvas, 34, hex(0xf3d2ff), kPurple);
    canvas.verticalGradient(0, 860, 768, 164, hex(0xe7b98f), hex(0xc98f66));
    canvas.line(0, 860, 768, 860, hex(0xa86f4d), 6);
}

// The upper wall's furniture, a picture of the foreground layout that stands on top of its canvas: only
// screens taller than 3:4 show it, in the room's upper wall above the bunting, clear of the button bar's
// column and "next" at every such shape. A chandelier hangs from its top edge; two framed pictures sit low,
// so that a 9:16 screen, which shows only the lowest 340 rows, still sees them.
void drawUpperWall(Canvas& canvas) {
    drawChandelier(canvas, 384, 150, 200, 5);
    drawPictureFrame(
        canvas, 196, 404, 100, 124, kYellow, kYellowDark, [&canvas](double x, double y, double w, double h) {
            canvas.roundedRect(x, y, w, h, 4, {hex(0xe3f1ff)});
            canvas.star(x + w / 2, y + h * 0.52, w * 0.36, w * 0.15, 5, {kYellow, kYellowDark, 3});
        });
    drawPictureFrame(
        canvas, 472, 404, 100, 124, kYellow, kYellowDark, [&canvas](double x, double y, double w, double h) {
            canvas.roundedRect(x, y, w, h, 4, {hex(0xffe6f2)});
            canvas.polygon(
                {{x + w * 0.32, y + h * 0.62}, {x + w * 0.42, y + h * 0.95}, {x + w * 0.5, y + h * 0.7}},
                {kTeal});
            canvas.polygon(
                {{x + w * 0.68, y + h * 0.62}, {x + w * 0.58, y + h * 0.95}, {x + w * 0.5, y + h * 0.7}},
                {kTeal});
            canvas.circle(x + w / 2, y + h * 0.45, w * 0.3, {kPink, kPinkDark, 3});
            canvas.circle(x + w / 2, y + h * 0.45, w * 0.12, {kWhite});
        });
}

// A bunting swag pinned at both ends, hung above the shelves in the foreground layout, so that it stays
// clear of the banner strip and the button bar at every screen shape.
void drawBunting(Canvas& canvas) {
    const double w = canvas.getWidth();
    const Rgba colours[] = {kPink, kYellow, kTeal, kPurple};
    const int flags = 9;
    auto sag = [w](double x) { return 14 + 34 * std::sin(kPi * x / w); };
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 14, sag(14));
    for (double x = 14; x <= w - 14; x += 4)
        cairo_line_to(cr, x, sag(x));
    canvas.paintPath({{}, kPinkDark, 4});
    for (int i = 0; i < flags; ++i) {
        const double x = 44 + i * (w - 88) / (flags - 1);
        const double y = sag(x);
        canvas.polygon({{x - 17, y}, {x + 17, y}, {x, y + 40}}, {colours[i % 4], kWhite, 3});
    }
    for (double x : {14.0, w - 14}) {
        canvas.circle(x, 14, 12, {kPink, kWhite, 3});
        canvas.circle(x, 14, 4, {kYellow});
    }
}

void drawShelf(Canvas& canvas) {
    canvas.roundedRect(4, 6, canvas.getWidth() - 8, 26, 8, {hex(0xd99a6c), hex(0xa86f4d), 4});
    canvas.roundedRect(30, 30, 22, 20, 3, {hex(0xa86f4d)});
    canvas.roundedRect(canvas.getWidth() - 52, 30, 22, 20, 3, {hex(0xa86f4d)});
}

void drawAwardBanner(Canvas& canvas) {
    const double w = canvas.getWidth();
    canvas.polygon({{0, 20}, {60, 20}, {60, 90}, {0, 90}, {24, 55}}, {kPinkDark});
    canvas.polygon({{w, 20}, {w - 60, 20}, {w - 60, 90}, {w, 90}, {w - 24, 55}}, {kPinkDark});
    canvas.roundedRect(40, 6, w - 80, 80, 16, {kPink, kWhite, 5});
    canvas.text("New trophy!", w / 2, 46, 44, kWhite, FontWeight::Bold, readableOn(kPinkDark, kWhite), 6);
}

} // namespace

void addTrophyPictures(RecipeList& recipes) {
    recipes.push_back({"common/trophy/bj.png", 768, 1024, drawWall});
    recipes.push_back({"common/trophy/jiazi.png", 600, 56, drawShelf});
    recipes.push_back({"common/trophy/caiqi.png", 360, 96, drawBunting});
    recipes.push_back({"common/trophy/shang_bj.png", 768, 620, drawUpperWall});
    recipes.push_back({"common/trophy/guang.png", 520, 520, drawRays});
    recipes.push_back({"common/trophy/biaoti.png", 480, 96, drawAwardBanner});
    for (int n = 1; n <= 5; ++n) {
        const TrophyLook look = kLooks[n - 1];
        recipes.push_back({"common/trophy/jiangbei_" + std::to_string(n) + ".png", kTrophyWidth,
                           kTrophyHeight, [n, look](Canvas& canvas) { drawTrophy(canvas, n, look, false); }});
        const TrophyLook grey{hex(0xcfcad8, 0.9), kGreyDark, kGrey};
        recipes.push_back({"common/trophy/jiangbeihui_" + std::to_string(n) + ".png", kTrophyWidth,
                           kTrophyHeight, [n, grey](Canvas& canvas) { drawTrophy(canvas, n, grey, true); }});
    }
}

} // namespace content
