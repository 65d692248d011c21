#include "fw/base/Log.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Runtime.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/BackgroundWorker.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fw {
namespace {

using testing::Harness;
using testing::LogCapture;

constexpr int kW = 64, kH = 48;

// The stride is in bytes, so the row is found through a byte pointer before x counts in 32-bit
// pixels. Row 0 is the top of the picture, while scene coordinates grow upwards.
uint32_t pixelAt(const Surface& s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
                                             y * s.getStrideBytes())[x];
}

// Steps frames until `done` holds, for at most ten seconds of the clock: work on the background worker
// takes real time, not frames.
template <class Done> bool stepUntil(Harness& harness, Done done) {
    // The steady clock is not moved by changes to the system time. The condition is tested before
    // the deadline, so a result that is already there counts even when time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

RefPtr<Image> solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    RefPtr<Image> image = Image::create();
    image->initWithSize(w, h);
    for (int i = 0; i < w * h; ++i) {
        // Four bytes per pixel in the order red, green, blue, alpha, with no padding between rows.
        uint8_t* p = image->getData() + i * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
    return image;
}

class RenderTextureTest : public ::testing::Test {
protected:
    Harness harness{Size(kW, kH)};
    testing::TemporaryDirectory dir{"fw-render-texture"};
    Node* parent = nullptr;
    Sprite* child = nullptr;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A red 4 × 4 square at (5, 5) inside a parent at (20, 10) scaled by 2: on screen (30, 20)-(38, 28).
        parent = Node::create();
        parent->setPosition(Vec2(20, 10));
        parent->setScale(2.0f);
        harness.scene()->addChild(parent);
        child = Sprite::createWithImage(*solidImage(4, 4, 255, 0, 0));
        // With the anchor at the lower left corner, the position is that corner: 20 + 5 * 2 = 30
        // across and 10 + 5 * 2 = 20 up, with sides of 4 * 2 = 8.
        child->setAnchorPoint(Vec2(0, 0));
        child->setPosition(Vec2(5, 5));
        parent->addChild(child);
    }

    // Draws the child alone, yet it lands where the parent's position and scale put it. The child
    // need not be drawn in a frame first.
    RenderTexture* capture() {
        RenderTexture* rt = RenderTexture::create(kW, kH);
        rt->begin();
        rt->drawNode(child);
        rt->end();
        return rt;
    }
};

TEST_F(RenderTextureTest, CapturesTheSubtreeWhereItIsOnScreen) {
    RenderTexture* rt = capture();
    ASSERT_NE(rt, nullptr);
    const Surface& s = rt->getSurface();
    // Exactly the 8 × 8 pixels (30, 20)-(38, 28) on screen, rows kH - 28 .. kH - 21, with crisp edges; the
    // rest stays transparent (and nothing at the square's untransformed place).
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Heights 20 to 27 on screen are rows 20 to 27 here, because the window is 48 high.
            const bool inside = x >= 30 && x < 38 && y >= kH - 28 && y < kH - 20;
            ASSERT_EQ(pixelAt(s, x, y), inside ? 0xFFFF0000u : 0u) << x << ", " << y;
        }
    // The sprite shows the picture at its pixel size.
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getParent(), rt);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(kW, kH));
    EXPECT_EQ(rt->getSprite()->getTexture()->getPixelsWide(), kW);
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheCaptureInAFrame) {
    RenderTexture* rt = capture();
    // Hidden so that red in the frame can come only from the capture. The child can still be drawn
    // into the texture afterwards, as the second capture shows.
    parent->setVisible(false);
    // The sprite is centred on the render texture's origin: placed at the window's centre it covers the
    // window.
    rt->setPosition(Vec2(kW / 2.0f, kH / 2.0f));
    harness.scene()->addChild(rt);
    const Surface& frame = harness.render();
    // Row 25 and column 33 lie inside the captured square; the next check takes a transparent
    // spot, where the black background shows through.
    EXPECT_EQ(pixelAt(frame, 33, kH - 23), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(frame, 10, 10), 0xFF000000u);
    // A new capture shows up in the next frame (the texture's version changed).
    child->setPosition(Vec2(0, 0)); // on screen (20, 10)-(28, 18)
    // Clearing to transparent removes the first square, which the last check relies on. The second
    // covers rows 30 to 37, so the sample at column 22, row 36 is inside it.
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    rt->drawNode(child);
    rt->end();
    harness.stepFrames(1);
    EXPECT_EQ(pixelAt(*harness.director().getFrameBuffer(), 22, kH - 12), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(*harness.director().getFrameBuffer(), 33, kH - 23), 0xFF000000u);
}

// The sprite shows the surface's own pixels (a window-sized capture is held once, not twice), and a capture
// drawn while the render texture is on screen, its own sprite in the subtree drawn, reads the last picture,
// as a copy of it would: what a second render texture captures of the same frame.
TEST_F(RenderTextureTest, ItsSpriteShowsTheSurfacesPixelsAndACaptureOfItselfReadsTheLastPicture) {
    const std::size_t textures = Texture::getLiveBytes();
    RenderTexture* rt = capture();
    EXPECT_EQ(Texture::getLiveBytes(), textures);
    Texture* texture = rt->getSprite()->getTexture();
    EXPECT_EQ(pixman_image_get_data(texture->getPixmanImage()), rt->getSurface().getPixels());
    const uint32_t version = texture->getVersion();

    // On screen, half size in the lower left quarter; the red square moves away, so the new capture differs.
    rt->setScale(0.5f);
    rt->setPosition(Vec2(kW / 4.0f, kH / 4.0f));
    harness.scene()->addChild(rt);
    child->setPosition(Vec2(-8, 5));
    harness.stepFrames(1);
    RenderTexture* other = RenderTexture::create(kW, kH);
    other->begin();
    other->drawNode(harness.scene());
    other->end();
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    rt->drawNode(harness.scene());
    rt->end();
    EXPECT_GT(texture->getVersion(), version);
    EXPECT_EQ(pixman_image_get_data(texture->getPixmanImage()), rt->getSurface().getPixels());
    int differing = 0, shrunk = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            differing += pixelAt(rt->getSurface(), x, y) != pixelAt(other->getSurface(), x, y);
            shrunk += pixelAt(rt->getSurface(), x, y) == 0xFFFF0000u && x < kW / 2 && y >= kH / 2;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(shrunk, 0) << "the old picture, shrunk in the lower left quarter";
    // The next frame shows the new capture.
    harness.stepFrames(1);
    EXPECT_EQ(Texture::getLiveBytes(), textures);
}

TEST_F(RenderTextureTest, SavesWhatWasDrawnWhenAskedWhileTheFramesGoOn) {
    RenderTexture* rt = capture();
    const std::string path = dir.file("capture.png");
    std::vector<bool> results;
    std::vector<std::thread::id> threads;
    // The worker is held until the picture has been drawn over, so that the write surely comes after.
    std::mutex mutex;
    std::condition_variable wake;
    bool release = false;
    Runtime::getInstance().getBackgroundWorker().post([&] {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return release; });
    });
    rt->saveToFile(
        path,
        [&](bool ok) {
            results.push_back(ok);
            threads.push_back(std::this_thread::get_id());
        },
        PngOptions::fast());
    EXPECT_TRUE(results.empty());
    // Drawn over before the file is written: the file still holds the picture of the request, and the
    // sprite shows the new one.
    const uint32_t* requested = rt->getSurface().getPixels();
    rt->beginWithClear(Color4B(0, 0, 255, 255));
    rt->end();
    EXPECT_NE(rt->getSurface().getPixels(), requested) << "drawn into the pixels being written";
    EXPECT_EQ(pixman_image_get_data(rt->getSprite()->getTexture()->getPixmanImage()),
              rt->getSurface().getPixels());
    EXPECT_EQ(pixelAt(rt->getSurface(), 32, 22), 0xFF0000FFu);
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    wake.notify_all();
    ASSERT_TRUE(stepUntil(harness, [&] { return !results.empty(); }));
    ASSERT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(threads.front(), std::this_thread::get_id());
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithImageFile(path));
    ASSERT_EQ(image->getWidth(), kW);
    ASSERT_EQ(image->getHeight(), kH);
    const uint8_t* red = image->getData() + ((kH - 22) * kW + 32) * 4;
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[3], 255);
    EXPECT_EQ(image->getData()[3], 0); // transparent corner
    harness.stepFrames(3);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RenderTextureTest, WritingIntoAMissingDirectoryReportsFalse) {
    LogCapture log;
    RenderTexture* rt = capture();
    std::vector<bool> results;
    rt->saveToFile(dir.file("missing/capture.png"), [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(stepUntil(harness, [&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(RenderTextureTeardown, AWriteInFlightWhenTheDirectorGoesFinishesWithoutItsCallback) {
    testing::TemporaryDirectory dir{"fw-render-texture"};
    // The flag and the directory are declared outside the inner scope, so they outlive the harness
    // and can be checked after it is gone.
    bool called = false;
    {
        Harness harness{Size(kW, kH)};
        RenderTexture* rt = RenderTexture::create(kW, kH);
        // No frame is stepped after this, so the harness is destroyed with the result undelivered.
        // The file must nevertheless be complete enough to decode below.
        rt->saveToFile(dir.file("late.png"), [&](bool) { called = true; });
    }
    EXPECT_FALSE(called);
    RefPtr<Image> image = Image::create();
    EXPECT_TRUE(image->initWithImageFile(dir.file("late.png")));
}

TEST_F(RenderTextureTest, BadSizesAndMisuseAreRefused) {
    LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->drawNode(child); // outside begin/end
    // One line for each bad size and one for the draw outside begin() and end().
    EXPECT_EQ(log.count(), 3u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixelAt(rt->getSurface(), x, y), 0u);
}

} // namespace
} // namespace fw
