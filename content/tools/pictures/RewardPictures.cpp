// The collection cards (the back and twelve fronts), the album and the award pop-up's light rays, the lock
// badge of a locked item, the spinner shown while a reward video starts, and the four balloons of the
// step-end celebration.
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

constexpr int kCardWidth = 400;
constexpr int kCardHeight = 540;
constexpr double kPi = 3.14159265358979323846;

struct CardLook {
    Rgba face;
    Rgba rim;
};

// One colour pair per card so that the twelve can be told apart at a glance.
const CardLook kCardLooks[] = {
    {kPink, kPinkDark},   {kTeal, kTealDark},   {kYellow, kYellowDark}, {kPurple, kPurpleDark},
    {kBlue, kBlueDark},   {kGreen, kGreenDark}, {kOrange, kRed},        {kPinkPale, kPink},
    {kLavender, kPurple}, {kRed, kPinkDark},    {kTeal, kBlueDark},     {kYellow, kOrange},
};

void drawHeart(Canvas& canvas, double cx, double cy, double size, const Paint& paint) {
    cairo_t* cr = canvas.getContext();
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + size * 0.9);
    cairo_curve_to(cr, cx - size * 1.4, cy - size * 0.1, cx - size * 0.7, cy - size * 1.1, cx,
                   cy - size * 0.35);
    cairo_curve_to(cr, cx + size * 0.7, cy - size * 1.1, cx + size * 1.4, cy - size * 0.1, cx,
                   cy + size * 0.9);
    cairo_close_path(cr);
    canvas.paintPath(paint);
}

void drawCrown(Canvas& canvas, double cx, double cy, double size, const Paint& paint) {
    const double w = size * 1.6;
    const double h = size * 1.1;
    canvas.polygon({{cx - w / 2, cy + h / 2},
                    {cx - w / 2, cy - h / 2},
                    {cx - w / 4, cy},
                    {cx, cy - h / 2 - size * 0.2},
                    {cx + w / 4, cy},
                    {cx + w / 2, cy - h / 2},
                    {cx + w / 2, cy + h / 2}},
                   paint);
    canvas.circle(cx, cy + h * 0.25, size * 0.14, {kPink, kWhite, 3});
}

void drawDiamond(Canvas& canvas, double cx, double cy, double size, const Paint& paint) {
    canvas.polygon({{cx - size, cy - size * 0.3},
                    {cx - size * 0.5, cy - size * 0.8},
                    {cx + size * 0.5, cy - size * 0.8},
                    {cx + size, cy - size * 0.3},
                    {cx, cy + size}},
                   paint);
    canvas.line(cx - size, cy - size * 0.3, cx + size, cy - size * 0.3, paint.stroke, 4);
}

void drawFlower(Canvas& canvas, double cx, double cy, double size, const Paint& paint) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        canvas.circle(cx + size * 0.55 * std::sin(a), cy - size * 0.55 * std::cos(a), size * 0.45, paint);
    }
    canvas.circle(cx, cy, size * 0.35, {kYellow, kYellowDark, 4});
}

void drawMoon(Canvas& canvas, double cx, double cy, double size, const Paint& paint, const Rgba& background) {
    canvas.circle(cx, cy, size, paint);
    canvas.circle(cx + size * 0.45, cy - size * 0.3, size * 0.85, {background, background, 0});
}

// The card front: a white frame, the card's colour, a motif that differs per card and its number.
void drawCardFront(Canvas& canvas, int id) {
    const CardLook& look = kCardLooks[id - 1];
    canvas.roundedRect(6, 6, kCardWidth - 12, kCardHeight - 12, 36, {kWhite, look.rim, 8});
    canvas.roundedRect(30, 30, kCardWidth - 60, kCardHeight - 60, 26, {look.face, look.rim, 4});
    for (int i = 0; i < 6; ++i)
        drawSparkle(canvas, 70 + (i * 53) % 260, 70 + (i * 97) % 380, 12 + (i % 3) * 5, hex(0xffffff, 0.7));
    const double cx = kCardWidth / 2.0;
    const double cy = 240.0;
    const Paint motif{kWhite, look.rim, 6};
    switch ((id - 1) % 6) {
    case 0:
        canvas.star(cx, cy, 110, 48, 5, motif);
        break;
    case 1:
        drawHeart(canvas, cx, cy, 100, motif);
        break;
    case 2:
        drawCrown(canvas, cx, cy, 100, motif);
        break;
    case 3:
        drawDiamond(canvas, cx, cy, 100, motif);
        break;
    case 4:
        drawFlower(canvas, cx, cy, 100, motif);
        break;
    default:
        drawMoon(canvas, cx, cy, 100, motif, look.face);
        break;
    }
    // Cards 7 to 12 repeat the motifs with a ring around them.
    if (id > 6) canvas.circle(cx, cy, 150, {{}, hex(0xffffff, 0.8), 8});
    canvas.roundedRect(cx - 70, 410, 140, 80, 40, {kWhite, look.rim, 5});
    canvas.text(std::to_string(id), cx, 450, 58, kInk, FontWeight::Bold);
}

// The card back: one pattern for every card not found yet.
void drawCardBack(Canvas& canvas) {
    canvas.roundedRect(6, 6, kCardWidth - 12, kCardHeight - 12, 36, {kWhite, kPurpleDark, 8});
    canvas.roundedRect(30, 30, kCardWidth - 60, kCardHeight - 60, 26, {kPurple, kPurpleDark, 4});
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 4; ++column)
            canvas.star(80 + column * 80 + (row % 2) * 40, 70 + row * 80, 14, 6, 4, {hex(0xffffff, 0.25)});
    canvas.circle(kCardWidth / 2.0, kCardHeight / 2.0, 90, {kLavender, kWhite, 8});
    canvas.text("?", kCardWidth / 2.0, kCardHeight / 2.0, 120, kPurpleDark, FontWeight::Bold);
}

// Rays around a bright centre, symmetric under a half turn because the pop-up spins them.
void drawCardRays(Canvas& canvas) {
    const double c = canvas.getWidth() / 2.0;
    const int rays = 12;
    for (int i = 0; i < rays; ++i) {
        const double a0 = (i - 0.2) * 2 * kPi / rays;
        const double a1 = (i + 0.2) * 2 * kPi / rays;
        canvas.polygon({{c, c},
                        {c + c * std::sin(a0), c - c * std::cos(a0)},
                        {c + c * std::sin(a1), c - c * std::cos(a1)}},
                       {hex(0xfff1b0, 0.6)});
    }
    canvas.circle(c, c, c * 0.45, {hex(0xffffff, 0.5)});
}

// The album panel: a rounded board with a ribbon title.
void drawAlbum(Canvas& canvas) {
    const int w = canvas.getWidth();
    const int h = canvas.getHeight();
    canvas.roundedRect(8, 40, w - 16, h - 48, 40, {kPinkPale, kPinkDark, 10});
    canvas.roundedRect(40, 120, w - 80, h - 160, 26, {hex(0xffffff, 0.7)});
    canvas.roundedRect(w / 2.0 - 170, 6, 340, 90, 45, {kPink, kPinkDark, 6});
    canvas.text("My Cards", w / 2.0, 51, 46, kWhite, FontWeight::Bold, readableOn(kPinkDark, kWhite), 7);
}

void drawCloseButton(Canvas& canvas) {
    drawRoundBadge(canvas, 45, 42, 38, kRed, kPinkDark);
    canvas.line(30, 27, 60, 57, kWhite, 9);
    canvas.line(60, 27, 30, 57, kWhite, 9);
}

// A padlock on a play badge: the item opens after a video.
void drawLockBadge(Canvas& canvas) {
    canvas.circle(40, 40, 36, {kYellow, kWhite, 5});
    cairo_t* cr = canvas.getContext();
    cairo_new_path(cr);
    cairo_arc(cr, 40, 30, 12, kPi, 2 * kPi);
    canvas.paintPath({{}, kInk, 6});
    canvas.line(28, 30, 28, 36, kInk, 6);
    canvas.line(52, 30, 52, 36, kInk, 6);
    canvas.roundedRect(20, 34, 40, 30, 6, {kInk, kWhite, 2});
    canvas.polygon({{35, 41}, {35, 57}, {48, 49}}, {kWhite});
}

// A ring of dots fading round, turned by the pop-up.
void drawSpinner(Canvas& canvas) {
    const double c = canvas.getWidth() / 2.0;
    canvas.circle(c, c, c - 4, {hex(0xffffff, 0.85), kPink, 6});
    const int dots = 10;
    for (int i = 0; i < dots; ++i) {
        const double a = i * 2 * kPi / dots;
        const double alpha = 0.2 + 0.8 * i / (dots - 1);
        canvas.circle(c + c * 0.62 * std::sin(a), c - c * 0.62 * std::cos(a), c * 0.12,
                      {hex(0xe0508f, alpha)});
    }
}

// A party balloon: a shiny oval body with a knot at the bottom and a curly string below it.
void drawBalloon(Canvas& canvas, const Rgba& body, const Rgba& shade) {
    cairo_t* cr = canvas.getContext();
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 84);
    cairo_curve_to(cr, 34, 100, 48, 108, 38, 122);
    cairo_curve_to(cr, 32, 130, 44, 136, 40, 142);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    canvas.polygon({{40, 78}, {33, 90}, {47, 90}}, {shade, kWhite, 2});
    canvas.ellipse(40, 44, 34, 41, {shade});
    canvas.ellipse(38, 42, 33, 40, {body, kWhite, 3});
    canvas.ellipse(26, 26, 7, 12, {hex(0xffffff, 0.7)});
    canvas.circle(27, 45, 3.5, {hex(0xffffff, 0.55)});
}

} // namespace

void addRewardPictures(RecipeList& recipes) {
    recipes.push_back({"collect/card_0.png", kCardWidth, kCardHeight, drawCardBack});
    for (int id = 1; id <= 12; ++id)
        recipes.push_back({"collect/card_" + std::to_string(id) + ".png", kCardWidth, kCardHeight,
                           [id](Canvas& canvas) { drawCardFront(canvas, id); }});
    recipes.push_back({"collect/guang.png", 600, 600, drawCardRays});
    // Short enough that the ribbon and the close button stay below the banner strip on a 3:4 screen.
    recipes.push_back({"collect/di.png", 620, 900, drawAlbum});
    recipes.push_back({"collect/close.png", 90, 90, drawCloseButton});
    recipes.push_back({"common/lock_ad.png", 80, 80, drawLockBadge});
    recipes.push_back({"ministore/video_loading.png", 160, 160, drawSpinner});
    const CardLook balloons[] = {
        {kPink, kPinkDark}, {kYellow, kYellowDark}, {kTeal, kTealDark}, {kPurple, kPurpleDark}};
    for (int n = 1; n <= 4; ++n) {
        const CardLook look = balloons[n - 1];
        recipes.push_back({"stepend/qiu" + std::to_string(n) + ".png", 80, 144,
                           [look](Canvas& canvas) { drawBalloon(canvas, look.face, look.rim); }});
    }
}

} // namespace content
