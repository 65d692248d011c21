// Steady-state frames of a scene shaped like the game's: a window-covering background, 40 sprites of
// 300 × 400 picture pixels at the layout scale, some faded, a few rotated, five animated every frame.
// BM_Frame draws it through the scene graph and our renderer; BM_FrameDirectPixman composites the same
// sprites straight with pixman every frame, by the same rules (the pixels whose centre lies in a sprite's
// quad, bilinear samples clamped to the picture's edge); BM_FrameMemcpy copies one frame (the physical
// reference).

#include "fw/director/Director.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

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

// Picture pixels to device pixels for a sprite of the given placement.
pixman_f_transform_t spriteToDevice(const SpriteSpec& s, float x, float y, float scale, int height) {
    // Node space: the picture spans (0, 0)-(300, 400) with y up; the anchor is the centre.
    const double r = s.rotation * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    pixman_f_transform_t f;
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
    return f;
}

pixman_transform_t toPicture(const pixman_f_transform_t& toDevice) {
    pixman_f_transform_t inverse;
    pixman_f_transform_invert(&inverse, &toDevice);
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &inverse);
    return t;
}

void pictureCorners(const pixman_f_transform_t& f, double (&xy)[8]) {
    const double corners[4][2] = {
        {0, 0}, {kPictureWidth, 0}, {kPictureWidth, kPictureHeight}, {0, kPictureHeight}};
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = f.m[0][0] * corners[i][0] + f.m[0][1] * corners[i][1] + f.m[0][2];
        xy[2 * i + 1] = f.m[1][0] * corners[i][0] + f.m[1][1] * corners[i][1] + f.m[1][2];
    }
}

// The pixels whose centre lies in the bounding box of the quad: for an unrotated sprite, the ones it covers.
pixman_box32_t coveredBox(const double (&xy)[8], int width, int height) {
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (int i = 0; i < 4; ++i) {
        x1 = std::min(x1, xy[2 * i]);
        x2 = std::max(x2, xy[2 * i]);
        y1 = std::min(y1, xy[2 * i + 1]);
        y2 = std::max(y2, xy[2 * i + 1]);
    }
    auto first = [](double v) { return std::ceil(v - 0.5); };
    return pixman_box32_t{int(std::max(0.0, first(x1))), int(std::max(0.0, first(y1))),
                          int(std::min(double(width), first(x2))), int(std::min(double(height), first(y2)))};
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
    pixman_image_set_repeat(bg, PIXMAN_REPEAT_PAD);
    pixman_image_set_transform(bg, &bgTransform);
    for (const RefPtr<fw::Texture>& texture : textures) {
        pixman_image_set_filter(texture->getPixmanImage(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(texture->getPixmanImage(), PIXMAN_REPEAT_PAD);
    }
    std::vector<pixman_image_t*> masks(256, nullptr);
    auto opacityMask = [&](uint8_t opacity) {
        if (!masks[opacity]) {
            pixman_color_t c{0, 0, 0, uint16_t(opacity * 257)};
            masks[opacity] = pixman_image_create_solid_fill(&c);
        }
        return masks[opacity];
    };
    long frame = 0;
    for (auto _ : state) {
        target.clear(fw::Color4B(0, 0, 0, 255));
        pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, target.getPixmanImage(), 0, 0, 0, 0, 0, 0, width,
                                 height);
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const SpriteSpec& s = specs[i];
            float x, y, scale;
            animatedPlacement(s, int(i), frame, x, y, scale);
            const pixman_f_transform_t f = spriteToDevice(s, x, y, scale, height);
            const pixman_transform_t t = toPicture(f);
            pixman_image_t* picture = textures[std::size_t(s.picture)]->getPixmanImage();
            pixman_image_set_transform(picture, &t);
            double corners[8];
            pictureCorners(f, corners);
            const pixman_box32_t box = coveredBox(corners, width, height);
            if (box.x2 <= box.x1 || box.y2 <= box.y1) continue;
            const int w = box.x2 - box.x1, h = box.y2 - box.y1;
            if (s.rotation == 0) {
                pixman_image_composite32(PIXMAN_OP_OVER, picture,
                                         s.opacity < 255 ? opacityMask(s.opacity) : nullptr,
                                         target.getPixmanImage(), box.x1, box.y1, 0, 0, box.x1, box.y1, w, h);
                continue;
            }
            // Turned: through a mask of the pixels whose centre lies in the quad (one-bit rasterisation
            // samples pixel centres), carrying the opacity.
            auto point = [&](int k) {
                return pixman_point_fixed_t{pixman_double_to_fixed(corners[2 * k]),
                                            pixman_double_to_fixed(corners[2 * k + 1])};
            };
            const pixman_triangle_t triangles[2] = {{point(0), point(1), point(2)},
                                                    {point(0), point(2), point(3)}};
            pixman_image_t* coverage = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
            pixman_composite_triangles(PIXMAN_OP_ADD, opacityMask(s.opacity), coverage, PIXMAN_a1, 0, 0,
                                       -box.x1, -box.y1, 2, triangles);
            pixman_image_composite32(PIXMAN_OP_OVER, picture, coverage, target.getPixmanImage(), box.x1,
                                     box.y1, 0, 0, box.x1, box.y1, w, h);
            pixman_image_unref(coverage);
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
