// Whole screens and their large pieces: the maker's logo, the loading picture, the notice strip and the home
// scene's background, title and buttons.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace content {

using namespace palette;

namespace {

constexpr int kSceneWidth = 768;
constexpr int kSceneHeight = 1024;

// A soft field of dots and sparkles, the same every time (fixed positions from a small generator).
void drawConfetti(Canvas& canvas, uint32_t seed, int count, double alpha) {
    uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    };
    const Rgba colours[] = {kPink, kPurple, kYellow, kTeal, kWhite};
    for (int i = 0; i < count; ++i) {
        const double x = next() * canvas.getWidth();
        const double y = next() * canvas.getHeight();
        const double size = 4 + next() * 10;
        Rgba colour = colours[static_cast<int>(next() * 5) % 5];
        colour.a = alpha;
        if (i % 3 == 0) {
            drawSparkle(canvas, x, y, size * 1.4, colour);
        } else {
            canvas.circle(x, y, size / 2, {colour});
        }
    }
}

void drawCrown(Canvas& canvas, double cx, double cy, double width) {
    const double w = width;
    const double h = width * 0.62;
    canvas.polygon({{cx - w / 2, cy + h / 2},
                    {cx - w / 2, cy - h / 4},
                    {cx - w / 4, cy + h / 20},
                    {cx, cy - h / 2},
                    {cx + w / 4, cy + h / 20},
                    {cx + w / 2, cy - h / 4},
                    {cx + w / 2, cy + h / 2}},
                   {kYellow, kYellowDark, width * 0.05});
    canvas.circle(cx, cy + h / 5, width * 0.08, {kPink});
    canvas.circle(cx - w / 2, cy - h / 4, width * 0.06, {kYellow, kYellowDark, width * 0.03});
    canvas.circle(cx, cy - h / 2, width * 0.06, {kYellow, kYellowDark, width * 0.03});
    canvas.circle(cx + w / 2, cy - h / 4, width * 0.06, {kYellow, kYellowDark, width * 0.03});
}

void drawLogo(Canvas& canvas) {
    canvas.verticalGradient(0, 0, kSceneWidth, kSceneHeight, hex(0xf6f0ff), hex(0xffe6f2));
    drawConfetti(canvas, 7, 40, 0.35);
    canvas.circle(384, 500, 230, {hex(0xffffff, 0.7)});
    canvas.text("Glimmerova", 384, 500, 92, kPurple, FontWeight::Bold, kWhite, 10);
    // The sparkle sits above the word's last letters.
    drawSparkle(canvas, 590, 410, 42, kYellow);
    drawSparkle(canvas, 630, 450, 16, kPink);
    canvas.text("games that glow", 384, 590, 30, kPinkDark, FontWeight::Regular);
}

void drawLoading(Canvas& canvas) {
    canvas.verticalGradient(0, 0, kSceneWidth, kSceneHeight, hex(0xffd9ec), hex(0xd9ccff));
    drawConfetti(canvas, 11, 70, 0.5);
    canvas.circle(384, 470, 200, {hex(0xffffff, 0.55)});
    drawCrown(canvas, 384, 430, 220);
    canvas.text("Loading...", 384, 620, 60, kPurpleDark, FontWeight::Bold, kWhite, 8);
    for (int i = 0; i < 5; ++i) {
        canvas.circle(264 + i * 60, 710, 14, {i < 3 ? kPink : hex(0xffffff, 0.8), kWhite, 3});
    }
}

// Shown at a third of its size below the banner, so it is drawn large enough to stay readable there.
void drawNotice(Canvas& canvas) {
    canvas.roundedRect(8, 8, 1464, 154, 77, {hex(0xffffff, 0.92), kPink, 10});
    canvas.circle(92, 85, 50, {kYellow});
    canvas.text("!", 92, 87, 72, kInk);
    const std::string notice = "Play in moderation and take breaks!";
    // The text fills the strip right of the sign.
    const double size = 60.0 * 1260.0 / canvas.textWidth(notice, 60.0, FontWeight::Bold);
    canvas.text(notice, 800, 85, size, kInk, FontWeight::Bold);
}

void drawSalon(Canvas& canvas) {
    // Wall, wainscot and floor.
    canvas.verticalGradient(0, 0, kSceneWidth, 720, hex(0xffe3f0), hex(0xf3dcff));
    for (int x = 0; x < kSceneWidth; x += 64)
        canvas.roundedRect(x + 24, 0, 16, 720, 8, {hex(0xffffff, 0.35)});
    canvas.verticalGradient(0, 720, kSceneWidth, 304, hex(0xd9b8f5), hex(0xc39ae8));
    canvas.roundedRect(0, 700, kSceneWidth, 28, 0, {hex(0xffffff, 0.8)});
    // An arched window with curtains.
    cairo_t* cr = canvas.getContext();
    cairo_move_to(cr, 234, 520);
    cairo_line_to(cr, 234, 260);
    cairo_arc(cr, 384, 260, 150, M_PI, 2 * M_PI);
    cairo_line_to(cr, 534, 520);
    cairo_close_path(cr);
    canvas.paintPath({hex(0xbfe9ff), kWhite, 14});
    canvas.line(384, 110, 384, 520, kWhite, 8);
    canvas.line(234, 330, 534, 330, kWhite, 8);
    canvas.circle(300, 200, 30, {hex(0xffffff, 0.8)});
    canvas.circle(330, 190, 36, {hex(0xffffff, 0.8)});
    canvas.polygon({{170, 80}, {260, 80}, {240, 560}, {150, 560}}, {kPink});
    canvas.polygon({{508, 80}, {598, 80}, {618, 560}, {528, 560}}, {kPink});
    canvas.roundedRect(150, 60, 468, 36, 18, {kPinkDark});
    // A vanity mirror on each side.
    for (double cx : {86.0, 682.0}) {
        canvas.ellipse(cx, 420, 60, 84, {hex(0xe6f7ff), kYellowDark, 10});
        canvas.line(cx - 24, 380, cx + 6, 350, hex(0xffffff, 0.9), 8);
        canvas.roundedRect(cx - 70, 520, 140, 22, 8, {kYellowDark});
    }
    // A rug for the characters to stand on.
    canvas.ellipse(384, 880, 340, 90, {hex(0xffffff, 0.35)});
    canvas.ellipse(384, 880, 300, 70, {hex(0xff9ccc, 0.7)});
    drawConfetti(canvas, 23, 30, 0.6);
}

void drawTitle(Canvas& canvas) {
    drawCrown(canvas, 280, 52, 90);
    canvas.text("Princess", 280, 120, 70, kPink, FontWeight::Bold, kWhite, 12);
    canvas.text("Glow Salon", 280, 185, 56, kPurple, FontWeight::Bold, kWhite, 10);
    drawSparkle(canvas, 60, 110, 22, kYellow);
    drawSparkle(canvas, 510, 150, 26, kYellow);
}

void drawStart(Canvas& canvas) {
    canvas.roundedRect(10, 22, 260, 100, 50, {kGreenDark});
    canvas.roundedRect(10, 10, 260, 100, 50, {kGreen, kWhite, 7});
    canvas.polygon({{52, 38}, {88, 60}, {52, 82}}, {kWhite, kWhite, 6});
    canvas.text("PLAY", 165, 60, 52, kWhite, FontWeight::Bold, kGreenDark, 6);
}

} // namespace

void addScreenPictures(RecipeList& recipes) {
    recipes.push_back({"common/logo.png", kSceneWidth, kSceneHeight, drawLogo});
    recipes.push_back({"common/loading.png", kSceneWidth, kSceneHeight, drawLoading});
    recipes.push_back({"common/zhuyi.png", 1480, 170, drawNotice});
    recipes.push_back({"common/kaichang/bj.png", kSceneWidth, kSceneHeight, drawSalon});
    recipes.push_back({"common/kaichang/title.png", 560, 230, drawTitle});
    recipes.push_back({"common/kaichang/start.png", 280, 130, drawStart});
    recipes.push_back({"common/kaichang/common.png", 110, 110, [](Canvas& canvas) {
                           drawRoundBadge(canvas, 55, 52, 48, kYellow, kYellowDark);
                           drawPlusBubble(canvas, 55, 50, 56, kWhite, kOrange);
                       }});
}

} // namespace content
