#pragma once

#include "painting/ZelkDrawClearManager.h"

// Adds the cover rule, a soft brush: a pixel at distance d from the stamp's centre moves towards the target
// by the weight u = (r − d) / r, held to 0 … 1 (so that the corners of a strip, beyond the radius, keep their
// pixels).
class ZelkDrawCoverManager : public ZelkDrawClearManager {
public:
    // Paints the working stamps by the cover rule; a brush of radius 0 changes nothing.
    void drawCoverData();

private:
    void onDrawCoverImage(const DrawRect& rect, int x, const Span& span, float radius);
};
