// The make-up step: the large face and every painted make-up layer on one canvas (so that the painting
// engine pairs pictures of one size and the layers line up at any item number), the portrait behind it
// (body, clothes, hair, towel), the list icons of every make-up category, the tools of the paged bar and the
// scene's backgrounds. Numbered names are those the game builds from a prefix and a number.
#include "pictures/GirlLooks.h"
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"
#include "pictures/TextContrast.h"
#include "pictures/WardrobeIcons.h"

#include <cmath>
#include <string>

namespace content {

using namespace palette;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The number of girls sets how many heads, bodies and dresses are registered below. The colour
// table in `drawPortraitClothes` has one row for each, so a higher number needs a new row there as
// well.
constexpr int kGirls = 3;

std::string num(int n) {
    return std::to_string(n);
}

// Scales the three colour channels by `f` and keeps the alpha: a channel of 0.8 becomes 0.6 at the
// default 0.75. A smaller `f` gives a darker result, and most outlines below are the fill passed
// through here.
Rgba darker(const Rgba& c, double f = 0.75) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Moves each channel the fraction `f` of the way to white, so 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56.
// With `f` between 0 and 1 a channel cannot pass 1, which plain multiplication would allow.
Rgba lighter(const Rgba& c, double f = 0.45) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// The girl's body from the neck to the hips, as on her full-length canvas.
void drawPortraitBody(Canvas& canvas) {
    // The portrait view is 900 / 3 = 300 units high and starts at y = 30, so it ends at y = 330.
    // Arms and torso run on past that, and the picture's edge crops them instead of showing where
    // they stop.
    drawLimb(canvas, 128, 278, 100, 420, 22, kSkin, hex(0xd39276));
    drawLimb(canvas, 232, 278, 260, 420, 22, kSkin, hex(0xd39276));
    canvas.roundedRect(166, 212, 28, 60, 10, {kSkin, hex(0xd39276), 1.5});
    // The torso comes after the arms and the neck because it covers their ends: the neck reaches
    // down to y = 272 while the shoulders start at 270.
    canvas.polygon({{128, 270}, {232, 270}, {222, 380}, {228, 440}, {132, 440}, {138, 380}},
                   {kSkin, hex(0xd39276), 1.5});
    canvas.polygon({{140, 290}, {220, 290}, {216, 372}, {144, 372}}, {kWhite, kGrey, 1});
}

// The top of the dress each girl wears on the selection scene (pink, sky blue, mint).
void drawPortraitClothes(Canvas& canvas, int girl) {
    // Each row holds the fill of bodice and skirt, then the outline and belt colour, then the fill
    // of the sleeves.
    const Rgba looks[][3] = {{kPink, kPinkDark, kPinkPale},
                             {hex(0x9fd4ff), hex(0x5aa6e8), kWhite},
                             {hex(0x8fe3c8), hex(0x3fb38e), hex(0xb8f0dd)}};
    // Girls count from 1 and rows from 0, so girl 2 takes row 1. The index is used as it comes, so
    // `girl` has to be 1 to 3.
    const Rgba* look = looks[girl - 1];
    canvas.polygon({{130, 272}, {230, 272}, {218, 372}, {142, 372}}, {look[0], look[1], 1.5});
    // The skirt starts at y = 368, a little above the bodice's lower edge at 372, and the belt
    // drawn next spans 362 to 378 and hides the seam.
    canvas.polygon({{142, 368}, {218, 368}, {268, 530}, {92, 530}}, {look[0], look[1], 1.5});
    canvas.roundedRect(136, 362, 88, 16, 8, {look[1]});
    canvas.ellipse(124, 278, 20, 13, {look[2], look[1], 1});
    canvas.ellipse(236, 278, 20, 13, {look[2], look[1], 1});
    if (girl == 2) drawSparkle(canvas, 180, 318, 12, kWhite);
    if (girl == 3) canvas.circle(212, 370, 7, {kPinkPale, kPink, 1});
    if (girl == 1) canvas.circle(180, 370, 9, {kYellow, kYellowDark, 1});
}

// The towel of the care steps, wrapped round her head over the hairline.
void drawTowel(Canvas& canvas) {
    cairo_t* cr = canvas.getContext();
    // The outline is kept in a lambda because it is needed twice, once to be painted and once as
    // the clip for the stripes. Both uses must trace the same curve or the stripes would miss the
    // edge.
    auto towel = [cr]() {
        cairo_move_to(cr, 96, 132);
        cairo_curve_to(cr, 84, 30, 276, 30, 264, 132);
        cairo_curve_to(cr, 250, 112, 220, 104, 180, 104);
        cairo_curve_to(cr, 140, 104, 110, 112, 96, 132);
        cairo_close_path(cr);
    };
    towel();
    canvas.paintPath({hex(0xfff4fa), kPink, 2});
    // A cairo clip can only shrink until the saved state is restored. The save and restore keep it
    // to the stripes; without them the knot, which rises above the towel's top curve, would be cut
    // off.
    cairo_save(cr);
    towel();
    cairo_clip(cr);
    // The stripes sit 16 units apart going up from y = 96 and are drawn straight from x = 90 to
    // 270; the clip trims them to the curved outline.
    for (int i = 0; i < 4; ++i)
        canvas.line(90, 96 - i * 16, 270, 96 - i * 16, hex(0xffc0dc), 2);
    cairo_restore(cr);
    canvas.ellipse(232, 54, 24, 18, {hex(0xfff4fa), kPink, 2});
    canvas.ellipse(232, 54, 10, 7, {{}, kPink, 1.5});
}

// -- Tools of the bar. Every tool stands upright with its working end at the top, so the game's rotations
// and tip offsets put that end under the stroke point.

void drawPencil(Canvas& canvas, int pencil) {
    const Rgba c = girl::pencilColour(pencil);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(4, 10, w - 8, h - 14, 5, {lighter(c, 0.25), darker(c, 0.6), 2});
    canvas.line(w / 2, 16, w / 2, h - 10, hex(0xffffff, 0.35), 4);
    // The yellow band ends at y = 18 and the body starts at 10, so drawing the band second covers
    // the body's rounded top.
    canvas.roundedRect(2, 2, w - 4, 16, 3, {kYellow, kYellowDark, 2});
    canvas.roundedRect(6, h - 20, w - 12, 14, 4, {kWhite, kGrey, 1.5});
}

// The pencil's tip: a wooden cone with the lead cut to shape `shape`.
void drawPencilTip(Canvas& canvas, int shape) {
    // Body and tip are separate pictures of the same width, 34 pixels. Any of the six tips fits
    // any of the four pencils, so ten pictures do the work of twenty-four.
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The cone narrows to 12 pixels at y = 14, while the leads of most shapes reach down to y =
    // 16. That overlap keeps a gap from showing between wood and lead.
    canvas.polygon({{2, h}, {w - 2, h}, {w / 2 + 6, 14}, {w / 2 - 6, 14}},
                   {hex(0xf2d3a0), hex(0xc89a5a), 1.5});
    const Rgba lead = hex(0x4a3428);
    switch (shape) {
    case 1:
        canvas.polygon({{w / 2 - 6, 16}, {w / 2 + 6, 16}, {w / 2, 1}}, {lead});
        break;
    case 2:
        canvas.polygon({{w / 2 - 6, 16}, {w / 2 + 6, 16}, {w / 2 + 4, 3}, {w / 2 - 4, 3}}, {lead});
        break;
    case 3:
        canvas.roundedRect(w / 2 - 7, 2, 14, 16, 2, {lead});
        break;
    case 4:
        // The slanted cut: the peak is above the right corner instead of the middle, at (23, 2) on
        // a tip 34 pixels wide.
        canvas.polygon({{w / 2 - 6, 16}, {w / 2 + 6, 16}, {w / 2 + 6, 2}}, {lead});
        break;
    case 5:
        canvas.ellipse(w / 2, 10, 7, 8, {lead});
        break;
    // Shape 6 lands here, and so would any number without a case of its own, so a new shape needs
    // its own case to look different.
    default:
        canvas.polygon({{w / 2 - 4, 16}, {w / 2 + 4, 16}, {w / 2, 0}}, {lead});
        break;
    }
}

void drawWandHandle(Canvas& canvas, const Rgba& c) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The rod runs to 0.45 of the height and the handle starts at 0.42, which is 67.5 and 63 on a
    // picture 150 high. The handle is painted second and hides the rod's end.
    canvas.roundedRect(w / 2 - 2.5, 0, 5, h * 0.45, 2, {kGreyDark});
    canvas.roundedRect(3, h * 0.42, w - 6, h * 0.58 - 2, 8, {c, darker(c, 0.6), 2});
    canvas.roundedRect(3, h * 0.42, w - 6, 10, 3, {kYellow, kYellowDark, 1.5});
    canvas.line(w * 0.35, h * 0.5, w * 0.35, h - 10, hex(0xffffff, 0.4), 3);
}

// A mascara brush head of style `style` in the brush's colour.
void drawWandTip(Canvas& canvas, int brush, int style) {
    const Rgba c = girl::lashColour(brush);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // Half the length of a bristle, from 7.6 for style 1 to 15.6 for style 6. The tip picture is
    // 36 pixels wide, 18 to each side of the middle, so a wider style needs a wider picture too.
    const double width = 6 + style * 1.6;
    canvas.roundedRect(w / 2 - 2, h - 12, 4, 12, 1, {kGreyDark});
    const int bristles = 6 + style;
    for (int i = 0; i < bristles; ++i) {
        // Spreads the bristles evenly from y = 4 to h - 14, just above the stub that starts at h -
        // 12. Dividing by `bristles - 1` puts the last one exactly at the end; with styles from 1
        // there are at least seven, so the divisor is never zero.
        const double y = 4 + (h - 18) * i / (bristles - 1);
        // Style 3 shifts each bristle sideways along a sine wave by up to 4 pixels, which gives a
        // curved brush. The lengths stay the same.
        const double bend = style == 3 ? std::sin(i * 0.5) * 4 : 0;
        // Style 6 is barrel shaped: the factor is 0.5 at the first and last bristle and nearly 1
        // in the middle, so half lengths go from 7.8 to about 15.5 and back.
        const double half = style == 6 ? width * (0.5 + 0.5 * std::sin(kPi * i / (bristles - 1))) : width;
        canvas.line(w / 2 - half + bend, y, w / 2 + half + bend, y, c, 2.4);
    }
    // The core goes on last so that it runs visibly over the middle of the bristles.
    canvas.line(w / 2, 2, w / 2, h - 12, darker(c, 0.5), 2);
}

void drawMascaraTube(Canvas& canvas, int brush) {
    const Rgba c = girl::lashColour(brush);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(4, 30, w - 8, h - 34, 10, {c, darker(c, 0.6), 2});
    canvas.roundedRect(2, 4, w - 4, 30, 6, {kGrey, kGreyDark, 2});
    canvas.roundedRect(10, 56, w - 20, 44, 6, {kWhite});
    // The number is centred on the white label, which spans y = 56 to 100, hence 78. It uses the
    // brush's own colour, so tube, wand and lashes match.
    canvas.text(num(brush), w / 2, 78, 26, c, FontWeight::Bold);
}

void drawShadowBrushTip(Canvas& canvas, int colour) {
    const Rgba c = girl::shadowColour(colour);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    cairo_t* cr = canvas.getContext();
    // The two curves mirror each other around the middle and meet at (w / 2, 2). The flat base
    // lies on the picture's bottom edge, where the tip joins the handle.
    cairo_move_to(cr, w / 2 - 10, h);
    cairo_curve_to(cr, w / 2 - 16, h / 2, w / 2 - 8, 2, w / 2, 2);
    cairo_curve_to(cr, w / 2 + 8, 2, w / 2 + 16, h / 2, w / 2 + 10, h);
    cairo_close_path(cr);
    canvas.paintPath({hex(0xf6ead8), hex(0xc8b89a), 1.5});
    // Only this dab depends on the shadow colour; the bristles look the same in all of the tips.
    canvas.ellipse(w / 2, 12, 9, 10, {c});
}

void drawSlimBrush(Canvas& canvas, const Rgba& handle) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The brush has no bristles here. The coloured tips are pictures of their own, so this one
    // handle serves every shadow.
    canvas.roundedRect(w / 2 - 7, 0, 14, 30, 4, {kGrey, kGreyDark, 1.5});
    canvas.roundedRect(w / 2 - 9, 28, 18, h - 30, 9, {handle, darker(handle, 0.65), 2});
    canvas.line(w / 2 - 3, 36, w / 2 - 3, h - 10, hex(0xffffff, 0.4), 3);
}

void drawPalette(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(3, 3, w - 6, h - 6, 16, {kInk, hex(0x3a2448), 3});
    for (int i = 0; i < girl::kShadowCount; ++i) {
        // Six swatches to a row: `i % 6` is the column and the integer division `i / 6` the row.
        // On the 210 x 120 picture i = 7 is column 1 of row 1, at x = 22 + 33.2 = 55.2 and y =
        // 38.4 + 45.6 = 84. A third row would fall at 129.6, below the picture.
        const double x = 22 + (i % 6) * ((w - 44) / 5);
        const double y = h * 0.32 + (i / 6) * h * 0.38;
        // Shadow colours count from 1 because 0 is the bare layer, hence `i + 1`.
        canvas.circle(x, y, 13, {girl::shadowColour(i + 1), hex(0xffffff, 0.6), 2});
    }
}

void drawLensCase(Canvas& canvas, bool open) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(6, h * 0.45, w - 12, h * 0.5, 20, {kTeal, kTealDark, 3});
    // One pass for each lens, at x = 51 and 119 on a picture 170 wide. The lids have a radius of
    // 28, so the pair stays clear of each other.
    for (double x : {w * 0.3, w * 0.7}) {
        if (open) {
            canvas.circle(x, h * 0.6, 26, {kWhite, kTealDark, 3});
            // The lens has the colour of eyes 1 whatever is chosen in the game, as there is a
            // single open case for all the styles.
            canvas.circle(x, h * 0.6, 17, {girl::eyeColour(1), kInk, 2});
            canvas.circle(x, h * 0.6, 7, {kInk});
            canvas.circle(x + 6, h * 0.55, 4, {kWhite});
            canvas.ellipse(x, h * 0.2, 28, 12, {hex(0xb8f0dd), kTealDark, 3});
        } else {
            canvas.circle(x, h * 0.6, 28, {hex(0xb8f0dd), kTealDark, 3});
            // The letter is placed on the pale lid, so that lid's colour is what its readability
            // is judged against. The left or right letter follows from which half `x` is in.
            canvas.text(x < w / 2 ? "L" : "R", x, h * 0.6, 22, readableOn(kTealDark, hex(0xb8f0dd)),
                        FontWeight::Bold);
        }
    }
}

void drawLinerPen(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The nib's base at y = 22 lies under the barrel, which starts at 20 and is drawn afterwards.
    canvas.polygon({{w / 2 - 6, 22}, {w / 2 + 6, 22}, {w / 2 + 1, 0}, {w / 2 - 1, 0}}, {kInk});
    canvas.roundedRect(2, 20, w - 4, h - 22, 8, {hex(0x2e2230), kInk, 2});
    canvas.roundedRect(2, 20, w - 4, 12, 3, {kGrey, kGreyDark, 1.5});
    canvas.line(w * 0.35, 40, w * 0.35, h - 10, hex(0xffffff, 0.3), 3);
}

void drawLipstickTool(Canvas& canvas, int colour) {
    const Rgba c = girl::lipstickColour(colour);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The stick is cut at a slant, its left corner at y = 2 and its right at 12. Stick, collar and
    // tube overlap by a few pixels and are painted from the top down, so each part covers the end
    // of the one above.
    canvas.polygon({{w / 2 - 12, 48}, {w / 2 + 12, 48}, {w / 2 + 12, 12}, {w / 2 - 10, 2}},
                   {c, darker(c, 0.6), 2});
    canvas.roundedRect(w / 2 - 15, 44, 30, 22, 3, {kYellow, kYellowDark, 2});
    canvas.roundedRect(2, 64, w - 4, h - 66, 8, {hex(0x2e2230), kInk, 2});
    canvas.circle(w / 2, h - 24, 8, {c, kWhite, 2});
}

void drawBlushBrush(Canvas& canvas, int colour) {
    const Rgba c = girl::blushColour(colour);
    // Only the width is read: the picture is square, and the handle follows its diagonal down to
    // (w - 10, w - 10).
    const double w = canvas.getWidth();
    cairo_t* cr = canvas.getContext();
    // The bristles at the top left, where the game puts the stroke point; the handle runs down to the right.
    canvas.line(44, 44, w - 10, w - 10, hex(0x9b6bff), 12);
    canvas.line(40, 40, 54, 54, kGrey, 16);
    cairo_save(cr);
    // Moving the origin before rotating turns the head around its own centre instead of the
    // picture's corner. A negative angle turns anticlockwise on screen, so local "up" points to
    // the top left: the colour dab at (0, -8) lands near (20.3, 20.3), at the far end from the
    // handle.
    cairo_translate(cr, 26, 26);
    cairo_rotate(cr, -kPi / 4);
    canvas.ellipse(0, 0, 16, 24, {hex(0xf6ead8), hex(0xc8b89a), 1.5});
    canvas.ellipse(0, -8, 14, 14, {c});
    cairo_restore(cr);
}

void drawCompact(Canvas& canvas, int colour) {
    const Rgba c = girl::blushColour(colour);
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.ellipse(w / 2, h * 0.3, w / 2 - 6, h * 0.26, {kPinkPale, kPinkDark, 3});
    // The base is painted after the lid and overlaps it: at 130 x 100 the lid ends at y = 56 and
    // the base starts at 36, so the lid seems to stand behind.
    canvas.ellipse(w / 2, h * 0.66, w / 2 - 4, h * 0.3, {kPink, kPinkDark, 3});
    canvas.ellipse(w / 2, h * 0.66, w / 2 - 20, h * 0.2, {c, hex(0xffffff, 0.7), 2});
}

void drawBottle(Canvas& canvas, const Rgba& body, const Rgba& cap, const std::string& label) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.roundedRect(w * 0.3, 0, w * 0.4, h * 0.26, 5, {cap, darker(cap, 0.6), 2});
    canvas.roundedRect(3, h * 0.24, w - 6, h * 0.76 - 3, 14, {body, darker(body, 0.65), 2});
    canvas.roundedRect(w * 0.15, h * 0.46, w * 0.7, h * 0.3, 6, {hex(0xffffff, 0.8)});
    // The label is translucent white, so the text colour is chosen against the label blended over
    // the body, the colour really seen behind the letters, and not against pure white.
    canvas.text(label, w / 2, h * 0.61, w * 0.26,
                readableOn(darker(body, 0.55), over(hex(0xffffff, 0.8), body)), FontWeight::Bold);
}

void drawBox(Canvas& canvas, const Rgba& colour) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.polygon({{4, h * 0.3}, {w - 4, h * 0.3}, {w - 10, h - 4}, {10, h - 4}},
                   {colour, darker(colour, 0.65), 3});
    canvas.polygon({{0, h * 0.18}, {w, h * 0.18}, {w - 4, h * 0.32}, {4, h * 0.32}},
                   {lighter(colour), darker(colour, 0.65), 3});
    drawSparkle(canvas, w / 2, h * 0.65, 12, kWhite);
}

void drawFoundationBottle(Canvas& canvas, bool withSponge, bool used) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    const Rgba liquid = hex(0xf2c8a6);
    canvas.roundedRect(6, h * 0.36, w - 12, h * 0.64 - 4, 14, {hex(0xffffff, 0.7), kGreyDark, 3});
    // The height of the liquid's surface as a fraction from the top, so the larger number means
    // less liquid. On a picture 150 high the full bottle's liquid runs from y = 72 to 140 and the
    // used one's from 105 to 140; the bottom stays put because the height is taken from 0.96 -
    // `level`.
    const double level = used ? 0.7 : 0.48;
    canvas.roundedRect(12, h * level, w - 24, h * (0.96 - level) - 4, 10, {liquid});
    canvas.roundedRect(w * 0.28, h * 0.26, w * 0.44, h * 0.12, 4, {kGrey, kGreyDark, 2});
    if (withSponge) canvas.ellipse(w / 2, h * 0.17, w * 0.36, h * 0.14, {hex(0xffb8a0), hex(0xe0806a), 2});
    if (used) drawSparkle(canvas, w * 0.75, h * 0.2, 10, kYellow);
}

void drawSponge(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, {hex(0xffb8a0), hex(0xe0806a), 2.5});
    canvas.ellipse(w / 2, h / 2 - 4, w / 2 - 14, h / 2 - 14, {hex(0xf2c8a6)});
    for (int i = 0; i < 6; ++i)
        canvas.circle(16 + i * 9.0, h / 2 + ((i % 2) ? 6 : -2), 2, {hex(0xe0806a, 0.6)});
}

void drawHairTool(Canvas& canvas) {
    // Solves the view for a chosen spot: the point (180, 160) between her eyes must land on pixel
    // (55, 60), and (180 - left) * 0.36 = 55 gives this `left`. A change of zoom has to be made in
    // all three places.
    girl::enterView(canvas, {180 - 55 / 0.36, 160 - 60 / 0.36, 0.36});
    // Painted from back to front: hair behind the head, the head, the eyes, then the hair that
    // falls over the forehead.
    girl::drawHairBack(canvas, 1, 1.0);
    girl::drawBareHead(canvas, 1.0);
    girl::drawEyes(canvas, 12, 1.0);
    girl::drawHairFront(canvas, 1, 1.0);
    // Drops the girl's view so that the comb below is placed in plain picture pixels. Without this
    // it would be shrunk to 0.36 and moved along with the head.
    cairo_identity_matrix(canvas.getContext());
    const double w = canvas.getWidth();
    canvas.roundedRect(w - 40, 60, 30, 70, 6, {kPurple, kPurpleDark, 2});
    for (int i = 0; i < 6; ++i)
        canvas.line(w - 40, 66 + i * 11, w - 54, 66 + i * 11, kPurpleDark, 3);
}

void drawVanityRoom(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    canvas.verticalGradient(0, 0, w, h, hex(0xffe6f3), hex(0xf3d8ff));
    // Nine stripes at steps of 96 reach from x = 0 to 768, so one is centred on each side edge of
    // the room.
    for (int i = 0; i < 9; ++i)
        canvas.line(i * 96.0, 0, i * 96.0, h * 0.62, hex(0xffffff, 0.45), 18);
    // A large mirror framed with bulbs; the girl sits in front of it.
    canvas.roundedRect(104, 130, 560, 560, 60, {hex(0xdff3ff), hex(0xffd23f), 18});
    canvas.roundedRect(130, 156, 508, 508, 44, {{}, hex(0xffffff, 0.7), 4});
    canvas.line(200, 220, 300, 170, hex(0xffffff, 0.6), 16);
    // The bulbs sit on the centre line of the mirror's frame, whose sides are at x = 104 and 104 +
    // 560 = 664. Moving the mirror means moving these too.
    for (int i = 0; i < 6; ++i) {
        canvas.circle(104, 190 + i * 88.0, 16, {hex(0xfff6c8), kYellowDark, 3});
        canvas.circle(664, 190 + i * 88.0, 16, {hex(0xfff6c8), kYellowDark, 3});
    }
    // Bulbs along the top as well, which the tall screens (showing only the mirror's middle) keep, and a
    // faint reflection of the room's shelf in the glass above the girl's head.
    for (int i = 0; i < 5; ++i)
        canvas.circle(208 + i * 88.0, 130, 16, {hex(0xfff6c8), kYellowDark, 3});
    canvas.roundedRect(196, 330, 376, 12, 5, {hex(0xd9a066, 0.35)});
    const Rgba bottles[] = {kPink, kTeal, kPurple, kYellow, kPinkDark};
    for (int i = 0; i < 5; ++i) {
        // Works on a copy, since the alpha is lowered to make the bottle look like a faint
        // reflection.
        Rgba colour = bottles[i];
        colour.a = 0.3;
        // Heights repeat as 50, 66, 82. Subtracting the height from 330, the top of the shelf,
        // makes every bottle stand on it.
        const double height = 50 + (i % 3) * 16.0;
        canvas.roundedRect(222 + i * 72.0, 330 - height, 34, height, 8, {colour});
        canvas.roundedRect(230 + i * 72.0, 318 - height, 18, 14, 4, {colour});
    }
    // The table top is painted after the mirror so that it covers the frame's lower part, which
    // reaches y = 690 while the table starts at about 635. Painted earlier, the mirror would hang
    // in front of the table.
    canvas.verticalGradient(0, h * 0.62, w, h * 0.38, hex(0xf6d9b8), hex(0xe2b48c));
    canvas.line(0, h * 0.62, w, h * 0.62, hex(0xc99a72), 6);
    for (int i = 0; i < 8; ++i)
        drawSparkle(canvas, 40 + i * 98.0, 60 + (i % 2) * 36.0, 9 + (i % 3) * 3, hex(0xffffff, 0.85));
}

void drawBarBack(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // Made 40 pixels taller than the picture, the same as the corner radius, so the lower corners
    // and border fall outside and the bar meets the bottom edge squarely.
    canvas.roundedRect(0, 0, w, h + 40, 40, {hex(0xffffff, 0.92), kPink, 6});
    canvas.roundedRect(0, h * 0.8, w, h * 0.2 + 10, 0, {kPinkPale});
    canvas.line(0, h * 0.8, w, h * 0.8, kPink, 4);
}

void drawListBack(Canvas& canvas) {
    const double w = canvas.getWidth();
    const double h = canvas.getHeight();
    // The same trick sideways: the panel runs 44 pixels past the right edge, so only its left
    // corners are round and it sits flush on the right.
    canvas.roundedRect(4, 4, w + 40, h - 8, 36, {hex(0xffffff, 0.9), kPink, 6});
    canvas.roundedRect(14, 16, w + 40, h - 32, 28, {{}, kPinkPale, 3});
}

} // namespace

// Appends one recipe for each picture: a path, a size and a function that draws it. The drawing
// functions are stored and run later, so they capture loop numbers and line widths by value; a
// reference would outlive its variable. The three local helpers may hold `recipes` by reference
// because they are used only during this call.
void addMakeUpPictures(RecipeList& recipes) {
    using girl::enterView;
    // Gives a make-up layer its folder, the shared size and the face view, so a caller supplies
    // just a name and a drawing in girl-canvas coordinates. Layers made without it would no longer
    // line up with the others.
    auto face = [&recipes](const std::string& name, std::function<void(Canvas&)> draw) {
        recipes.push_back(
            {"common/3/3/" + name + ".png", girl::kFaceWidth, girl::kFaceHeight, [draw](Canvas& canvas) {
                 enterView(canvas, girl::kFaceView);
                 draw(canvas);
             }});
    };
    // Like `face`, but the caller's name includes the folder, because portrait pictures go to both
    // "3/3/" and "1/".
    auto portrait = [&recipes](const std::string& name, std::function<void(Canvas&)> draw) {
        recipes.push_back(
            {"common/" + name + ".png", girl::kPortraitWidth, girl::kPortraitHeight, [draw](Canvas& canvas) {
                 enterView(canvas, girl::kPortraitView);
                 draw(canvas);
             }});
    };
    // The view enlarges three times, so this is 0.5, which keeps outlines fine at that size.
    const double ink = girl::kFaceView.ink();

    // Head and body are the same drawing for each girl, stored under her own number; only the
    // clothes use `g`.
    for (int g = 1; g <= kGirls; ++g) {
        face("tou" + num(g), [ink](Canvas& canvas) { girl::drawBareHead(canvas, ink); });
        portrait("3/3/st" + num(g), drawPortraitBody);
        portrait("1/shenti" + num(g), [g](Canvas& canvas) { drawPortraitClothes(canvas, g); });
    }
    for (int n = 1; n <= girl::kEyeCount; ++n)
        face("tongkong" + num(n), [n, ink](Canvas& canvas) { girl::drawEyes(canvas, n, ink); });
    // The bare layers the painting starts from: the brows of pencil 1 with its first tip, and a faint
    // natural touch for the others (lash line, lid crease, fine liner 12, warm cheeks, lips 12 in their
    // tint).
    for (int k = 1; k <= girl::kPencilCount; ++k)
        for (int m = 1; m <= girl::kBrowShapeCount; ++m)
            face("meimao" + num(k) + "_" + num(m), [k, m](Canvas& canvas) { girl::drawBrows(canvas, k, m); });
    face("jiemao0", [](Canvas& canvas) { girl::drawLashes(canvas, 1, 0); });
    for (int k = 1; k <= girl::kLashBrushCount; ++k)
        for (int m = 1; m <= girl::kLashStyleCount; ++m)
            face("jiemao" + num(k) + "_" + num(m),
                 [k, m](Canvas& canvas) { girl::drawLashes(canvas, k, m); });
    face("yanying0", [](Canvas& canvas) { girl::drawShadow(canvas, 0); });
    for (int n = 1; n <= girl::kShadowCount; ++n)
        face("yanying" + num(n), [n](Canvas& canvas) { girl::drawShadow(canvas, n); });
    for (int n = 1; n <= girl::kLinerCount; ++n)
        face("yanxian" + num(n), [n](Canvas& canvas) { girl::drawLiner(canvas, n); });
    face("saihong0", [](Canvas& canvas) { girl::drawBlush(canvas, 0); });
    for (int n = 1; n <= girl::kBlushCount; ++n)
        face("saihong" + num(n), [n](Canvas& canvas) { girl::drawBlush(canvas, n); });
    // Runs one past the lipsticks so that number 12, the bare lips, is made as well. The lipstick
    // tools further down stop at 11.
    for (int n = 1; n <= girl::kLipstickCount + 1; ++n)
        face("zui" + num(n), [n](Canvas& canvas) { girl::drawLipstick(canvas, n); });

    const double portraitInk = girl::kPortraitView.ink();
    // Front and back hair are separate pictures so that head and body can be layered between them.
    for (int n = 1; n <= girl::kHairCount; ++n) {
        portrait("3/3/toufa_qiqn" + num(n),
                 [n, portraitInk](Canvas& canvas) { girl::drawHairFront(canvas, n, portraitInk); });
        portrait("3/3/toufa_hou" + num(n),
                 [n, portraitInk](Canvas& canvas) { girl::drawHairBack(canvas, n, portraitInk); });
    }
    portrait("3/3/toujin", drawTowel);

    // The list icons.
    recipes.push_back({"common/clear.png", kIconSize, kIconSize, drawClearIcon});
    for (int n = 1; n <= girl::kEyeCount; ++n)
        recipes.push_back(
            {"common/3/2/yongkong_ui" + num(n) + ".png", kIconSize, kIconSize, [n](Canvas& canvas) {
                 drawZoomedIcon(canvas, iconView(girl::kLeftEyeX - 2, girl::kEyeY - 2, 2.2), kSkin,
                                [n](Canvas& c) { girl::drawEyes(c, n, 0.6); });
             }});
    // The brow icons all use pencil 1, since the list chooses a shape and the colour comes from
    // the pencil. They aim at y = 130, above the eye.
    for (int m = 1; m <= girl::kBrowShapeCount; ++m)
        recipes.push_back(
            {"common/3/2/meimao_ui" + num(m) + ".png", kIconSize, kIconSize, [m](Canvas& canvas) {
                 drawZoomedIcon(canvas, iconView(girl::kLeftEyeX - 3, 130, 2.4), kSkin,
                                [m](Canvas& c) { girl::drawBrows(c, 1, m); });
             }});
    // These names begin with "jeimao" while the layers and tools use "jiemao". They are file
    // paths, so the spelling must stay the same as wherever they are loaded.
    for (int m = 1; m <= girl::kLashStyleCount; ++m)
        recipes.push_back(
            {"common/3/2/jeimao_ui" + num(m) + ".png", kIconSize, kIconSize, [m](Canvas& canvas) {
                 drawZoomedIcon(canvas, iconView(girl::kLeftEyeX - 3, 154, 2.0), kSkin, [m](Canvas& c) {
                     // The eye goes first, to give the lashes something to sit on; in the other
                     // order it would paint over them.
                     girl::drawEyes(c, 12, 0.6);
                     girl::drawLashes(c, 1, m);
                 });
             }});
    for (int n = 1; n <= girl::kShadowCount; ++n)
        recipes.push_back(
            {"common/3/2/yanying_ui" + num(n) + ".png", kIconSize, kIconSize, [n](Canvas& canvas) {
                 drawIconTile(canvas);
                 const Rgba c = girl::shadowColour(n);
                 canvas.circle(50, 52, 34, {kInk, hex(0x3a2448), 3});
                 canvas.circle(50, 52, 27, {c, lighter(c, 0.5), 3});
                 canvas.ellipse(42, 42, 9, 5, {hex(0xffffff, 0.5)});
                 // Shadows 3, 6, 9 and 12 get five white specks in a zigzag, which mark them out
                 // in the list.
                 if (n % 3 == 0)
                     for (int i = 0; i < 5; ++i)
                         canvas.circle(38 + i * 6, 58 + (i % 2) * 6, 1.6, {kWhite});
             }});
    for (int n = 1; n <= girl::kLinerCount; ++n)
        recipes.push_back(
            {"common/3/2/yanxian_ui" + num(n) + ".png", kIconSize, kIconSize, [n](Canvas& canvas) {
                 drawZoomedIcon(canvas, iconView(girl::kLeftEyeX - 3, 156, 2.2), kSkin, [n](Canvas& c) {
                     girl::drawEyes(c, 12, 0.6);
                     girl::drawLiner(c, n);
                 });
             }});
    for (int n = 1; n <= girl::kHairCount; ++n)
        recipes.push_back({"common/4/2/toufa_ui" + num(n) + ".png", kIconSize, kIconSize,
                           [n](Canvas& canvas) { drawHairIcon(canvas, n); }});

    // The tools.
    auto tool = [&recipes](const std::string& name, int w, int h, std::function<void(Canvas&)> draw) {
        recipes.push_back({"common/3/1/" + name + ".png", w, h, std::move(draw)});
    };
    for (int k = 1; k <= girl::kPencilCount; ++k) {
        tool("meibi" + num(k), 34, 150, [k](Canvas& canvas) { drawPencil(canvas, k); });
        tool("jiemao" + num(k), 30, 150,
             [k](Canvas& canvas) { drawWandHandle(canvas, girl::lashColour(k)); });
        tool("jiemaohe" + num(k), 48, 130, [k](Canvas& canvas) { drawMascaraTube(canvas, k); });
        // Unlike pencil tips, wand tips show the brush's colour, so each pairing of brush and
        // style needs its own picture: 4 * 6 = 24.
        for (int m = 1; m <= girl::kLashStyleCount; ++m)
            tool("yanjiemao" + num(k) + "_Y" + num(m), 36, 46,
                 [k, m](Canvas& canvas) { drawWandTip(canvas, k, m); });
    }
    for (int m = 1; m <= girl::kBrowShapeCount; ++m)
        tool("meibi_y" + num(m), 34, 40, [m](Canvas& canvas) { drawPencilTip(canvas, m); });
    for (int n = 1; n <= girl::kShadowCount; ++n)
        tool("yangyingshua" + num(n), 36, 40, [n](Canvas& canvas) { drawShadowBrushTip(canvas, n); });
    tool("yanyingshua", 30, 150, [](Canvas& canvas) { drawSlimBrush(canvas, kPink); });
    tool("yanyinghe", 210, 120, drawPalette);
    // The open and closed case share one size and the same wells, so swapping the pictures does
    // not make the case jump.
    tool("yanjinghe_kai", 170, 130, [](Canvas& canvas) { drawLensCase(canvas, true); });
    tool("yanjinghe_guan", 170, 130, [](Canvas& canvas) { drawLensCase(canvas, false); });
    tool("yanxian", 26, 150, drawLinerPen);
    for (int n = 1; n <= girl::kLipstickCount; ++n)
        tool("kouhong" + num(n), 40, 150, [n](Canvas& canvas) { drawLipstickTool(canvas, n); });
    for (int n = 1; n <= girl::kBlushCount; ++n) {
        tool("saihong" + num(n), 110, 110, [n](Canvas& canvas) { drawBlushBrush(canvas, n); });
        tool("saihonghe" + num(n), 130, 100, [n](Canvas& canvas) { drawCompact(canvas, n); });
    }
    tool("geli", 60, 130, [](Canvas& canvas) { drawBottle(canvas, hex(0xb8f0dd), kTeal, "P"); });
    tool("gelihe", 110, 110, [](Canvas& canvas) { drawBox(canvas, kTeal); });
    tool("cc", 56, 130, [](Canvas& canvas) { drawBottle(canvas, hex(0xebe0ff), kPurple, "CC"); });
    tool("cche", 110, 110, [](Canvas& canvas) { drawBox(canvas, kPurple); });
    // The three bottle states share one size too: full with the sponge on top, full without it,
    // and partly used with the sponge back and a sparkle.
    tool("daoju1", 90, 150, [](Canvas& canvas) { drawFoundationBottle(canvas, true, false); });
    tool("daoju2", 90, 150, [](Canvas& canvas) { drawFoundationBottle(canvas, false, false); });
    tool("daoju3", 90, 150, [](Canvas& canvas) { drawFoundationBottle(canvas, true, true); });
    tool("daoju9", 90, 64, drawSponge);
    tool("toufa", 130, 130, drawHairTool);

    recipes.push_back({"common/makeup/bg.png", 768, 1024, drawVanityRoom});
    recipes.push_back({"common/makeup/ui_bg.png", 768, 200, drawBarBack});
    // Short enough that the lists' tops stay under the bar's pulsing "next" button.
    recipes.push_back({"common/makeup/list_bg.png", 160, 560, drawListBack});
}

} // namespace content
