#include "fw/math/AffineTransform.h"

#include <gtest/gtest.h>

using fw::AffineTransform;

namespace {

// (1 + 2^-12)² is 1 + 2^-11 + 2^-24: rounded to a float it loses the last term, fused with an add it keeps
// it.
constexpr float kJustAboveOne = 1.0f + 1.0f / 4096.0f;

} // namespace

// Each product is rounded before it is added, so that every processor places (and draws) the same: fused, the
// difference of the two equal products would be 2^-24.
TEST(AffineTransformRounding, ProductsAreRoundedBeforeTheyAreAdded) {
    AffineTransform t;
    t.a = kJustAboveOne;
    t.c = -kJustAboveOne;
    AffineTransform o;
    o.a = kJustAboveOne;
    o.b = kJustAboveOne;
    EXPECT_EQ(t.concat(o).a, 0.0f);
}
