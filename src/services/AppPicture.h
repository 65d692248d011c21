#pragma once

#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"

// A downloaded picture of the catalogue, kept no larger than the slots show it, so that what a server sends
// cannot decide how much memory the catalogue holds.
class AppPicture {
public:
    // The picture fitted within maxSide × maxSide, proportions kept (at least one pixel a side); the picture
    // itself when it fits already. Each new pixel averages the pixels it covers, weighed by their opacity,
    // so that transparent pixels do not darken the edges.
    [[nodiscard]] static fw::RefPtr<fw::Image> fitWithin(fw::Image& picture, int maxSide);
};
