#pragma once

#include "pictures/Canvas.h"

namespace content::girl {

// Every look of the girl is drawn in the coordinates of her full-length canvas (360 x 720, head centred on
// (180, 150), eyes on y = 160; see CharacterPictures.cpp). A picture that shows only a part of her, larger,
// maps that part onto its own pixels with `enterView`, so the same drawing lines up in every scene.
struct View {
    double left = 0.0; // the girl-canvas point drawn at the picture's top left corner
    double top = 0.0;
    double zoom = 1.0; // picture pixels per girl-canvas pixel
    // Outlines are drawn this much thinner than zoom alone would make them, so a large picture keeps a
    // delicate line.
    [[nodiscard]] double ink() const { return zoom > 1.0 ? 0.5 : 1.0; }
};

// The whole girl (every dress-up layer "4/3/…", the body and head of "4/1/").
constexpr View kFullView{0.0, 0.0, 1.0};
// The head alone ("4/1/tou" g): 180 x 190 around the head's centre.
constexpr int kHeadWidth = 180;
constexpr int kHeadHeight = 190;
constexpr View kHeadView{90.0, 55.0, 1.0};
// The make-up step's large face ("3/3/tou" g and every painted make-up layer, the eyes "3/3/tongkong" n):
// the head view three times as large, so the face captured there maps onto "4/1/tou" g.
constexpr int kFaceWidth = 540;
constexpr int kFaceHeight = 570;
constexpr View kFaceView{90.0, 55.0, 3.0};
// The make-up step's portrait (body, clothes, hair, towel): head and shoulders three times as large.
constexpr int kPortraitWidth = 720;
constexpr int kPortraitHeight = 900;
constexpr View kPortraitView{60.0, 30.0, 3.0};

// Sets the canvas's transform to the view; drawing then uses girl-canvas coordinates.
void enterView(Canvas& canvas, const View& view);

// Eye centres and half sizes on the girl's canvas.
constexpr double kLeftEyeX = 150.0;
constexpr double kRightEyeX = 210.0;
constexpr double kEyeY = 160.0;

constexpr int kEyeCount = 12;
constexpr int kBrowShapeCount = 6;
constexpr int kPencilCount = 4;
constexpr int kLashStyleCount = 6;
constexpr int kLashBrushCount = 4;
constexpr int kShadowCount = 12;
constexpr int kLinerCount = 12; // liner 12 is the bare lid's fine natural line
constexpr int kBlushCount = 6;
constexpr int kLipstickCount = 11; // "3/3/zui12.png" is the bare lips' own tint
constexpr int kHairCount = 10;

// The head without eyes, brows or make-up: ears, face, nose, natural lips.
void drawBareHead(Canvas& canvas, double ink);
// Eyes `style` (1 … 12; 12 is the eyes she has at the start).
void drawEyes(Canvas& canvas, int style, double ink);
// Brows of pencil `pencil` (1 … 4, the colour) with tip `shape` (1 … 6).
void drawBrows(Canvas& canvas, int pencil, int shape);
// Lashes of brush `brush` (1 … 4, the colour) in style `style` (1 … 6).
void drawLashes(Canvas& canvas, int brush, int style);
// Colour 0 (style 0 for lashes) is the bare layer the painting starts from: a faint natural touch.
void drawShadow(Canvas& canvas, int colour);
void drawLiner(Canvas& canvas, int style);
void drawBlush(Canvas& canvas, int colour);
void drawLipstick(Canvas& canvas, int colour);
// Hair `style` (1 … 10): the part behind the head and the part in front of it.
void drawHairBack(Canvas& canvas, int style, double ink);
void drawHairFront(Canvas& canvas, int style, double ink);

// The face every girl has before the make-up step ("4/1/tou" g, and her selection picture): the head, then
// its eyes with their lashes and brows, which a blink hides.
void drawStartingHead(Canvas& canvas, double ink);
void drawStartingEyes(Canvas& canvas, double ink);

// Colours of the numbered items, shown again on their tools and icons.
Rgba pencilColour(int pencil);
Rgba lashColour(int brush);
Rgba shadowColour(int colour);
Rgba linerColour(int style);
Rgba blushColour(int colour);
Rgba lipstickColour(int colour);
Rgba hairColour(int style);
Rgba eyeColour(int style);

// The three girls of the selection wear one golden hair, each tinted by the selection layout
// (selectgirl.csb, the colour of her "toufa" and "toufa_hou"); a care step's picture of girl `girl` (1 … 3)
// draws her hair in `colour` tinted as hers.
constexpr int kGirlCount = 3;
Rgba inGirlHair(const Rgba& colour, int girl);

} // namespace content::girl
