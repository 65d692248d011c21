// The cross-promotion pop-ups (exit, guess-you-like, more-games page and its rows), the rating prompt, the
// customer-service button and pop-up, the rate / more-games pop-up and the more-games button.
#include "pictures/AppIcons.h"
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

// A dialog panel with a ribbon title at its top.
void drawPanel(Canvas& canvas, const std::string& title, const Rgba& face, const Rgba& rim) {
    // The panel stretches with the canvas, but the ribbon's height is fixed: it ends at y 90, so
    // the callers start their own text, stars and badges lower than that.
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The same size as the white panel but 8 lower, so that only its bottom edge shows, as a
    // shadow. It has to be painted before the panel that covers the rest.
    canvas.roundedRect(8, 16, w - 16, h - 24, 40, {hex(0x000000, 0.15)});
    canvas.roundedRect(8, 8, w - 16, h - 24, 40, {kWhite, rim, 8});
    // Lies 20 inside the white panel's outline on all four sides; at the bottom, for example, the
    // panel ends at h - 16 and this face at h - 36.
    canvas.roundedRect(28, 28, w - 56, h - 64, 28, {face});
    // An empty title gives a plain panel without the ribbon.
    if (title.empty()) return;
    canvas.roundedRect(w * 0.12, 14, w * 0.76, 76, 38, {rim, kWhite, 5});
    double size = 40;
    // Shrinks the title one point at a time until it fits 68% of the width, which leaves 4% free
    // at either end of the ribbon: on a 600 wide panel, 408 of the ribbon's 456. At 12 the loop
    // gives up, so a very long title can still be wider than that.
    while (size > 12 && canvas.textWidth(title, size, FontWeight::Bold) > w * 0.68)
        size -= 1;
    // The last value follows the text size but does not drop under 4: it is 5.6 at size 40 and
    // stays at 4 from size 28 down.
    canvas.text(title, w / 2, 52, size, kWhite, FontWeight::Bold, readableOn(rim, kWhite),
                std::max(4.0, size * 0.14));
}

// A button in two layers, the rim colour 5 lower than the face so that it shows as a lip
// underneath. With a height of 86, h is 78, the face spans y 3 to 78 and the rim 8 to 83. The
// label is centred on the face, not on the canvas.
void drawPillButton(Canvas& canvas, const std::string& label, const Rgba& face, const Rgba& rim) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight() - 8;
    canvas.roundedRect(3, 8, w - 6, h - 3, h / 2, {rim});
    canvas.roundedRect(3, 3, w - 6, h - 3, h / 2, {face, kWhite, 4});
    double size = h * 0.46;
    // The room for the label is the width less 0.6 of h, which keeps it off the round ends: 183.2
    // on a 230 by 86 button. The starting size is a fraction, so the last step can end a little
    // under 8: the 120 by 50 button starts at 19.32 and could go down to 7.32.
    while (size > 8 && canvas.textWidth(label, size, FontWeight::Bold) > w - h * 0.6)
        size -= 1;
    canvas.text(label, w / 2, 3 + (h - 3) / 2, size, kWhite, FontWeight::Bold, readableOn(rim, kWhite),
                std::max(4.0, size * 0.14));
}

// Only the width is read, so the canvas must be square.
void drawCloseCross(Canvas& canvas) {
    const double s = canvas.getWidth();
    drawRoundBadge(canvas, s / 2, s / 2 - 2, s * 0.44, kRed, hex(0xb8303f));
    // Both strokes cross at 0.48 of the size, close to the badge's centre, which sits 2 above the
    // middle: y 36.5 against 36 on the 76 canvas.
    canvas.line(s * 0.34, s * 0.32, s * 0.66, s * 0.64, kWhite, s * 0.1);
    canvas.line(s * 0.66, s * 0.32, s * 0.34, s * 0.64, kWhite, s * 0.1);
}

// A slot's frame: a ring with a clear middle, where the app's icon shows through from below.
void drawSlotFrame(Canvas& canvas) {
    // Everything is a fraction of the width, so one function serves the 150, 180 and 110 slots;
    // they have to be square.
    const double s = canvas.getWidth();
    // The fill is white at 35% opacity, so the icon underneath shows through lightened.
    canvas.roundedRect(s * 0.05, s * 0.05, s * 0.9, s * 0.9, s * 0.2,
                       {hex(0xffffff, 0.35), kWhite, s * 0.06});
    canvas.roundedRect(s * 0.02, s * 0.02, s * 0.96, s * 0.96, s * 0.22, {{}, kPinkDark, s * 0.025});
}

// A row of the more-games page, 5 slots wide: its ends rounded at the top, the bottom, both or neither.
enum class RowEnds { Top, Middle, Bottom, Both };
void drawRow(Canvas& canvas, RowEnds ends) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    const bool top = ends == RowEnds::Top || ends == RowEnds::Both;
    const bool bottom = ends == RowEnds::Bottom || ends == RowEnds::Both;
    // A square end is made by pushing the rectangle 40 past the canvas, where its corners of
    // radius 30 are cut off. A middle row 241 high runs from y -40 to 281. The overhang must stay
    // larger than the radius, or the curve would show at the joint.
    canvas.roundedRect(0, top ? 0 : -40, w, h + (top ? 0 : 40) + (bottom ? 0 : 40), 30, {kPinkPale});
    // A dividing line, only where the row's bottom is left square to meet another row.
    if (!bottom) canvas.line(40, h - 2, w - 40, h - 2, hex(0xffffff), 4);
}

// Centres the row of stars on cx, with 1.1 sizes from one star to the next. Dividing by 2.0 keeps
// the half step that an even count needs: four stars sit at -1.5, -0.5, 0.5 and 1.5 steps, five at
// -2 to 2.
void drawStars(Canvas& canvas, double cx, double cy, double size, int count, const Rgba& fill = kYellow) {
    for (int i = 0; i < count; ++i)
        canvas.star(cx + (i - (count - 1) / 2.0) * size * 1.1, cy, size / 2, size / 4.6, 5,
                    {fill, kYellowDark, 3});
}

// A big square button of the rate / more-games pop-up with its label under a picture.
void drawLabel(Canvas& canvas, const std::string& label, const Rgba& rim) {
    // Draws the label alone; the caller paints the button and its picture first. The fixed y of
    // 106 suits the 150 high buttons, whose pictures stay above it.
    double size = 34;
    while (size > 12 && canvas.textWidth(label, size, FontWeight::Bold) > canvas.getWidth() - 30)
        size -= 1;
    canvas.text(label, canvas.getWidth() / 2.0, 106, size, kWhite, FontWeight::Bold, readableOn(rim, kWhite),
                std::max(4.0, size * 0.14));
}

void drawHeadset(Canvas& canvas, double cx, double cy, double size) {
    cairo_t* cr = canvas.getContext();
    cairo_set_line_width(cr, size * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // Angles grow clockwise on the canvas because y points down, so this is the upper half of the
    // circle. cairo_arc would draw a line from any current point, so the path has to be empty
    // here.
    cairo_arc(cr, cx, cy, size * 0.36, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    // The ear pieces are centred 0.36 of the size to either side, the band's radius, so that they
    // cover its two ends.
    canvas.roundedRect(cx - size * 0.46, cy - size * 0.05, size * 0.2, size * 0.32, size * 0.08, {kWhite});
    canvas.roundedRect(cx + size * 0.26, cy - size * 0.05, size * 0.2, size * 0.32, size * 0.08, {kWhite});
    // The microphone's arm starts at the foot of the right ear piece and ends within the dot drawn
    // next.
    canvas.line(cx + size * 0.36, cy + size * 0.26, cx + size * 0.1, cy + size * 0.42, kWhite, size * 0.06);
    canvas.circle(cx + size * 0.06, cy + size * 0.42, size * 0.06, {kWhite});
}

} // namespace

// Only lists the pictures; the drawing happens when a recipe's function is called. Many functions
// use coordinates worked out for their recipe's size, such as x 300 for the middle of the 600 wide
// exit panel, so the two must be changed together.
void addPromoPictures(RecipeList& recipes) {
    // Exit pop-up.
    recipes.push_back({"apps/tuichu_bg.png", 600, 760, [](Canvas& c) {
                           drawPanel(c, "More fun games!", kLavender, kPurple);
                           c.text("Leaving already? Try one of these:", 300, 126, 26, kInk,
                                  FontWeight::Regular);
                       }});
    recipes.push_back({"apps/slot.png", 150, 150, drawSlotFrame});
    recipes.push_back(
        {"apps/wan.png", 120, 50, [](Canvas& c) { drawPillButton(c, "Play", kGreen, kGreenDark); }});
    recipes.push_back({"apps/btn_jixu.png", 230, 86,
                       [](Canvas& c) { drawPillButton(c, "Keep playing", kPink, kPinkDark); }});
    recipes.push_back(
        {"apps/btn_tuichu.png", 230, 86, [](Canvas& c) { drawPillButton(c, "Exit", kGrey, kGreyDark); }});
    recipes.push_back({"apps/btn_x.png", 76, 76, drawCloseCross});

    // Guess-you-like pop-up.
    recipes.push_back({"apps/zhanshi_bg.png", 620, 700,
                       [](Canvas& c) { drawPanel(c, "You may also like", kPinkPale, kPink); }});
    recipes.push_back(
        {"apps/btn_more.png", 260, 86, [](Canvas& c) { drawPillButton(c, "More games", kBlue, kBlueDark); }});

    // More-games page: background, titles, slots, the four kinds of rows, the end and the back button.
    recipes.push_back({"apps/apps_bj.png", 680, 1024, [](Canvas& c) {
                           // The gradient covers the whole page, so it comes before the sparkles.
                           // Their places come from remainders and are the same on each run: i = 5
                           // gives x 185, y 531 and size 12.
                           c.verticalGradient(0, 0, 680, 1024, hex(0xd9c9ff), hex(0xffd6ea));
                           for (int i = 0; i < 24; ++i)
                               drawSparkle(c, (i * 173) % 680, (i * 311) % 1024, 8 + (i % 4) * 4,
                                           hex(0xffffff, 0.6));
                       }});
    recipes.push_back({"apps/title_xin.png", 420, 90,
                       [](Canvas& c) { drawPillButton(c, "New games", kOrange, kYellowDark); }});
    recipes.push_back({"apps/title_huobao.png", 420, 90,
                       [](Canvas& c) { drawPillButton(c, "Hot games", kRed, hex(0xb8303f)); }});
    recipes.push_back({"apps/slot_big.png", 180, 180, drawSlotFrame});
    recipes.push_back({"apps/slot_small.png", 110, 110, drawSlotFrame});
    // The two kinds that carry a dividing line, top and middle, are 5 higher than the two that end
    // in round corners.
    recipes.push_back({"apps/row_1ceng.png", 640, 236, [](Canvas& c) { drawRow(c, RowEnds::Both); }});
    recipes.push_back({"apps/row_shang.png", 640, 241, [](Canvas& c) { drawRow(c, RowEnds::Top); }});
    recipes.push_back({"apps/row_zhong.png", 640, 241, [](Canvas& c) { drawRow(c, RowEnds::Middle); }});
    recipes.push_back({"apps/row_xia.png", 640, 236, [](Canvas& c) { drawRow(c, RowEnds::Bottom); }});
    recipes.push_back({"apps/end.png", 420, 60, [](Canvas& c) {
                           c.text("That's all for now!", 210, 30, 28, kPurpleDark, FontWeight::Bold, kWhite,
                                  4);
                       }});
    recipes.push_back({"apps/back.png", 90, 90, [](Canvas& c) {
                           drawRoundBadge(c, 45, 43, 40, kPurple, kPurpleDark);
                           // The arrow's head and shaft are both centred on y 43, the badge's
                           // centre, and overlap by 4 so that no gap shows between them.
                           c.polygon({{26, 43}, {50, 22}, {50, 64}}, {kWhite});
                           c.roundedRect(46, 36, 22, 14, 3, {kWhite});
                       }});

    // Rating prompt.
    recipes.push_back({"pingfen_res/bg.png", 560, 440, [](Canvas& c) {
                           drawPanel(c, "Enjoying the salon?", kPinkPale, kPink);
                           drawStars(c, 280, 170, 62, 5);
                           c.text("A five-star rating helps us\nmake more games for you!", 280, 262, 28, kInk,
                                  FontWeight::Regular);
                       }});
    recipes.push_back({"pingfen_res/queren.png", 220, 84,
                       [](Canvas& c) { drawPillButton(c, "Rate now", kGreen, kGreenDark); }});
    recipes.push_back(
        {"pingfen_res/quxiao.png", 220, 84, [](Canvas& c) { drawPillButton(c, "Later", kGrey, kGreyDark); }});

    // Customer service.
    recipes.push_back({"kefu/kefu_btn.png", 96, 96, [](Canvas& c) {
                           drawRoundBadge(c, 48, 45, 42, kTeal, kTealDark);
                           drawHeadset(c, 48, 48, 56);
                       }});
    recipes.push_back({"kefu/kefu_bg.png", 560, 600, [](Canvas& c) {
                           drawPanel(c, "Help & support", kLavender, kTeal);
                           drawRoundBadge(c, 280, 170, 56, kTeal, kTealDark);
                           drawHeadset(c, 280, 174, 74);
                           c.text("Something not working?\nWe are happy to help.\n\n"
                                  "support@glimmerova.example\nMon to Fri, 9:00 to 17:00",
                                  280, 360, 28, kInk, FontWeight::Regular);
                       }});
    recipes.push_back({"kefu/ok.png", 200, 80, [](Canvas& c) { drawPillButton(c, "OK", kTeal, kTealDark); }});

    // Rate / more-games pop-up of the button bar.
    recipes.push_back({"moregame/bg.png", 560, 500, [](Canvas& c) {
                           drawPanel(c, "Have fun!", kLavender, kPurple);
                           c.text("Rate the salon, or find\nmore games to play.", 280, 150, 30, kInk,
                                  FontWeight::Regular);
                       }});
    recipes.push_back({"moregame/common.png", 230, 150, [](Canvas& c) {
                           // The same rectangle twice, the dark one 6 lower, gives the button its
                           // lip.
                           c.roundedRect(4, 10, 222, 136, 30, {kYellowDark});
                           c.roundedRect(4, 4, 222, 136, 30, {kYellow, kWhite, 5});
                           // White, because the default yellow would be lost on the yellow face.
                           drawStars(c, 115, 52, 34, 5, kWhite);
                           drawLabel(c, "Rate us", kYellowDark);
                       }});
    recipes.push_back({"moregame/moregame.png", 230, 150, [](Canvas& c) {
                           c.roundedRect(4, 10, 222, 136, 30, {kBlueDark});
                           c.roundedRect(4, 4, 222, 136, 30, {kBlue, kWhite, 5});
                           const Rgba tiles[3] = {kPink, kYellow, kGreen};
                           for (int i = 0; i < 3; ++i)
                               c.roundedRect(44 + i * 52, 26, 40, 40, 10, {tiles[i], kWhite, 3});
                           drawLabel(c, "More games", kBlueDark);
                       }});

    // The more-games button: a frame with a clear window, over the cycling icons.
    recipes.push_back({"moregames/mainbtn_more_zh.png", 130, 150, [](Canvas& c) {
                           cairo_t* cr = c.getContext();
                           // No fill is given, so the window stays clear. The white line of 9 goes
                           // first and the pink one of 3 over its middle, which leaves white on
                           // both sides of the pink.
                           c.roundedRect(5, 5, 120, 120, 30, {{}, kWhite, 9});
                           c.roundedRect(5, 5, 120, 120, 30, {{}, kPinkDark, 3});
                           // Drops any path still held by the context, so that the tab's outline
                           // starts afresh. The tab is painted after the frame because it covers
                           // its lower edge.
                           cairo_new_path(cr);
                           c.roundedRect(0, 104, 130, 40, 20, {kPink, kWhite, 4});
                           c.text("MORE", 65, 124, 24, kWhite, FontWeight::Bold,
                                  readableOn(kPinkDark, kWhite), 3);
                       }});
    // The files count from 1 but the icons from 0. n is captured by value because the function
    // runs after the loop has ended.
    for (int n = 1; n <= 7; ++n)
        recipes.push_back(
            {"moregames/" + std::to_string(n) + ".png", 96, 96, [n](Canvas& c) { drawAppIcon(c, n - 1); }});
}

} // namespace content
