// The button bar's round buttons: each face shows the button's action in white. And the paged tool bar's
// dots: the page on show is a big pink dot, the others small pale ones.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace content {

using namespace palette;

namespace {

// The icons below are written in fixed coordinates for a 100 by 100 picture, so changing this size
// alone would move the badge but not what is drawn on it.
constexpr int kButtonSize = 100;
constexpr double kCentre = kButtonSize / 2.0;
constexpr double kRadius = 44.0;

void drawHouse(Canvas& canvas, const Rgba& colour, const Rgba& door) {
    // Stroking the roof in its own fill colour rounds the corners and grows it by 3, half the line
    // width. The door takes the button's face colour, so it looks like a hole in the white wall.
    canvas.polygon({{50, 22}, {76, 46}, {24, 46}}, {colour, colour, 6});
    canvas.roundedRect(31, 44, 38, 32, 3, {colour});
    canvas.roundedRect(44, 56, 12, 20, 3, {door});
    canvas.roundedRect(63, 26, 7, 14, 1, {colour});
}

void drawNote(Canvas& canvas, const Rgba& colour) {
    // Two beamed quavers.
    canvas.ellipse(37, 68, 10, 8, {colour});
    // The second note is the first moved 26 right and 6 up, head and stem alike, so the beam has
    // to slant to join the two stem tops.
    canvas.ellipse(63, 62, 10, 8, {colour});
    canvas.line(45, 67, 45, 30, colour, 5);
    canvas.line(71, 61, 71, 24, colour, 5);
    canvas.polygon({{43, 28}, {73, 21}, {73, 31}, {43, 38}}, {colour});
}

void drawCamera(Canvas& canvas, const Rgba& colour, const Rgba& lens) {
    canvas.roundedRect(39, 27, 22, 12, 3, {colour});
    canvas.roundedRect(22, 34, 56, 38, 8, {colour});
    // A disc of 13 with one of 7 on top leaves a ring 6 wide. Passing the face colour as the lens
    // makes the ring look cut out of the body.
    canvas.circle(50, 53, 13, {lens});
    canvas.circle(50, 53, 7, {colour});
    canvas.circle(69, 42, 3, {lens});
}

// Neighbouring panels share their edges at x = 40 and x = 60, and their slants alternate, which
// together with the fold colour gives the zigzag of folded paper.
void drawFoldedMap(Canvas& canvas, const Rgba& paper, const Rgba& fold, const Rgba& pin) {
    canvas.polygon({{22, 30}, {40, 24}, {40, 70}, {22, 76}}, {paper});
    canvas.polygon({{40, 24}, {60, 30}, {60, 76}, {40, 70}}, {fold});
    canvas.polygon({{60, 30}, {78, 24}, {78, 70}, {60, 76}}, {paper});
    canvas.line(28, 60, 36, 48, pin, 3);
    canvas.line(44, 44, 54, 52, pin, 3);
    cairo_t* cr = canvas.getContext();
    // Builds the pin as one path: from the tip at (68, 58) Cairo adds a line to the start of the
    // arc, at 144 degrees on the lower left, the arc passes over the top to the lower right, and
    // closing the path returns to the tip.
    cairo_move_to(cr, 68, 58);
    cairo_arc(cr, 68, 40, 8, M_PI * 0.8, M_PI * 2.2);
    cairo_close_path(cr);
    canvas.paintPath({pin});
    canvas.circle(68, 40, 3, {paper});
}

void drawCards(Canvas& canvas, const Rgba& back, const Rgba& front, const Rgba& heart) {
    canvas.save();
    cairo_translate(canvas.getContext(), 44, 52);
    cairo_rotate(canvas.getContext(), -0.3);
    canvas.roundedRect(-15, -22, 30, 42, 5, {back, kWhite, 3});
    canvas.restore();
    canvas.save();
    cairo_translate(canvas.getContext(), 56, 50);
    cairo_rotate(canvas.getContext(), 0.2);
    canvas.roundedRect(-15, -22, 30, 42, 5, {front, kWhite, 3});
    cairo_t* cr = canvas.getContext();
    // Two mirrored curves run from the bottom point (0, 9) to the notch (0, -6) and back. They are
    // painted before the restore, so the heart tilts with its card.
    cairo_move_to(cr, 0, 9);
    cairo_curve_to(cr, -14, -1, -8, -14, 0, -6);
    cairo_curve_to(cr, 8, -14, 14, -1, 0, 9);
    canvas.paintPath({heart});
    canvas.restore();
}

// Reaches from cx - 24 to cx + 26 and 22 above and below cy; the stroke in the same colour adds
// 2.5 all round and softens the corners.
void drawArrow(Canvas& canvas, double cx, double cy, const Rgba& colour) {
    canvas.polygon({{cx - 24, cy - 9},
                    {cx + 2, cy - 9},
                    {cx + 2, cy - 22},
                    {cx + 26, cy},
                    {cx + 2, cy + 22},
                    {cx + 2, cy + 9},
                    {cx - 24, cy + 9}},
                   {colour, colour, 5});
}

// Appends a recipe without drawing anything. The colours and the icon function are captured by
// value because these parameters are gone by the time the stored function runs. That function
// paints the badge first, so the icon lands on top of it.
void addRoundButton(RecipeList& recipes, const std::string& name, Rgba face, Rgba rim,
                    std::function<void(Canvas&)> icon) {
    recipes.push_back({name, kButtonSize, kButtonSize, [face, rim, icon](Canvas& canvas) {
                           drawRoundBadge(canvas, kCentre, kCentre - 3, kRadius, face, rim);
                           icon(canvas);
                       }});
}

} // namespace

void addButtonPictures(RecipeList& recipes) {
    addRoundButton(recipes, "common/mainbtn_home.png", kOrange, kYellowDark,
                   [](Canvas& canvas) { drawHouse(canvas, kWhite, kOrange); });
    addRoundButton(recipes, "common/mainbtn_music_on.png", kTeal, kTealDark,
                   [](Canvas& canvas) { drawNote(canvas, kWhite); });
    addRoundButton(recipes, "common/mainbtn_music_off.png", kGrey, kGreyDark, [](Canvas& canvas) {
        drawNote(canvas, kWhite);
        // Has to follow the note, so that the red stroke crosses over it.
        canvas.line(24, 24, 76, 76, kRed, 9);
    });
    addRoundButton(recipes, "common/mainbtn_save.png", kBlue, kBlueDark,
                   [](Canvas& canvas) { drawCamera(canvas, kWhite, kBlue); });
    addRoundButton(recipes, "common/mainbtn_map.png", kGreen, kGreenDark,
                   [](Canvas& canvas) { drawFoldedMap(canvas, kWhite, kLavender, kRed); });
    addRoundButton(recipes, "common/mainbtn_collect.png", kPurple, kPurpleDark,
                   [](Canvas& canvas) { drawCards(canvas, kLavender, kWhite, kPink); });
    addRoundButton(recipes, "common/mainbtn_common.png", kYellow, kYellowDark,
                   [](Canvas& canvas) { drawPlusBubble(canvas, 50, 46, 50, kWhite, kOrange); });
    // Settings, closed (a tap opens the column): an upright cog.
    addRoundButton(recipes, "common/mainbtn_set_on.png", kPink, kPinkDark,
                   [](Canvas& canvas) { drawCog(canvas, 50, 47, 27, 8, 0.0, kWhite, kPink); });
    // Settings, open (a tap closes the column): the cog turned half a tooth, on the darker face, with a
    // cross.
    addRoundButton(recipes, "common/mainbtn_set_off.png", kPinkDark, kPurpleDark, [](Canvas& canvas) {
        // Eight teeth are 45 degrees apart, so 22.5 puts teeth where the upright cog has gaps. The
        // cross below is centred on (50, 47), the cog's own centre.
        drawCog(canvas, 50, 47, 27, 8, 22.5, kWhite, kPinkDark);
        canvas.line(45, 42, 55, 52, kWhite, 3.5);
        canvas.line(55, 42, 45, 52, kWhite, 3.5);
    });
    recipes.push_back({"common/mainbtn_next.png", 120, 100, [](Canvas& canvas) {
                           // The dark slab is the face moved down by 6 and painted first, so a
                           // 6-unit edge shows below the face and makes the button look raised.
                           canvas.roundedRect(6, 12, 108, 82, 38, {kGreenDark});
                           canvas.roundedRect(6, 6, 108, 82, 38, {kGreen, kWhite, 5});
                           drawArrow(canvas, 60, 47, kWhite);
                       }});
    // Both dots are 28 by 28 pictures although their radii are 11 and 8, so one can take the
    // other's place without a change of size. The dark disc, set slightly lower, shows as a thin
    // edge.
    recipes.push_back({"common/page_c.png", 28, 28, [](Canvas& canvas) {
                           canvas.circle(14, 15, 11, {kPinkDark});
                           canvas.circle(14, 13, 11, {kPink, kWhite, 3});
                           canvas.circle(10.5, 9.5, 3, {kWhite});
                       }});
    recipes.push_back({"common/page_n.png", 28, 28, [](Canvas& canvas) {
                           canvas.circle(14, 15, 8, {kGreyDark});
                           canvas.circle(14, 14, 8, {kLavender, kWhite, 3});
                       }});
}

} // namespace content
