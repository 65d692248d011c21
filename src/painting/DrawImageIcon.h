#pragma once

#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"

#include <string>

// A picture of the painting engine's registries, by the file it was loaded from.
struct DrawImageIcon {
    std::string name;
    fw::RefPtr<fw::Image> image;
};
