#pragma once

#include "pictures/Canvas.h"

namespace content {

// Drawing pieces shared by several themes.

// A round button: a darker rim offset downwards (its flat shadow), the face, and a white ring.
void drawRoundBadge(Canvas& canvas, double cx, double cy, double radius, const Rgba& face, const Rgba& rim);
// A four-pointed sparkle.
void drawSparkle(Canvas& canvas, double cx, double cy, double radius, const Rgba& colour);
// A speech bubble with a plus in it, its body centred on (cx, cy).
void drawPlusBubble(Canvas& canvas, double cx, double cy, double size, const Rgba& bubble, const Rgba& plus);
// A pointing hand whose fingertip is at (tipX, tipY), the finger pointing `angle` degrees clockwise from
// straight up; `pressed` bends the finger a little, as at the bottom of a tap.
enum class HandPose { Pointing, Pressed };
void drawPointingHand(Canvas& canvas, double tipX, double tipY, double angle, double size, HandPose pose);
// A gear of `teeth` teeth with a hole, turned by `rotation` degrees.
void drawCog(Canvas& canvas, double cx, double cy, double radius, int teeth, double rotation,
             const Rgba& colour, const Rgba& hole);

// Every layer of a character is drawn on the character's canvas, so that layers stack when placed alike.
constexpr int kGirlWidth = 360;
constexpr int kGirlHeight = 720;
constexpr int kPrinceWidth = 360;
constexpr int kPrinceHeight = 760;

// An arm or leg: a line of `width` with an outline.
void drawLimb(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Rgba& colour,
              const Rgba& outline);

} // namespace content
