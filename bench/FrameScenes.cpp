/*
 * Builds repeatable animated scenes and draws them in two ways that can be compared. Pictures are
 * generated from a fixed seed and wrapped as textures; a script lays out a scene once, then turns
 * a frame number into a list of placements. One drawer copies the placements onto sprites and
 * steps a harness, the other transforms and composites each one with pixman. Both keep their own
 * frame counter and painted pixels, so they show the same frame only after equally many frame()
 * calls. The order of random draws is part of a scene: moving one changes what follows.
 */
#include "FrameScenes.h"

#include "fw/image/Image.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

namespace {

using fw::RefPtr;

constexpr int kSpriteCount = 40;
constexpr int kCrowdCount = 320;
// Figures take their picture as index modulo this count, so with 40 figures four placements share
// each texture.
constexpr int kPictureCount = 10;
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 400;
constexpr int kBackgroundWidth = 768;
constexpr int kBackgroundHeight = 1024;
// Pictures start from this seed and layouts from the seed plus one. Another standard library may
// implement the distributions and std::shuffle differently and so give other scenes.
constexpr unsigned kSeed = 20240611;
constexpr int kScrollStep = 7;

// Picks the formula that FrameScript::place() applies. Scrolling and the turning of DriftRotate do
// not depend on it.
enum Motion { kStill = 0, kMove = 1, kPulse = 2 };

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Stores straight, not premultiplied, colour. Clamping comes before the cast because a byte would
// wrap: 1.2 gives 306, which becomes 50. The caller must keep x and y inside the image.
void putPixel(fw::Image& image, int x, int y, double r, double g, double b, double a) {
    uint8_t* p = image.getData() + (std::size_t(y) * std::size_t(image.getWidth()) + std::size_t(x)) * 4;
    p[0] = uint8_t(std::lround(clamp01(r) * 255));
    p[1] = uint8_t(std::lround(clamp01(g) * 255));
    p[2] = uint8_t(std::lround(clamp01(b) * 255));
    p[3] = uint8_t(std::lround(clamp01(a) * 255));
}

// A character-like figure: a rounded body and a head, shaded and striped, with a soft outline and transparent
// surroundings.
RefPtr<fw::Image> makeFigure(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RefPtr<fw::Image> image = fw::Image::create();
    image->initWithSize(kPictureWidth, kPictureHeight);
    const double hue[3] = {0.4 + 0.6 * unit(rng), 0.2 + 0.6 * unit(rng), 0.3 + 0.7 * unit(rng)};
    const double bodyW = 100 + 40 * unit(rng), bodyH = 100 + 30 * unit(rng), headR = 50 + 15 * unit(rng);
    // These values keep the figure inside the picture: the body ends at row 385 at the latest and
    // the head starts no higher than row 16. The head reaches 0.4 · headR - 5 pixels into the
    // body, 15 to 21, so the two always join.
    const double cx = kPictureWidth / 2.0, bodyY = 255, headY = 250 - bodyH - headR * 0.6;
    const double stripe = 12 + 10 * unit(rng);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Signed distances (negative inside), in pixels.
            const double bx = (px - cx) / bodyW, by = (py - bodyY) / bodyH;
            // A superellipse, squarer than an ellipse because the exponent is above 2. The norm
            // minus one has no unit; the smaller half-size turns it into approximate pixels.
            const double body =
                (std::pow(std::pow(std::fabs(bx), 2.6) + std::pow(std::fabs(by), 2.6), 1 / 2.6) - 1) *
                std::min(bodyW, bodyH);
            const double head = std::hypot(px - cx, py - headY) - headR;
            const double d = std::min(body, head);
            // Alpha is 1 from 1.25 pixels inside the edge, 0.5 on it and 0 from 1.25 pixels
            // outside.
            const double alpha = clamp01(0.5 - d / 2.5);
            if (alpha <= 0) continue;
            const double shade = 0.65 + 0.35 * clamp01(1 - (py - headY + headR) / (kPictureHeight * 0.9));
            const double band = std::fmod(py + 0.4 * px, stripe) < stripe * 0.5 ? 1.0 : 0.82;
            const double rim = clamp01(1 + d / 4); // darker outline near the edge
            const double k = shade * band * (1 - 0.45 * rim);
            putPixel(*image, x, y, hue[0] * k, hue[1] * k, hue[2] * k, alpha);
        }
    }
    return image;
}

RefPtr<fw::Image> makeBackground() {
    RefPtr<fw::Image> image = fw::Image::create();
    image->initWithSize(kBackgroundWidth, kBackgroundHeight);
    for (int y = 0; y < kBackgroundHeight; ++y) {
        for (int x = 0; x < kBackgroundWidth; ++x) {
            const double t = y / double(kBackgroundHeight);
            double r = 0.55 + 0.35 * t, g = 0.75 - 0.25 * t, b = 0.95 - 0.3 * t;
            // The glow is 1 at (520, 300) and about 0.37 at 200 pixels from there, since 200² is
            // 40000.
            const double glow = std::exp(-(std::pow(x - 520.0, 2) + std::pow(y - 300.0, 2)) / 40000.0);
            r += 0.2 * glow;
            g += 0.15 * glow;
            if (std::fmod(x + y * 0.5, 96.0) < 3.0) b -= 0.08; // faint wallpaper lines
            putPixel(*image, x, y, r, g, b, 1.0);
        }
    }
    return image;
}

struct Pictures {
    RefPtr<fw::Image> background;
    std::vector<RefPtr<fw::Image>> figures;
};

// Made on the first call and kept. One generator runs through the figures in turn, so each figure
// depends on how many numbers the earlier ones drew.
const Pictures& pictures() {
    static Pictures p = [] {
        Pictures made;
        std::mt19937 rng(kSeed);
        made.background = makeBackground();
        for (int i = 0; i < kPictureCount; ++i)
            made.figures.push_back(makeFigure(rng));
        return made;
    }();
    return p;
}

// Alpha goes in the top byte, then red, green and blue, scaled and rounded: 250 at alpha 128 gives
// (32000 + 127) / 255 = 125. For inputs up to 255 no colour exceeds alpha.
uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
    return a << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

} // namespace

// The name is a stem to which the benchmarks append a backend and a size. Without a default case,
// compilers can warn about a scene that has no name; the last return serves values outside the
// enum.
std::string sceneName(FrameScene scene) {
    switch (scene) {
    case FrameScene::Default:
        return "BM_Frame";
    case FrameScene::Drift:
        return "BM_FrameDrift";
    case FrameScene::DriftRotate:
        return "BM_FrameDriftRotate";
    case FrameScene::Scroll:
        return "BM_FrameScroll";
    case FrameScene::Tinted:
        return "BM_FrameTinted";
    case FrameScene::Painted:
        return "BM_FramePainted";
    case FrameScene::Crowd:
        return "BM_FrameCrowd";
    }
    return "BM_Frame";
}

// Scenes with 40 figures make the same draws for place, scale, fading, turning and motion, so they
// start from one common layout. New draws belong after these, as those for the tint do.
FrameScript::FrameScript(FrameScene scene, int width, int height)
    : m_scene(scene), m_width(width), m_height(height) {
    std::mt19937 rng(kSeed + 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // At 1080 × 1920 the ratios are 1.406 and 1.875. Figures use the smaller; the background uses
    // the larger, so that no strip of the window stays uncovered.
    const float smallScale = std::min(width / 768.0f, height / 1024.0f);
    const float cover = std::max(width / 768.0f, height / 1024.0f);
    Placement background;
    background.picture = kBackground;
    background.x = width / 2.0f;
    background.y = height / 2.0f;
    background.scale = cover;
    const int count = scene == FrameScene::Crowd ? kCrowdCount : kSpriteCount;
    std::vector<Placement> figures(count);
    for (int i = 0; i < count; ++i) {
        Placement& s = figures[std::size_t(i)];
        s.picture = i % kPictureCount;
        s.x = width * (0.1f + 0.8f * unit(rng));
        s.y = height * (0.1f + 0.8f * unit(rng));
        s.scale = smallScale * (0.8f + 0.7f * unit(rng));
    }
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    // Taking the first entries of a shuffled index list picks distinct figures, whereas random
    // indices could hit one twice. Of 40 figures 24 are faded, to opacities of about 77 to 230.
    for (int i = 0; i < count * 6 / 10; ++i)
        figures[std::size_t(order[std::size_t(i)])].opacity =
            uint8_t(std::lround(255 * (0.3f + 0.6f * unit(rng))));
    // A new shuffle for each property makes the choices independent: one figure may be faded,
    // turned and animated, another none of these.
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < count / 10; ++i)
        figures[std::size_t(order[std::size_t(i)])].rotation = 30.0f * unit(rng);
    std::vector<int> motion(count, kStill);
    std::shuffle(order.begin(), order.end(), rng);
    // Of 5 chosen figures 3 move and 2 pulse; of the crowd's 40, 24 move and 16 pulse.
    for (int i = 0; i < count / 8; ++i)
        motion[std::size_t(order[std::size_t(i)])] = i % 5 < 3 ? kMove : kPulse;
    if (scene == FrameScene::Tinted) {
        const fw::Color3B tints[] = {{255, 200, 150}, {180, 120, 255}, {120, 255, 200}, {255, 140, 170}};
        std::shuffle(order.begin(), order.end(), rng);
        for (int i = 0; i < count / 4; ++i)
            figures[std::size_t(order[std::size_t(i)])].tint = tints[i % 4];
    }
    if (scene == FrameScene::Drift || scene == FrameScene::DriftRotate) motion.assign(count, kMove);

    // Both lists must grow together, because place() reads the motion of placement i at the same
    // index. The background goes first since list order is drawing order.
    m_layout.push_back(background);
    m_motion.push_back(kStill);
    // Leaves with two placements; the figures built above are dropped.
    if (scene == FrameScene::Painted) {
        Placement painted;
        painted.picture = kPainted;
        painted.x = width / 2.0f;
        painted.y = height / 2.0f;
        painted.scale = smallScale;
        m_layout.push_back(painted);
        m_motion.push_back(kStill);
        return;
    }
    if (scene == FrameScene::Scroll) {
        // The second screen of the layer, under the first.
        Placement below = background;
        // y points up, so this screen lies directly below the first and fills the gap that opens
        // as place() raises everything.
        below.y -= height;
        m_layout.push_back(below);
        m_motion.push_back(kStill);
    }
    for (int i = 0; i < count; ++i) {
        m_layout.push_back(figures[std::size_t(i)]);
        m_motion.push_back(motion[std::size_t(i)]);
    }
    if (scene == FrameScene::Scroll)
        for (int i = 0; i < count; ++i) {
            Placement copy = figures[std::size_t(i)];
            copy.y -= height;
            m_layout.push_back(copy);
            m_motion.push_back(kStill);
        }
}

// Starts from the layout, not from the last frame, so frames can be asked for in any order and
// rounding errors do not build up.
void FrameScript::place(long frame, std::vector<Placement>& out) const {
    out = m_layout;
    // At height 1024, frame 146 is raised by 1022 and frame 147 by 1029 % 1024 = 5: the first
    // screen returns where the second had arrived.
    const float scroll = m_scene == FrameScene::Scroll ? float((frame * kScrollStep) % m_height) : 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        Placement& p = out[i];
        p.y += scroll;
        // Shifts the phase by seven frames per placement, so that neighbours do not move in
        // unison.
        const double t = double(frame) + double(i) * 7.0;
        if (m_motion[i] == kMove) {
            // Idle drifts: a few pixels over a few seconds, never a whole pixel a frame.
            p.x += float(6.0 * std::sin(t * 0.11));
            p.y += float(4.0 * std::cos(t * 0.07));
        } else if (m_motion[i] == kPulse) {
            p.scale *= float(1.0 + 0.03 * std::sin(t * 0.09));
        }
        // Figures have indices from 0 up, so this leaves the background unturned. Odd and even
        // placements turn in opposite directions, and the angle is not wrapped at 360 degrees.
        if (m_scene == FrameScene::DriftRotate && p.picture >= 0)
            p.rotation += float((i % 2 ? 1.0 : -1.0) * 0.7 * double(frame));
    }
}

// Frame 0 counts too, so the first frame already shows one stroke.
bool FrameScript::repaints(long frame) const {
    return m_scene == FrameScene::Painted && frame % 3 == 0;
}

PaintedPicture::PaintedPicture() : m_pixels(std::size_t(kSide) * kSide) {
    // A face-like disc on transparency, soft at its rim.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The disc's radius is 230.4 pixels; alpha falls from 255 to 0 between 1.5 pixels
            // inside it and 1.5 outside.
            const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0) - kSide * 0.45;
            const unsigned a = unsigned(std::lround(255 * clamp01(0.5 - d / 3)));
            m_pixels[std::size_t(y) * kSide + std::size_t(x)] =
                premultiplied(250, 214, unsigned(180 + (y * 60) / kSide), a);
        }
}

// A stroke depends only on the count of earlier strokes, so two objects with equally many calls
// hold equal pixels. The two drawers rely on this to match.
void PaintedPicture::addStroke() {
    // A round dab of colour laid over the face along a spiral, as a brush does.
    const double angle = double(m_strokes) * 0.37, radius = 40 + double(m_strokes % 180);
    // The radius runs from 40 to 219 and restarts after 180 strokes. Centres thus stay between 37
    // and 475, and a whole dab fits in the picture.
    const double cx = kSide / 2.0 + radius * std::cos(angle), cy = kSide / 2.0 + radius * std::sin(angle);
    const unsigned r = unsigned(120 + (m_strokes * 37) % 136), g = unsigned(40 + (m_strokes * 11) % 80);
    ++m_strokes;
    for (int y = std::max(0, int(cy - 24)); y < std::min(kSide, int(cy + 24)); ++y)
        for (int x = std::max(0, int(cx - 24)); x < std::min(kSide, int(cx + 24)); ++x) {
            uint32_t& p = m_pixels[std::size_t(y) * kSide + std::size_t(x)];
            const unsigned coverage =
                unsigned(std::lround(200 * clamp01((24 - std::hypot(x - cx, y - cy)) / 4)));
            // Scaling by the alpha already there keeps paint on the face: a transparent pixel
            // gives 0 and is skipped, and alpha 128 under the full coverage of 200 gives 100.
            const unsigned a = ((p >> 24) * coverage + 127) / 255;
            if (a == 0) continue;
            const uint32_t dab = premultiplied(r, g, 150, a);
            // Premultiplied OVER, rounded.
            auto over = [&](int shift) {
                const unsigned s = (dab >> shift) & 0xFF, d = (p >> shift) & 0xFF;
                return std::min(255u, s + (d * (255 - a) + 127) / 255) << shift;
            };
            // All four channels are computed from the old pixel before the assignment replaces it.
            p = over(24) | over(16) | over(8) | over(0);
        }
}

// Other than the two negative constants, picture must be below kPictureCount. The painted texture
// starts without strokes, like the PaintedPicture each drawer holds.
RefPtr<fw::Texture> makeTexture(int picture) {
    const Pictures& pics = pictures();
    if (picture == kBackground) return fw::Texture::createWithImage(*pics.background);
    if (picture == kPainted) {
        RefPtr<fw::Texture> texture(new fw::Texture());
        texture->release();
        PaintedPicture paint;
        texture->updateWithPremultiplied(paint.getPixels().data(), PaintedPicture::kSide,
                                         PaintedPicture::kSide, PaintedPicture::kSide * 4);
        return texture;
    }
    return fw::Texture::createWithImage(*pics.figures[std::size_t(picture)]);
}

// ---- through the renderer

RendererScene::RendererScene(fw::testing::Harness& harness, const FrameScript& script)
    : m_harness(harness), m_script(script) {
    m_background = makeTexture(kBackground);
    m_painted = makeTexture(kPainted);
    for (int i = 0; i < kPictureCount; ++i)
        m_figures.push_back(makeTexture(i));
    // Frame 0 decides each sprite's texture. frame() does not change it later, so placement i must
    // name the same picture in every frame.
    m_script.place(0, m_placements);
    for (const Placement& p : m_placements) {
        fw::Texture* texture = p.picture == kBackground ? m_background.get()
                               : p.picture == kPainted  ? m_painted.get()
                                                        : m_figures[std::size_t(p.picture)].get();
        fw::Sprite* sprite = fw::Sprite::createWithTexture(texture);
        harness.scene()->addChild(sprite);
        m_sprites.push_back(sprite);
    }
    // From now on every step draws a frame.
    (void)harness.render();
}

// New pixels and sprite properties are set before the harness steps, so the step draws them. The
// counter advances last, which makes the first call show frame 0.
void RendererScene::frame() {
    if (m_script.repaints(m_frame)) {
        m_paint.addStroke();
        m_painted->updateWithPremultiplied(m_paint.getPixels().data(), PaintedPicture::kSide,
                                           PaintedPicture::kSide, PaintedPicture::kSide * 4);
    }
    m_script.place(m_frame, m_placements);
    for (std::size_t i = 0; i < m_placements.size(); ++i) {
        const Placement& p = m_placements[i];
        fw::Sprite* sprite = m_sprites[i];
        sprite->setPosition(p.x, p.y);
        sprite->setScale(p.scale);
        sprite->setRotation(p.rotation);
        sprite->setOpacity(p.opacity);
        sprite->setColor(p.tint);
    }
    m_harness.stepFrames(1);
    ++m_frame;
}

// ---- straight with pixman

namespace {

// Picture pixels to device pixels for a picture of w × h centred on the placement (rows top first).
pixman_f_transform_t pictureToDevice(const Placement& p, int w, int h, int height) {
    const double r = p.rotation * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    // picture (px, py) -> node (px, h - py) -> centred, scaled, turned clockwise, placed, flipped to rows.
    const double hw = w / 2.0, hh = h / 2.0;
    // The y scale is negative because picture rows run down while world y runs up.
    const double a = p.scale, d = -p.scale;
    // world = R · (a·px - a·hw, d·py - d·hh) + (x, y); R = [[cs, sn], [-sn, cs]] (clockwise, y up)
    const double m00 = cs * a, m01 = sn * d, m10 = -sn * a, m11 = cs * d;
    // The offset that brings the picture's middle (hw, hh) onto (p.x, p.y).
    const double t0 = p.x - (m00 * hw + m01 * hh), t1 = p.y - (m10 * hw + m11 * hh);
    pixman_f_transform_t f;
    f.m[0][0] = m00;
    f.m[0][1] = m01;
    f.m[0][2] = t0;
    // Row = height - y, hence the changed signs. An unturned 300 × 400 picture at scale 1, centred
    // on (384, 512) in a height of 1024, has t0 = 234 and t1 = 712, so its top left corner lands
    // on column 234, row 312.
    f.m[1][0] = -m10;
    f.m[1][1] = -m11;
    f.m[1][2] = height - t1;
    f.m[2][0] = 0;
    f.m[2][1] = 0;
    f.m[2][2] = 1;
    return f;
}

} // namespace

PixmanPeer::PixmanPeer(const FrameScript& script)
    : m_script(script), m_target(script.getWidth(), script.getHeight()), m_masks(256, nullptr) {
    m_background = makeTexture(kBackground);
    m_painted = makeTexture(kPainted);
    for (int i = 0; i < kPictureCount; ++i)
        m_figures.push_back(makeTexture(i));
}

PixmanPeer::~PixmanPeer() {
    for (pixman_image_t* mask : m_masks)
        if (mask) pixman_image_unref(mask);
}

// Each mask is made once and released by the destructor, so callers must not unref it. Multiplying
// by 257 widens 8 bits to 16 exactly: 255 becomes 65535.
pixman_image_t* PixmanPeer::opacityMask(uint8_t opacity) {
    if (!m_masks[opacity]) {
        pixman_color_t c{0, 0, 0, uint16_t(opacity * 257)};
        m_masks[opacity] = pixman_image_create_solid_fill(&c);
    }
    return m_masks[opacity];
}

void PixmanPeer::frame() {
    if (m_script.repaints(m_frame)) {
        m_paint.addStroke();
        m_painted->updateWithPremultiplied(m_paint.getPixels().data(), PaintedPicture::kSide,
                                           PaintedPicture::kSide, PaintedPicture::kSide * 4);
    }
    m_target.clear(fw::Color4B(0, 0, 0, 255));
    m_script.place(m_frame, m_placements);
    for (const Placement& p : m_placements)
        draw(p);
    ++m_frame;
}

void PixmanPeer::draw(const Placement& p) {
    const int width = m_target.getWidth(), height = m_target.getHeight();
    fw::Texture* texture = p.picture == kBackground ? m_background.get()
                           : p.picture == kPainted  ? m_painted.get()
                                                    : m_figures[std::size_t(p.picture)].get();
    pixman_image_t* picture = texture->getPixmanImage();
    const int pw = texture->getPixelsWide(), ph = texture->getPixelsHigh();
    const pixman_f_transform_t f = pictureToDevice(p, pw, ph, height);
    pixman_f_transform_t inverse;
    // pixman wants the way back, from device to picture pixels. A scale of 0 has no inverse, and
    // such a placement draws nothing.
    if (!pixman_f_transform_invert(&inverse, &f)) return;
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &inverse);
    // Needed on every draw: placements share textures, and the image still holds the transform of
    // the last one drawn.
    pixman_image_set_transform(picture, &t);
    pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(picture, PIXMAN_REPEAT_PAD);

    double corners[8];
    const double rect[4][2] = {{0, 0}, {double(pw), 0}, {double(pw), double(ph)}, {0, double(ph)}};
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (int i = 0; i < 4; ++i) {
        corners[2 * i] = f.m[0][0] * rect[i][0] + f.m[0][1] * rect[i][1] + f.m[0][2];
        corners[2 * i + 1] = f.m[1][0] * rect[i][0] + f.m[1][1] * rect[i][1] + f.m[1][2];
        x1 = std::min(x1, corners[2 * i]);
        x2 = std::max(x2, corners[2 * i]);
        y1 = std::min(y1, corners[2 * i + 1]);
        y2 = std::max(y2, corners[2 * i + 1]);
    }
    // The pixels whose centre lies in the bounding box: for an unturned picture, the ones it covers.
    auto first = [](double v) { return std::ceil(v - 0.5); };
    // A left edge at 10.3 gives 10, whose centre 10.5 is inside. A right edge at 20.5 gives 20,
    // which the box excludes, so pictures meeting there do not both take pixel 20.
    const pixman_box32_t box{int(std::max(0.0, first(x1))), int(std::max(0.0, first(y1))),
                             int(std::min(double(width), first(x2))),
                             int(std::min(double(height), first(y2)))};
    if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    pixman_image_t* target = m_target.getPixmanImage();
    const bool tinted = p.tint != fw::Color3B::white();
    const bool turned = std::fmod(std::fabs(p.rotation), 360.0f) != 0;

    pixman_image_t* mask = p.opacity < 255 ? opacityMask(p.opacity) : nullptr;
    pixman_image_t* coverage = nullptr;
    if (turned) {
        // The pixels whose centre lies in the quad (one-bit rasterisation samples pixel centres), carrying
        // the opacity unless a tint mask will.
        auto point = [&](int k) {
            return pixman_point_fixed_t{pixman_double_to_fixed(corners[2 * k]),
                                        pixman_double_to_fixed(corners[2 * k + 1])};
        };
        const pixman_triangle_t triangles[2] = {{point(0), point(1), point(2)},
                                                {point(0), point(2), point(3)}};
        coverage = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
        // A tinted picture gets full coverage here because its tint colour carries the opacity,
        // which would otherwise apply twice. The negative offsets move device coordinates to the
        // mask's origin.
        pixman_composite_triangles(PIXMAN_OP_ADD, opacityMask(tinted ? 255 : p.opacity), coverage, PIXMAN_a1,
                                   0, 0, -box.x1, -box.y1, 2, triangles);
        mask = coverage;
    }
    if (!tinted) {
        // SRC replaces the target, which equals OVER only for opaque pixels without a mask; with
        // one it would also wipe what lies outside the quad.
        const pixman_op_t op = texture->isOpaque() && !mask ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        pixman_image_composite32(op, picture, mask, target, box.x1, box.y1, 0, 0, box.x1, box.y1, w, h);
    } else {
        // The tint scales red, green and blue: a component-alpha mask, through SRC into a layer, then OVER.
        auto scale = [&](unsigned c) { return uint16_t((c * p.opacity + 127) / 255 * 257); };
        // A tint channel of 200 at opacity 128 gives 25727 / 255 = 100, then 25700 in 16 bits.
        pixman_color_t c{scale(p.tint.r), scale(p.tint.g), scale(p.tint.b), uint16_t(p.opacity * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        pixman_image_t* channels = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, solid, coverage, channels, 0, 0, 0, 0, 0, 0, w, h);
        // Each channel now scales its own picture channel. OVER with this mask directly would also
        // weaken the target per channel: a green tint of 200 would let 55/255 of the green beneath
        // show through an opaque picture. The layer keeps one alpha for all channels.
        pixman_image_set_component_alpha(channels, 1);
        pixman_image_t* layer = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, picture, channels, layer, box.x1, box.y1, 0, 0, 0, 0, w, h);
        pixman_image_composite32(PIXMAN_OP_OVER, layer, nullptr, target, 0, 0, 0, 0, box.x1, box.y1, w, h);
        pixman_image_unref(layer);
        pixman_image_unref(channels);
        pixman_image_unref(solid);
    }
    // Only the coverage made in this call is released; a mask from opacityMask() stays cached.
    if (coverage) pixman_image_unref(coverage);
}

} // namespace bench
