#include "TestNodes.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/Avx2Kernels.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/scene/SceneRendering.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace fw {
namespace {

using testing::Harness;

// Straight-alpha RGBA of one pixel (rows top first), unpremultiplied by the surface.
struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const Surface& s, int x, int y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
                                                            y * s.getStrideBytes());
    uint32_t p = row[x];
    return Rgba{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
}

::testing::AssertionResult isColor(const Surface& s, int x, int y, Rgba want, int tolerance = 0) {
    Rgba got = pixelAt(s, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b << "," << got.a
           << " (premultiplied), want " << want.r << "," << want.g << "," << want.b << "," << want.a;
}

RefPtr<Image> solidImage(int w, int h, Rgba c) {
    RefPtr<Image> image = Image::create();
    image->initWithSize(w, h);
    for (int i = 0; i < w * h; ++i) {
        uint8_t* p = image->getData() + i * 4;
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
    }
    return image;
}

void setPixel(Image& image, int x, int y, Rgba c) {
    uint8_t* p = image.getData() + (y * image.getWidth() + x) * 4;
    p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
}

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// 4 × 4: red top left, green top right, blue bottom left, white bottom right.
RefPtr<Image> quadrantPicture() {
    RefPtr<Image> quadrants = solidImage(4, 4, kWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            setPixel(*quadrants, x, y, kRed);
            setPixel(*quadrants, x + 2, y, kGreen);
            setPixel(*quadrants, x, y + 2, kBlue);
        }
    return quadrants;
}

using test_nodes::ClipNode;
using test_nodes::FillNode;

class RendererGeometry : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;
    Harness harness{Size(kW, kH)};
    Renderer renderer;
    Surface target{kW, kH};

    Sprite* addSprite(const Image& image, Vec2 position, Vec2 anchor = Vec2(0, 0)) {
        Sprite* sprite = Sprite::createWithImage(image);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        harness.scene()->addChild(sprite);
        return sprite;
    }
    const Surface& draw() {
        fw::renderFrame(renderer, *harness.scene(), target);
        return target;
    }
};

TEST_F(RendererGeometry, PicturePixelsLandWithRowsFlipped) {
    // 3 × 2 picture: top row red green blue, bottom row white, at world (10, 20) by its bottom-left corner.
    RefPtr<Image> image = solidImage(3, 2, kWhite);
    setPixel(*image, 0, 0, kRed);
    setPixel(*image, 1, 0, kGreen);
    setPixel(*image, 2, 0, kBlue);
    addSprite(*image, Vec2(10, 20));
    const Surface& s = draw();
    // World rows 20..22 are device rows 26..28 (48 - 22 = 26 holds the picture's top row).
    EXPECT_TRUE(isColor(s, 10, 26, kRed));
    EXPECT_TRUE(isColor(s, 11, 26, kGreen));
    EXPECT_TRUE(isColor(s, 12, 26, kBlue));
    EXPECT_TRUE(isColor(s, 10, 27, kWhite));
    EXPECT_TRUE(isColor(s, 12, 27, kWhite));
    EXPECT_TRUE(isColor(s, 9, 26, kBlack));
    EXPECT_TRUE(isColor(s, 13, 27, kBlack));
    EXPECT_TRUE(isColor(s, 10, 25, kBlack));
    EXPECT_TRUE(isColor(s, 10, 28, kBlack));
}

TEST_F(RendererGeometry, AnchorAndScalePlaceTheCentre) {
    Sprite* sprite = addSprite(*solidImage(4, 4, kRed), Vec2(30, 20), Vec2(0.5f, 0.5f));
    sprite->setScale(3.0f); // 12 × 12 points centred on (30, 20): device x 24..36, rows 22..34
    const Surface& s = draw();
    EXPECT_TRUE(isColor(s, 30, 28, kRed));
    // The edge pixels take the edge texels' colour; the next ones are untouched.
    EXPECT_TRUE(isColor(s, 24, 22, kRed));
    EXPECT_TRUE(isColor(s, 35, 33, kRed));
    EXPECT_TRUE(isColor(s, 23, 28, kBlack));
    EXPECT_TRUE(isColor(s, 36, 28, kBlack));
    EXPECT_TRUE(isColor(s, 30, 21, kBlack));
    EXPECT_TRUE(isColor(s, 30, 34, kBlack));
}

TEST_F(RendererGeometry, PositiveRotationTurnsClockwise) {
    // A 10 × 2 bar pointing right from its left end, turned 90° clockwise, points down the screen.
    Sprite* sprite = addSprite(*solidImage(10, 2, kRed), Vec2(30, 30), Vec2(0, 0.5f));
    sprite->setRotation(90.0f);
    const Surface& s = draw();
    // Device (30, 18) is world (30, 30); downwards on screen is rows 18..27, columns 29 and 30.
    EXPECT_TRUE(isColor(s, 30, 18, kRed));
    EXPECT_TRUE(isColor(s, 29, 27, kRed));
    EXPECT_TRUE(isColor(s, 30, 28, kBlack));
    EXPECT_TRUE(isColor(s, 31, 24, kBlack));
    EXPECT_TRUE(isColor(s, 35, 18, kBlack)); // where the unrotated bar would be
    EXPECT_TRUE(isColor(s, 30, 12, kBlack)); // counter-clockwise would point up
}

TEST_F(RendererGeometry, OpacityTintAndFlip) {
    RefPtr<Image> halves = solidImage(4, 2, kRed);
    setPixel(*halves, 2, 0, kBlue);
    setPixel(*halves, 3, 0, kBlue);
    setPixel(*halves, 2, 1, kBlue);
    setPixel(*halves, 3, 1, kBlue);
    Sprite* flipped = addSprite(*halves, Vec2(2, 40));
    flipped->setFlippedX(true);
    Sprite* faded = addSprite(*solidImage(2, 2, kWhite), Vec2(20, 40));
    faded->setOpacity(128);
    Sprite* tinted = addSprite(*solidImage(2, 2, kWhite), Vec2(30, 40));
    tinted->setColor(Color3B(255, 0, 128));
    Sprite* both = addSprite(*solidImage(2, 2, kWhite), Vec2(40, 40));
    both->setColor(Color3B(0, 200, 0));
    both->setOpacity(102);
    const Surface& s = draw();
    const int row = kH - 41;
    EXPECT_TRUE(isColor(s, 2, row, kBlue));
    EXPECT_TRUE(isColor(s, 3, row, kBlue));
    EXPECT_TRUE(isColor(s, 4, row, kRed));
    EXPECT_TRUE(isColor(s, 5, row, kRed));
    // Half opacity over black: premultiplied white at 128.
    EXPECT_TRUE(isColor(s, 20, row, Rgba{128, 128, 128, 255}));
    EXPECT_TRUE(isColor(s, 30, row, Rgba{255, 0, 128, 255}));
    EXPECT_TRUE(isColor(s, 40, row, Rgba{0, 80, 0, 255}));
}

TEST_F(RendererGeometry, ClipAndTextureRect) {
    Sprite* part = addSprite(*quadrantPicture(), Vec2(40, 10));
    part->setTextureRect(Rect(2, 0, 2, 2)); // the green top-right quadrant only
    ClipNode* clip = ClipNode::create(Rect(0, 0, 10, 10));
    harness.scene()->addChild(clip);
    clip->addChild(FillNode::create(Size(30, 30), Color4B(255, 255, 0, 255)));
    const Surface& s = draw();
    EXPECT_TRUE(isColor(s, 40, kH - 12, kGreen));
    EXPECT_TRUE(isColor(s, 41, kH - 11, kGreen));
    EXPECT_TRUE(isColor(s, 42, kH - 11, kBlack));
    EXPECT_TRUE(isColor(s, 40, kH - 10, kBlack));
    EXPECT_TRUE(isColor(s, 0, kH - 1, Rgba{255, 255, 0, 255}));
    EXPECT_TRUE(isColor(s, 9, kH - 10, Rgba{255, 255, 0, 255}));
    EXPECT_TRUE(isColor(s, 10, kH - 10, kBlack));
    EXPECT_TRUE(isColor(s, 9, kH - 11, kBlack));
}

TEST_F(RendererGeometry, ClipEdgesFollowPixelCentres) {
    // Clip edges at x 10.5 and 20.5 and a top at world 30.5 (device 17.5): centres on the left or top edge
    // are inside, on the right or bottom edge outside.
    ClipNode* clip = ClipNode::create(Rect(10.5f, 5.25f, 10, 25.25f));
    harness.scene()->addChild(clip);
    clip->addChild(FillNode::create(Size(64, 48), Color4B(255, 255, 0, 255)));
    const Surface& s = draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 17 && y < 43;
            ASSERT_TRUE(isColor(s, x, y, inside ? Rgba{255, 255, 0, 255} : kBlack));
        }
}

TEST_F(RendererGeometry, ClearColourAndRotatedFill) {
    renderer.setClearColor(Color4B(0, 0, 255, 255));
    FillNode* fill = FillNode::create(Size(10, 10), Color4B(255, 0, 0, 255));
    fill->setAnchorPoint(Vec2(0.5f, 0.5f));
    fill->setPosition(Vec2(32, 24));
    fill->setRotation(45.0f);
    harness.scene()->addChild(fill);
    const Surface& s = draw();
    EXPECT_TRUE(isColor(s, 32, 24, kRed));
    EXPECT_TRUE(isColor(s, 32, 19, kRed));  // a corner of the diamond points up
    EXPECT_TRUE(isColor(s, 27, 19, kBlue)); // the unrotated square's corner is empty
    EXPECT_TRUE(isColor(s, 0, 0, kBlue));
    // Hard edges: nothing in between.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba p = pixelAt(s, x, y);
            ASSERT_TRUE((p.r == 255 && p.b == 0) || (p.r == 0 && p.b == 255)) << x << ", " << y;
        }
}

TEST_F(RendererGeometry, PictureCoveringTheWindowShowsItsOwnEdgePixels) {
    // A 32 × 24 gradient scaled by 2 covers the 64 × 48 window exactly.
    RefPtr<Image> gradient = Image::create();
    gradient->initWithSize(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(*gradient, x, y, Rgba{40 + 6 * x, 30 + 8 * y, 200, 255});
    renderer.setClearColor(Color4B(255, 0, 255, 255));
    Sprite* background = addSprite(*gradient, Vec2(32, 24), Vec2(0.5f, 0.5f));
    background->setScale(2.0f);
    const Surface& s = draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba p = pixelAt(s, x, y);
            ASSERT_EQ(p.a, 255) << x << ", " << y;
            ASSERT_EQ(p.b, 200) << x << ", " << y; // no magenta clear colour mixed in
        }
    // The outermost pixels sample a quarter texel inside the picture: the corner texels themselves.
    EXPECT_TRUE(isColor(s, 0, 0, Rgba{40, 30, 200, 255}));
    EXPECT_TRUE(isColor(s, kW - 1, 0, Rgba{40 + 6 * 31, 30, 200, 255}));
    EXPECT_TRUE(isColor(s, 0, kH - 1, Rgba{40, 30 + 8 * 23, 200, 255}));
    EXPECT_TRUE(isColor(s, kW - 1, kH - 1, Rgba{40 + 6 * 31, 30 + 8 * 23, 200, 255}));
}

// ---- coverage: a device pixel is drawn exactly when its centre lies in the quad

// A uniform 10 × 10 picture scaled and placed; the pixels inside `covered` must all be `inside`, every other
// pixel must keep the clear colour.
struct EdgeCase {
    const char* name;
    int windowWidth, windowHeight;
    Rgba colour;
    float scaleX, scaleY;
    Vec2 anchor, position;
    int x1, y1, x2, y2;
    Rgba inside;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

const Rgba kClearBlue{0, 0, 255, 255};
const Rgba kHalfWhite{255, 255, 255, 128};
const Rgba kHalfWhiteOverBlue{128, 128, 255, 255};

class RendererEdges : public ::testing::TestWithParam<EdgeCase> {
protected:
    Harness harness{Size(float(GetParam().windowWidth), float(GetParam().windowHeight))};
};

TEST_P(RendererEdges, CoversExactlyThePixelsWhoseCentreIsInside) {
    const EdgeCase& c = GetParam();
    Sprite* sprite = Sprite::createWithImage(*solidImage(10, 10, c.colour));
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(c.position);
    sprite->setScale(c.scaleX, c.scaleY);
    harness.scene()->addChild(sprite);
    Renderer renderer;
    renderer.setClearColor(Color4B(0, 0, 255, 255));
    Surface target(c.windowWidth, c.windowHeight);
    fw::renderFrame(renderer, *harness.scene(), target);
    for (int y = 0; y < c.windowHeight; ++y)
        for (int x = 0; x < c.windowWidth; ++x) {
            const bool in = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
            ASSERT_TRUE(isColor(target, x, y, in ? c.inside : kClearBlue));
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererEdges,
    ::testing::Values(
        // The black banner strip across a 1080-wide window, by its top centre at the top of the window.
        EdgeCase{"banner", 1080, 120, kBlack, 108, 5, Vec2(0.5f, 1), Vec2(540, 120), 0, 0, 1080, 50, kBlack},
        // Edges through pixel centres: left and top edges take them, right and bottom edges do not.
        EdgeCase{"half_pixel_edges", 1080, 120, kBlack, 100, 5, Vec2(0, 1), Vec2(40.5f, 119.5f), 40, 0, 1040,
                 50, kBlack},
        EdgeCase{"edges_before_centres", 1080, 120, kBlack, 100, 5, Vec2(0, 1), Vec2(40.3f, 110.8f), 40, 9,
                 1040, 59, kBlack},
        EdgeCase{"edges_after_centres", 1080, 120, kBlack, 100, 5, Vec2(0, 1), Vec2(40.7f, 110.2f), 41, 10,
                 1041, 60, kBlack},
        // Negative scales flip: the same rule on the mirrored quad.
        EdgeCase{"flipped", 1080, 120, kBlack, -100, -5, Vec2(0.5f, 0.5f), Vec2(540.5f, 60), 40, 35, 1040, 85,
                 kBlack},
        EdgeCase{"half_transparent", 1080, 120, kHalfWhite, 100, 5, Vec2(0, 1), Vec2(40.5f, 119.5f), 40, 0,
                 1040, 50, kHalfWhiteOverBlue},
        EdgeCase{"covers_window", 60, 80, kBlack, 6, 8, Vec2(0.5f, 0.5f), Vec2(30, 40), 0, 0, 60, 80,
                 kBlack}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Where a device pixel centre lies in a node's space.
Vec2 centreInNode(const Node& node, int x, int y, int windowHeight) {
    const AffineTransform toNode = node.getNodeToWorldTransform().inverted();
    return toNode.apply(Vec2(x + 0.5f, float(windowHeight) - (y + 0.5f)));
}

struct TurnedSquare {
    bool fill;
    float rotation;
    Vec2 position;
};

// A 30 × 30 opaque square, turned: every pixel is the square's colour or untouched, every centre inside by
// more than 1/100 pixel is drawn and every centre as far outside is not, and the drawn count is the area give
// or take less than a quarter of the perimeter.
TEST(RendererCoverage, TurnedOpaqueSquaresHaveHardEdges) {
    constexpr int kW = 64, kH = 64;
    Harness harness{Size(kW, kH)};
    const TurnedSquare cases[] = {{false, 15, Vec2(32, 32)},        {false, 30, Vec2(31.3f, 32.6f)},
                                  {false, 45, Vec2(32.5f, 31.5f)},  {false, -63.4f, Vec2(30.9f, 33.1f)},
                                  {false, 90, Vec2(32.5f, 32.25f)}, {true, 22.5f, Vec2(32.2f, 31.7f)},
                                  {true, 45, Vec2(32, 32)},         {true, 101, Vec2(33.4f, 30.8f)}};
    for (const TurnedSquare& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.fill ? "fill" : "sprite") << " at " << c.rotation << "°");
        harness.scene()->removeAllChildren();
        Node* square = nullptr;
        float scale = 1;
        if (c.fill) {
            square = FillNode::create(Size(30, 30), Color4B(255, 0, 0, 255));
        } else {
            square = Sprite::createWithImage(*solidImage(10, 10, kRed));
            scale = 3;
        }
        square->setAnchorPoint(Vec2(0.5f, 0.5f));
        square->setPosition(c.position);
        square->setScale(scale);
        square->setRotation(c.rotation);
        harness.scene()->addChild(square);
        Renderer renderer;
        renderer.setClearColor(Color4B(0, 0, 255, 255));
        Surface target(kW, kH);
        fw::renderFrame(renderer, *harness.scene(), target);
        const float side = square->getContentSize().width;
        const float margin = 0.01f / scale;
        int drawn = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgba p = pixelAt(target, x, y);
                const bool red = p.r == 255 && p.g == 0 && p.b == 0 && p.a == 255;
                ASSERT_TRUE(red || (p.r == 0 && p.g == 0 && p.b == 255 && p.a == 255)) << x << ", " << y;
                drawn += red;
                const Vec2 q = centreInNode(*square, x, y, kH);
                const float d = std::min(std::min(q.x, side - q.x), std::min(q.y, side - q.y));
                if (d > margin) {
                    ASSERT_TRUE(red) << x << ", " << y;
                }
                if (d < -margin) {
                    ASSERT_FALSE(red) << x << ", " << y;
                }
            }
        EXPECT_LT(std::abs(drawn - 900), 30) << drawn;
    }
}

struct SharedEdgeCase {
    float rotation;
    float scale;
    Vec2 offset;
};

// Three half-transparent white squares in an L, sharing edges: every pixel is drawn at most once, every
// pixel whose centre lies inside the L is drawn (along the shared edges too), none outside it, and the drawn
// count is the area give or take less than a quarter of the perimeter.
TEST(RendererCoverage, SpritesSharingAnEdgeLeaveNoSeamAndNoOverlap) {
    constexpr int kW = 96, kH = 96;
    Harness harness{Size(kW, kH)};
    RefPtr<Texture> white = Texture::createWithImage(*solidImage(10, 10, kWhite));
    // Offsets from the window's centre, where the L's centre goes.
    const SharedEdgeCase cases[] = {{0, 2.0f, Vec2(0, 0)},        {0, 2.37f, Vec2(0.3f, -0.4f)},
                                    {90, 2.5f, Vec2(0.5f, 0.5f)}, {180, 1.9f, Vec2(0.2f, 0.7f)},
                                    {30, 2.2f, Vec2(0.3f, 0.6f)}, {-17.5f, 2.6f, Vec2(-0.3f, 0.1f)},
                                    {45, 2.0f, Vec2(0, 0)}};
    for (const SharedEdgeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turned " << c.rotation << "°, scale " << c.scale);
        harness.scene()->removeAllChildren();
        Node* group = Node::create();
        group->setContentSize(Size(20, 20));
        group->setAnchorPoint(Vec2(0.5f, 0.5f));
        group->setPosition(Vec2(kW / 2.0f, kH / 2.0f) + c.offset);
        group->setScale(c.scale);
        group->setRotation(c.rotation);
        harness.scene()->addChild(group);
        for (Vec2 at : {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)}) {
            Sprite* piece = Sprite::createWithTexture(white.get());
            piece->setAnchorPoint(Vec2(0, 0));
            piece->setPosition(at);
            piece->setOpacity(128);
            group->addChild(piece);
        }
        Renderer renderer;
        Surface target(kW, kH);
        fw::renderFrame(renderer, *harness.scene(), target);
        const float margin = 0.01f / c.scale;
        int drawn = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgba p = pixelAt(target, x, y);
                const bool once = p.r == 128 && p.g == 128 && p.b == 128;
                ASSERT_TRUE(once || (p.r == 0 && p.g == 0 && p.b == 0)) << x << ", " << y;
                drawn += once;
                const Vec2 q = centreInNode(*group, x, y, kH);
                auto inside = [&](float x1, float y1, float x2, float y2, float m) {
                    return q.x > x1 + m && q.x < x2 - m && q.y > y1 + m && q.y < y2 - m;
                };
                if (inside(0, 0, 20, 10, margin) || inside(0, 0, 10, 20, margin)) {
                    ASSERT_TRUE(once) << x << ", " << y;
                }
                if (!inside(0, 0, 20, 10, -margin) && !inside(0, 0, 10, 20, -margin)) {
                    ASSERT_FALSE(once) << x << ", " << y;
                }
            }
        const float area = 300 * c.scale * c.scale;
        EXPECT_LT(std::abs(drawn - area), 80 * c.scale / 4) << drawn;
    }
}

struct SubRectCase {
    float scale;
    float rotation;
    bool flipped;
};

// The green quadrant of a picture whose other quadrants are red, blue and white, magnified, turned and
// flipped: every pixel is exactly green or untouched, and the green ones make the quad's area give or take
// half its perimeter.
TEST(RendererCoverage, TextureRectDoesNotBleed) {
    constexpr int kW = 64, kH = 64;
    Harness harness{Size(kW, kH)};
    RefPtr<Image> quadrants = quadrantPicture();
    const SubRectCase cases[] = {{5.5f, 0, false}, {7.3f, 0, true}, {6.1f, 30, false}, {5.2f, -70, true}};
    for (const SubRectCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", turned " << c.rotation << "°");
        harness.scene()->removeAllChildren();
        Sprite* part = Sprite::createWithImage(*quadrants);
        part->setTextureRect(Rect(2, 0, 2, 2));
        part->setPosition(Vec2(32.3f, 31.6f));
        part->setScale(c.scale);
        part->setRotation(c.rotation);
        part->setFlippedX(c.flipped);
        harness.scene()->addChild(part);
        Renderer renderer;
        Surface target(kW, kH);
        fw::renderFrame(renderer, *harness.scene(), target);
        int green = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool isGreen = isColor(target, x, y, kGreen);
                ASSERT_TRUE(isGreen || isColor(target, x, y, kBlack)) << pixelAt(target, x, y).r;
                green += isGreen;
            }
        const float area = 4 * c.scale * c.scale;
        EXPECT_LT(std::abs(green - area), 4 * c.scale) << green;
    }
}

// ---- comparison with a straightforward renderer

struct DeviceBox {
    int x1, y1, x2, y2;
};

// Device positions on the 1/256 pixel grid that quad corners are snapped to.
double toSubpixels(double v) {
    return std::round(v * 256.0);
}

// The first pixel whose centre lies at or after the device position v.
int firstCentreFrom(double v) {
    return int(std::ceil((toSubpixels(v) - 128.0) / 256.0));
}

// Draws the tree every frame with plain pixman, straight from the scene graph: the meaning of a frame. Each
// sprite or fill is composited through a mask made pixel by pixel: the pixels whose centre lies in its quad
// (corners snapped to 1/256 pixel, centres on a left or top edge inside, on a right or bottom edge outside),
// sprites sampled bilinearly with their texture rectangle clamped at its edges.
class ReferenceRenderer {
public:
    explicit ReferenceRenderer(int w, int h) : m_surface(w, h) {}
    const Surface& render(Node& root) {
        m_surface.clear(Color4B(0, 0, 0, 255));
        m_uncertain.assign(std::size_t(m_surface.getWidth() * m_surface.getHeight()), 0);
        visit(root, AffineTransform(), 255, Color3B::white(), Rect(0, 0, 1e6f, 1e6f));
        return m_surface;
    }
    // Pixels whose centre is so near an edge that the renderer's own rounding of the corners (which it
    // computes in float) could put them on the other side.
    [[nodiscard]] const std::vector<uint8_t>& getUncertain() const { return m_uncertain; }

private:
    void visit(Node& node, const AffineTransform& parent, unsigned parentOpacity, Color3B parentColor,
               Rect clip) {
        if (!node.isVisible()) return;
        if (auto* clipNode = dynamic_cast<ClipNode*>(&node)) clip = clip.intersected(clipNode->getRect());
        AffineTransform t = parent.concat(node.getNodeToParentTransform());
        unsigned opacity = node.getOpacity() * parentOpacity / 255;
        Color3B color = node.getColor().modulated(parentColor);
        const std::vector<Node*>& children = node.getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visit(*children[i], t, opacity, color, clip);
        if (auto* sprite = dynamic_cast<Sprite*>(&node)) drawSprite(*sprite, t, opacity, color, clip);
        if (auto* fill = dynamic_cast<FillNode*>(&node)) drawFill(*fill, t, clip);
        for (; i < children.size(); ++i)
            visit(*children[i], t, opacity, color, clip);
    }

    // f maps the rectangle (0, 0)-(w, h) to device pixels. Fills `mask` (one byte per pixel of the returned
    // box) with 255 where the quad covers.
    DeviceBox cover(const pixman_f_transform_t& f, double w, double h, const Rect& clip,
                    std::vector<uint8_t>& mask) {
        const int height = m_surface.getHeight();
        double q[8];
        const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
        for (int i = 0; i < 4; ++i) {
            const double x = f.m[0][0] * corners[i][0] + f.m[0][1] * corners[i][1] + f.m[0][2];
            const double y = f.m[1][0] * corners[i][0] + f.m[1][1] * corners[i][1] + f.m[1][2];
            q[2 * i] = toSubpixels(x);
            q[2 * i + 1] = toSubpixels(y);
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
        // One pixel more all round, for the uncertain ones just outside.
        DeviceBox box{firstCentreFrom(minX) - 1, firstCentreFrom(minY) - 1, firstCentreFrom(maxX) + 1,
                      firstCentreFrom(maxY) + 1};
        box.x1 = std::max({box.x1, 0, firstCentreFrom(clip.getMinX())});
        box.x2 = std::min({box.x2, m_surface.getWidth(), firstCentreFrom(std::min(clip.getMaxX(), 1e5f))});
        box.y1 = std::max({box.y1, 0, firstCentreFrom(height - double(std::min(clip.getMaxY(), 1e5f)))});
        box.y2 = std::min({box.y2, height, firstCentreFrom(height - double(clip.getMinY()))});
        if (box.x2 <= box.x1 || box.y2 <= box.y1) return DeviceBox{0, 0, 0, 0};
        double area = 0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            area += q[2 * i] * q[2 * j + 1] - q[2 * j] * q[2 * i + 1];
        }
        const int bw = box.x2 - box.x1;
        mask.assign(std::size_t(bw * (box.y2 - box.y1)), 0);
        for (int y = box.y1; y < box.y2; ++y)
            for (int x = box.x1; x < box.x2; ++x) {
                const double px = x * 256.0 + 128, py = y * 256.0 + 128;
                bool inside = area != 0, near = false, nearOrInside = true;
                for (int i = 0; i < 4; ++i) {
                    int a = i, b = (i + 1) % 4;
                    if (area < 0) std::swap(a, b);
                    const double ax = q[2 * a], ay = q[2 * a + 1], dx = q[2 * b] - ax, dy = q[2 * b + 1] - ay;
                    const double e = dx * (py - ay) - dy * (px - ax);
                    // How far e moves when each corner moves by a subpixel.
                    const double reach = std::fabs(q[2 * b] - px) + std::fabs(q[2 * b + 1] - py) +
                                         std::fabs(px - ax) + std::fabs(py - ay);
                    if (!(e > 0 || (e == 0 && (dy < 0 || (dy == 0 && dx > 0))))) inside = false;
                    if (std::fabs(e) <= reach) near = true;
                    if (e < -reach) nearOrInside = false;
                }
                if (inside) mask[std::size_t((y - box.y1) * bw + (x - box.x1))] = 255;
                if (near && nearOrInside) m_uncertain[std::size_t(y * m_surface.getWidth() + x)] = 1;
            }
        return box;
    }

    // Composites `source` (a solid or a transformed picture, in device coordinates) over the box, through the
    // coverage mask scaled by opacity and, when tinted, the tint.
    void composite(pixman_image_t* source, const DeviceBox& box, const std::vector<uint8_t>& covered,
                   unsigned opacity, Color3B color) {
        const int w = box.x2 - box.x1, h = box.y2 - box.y1;
        const bool tinted = color != Color3B::white();
        pixman_image_t* mask =
            pixman_image_create_bits(tinted ? PIXMAN_a8r8g8b8 : PIXMAN_a8, w, h, nullptr, 0);
        auto scale = [&](unsigned c) { return (c * opacity + 127) / 255; };
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<uint8_t*>(pixman_image_get_data(mask)) + y * pixman_image_get_stride(mask);
            for (int x = 0; x < w; ++x) {
                if (!covered[std::size_t(y * w + x)]) continue;
                if (tinted)
                    reinterpret_cast<uint32_t*>(row)[x] =
                        opacity << 24 | scale(color.r) << 16 | scale(color.g) << 8 | scale(color.b);
                else
                    row[x] = uint8_t(opacity);
            }
        }
        pixman_image_t* target = m_surface.getPixmanImage();
        if (!tinted) {
            pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, box.x1, box.y1, 0, 0, box.x1,
                                     box.y1, w, h);
        } else {
            pixman_image_set_component_alpha(mask, 1);
            pixman_image_t* layer = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_SRC, source, mask, layer, box.x1, box.y1, 0, 0, 0, 0, w, h);
            pixman_image_composite32(PIXMAN_OP_OVER, layer, nullptr, target, 0, 0, 0, 0, box.x1, box.y1, w,
                                     h);
            pixman_image_unref(layer);
        }
        pixman_image_unref(mask);
    }

    // Node space to device pixels, in double.
    pixman_f_transform_t toDevice(const AffineTransform& t, const double ix[3], const double iy[3]) const {
        const int h = m_surface.getHeight();
        pixman_f_transform_t f;
        f.m[0][0] = t.a * ix[0] + t.c * iy[0];
        f.m[0][1] = t.a * ix[1] + t.c * iy[1];
        f.m[0][2] = t.a * ix[2] + t.c * iy[2] + t.tx;
        f.m[1][0] = -(t.b * ix[0] + t.d * iy[0]);
        f.m[1][1] = -(t.b * ix[1] + t.d * iy[1]);
        f.m[1][2] = h - (t.b * ix[2] + t.d * iy[2] + t.ty);
        f.m[2][0] = f.m[2][1] = 0;
        f.m[2][2] = 1;
        return f;
    }

    void drawFill(FillNode& fill, const AffineTransform& t, const Rect& clip) {
        const Size size = fill.getContentSize();
        const double ix[3] = {1, 0, 0}, iy[3] = {0, 1, 0};
        std::vector<uint8_t> covered;
        const DeviceBox box = cover(toDevice(t, ix, iy), size.width, size.height, clip, covered);
        if (box.x2 <= box.x1) return;
        const Color4B c = fill.getFillColor();
        auto pre = [&](unsigned v) { return uint16_t((v * c.a + 127) / 255 * 257); };
        pixman_color_t color{pre(c.r), pre(c.g), pre(c.b), uint16_t(c.a * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&color);
        composite(solid, box, covered, 255, Color3B::white());
        pixman_image_unref(solid);
    }

    void drawSprite(Sprite& sprite, const AffineTransform& t, unsigned opacity, Color3B color,
                    const Rect& clip) {
        Texture* texture = sprite.getTexture();
        if (!texture || opacity == 0) return;
        const Rect& rect = sprite.getTextureRect();
        const int rx = int(std::lround(rect.getMinX())), ry = int(std::lround(rect.getMinY()));
        const int rw = int(std::lround(rect.getMaxX())) - rx, rh = int(std::lround(rect.getMaxY())) - ry;
        const Size size = sprite.getContentSize();
        // Node x, node y of a pixel (px, py) of the texture rectangle.
        const double sx = size.width / rw, sy = size.height / rh;
        double ix[3] = {sx, 0, 0}, iy[3] = {0, -sy, size.height};
        if (sprite.isFlippedX()) ix[0] = -sx, ix[2] = size.width;
        if (sprite.isFlippedY()) iy[1] = sy, iy[2] = 0;
        const pixman_f_transform_t f = toDevice(t, ix, iy);
        pixman_f_transform_t inverse;
        if (!pixman_f_transform_invert(&inverse, &f)) return;
        std::vector<uint8_t> covered;
        const DeviceBox box = cover(f, rw, rh, clip, covered);
        if (box.x2 <= box.x1) return;
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &inverse);
        pixman_image_t* pixels = texture->getPixmanImage();
        const int stride = pixman_image_get_stride(pixels);
        auto* corner = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixman_image_get_data(pixels)) +
                                                   ry * stride) +
                       rx;
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, rw, rh, corner, stride);
        pixman_image_set_transform(src, &fixed);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        composite(src, box, covered, opacity, color);
        pixman_image_unref(src);
    }

    Surface m_surface;
    std::vector<uint8_t> m_uncertain;
};

// The largest difference of a channel, leaving out the pixels flagged in `skip` (when given).
int maxDifference(const Surface& a, const Surface& b, const std::vector<uint8_t>* skip = nullptr) {
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        const auto* ra = reinterpret_cast<const uint8_t*>(a.getPixels()) + y * a.getStrideBytes();
        const auto* rb = reinterpret_cast<const uint8_t*>(b.getPixels()) + y * b.getStrideBytes();
        for (int i = 0; i < a.getWidth() * 4; ++i) {
            if (skip && (*skip)[std::size_t(y * a.getWidth() + i / 4)]) continue;
            worst = std::max(worst, std::abs(int(ra[i]) - int(rb[i])));
        }
    }
    return worst;
}

RefPtr<Image> randomPicture(std::mt19937& rng, int w, int h, int kind) {
    RefPtr<Image> image = Image::create();
    image->initWithSize(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    const Rgba base{byte(rng), byte(rng), byte(rng), 255};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = base;
            if (kind == 0) { // soft blob with transparent surroundings
                double d = std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2;
                c.a = int(std::clamp(1.2 - d, 0.0, 1.0) * 255);
                c.g = (x * 255) / w;
            } else if (kind == 1) { // opaque checker
                if ((x / 3 + y / 3) % 2) c = Rgba{255 - base.r, base.g / 2, 255 - base.b, 255};
            } else { // translucent stripes
                c.a = (y % 4 < 2) ? 200 : 60;
                c.r = byte(rng);
            }
            setPixel(*image, x, y, c);
        }
    return image;
}

// Frame after frame of a scene that keeps changing in every way a game changes it, drawn incrementally, by
// the renderer's reference mode and by the straightforward renderer above.
TEST(RendererFrames, IncrementalFramesEqualFullRedraws) {
    constexpr int kW = 160, kH = 120;
    Harness harness{Size(kW, kH)};
    std::mt19937 rng(4242);
    std::vector<RefPtr<Texture>> textures;
    std::vector<RefPtr<Image>> images;
    for (int i = 0; i < 5; ++i) {
        images.push_back(randomPicture(rng, 12 + 9 * i, 10 + 7 * (4 - i), i % 3));
        textures.push_back(Texture::createWithImage(*images.back()));
    }
    Scene* scene = harness.scene();
    ClipNode* clip = ClipNode::create(Rect(20, 15, 90, 70));
    Node* group = Node::create();
    scene->addChild(clip, 2);
    scene->addChild(group, 1);
    FillNode* panel = FillNode::create(Size(60, 40), Color4B(40, 90, 200, 160));
    panel->setPosition(Vec2(70, 50));
    scene->addChild(panel, 0);
    std::vector<Node*> parents = {scene, clip, group};
    std::vector<Sprite*> sprites;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto addSprite = [&] {
        Sprite* sprite = Sprite::createWithTexture(textures[rng() % textures.size()].get());
        sprite->setPosition(Vec2(kW * unit(rng), kH * unit(rng)));
        sprite->setScale(0.5f + 2.0f * unit(rng));
        if (rng() % 4 == 0) sprite->setRotation(360 * unit(rng));
        if (rng() % 3 == 0) sprite->setOpacity(uint8_t(rng() % 256));
        parents[rng() % parents.size()]->addChild(sprite, int(rng() % 5) - 2);
        sprites.push_back(sprite);
    };
    for (int i = 0; i < 18; ++i)
        addSprite();

    Renderer incremental;
    Renderer reference;
    reference.setMode(Renderer::Mode::Reference);
    Surface frame(kW, kH), referenceFrame(kW, kH);
    ReferenceRenderer straightforward(kW, kH);
    int worstAgainstStraightforward = 0;
    std::size_t uncertainPixels = 0;
    std::size_t cachedDraws = 0, partialFrames = 0, emptyFrames = 0;
    for (int f = 0; f < 240; ++f) {
        const int changes = int(rng() % 4);
        for (int c = 0; c < changes && !sprites.empty(); ++c) {
            Sprite* s = sprites[rng() % sprites.size()];
            switch (rng() % 14) {
            case 0:
                s->setPosition(s->getPosition() + Vec2(4 * unit(rng) - 2, 4 * unit(rng) - 2));
                break;
            case 1:
                s->setScale(s->getScaleX() * (0.8f + 0.4f * unit(rng)), s->getScaleY());
                break;
            case 2:
                s->setRotation(s->getRotation() + 40 * unit(rng) - 20);
                break;
            case 3:
                s->setOpacity(uint8_t(rng() % 256));
                break;
            case 4:
                s->setColor(Color3B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng())));
                break;
            case 5:
                s->setLocalZOrder(int(rng() % 5) - 2);
                break;
            case 6:
                s->setVisible(!s->isVisible());
                break;
            case 7:
                addSprite();
                break;
            case 8: {
                auto it = std::find(sprites.begin(), sprites.end(), s);
                sprites.erase(it);
                s->removeFromParent();
                break;
            }
            case 9: {
                std::size_t t = rng() % textures.size();
                setPixel(*images[t], int(rng() % images[t]->getWidth()), int(rng() % images[t]->getHeight()),
                         Rgba{int(rng() % 256), 0, 255, 255});
                textures[t]->updateWithImage(*images[t]);
                break;
            }
            case 10:
                clip->setRect(Rect(10 + 30 * unit(rng), 10 + 20 * unit(rng), 40 + 60 * unit(rng), 60));
                break;
            case 11:
                group->setPosition(group->getPosition() + Vec2(unit(rng) * 3, -unit(rng) * 2));
                break;
            case 12:
                s->setFlippedX(!s->isFlippedX());
                break;
            default:
                group->setOpacity(uint8_t(128 + rng() % 128));
                break;
            }
        }
        fw::renderFrame(incremental, *scene, frame);
        fw::renderFrame(reference, *scene, referenceFrame);
        const Renderer::FrameStats& stats = incremental.getLastFrameStats();
        cachedDraws += stats.cachedDraws;
        if (!stats.fullRedraw && stats.redrawnPixels > 0) ++partialFrames;
        if (!stats.fullRedraw && stats.redrawnPixels == 0) ++emptyFrames;
        ASSERT_EQ(maxDifference(frame, referenceFrame), 0) << "frame " << f;
        const Surface& meaning = straightforward.render(*scene);
        const std::vector<uint8_t>& uncertain = straightforward.getUncertain();
        uncertainPixels += std::size_t(std::count(uncertain.begin(), uncertain.end(), 1));
        worstAgainstStraightforward =
            std::max(worstAgainstStraightforward, maxDifference(frame, meaning, &uncertain));
        // It builds its transforms in double from the nodes rather than in the nodes' float, so sample
        // positions may differ by a fraction of a bilinear weight step: a few levels at hard edges.
        ASSERT_LE(worstAgainstStraightforward, 4) << "frame " << f;
    }
    // Only a sliver along the edges is left out of the comparison.
    EXPECT_LT(double(uncertainPixels), 0.01 * 240 * kW * kH);
    // The incremental paths were all taken.
    EXPECT_GT(cachedDraws, 0u);
    EXPECT_GT(partialFrames, 20u);
    EXPECT_GT(emptyFrames, 10u);
    std::printf("largest difference from the straightforward renderer: %d (%zu pixels by edges left out)\n",
                worstAgainstStraightforward, uncertainPixels);
}

// The wide kernels, 256-bit and 512-bit, draw exactly what the narrow path draws: sprites turned at many
// angles, scaled up and down, flipped, tinted, faded, opaque ones hiding others, and hanging over the
// window's edges.
TEST(RendererFrames, WideKernelsDrawWhatTheNarrowPathDraws) {
    if (getVectorWidth() == VectorWidth::Narrow) GTEST_SKIP() << "this core has no wide vectors";
    constexpr int kW = 300, kH = 220;
    Harness harness{Size(kW, kH)};
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 40; ++i) {
        Sprite* sprite =
            Sprite::createWithImage(*randomPicture(rng, 20 + int(rng() % 60), 16 + int(rng() % 50), i % 3));
        sprite->setPosition(Vec2(kW * (1.2f * unit(rng) - 0.1f), kH * (1.2f * unit(rng) - 0.1f)));
        sprite->setScale((0.3f + 2.5f * unit(rng)) * (i % 5 == 0 ? -1.0f : 1.0f), 0.3f + 2.5f * unit(rng));
        if (i % 4 != 3) sprite->setRotation(360 * unit(rng));
        if (i % 3 == 0) sprite->setOpacity(uint8_t(rng() % 256));
        if (i % 4 == 1) sprite->setColor(Color3B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng())));
        harness.scene()->addChild(sprite);
    }
    Renderer renderer;
    renderer.setMode(Renderer::Mode::Reference);
    Surface narrow(kW, kH);
    setVectorWidth(VectorWidth::Narrow);
    fw::renderFrame(renderer, *harness.scene(), narrow);
    const VectorWidth widest = [] {
        setVectorWidth(VectorWidth::Widest);
        return getVectorWidth();
    }();
    for (VectorWidth width : {VectorWidth::Wide, VectorWidth::Widest}) {
        if (width == VectorWidth::Widest && widest != VectorWidth::Widest) {
            std::printf("this core has no 512-bit vectors; only the 256-bit kernels compared\n");
            continue;
        }
        setVectorWidth(width);
        ASSERT_EQ(getVectorWidth(), width);
        Surface wide(kW, kH);
        fw::renderFrame(renderer, *harness.scene(), wide);
        EXPECT_EQ(maxDifference(wide, narrow), 0) << "vector width " << int(width);
    }
    setVectorWidth(VectorWidth::Widest);
    int drawn = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            drawn += (narrow.getPixels()[std::size_t(y) * std::size_t(narrow.getStrideBytes() / 4) +
                                         std::size_t(x)] &
                      0xFFFFFF) != 0;
    EXPECT_GT(drawn, kW * kH / 2);
}

class RendererDamage : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 150;
    Harness harness{Size(kW, kH)};
    Renderer renderer;
    Renderer reference;
    Surface target{kW, kH};
    Surface referenceTarget{kW, kH};
    std::vector<Sprite*> sprites;

    void SetUp() override {
        reference.setMode(Renderer::Mode::Reference);
        std::mt19937 rng(7);
        RefPtr<Image> backdrop = randomPicture(rng, 50, 40, 1);
        Sprite* big = Sprite::createWithImage(*backdrop);
        big->setPosition(Vec2(100, 75));
        big->setScale(3.5f);
        harness.scene()->addChild(big);
        for (int i = 0; i < 3; ++i) {
            Sprite* sprite = Sprite::createWithImage(*randomPicture(rng, 10, 10, i));
            sprite->setPosition(Vec2(40.0f + 50 * i, 60));
            harness.scene()->addChild(sprite);
            sprites.push_back(sprite);
        }
    }
    const Renderer::FrameStats& frame() {
        fw::renderFrame(renderer, *harness.scene(), target);
        fw::renderFrame(reference, *harness.scene(), referenceTarget);
        EXPECT_EQ(maxDifference(target, referenceTarget), 0);
        return renderer.getLastFrameStats();
    }
};

TEST_F(RendererDamage, UnchangedFrameRedrawsNothing) {
    EXPECT_TRUE(frame().fullRedraw);
    const Renderer::FrameStats& second = frame();
    EXPECT_FALSE(second.fullRedraw);
    EXPECT_EQ(second.redrawnPixels, 0u);
    EXPECT_EQ(second.commands, 4u);
    // A new target, or an invalidated one, is drawn whole.
    renderer.invalidate();
    EXPECT_TRUE(frame().fullRedraw);
}

TEST_F(RendererDamage, MovedSpriteRedrawsAroundItsOldAndNewPlace) {
    frame();
    frame();
    sprites[1]->setPosition(sprites[1]->getPosition() + Vec2(3.5f, 0.25f));
    const Renderer::FrameStats& stats = frame();
    EXPECT_FALSE(stats.fullRedraw);
    // Its old and new covered rectangles and nothing else: columns 85..94 then 88..97, rows 85..94 both times
    // (the quarter-pixel move up does not reach the next row centre).
    EXPECT_EQ(stats.redrawnPixels, 13u * 10u);
    // The backdrop under it has been unchanged for a frame: it is resampled once, then copied; the moving
    // sprite is drawn from its texture.
    EXPECT_EQ(stats.cachedDraws, 1u);
    EXPECT_EQ(stats.resampledPictures, 1u);
    for (int i = 0; i < 3; ++i) {
        sprites[1]->setPosition(sprites[1]->getPosition() + Vec2(-1.5f, 2.0f));
        const Renderer::FrameStats& next = frame();
        EXPECT_EQ(next.cachedDraws, 1u);
        EXPECT_EQ(next.resampledPictures, 0u);
    }
}

TEST_F(RendererDamage, SpriteMovedByWholePixelsReusesItsPicture) {
    sprites[0]->setScale(2.3f);
    sprites[0]->setRotation(20.0f);
    sprites[1]->setScale(1.7f);
    sprites[1]->setColor(Color3B(200, 90, 255));
    sprites[1]->setOpacity(180);
    sprites[1]->setPosition(sprites[1]->getPosition() + Vec2(0.37f, 0.61f));
    frame();
    frame();
    const Vec2 moves[] = {Vec2(3, 0), Vec2(-2, 5), Vec2(1, -1), Vec2(-7, -2)};
    for (std::size_t m = 0; m < std::size(moves); ++m) {
        for (int i = 0; i < 2; ++i)
            sprites[std::size_t(i)]->setPosition(sprites[std::size_t(i)]->getPosition() + moves[m]);
        // frame() checks the pixels against the reference mode's.
        const Renderer::FrameStats& stats = frame();
        EXPECT_FALSE(stats.fullRedraw);
        // The backdrop under them and both sprites, resampled at the first move only.
        EXPECT_EQ(stats.cachedDraws, 3u);
        EXPECT_EQ(stats.resampledPictures, m == 0 ? 3u : 0u);
    }
    // Half a pixel is another picture: drawn straight, then cached when it moves on by whole pixels.
    sprites[1]->setPosition(sprites[1]->getPosition() + Vec2(0.5f, 0));
    EXPECT_EQ(frame().cachedDraws, 1u);
    sprites[1]->setPosition(sprites[1]->getPosition() + Vec2(4, 0));
    const Renderer::FrameStats& stats = frame();
    EXPECT_EQ(stats.cachedDraws, 2u);
    EXPECT_EQ(stats.resampledPictures, 1u);
}

TEST_F(RendererDamage, CacheStaysWithinItsBudget) {
    renderer.setCacheBudget(4096);
    for (int i = 0; i < 6; ++i) {
        sprites[i % 3]->setPosition(sprites[i % 3]->getPosition() + Vec2(0.5f, 0.5f));
        const Renderer::FrameStats& stats = frame();
        EXPECT_LE(renderer.getCacheBytes(), 4096u);
        EXPECT_EQ(stats.resampledPictures, 0u); // the 175 × 140 backdrop never fits
    }
}

// A frame whose pictures do not all fit keeps those it has and draws the rest straight: none is thrown out
// just before the frame needs it again, so after the first frames nothing is resampled.
TEST_F(RendererDamage, CacheKeepsWhatTheFrameUsesWhenNotAllFits) {
    constexpr std::size_t kBudget = 60 * 1024;
    renderer.setCacheBudget(kBudget);
    std::mt19937 rng(5);
    for (int i = 0; i < 8; ++i) {
        Sprite* sprite = Sprite::createWithImage(*randomPicture(rng, 20, 20, i % 3));
        sprite->setPosition(Vec2(30.0f + 20 * float(i), 40.0f + 9 * float(i % 4)));
        sprite->setScale(3.0f);
        harness.scene()->addChild(sprite, 1);
    }
    std::size_t firstCached = 0;
    for (int f = 0; f < 8; ++f) {
        // Drawn whole every frame, as when most of the window changes.
        renderer.invalidate();
        const Renderer::FrameStats& stats = frame();
        EXPECT_LE(renderer.getCacheBytes(), kBudget);
        if (f < 3) continue;
        EXPECT_EQ(stats.resampledPictures, 0u) << "frame " << f;
        if (f == 3) firstCached = stats.cachedDraws;
        EXPECT_EQ(stats.cachedDraws, firstCached) << "frame " << f;
    }
    // Some of the eight 60 × 60 pictures fit, not all of them (nor the backdrop).
    EXPECT_GE(firstCached, 3u);
    EXPECT_LT(firstCached, 8u);
}

// A long play of sprites that keep moving by whole and fractional pixels, turning, fading, changing pictures,
// coming and going: the cache fills up to its budget, never past it, and empties once nothing is shown. The
// backdrop, used every frame, keeps its picture; the budget leaves room beside it for the sprites'.
TEST_F(RendererDamage, CacheHoldsItsBudgetThroughALongPlay) {
    constexpr std::size_t kBudget = 160 * 1024;
    renderer.setCacheBudget(kBudget);
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<RefPtr<Image>> images;
    std::vector<RefPtr<Texture>> textures;
    for (int i = 0; i < 6; ++i) {
        images.push_back(randomPicture(rng, 14 + 5 * i, 30 - 3 * i, i % 3));
        textures.push_back(Texture::createWithImage(*images.back()));
    }
    std::vector<Sprite*> moving;
    auto add = [&] {
        Sprite* sprite = Sprite::createWithTexture(textures[rng() % textures.size()].get());
        sprite->setPosition(Vec2(kW * unit(rng), kH * unit(rng)));
        sprite->setScale(0.8f + 2.5f * unit(rng));
        harness.scene()->addChild(sprite, 1);
        moving.push_back(sprite);
    };
    for (int i = 0; i < 16; ++i)
        add();
    std::size_t most = 0, cachedDraws = 0, resampled = 0;
    for (int f = 0; f < 600; ++f) {
        for (Sprite* sprite : moving) {
            switch (rng() % 8) {
            case 0:
            case 1:
                sprite->setPosition(sprite->getPosition() +
                                    Vec2(float(int(rng() % 5) - 2), float(int(rng() % 3) - 1)));
                break;
            case 2:
                sprite->setPosition(sprite->getPosition() + Vec2(0.3f * unit(rng), 0.2f * unit(rng)));
                break;
            case 3:
                if (rng() % 8 == 0) sprite->setRotation(360 * unit(rng));
                break;
            case 4:
                if (rng() % 8 == 0) sprite->setOpacity(uint8_t(64 + rng() % 192));
                break;
            case 5:
                if (rng() % 16 == 0) sprite->setTexture(textures[rng() % textures.size()].get());
                break;
            default:
                break;
            }
        }
        if (f % 25 == 0) {
            const std::size_t t = rng() % textures.size();
            setPixel(*images[t], 0, 0, Rgba{int(rng() % 256), 10, 20, 255});
            textures[t]->updateWithImage(*images[t]);
        }
        if (f % 40 == 20) {
            const std::size_t gone = rng() % moving.size();
            moving[gone]->removeFromParent();
            moving.erase(moving.begin() + std::ptrdiff_t(gone));
            add();
        }
        const Renderer::FrameStats& stats = frame();
        ASSERT_LE(renderer.getCacheBytes(), kBudget) << "frame " << f;
        most = std::max(most, renderer.getCacheBytes());
        cachedDraws += stats.cachedDraws;
        resampled += stats.resampledPictures;
    }
    // The budget was what held the cache back, and cached pictures were drawn all along.
    EXPECT_GT(most, kBudget * 3 / 4);
    EXPECT_GT(cachedDraws, 2000u);
    EXPECT_GT(resampled, 100u);
    harness.scene()->removeAllChildren();
    for (int f = 0; f < 4; ++f)
        frame();
    EXPECT_EQ(renderer.getCacheBytes(), 0u);
}

TEST(RendererTasks, AfterFrameTasksRunOnceInOrder) {
    Renderer renderer;
    std::vector<int> ran;
    renderer.runAfterNextFrame([&] {
        ran.push_back(1);
        renderer.runAfterNextFrame([&] { ran.push_back(3); });
    });
    renderer.runAfterNextFrame([&] { ran.push_back(2); });
    renderer.runAfterFrameTasks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    renderer.runAfterFrameTasks();
    renderer.runAfterFrameTasks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace fw
