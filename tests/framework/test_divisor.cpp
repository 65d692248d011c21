#include "fw/math/Divisor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace fw {
namespace {

int64_t exactFloor(int64_t a, int64_t d) {
    const int64_t q = a / d;
    return (a % d != 0 && a < 0) ? q - 1 : q;
}

// Floors and ceilings through the reciprocal are those of exact division: on and beside exact multiples,
// negative and positive, for divisors whose reciprocal is not exact, and past the range where the estimate
// is trusted.
TEST(Divisor, GivesExactFloorsAndCeilings) {
    const int64_t divisors[] = {1, 3, 7, 65536, 94123, (int64_t(1) << 27) - 1};
    std::mt19937_64 rng(3);
    for (const int64_t d : divisors) {
        const Divisor divisor(d);
        std::vector<int64_t> values = {0,
                                       1,
                                       -1,
                                       d,
                                       -d,
                                       d - 1,
                                       1 - d,
                                       d + 1,
                                       -d - 1,
                                       1000 * d,
                                       -1000 * d,
                                       1000 * d - 1,
                                       -1000 * d + 1,
                                       (int64_t(1) << 52) - 1,
                                       -(int64_t(1) << 52),
                                       (int64_t(1) << 60) + 5,
                                       -(int64_t(1) << 60) - 5};
        for (int i = 0; i < 2000; ++i) {
            const int64_t magnitude = int64_t(rng() >> (4 + rng() % 56));
            values.push_back(rng() % 2 ? magnitude : -magnitude);
        }
        for (const int64_t a : values) {
            const int64_t floor = exactFloor(a, d);
            ASSERT_EQ(divisor.floorOf(a), floor) << a << " / " << d;
            ASSERT_EQ(divisor.ceilOf(a), floor + (floor * d != a ? 1 : 0)) << a << " / " << d;
        }
    }
}

} // namespace
} // namespace fw
