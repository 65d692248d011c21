// The privacy-consent dialog, its buttons and link, and the home scene's small policy buttons.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/TextContrast.h"

#include <algorithm>

namespace content {

using namespace palette;

namespace {

// The shield is centred on (cx, cy) with size as its full height and 0.8 of that as its width, so
// at size 64 it is 51.2 wide. The outline runs clockwise from the top point. The tick goes on
// after the fill and would vanish unless mark contrasts with colour.
void drawShield(Canvas& canvas, double cx, double cy, double size, const Rgba& colour, const Rgba& mark) {
    cairo_t* cr = canvas.getContext();
    const double w = size * 0.8;
    const double h = size;
    cairo_move_to(cr, cx, cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy - h / 3);
    cairo_curve_to(cr, cx + w / 2, cy + h * 0.1, cx + w * 0.3, cy + h * 0.35, cx, cy + h / 2);
    cairo_curve_to(cr, cx - w * 0.3, cy + h * 0.35, cx - w / 2, cy + h * 0.1, cx - w / 2, cy - h / 3);
    cairo_close_path(cr);
    canvas.paintPath({colour});
    canvas.line(cx - w * 0.2, cy, cx - w * 0.03, cy + h * 0.16, mark, size * 0.1);
    canvas.line(cx - w * 0.03, cy + h * 0.16, cx + w * 0.24, cy - h * 0.14, mark, size * 0.1);
}

void drawPill(Canvas& canvas, int width, int height, const Rgba& face, const Rgba& rim,
              const std::string& label, double fontSize) {
    // Both slabs are 10 shorter than the picture and the rim sits 5 lower than the face, which
    // leaves a lip showing below. For height 90 the face covers y 3 to 83 and the rim 8 to 88.
    const double h = height - 10;
    canvas.roundedRect(3, 8, width - 6, h, h / 2, {rim});
    canvas.roundedRect(3, 3, width - 6, h, h / 2, {face, kWhite, 4});
    // The label is placed on the middle of the face, y = 43 for height 90, not on the picture's
    // middle. Its outline is 0.14 of the font size, 5.6 at 40, but at least 4.
    canvas.text(label, width / 2.0, 3 + h / 2, fontSize, kWhite, FontWeight::Bold, readableOn(rim, kWhite),
                std::max(4.0, fontSize * 0.14));
}

void drawDialog(Canvas& canvas) {
    canvas.roundedRect(8, 16, 584, 696, 40, {hex(0x000000, 0.15)});
    canvas.roundedRect(8, 8, 584, 696, 40, {kWhite, kPink, 8});
    canvas.roundedRect(40, 36, 520, 100, 30, {kPinkPale});
    drawShield(canvas, 150, 86, 64, kPurple, kWhite);
    // The second argument must stay the colour of the band painted behind the title, because the
    // contrast is judged against it.
    canvas.text("Privacy", 330, 86, 54, readableOn(kPinkDark, kPinkPale));
    // Line breaks are set by hand for this panel and font size, so new wording needs new breaks.
    // The last line quotes the label of the Agree button.
    canvas.text("Welcome to the salon!\n\n"
                "Before you play, please read\n"
                "our Privacy Policy. It tells you\n"
                "what we collect and how we\n"
                "keep it safe.\n\n"
                "Tap Agree to start playing.",
                300, 330, 30, kInk, FontWeight::Regular);
}

} // namespace

void addConsentPictures(RecipeList& recipes) {
    recipes.push_back({"yinsizhengce_res/di.png", 600, 720, drawDialog});
    // The size is given twice, once for the canvas and once for the pill, and the two must match.
    recipes.push_back({"yinsizhengce_res/agree.png", 230, 90,
                       [](Canvas& canvas) { drawPill(canvas, 230, 90, kGreen, kGreenDark, "Agree", 40); }});
    recipes.push_back({"yinsizhengce_res/disagree.png", 230, 90,
                       [](Canvas& canvas) { drawPill(canvas, 230, 90, kGrey, kGreyDark, "Disagree", 36); }});
    recipes.push_back({"yinsizhengce_res/lianjie.png", 400, 50, [](Canvas& canvas) {
                           canvas.text("Read the Privacy Policy", 200, 22, 26, kBlue, FontWeight::Bold);
                           // The underline is not measured from the text: it reaches 174 either
                           // side of x = 200, so a new label or font size needs new ends.
                           canvas.line(26, 42, 374, 42, kBlue, 3);
                       }});
    // The home scene's policy button (tag 2) and the two variants it keeps hidden.
    recipes.push_back({"yinsizhengce/yinsi_btn.png", 150, 60, [](Canvas& canvas) {
                           canvas.roundedRect(3, 7, 144, 50, 25, {kPurpleDark});
                           canvas.roundedRect(3, 3, 144, 50, 25, {kPurple, kWhite, 3});
                           drawShield(canvas, 28, 28, 28, kWhite, kPurple);
                           // The label is centred at x = 90 rather than 75 to leave room for the
                           // shield, which ends near x = 39.
                           canvas.text("Privacy", 90, 28, 21, kWhite, FontWeight::Bold,
                                       readableOn(kPurple, kWhite), 3);
                       }});
    recipes.push_back({"yinsizhengce/yinsi_heng.png", 240, 50, [](Canvas& canvas) {
                           canvas.roundedRect(3, 3, 234, 44, 22, {kPurple, kWhite, 3});
                           canvas.text("Privacy Policy", 120, 25, 24, kWhite, FontWeight::Bold,
                                       readableOn(kPurple, kWhite), 3);
                       }});
    recipes.push_back({"yinsizhengce/yinsi_wenzi.png", 200, 40, [](Canvas& canvas) {
                           canvas.text("Privacy Policy", 100, 18, 22, kPurpleDark);
                           canvas.line(14, 34, 186, 34, kPurpleDark, 2);
                       }});
}

} // namespace content
