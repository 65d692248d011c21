#include "fw/render/CommandPainter.h"

#include "fw/image/Texture.h"
#include "fw/math/MulByte.h"
#include "fw/render/BilinearSampler.h"
#include "fw/render/DisplayList.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

namespace {

uint16_t expand(unsigned value) {
    return uint16_t(value * 257u);
}

// The command's source rectangle as an image of its own (sharing the texture's pixels), sampled bilinearly
// through the command's transform and clamped to its edge pixels, so that nothing around it bleeds in.
PixmanImage makeSource(const DrawCommand& command) {
    pixman_image_t* texture = command.texture->getPixmanImage();
    const int stride = pixman_image_get_stride(texture);
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(texture));
    auto* corner =
        reinterpret_cast<uint32_t*>(base + std::ptrdiff_t(command.source.y1) * stride) + command.source.x1;
    PixmanImage image(pixman_image_create_bits(PIXMAN_a8r8g8b8, command.source.x2 - command.source.x1,
                                               command.source.y2 - command.source.y1, corner, stride));
    if (!image) return image;
    pixman_transform_t transform = command.sampling.toPixman();
    pixman_image_set_transform(image.get(), &transform);
    pixman_image_set_filter(image.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(image.get(), PIXMAN_REPEAT_PAD);
    return image;
}

// Opacity as a solid mask, for untinted commands (a tinted one is modulated instead, see modulate()).
PixmanImage makeMask(const DrawCommand& command) {
    if (command.isTinted() || command.opacity == 255) return PixmanImage();
    pixman_color_t c{0, 0, 0, expand(command.opacity)};
    return PixmanImage(pixman_image_create_solid_fill(&c));
}

// What the tint and opacity multiply a sample's channels by, in the pixels' byte order (b, g, r, a).
struct Modulation {
    uint8_t factor[4];
};

Modulation modulationOf(const DrawCommand& command) {
    const unsigned a = command.opacity;
    return Modulation{{mulByte(command.color.b, a), mulByte(command.color.g, a), mulByte(command.color.r, a),
                       uint8_t(a)}};
}

// Multiplies every channel of `image` by its factor, rounded to the nearest: what pixman's SRC through a
// component-alpha solid mask gives, at the cost of a copy.
void modulate(pixman_image_t* image, const Modulation& m) {
    const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    const int stride = pixman_image_get_stride(image);
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    for (int y = 0; y < h; ++y) {
        uint8_t* row = base + std::ptrdiff_t(y) * stride;
        int x = 0;
#if defined(__SSE2__)
        const __m128i factors = _mm_setr_epi16(m.factor[0], m.factor[1], m.factor[2], m.factor[3], m.factor[0],
                                               m.factor[1], m.factor[2], m.factor[3]);
        const __m128i half = _mm_set1_epi16(0x80), zero = _mm_setzero_si128();
        auto scale = [&](__m128i v) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, factors), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        for (; x + 4 <= w; x += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(row + std::ptrdiff_t(x) * 4);
            const __m128i v = _mm_loadu_si128(p);
            _mm_storeu_si128(p, _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)),
                                                 scale(_mm_unpackhi_epi8(v, zero))));
        }
#endif
        for (; x < w; ++x)
            for (int k = 0; k < 4; ++k) {
                uint8_t& c = row[std::ptrdiff_t(x) * 4 + k];
                c = mulByte(c, m.factor[k]);
            }
    }
}

void paintTextureBox(const DrawCommand& command, pixman_image_t* source, pixman_image_t* mask,
                     pixman_image_t* target, const PixelBox& box) {
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    const int sx = box.x1 - command.originX, sy = box.y1 - command.originY;
    if (!command.isTinted()) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, sx, sy, 0, 0, box.x1, box.y1, w, h);
        return;
    }
    PixmanImage tinted(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
    if (!tinted) return;
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, tinted.get(), sx, sy, 0, 0, 0, 0, w, h);
    modulate(tinted.get(), modulationOf(command));
    pixman_image_composite32(PIXMAN_OP_OVER, tinted.get(), nullptr, target, 0, 0, 0, 0, box.x1, box.y1, w, h);
}

pixman_color_t premultipliedColor(const Color4B& c) {
    return pixman_color_t{expand(c.r), expand(c.g), expand(c.b), expand(c.a)};
}

} // namespace

void CommandPainter::paint(const DrawCommand& command, pixman_image_t* target, const PixelRegion& region,
                           const PixelBox& area) {
    if (command.kind == CommandKind::Solid) {
        paintSolid(command, target, area);
        return;
    }
    if (command.rotated) {
        paintRotated(command, target, region, area);
        return;
    }
    PixmanImage source = makeSource(command);
    if (!source) return;
    PixmanImage mask = makeMask(command);
    paintTextureBox(command, source.get(), mask.get(), target, area);
}

void CommandPainter::paintSolid(const DrawCommand& command, pixman_image_t* target, const PixelBox& area) {
    const pixman_color_t color = premultipliedColor(command.solidColor);
    const pixman_op_t op = command.solidColor.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    if (!command.rotated) {
        pixman_image_fill_boxes(op, target, &color, 1, &area);
        return;
    }
    // One box per row span, rows with the same span merged.
    m_boxes.clear();
    const QuadCoverage coverage = command.getCoverage();
    for (int y = area.y1; y < area.y2; ++y) {
        int x1 = 0, x2 = 0;
        command.getRowSpan(coverage, y, area, x1, x2);
        if (x1 >= x2) continue;
        if (!m_boxes.empty() && m_boxes.back().y2 == y && m_boxes.back().x1 == x1 && m_boxes.back().x2 == x2)
            m_boxes.back().y2 = y + 1;
        else
            m_boxes.push_back(PixelBox{x1, y, x2, y + 1});
    }
    if (!m_boxes.empty()) pixman_image_fill_boxes(op, target, &color, int(m_boxes.size()), m_boxes.data());
}

PixmanImage CommandPainter::sampleRotated(const DrawCommand& command, const PixelBox& box) {
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    m_scratch.resize(std::size_t(w) * std::size_t(h));
    pixman_image_t* texture = command.texture->getPixmanImage();
    const int stride = pixman_image_get_stride(texture);
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(texture));
    const auto* corner =
        reinterpret_cast<const uint32_t*>(base + std::ptrdiff_t(command.source.y1) * stride) +
        command.source.x1;
    const BilinearSampler sampler(corner, command.source.x2 - command.source.x1,
                                  command.source.y2 - command.source.y1, stride, command.sampling);
    const QuadCoverage coverage = command.getCoverage();
    for (int row = 0; row < h; ++row) {
        uint32_t* out = m_scratch.data() + std::size_t(row) * std::size_t(w);
        int x1 = 0, x2 = 0;
        command.getRowSpan(coverage, box.y1 + row, box, x1, x2);
        if (x1 >= x2) x1 = x2 = box.x1;
        // Pixels outside the quad stay transparent, which OVER leaves alone.
        std::fill(out, out + (x1 - box.x1), 0u);
        if (x2 > x1)
            sampler.sampleRow(x1 - command.originX, box.y1 + row - command.originY, x2 - x1,
                              out + (x1 - box.x1));
        std::fill(out + (x2 - box.x1), out + w, 0u);
    }
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, m_scratch.data(), w * 4));
}

void CommandPainter::paintRotated(const DrawCommand& command, pixman_image_t* target,
                                  const PixelRegion& region, const PixelBox& area) {
    PixmanImage mask = makeMask(command);
    int count = 0;
    const PixelBox* boxes = region.getBoxes(count);
    for (int i = 0; i < count; ++i) {
        const PixelBox part = intersectBoxes(boxes[i], area);
        command.forEachCoveredBox(part, [&](const PixelBox& box) {
            PixmanImage samples = sampleRotated(command, box);
            if (!samples) return;
            if (command.isTinted()) modulate(samples.get(), modulationOf(command));
            pixman_image_composite32(PIXMAN_OP_OVER, samples.get(), mask.get(), target, 0, 0, 0, 0, box.x1,
                                     box.y1, box.x2 - box.x1, box.y2 - box.y1);
        });
    }
}

PixmanImage CommandPainter::resample(const DrawCommand& command, const PixelBox& rect) {
    PixmanImage image(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, rect.x2 - rect.x1, rect.y2 - rect.y1, nullptr, 0));
    if (!image) return image;
    PixmanImage mask = makeMask(command);
    const PixelBox area{command.originX + rect.x1, command.originY + rect.y1, command.originX + rect.x2,
                        command.originY + rect.y2};
    if (command.rotated) {
        command.forEachCoveredBox(area, [&](const PixelBox& box) {
            PixmanImage samples = sampleRotated(command, box);
            if (!samples) return;
            pixman_image_composite32(PIXMAN_OP_SRC, samples.get(), mask.get(), image.get(), 0, 0, 0, 0,
                                     box.x1 - area.x1, box.y1 - area.y1, box.x2 - box.x1, box.y2 - box.y1);
        });
    } else {
        PixmanImage source = makeSource(command);
        if (!source) return PixmanImage();
        pixman_image_composite32(PIXMAN_OP_SRC, source.get(), mask.get(), image.get(),
                                 area.x1 - command.originX, area.y1 - command.originY, 0, 0, 0, 0,
                                 area.x2 - area.x1, area.y2 - area.y1);
    }
    if (command.isTinted()) modulate(image.get(), modulationOf(command));
    return image;
}

PixelBox findOpaqueBox(pixman_image_t* image) {
    const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    const int stride = pixman_image_get_stride(image) / 4;
    const uint32_t* pixels = pixman_image_get_data(image);
    auto opaque = [&](int x, int y) { return (pixels[std::ptrdiff_t(y) * stride + x] >> 24) == 255; };
    const int mx = w / 2, my = h / 2;
    if (w == 0 || h == 0 || !opaque(mx, my)) return PixelBox{0, 0, 0, 0};
    int x1 = mx, x2 = mx + 1, y1 = my, y2 = my + 1;
    while (x1 > 0 && opaque(x1 - 1, my))
        --x1;
    while (x2 < w && opaque(x2, my))
        ++x2;
    while (y1 > 0 && opaque(mx, y1 - 1))
        --y1;
    while (y2 < h && opaque(mx, y2))
        ++y2;
    for (int y = y1; y < y2; ++y) {
        const uint32_t* row = pixels + std::ptrdiff_t(y) * stride;
        for (int x = x1; x < x2; ++x)
            if ((row[x] >> 24) != 255) return PixelBox{0, 0, 0, 0};
    }
    return PixelBox{x1, y1, x2, y2};
}

void paintResampled(pixman_image_t* image, int x, int y, const PixelBox& opaque, pixman_image_t* target,
                    const PixelBox& area) {
    auto composite = [&](pixman_op_t op, const PixelBox& box) {
        if (isBoxEmpty(box)) return;
        pixman_image_composite32(op, image, nullptr, target, box.x1 - x, box.y1 - y, 0, 0, box.x1, box.y1,
                                 box.x2 - box.x1, box.y2 - box.y1);
    };
    const PixelBox solid =
        intersectBoxes(PixelBox{opaque.x1 + x, opaque.y1 + y, opaque.x2 + x, opaque.y2 + y}, area);
    if (isBoxEmpty(solid)) {
        composite(PIXMAN_OP_OVER, area);
        return;
    }
    composite(PIXMAN_OP_SRC, solid);
    composite(PIXMAN_OP_OVER, PixelBox{area.x1, area.y1, area.x2, solid.y1});
    composite(PIXMAN_OP_OVER, PixelBox{area.x1, solid.y2, area.x2, area.y2});
    composite(PIXMAN_OP_OVER, PixelBox{area.x1, solid.y1, solid.x1, solid.y2});
    composite(PIXMAN_OP_OVER, PixelBox{solid.x2, solid.y1, area.x2, solid.y2});
}

void fillBoxes(pixman_image_t* target, const PixelBox* boxes, int count, const Color4B& color) {
    if (count <= 0) return;
    const unsigned a = color.a;
    const pixman_color_t c{expand(mulByte(color.r, a)), expand(mulByte(color.g, a)),
                           expand(mulByte(color.b, a)), expand(a)};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &c, count, boxes);
}

} // namespace fw
