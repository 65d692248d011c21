#pragma once

#include "pictures/Canvas.h"
#include "pictures/Recipes.h"

#include <functional>
#include <string>

namespace content {

// A care scene's girl is drawn on one big canvas, but each layer is written as its own tight picture, a
// window cut out of that canvas, so that the layers' boxes (which the tools hit-test) are only as large as
// what they show. A layout puts a window's picture at its centre: (x + w / 2, y + h / 2) in canvas pixels,
// y down, from the canvas origin the layout places the girl at.
struct Window {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Pushes a recipe that draws with `draw` in canvas coordinates and keeps what falls inside `window`.
void addWindowPicture(RecipeList& recipes, const std::string& name, const Window& window,
                      std::function<void(Canvas&)> draw);

// Pieces shared by the facial and spa pictures.
void drawWaterDrop(Canvas& canvas, double cx, double cy, double height);
void drawBubble(Canvas& canvas, double cx, double cy, double radius);
// A folded towel, seen slightly from above, in `colour`.
void drawFoldedTowel(Canvas& canvas, double x, double y, double w, double h, const Rgba& colour,
                     const Rgba& dark);
// A bottle with a cap and a label, its body from (x, y) of w × h.
void drawBottle(Canvas& canvas, double x, double y, double w, double h, const Rgba& body, const Rgba& dark,
                const Rgba& cap, const Rgba& label);
// A round jar with a lid, the body from (x, y) of w × h.
void drawJar(Canvas& canvas, double x, double y, double w, double h, const Rgba& body, const Rgba& dark,
             const Rgba& lid);
// An open hand seen from the palm side, the wrist at (wristX, wristY), the fingers pointing `angle` degrees
// clockwise from straight up, `size` the hand's length.
void drawOpenHand(Canvas& canvas, double wristX, double wristY, double angle, double size);

} // namespace content
