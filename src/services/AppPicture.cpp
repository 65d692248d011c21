/*
 * Shrinks a decoded picture by box averaging, in whole-number arithmetic. The target size comes
 * first, then spans() splits each source side into one range per new pixel, and every new pixel
 * sums the block where its column and row ranges meet. quotient() turns the sums back into bytes.
 * Nothing is kept between calls.
 */
#include "services/AppPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// The source range [begin, end) that each of `count` new pixels covers along a side of `length` pixels.
std::vector<int> spans(int length, int count) {
    // One bound more than there are pixels, so pixel i reads bounds[i] and bounds[i + 1]. Ten
    // source pixels over four new ones give 0, 2, 5, 7, 10. The ranges leave no gap or overlap,
    // and none is empty as long as count is not above length.
    std::vector<int> bounds(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        bounds[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<int64_t>(i) * length / count);
    return bounds;
}

// Rounds to the nearest value, halves upwards: 7 over 2 gives (7 + 1) / 2 = 4. `count` must not be
// zero.
uint8_t quotient(uint64_t sum, uint64_t count) {
    return static_cast<uint8_t>(std::min<uint64_t>(255, (sum + count / 2) / count));
}

} // namespace

fw::RefPtr<fw::Image> AppPicture::fitWithin(fw::Image& picture, int maxSide) {
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    maxSide = std::max(maxSide, 1);
    if (width <= maxSide && height <= maxSide) return fw::RefPtr<fw::Image>(&picture);

    const int longer = std::max(width, height);
    // The longer side becomes maxSide: 2000 × 500 within 180 gives 180 × 45. A side of 5 beside
    // 2000 would divide down to 0, hence the minimum of 1.
    const int newWidth = std::max(1, static_cast<int>(static_cast<int64_t>(width) * maxSide / longer));
    const int newHeight = std::max(1, static_cast<int>(static_cast<int64_t>(height) * maxSide / longer));
    const std::vector<int> columns = spans(width, newWidth);
    const std::vector<int> rows = spans(height, newHeight);

    // Read as rows of width * 4 bytes without padding, opacity in the fourth byte.
    const uint8_t* source = picture.getData();
    std::vector<uint8_t> fitted(static_cast<std::size_t>(newWidth) * newHeight * 4);
    // Per new column of the row being made: red, green and blue weighed by opacity, and opacity.
    std::vector<std::array<uint64_t, 4>> sums(static_cast<std::size_t>(newWidth));
    for (int y = 0; y < newHeight; ++y) {
        std::fill(sums.begin(), sums.end(), std::array<uint64_t, 4>{});
        for (int sourceY = rows[y]; sourceY < rows[y + 1]; ++sourceY) {
            const uint8_t* row = source + static_cast<std::size_t>(sourceY) * width * 4;
            for (int x = 0; x < newWidth; ++x) {
                std::array<uint64_t, 4>& sum = sums[static_cast<std::size_t>(x)];
                for (int sourceX = columns[x]; sourceX < columns[x + 1]; ++sourceX) {
                    const uint8_t* pixel = row + static_cast<std::size_t>(sourceX) * 4;
                    const uint64_t alpha = pixel[3];
                    sum[0] += pixel[0] * alpha;
                    sum[1] += pixel[1] * alpha;
                    sum[2] += pixel[2] * alpha;
                    sum[3] += alpha;
                }
            }
        }
        for (int x = 0; x < newWidth; ++x) {
            const std::array<uint64_t, 4>& sum = sums[static_cast<std::size_t>(x)];
            const uint64_t covered =
                static_cast<uint64_t>(columns[x + 1] - columns[x]) * (rows[y + 1] - rows[y]);
            uint8_t* out = fitted.data() + (static_cast<std::size_t>(y) * newWidth + x) * 4;
            // A wholly transparent block has no opacity to divide by; its colour stays at the
            // zeros `fitted` started with.
            if (sum[3] > 0)
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = quotient(sum[channel], sum[3]);
            // Opacity is averaged over all covered pixels, colour over opacity alone: an opaque
            // 255 red beside a transparent black pixel gives red 255 and opacity 128.
            out[3] = quotient(sum[3], covered);
        }
    }
    fw::RefPtr<fw::Image> result(fw::Image::create());
    if (!result || !result->initWithRawData(fitted.data(), newWidth, newHeight)) return nullptr;
    return result;
}
