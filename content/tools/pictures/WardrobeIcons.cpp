/*
 * Draws the 100-unit tiles of the wardrobe lists. Zoomed icons paint the tile first, then let a
 * callback draw through a view while a clip is active, and finish with the rim. The saved cairo
 * state is restored before that rim, so neither the view nor the clip affects it.
 */
#include "pictures/WardrobeIcons.h"

#include "pictures/Palette.h"

namespace content {

using namespace palette;

void drawIconTile(Canvas& canvas) {
    // Drops whatever transform the canvas carries, so the tile is placed in plain icon
    // coordinates.
    cairo_identity_matrix(canvas.getContext());
    canvas.roundedRect(3, 3, kIconSize - 6, kIconSize - 6, 18, {kWhite, kPink, 4});
}

void drawZoomedIcon(Canvas& canvas, const girl::View& view, const Rgba& background,
                    const std::function<void(Canvas&)>& draw) {
    cairo_t* cr = canvas.getContext();
    drawIconTile(canvas);
    cairo_save(cr);
    canvas.roundedRect(5, 5, kIconSize - 10, kIconSize - 10, 16, {});
    cairo_new_path(cr);
    cairo_rectangle(cr, 6, 6, kIconSize - 12, kIconSize - 12);
    cairo_clip(cr);
    canvas.roundedRect(5, 5, kIconSize - 10, kIconSize - 10, 16, {background});
    girl::enterView(canvas, view);
    draw(canvas);
    cairo_restore(cr);
    canvas.roundedRect(3, 3, kIconSize - 6, kIconSize - 6, 18, {{}, kPink, 4});
}

void drawClearIcon(Canvas& canvas) {
    drawIconTile(canvas);
    canvas.circle(50, 50, 28, {{}, kRed, 8});
    canvas.line(31, 69, 69, 31, kRed, 8);
}

girl::View iconView(double cx, double cy, double zoom) {
    // At zoom 0.36 the icon spans about 277.8 view units, so half is 138.9 and a centre of (180,
    // 178) gives the corner (41.1, 39.1).
    const double half = kIconSize / 2.0 / zoom;
    return {cx - half, cy - half, zoom};
}

void drawHairIcon(Canvas& canvas, int style) {
    drawZoomedIcon(canvas, iconView(180, 178, 0.36), palette::kWhite, [style](Canvas& c) {
        girl::drawHairBack(c, style, 1.0);
        girl::drawBareHead(c, 1.0);
        girl::drawEyes(c, 12, 1.0);
        girl::drawHairFront(c, style, 1.0);
    });
}

} // namespace content
