// Effects and overlays: stars, hint hands, backdrops, the banner strip, the ad marker, particle textures.
#include "pictures/Palette.h"
#include "pictures/Recipes.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace content {

using namespace palette;

namespace {

void drawTapRipples(Canvas& canvas, double cx, double cy) {
    cairo_t* cr = canvas.getContext();
    for (int i = 0; i < 2; ++i) {
        const double radius = 13.0 + 10.0 * i;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, radius, M_PI * 0.9, M_PI * 2.1);
        canvas.paintPath({{}, hex(0xffffff, 0.9 - 0.3 * i), 4.0});
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, radius, M_PI * 0.9, M_PI * 2.1);
        canvas.paintPath({{}, hex(0xffd23f, 0.8 - 0.3 * i), 2.0});
    }
}

} // namespace

void addEffectPictures(RecipeList& recipes) {
    recipes.push_back({"common/xingxing.png", 64, 64, [](Canvas& canvas) {
                           canvas.star(32, 34, 29, 13, 5, {kYellow, kYellowDark, 3});
                           canvas.star(32, 34, 15, 7, 5, {hex(0xfff3b0)});
                           canvas.circle(24, 24, 3.5, {kWhite});
                       }});
    // The tap hand is shown with its anchor (0.25, 0.7) on the target: the fingertip sits there.
    recipes.push_back({"common/head3.png", 130, 150, [](Canvas& canvas) {
                           drawPointingHand(canvas, 32.5, 45, -30, 96, HandPose::Pointing);
                       }});
    recipes.push_back({"common/head4.png", 130, 150, [](Canvas& canvas) {
                           drawTapRipples(canvas, 32.5, 45);
                           drawPointingHand(canvas, 32.5, 45, -30, 96, HandPose::Pressed);
                       }});
    // The drag hand is anchored at (0.35, 0) and turned 180 degrees by the game: drawn pointing down with the
    // fingertip on the bottom edge, it ends up pointing up.
    recipes.push_back({"common/head2.png", 116, 110, [](Canvas& canvas) {
                           drawPointingHand(canvas, 40.6, 108, 180, 100, HandPose::Pointing);
                       }});
    recipes.push_back({"common/hui.png", 64, 64, [](Canvas& canvas) { canvas.fillAll(hex(0x1e1a28, 0.6)); }});
    // Exactly 10 x 10: the game scales it by a tenth of the banner's size in points.
    recipes.push_back({"common/hei.png", 10, 10, [](Canvas& canvas) { canvas.fillAll(hex(0x000000)); }});
    // The game hangs the tag in the 15 points that its banner strip adds below the host's banner: taller,
    // the host's banner would cover it.
    recipes.push_back({"common/ads.png", 40, 15, [](Canvas& canvas) {
                           canvas.roundedRect(0.75, 0.75, 38.5, 13.5, 4, {kYellow, kInk, 1.5});
                           canvas.text("AD", 20, 7.75, 11, kInk);
                       }});
    recipes.push_back({"common/streak.png", 32, 32, [](Canvas& canvas) {
                           cairo_t* cr = canvas.getContext();
                           cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 32, 0);
                           cairo_pattern_add_color_stop_rgba(gradient, 0.0, 1, 1, 1, 0);
                           cairo_pattern_add_color_stop_rgba(gradient, 0.5, 1, 1, 1, 1);
                           cairo_pattern_add_color_stop_rgba(gradient, 1.0, 1, 1, 1, 0);
                           cairo_set_source(cr, gradient);
                           cairo_paint(cr);
                           cairo_pattern_destroy(gradient);
                       }});
    // Particle textures are white so that a particle's colour tints them.
    recipes.push_back({"particle/lizi_xing.png", 32, 32,
                       [](Canvas& canvas) { canvas.star(16, 17, 15, 6.5, 5, {kWhite}); }});
    recipes.push_back({"particle/lizi_yuan.png", 32, 32, [](Canvas& canvas) {
                           cairo_t* cr = canvas.getContext();
                           cairo_pattern_t* glow = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
                           cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 1);
                           cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 1, 1, 0.8);
                           cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0);
                           cairo_set_source(cr, glow);
                           cairo_paint(cr);
                           cairo_pattern_destroy(glow);
                       }});
    recipes.push_back({"particle/lizi_shanguang.png", 32, 32,
                       [](Canvas& canvas) { drawSparkle(canvas, 16, 16, 15, kWhite); }});
}

} // namespace content
