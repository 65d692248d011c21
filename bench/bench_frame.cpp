// Steady-state frames of a scene shaped like the game's: a window-covering background, 40 sprites of
// 300 × 400 picture pixels at the layout scale, some faded, a few rotated, five animated every frame.
// BM_Frame draws it through the scene graph and our renderer; BM_FrameDirectPixman composites the same
// sprites straight with pixman every frame; BM_FrameMemcpy copies one frame (the physical reference).

#include "director/Director.h"
#include "image/Image.h"
#include "image/Texture.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "testing/Harness.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using fw::RefPtr;

constexpr int kSpriteCount = 40;
constexpr int kPictureCount = 10;
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 400;
constexpr unsigned kSeed = 20240611;

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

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
    const double cx = kPictureWidth / 2.0, bodyY = 255, headY = 250 - bodyH - headR * 0.6;
    const double stripe = 12 + 10 * unit(rng);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Signed distances (negative inside), in pixels.
            const double bx = (px - cx) / bodyW, by = (py - bodyY) / bodyH;
            const double body =
                (std::pow(std::pow(std::fabs(bx), 2.6) + std::pow(std::fabs(by), 2.6), 1 / 2.6) - 1) *
                std::min(bodyW, bodyH);
            const double head = std::hypot(px - cx, py - headY) - headR;
            const double d = std::min(body, head);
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
    image->initWithSize(768, 1024);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) {
            const double t = y / 1024.0;
            double r = 0.55 + 0.35 * t, g = 0.75 - 0.25 * t, b = 0.95 - 0.3 * t;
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

enum class Motion { None, Move, Scale };

struct SpriteSpec {
    int picture = 0;
    float x = 0, y = 0, scale = 1, rotation = 0;
    uint8_t opacity = 255;
    Motion motion = Motion::None;
};

// The same layout for every renderer, from a fixed seed.
std::vector<SpriteSpec> makeLayout(int width, int height) {
    std::mt19937 rng(kSeed + 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float smallScale = std::min(width / 768.0f, height / 1024.0f);
    std::vector<SpriteSpec> specs(kSpriteCount);
    for (int i = 0; i < kSpriteCount; ++i) {
        SpriteSpec& s = specs[std::size_t(i)];
        s.picture = i % kPictureCount;
        s.x = width * (0.1f + 0.8f * unit(rng));
        s.y = height * (0.1f + 0.8f * unit(rng));
        s.scale = smallScale * (0.8f + 0.7f * unit(rng));
    }
    std::vector<int> order(kSpriteCount);
    for (int i = 0; i < kSpriteCount; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < kSpriteCount * 6 / 10; ++i)
        specs[std::size_t(order[std::size_t(i)])].opacity =
            uint8_t(std::lround(255 * (0.3f + 0.6f * unit(rng))));
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < 4; ++i)
        specs[std::size_t(order[std::size_t(i)])].rotation = 30.0f * unit(rng);
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < 5; ++i)
        specs[std::size_t(order[std::size_t(i)])].motion = i < 3 ? Motion::Move : Motion::Scale;
    return specs;
}

// Where an animated sprite is in frame `frame`: a small drift or pulse, as idle animations do.
void animatedPlacement(const SpriteSpec& s, int index, long frame, float& x, float& y, float& scale) {
    const double t = double(frame) + index * 7.0;
    x = s.x;
    y = s.y;
    scale = s.scale;
    if (s.motion == Motion::Move) {
        x += float(6.0 * std::sin(t * 0.11));
        y += float(4.0 * std::cos(t * 0.07));
    } else if (s.motion == Motion::Scale) {
        scale *= float(1.0 + 0.03 * std::sin(t * 0.09));
    }
}

// The layout as a scene under the harness's running scene, animated one frame per call of animate().
class RendererScene {
public:
    RendererScene(fw::testing::Harness& harness, int width, int height) : m_specs(makeLayout(width, height)) {
        const Pictures& pics = pictures();
        fw::Scene* scene = harness.scene();
        const float cover = std::max(width / 768.0f, height / 1024.0f);
        fw::Sprite* background = fw::Sprite::createWithImage(*pics.background);
        background->setPosition(width / 2.0f, height / 2.0f);
        background->setScale(cover);
        scene->addChild(background);
        for (const RefPtr<fw::Image>& figure : pics.figures)
            m_textures.push_back(fw::Texture::createWithImage(*figure));
        for (const SpriteSpec& s : m_specs) {
            fw::Sprite* sprite = fw::Sprite::createWithTexture(m_textures[std::size_t(s.picture)].get());
            sprite->setPosition(s.x, s.y);
            sprite->setScale(s.scale);
            sprite->setRotation(s.rotation);
            sprite->setOpacity(s.opacity);
            scene->addChild(sprite);
            m_sprites.push_back(sprite);
        }
    }

    void animate() {
        for (std::size_t i = 0; i < m_specs.size(); ++i) {
            if (m_specs[i].motion == Motion::None) continue;
            float x, y, scale;
            animatedPlacement(m_specs[i], int(i), m_frame, x, y, scale);
            m_sprites[i]->setPosition(x, y);
            m_sprites[i]->setScale(scale);
        }
        ++m_frame;
    }

private:
    std::vector<SpriteSpec> m_specs;
    std::vector<RefPtr<fw::Texture>> m_textures;
    std::vector<fw::Sprite*> m_sprites;
    long m_frame = 0;
};

void frameThroughRenderer(benchmark::State& state, int width, int height) {
    fw::testing::Harness harness{fw::Size(float(width), float(height))};
    RendererScene scene(harness, width, height);
    harness.render();
    for (int i = 0; i < 4; ++i) {
        scene.animate();
        harness.stepFrames(1);
    }
    std::size_t redrawn = 0;
    for (auto _ : state) {
        scene.animate();
        harness.stepFrames(1);
        redrawn += harness.director().getRenderer().getLastFrameStats().redrawnPixels;
    }
    state.counters["redrawn_share"] =
        double(redrawn) / double(state.iterations()) / (double(width) * double(height));
    state.counters["cache_MB"] = double(harness.director().getRenderer().getCacheBytes()) / (1 << 20);
}

// Device pixels to picture pixels for a sprite of the given placement, as pixman wants it.
pixman_transform_t spriteTransform(const SpriteSpec& s, float x, float y, float scale, int height) {
    // Node space: the picture spans (0, 0)-(300, 400) with y up; the anchor is the centre.
    const double r = s.rotation * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    pixman_f_transform_t f; // picture -> device
    // picture (px, py) -> node (px, 400 - py) -> centred, scaled, rotated clockwise, placed, flipped to rows.
    const double hw = kPictureWidth / 2.0, hh = kPictureHeight / 2.0;
    const double a = scale, d = -scale; // picture to centred node axes
    // world = R · (a·px - a·hw, d·py - d·hh) + (x, y); R = [[cs, sn], [-sn, cs]] (clockwise, y up)
    const double m00 = cs * a, m01 = sn * d, m10 = -sn * a, m11 = cs * d;
    const double t0 = x - (m00 * hw + m01 * hh), t1 = y - (m10 * hw + m11 * hh);
    f.m[0][0] = m00;
    f.m[0][1] = m01;
    f.m[0][2] = t0;
    f.m[1][0] = -m10;
    f.m[1][1] = -m11;
    f.m[1][2] = height - t1;
    f.m[2][0] = 0;
    f.m[2][1] = 0;
    f.m[2][2] = 1;
    pixman_f_transform_t inverse;
    pixman_f_transform_invert(&inverse, &f);
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &inverse);
    return t;
}

pixman_box16_t deviceBox(const pixman_transform_t& toPicture, int w, int h, int width, int height) {
    pixman_f_transform_t inv, fwd;
    pixman_f_transform_from_pixman_transform(&inv, &toPicture);
    pixman_f_transform_invert(&fwd, &inv);
    pixman_box16_t box{0, 0, 0, 0};
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    const double corners[4][2] = {{-1, -1}, {w + 1.0, -1}, {-1, h + 1.0}, {w + 1.0, h + 1.0}};
    for (const auto& c : corners) {
        double v[3] = {c[0], c[1], 1};
        double dx = fwd.m[0][0] * v[0] + fwd.m[0][1] * v[1] + fwd.m[0][2];
        double dy = fwd.m[1][0] * v[0] + fwd.m[1][1] * v[1] + fwd.m[1][2];
        x1 = std::min(x1, dx);
        x2 = std::max(x2, dx);
        y1 = std::min(y1, dy);
        y2 = std::max(y2, dy);
    }
    box.x1 = int16_t(std::max(0.0, std::floor(x1)));
    box.y1 = int16_t(std::max(0.0, std::floor(y1)));
    box.x2 = int16_t(std::min(double(width), std::ceil(x2)));
    box.y2 = int16_t(std::min(double(height), std::ceil(y2)));
    return box;
}

void frameDirectPixman(benchmark::State& state, int width, int height) {
    const Pictures& pics = pictures();
    fw::Surface target(width, height);
    RefPtr<fw::Texture> background = fw::Texture::createWithImage(*pics.background);
    std::vector<RefPtr<fw::Texture>> textures;
    for (const RefPtr<fw::Image>& figure : pics.figures)
        textures.push_back(fw::Texture::createWithImage(*figure));
    const std::vector<SpriteSpec> specs = makeLayout(width, height);
    const float cover = std::max(width / 768.0f, height / 1024.0f);
    // Centred and scaled to cover the window.
    pixman_f_transform_t bgInverse;
    pixman_f_transform_init_scale(&bgInverse, 1.0 / cover, 1.0 / cover);
    pixman_f_transform_translate(nullptr, &bgInverse, (768 - width / cover) / 2, (1024 - height / cover) / 2);
    pixman_transform_t bgTransform;
    pixman_transform_from_pixman_f_transform(&bgTransform, &bgInverse);
    pixman_image_t* bg = background->getPixmanImage();
    pixman_image_set_filter(bg, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_transform(bg, &bgTransform);
    std::vector<pixman_image_t*> masks(256, nullptr);
    long frame = 0;
    for (auto _ : state) {
        target.clear(fw::Color4B(0, 0, 0, 255));
        pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, target.getPixmanImage(), 0, 0, 0, 0, 0, 0, width,
                                 height);
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const SpriteSpec& s = specs[i];
            float x, y, scale;
            animatedPlacement(s, int(i), frame, x, y, scale);
            pixman_transform_t t = spriteTransform(s, x, y, scale, height);
            pixman_image_t* picture = textures[std::size_t(s.picture)]->getPixmanImage();
            pixman_image_set_transform(picture, &t);
            pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_t* mask = nullptr;
            if (s.opacity < 255) {
                if (!masks[s.opacity]) {
                    pixman_color_t c{0, 0, 0, uint16_t(s.opacity * 257)};
                    masks[s.opacity] = pixman_image_create_solid_fill(&c);
                }
                mask = masks[s.opacity];
            }
            pixman_box16_t box = deviceBox(t, kPictureWidth, kPictureHeight, width, height);
            if (box.x2 <= box.x1 || box.y2 <= box.y1) continue;
            pixman_image_composite32(PIXMAN_OP_OVER, picture, mask, target.getPixmanImage(), box.x1, box.y1,
                                     0, 0, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
        }
        benchmark::DoNotOptimize(target.getPixels());
        benchmark::ClobberMemory();
        ++frame;
    }
    for (pixman_image_t* mask : masks)
        if (mask) pixman_image_unref(mask);
}

void frameMemcpy(benchmark::State& state, int width, int height) {
    std::vector<uint32_t> from(std::size_t(width) * std::size_t(height), 0xFF336699u);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

const bool g_registered = [] {
    const std::pair<int, int> sizes[] = {{1080, 1920}, {768, 1024}};
    for (auto [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(("BM_Frame/" + size).c_str(), frameThroughRenderer, w, h)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FrameDirectPixman/" + size).c_str(), frameDirectPixman, w, h)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FrameMemcpy/" + size).c_str(), frameMemcpy, w, h)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
