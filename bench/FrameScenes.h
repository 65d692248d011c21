#pragma once

// Scenes shaped like the game's, frame by frame, for the frame benchmarks: what each frame shows
// (FrameScript), drawn through the scene graph and our renderer (RendererScene) or composited straight with
// pixman by the same rules every frame (PixmanPeer). A test checks that both draw the same pixels.

#include "fw/base/RefPtr.h"
#include "fw/image/Texture.h"
#include "fw/math/Color.h"
#include "fw/render/Surface.h"

#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fw {
class Sprite;
namespace testing {
class Harness;
}
} // namespace fw

namespace bench {

enum class FrameScene {
    // A window-covering background, 40 figures, some faded, four turned, five animated.
    Default,
    // Every figure drifts every frame, by fractions of a pixel.
    Drift,
    // Every figure drifts and turns every frame.
    DriftRotate,
    // A full-screen layer (two backgrounds stacked, the figures twice) scrolling 7 pixels a frame.
    Scroll,
    // The default scene with a quarter of the figures tinted.
    Tinted,
    // One 512 × 512 picture over the background whose pixels are replaced every third frame.
    Painted,
    // The default scene with eight times the figures: 320, a tenth turned, an eighth animated.
    Crowd,
};

[[nodiscard]] std::string sceneName(FrameScene scene);

// A picture as a frame shows it: centred on (x, y) in window points (y up).
struct Placement {
    // kBackground, kPainted or the index of a figure.
    int picture = 0;
    float x = 0, y = 0, scale = 1, rotation = 0;
    uint8_t opacity = 255;
    fw::Color3B tint = fw::Color3B::white();
};

constexpr int kBackground = -1;
constexpr int kPainted = -2;

// What every frame of a scene shows, from fixed seeds.
class FrameScript {
public:
    FrameScript(FrameScene scene, int width, int height);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    // The same number of placements every frame, each always the same node, in drawing order.
    void place(long frame, std::vector<Placement>& out) const;
    // Whether the painted picture gets new pixels before frame `frame` is drawn.
    [[nodiscard]] bool repaints(long frame) const;

private:
    FrameScene m_scene;
    int m_width;
    int m_height;
    std::vector<Placement> m_layout;
    std::vector<int> m_motion;
};

// The painted picture's premultiplied pixels, one more brush stroke a call.
class PaintedPicture {
public:
    PaintedPicture();
    void addStroke();
    [[nodiscard]] const std::vector<uint32_t>& getPixels() const { return m_pixels; }
    static constexpr int kSide = 512;

private:
    std::vector<uint32_t> m_pixels;
    long m_strokes = 0;
};

// The pictures every scene draws, made once.
[[nodiscard]] fw::RefPtr<fw::Texture> makeTexture(int picture);

// The scene under a harness's running scene; frame() moves it to the next frame and draws it.
class RendererScene {
public:
    RendererScene(fw::testing::Harness& harness, const FrameScript& script);
    void frame();

private:
    fw::testing::Harness& m_harness;
    const FrameScript& m_script;
    std::vector<fw::RefPtr<fw::Texture>> m_figures;
    fw::RefPtr<fw::Texture> m_background;
    fw::RefPtr<fw::Texture> m_painted;
    PaintedPicture m_paint;
    std::vector<fw::Sprite*> m_sprites;
    std::vector<Placement> m_placements;
    long m_frame = 0;
};

// The same frames composited straight with pixman every frame: the pixels whose centre lies in a picture's
// quad, bilinear samples clamped to the picture's edge, opacity and tint as masks.
class PixmanPeer {
public:
    explicit PixmanPeer(const FrameScript& script);
    ~PixmanPeer();
    PixmanPeer(const PixmanPeer&) = delete;
    PixmanPeer& operator=(const PixmanPeer&) = delete;
    void frame();
    [[nodiscard]] const fw::Surface& getTarget() const { return m_target; }

private:
    void draw(const Placement& p);
    pixman_image_t* opacityMask(uint8_t opacity);

    const FrameScript& m_script;
    fw::Surface m_target;
    std::vector<fw::RefPtr<fw::Texture>> m_figures;
    fw::RefPtr<fw::Texture> m_background;
    fw::RefPtr<fw::Texture> m_painted;
    PaintedPicture m_paint;
    std::vector<pixman_image_t*> m_masks;
    std::vector<Placement> m_placements;
    long m_frame = 0;
};

} // namespace bench
