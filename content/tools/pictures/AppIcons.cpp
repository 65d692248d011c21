/*
 * Draws store icons and activity banners from one table, kApps, whose rows pair an app's name and
 * two colours with a function that draws its emblem. The public functions find a row through
 * appAt, and both pictures go through drawIconAt, so an app looks the same alone and on its
 * banner. Emblems know only their own 100-unit box: drawIconAt moves and scales the cairo context
 * before calling them. That context is shared state, so every save needs its restore before the
 * next shape is placed.
 */
#include "pictures/AppIcons.h"

#include "pictures/Palette.h"
#include "pictures/Shapes.h"

#include <array>
#include <cmath>

namespace content {

using namespace palette;

namespace {

// Each emblem is drawn in a 100 × 100 box, origin at its top left.
using Emblem = void (*)(Canvas&);

void cupcake(Canvas& c) {
    // The case goes first so that the frosting circles below overlap its top edge at y = 55.
    c.polygon({{28, 55}, {72, 55}, {64, 88}, {36, 88}}, {kYellow, kYellowDark, 3});
    // Four pleats, at x = 36, 45, 54 and 63, each leaning 2 units to the left towards the bottom.
    for (int x = 36; x <= 64; x += 9)
        c.line(x, 58, x - 2, 86, kYellowDark, 2);
    c.circle(50, 45, 24, {kPinkPale, kPink, 3});
    c.circle(35, 52, 12, {kPinkPale, kPink, 3});
    c.circle(65, 52, 12, {kPinkPale, kPink, 3});
    c.circle(50, 20, 7, {kRed, kWhite, 2});
}

void pony(Canvas& c) {
    c.ellipse(52, 58, 26, 30, {kWhite, kPurple, 3});
    c.ellipse(58, 80, 16, 12, {kPinkPale, kPurple, 3});
    c.polygon({{36, 34}, {42, 12}, {50, 32}}, {kWhite, kPurple, 3});
    c.polygon({{44, 28}, {52, 4}, {56, 28}}, {kYellow, kYellowDark, 2});
    c.ellipse(30, 55, 10, 26, {kPink, kPinkDark, 3});
    c.circle(60, 52, 5, {kInk});
    c.circle(62, 82, 2.5, {kInk});
}

void rocket(Canvas& c) {
    c.polygon({{50, 8}, {66, 32}, {66, 70}, {34, 70}, {34, 32}}, {kWhite, kBlueDark, 3});
    c.circle(50, 40, 9, {kBlue, kBlueDark, 3});
    c.polygon({{34, 52}, {20, 76}, {34, 70}}, {kRed, kBlueDark, 3});
    c.polygon({{66, 52}, {80, 76}, {66, 70}}, {kRed, kBlueDark, 3});
    c.polygon({{40, 72}, {50, 96}, {60, 72}}, {kOrange, kYellow, 3});
}

void fish(Canvas& c) {
    c.ellipse(46, 50, 32, 22, {kOrange, kWhite, 3});
    c.polygon({{74, 50}, {94, 30}, {94, 70}}, {kOrange, kWhite, 3});
    c.line(40, 30, 40, 70, kWhite, 4);
    c.circle(26, 45, 6, {kWhite});
    c.circle(25, 45, 3, {kInk});
    c.circle(20, 18, 5, {hex(0xffffff, 0.7)});
    c.circle(30, 8, 3, {hex(0xffffff, 0.7)});
}

void flower(Canvas& c) {
    for (int i = 0; i < 6; ++i) {
        // Petals sit 60 degrees apart on a ring of radius 22, the first centred on (72, 46).
        // Neighbours' centres are 22 apart and each radius is 15, so the petals overlap.
        const double a = i * M_PI / 3;
        c.circle(50 + 22 * std::cos(a), 46 + 22 * std::sin(a), 15, {kPink, kWhite, 3});
    }
    // The petals leave a gap of radius 7 in the middle; this disc of radius 14 covers it and their
    // inner edges.
    c.circle(50, 46, 14, {kYellow, kWhite, 3});
    c.line(50, 70, 50, 96, kGreenDark, 6);
    c.ellipse(62, 86, 10, 5, {kGreen});
}

void pizza(Canvas& c) {
    c.polygon({{50, 92}, {12, 18}, {88, 18}}, {kYellow, kOrange, 4});
    // The crust spans y = 10 to 24 and hides the triangle's flat top edge at y = 18, so it must
    // come after it.
    c.roundedRect(8, 10, 84, 14, 7, {kOrange, kYellowDark, 3});
    for (const auto& p : std::array<std::pair<double, double>, 4>{{{40, 36}, {60, 40}, {50, 58}, {48, 76}}})
        c.circle(p.first, p.second, 7, {kRed, kWhite, 2});
}

void dinosaur(Canvas& c) {
    c.ellipse(48, 62, 30, 20, {kGreen, kGreenDark, 3});
    c.roundedRect(60, 22, 18, 44, 9, {kGreen, kGreenDark, 3});
    c.ellipse(76, 24, 16, 11, {kGreen, kGreenDark, 3});
    c.polygon({{20, 60}, {2, 78}, {26, 70}}, {kGreen, kGreenDark, 3});
    for (int i = 0; i < 4; ++i)
        c.polygon({{28.0 + i * 10, 46}, {33.0 + i * 10, 34}, {38.0 + i * 10, 46}}, {kYellow});
    c.roundedRect(30, 76, 10, 16, 4, {kGreenDark});
    c.roundedRect(56, 76, 10, 16, 4, {kGreenDark});
    c.circle(80, 20, 3, {kInk});
}

void castle(Canvas& c) {
    c.roundedRect(22, 44, 56, 48, 3, {kLavender, kPurple, 3});
    // The towers overlap the wall by 8 units on each side and are drawn after it to hide its ends.
    // Their roofs start 2 units below the tower tops and overhang them by 4.
    c.roundedRect(12, 30, 18, 62, 3, {kLavender, kPurple, 3});
    c.roundedRect(70, 30, 18, 62, 3, {kLavender, kPurple, 3});
    c.polygon({{8, 32}, {21, 8}, {34, 32}}, {kPink, kPurple, 3});
    c.polygon({{66, 32}, {79, 8}, {92, 32}}, {kPink, kPurple, 3});
    c.polygon({{36, 46}, {50, 18}, {64, 46}}, {kPink, kPurple, 3});
    c.roundedRect(42, 66, 16, 26, 8, {kPurpleDark});
}

void snowflake(Canvas& c) {
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const double x = 50 + 38 * std::cos(a), y = 50 + 38 * std::sin(a);
        c.line(50, 50, x, y, kWhite, 6);
        // Each arm carries two barbs that start 24 units out and splay 0.8 radians to either side.
        // For i = 0 the arm ends at (88, 50), the barbs start at (74, 50) and one tip lands near
        // (81, 57).
        const double mx = 50 + 24 * std::cos(a), my = 50 + 24 * std::sin(a);
        c.line(mx, my, mx + 10 * std::cos(a + 0.8), my + 10 * std::sin(a + 0.8), kWhite, 4);
        c.line(mx, my, mx + 10 * std::cos(a - 0.8), my + 10 * std::sin(a - 0.8), kWhite, 4);
    }
    // Drawn last to cover the point where the six arms meet.
    c.circle(50, 50, 8, {kBlue, kWhite, 3});
}

void kitty(Canvas& c) {
    // Both ears come before the head, whose ellipse hides their lower edges.
    c.polygon({{22, 40}, {26, 10}, {46, 30}}, {kOrange, kInk, 3});
    c.polygon({{78, 40}, {74, 10}, {54, 30}}, {kOrange, kInk, 3});
    c.ellipse(50, 54, 34, 30, {kOrange, kInk, 3});
    c.circle(38, 50, 5, {kInk});
    c.circle(62, 50, 5, {kInk});
    c.polygon({{46, 62}, {54, 62}, {50, 67}}, {kPink});
    // `side` mirrors the whiskers about x = 50: the upper one runs from (38, 66) to (14, 60) for
    // -1 and from (62, 66) to (86, 60) for 1.
    for (int side : {-1, 1}) {
        c.line(50 + side * 12, 66, 50 + side * 36, 60, kInk, 2);
        c.line(50 + side * 12, 69, 50 + side * 36, 72, kInk, 2);
    }
}

void racer(Canvas& c) {
    c.roundedRect(8, 48, 84, 24, 10, {kRed, kWhite, 3});
    c.polygon({{28, 48}, {38, 28}, {66, 28}, {76, 48}}, {kRed, kWhite, 3});
    c.polygon({{40, 46}, {44, 33}, {60, 33}, {66, 46}}, {kBlue});
    for (double x : {28.0, 72.0})
        c.circle(x, 74, 12, {kInk, kGrey, 4});
    c.line(2, 56, 10, 56, kWhite, 3);
    c.line(0, 64, 8, 64, kWhite, 3);
}

void palette(Canvas& c) {
    c.ellipse(50, 52, 42, 34, {kWhite, kInk, 3});
    c.circle(66, 66, 8, {kTeal});
    const std::array<Rgba, 4> paints{kRed, kYellow, kBlue, kGreen};
    // Odd paints drop by 8, giving a zigzag: (28, 38), (42, 46), (56, 38), (70, 46). Neighbours
    // are about 16.1 apart with radii of 8, so they barely clear each other; a larger radius would
    // make them overlap.
    for (int i = 0; i < 4; ++i)
        c.circle(28 + i * 14, 38 + (i % 2) * 8, 8, {paints[i]});
    c.line(60, 96, 92, 12, kYellowDark, 7);
    c.polygon({{88, 8}, {96, 14}, {92, 22}}, {kInk});
}

// `top` and `bottom` are the ends of the icon's gradient; the banner also uses `bottom` for its
// background and for the outline of the name.
struct AppInfo {
    const char* name;
    Rgba top;
    Rgba bottom;
    Emblem emblem;
};

// A row's position is the app's public index, so reordering rows changes which app every caller
// gets. When kAppIconCount grows, a row must be added too: std::array would fill the gap with a
// null name and a null emblem.
const std::array<AppInfo, kAppIconCount> kApps{{
    {"Bubble Bakery", hex(0xffb3d1), hex(0xff6fa8), cupcake},
    {"Pony Meadow", hex(0xc9b6ff), hex(0x8d6bf0), pony},
    {"Star Pilot", hex(0x8fc2ff), hex(0x2d62c8), rocket},
    {"Ocean Pals", hex(0x7fe3f0), hex(0x1f9bb5), fish},
    {"Garden Fairy", hex(0xb8f0a8), hex(0x4cb84c), flower},
    {"Pizza Party", hex(0xffd08a), hex(0xf07a2a), pizza},
    {"Dino Dig", hex(0xf3e2a6), hex(0xc79a3e), dinosaur},
    {"Candy Castle", hex(0xffe1ef), hex(0xff9ac8), castle},
    {"Snow Skater", hex(0xa8d8ff), hex(0x4a8cff), snowflake},
    {"Kitty Cafe", hex(0xfff1c2), hex(0xffc14d), kitty},
    {"Rocket Racer", hex(0xd5d9e6), hex(0x7b8296), racer},
    {"Magic Paint", hex(0x9be8d8), hex(0x35a89c), palette},
}};

// Wraps any index into the table. The second addition and modulo are for negative values, whose
// remainder is negative in C++: -1 becomes -1 + 12 = 11, while 12 becomes 0.
const AppInfo& appAt(int index) {
    return kApps[static_cast<std::size_t>(((index % kAppIconCount) + kAppIconCount) % kAppIconCount)];
}

// Leaves the path on the context for the caller to clip with; Canvas::roundedRect would paint and
// clear it. The radius is not limited here, so it must be at most half of the shorter side.
void roundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The face is 0.97 of `size` high and the shadow is the same shape moved down by the remaining
// 0.03. At size 200 the face covers 0 to 194 and the shadow 6 to 200.
void drawIconAt(Canvas& canvas, const AppInfo& app, double x, double y, double size) {
    const double radius = size * 0.22;
    canvas.roundedRect(x, y + size * 0.03, size, size * 0.97, radius, {hex(0x000000, 0.18)});
    // The gradient fills a rectangle: clip it to the rounded square.
    cairo_t* cr = canvas.getContext();
    // A cairo clip can only be narrowed, so the saved state is what lifts it again. Without the
    // restore, the border would lose its outer half and everything drawn later would be cut to
    // this icon.
    canvas.save();
    roundedPath(cr, x, y, size, size * 0.97, radius);
    cairo_clip(cr);
    canvas.verticalGradient(x, y, size, size * 0.97, app.top, app.bottom);
    canvas.restore();
    // The empty fill has an alpha of 0, which paintPath skips, so the gradient stays visible
    // inside the border.
    canvas.roundedRect(x, y, size, size * 0.97, radius, {{}, kWhite, size * 0.03});
    canvas.save();
    // Moving before scaling keeps the offset in canvas units. At size 200 the emblem's box becomes
    // 144 wide and starts at (28, 24); its line widths scale by the same 1.44.
    cairo_translate(cr, x + size * 0.14, y + size * 0.12);
    cairo_scale(cr, size * 0.72 / 100.0, size * 0.72 / 100.0);
    app.emblem(canvas);
    canvas.restore();
}

} // namespace

std::string getAppIconName(int index) {
    return appAt(index).name;
}

void drawAppIcon(Canvas& canvas, int index) {
    // On a canvas that is not square the icon is centred: 300 × 200 gives a 200 icon at x = 50.
    const double size = std::min(canvas.getWidth(), canvas.getHeight());
    drawIconAt(canvas, appAt(index), (canvas.getWidth() - size) / 2, (canvas.getHeight() - size) / 2, size);
}

void drawAppBanner(Canvas& canvas, int index) {
    const AppInfo& app = appAt(index);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(0, 0, w, h, h * 0.12, {app.bottom, kWhite, 6});
    canvas.roundedRect(12, 12, w - 24, h * 0.5, h * 0.1, {hex(0xffffff, 0.25)});
    drawIconAt(canvas, app, h * 0.1, h * 0.1, h * 0.8);
    // The text column starts just right of the icon, which ends at 0.9 h. For a 600 × 200 banner
    // it runs from 190 to 584, centred on 387.
    const double left = h * 0.95;
    const double right = w - h * 0.08;
    const double centre = (left + right) / 2;
    double size = h * 0.2;
    // Long names shrink one unit at a time until they fit the column. The loop gives up at 8, so a
    // name still too wide then is drawn anyway.
    while (size > 8 && canvas.textWidth(app.name, size, FontWeight::Bold) > right - left)
        size -= 1;
    canvas.text(app.name, centre, h * 0.36, size, kWhite, FontWeight::Bold, app.bottom, 5);
    canvas.roundedRect(left + 10, h * 0.58, right - left - 20, h * 0.26, h * 0.13, {kYellow, kWhite, 4});
    canvas.text("Play now", centre, h * 0.71, h * 0.14, kInk);
}

} // namespace content
