#pragma once

#include "pictures/Canvas.h"

#include <functional>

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

// Pieces that furnish the upper walls, which tall screens show above the scenes (the backgrounds are scaled
// to cover the window, so a 9:19.5 phone shows the whole height of the middle 470 columns).
// A moulding along the top of the wall, from y = 0 to `depth`.
void drawCornice(Canvas& canvas, double depth, const Rgba& colour, const Rgba& dark);
// A lamp hanging on a cord from the ceiling, its shade's top at `shadeY`.
void drawPendantLamp(Canvas& canvas, double x, double shadeY, double width, const Rgba& shade,
                     const Rgba& dark);
// A chandelier of `arms` candle arms hanging from the ceiling, its bowl centred on (x, y).
void drawChandelier(Canvas& canvas, double x, double y, double width, int arms);
// A picture frame with a mat; `inside` draws the picture in the mat's box (x, y, w, h).
void drawPictureFrame(Canvas& canvas, double x, double y, double w, double h, const Rgba& frame,
                      const Rgba& dark, const std::function<void(double, double, double, double)>& inside);

// Every layer of a character is drawn on the character's canvas, so that layers stack when placed alike.
constexpr int kGirlWidth = 360;
constexpr int kGirlHeight = 720;
constexpr int kPrinceWidth = 360;
constexpr int kPrinceHeight = 760;

// An arm or leg: a line of `width` with an outline.
void drawLimb(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Rgba& colour,
              const Rgba& outline);

} // namespace content
