// The content tool's text check: what a text is read against, and the colours that make a text readable.
#include "pictures/Canvas.h"
#include "pictures/Fonts.h"
#include "pictures/TextContrast.h"

#include <gtest/gtest.h>

namespace {

using content::hex;

// Loads both font weights before each test, since the canvases draw real text with them. The
// assertion in SetUp keeps a test body from running without fonts.
class TextContrast : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_fonts.load(GLIMMEROVA_CONTENT_FONT_REGULAR, GLIMMEROVA_CONTENT_FONT_BOLD));
    }

    content::Fonts m_fonts;
};

TEST(TextContrastRatio, KnownPairs) {
    // The two ends of the scale: (1 + 0.05) / (0 + 0.05) = 21 for black and white, and 1 for a
    // colour on itself.
    EXPECT_NEAR(content::contrastRatio(hex(0x000000), hex(0xffffff)), 21.0, 1e-9);
    EXPECT_NEAR(content::contrastRatio(hex(0x777777), hex(0x777777)), 1.0, 1e-9);
    // Mid grey on white is just below the floor, and the order of the two does not matter.
    EXPECT_NEAR(content::contrastRatio(hex(0xffffff), hex(0x777777)), 4.48, 0.01);
    EXPECT_NEAR(content::contrastRatio(hex(0x777777), hex(0xffffff)), 4.48, 0.01);
}

// Each row: a text drawn on a button face, with or without an outline; whether it reads.
TEST_F(TextContrast, TextIsReadAgainstItsOutlineOrThePictureUnderIt) {
    // The two rows with the same dark outline differ only in its width: at 6 the text is judged
    // against the outline, at 3 the light face still decides. In the last row the ink has an alpha
    // of 0.3, so what counts is the pale mix with white and not the ink itself.
    const struct {
        const char* what;
        content::Rgba face, ink, outline;
        double outlineWidth;
        bool readable;
    } cases[] = {
        {"white on light grey", hex(0xb8b3c2), hex(0xffffff), {}, 0, false},
        {"white on light grey, grey outline", hex(0xb8b3c2), hex(0xffffff), hex(0x8a8496), 6, false},
        {"white on light grey, dark outline", hex(0xb8b3c2), hex(0xffffff), hex(0x5a3a6e), 6, true},
        {"white on light grey, a thin dark outline", hex(0xb8b3c2), hex(0xffffff), hex(0x5a3a6e), 3, false},
        {"ink on white", hex(0xffffff), hex(0x5a3a6e), {}, 0, true},
        {"half-clear ink on white", hex(0xffffff), hex(0x5a3a6e, 0.3), {}, 0, false},
    };
    for (const auto& c : cases) {
        content::Canvas canvas(200, 80, m_fonts);
        // The opaque face has to be drawn before the text, because a text is sampled against what
        // is already on the canvas.
        canvas.roundedRect(0, 0, 200, 80, 20, {c.face});
        canvas.text("Exit", 100, 40, 36, c.ink, content::FontWeight::Bold, c.outline, c.outlineWidth);
        ASSERT_EQ(canvas.getTextSamples().size(), 1u) << c.what;
        EXPECT_EQ(canvas.getTextSamples()[0].getContrast() >= content::kMinimumContrast, c.readable)
            << c.what;
    }
}

TEST_F(TextContrast, TextOverTransparentPixelsIsNotJudged) {
    content::Canvas canvas(200, 80, m_fonts);
    // Nothing is drawn beneath the text, so there is no background to compare with and no sample
    // is left.
    canvas.text("Exit", 100, 40, 36, hex(0xffffff));
    EXPECT_TRUE(canvas.getTextSamples().empty());
}

TEST(TextContrastReadable, KeepsAReadableColourAndDarkensOrLightensTheOthers) {
    const content::Rgba white = hex(0xffffff);
    const content::Rgba ink = hex(0x5a3a6e);
    // A ratio of exactly 1 between the result and the input shows that a colour which already
    // reads comes back unchanged.
    EXPECT_EQ(content::contrastRatio(content::readableOn(ink, white), ink), 1.0) << "already readable";
    for (const content::Rgba& rim : {hex(0xe0508f), hex(0x3a9e3a), hex(0x8a8496), hex(0xffd23f)}) {
        const content::Rgba outline = content::readableOn(rim, white);
        EXPECT_GE(content::contrastRatio(outline, white), content::kMinimumContrast);
        // The small allowance is for rounding in the colour arithmetic; red may otherwise only
        // stay or fall.
        EXPECT_LE(outline.r, rim.r + 1e-9) << "darkened, not lightened";
    }
    const content::Rgba onInk = content::readableOn(hex(0xb8b3c2), hex(0x2a1a3e));
    EXPECT_GE(content::contrastRatio(onInk, hex(0x2a1a3e)), content::kMinimumContrast);
    // 0xb3 is the green of the colour passed in, so on a dark ground the result must not end up
    // with less green than it started with.
    EXPECT_GE(onInk.g, 0xb3 / 255.0) << "lightened on a dark ground";
}

} // namespace
