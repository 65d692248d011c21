/*
 * Samples a picture bilinearly one row at a time, with the work that depends only on the column
 * done once in the constructor. sampleRow takes the two picture rows and their weight from rowsOf,
 * blends them into m_blend, and then weighs two neighbouring columns of that blend per sample.
 * narrowToContent uses the same taps to cut a row down to the part that can be non-zero. Weights
 * are in 128ths in both directions, so a finished sum is scaled by 128 · 128 = 1 << 14. sampleRow
 * writes to m_blend, so one sampler cannot serve two threads at once.
 */
#include "fw/render/ScaledSampler.h"

#include "fw/render/Avx2Kernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

namespace {

// out = top·(128 - dy) + bottom·dy, channel by channel, for `count` pixels: at most 255 · 128, so that the
// weighing of neighbours after it stays exact.
void blendRows(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out) {
    // The kernel's result is the number of pixels already written; the loops below continue from
    // there, the last one taking what is left over.
    int k = blendRowsAvx2(top, bottom, count, dy, out);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The two weights add up to 128, so a channel reaches at most 32640, which still fits a signed
    // 16-bit lane as the later multiply-add needs.
    const __m128i wt = _mm_set1_epi16(short(128 - dy)), wb = _mm_set1_epi16(short(dy));
    for (; k + 4 <= count; k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + k));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wt),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wt),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::ptrdiff_t(k) * 4), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::ptrdiff_t(k) * 4 + 8), high);
    }
#endif
    for (; k < count; ++k)
        for (int c = 0; c < 4; ++c)
            out[std::ptrdiff_t(k) * 4 + c] = uint16_t(((top[k] >> (8 * c)) & 0xFF) * unsigned(128 - dy) +
                                                      ((bottom[k] >> (8 * c)) & 0xFF) * unsigned(dy));
}

} // namespace

ScaledSampler::ScaledSampler(const uint32_t* pixels, int width, int height, int strideBytes,
                             const FixedAffine& transform, int u1, int u2, const RowContent* rows,
                             int columnOffset)
    : m_pixels(pixels), m_width(width), m_height(height), m_stride(strideBytes / 4), m_transform(transform),
      m_u1(u1), m_rows(rows), m_columnOffset(columnOffset) {
    // A whole-pixel offset at scale 1 puts samples exactly on texels; sampleRow can then copy
    // instead of weighing.
    m_texelCentres = transform.xx == 0x10000 && (transform.x0 & 0xFFFF) == 0;
    const std::size_t n = std::size_t(std::max(0, u2 - u1));
    m_left.resize(n);
    m_right.resize(n);
    m_weights.resize(n);
    // The pixel centre through the transform, rounded as pixman rounds it (there is no row term).
    const int64_t base = int64_t(transform.x0) * 65536 + 0x8000;
    for (std::size_t i = 0; i < n; ++i) {
        // Positions are 16.16 fixed point, taken at the pixel centre, and the half pixel is
        // subtracted again to count from texel centres. At xx = 0x8000, x0 = 0 and column 1, sx is
        // 16384, a quarter texel: x1 = 0, dx = 32, weights 96 and 32.
        const int64_t cu = (int64_t(u1) + int64_t(i)) * 65536 + 0x8000;
        const int64_t sx = ((int64_t(transform.xx) * cu + base) >> 16) - 0x8000;
        const int64_t x1 = sx >> 16;
        const uint32_t dx = uint32_t((sx >> 9) & 0x7F);
        // Clamping both taps repeats the edge pixel outside the picture. With the same transform,
        // column 0 gives x1 = -1, and both taps land on column 0, so the weights no longer matter.
        m_left[i] = int32_t(std::clamp<int64_t>(x1, 0, width - 1));
        m_right[i] = int32_t(std::clamp<int64_t>(x1 + 1, 0, width - 1));
        m_weights[i] = (128u - dx) | (dx << 16);
    }
}

// Has to round exactly as the constructor does for columns. y1 is floored by the arithmetic shift,
// also for negative positions, and dy is the top seven bits of the fraction.
void ScaledSampler::rowsOf(int v, int& top, int& bottom, int& dy) const {
    const FixedAffine& t = m_transform;
    const int64_t cv = int64_t(v) * 65536 + 0x8000;
    const int64_t sy = ((int64_t(t.yy) * cv + int64_t(t.y0) * 65536 + 0x8000) >> 16) - 0x8000;
    const int64_t y1 = sy >> 16;
    dy = int((sy >> 9) & 0x7F);
    top = int(std::clamp<int64_t>(y1, 0, m_height - 1));
    bottom = int(std::clamp<int64_t>(y1 + 1, 0, m_height - 1));
}

void ScaledSampler::narrowToContent(int v, int& u1, int& u2) const {
    if (!m_rows || u2 <= u1) return;
    int top = 0, bottom = 0, dy = 0;
    rowsOf(v, top, bottom, dy);
    const RowContent& a = m_rows[top];
    const RowContent& b = m_rows[bottom];
    // The union of the two rows' content, where an empty row must not widen it. If both are empty,
    // the range stays empty through the shift and clamp below.
    int first = a.last > a.first ? a.first : b.first, last = a.last > a.first ? a.last : b.last;
    if (b.last > b.first) first = std::min(first, b.first), last = std::max(last, b.last);
    // From the columns of `rows` to those of the picture: with an offset of 10, content [14, 20)
    // becomes [4, 10).
    first = std::max(first - m_columnOffset, 0);
    last = std::min(last - m_columnOffset, m_width);
    if (last <= first) {
        u2 = u1;
        return;
    }
    // The columns whose right tap is at or after `first` and whose left tap is before `last`; taps move one
    // way along a row.
    const auto begin = m_left.begin() + (u1 - m_u1), end = m_left.begin() + (u2 - m_u1);
    const auto rightBegin = m_right.begin() + (u1 - m_u1), rightEnd = m_right.begin() + (u2 - m_u1);
    std::ptrdiff_t from = 0, to = 0;
    // For a positive scale the taps ascend, otherwise they descend or stay put, so the searches
    // swap roles to keep their predicates partitioned. Unscaled with content [4, 10), column 3 is
    // kept because its right tap is 4, giving [3, 10). A tap of weight 0 still counts, which only
    // makes the range wider than needed.
    if (m_transform.xx > 0) {
        from = std::partition_point(rightBegin, rightEnd, [&](int32_t r) { return r < first; }) - rightBegin;
        to = std::partition_point(begin, end, [&](int32_t l) { return l < last; }) - begin;
    } else {
        from = std::partition_point(begin, end, [&](int32_t l) { return l >= last; }) - begin;
        to = std::partition_point(rightBegin, rightEnd, [&](int32_t r) { return r >= first; }) - rightBegin;
    }
    // u2 is set first because both offsets count from the old u1; the maximum keeps the range from
    // turning inside out.
    u2 = u1 + int(std::max(from, to));
    u1 += int(from);
}

void ScaledSampler::sampleRow(int u, int v, int count, uint32_t* out) {
    if (count <= 0) return;
    int topRow = 0, bottomRow = 0, dy = 0;
    rowsOf(v, topRow, bottomRow, dy);
    const uint32_t* top = m_pixels + std::ptrdiff_t(topRow) * m_stride;
    const uint32_t* bottom = m_pixels + std::ptrdiff_t(bottomRow) * m_stride;
    // Taps move one way along a row, so its ends hold the outermost ones.
    const std::size_t first = std::size_t(u - m_u1), last = first + std::size_t(count) - 1;
    // Unscaled and on texel centres, every weight is 0: the samples are the texels themselves.
    if (m_texelCentres && dy == 0 && m_left[last] - m_left[first] == int32_t(last - first)) {
        std::memcpy(out, top + m_left[first], std::size_t(count) * 4);
        return;
    }
    // A flipped row has its leftmost tap at the end, hence the minimum and maximum over both ends.
    // Only the columns in between are blended.
    const int lo = std::min(m_left[first], m_left[last]), hi = std::max(m_right[first], m_right[last]);
    const int columns = hi - lo + 1;
    m_blend.resize(std::size_t(columns) * 4);
    blendRows(top + lo, bottom + lo, columns, dy, m_blend.data());
    // Shifted back by lo columns so that m_left and m_right, which hold picture columns, index it
    // directly. Only columns lo to hi may be read through it.
    const uint16_t* blend = m_blend.data() - std::ptrdiff_t(lo) * 4;
    const int32_t* left = m_left.data() + first;
    const int32_t* right = m_right.data() + first;
    const uint32_t* weights = m_weights.data() + first;
    int i = weighColumnsAvx2(blend, left, right, weights, count, out);
#if defined(__SSE2__)
    auto weigh = [&](int k) {
        const __m128i l =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blend + std::ptrdiff_t(left[k]) * 4));
        const __m128i r =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blend + std::ptrdiff_t(right[k]) * 4));
        // Interleaving puts a channel's left and right values side by side, matching the weight
        // word with the left weight in its low half; the multiply-add then yields one 32-bit sum
        // per channel.
        return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(l, r), _mm_set1_epi32(int(weights[k]))), 14);
    };
    for (; i + 2 <= count; i += 2) {
        const __m128i pair = _mm_packs_epi32(weigh(i), weigh(i + 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(pair, pair));
    }
#endif
    for (; i < count; ++i) {
        const uint16_t* l = blend + std::ptrdiff_t(left[i]) * 4;
        const uint16_t* r = blend + std::ptrdiff_t(right[i]) * 4;
        const uint32_t wl = weights[i] & 0xFFFF, wr = weights[i] >> 16;
        uint32_t pixel = 0;
        // The largest sum is 32640 · 128 = 4177920, and shifted by 14 that is exactly 255, so no
        // channel spills into the next.
        for (int c = 0; c < 4; ++c)
            pixel |= ((l[c] * wl + r[c] * wr) >> 14) << (8 * c);
        out[i] = pixel;
    }
}

} // namespace fw
