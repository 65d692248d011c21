/*
 * Draws the same scenes with the software renderer and the OpenGL ES backend and compares the
 * pixels, with the software picture as the reference. Helpers build small pictures and scenes, and
 * BothRenderers keeps a GL renderer alive over several frames so that tests can also count draw
 * calls and uploaded bytes. Further tests cover partial redraws, the texture budget and size
 * limit, broken shaders, reading pixels back, and the loss of the context. A GL context must be
 * current before a backend is created, and it is declared first so that it outlives the GL objects
 * made in it.
 */
#include "TestNodes.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/EglContext.h"
#include "fw/render/GlBackend.h"
#include "fw/render/GlObjects.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/Node.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Scene.h"
#include "fw/scene/SceneRendering.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/FrameComparison.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
namespace {

using testing::Harness;

// Calls `colour` once per pixel, row by row, and stores its result as four bytes in the order red,
// green, blue, alpha.
RefPtr<Image> pictureOf(int w, int h, const std::function<Color4B(int, int)>& colour) {
    RefPtr<Image> image = Image::create();
    image->initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = colour(x, y);
            // Rows follow each other without padding. In a picture 12 wide, pixel (3, 2) is number
            // 27 and starts at byte 108.
            uint8_t* p = image->getData() + (y * w + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

// Quadrants of red, green, blue and white with a transparent, then half-transparent, border.
RefPtr<Image> framedPicture() {
    return pictureOf(12, 10, [](int x, int y) {
        // The outermost ring is tested first, so a corner such as (0, 1) is transparent although
        // it also meets the condition of the second ring.
        if (x == 0 || y == 0 || x == 11 || y == 9) return Color4B(0, 0, 0, 0);
        if (x == 1 || y == 1 || x == 10 || y == 8) return Color4B(250, 200, 40, 128);
        if (y < 5) return x < 6 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
        return x < 6 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
    });
}

RefPtr<Image> gradientPicture(int w, int h) {
    return pictureOf(w, h, [w, h](int x, int y) {
        // The ramps run from 0 at the first pixel to 255 at the last. The max keeps a picture one
        // pixel wide or high from dividing by zero.
        return Color4B(uint8_t(x * 255 / std::max(1, w - 1)), uint8_t(y * 255 / std::max(1, h - 1)),
                       uint8_t((x + y) % 256), 255);
    });
}

using test_nodes::ClipNode;
using test_nodes::FillNode;

Sprite* addSprite(Node* parent, const Image& image, Vec2 position, Vec2 anchor = Vec2(0.5f, 0.5f)) {
    Sprite* sprite = Sprite::createWithImage(image);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// Returns null after recording a failure, so a machine without GL fails the test instead of
// passing it unnoticed. The caller must still ASSERT on the result, and must hold it for as long
// as GL is used.
std::unique_ptr<EglContext> requireGl() {
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::createHeadless(error);
    if (!context)
        ADD_FAILURE() << "no GL ES context through EGL on this machine (" << error
                      << "); scripts/bootstrap installs Mesa";
    return context;
}

// The name becomes part of a GoogleTest test name, so it has to be unique and made of letters,
// digits or underscores. `build` fills an empty scene.
struct SceneCase {
    const char* name;
    std::function<void(Scene*)> build;
};

constexpr int kW = 96, kH = 80;

// Built on the first call, so the number of cases is available when the tests are registered,
// whatever the order in which static objects are initialised.
const std::vector<SceneCase>& sceneCases() {
    static const std::vector<SceneCase> cases = {
        {"WholeAndHalfPixelPlacements",
         [](Scene* s) {
             RefPtr<Image> p = framedPicture();
             // At scale 3 from a whole position, the 12 × 10 picture covers whole pixels, 10 to 46
             // by 10 to 40. The next two lie at fractions of a pixel with uneven scales, where
             // filtering and edge coverage show.
             addSprite(s, *p, Vec2(10, 10), Vec2(0, 0))->setScale(3);
             addSprite(s, *p, Vec2(60.5f, 30.5f))->setScale(2.5f);
             addSprite(s, *p, Vec2(30.25f, 60.75f))->setScale(1.7f, 3.1f);
             addSprite(s, *p, Vec2(80, 70), Vec2(0.5f, 0.5f));
         }},
        {"TurnedAndFlipped",
         [](Scene* s) {
             RefPtr<Image> p = framedPicture();
             const float angles[] = {17, 45, 90, 133, -61};
             for (int i = 0; i < 5; ++i) {
                 Sprite* sprite = addSprite(s, *p, Vec2(12.0f + 17.3f * float(i), 20.0f + 9.1f * float(i)));
                 sprite->setRotation(angles[i]);
                 // Odd sprites are mirrored in x, and number 3 in y as well. Mirroring one axis
                 // reverses the winding of the quad, so a backend that drops back faces would lose
                 // numbers 1 and 4.
                 sprite->setScale(i % 2 ? -2.2f : 2.6f, i == 3 ? -1.9f : 2.0f);
             }
         }},
        {"OpacityAndTint",
         [](Scene* s) {
             // Covers the whole frame, so that the translucent sprites blend over varying colours
             // and not just the clear colour.
             RefPtr<Image> back = gradientPicture(kW, kH);
             addSprite(s, *back, Vec2(0, 0), Vec2(0, 0));
             RefPtr<Image> p = framedPicture();
             const uint8_t opacities[] = {255, 200, 128, 33, 1};
             const Color3B tints[] = {Color3B(255, 255, 255), Color3B(255, 128, 0), Color3B(10, 200, 90),
                                      Color3B(255, 255, 255), Color3B(77, 77, 255)};
             for (int i = 0; i < 5; ++i) {
                 Sprite* sprite = addSprite(s, *p, Vec2(10.0f + 18.0f * float(i), 40.0f));
                 sprite->setScale(1.5f + 0.3f * float(i));
                 sprite->setOpacity(opacities[i]);
                 sprite->setColor(tints[i]);
             }
         }},
        {"NestedClipsAndSheetParts",
         [](Scene* s) {
             RefPtr<Image> sheet = gradientPicture(40, 30);
             ClipNode* outer = ClipNode::create(Rect(8.5f, 6.5f, 70, 60));
             // What passes both clips is x from 20 to 78.5 and y from 10.25 to 50.25. The
             // fractional edges show whether both renderers treat partly covered pixels alike.
             ClipNode* inner = ClipNode::create(Rect(20, 10.25f, 70, 40));
             s->addChild(outer);
             outer->addChild(inner);
             Sprite* a = addSprite(outer, *sheet, Vec2(30, 40));
             // A 20 × 12 part from inside the 40 × 30 sheet. Scaled by 3, its edges would show any
             // colour filtered in from the neighbouring pixels of the sheet.
             a->setTextureRect(Rect(5, 4, 20, 12));
             a->setScale(3);
             Sprite* b = addSprite(inner, *sheet, Vec2(60, 30));
             b->setScale(2);
             b->setRotation(30);
             inner->addChild(FillNode::create(Size(30, 10), Color4B(0, 80, 255, 160)));
         }},
        {"FillsReplaceAndBlend",
         [](Scene* s) {
             RefPtr<Image> p = gradientPicture(30, 30);
             addSprite(s, *p, Vec2(40, 40))->setScale(2);
             // Alpha 255 replaces what lies beneath, while the 90 used further down blends with
             // it. The half-pixel size and position leave partly covered pixels at this fill's
             // edges.
             FillNode* opaque = FillNode::create(Size(20.5f, 15.5f), Color4B(200, 30, 60, 255));
             opaque->setPosition(Vec2(30.5f, 30));
             s->addChild(opaque);
             FillNode* faint = FillNode::create(Size(40, 12), Color4B(255, 255, 0, 90));
             faint->setPosition(Vec2(10, 52));
             s->addChild(faint);
             FillNode* turned = FillNode::create(Size(25, 9), Color4B(0, 255, 128, 255));
             turned->setPosition(Vec2(70, 12));
             // Turned, so that even an opaque fill no longer has edges along the pixel grid.
             turned->setRotation(27);
             s->addChild(turned);
         }},
        {"EdgeSharingSpritesAndCoveringBackground",
         [](Scene* s) {
             // 24 × 20 pixels, which scale 4 makes exactly the 96 × 80 of the frame.
             RefPtr<Image> back = gradientPicture(kW / 4, kH / 4);
             addSprite(s, *back, Vec2(0, 0), Vec2(0, 0))->setScale(4);
             RefPtr<Image> tile = pictureOf(5, 5, [](int x, int y) {
                 return (x + y) % 2 ? Color4B(255, 255, 255, 255) : Color4B(20, 20, 20, 255);
             });
             // A tile is 5 * 1.42 = 7.1 wide, the same as the step, so each right edge is the next
             // left edge: the first runs from 7.3 to 14.4. A gap or a doubly drawn column at the
             // joints would show.
             for (int i = 0; i < 6; ++i)
                 addSprite(s, *tile, Vec2(7.3f + 7.1f * float(i), 50.6f), Vec2(0, 0))->setScale(1.42f);
         }},
    };
    return cases;
}

// The parameter is an index into sceneCases().
class GlScenes : public ::testing::TestWithParam<std::size_t> {};

// The GL backend draws each scene as the software renderer does, within the frame tolerance.
TEST_P(GlScenes, MatchSoftware) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    const SceneCase& c = sceneCases()[GetParam()];
    Harness harness{Size(kW, kH)};
    c.build(harness.scene());
    Renderer software;
    // Both renderers need the same clear colour, since it fills the frame wherever the scene draws
    // nothing and shows through translucent parts.
    software.setClearColor(Color4B(30, 40, 50, 255));
    Surface expected(kW, kH);
    renderFrame(software, *harness.scene(), expected);
    Renderer gl;
    gl.setClearColor(Color4B(30, 40, 50, 255));
    gl.setBackend(GlBackend::create(GlBackend::FrameTarget::Offscreen));
    ASSERT_NE(gl.getBackend(), nullptr);
    Surface drawn(kW, kH);
    renderFrame(gl, *harness.scene(), drawn);
    // The comparison works on pixels in memory, so the frame drawn by GL is first brought into
    // `drawn`.
    gl.fetchFrame(drawn);
    const testing::FrameDifference difference = testing::compareFrames(drawn, expected);
    std::printf("%s: %s\n", c.name, difference.describe().c_str());
    EXPECT_TRUE(difference.isWithinTolerance()) << c.name << ": " << difference.describe();
}

// Range leaves out its end, so the indices run from 0 to 5 for the six scenes.
INSTANTIATE_TEST_SUITE_P(Scenes, GlScenes, ::testing::Range(std::size_t(0), sceneCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(sceneCases()[info.param].name);
                         });

// Draws the scene with the software renderer and with a GL one, and keeps the GL renderer for more frames.
struct BothRenderers {
    // Needs a current GL context. The backend can come out null, which a caller should check
    // before asking for counters.
    explicit BothRenderers(Scene& scene, int width, int height)
        : m_scene(scene), expected(width, height), drawn(width, height) {
        gl.setBackend(GlBackend::create(GlBackend::FrameTarget::Offscreen));
    }
    // Both renderers draw the scene as it stands at the call. The GL renderer keeps its backend
    // from call to call, so textures uploaded in one frame are still there in the next.
    testing::FrameDifference frame() {
        renderFrame(software, m_scene, expected);
        renderFrame(gl, m_scene, drawn);
        gl.fetchFrame(drawn);
        return testing::compareFrames(drawn, expected);
    }
    [[nodiscard]] const GlBackend::FrameCounters& counters() const {
        // The cast holds because the constructor installs a GlBackend or nothing; with nothing
        // installed this must not be called.
        return static_cast<const GlBackend*>(gl.getBackend())->getLastFrameCounters();
    }

    Scene& m_scene;
    Renderer software;
    Renderer gl;
    Surface expected;
    Surface drawn;
};

RefPtr<Texture> textureOf(const Image& image) {
    RefPtr<Texture> texture = Texture::createWithImage(image);
    return texture;
}

// Sprites added with the same Texture share it, which is what lets their quads join one draw call.
// addSprite passes a picture instead.
Sprite* addTextured(Node* parent, Texture* texture, Vec2 position) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// One draw call per run of quads of the same texture and clip, in drawing order; each texture goes up once.
TEST(GlBackend, BatchesRunsOfOneTextureAndUploadsEachVersionOnce) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    Harness harness{Size(kW, kH)};
    RefPtr<Texture> back = textureOf(*gradientPicture(kW, kH));
    RefPtr<Texture> figure = textureOf(*framedPicture());
    RefPtr<Texture> other = textureOf(*gradientPicture(7, 9));
    Scene* scene = harness.scene();
    addTextured(scene, back.get(), Vec2(kW / 2.0f, kH / 2.0f));
    for (int i = 0; i < 10; ++i)
        addTextured(scene, figure.get(), Vec2(5.0f + 8.3f * float(i), 20))->setRotation(float(i * 9));
    // Kept so that these sprites can be taken out of the scene near the end of the test.
    std::vector<Sprite*> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(addTextured(scene, other.get(), Vec2(5.0f + 9.0f * float(i), 50)));
    // The same texture as the first ten, but `other` is drawn in between, so joining the two runs
    // would change the drawing order. The opacities go from 40 to 240 and must not split this run.
    for (int i = 0; i < 5; ++i)
        addTextured(scene, figure.get(), Vec2(50.0f + 9.0f * float(i), 60))->setOpacity(uint8_t(50 * i + 40));
    ClipNode* clip = ClipNode::create(Rect(10, 10, 40, 30));
    scene->addChild(clip);
    addTextured(clip, figure.get(), Vec2(20, 20));
    BothRenderers both(*scene, kW, kH);
    ASSERT_NE(both.gl.getBackend(), nullptr);
    // Whole frames, as on a host's surface: an offscreen frame would redraw only its damage.
    static_cast<GlBackend*>(both.gl.getBackend())->setRedraw(GlBackend::Redraw::Whole);

    testing::FrameDifference first = both.frame();
    EXPECT_TRUE(first.isWithinTolerance()) << first.describe();
    // back | figure ×10 | other ×5 | figure ×5 | figure under the clip.
    EXPECT_EQ(both.counters().drawCalls, 5u);
    // (7680 + 120 + 63) * 4 = 31452 bytes. The 16 sprites that show `figure` cost one upload of
    // it.
    const std::size_t all = std::size_t(kW * kH + 12 * 10 + 7 * 9) * 4;
    EXPECT_EQ(both.counters().bytesUploaded, all);

    testing::FrameDifference steady = both.frame();
    EXPECT_TRUE(steady.isWithinTolerance()) << steady.describe();
    EXPECT_EQ(both.counters().bytesUploaded, 0u);
    EXPECT_EQ(both.counters().drawCalls, 5u);

    // Three rows of the background change: only they go up again.
    std::vector<uint32_t> pixels(std::size_t(kW * kH));
    // Copied in one block, which relies on the rows of the picture lying without gaps.
    std::memcpy(pixels.data(), pixman_image_get_data(back->getPixmanImage()), pixels.size() * 4);
    for (int y = 30; y < 33; ++y)
        for (int x = 0; x < kW; x += 3)
            pixels[std::size_t(y * kW + x)] = 0xFF102030u;
    ASSERT_TRUE(back->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
    testing::FrameDifference painted = both.frame();
    EXPECT_TRUE(painted.isWithinTolerance()) << painted.describe();
    // Whole rows are sent, although just every third pixel changed: 3 * 96 * 4 = 1152 bytes.
    EXPECT_EQ(both.counters().bytesUploaded, std::size_t(3 * kW * 4));

    // Two updates between frames: the copy is two versions behind and goes up whole.
    ASSERT_TRUE(back->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
    // The update before this one repeated the same pixels and still counts as a version. Only a
    // single pixel differs in the end, yet the upload is the full 96 * 80 * 4 = 30720 bytes.
    pixels[5] = 0xFFFFFFFFu;
    ASSERT_TRUE(back->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
    testing::FrameDifference twice = both.frame();
    EXPECT_TRUE(twice.isWithinTolerance()) << twice.describe();
    EXPECT_EQ(both.counters().bytesUploaded, std::size_t(kW * kH * 4));

    // A destroyed texture's copy goes with it at the next frame.
    const auto* backend = static_cast<const GlBackend*>(both.gl.getBackend());
    EXPECT_EQ(backend->getTextureCount(), 3u);
    harness.stepFrames(1);
    for (Sprite* sprite : others)
        sprite->removeFromParent();
    // The test must hold the last reference, or setting `other` to null would leave the texture
    // alive and its copy in place.
    ASSERT_EQ(other->getReferenceCount(), 1u);
    other = nullptr;
    testing::FrameDifference without = both.frame();
    EXPECT_TRUE(without.isWithinTolerance()) << without.describe();
    EXPECT_EQ(backend->getTextureCount(), 2u);
    // With the quads of `other` gone, the runs of 10 and 5 figures become neighbours and join, so
    // five calls become three.
    EXPECT_EQ(both.counters().drawCalls, 3u) << "back | figure ×15 | figure under the clip";
}

// A host that draws in the context between frames (another texture on unit 0, another unit active, its
// own program, no blending) does not change the next frame.
TEST(GlBackend, AHostDrawingBetweenFramesLeavesTheNextFrameRight) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    Harness harness{Size(kW, kH)};
    RefPtr<Texture> back = textureOf(*gradientPicture(kW, kH));
    // Translucent, so that the result depends on blending, which the host turns off below.
    addTextured(harness.scene(), back.get(), Vec2(kW / 2.0f, kH / 2.0f))->setOpacity(180);
    BothRenderers both(*harness.scene(), kW, kH);
    ASSERT_NE(both.gl.getBackend(), nullptr);
    // Nothing in the scene changes between the two frames. Without a whole redraw the second one
    // would have no damage to draw and would prove nothing about the GL state.
    static_cast<GlBackend*>(both.gl.getBackend())->setRedraw(GlBackend::Redraw::Whole);
    ASSERT_TRUE(both.frame().isWithinTolerance());
    GlTexture other = makeGlTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, other.get());
    const uint32_t pixel = 0xFF0000FFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // Unit 1 is left active while unit 0 holds the foreign texture, so the backend must select the
    // unit as well as bind its own texture.
    glActiveTexture(GL_TEXTURE1);
    glUseProgram(0);
    glDisable(GL_BLEND);
    const testing::FrameDifference next = both.frame();
    EXPECT_TRUE(next.isWithinTolerance()) << next.describe();
}

// A picture out of sight keeps its GPU copy while the copies fit their budget, so that showing it again
// uploads nothing; past the budget the copy of the one drawn longest ago goes, and comes back when drawn.
TEST(GlBackend, CopiesOfLiveTexturesStayWithinTheBudget) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    Harness harness{Size(kW, kH)};
    RefPtr<Texture> back = textureOf(*gradientPicture(kW, kH));
    RefPtr<Texture> icon = textureOf(*framedPicture());
    Scene* scene = harness.scene();
    addTextured(scene, back.get(), Vec2(kW / 2.0f, kH / 2.0f));
    Sprite* shown = addTextured(scene, icon.get(), Vec2(30, 30));
    BothRenderers both(*scene, kW, kH);
    auto* backend = static_cast<GlBackend*>(both.gl.getBackend());
    ASSERT_NE(backend, nullptr);
    // Draws `frames` frames without the icon, then one with it, and returns that last comparison.
    // The counters read afterwards therefore belong to the frame in which the icon came back.
    const auto hideFor = [&](int frames) {
        shown->setVisible(false);
        for (int i = 0; i < frames; ++i)
            (void)both.frame();
        shown->setVisible(true);
        return both.frame();
    };
    (void)both.frame();
    ASSERT_EQ(backend->getTextureCount(), 2u);

    testing::FrameDifference again = hideFor(200);
    EXPECT_TRUE(again.isWithinTolerance()) << again.describe();
    EXPECT_EQ(both.counters().bytesUploaded, 0u) << "the icon's copy was kept";

    // 30720 bytes, exactly the background's copy, so the icon's 480 bytes no longer fit beside it
    // while the icon is hidden.
    backend->setTextureBudget(std::size_t(kW * kH * 4));
    again = hideFor(200);
    EXPECT_TRUE(again.isWithinTolerance()) << again.describe();
    EXPECT_EQ(both.counters().bytesUploaded, std::size_t(12 * 10 * 4)) << "the icon went up again";
    // Both copies are present although together they exceed the budget by 480 bytes: this frame
    // draws both, so neither can go.
    EXPECT_EQ(backend->getTextureCount(), 2u);
}

// An offscreen frame redraws only the boxes that changed, and its pixels are exactly those of a whole
// redraw: a moving figure, a clipped one, sparks scattered past the number of boxes drawn one by one, a
// picture changed in place, a frame with nothing changed.
TEST(GlBackend, AnOffscreenFrameRedrawsOnlyItsDamageToTheSamePixels) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    Harness harness{Size(kW, kH)};
    RefPtr<Texture> back = textureOf(*gradientPicture(kW, kH));
    RefPtr<Texture> figure = textureOf(*framedPicture());
    Scene* scene = harness.scene();
    // Translucent, so that the clear colour shows through the redrawn boxes.
    addTextured(scene, back.get(), Vec2(kW / 2.0f, kH / 2.0f))->setOpacity(200);
    Sprite* mover = addTextured(scene, figure.get(), Vec2(20.25f, 30.5f));
    mover->setRotation(20);
    ClipNode* clip = ClipNode::create(Rect(40, 10, 30, 25));
    scene->addChild(clip);
    Sprite* clipped = addTextured(clip, figure.get(), Vec2(45, 20));
    std::vector<Sprite*> sparks;
    for (int i = 0; i < 9; ++i) {
        sparks.push_back(
            addTextured(scene, figure.get(), Vec2(4.0f + 10.5f * float(i), 8.0f + 7.0f * float(i % 3))));
        // Shrinks a figure to 3 × 2.5 pixels, so the nine sparks are small, separate areas of
        // change.
        sparks.back()->setScale(0.25f);
    }
    BothRenderers both(*scene, kW, kH);
    ASSERT_NE(both.gl.getBackend(), nullptr);
    Renderer whole;
    whole.setBackend(GlBackend::create(GlBackend::FrameTarget::Offscreen));
    ASSERT_NE(whole.getBackend(), nullptr);
    // The reference uses the same backend in the same context and differs only in redrawing
    // everything, so any difference between the two comes from the damage handling.
    static_cast<GlBackend*>(whole.getBackend())->setRedraw(GlBackend::Redraw::Whole);
    Surface wholeFrame(kW, kH);

    // The position in this list is the step number used in the checks below, so a new entry shifts
    // the special cases 4 and 5.
    const std::function<void()> changes[] = {
        [] {},
        [&] { mover->setPosition(Vec2(23.75f, 33.0f)); },
        [&] { clipped->setPosition(Vec2(60.5f, 28.25f)); },
        [&] {
            // The opacities run from 100 to 220. All of them differ from the starting 255, so
            // every spark is damaged in this step.
            for (std::size_t i = 0; i < sparks.size(); ++i)
                sparks[i]->setOpacity(uint8_t(100 + 15 * i));
        },
        [] {},
        [&] {
            std::vector<uint32_t> pixels(std::size_t(kW * kH));
            std::memcpy(pixels.data(), pixman_image_get_data(back->getPixmanImage()), pixels.size() * 4);
            for (int x = 0; x < kW; ++x)
                pixels[std::size_t(70 * kW + x)] = 0xFF804020u;
            ASSERT_TRUE(back->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
        },
    };
    int step = 0;
    for (const auto& change : changes) {
        // Applied once, before either GL renderer draws, so both show the same state of the scene.
        change();
        const testing::FrameDifference difference = both.frame();
        EXPECT_TRUE(difference.isWithinTolerance()) << "step " << step << ": " << difference.describe();
        renderFrame(whole, *scene, wholeFrame);
        whole.fetchFrame(wholeFrame);
        // Both pictures come from the same GL implementation, so they must be equal to the bit;
        // the tolerance is needed only against the software renderer.
        EXPECT_EQ(testing::compareFrames(both.drawn, wholeFrame).worst, 0) << "step " << step;
        const Renderer::FrameStats& stats = both.gl.getLastFrameStats();
        // The first frame, and the one whose background picture changed under the whole frame, are whole.
        EXPECT_EQ(stats.fullRedraw, step == 0 || step == 5) << "step " << step;
        // Nothing changed in this step, so the backend must not issue even one draw call, and the
        // picture compared above is the one kept from the step before.
        if (step == 4) {
            EXPECT_EQ(stats.redrawnPixels, 0u);
            EXPECT_EQ(both.counters().drawCalls, 0u);
        }
        if (step == 5) {
            // The whole frame is redrawn, but just the one changed row of the picture is uploaded:
            // 96 * 4 = 384 bytes.
            EXPECT_EQ(both.counters().bytesUploaded, std::size_t(kW * 4));
        }
        ++step;
    }
}

// A picture wider than GL_MAX_TEXTURE_SIZE is drawn from a scaled-down copy, with a log line, and no GL error
// blanks the frame.
TEST(GlBackend, PictureBeyondTheTextureLimitIsScaledDown) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    // Created before any backend, so that the line about the scaled copy is caught whenever it is
    // logged.
    testing::LogCapture logs;
    Harness harness{Size(kW, kH)};
    auto probe = GlBackend::create(GlBackend::FrameTarget::Offscreen);
    ASSERT_NE(probe, nullptr);
    // Just past the limit of the machine at hand; with a limit of 16384 the picture would be 16400
    // wide.
    const int width = probe->getMaxTextureSize() + 16, height = 2;
    probe.reset();
    std::vector<uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y * width + x)] =
                0xFF000000u | uint32_t(x * 255 / width) << 16 | 0x40u << 8 | 0x80u;
    RefPtr<Texture> wide(new Texture());
    // The new object comes with a reference of its own and the RefPtr adds another. Giving up the
    // first leaves `wide` as the owner.
    wide->release();
    ASSERT_TRUE(wide->updateWithPremultiplied(pixels.data(), width, height, width * 4));
    Sprite* sprite = addTextured(harness.scene(), wide.get(), Vec2(kW / 2.0f, kH / 2.0f));
    // Brings the sprite to 88 × 40 pixels, whatever the width of the picture.
    sprite->setScale(float(kW - 8) / float(width), 20);
    BothRenderers both(*harness.scene(), kW, kH);
    const testing::FrameDifference difference = both.frame();
    EXPECT_TRUE(difference.isWithinTolerance()) << difference.describe();
    EXPECT_TRUE(logs.contains("larger than GL_MAX_TEXTURE_SIZE")) << logs.all();
    EXPECT_FALSE(logs.contains("GL error")) << logs.all();
}

// `vertex` tells which of the two stages `source` replaces; the other keeps its default. `logged`
// is the beginning of the expected message, up to where GL's own text follows.
struct BrokenShader {
    const char* name;
    bool vertex;
    const char* source;
    const char* logged;
};

// A shader that does not compile or a program that does not link leaves no backend, and the log says why
// with GL's own words; the renderer keeps drawing in software.
TEST(GlBackend, FailedShaderIsLoggedAndLeavesSoftwareDrawing) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    // The first two fail while compiling. The third compiles, but its fragment stage reads a
    // varying that the default vertex stage does not write, which is found only at linking.
    const BrokenShader cases[] = {
        {"syntax", false, "void main() { gl_FragColor = vec4(1.0) }",
         "the fragment shader did not compile: "},
        {"unknown call", true,
         "attribute vec2 a_position; void main() { gl_Position = nowhere(a_position); }",
         "the vertex shader did not compile: "},
        {"varying never written", false,
         "precision mediump float; varying vec4 v_elsewhere; void main() { gl_FragColor = v_elsewhere; }",
         "the shader program did not link: "},
    };
    for (const BrokenShader& c : cases) {
        testing::LogCapture logs;
        GlBackend::ShaderSources sources = GlBackend::getDefaultShaderSources();
        (c.vertex ? sources.vertex : sources.fragment) = c.source;
        EXPECT_EQ(GlBackend::create(GlBackend::FrameTarget::Offscreen, sources), nullptr) << c.name;
        bool found = false;
        for (const std::string& line : logs.texts("gl")) {
            const std::size_t at = line.find(c.logged);
            // GL's info log follows, not our placeholder for an empty one.
            if (at != std::string::npos && line.size() > at + std::strlen(c.logged) &&
                line.find("(no info log)") == std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << c.name << ":\n" << logs.all();
    }
    Harness harness{Size(kW, kH)};
    addSprite(harness.scene(), *framedPicture(), Vec2(40, 40))->setScale(3);
    Renderer renderer;
    GlBackend::ShaderSources sources = GlBackend::getDefaultShaderSources();
    sources.fragment = cases[0].source;
    // create returns null for the broken fragment shader, and setting a null backend leaves the
    // renderer drawing in software.
    renderer.setBackend(GlBackend::create(GlBackend::FrameTarget::Offscreen, sources));
    EXPECT_EQ(renderer.getBackend(), nullptr);
    Surface drawn(kW, kH), expected(kW, kH);
    renderFrame(renderer, *harness.scene(), drawn);
    Renderer software;
    renderFrame(software, *harness.scene(), expected);
    // Both pictures come from the software renderer, so they must be identical and not merely
    // within tolerance.
    EXPECT_EQ(testing::compareFrames(drawn, expected).worst, 0);
}

// Through the director: the frame buffer (what readPixels and shots read) and a render texture hold what
// the software renderer draws.
TEST(GlBackend, FrameBufferAndRenderTextureReadBack) {
    std::unique_ptr<EglContext> context = requireGl();
    ASSERT_TRUE(context);
    // Returns its results through references, because ASSERT_ macros can only be used in a
    // function that returns void. The caller checks the sizes in case it left early.
    auto drawBoth = [](bool withGl, std::vector<uint8_t>& frame, std::vector<uint8_t>& picture) {
        Harness harness{Size(kW, kH)};
        if (withGl) {
            harness.director().getRenderer().setBackend(GlBackend::create(GlBackend::FrameTarget::Offscreen));
            ASSERT_NE(harness.director().getRenderer().getBackend(), nullptr);
        }
        Scene* scene = harness.scene();
        RefPtr<Image> picture1 = framedPicture();
        Sprite* figure = addSprite(scene, *picture1, Vec2(30, 30));
        figure->setScale(2.5f);
        figure->setRotation(20);
        RenderTexture* capture = RenderTexture::create(40, 30);
        ASSERT_NE(capture, nullptr);
        // The translucent clear colour makes the comparison cover alpha in the render texture as
        // well as colour.
        capture->beginWithClear(Color4B(10, 20, 30, 200));
        // Drawn while the figure is part of the scene, at its on-screen place (30, 30), so only
        // what falls within the 40 × 30 pixels is captured.
        capture->drawNode(figure);
        capture->end();
        capture->setPosition(Vec2(70, 50));
        scene->addChild(capture);
        harness.render().readRGBA(frame);
        capture->getSurface().readRGBA(picture);
        // Dropped while the context is still current, because the backend's GL objects belong to
        // it.
        harness.director().getRenderer().setBackend(nullptr);
    };
    std::vector<uint8_t> softwareFrame, softwarePicture, glFrame, glPicture;
    drawBoth(false, softwareFrame, softwarePicture);
    drawBoth(true, glFrame, glPicture);
    // comparePixels gets bare pointers and strides, so it cannot notice a short buffer; the sizes
    // have to be equal first.
    ASSERT_EQ(glFrame.size(), softwareFrame.size());
    ASSERT_EQ(glPicture.size(), softwarePicture.size());
    const testing::FrameDifference frame =
        testing::comparePixels(glFrame.data(), kW * 4, softwareFrame.data(), kW * 4, kW, kH);
    EXPECT_TRUE(frame.isWithinTolerance()) << frame.describe();
    const testing::FrameDifference picture =
        testing::comparePixels(glPicture.data(), 40 * 4, softwarePicture.data(), 40 * 4, 40, 30);
    EXPECT_TRUE(picture.isWithinTolerance()) << picture.describe();
}

// A play whose GL context is lost after a render texture was drawn and while a painted texture changes: the
// frame stepped without a context draws nothing and the game goes on (a render texture drawn meanwhile is
// drawn in software); once a new context is current the frames equal those of the same play without the
// loss, made again from the pictures in memory.
TEST(GlBackend, FramesAfterAContextLossEqualThoseWithoutIt) {
    constexpr int kFrames = 7, kLostFrame = 4;
    // What one run leaves for comparison: the frames in order, and the render texture drawn while
    // there was no context, which stays empty in the run without a loss.
    struct Play {
        std::vector<std::vector<uint8_t>> frames;
        std::vector<uint8_t> capturedDuringLoss;
    };
    auto play = [](bool lose, Play& out) {
        std::string error;
        std::unique_ptr<EglContext> context = EglContext::createHeadless(error);
        ASSERT_TRUE(context) << error;
        {
            // Lives in an inner block so that it is destroyed before the context.
            Harness harness{Size(kW, kH)};
            Renderer& renderer = harness.director().getRenderer();
            renderer.setBackend(GlBackend::create(GlBackend::FrameTarget::Offscreen));
            ASSERT_NE(renderer.getBackend(), nullptr);
            // Makes stepFrames draw, which the frame statistics and the frame buffer read below
            // depend on.
            harness.director().setRenderingEnabled(true);
            Scene* scene = harness.scene();
            addSprite(scene, *gradientPicture(kW / 2, kH / 2), Vec2(0, 0), Vec2(0, 0))->setScale(2);
            // Premultiplied pixels: with an alpha of 0x80, no colour byte may be larger than 0x80.
            std::vector<uint32_t> paint(40 * 30, 0x80402010u);
            RefPtr<Texture> painted(new Texture());
            painted->release();
            ASSERT_TRUE(painted->updateWithPremultiplied(paint.data(), 40, 30, 40 * 4));
            Sprite* canvas = addTextured(scene, painted.get(), Vec2(30, 40));
            canvas->setScale(1.5f);
            // Inside the render texture's 30 × 24 pixels, which are drawn with the figure's on-screen place.
            Sprite* figure = addSprite(scene, *framedPicture(), Vec2(15, 12));
            figure->setScale(2.2f);
            RenderTexture* face = RenderTexture::create(30, 24);
            ASSERT_NE(face, nullptr);
            face->setPosition(Vec2(75, 62));
            scene->addChild(face);
            for (int frame = 0; frame < kFrames; ++frame) {
                // A stroke of the painting: two rows change.
                for (int x = 0; x < 40; ++x)
                    paint[std::size_t((frame * 3) % 30 * 40 + x)] = 0xFF000000u | uint32_t(frame * 30) << 8;
                ASSERT_TRUE(painted->updateWithPremultiplied(paint.data(), 40, 30, 40 * 4));
                figure->setRotation(float(frame * 11));
                // Drawn once, two frames before the loss, and not again. What the later frames
                // show of it must therefore come from a copy that survived the context.
                if (frame == 2) {
                    face->beginWithClear(Color4B(0, 0, 0, 0));
                    face->drawNode(figure);
                    face->end();
                }
                if (lose && frame == kLostFrame) {
                    // The backend is told first, then the context goes, and only then is a frame
                    // stepped, so that this frame runs with no context at all.
                    renderer.getBackend()->contextLost();
                    context.reset();
                    harness.stepFrames(1);
                    // Background, canvas, figure and render texture: the scene is still walked and
                    // its four commands are gathered, although nothing is drawn.
                    EXPECT_EQ(renderer.getLastFrameStats().commands, std::size_t(4));
                    RenderTexture* meanwhile = RenderTexture::create(30, 24);
                    ASSERT_NE(meanwhile, nullptr);
                    meanwhile->beginWithClear(Color4B(0, 0, 0, 0));
                    meanwhile->drawNode(figure);
                    meanwhile->end();
                    meanwhile->getSurface().readRGBA(out.capturedDuringLoss);
                    context = EglContext::createHeadless(error);
                    ASSERT_TRUE(context) << error;
                    // Needs the new context to be current already, as the GL objects are made
                    // again in it.
                    ASSERT_TRUE(renderer.getBackend()->contextRestored());
                    // The lost frame has no picture to keep. Its changes to the painting and the
                    // figure must still show in the next frame, since the comparison there is
                    // exact.
                    continue;
                }
                harness.stepFrames(1);
                std::vector<uint8_t> rgba;
                // Read back after each step, because the next one draws over the frame buffer.
                harness.director().getFrameBuffer()->readRGBA(rgba);
                out.frames.push_back(std::move(rgba));
            }
            // Removes the backend before the context, which is destroyed when the lambda returns.
            renderer.setBackend(nullptr);
        }
    };
    Play steady, lost;
    play(false, steady);
    play(true, lost);
    ASSERT_EQ(steady.frames.size(), std::size_t(kFrames));
    ASSERT_EQ(lost.frames.size(), std::size_t(kFrames - 1));
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == kLostFrame) continue;
        // The lost run has no entry for frame 4, so later frames move up by one: its frame 5 is at
        // index 4.
        const std::vector<uint8_t>& with = lost.frames[std::size_t(frame < kLostFrame ? frame : frame - 1)];
        const testing::FrameDifference difference = testing::comparePixels(
            with.data(), kW * 4, steady.frames[std::size_t(frame)].data(), kW * 4, kW, kH);
        // Both runs draw with GL on the same machine, so a lost stroke or a stale copy may not
        // hide behind a tolerance.
        EXPECT_EQ(difference.worst, 0) << "frame " << frame << ": " << difference.describe();
    }
    // The render texture drawn without a context holds the figure as software draws it.
    ASSERT_EQ(lost.capturedDuringLoss.size(), std::size_t(30 * 24 * 4));
    std::size_t shown = 0;
    // Looks at the alpha bytes, which are the fourth of each pixel. The visible 10 × 8 pixels of
    // the figure at scale 2.2 cover roughly 387 of the 720, so more than 100 means it was drawn,
    // even with its corners cut off.
    for (std::size_t i = 3; i < lost.capturedDuringLoss.size(); i += 4)
        shown += lost.capturedDuringLoss[i] != 0;
    EXPECT_GT(shown, std::size_t(100));
}

} // namespace
} // namespace fw
