/*
 * Picks the hair tint for a girl and hairstyle from a small table, with white as the fallback.
 */
#include "frame/GirlHair.h"

#include <iterator>

namespace {

const fw::Color3B kTints[] = {{255, 255, 255}, {150, 96, 80}, {255, 140, 110}};

} // namespace

fw::Color3B GirlHair::getTint(int girlNum) {
    // Girls count from 1: 1 to 3 read rows 0 to 2.
    if (girlNum < 1 || girlNum > static_cast<int>(std::size(kTints))) return fw::Color3B(255, 255, 255);
    return kTints[girlNum - 1];
}

fw::Color3B GirlHair::getStyleTint(int girlNum, int style) {
    return style == kOwnStyle ? getTint(girlNum) : fw::Color3B(255, 255, 255);
}
