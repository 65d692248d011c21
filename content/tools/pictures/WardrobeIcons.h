#pragma once

#include "pictures/Canvas.h"
#include "pictures/GirlLooks.h"

#include <functional>

namespace content {

// The pictures of the wardrobe lists: square tiles of this size (the list gives each cell 1.28 times it).
constexpr int kIconSize = 100;

// The tile under every item picture: white with a pink rim.
void drawIconTile(Canvas& canvas);
// The clear icon that heads every list: an empty tile crossed out.
void drawClearIcon(Canvas& canvas);
// A view of the girl's canvas that puts (cx, cy) in the middle of an icon at `zoom`.
[[nodiscard]] girl::View iconView(double cx, double cy, double zoom);
// A tile showing the girl's canvas through `view`, clipped to the tile and on a `background`, with the rim
// drawn over it.
void drawZoomedIcon(Canvas& canvas, const girl::View& view, const Rgba& background,
                    const std::function<void(Canvas&)>& draw);
// A small head wearing hair style `style`.
void drawHairIcon(Canvas& canvas, int style);

} // namespace content
