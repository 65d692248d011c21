#include "image/Image.h"
#include "image/Texture.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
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

// A node that clips its subtree to a world rectangle, as scroll views do.
class ClipNode : public Node {
public:
    static ClipNode* create(const Rect& worldRect) {
        ClipNode* node = makeAutoreleased<ClipNode>();
        node->m_rect = worldRect;
        return node;
    }
    void visit(Renderer& renderer, const DrawState& parentState) override {
        ClipScope scope(renderer, m_rect);
        Node::visit(renderer, parentState);
    }
    void setRect(const Rect& r) { m_rect = r; }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }

private:
    Rect m_rect;
};

// A node that fills its content rectangle.
class FillNode : public Node {
public:
    static FillNode* create(const Size& size, const Color4B& color) {
        FillNode* node = makeAutoreleased<FillNode>();
        node->setContentSize(size);
        node->m_color = color;
        return node;
    }
    void draw(Renderer& renderer, const DrawState& state) override {
        renderer.drawSolidRect(this, state.transform, getContentSize(), m_color);
    }
    [[nodiscard]] const Color4B& getFillColor() const { return m_color; }

private:
    Color4B m_color;
};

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
        renderer.renderFrame(*harness.scene(), target);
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
    EXPECT_TRUE(isColor(s, 25, 23, kRed, 4)); // a hair inside the first texel's centre
    EXPECT_TRUE(isColor(s, 34, 32, kRed, 4));
    EXPECT_TRUE(isColor(s, 30, 28, kRed));
    EXPECT_TRUE(isColor(s, 22, 28, kBlack));
    EXPECT_TRUE(isColor(s, 38, 28, kBlack));
    EXPECT_TRUE(isColor(s, 30, 20, kBlack));
    EXPECT_TRUE(isColor(s, 30, 36, kBlack));
    // The edge pixel is a bilinear blend of red and transparent.
    Rgba edge = pixelAt(s, 24, 28);
    EXPECT_GT(edge.r, 0);
    EXPECT_LT(edge.r, 255);
}

TEST_F(RendererGeometry, PositiveRotationTurnsClockwise) {
    // A 10 × 2 bar pointing right from its left end, turned 90° clockwise, points down the screen.
    Sprite* sprite = addSprite(*solidImage(10, 2, kRed), Vec2(30, 30), Vec2(0, 0.5f));
    sprite->setRotation(90.0f);
    const Surface& s = draw();
    // Device (30, 18) is world (30, 30); downwards on screen is rows 19..27.
    EXPECT_TRUE(isColor(s, 30, 24, kRed));
    EXPECT_TRUE(isColor(s, 30, 26, kRed));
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
    RefPtr<Image> quadrants = solidImage(4, 4, kWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            setPixel(*quadrants, x, y, kRed);
            setPixel(*quadrants, x + 2, y, kGreen);
            setPixel(*quadrants, x, y + 2, kBlue);
        }
    Sprite* part = addSprite(*quadrants, Vec2(40, 10));
    part->setTextureRect(
        Rect(2, 0, 2, 2)); // the green top-right quadrant only, no bleeding of its neighbours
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
}

// ---- comparison with a straightforward renderer

// Draws the tree every frame with plain bilinear pixman, straight from the scene graph: the meaning of a
// frame.
class ReferenceRenderer {
public:
    explicit ReferenceRenderer(int w, int h) : m_surface(w, h) {}
    const Surface& render(Node& root) {
        m_surface.clear(Color4B(0, 0, 0, 255));
        visit(root, AffineTransform(), 255, Color3B::white(), Rect(0, 0, 1e6f, 1e6f));
        return m_surface;
    }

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
    // Unrotated fills only: edges on the nearest pixel boundary.
    void drawFill(FillNode& fill, const AffineTransform& t, const Rect& clip) {
        Rect r = t.apply(Rect(Vec2(), fill.getContentSize())).intersected(clip);
        const int h = m_surface.getHeight();
        const int x1 = std::max(0, int(std::lround(r.getMinX()))),
                  x2 = std::min(m_surface.getWidth(), int(std::lround(r.getMaxX())));
        const int y1 = std::max(0, h - int(std::lround(r.getMaxY()))),
                  y2 = std::min(h, h - int(std::lround(r.getMinY())));
        if (x2 <= x1 || y2 <= y1) return;
        const Color4B c = fill.getFillColor();
        auto pre = [&](unsigned v) { return uint16_t((v * c.a + 127) / 255 * 257); };
        pixman_color_t color{pre(c.r), pre(c.g), pre(c.b), uint16_t(c.a * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&color);
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, m_surface.getPixmanImage(), 0, 0, 0, 0, x1,
                                 y1, x2 - x1, y2 - y1);
        pixman_image_unref(solid);
    }

    void drawSprite(Sprite& sprite, const AffineTransform& t, unsigned opacity, Color3B color,
                    const Rect& clip) {
        Texture* texture = sprite.getTexture();
        if (!texture || opacity == 0) return;
        const int h = m_surface.getHeight();
        Size size = sprite.getContentSize();
        // Picture pixel -> device pixel, in double.
        double sx = size.width / texture->getPixelsWide(), sy = size.height / texture->getPixelsHigh();
        double ix[3] = {sx, 0, 0}, iy[3] = {0, -sy, size.height}; // node x, node y of picture (px, py)
        if (sprite.isFlippedX()) ix[0] = -sx, ix[2] = size.width;
        if (sprite.isFlippedY()) iy[1] = sy, iy[2] = 0;
        pixman_f_transform_t f;
        f.m[0][0] = t.a * ix[0] + t.c * iy[0];
        f.m[0][1] = t.a * ix[1] + t.c * iy[1];
        f.m[0][2] = t.a * ix[2] + t.c * iy[2] + t.tx;
        f.m[1][0] = -(t.b * ix[0] + t.d * iy[0]);
        f.m[1][1] = -(t.b * ix[1] + t.d * iy[1]);
        f.m[1][2] = h - (t.b * ix[2] + t.d * iy[2] + t.ty);
        f.m[2][0] = f.m[2][1] = 0;
        f.m[2][2] = 1;
        pixman_f_transform_t inverse;
        if (!pixman_f_transform_invert(&inverse, &f)) return;
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &inverse);
        pixman_image_t* src =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, texture->getPixelsWide(), texture->getPixelsHigh(),
                                     pixman_image_get_data(texture->getPixmanImage()),
                                     pixman_image_get_stride(texture->getPixmanImage()));
        pixman_image_set_transform(src, &fixed);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const int x1 = std::max(0, int(std::lround(clip.getMinX())));
        const int x2 = std::min(m_surface.getWidth(), int(std::lround(std::min(clip.getMaxX(), 1e5f))));
        const int y1 = std::max(0, h - int(std::lround(std::min(clip.getMaxY(), 1e5f))));
        const int y2 = std::min(h, h - int(std::lround(clip.getMinY())));
        if (x2 > x1 && y2 > y1) {
            const int w = x2 - x1, hh = y2 - y1;
            auto expand = [](unsigned v) { return uint16_t(v * 257); };
            auto scale = [&](unsigned c) { return expand((c * opacity + 127) / 255); };
            if (color == Color3B::white()) {
                pixman_color_t a{0, 0, 0, expand(opacity)};
                pixman_image_t* mask = pixman_image_create_solid_fill(&a);
                pixman_image_composite32(PIXMAN_OP_OVER, src, mask, m_surface.getPixmanImage(), x1, y1, 0, 0,
                                         x1, y1, w, hh);
                pixman_image_unref(mask);
            } else {
                pixman_color_t c{scale(color.r), scale(color.g), scale(color.b), expand(opacity)};
                pixman_image_t* mask = pixman_image_create_solid_fill(&c);
                pixman_image_set_component_alpha(mask, 1);
                pixman_image_t* tinted = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, hh, nullptr, 0);
                pixman_image_composite32(PIXMAN_OP_SRC, src, mask, tinted, x1, y1, 0, 0, 0, 0, w, hh);
                pixman_image_composite32(PIXMAN_OP_OVER, tinted, nullptr, m_surface.getPixmanImage(), 0, 0, 0,
                                         0, x1, y1, w, hh);
                pixman_image_unref(tinted);
                pixman_image_unref(mask);
            }
        }
        pixman_image_unref(src);
    }

    Surface m_surface;
};

int maxDifference(const Surface& a, const Surface& b) {
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        const auto* ra = reinterpret_cast<const uint8_t*>(a.getPixels()) + y * a.getStrideBytes();
        const auto* rb = reinterpret_cast<const uint8_t*>(b.getPixels()) + y * b.getStrideBytes();
        for (int i = 0; i < a.getWidth() * 4; ++i)
            worst = std::max(worst, std::abs(int(ra[i]) - int(rb[i])));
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
        incremental.renderFrame(*scene, frame);
        reference.renderFrame(*scene, referenceFrame);
        const Renderer::FrameStats& stats = incremental.getLastFrameStats();
        cachedDraws += stats.cachedDraws;
        if (!stats.fullRedraw && stats.redrawnPixels > 0) ++partialFrames;
        if (!stats.fullRedraw && stats.redrawnPixels == 0) ++emptyFrames;
        ASSERT_EQ(maxDifference(frame, referenceFrame), 0) << "frame " << f;
        worstAgainstStraightforward =
            std::max(worstAgainstStraightforward, maxDifference(frame, straightforward.render(*scene)));
        // It builds its transforms in double from the nodes rather than in the nodes' float, so sample
        // positions may differ by a fraction of a bilinear weight step: a few levels at hard edges.
        ASSERT_LE(worstAgainstStraightforward, 4) << "frame " << f;
    }
    // The incremental paths were all taken.
    EXPECT_GT(cachedDraws, 0u);
    EXPECT_GT(partialFrames, 20u);
    EXPECT_GT(emptyFrames, 10u);
    std::printf("largest difference from the straightforward renderer: %d\n", worstAgainstStraightforward);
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
        renderer.renderFrame(*harness.scene(), target);
        reference.renderFrame(*harness.scene(), referenceTarget);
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
    // Two boxes of 10 × 10 pixels grown by the bilinear margin: at most 14 × 14 each.
    EXPECT_GT(stats.redrawnPixels, 100u);
    EXPECT_LE(stats.redrawnPixels, 2u * 14u * 14u);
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

TEST_F(RendererDamage, CacheStaysWithinItsBudget) {
    renderer.setCacheBudget(4096);
    for (int i = 0; i < 6; ++i) {
        sprites[i % 3]->setPosition(sprites[i % 3]->getPosition() + Vec2(0.5f, 0.5f));
        const Renderer::FrameStats& stats = frame();
        EXPECT_LE(renderer.getCacheBytes(), 4096u);
        EXPECT_EQ(stats.resampledPictures, 0u); // the 175 × 140 backdrop never fits
    }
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
