// Renders a small scene of the framework headless and writes it to a PNG: a quick look at the renderer, the
// scene graph and the timed actions without the game.
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace fw;

namespace {

// A soft-edged disc with a vertical colour gradient.
RefPtr<Image> makeDisc(int size, Color3B top, Color3B bottom) {
    // Fills the pixels row by row, four bytes each. The size must be at least 2, because the
    // gradient divides by size - 1.
    RefPtr<Image> image = Image::create();
    image->initWithSize(size, size);
    uint8_t* p = image->getData();
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        float t = float(y) / float(size - 1);
        for (int x = 0; x < size; ++x, p += 4) {
            // Distances are measured from pixel centres, hence the half-pixel offsets.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Opaque inside and fading over the last pixel of the radius: for size 160 the radius
            // is 80, and a distance of 79.5 gives alpha 0.5, stored as 127.
            float alpha = std::fmin(1.0f, std::fmax(0.0f, r - d));
            p[0] = uint8_t(top.r + (bottom.r - top.r) * t);
            p[1] = uint8_t(top.g + (bottom.g - top.g) * t);
            p[2] = uint8_t(top.b + (bottom.b - top.b) * t);
            p[3] = uint8_t(alpha * 255.0f);
        }
    }
    return image;
}

RefPtr<Image> makeBackdrop(int width, int height) {
    RefPtr<Image> image = Image::create();
    image->initWithSize(width, height);
    uint8_t* p = image->getData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            // Pixels with equal x + y share a band, so the stripes run diagonally: sums 0 to 23
            // are striped, 24 to 47 are not.
            bool stripe = ((x + y) / 24) % 2 == 0;
            p[0] = stripe ? 255 : 246;
            // Integer arithmetic takes green from 190 in the top row to 229 in the last row of a
            // 512-pixel image.
            p[1] = uint8_t(190 + 40 * y / height);
            p[2] = stripe ? 220 : 236;
            p[3] = 255;
        }
    return image;
}

} // namespace

// Takes the output directory as an optional first argument and writes demo.png there. Returns 1 if
// the file cannot be saved.
int main(int argc, char** argv) {
    std::string outDir = argc > 1 ? argv[1] : ".";
    testing::Harness harness({768, 1024});
    Scene* scene = harness.scene();

    // The half-size image is doubled below to match the 768 by 1024 scene. The temporary reference
    // keeps the image alive until the call returns.
    Sprite* backdrop = Sprite::createWithImage(*makeBackdrop(384, 512));
    backdrop->setPosition(384, 512);
    backdrop->setScale(2.0f);
    scene->addChild(backdrop, -1);

    const Color3B palette[][2] = {{{255, 120, 180}, {200, 40, 140}},
                                  {{120, 200, 255}, {40, 90, 220}},
                                  {{255, 230, 120}, {240, 150, 40}},
                                  {{160, 240, 160}, {40, 170, 90}}};
    // Four columns by three rows, with size, opacity and depth cycling in threes. Disc 7 is in
    // column 3, row 1, at (645, 480), with scale 0.75, opacity 185, rotation 105 and depth 1.
    for (int i = 0; i < 12; ++i) {
        const auto& colours = palette[i % 4];
        Sprite* disc = Sprite::createWithImage(*makeDisc(160, colours[0], colours[1]));
        disc->setPosition(120.0f + float(i % 4) * 175.0f, 200.0f + float(i / 4) * 280.0f);
        disc->setScale(0.6f + 0.15f * float(i % 3));
        disc->setOpacity(uint8_t(150 + 35 * (i % 3)));
        disc->setRotation(float(i) * 15.0f);
        scene->addChild(disc, i % 3);
    }
    harness.stepFrames(1);

    const Surface& frame = harness.render();
    std::string path = outDir + "/demo.png";
    if (!frame.saveToPNG(path)) {
        log("demo", "could not write %s", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
