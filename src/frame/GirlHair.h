#pragma once

#include "fw/math/Color.h"

// The girls share one golden hair, hairstyle 1; the selection layout tints it per girl ("toufa" and
// "toufa_hou" of each "select_girl" in selectgirl.csb). Every scene that shows her own hair tints it the
// same, so that she keeps her hair colour from step to step.
namespace GirlHair {

// The hairstyle that is each girl's own hair.
constexpr int kOwnStyle = 1;

// Girl `girlNum`'s tint of the golden hair; white (none) for a number without a girl.
[[nodiscard]] fw::Color3B getTint(int girlNum);
// The tint for hairstyle `style` on girl `girlNum`: hers for her own hair, none for any other style.
[[nodiscard]] fw::Color3B getStyleTint(int girlNum, int style);

} // namespace GirlHair
