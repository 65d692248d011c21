#pragma once

#include <cstdint>

namespace fw {

// Floors and ceilings of quotients by one positive divisor, exact, through its reciprocal: per row of a
// turned sprite several quotients by the same steps are taken, and a 64-bit division costs tens of cycles.
class Divisor {
public:
    // A divisor below 1 (a step of 0, whose quotients nobody takes) divides by 1.
    explicit Divisor(int64_t divisor)
        : m_divisor(divisor > 0 ? divisor : 1), m_inverse(1.0 / double(m_divisor)) {}

    // floor(a / divisor).
    [[nodiscard]] int64_t floorOf(int64_t a) const {
        int64_t r = 0;
        return quotient(a, r);
    }
    // ceil(a / divisor).
    [[nodiscard]] int64_t ceilOf(int64_t a) const {
        int64_t r = 0;
        const int64_t q = quotient(a, r);
        return r != 0 ? q + 1 : q;
    }

private:
    // The floor of a / divisor, and the remainder r = a - q · divisor in [0, divisor).
    int64_t quotient(int64_t a, int64_t& r) const {
        // Past 2^52 the estimate may miss by more than a step or two.
        constexpr int64_t kExact = int64_t(1) << 52;
        if (a >= kExact || a <= -kExact) {
            int64_t q = a / m_divisor;
            r = a % m_divisor;
            if (r < 0) r += m_divisor, --q;
            return q;
        }
        int64_t q = int64_t(double(a) * m_inverse);
        r = a - q * m_divisor;
        while (r < 0)
            r += m_divisor, --q;
        while (r >= m_divisor)
            r -= m_divisor, ++q;
        return q;
    }

    int64_t m_divisor;
    double m_inverse;
};

} // namespace fw
