/*
 * Draws display-list commands into a pixman image. Solid colours become box fills, and pictures
 * are sampled a row at a time and put OVER the target with pixman's rounding. paint() picks the
 * route, and each route walks the region's boxes within the area. Upright pictures share one
 * sampler per slot for the frame, so beginFrame() has to come before a new list's paint() calls;
 * turned ones use pairs and outlines that outlast the frame until dropUnusedBefore().
 * Alternatively, resample() renders a command into its own image, which findOpaqueBox() and
 * paintResampled() then put on the target cheaply.
 */
#include "fw/render/CommandPainter.h"

#include "fw/image/Texture.h"
#include "fw/math/MulByte.h"
#include "fw/render/Avx2Kernels.h"
#include "fw/render/BilinearSampler.h"
#include "fw/render/DisplayList.h"
#include "fw/render/ScaledSampler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

namespace {

// Widens an 8-bit channel to pixman's 16 bits so that the ends meet: 255 · 257 = 65535, and 0x80
// becomes 0x8080. The value must not exceed 255, or the cast drops its top bits.
uint16_t expand(unsigned value) {
    return uint16_t(value * 257u);
}

// The first pixel of the command's source rectangle, and the row stride in bytes.
const uint32_t* sourceCorner(const DrawCommand& command, int& strideBytes) {
    pixman_image_t* texture = command.texture->getPixmanImage();
    strideBytes = pixman_image_get_stride(texture);
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(texture));
    // The row offset is added in bytes, before the cast, because the stride is in bytes; the
    // column is added after it, in pixels.
    return reinterpret_cast<const uint32_t*>(base + std::ptrdiff_t(command.source.y1) * strideBytes) +
           command.source.x1;
}

// Does not check y; callers pass rows that lie in the image.
uint32_t* rowOf(pixman_image_t* image, int y) {
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    return reinterpret_cast<uint32_t*>(base + std::ptrdiff_t(y) * pixman_image_get_stride(image));
}

// What the tint and opacity multiply a sample's channels by, in the pixels' byte order (b, g, r, a).
struct Modulation {
    // factor[k] belongs to bits 8k to 8k + 7 of a pixel, the order that both the scalar loops and
    // the vector lanes rely on.
    uint8_t factor[4];
};

// The samples are premultiplied, so opacity scales the colour channels as well as alpha, while the
// tint scales colour only. White at opacity 128 gives 128 in all four factors.
Modulation modulationOf(const DrawCommand& command) {
    const unsigned a = command.opacity;
    return Modulation{
        {mulByte(command.color.b, a), mulByte(command.color.g, a), mulByte(command.color.r, a), uint8_t(a)}};
}

// Narrows the device pixels [x1, x2) of row y to those whose sample may be other than 0.
void narrow(const BilinearSampler& sampler, const DrawCommand& command, int y, int& x1, int& x2) {
    // The sampler counts from the command's origin, so the span is shifted there and back; it may
    // come back empty, which callers have to test.
    if (x1 >= x2) return;
    int u1 = x1 - command.originX, u2 = x2 - command.originX;
    sampler.narrowToContent(y - command.originY, u1, u2);
    x1 = u1 + command.originX;
    x2 = u2 + command.originX;
}

bool isModulated(const DrawCommand& command) {
    return command.isTinted() || command.opacity != 255;
}

#if defined(__SSE2__)
// a · b / 255 per 16-bit lane, rounded to the nearest as pixman rounds it.
inline __m128i mulLanes(__m128i a, __m128i b) {
    // Computes ((a · b + 128) · 257) >> 16. For 200 · 100: 20128 · 257 >> 16 = 78, and 20000 / 255
    // is 78.4. With inputs up to 255 the sum is at most 65153, so it fits the lane.
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80)),
                           _mm_set1_epi16(0x0101));
}

// Widens the bytes to 16 bits, two pixels to a half, for the products, then packs them back; no
// product exceeds 255, so the packing loses nothing.
inline __m128i modulateLanes(__m128i pixels, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(mulLanes(_mm_unpacklo_epi8(pixels, zero), factors),
                            mulLanes(_mm_unpackhi_epi8(pixels, zero), factors));
}

// The four factors twice over, since a widened half holds two pixels.
inline __m128i factorLanes(const Modulation& m) {
    return _mm_setr_epi16(m.factor[0], m.factor[1], m.factor[2], m.factor[3], m.factor[0], m.factor[1],
                          m.factor[2], m.factor[3]);
}
#endif

// Multiplies every channel of `count` pixels by its factor, rounded to the nearest: what pixman's SRC through
// a component-alpha solid mask gives.
void modulateRow(uint32_t* row, int count, const Modulation& m) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i factors = factorLanes(m);
    // Whole groups of four only; the last one to three pixels go to the scalar loop, which must
    // round alike or a pixel's value would depend on its place in the row.
    for (; x + 4 <= count; x += 4) {
        auto* p = reinterpret_cast<__m128i*>(row + x);
        _mm_storeu_si128(p, modulateLanes(_mm_loadu_si128(p), factors));
    }
#endif
    for (; x < count; ++x) {
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k)
            pixel |= uint32_t(mulByte((row[x] >> (8 * k)) & 0xFF, m.factor[k])) << (8 * k);
        row[x] = pixel;
    }
}

// Covers the whole image, which needs no mask for its transparent parts: a zero pixel stays zero
// under any factor.
void modulate(pixman_image_t* image, const Modulation& m) {
    const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    for (int y = 0; y < h; ++y)
        modulateRow(rowOf(image, y), w, m);
}

// dst = src (modulated by m when given) OVER dst, for `count` pixels, rounded as pixman rounds.
void overRow(const uint32_t* src, uint32_t* dst, int count, const Modulation* m) {
    // The wide kernel returns how many pixels it has done from the left; the loops below carry on
    // from there, and do the whole row if that is 0.
    int x = overRowAvx2(src, dst, count, m ? m->factor : nullptr);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    const __m128i factors = m ? factorLanes(*m) : zero;
    // Copies the alpha lane of each pixel over its four lanes; flipping the low 8 bits then gives
    // 255 - alpha.
    auto inverseAlpha = [](__m128i lanes) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
        return _mm_xor_si128(a, _mm_set1_epi16(0xFF));
    };
    for (; x + 4 <= count; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (m) s = modulateLanes(s, factors);
        // The mask has one bit per byte, and 0x8888 picks the four alpha bytes. When all are 255
        // nothing of dst shows through, so the source is stored without reading it.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & 0x8888) == 0x8888) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        // Tests all the channels, not alpha alone: a pixel with zero alpha but some colour would
        // still add to dst.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i low = mulLanes(_mm_unpacklo_epi8(d, zero), inverseAlpha(_mm_unpacklo_epi8(s, zero)));
        const __m128i high = mulLanes(_mm_unpackhi_epi8(d, zero), inverseAlpha(_mm_unpackhi_epi8(s, zero)));
        // The add saturates, as the scalar loop's min with 255 does, so a sum pushed past 255
        // cannot wrap to a dark value.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_adds_epu8(s, _mm_packus_epi16(low, high)));
    }
#endif
    for (; x < count; ++x) {
        uint32_t s = src[x];
        if (m) {
            uint32_t modulated = 0;
            for (int k = 0; k < 4; ++k)
                modulated |= uint32_t(mulByte((s >> (8 * k)) & 0xFF, m->factor[k])) << (8 * k);
            s = modulated;
        }
        // The share of dst that remains. With source alpha 128 it is 127: a source channel of 100
        // over 200 gives 100 + 200 · 127 / 255, rounded to 200.
        const unsigned keep = 255 - (s >> 24);
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) {
            const unsigned c = ((s >> (8 * k)) & 0xFF) + mulByte((dst[x] >> (8 * k)) & 0xFF, keep);
            pixel |= uint32_t(std::min(c, 255u)) << (8 * k);
        }
        dst[x] = pixel;
    }
}

// Only widens the channels: the colour must already be multiplied by its alpha, unlike the one
// fillBoxes() takes.
pixman_color_t premultipliedColor(const Color4B& c) {
    return pixman_color_t{expand(c.r), expand(c.g), expand(c.b), expand(c.a)};
}

} // namespace

void CommandPainter::beginFrame(std::size_t commands, uint64_t frame) {
    m_frame = frame;
    // Cleared before resizing, because a resize alone would keep the last frame's samplers, which
    // may belong to other commands now in the same slots.
    m_scaled.clear();
    m_scaled.resize(commands);
}

void CommandPainter::paint(const DrawCommand& command, std::size_t slot, pixman_image_t* target,
                           const PixelRegion& region, const PixelBox& area) {
    if (isBoxEmpty(area)) return;
    // Solid is tested before rotated, because paintSolid() handles turned quads itself.
    if (command.kind == CommandKind::Solid) {
        paintSolid(command, target, region, area);
        return;
    }
    if (command.rotated) {
        paintRotated(command, target, region, area);
        return;
    }
    paintScaled(command, slot, target, region, area);
}

void CommandPainter::paintScaled(const DrawCommand& command, std::size_t slot, pixman_image_t* target,
                                 const PixelRegion& region, const PixelBox& area) {
    // The sampler's columns are worked out once a frame, for all the parts of the command drawn.
    if (slot >= m_scaled.size()) m_scaled.resize(slot + 1);
    // Taken after the resize, which may move the samplers.
    std::optional<ScaledSampler>& sampler = m_scaled[slot];
    // Columns are prepared for all of the region's extent that the command covers, not just this
    // area, so that later areas find them ready. With extents 0 to 800, a box 100 to 300 and
    // origin 100, columns 0 to 200 are made, and an area 150 to 200 then needs only 50 to 100.
    const PixelBox columns = intersectBoxes(region.getExtents(), command.box);
    if (!sampler || !sampler->hasColumns(area.x1 - command.originX, area.x2 - command.originX))
        sampler.emplace(scaledSampler(command, columns.x1 - command.originX, columns.x2 - command.originX));
    const Modulation modulation = modulationOf(command);
    const Modulation* m = isModulated(command) ? &modulation : nullptr;
    m_scratch.resize(std::size_t(command.localWidth));
    region.forEachBoxIn(area, [&](const PixelBox& box) {
        for (int y = box.y1; y < box.y2; ++y) {
            int u1 = box.x1 - command.originX, u2 = box.x2 - command.originX;
            // Narrowing can move u1, so the samples go to the start of the scratch row and the
            // target column is worked out from the new u1.
            sampler->narrowToContent(y - command.originY, u1, u2);
            if (u2 <= u1) continue;
            sampler->sampleRow(u1, y - command.originY, u2 - u1, m_scratch.data());
            overRow(m_scratch.data(), rowOf(target, y) + command.originX + u1, u2 - u1, m);
        }
    });
}

void CommandPainter::paintSolid(const DrawCommand& command, pixman_image_t* target, const PixelRegion& region,
                                const PixelBox& area) {
    const pixman_color_t color = premultipliedColor(command.solidColor);
    // At alpha 255 SRC gives the same pixels as OVER without having to blend with the target.
    const pixman_op_t op = command.solidColor.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    m_boxes.clear();
    if (!command.rotated) {
        region.forEachBoxIn(area, [&](const PixelBox& box) { m_boxes.push_back(box); });
        if (!m_boxes.empty())
            pixman_image_fill_boxes(op, target, &color, int(m_boxes.size()), m_boxes.data());
        return;
    }
    // One box per row span, rows with the same span merged.
    const QuadCoverage coverage = command.getCoverage();
    region.forEachBoxIn(area, [&](const PixelBox& box) {
        for (int y = box.y1; y < box.y2; ++y) {
            int x1 = 0, x2 = 0;
            command.getRowSpan(coverage, y, box, x1, x2);
            if (x1 >= x2) continue;
            // Only the last box can grow, and only if it ends exactly at this row: spans 5 to 20
            // on rows 10, 11 and 12 become one box from (5, 10) to (20, 13).
            if (!m_boxes.empty() && m_boxes.back().y2 == y && m_boxes.back().x1 == x1 &&
                m_boxes.back().x2 == x2)
                m_boxes.back().y2 = y + 1;
            else
                m_boxes.push_back(PixelBox{x1, y, x2, y + 1});
        }
    });
    if (!m_boxes.empty()) pixman_image_fill_boxes(op, target, &color, int(m_boxes.size()), m_boxes.data());
}

// Entries used in `frame` itself are kept. This destroys outlines, so no reference from
// keptOutlineOf() may be in use across the call.
void CommandPainter::dropUnusedBefore(uint64_t frame) {
    m_pairs.dropUnusedBefore(frame);
    for (auto it = m_outlines.begin(); it != m_outlines.end();) {
        std::vector<KeptOutline>& kept = it->second;
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [frame](const KeptOutline& k) { return k.lastUsed < frame; }),
                   kept.end());
        it = kept.empty() ? m_outlines.erase(it) : std::next(it);
    }
}

// Finds the outline by texture id, version and source rectangle, so one picture drawn from several
// rectangles has an entry for each. The reference holds only until the list next changes, as
// adding or removing an entry may move the others.
const ContentOutline& CommandPainter::keptOutlineOf(const DrawCommand& command) {
    const Texture& texture = *command.texture;
    std::vector<KeptOutline>& kept = m_outlines[texture.getId()];
    for (KeptOutline& k : kept)
        if (k.version == texture.getVersion() && boxesEqual(k.source, command.source)) {
            // Marks the entry as used this frame, which keeps it from dropUnusedBefore().
            k.lastUsed = m_frame;
            return k.outline;
        }
    // Older versions of the picture are not drawn again.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const KeptOutline& k) { return k.version != texture.getVersion(); }),
               kept.end());
    kept.push_back(KeptOutline{texture.getVersion(), command.source, m_frame, outlineOf(command)});
    return kept.back().outline;
}

ScaledSampler CommandPainter::scaledSampler(const DrawCommand& command, int u1, int u2) {
    int stride = 0;
    // The pixels start at the source corner, so the row contents below are advanced by source.y1
    // to stay in step with them.
    const uint32_t* corner = sourceCorner(command, stride);
    return ScaledSampler(corner, command.source.x2 - command.source.x1, command.source.y2 - command.source.y1,
                         stride, command.sampling, u1, u2,
                         command.texture->getRowContents().data() + command.source.y1, command.source.x1);
}

ContentOutline CommandPainter::outlineOf(const DrawCommand& command) {
    const std::vector<RowContent>& rows = command.texture->getRowContents();
    // With fewer rows than the source rectangle reaches, a default outline is returned instead of
    // reading past the end of the list.
    if (rows.size() < std::size_t(command.source.y2)) return ContentOutline();
    return ContentOutline(rows.data() + command.source.y1, command.source.x1,
                          command.source.x2 - command.source.x1, command.source.y2 - command.source.y1);
}

// The sampler gets the source rectangle as its whole picture, so clamped taps stop at that
// rectangle's edge and do not pick up neighbouring pixels of the texture. It keeps the pixel
// pointer, so the texture's pixels must outlive it.
BilinearSampler CommandPainter::rotatedSampler(const DrawCommand& command, const ContentOutline* outline) {
    int stride = 0;
    const uint32_t* corner = sourceCorner(command, stride);
    const PixelBox content = intersectBoxes(command.texture->getContentBox(), command.source);
    // Content relative to the source corner: a source from x 10 to 50 with content from 20 to 40
    // gives 10 to 30. An empty intersection is passed as a zero box, for which the sampler narrows
    // every row to nothing.
    const PixelBox local{content.x1 - command.source.x1, content.y1 - command.source.y1,
                         content.x2 - command.source.x1, content.y2 - command.source.y1};
    return BilinearSampler(corner, command.source.x2 - command.source.x1,
                           command.source.y2 - command.source.y1, stride, command.sampling,
                           isBoxEmpty(content) ? PixelBox{0, 0, 0, 0} : local, outline);
}

void CommandPainter::paintRotated(const DrawCommand& command, pixman_image_t* target,
                                  const PixelRegion& region, const PixelBox& area) {
    // The sampler may go on using the outline, so nothing in this method may change m_outlines
    // while it draws.
    const BilinearSampler sampler = rotatedSampler(command, &keptOutlineOf(command));
    const QuadCoverage coverage = command.getCoverage();
    const Modulation modulation = modulationOf(command);
    const Modulation* m = isModulated(command) ? &modulation : nullptr;
    m_scratch.resize(std::size_t(std::max(0, area.x2 - area.x1)));
    const uint8_t* factors = m ? m->factor : nullptr;
    // The layout for the one-pass kernel, made only where that kernel runs.
    const uint64_t* pairs = nullptr;
    const int pairStride = pixman_image_get_width(command.texture->getPixmanImage());
    if (getVectorWidth() != VectorWidth::Narrow) {
        pairs = m_pairs.pairsOf(*command.texture, m_frame);
        // The pairs cover the whole texture; moving to the source corner lets the sampler's
        // positions index them just as they index its pixels. The stride stays the texture's full
        // width.
        if (pairs) pairs += std::ptrdiff_t(command.source.y1) * pairStride + command.source.x1;
    }
    // The two-pass route: samples into the scratch row, then composites it. It copes with clamped
    // taps and needs no pairs.
    auto straight = [&](int y, int x1, int x2) {
        if (x1 >= x2) return;
        sampler.sampleRow(x1 - command.originX, y - command.originY, x2 - x1, m_scratch.data());
        overRow(m_scratch.data(), rowOf(target, y) + x1, x2 - x1, m);
    };
    region.forEachBoxIn(area, [&](const PixelBox& part) {
        for (int y = part.y1; y < part.y2; ++y) {
            int x1 = 0, x2 = 0;
            command.getRowSpan(coverage, y, part, x1, x2);
            if (x1 >= x2) continue;
            int u1 = x1 - command.originX, u2 = x2 - command.originX, inside1 = 0, inside2 = 0;
            sampler.narrowRow(y - command.originY, u1, u2, inside1, inside2);
            if (u1 >= u2) continue;
            x1 = u1 + command.originX;
            x2 = u2 + command.originX;
            // Sampled and composited in one pass where no tap needs clamping.
            const int in1 = std::clamp(inside1 + command.originX, x1, x2);
            const int in2 = std::clamp(inside2 + command.originX, in1, x2);
            straight(y, x1, in1);
            // A false return means dst is untouched, as it is when pairs is null, so the same run
            // can go the two-pass way without being blended twice.
            if (in1 < in2 &&
                !sampler.compositeInside(pairs, pairStride, in1 - command.originX, y - command.originY,
                                         in2 - in1, factors, rowOf(target, y) + in1))
                straight(y, in1, in2);
            straight(y, in2, x2);
        }
    });
}

// `rect` counts from the command's origin, and its corner becomes pixel (0, 0) of the result. If
// pixman cannot create the image, an empty one is returned, which the caller must check for.
PixmanImage CommandPainter::resample(const DrawCommand& command, const PixelBox& rect) {
    // Made zeroed: pixels outside a turned quad stay transparent.
    PixmanImage image(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, rect.x2 - rect.x1, rect.y2 - rect.y1, nullptr, 0));
    if (!image) return image;
    if (command.rotated) {
        // Declared before the sampler so that it outlives it; built afresh here, leaving the kept
        // outlines alone.
        const ContentOutline outline = outlineOf(command);
        const BilinearSampler sampler = rotatedSampler(command, &outline);
        const QuadCoverage coverage = command.getCoverage();
        // Row spans are in device pixels, so the rectangle is moved by the origin; the loop takes
        // it off again for the sampler and the image.
        const PixelBox area{command.originX + rect.x1, command.originY + rect.y1, command.originX + rect.x2,
                            command.originY + rect.y2};
        for (int y = area.y1; y < area.y2; ++y) {
            int x1 = 0, x2 = 0;
            command.getRowSpan(coverage, y, area, x1, x2);
            narrow(sampler, command, y, x1, x2);
            if (x1 < x2)
                sampler.sampleRow(x1 - command.originX, y - command.originY, x2 - x1,
                                  rowOf(image.get(), y - area.y1) + (x1 - area.x1));
        }
    } else {
        ScaledSampler sampler = scaledSampler(command, rect.x1, rect.x2);
        for (int y = rect.y1; y < rect.y2; ++y) {
            int u1 = rect.x1, u2 = rect.x2;
            sampler.narrowToContent(y, u1, u2);
            if (u1 < u2) sampler.sampleRow(u1, y, u2 - u1, rowOf(image.get(), y - rect.y1) + (u1 - rect.x1));
        }
    }
    // Tint and opacity are applied here once, so painting the result needs no factors.
    if (isModulated(command)) modulate(image.get(), modulationOf(command));
    return image;
}

// Grows a cross from the middle pixel along its row and column, then checks the rectangle it
// spans. The answer is opaque throughout but not necessarily the largest such box; it is empty if
// the middle is not opaque.
PixelBox findOpaqueBox(pixman_image_t* image) {
    const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    const int stride = pixman_image_get_stride(image) / 4;
    const uint32_t* pixels = pixman_image_get_data(image);
    auto opaque = [&](int x, int y) { return (pixels[std::ptrdiff_t(y) * stride + x] >> 24) == 255; };
    const int mx = w / 2, my = h / 2;
    // The size is tested first, as an empty image has no middle pixel to read.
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
    // The cross proves only the middle row and column; a single translucent pixel elsewhere, such
    // as in a rounded corner, gives an empty box.
    for (int y = y1; y < y2; ++y) {
        const uint32_t* row = pixels + std::ptrdiff_t(y) * stride;
        for (int x = x1; x < x2; ++x)
            if ((row[x] >> 24) != 255) return PixelBox{0, 0, 0, 0};
    }
    return PixelBox{x1, y1, x2, y2};
}

// (x, y) is where the image's corner lands on the target. `opaque` is in the image's own pixels,
// `area` in the target's.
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
    // The strips above and below take the full width, those at the sides only the solid rows, so
    // no pixel is blended twice. For an area of 0 to 100 both ways and a solid box from (20, 30)
    // to (80, 90), the sides span rows 30 to 90. Empty strips are skipped.
    composite(PIXMAN_OP_OVER, PixelBox{area.x1, area.y1, area.x2, solid.y1});
    composite(PIXMAN_OP_OVER, PixelBox{area.x1, solid.y2, area.x2, area.y2});
    composite(PIXMAN_OP_OVER, PixelBox{area.x1, solid.y1, solid.x1, solid.y2});
    composite(PIXMAN_OP_OVER, PixelBox{solid.x2, solid.y1, area.x2, solid.y2});
}

// Takes a colour not yet multiplied by alpha: red 255 at alpha 128 is written as 0x8080 in both.
// SRC replaces the target, alpha included, so a translucent colour does not blend with what was
// there.
void fillBoxes(pixman_image_t* target, const PixelBox* boxes, int count, const Color4B& color) {
    if (count <= 0) return;
    const unsigned a = color.a;
    const pixman_color_t c{expand(mulByte(color.r, a)), expand(mulByte(color.g, a)),
                           expand(mulByte(color.b, a)), expand(a)};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &c, count, boxes);
}

} // namespace fw
