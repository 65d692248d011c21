// Whole screens and their large pieces: the maker's logo, the loading picture and its moving parts, the
// notice strip and the home scene's background, rug, title and buttons.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"
#include "pictures/TextContrast.h"

#include <algorithm>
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

// The logo is scaled to cover the window, so a tall phone shows only a middle column of it: 1440 x 3200
// leaves 461 of the 768 pixels. The word and its sparkles keep inside this width.
constexpr double kLogoSafeWidth = 420;

void drawLogo(Canvas& canvas) {
    canvas.verticalGradient(0, 0, kSceneWidth, kSceneHeight, hex(0xf6f0ff), hex(0xffe6f2));
    drawConfetti(canvas, 7, 40, 0.35);
    canvas.circle(384, 500, kLogoSafeWidth / 2, {hex(0xffffff, 0.7)});
    // The outline (10) and the sparkle over the last letters take room beside the glyphs.
    const double wordWidth = kLogoSafeWidth - 40;
    const double size =
        std::min(92.0, 92.0 * wordWidth / canvas.textWidth("Glimmerova", 92, FontWeight::Bold));
    const double wordRight = 384 + canvas.textWidth("Glimmerova", size, FontWeight::Bold) / 2;
    canvas.text("Glimmerova", 384, 500, size, readableOn(kPurple, kWhite), FontWeight::Bold, kWhite,
                size / 9);
    drawSparkle(canvas, wordRight - 6, 500 - size * 0.95, size * 0.42, kYellow);
    drawSparkle(canvas, wordRight + 6, 500 - size * 0.45, size * 0.17, kPink);
    canvas.text("games that glow", 384, 500 + size * 0.95, 30, readableOn(kPinkDark, kWhite),
                FontWeight::Regular);
}

// The loading picture without its moving parts: the view adds the crown and the row of dots over it.
void drawLoading(Canvas& canvas) {
    canvas.verticalGradient(0, 0, kSceneWidth, kSceneHeight, hex(0xffd9ec), hex(0xd9ccff));
    drawConfetti(canvas, 11, 70, 0.5);
    canvas.circle(384, 470, 200, {hex(0xffffff, 0.55)});
    canvas.text("Loading...", 384, 620, 60, kPurpleDark, FontWeight::Bold, kWhite, 8);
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
    drawConfetti(canvas, 23, 30, 0.6);
}

// The rug the two characters stand on, a node under them in the foreground layout.
void drawRug(Canvas& canvas) {
    const double cx = canvas.getWidth() / 2.0;
    const double cy = canvas.getHeight() / 2.0;
    canvas.ellipse(cx, cy, cx - 4, cy - 4, {hex(0xffffff, 0.45)});
    canvas.ellipse(cx, cy, cx - 40, cy - 24, {hex(0xff9ccc, 0.8)});
    canvas.ellipse(cx, cy, cx - 90, cy - 46, {{}, hex(0xffffff, 0.6), 5});
}

// Sized so that it fits between the notice under the banner strip and the characters' heads.
void drawTitle(Canvas& canvas) {
    drawCrown(canvas, 230, 40, 76);
    canvas.text("Princess", 230, 100, 60, readableOn(kPink, kWhite), FontWeight::Bold, kWhite, 11);
    canvas.text("Glow Salon", 230, 156, 48, readableOn(kPurple, kWhite), FontWeight::Bold, kWhite, 9);
    drawSparkle(canvas, 48, 92, 20, kYellow);
    drawSparkle(canvas, 418, 130, 22, kYellow);
}

void drawStart(Canvas& canvas) {
    canvas.roundedRect(10, 22, 260, 100, 50, {kGreenDark});
    canvas.roundedRect(10, 10, 260, 100, 50, {kGreen, kWhite, 7});
    canvas.polygon({{52, 38}, {88, 60}, {52, 82}}, {kWhite, kWhite, 6});
    canvas.text("PLAY", 165, 60, 52, kWhite, FontWeight::Bold, readableOn(kGreenDark, kWhite), 8);
}

} // namespace

void addScreenPictures(RecipeList& recipes) {
    recipes.push_back({"common/logo.png", kSceneWidth, kSceneHeight, drawLogo});
    recipes.push_back({"common/loading.png", kSceneWidth, kSceneHeight, drawLoading});
    recipes.push_back(
        {"common/loading_crown.png", 250, 176, [](Canvas& canvas) { drawCrown(canvas, 125, 88, 220); }});
    recipes.push_back({"common/loading_dian.png", 36, 36, [](Canvas& canvas) {
                           canvas.circle(18, 18, 14, {kPink, kWhite, 3});
                       }});
    recipes.push_back({"common/zhuyi.png", 1480, 170, drawNotice});
    recipes.push_back({"common/kaichang/bj.png", kSceneWidth, kSceneHeight, drawSalon});
    recipes.push_back({"common/kaichang/ditan.png", 680, 170, drawRug});
    recipes.push_back({"common/kaichang/title.png", 460, 190, drawTitle});
    recipes.push_back({"common/kaichang/start.png", 280, 130, drawStart});
    recipes.push_back({"common/kaichang/common.png", 110, 110, [](Canvas& canvas) {
                           drawRoundBadge(canvas, 55, 52, 48, kYellow, kYellowDark);
                           drawPlusBubble(canvas, 55, 50, 56, kWhite, kOrange);
                       }});
}

} // namespace content
