#pragma once

#include "pictures/Canvas.h"

#include <string>

namespace content {

// The made-up apps the cross-promotion pictures advertise: the more-games button's cycling icons and the
// sample catalogue's icons and activity banners.
constexpr int kAppIconCount = 12;

// The app's display name, for the sample catalogue.
[[nodiscard]] std::string getAppIconName(int index);
// Draws app `index` (0 to kAppIconCount − 1) as a rounded-square store icon filling the canvas.
void drawAppIcon(Canvas& canvas, int index);
// A wide activity banner of the app: its icon, its name and a "Play now" ribbon.
void drawAppBanner(Canvas& canvas, int index);

} // namespace content
