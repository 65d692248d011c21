/*
 * Checks text labels from measured size to drawn pixels: line breaks, alignment, UTF-8 decoding,
 * font lookup, tinting, re-rendering and labels built from layout files. Expected values come from
 * the font's own metrics, from a second label with the same text broken or encoded by hand, or
 * from an earlier frame, so no reference pictures are stored. Pixels are read in two ways:
 * pictureOf copies one label's texture and needs no scene, while renderFrame draws the harness
 * scene and returns the whole frame. The fixture points the content root at a temporary directory,
 * where tests write the fonts and layouts they load by relative name.
 */
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/base/Utf8.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/io/FileUtils.h"
#include "fw/layout/LayoutReader.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"
#include "fw/text/FontFace.h"
#include "fw/text/Label.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {

using fw::testing::LogCapture;

// The columns and count of the pixels whose alpha passes half, within rows [rowBegin, rowEnd).
struct Ink {
    // With count 0 both columns stay at -1 and mean nothing, so check count before using them.
    int minX = -1;
    int maxX = -1;
    int count = 0;
};

// Both bounds are clamped to the image, so a caller may pass a negative start or an end below the
// last row. A range that holds no rows gives a count of 0. Row 0 is the top of the picture.
Ink inkOfRows(const Image& image, int rowBegin, int rowEnd) {
    Ink ink;
    for (int y = std::max(0, rowBegin); y < std::min(rowEnd, image.getHeight()); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            // Four bytes per pixel with alpha last: in a picture 10 wide, column 2 of row 1 has
            // its alpha at (1 * 10 + 2) * 4 + 3 = 51. The cast makes the product a size_t before
            // it can outgrow an int.
            if (image.getData()[(std::size_t(y) * image.getWidth() + x) * 4 + 3] < 128) continue;
            // The first inked pixel must set minX outright, because no column is smaller than the
            // initial -1. maxX needs no such case, as every column is larger than -1.
            if (ink.count == 0 || x < ink.minX) ink.minX = x;
            ink.maxX = std::max(ink.maxX, x);
            ++ink.count;
        }
    return ink;
}

// The label's rendered picture (straight alpha), or null when it draws nothing.
RefPtr<Image> pictureOf(Label& label) {
    // The label need not be in a scene; asking for its texture is enough to get the text rendered.
    // Callers must handle the null that empty text or an unusable font gives.
    Texture* texture = label.getTexture();
    if (!texture) return nullptr;
    return RefPtr<Image>(texture->newImage());
}

// The comparison is exact, with no tolerance. The dimensions go first because std::equal reads as
// many bytes from b as a holds, which would overrun a smaller b.
bool samePixels(const Image& a, const Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData());
}

// The face that labels of this size use by default, so its metrics can serve as expected values.
// Those metrics are in 64ths of a pixel, hence the divisions by 64 in the tests.
std::shared_ptr<FontFace> defaultFace(float size = 24.0f) {
    return FontFace::get(Label::kDefaultFontFile, size);
}

// Width of the text with no wrap width set. An explicit newline would make it the width of the
// widest line.
float widthOf(const std::string& text, float size = 24.0f) {
    RefPtr<Label> label = Label::create(text, size);
    return label->getContentSize().width;
}

// Members are built in declaration order and destroyed in reverse. The content root scope takes
// its path from m_dir, so it has to stay declared after it; it then also ends before the directory
// object does.
class LabelTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so tests may rely on the default
    // font and the directory being there.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Label::kDefaultFontFile)) << "the fonts-dejavu-core package is needed";
        ASSERT_TRUE(m_dir.isValid());
    }

    // A failed ASSERT leaves just this helper. The test is marked as failed but its body goes on,
    // so a later load error may be a consequence of the write.
    void write(const std::string& name, const std::string& contents) const {
        ASSERT_TRUE(m_dir.writeFile(name, contents));
    }

    // The rendered frame as straight RGBA.
    std::vector<uint8_t> renderFrame() {
        std::vector<uint8_t> rgba;
        harness.render().readRGBA(rgba);
        return rgba;
    }

    // Several tests depend on this size: (160, 80) is the centre of the frame, and the anchor test
    // loops over 320 by 160 pixels by number.
    fw::testing::Harness harness{Size(320, 160)};
    fw::testing::TemporaryDirectory m_dir{"fw-label"};

private:
    fw::testing::ContentRootScope m_content{m_dir.path().string()};
};

// ---- measuring

TEST_F(LabelTest, ContentSizeGrowsWithTextAndFontSizeAndFollowsTheFontMetrics) {
    RefPtr<Label> label = Label::create("Hi");
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const Size small = label->getContentSize();
    EXPECT_GT(small.width, 0.0f);

    // The height expected below is in whole pixels, rounded up. The descender is negative, so
    // subtracting it adds its depth: an ascender of 1400 and a descender of -350 make 1750, and
    // (1750 + 63) / 64 = 28.
    std::shared_ptr<FontFace> face = defaultFace();
    ASSERT_NE(face, nullptr);
    // One line is as tall as the font's ascender plus descender.
    EXPECT_EQ(small.height, float((face->getAscender() - face->getDescender() + 63) / 64));

    label->setText("Hi there");
    const Size longer = label->getContentSize();
    EXPECT_GT(longer.width, small.width);
    EXPECT_EQ(longer.height, small.height);

    label->setFontSize(48.0f);
    const Size bigger = label->getContentSize();
    // Going from 24 to 48 should about double both sides. The factor 1.8 leaves room for rounding
    // to whole pixels.
    EXPECT_GT(bigger.width, longer.width * 1.8f);
    EXPECT_GT(bigger.height, longer.height * 1.8f);

    // The same file and size share one face; another size is another face.
    EXPECT_EQ(defaultFace(24.0f), face);
    EXPECT_NE(defaultFace(25.0f), face);
}

TEST_F(LabelTest, KerningTightensPairsTheFontKerns) {
    std::shared_ptr<FontFace> face = defaultFace();
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->hasKerning());
    // Kerning is looked up by glyph index, not by character, so both letters go through glyphFor
    // first. A negative result pulls the second letter closer.
    const long kern = face->kerning(face->glyphFor(U'A').index, face->glyphFor(U'V').index);
    EXPECT_LT(kern, 0);
    // Integer division cuts toward zero, so a kerning of -100 would count as -1 pixel, not -2. The
    // exact comparison holds as long as the label rounds the same way.
    EXPECT_EQ(widthOf("AV"), widthOf("A") + widthOf("V") + float(kern / 64));
}

// ---- lines, alignment, wrapping

TEST_F(LabelTest, LinesStackByTheFontsLineHeightAndAlignWithinTheBlock) {
    std::shared_ptr<FontFace> face = defaultFace();
    ASSERT_NE(face, nullptr);
    // The step from one line to the next, cut to whole pixels. It differs from the height of a
    // one-line label, which comes from ascender and descender.
    const int lineHeight = int(face->getLineHeight() / 64);
    const float oneLine = Label::create("Wide first line")->getContentSize().height;

    struct Case {
        TextAlign align;
        const char* name;
    };
    for (Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "center"},
                   Case{TextAlign::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        RefPtr<Label> label = Label::create("Wide first line\nab", 24.0f, c.align);
        EXPECT_EQ(label->getLineCount(), 2);
        // Two lines are one full line plus one line step, not twice the one-line height.
        EXPECT_EQ(label->getContentSize().height, oneLine + float(lineHeight));
        EXPECT_EQ(label->getContentSize().width, widthOf("Wide first line"));

        RefPtr<Image> picture = pictureOf(*label);
        ASSERT_NE(picture, nullptr);
        const int width = picture->getWidth();
        // The split works because neither sample text has letters that hang below the baseline, so
        // the first line leaves no ink in the second band. Keep that in mind when changing the
        // texts.
        const Ink first = inkOfRows(*picture, 0, lineHeight);
        const Ink second = inkOfRows(*picture, lineHeight, picture->getHeight());
        ASSERT_GT(first.count, 0);
        ASSERT_GT(second.count, 0);
        // The long line fills the block whatever the alignment.
        EXPECT_LE(first.minX, 3);
        // The last column is width - 1, so this allows the same three empty columns as the check
        // on the left side.
        EXPECT_GE(first.maxX, width - 4);
        const int inkWidth = second.maxX - second.minX;
        // The alignments can be told apart only while the second line is much shorter than the
        // block. A line as wide as the block would pass the left and the right check alike.
        ASSERT_LT(inkWidth, width / 3);
        if (c.align == TextAlign::Left) {
            EXPECT_LE(second.minX, 3);
        } else if (c.align == TextAlign::Right) {
            EXPECT_GE(second.maxX, width - 4);
        } else {
            EXPECT_NEAR((second.minX + second.maxX) / 2.0, width / 2.0, 3.0);
        }
    }
}

TEST_F(LabelTest, WrapsAtSpacesThenBetweenIdeographsThenInsideLongWords) {
    struct Case {
        const char* text;
        const char* firstLine; // the width is set so that this line just fits
        const char* expected;  // the same text broken by hand
    };
    // In the second case the run of three spaces vanishes at the break. The third has no space to
    // break at, so ten letters in room for four split as 4, 4 and 2. In the fourth the break falls
    // between two ideographs of three bytes each. The last has a newline of its own, and its
    // second line just fits and stays whole.
    const Case cases[] = {
        {"one two three", "one two", "one two\nthree"},
        {"one two   three four", "one two", "one two\nthree\nfour"},
        {"aaaaaaaaaa", "aaaa", "aaaa\naaaa\naa"},
        {"Hello \xE4\xB8\x96\xE7\x95\x8C\xE4\xB8\x96\xE7\x95\x8C", "Hello \xE4\xB8\x96\xE7\x95\x8C",
         "Hello \xE4\xB8\x96\xE7\x95\x8C\n\xE4\xB8\x96\xE7\x95\x8C"},
        {"short\nlines stay", "lines stay", "short\nlines stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One pixel of slack keeps rounding from pushing the last character out, yet is too little
        // to admit the next one.
        const float width = widthOf(c.firstLine) + 1.0f;
        // Right alignment shows any space kept at the end of a broken line.
        RefPtr<Label> wrapped = Label::create(c.text, 24.0f, TextAlign::Right);
        wrapped->setWidth(width);
        RefPtr<Label> byHand = Label::create(c.expected, 24.0f, TextAlign::Right);
        // The hand-broken label needs the same width, or its block would be as wide as its longest
        // line and right alignment would place the ink elsewhere.
        byHand->setWidth(width);
        EXPECT_EQ(wrapped->getLineCount(), byHand->getLineCount());
        EXPECT_GT(wrapped->getLineCount(), 1);
        EXPECT_EQ(wrapped->getContentSize(), byHand->getContentSize());
        // Once a wrap width is set, the content is that wide, rounded up to a whole pixel, even if
        // every line is shorter.
        EXPECT_EQ(wrapped->getContentSize().width, std::ceil(width));
        RefPtr<Image> a = pictureOf(*wrapped);
        RefPtr<Image> b = pictureOf(*byHand);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(samePixels(*a, *b));
    }

    // A width narrower than one character still shows every character, one per line.
    RefPtr<Label> narrow = Label::create("abc");
    narrow->setWidth(2.0f);
    EXPECT_EQ(narrow->getLineCount(), 3);
    // Back to no width: one line again.
    narrow->setWidth(0.0f);
    EXPECT_EQ(narrow->getLineCount(), 1);
}

// ---- characters

TEST_F(LabelTest, DecodesUtf8StrictlyAndReplacesEachBadSequenceOnce) {
    struct Case {
        // A hex escape swallows all hex digits that follow it, so a B after \xFF has to be written
        // \x42. The strings are zero-terminated and cannot hold a zero byte.
        const char* bytes;
        std::u32string expected;
    };
    // A sequence that starts well and is cut short counts once. A byte that cannot continue the
    // sequence is judged afresh: after ED the byte A0 is not allowed, so ED, A0 and 80 each give
    // their own replacement, three in all. F4 90 80 80 gives four in the same way.
    const Case cases[] = {
        {"Caf\xC3\xA9", U"Caf\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"A\xFF\x42", U"A\uFFFDB"},
        {"\xE2\x82", U"\uFFFD"},                           // truncated at the end: one replacement
        {"\xE2\x82\x41", U"\uFFFDA"},                      // cut short by an ASCII byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\x80", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Utf8DecodeResult result = decodeUtf8(c.bytes);
        EXPECT_EQ(result.codepoints, c.expected);
        // Counting replacements in the expected text works because none of the inputs encodes
        // U+FFFD itself.
        EXPECT_EQ(result.invalidSequences,
                  std::size_t(std::count(c.expected.begin(), c.expected.end(), kReplacementCharacter)));
    }
}

TEST_F(LabelTest, AccentsEmojiAndMissingGlyphsDrawWithoutFailing) {
    std::shared_ptr<FontFace> face = defaultFace();
    ASSERT_NE(face, nullptr);
    // The capture spans the rest of the test, so the counts add up: nothing through the emoji, one
    // line after the first bad text and two after the second.
    LogCapture log;

    // Accented letters are glyphs of their own, not the box of a missing glyph.
    RefPtr<Label> accents = Label::create("\xC3\xA9");
    RefPtr<Label> plain = Label::create("e");
    RefPtr<Image> accented = pictureOf(*accents);
    ASSERT_NE(accented, nullptr);
    EXPECT_FALSE(samePixels(*accented, *pictureOf(*plain)));
    // Index 0 is the glyph for characters the font lacks, so any other index means a real glyph.
    EXPECT_NE(face->glyphFor(U'\u00E9').index, 0u);

    // The font has no CJK: each ideograph is the font's .notdef box, drawn.
    const Glyph& notdef = face->glyphFor(U'\u4E16');
    EXPECT_EQ(notdef.index, 0u);
    EXPECT_FALSE(notdef.coverage.empty());
    RefPtr<Label> cjk = Label::create("\xE4\xB8\x96\xE7\x95\x8C");
    // The advances are added before the fraction is dropped. With an advance of 928 (14.5 pixels),
    // two boxes are 1856 / 64 = 29 wide, not 14 + 14.
    EXPECT_EQ(cjk->getContentSize().width, float(2 * notdef.advance / 64));
    RefPtr<Image> boxes = pictureOf(*cjk);
    ASSERT_NE(boxes, nullptr);
    EXPECT_GT(inkOfRows(*boxes, 0, boxes->getHeight()).count, 0);
    RefPtr<Label> swapped = Label::create("\xE7\x95\x8C\xE4\xB8\x96");
    // Both ideographs fall back to the same box, so swapping them must not change a pixel.
    EXPECT_TRUE(samePixels(*boxes, *pictureOf(*swapped)));

    // A four-byte sequence is one character.
    RefPtr<Label> emoji = Label::create("\xF0\x9F\x98\x80");
    EXPECT_EQ(emoji->getContentSize().width, float(face->glyphFor(U'\U0001F600').advance / 64));
    RefPtr<Image> smile = pictureOf(*emoji);
    ASSERT_NE(smile, nullptr);
    EXPECT_GT(inkOfRows(*smile, 0, smile->getHeight()).count, 0);
    // A character the font lacks is not an error: it draws a box and logs nothing.
    EXPECT_EQ(log.all(), "");

    // Bad bytes show as U+FFFD, with one log line for the text.
    RefPtr<Label> bad = Label::create("A\xFF\xFE\x42\xC3");
    // FF and FE are bad on their own and the final C3 lacks its second byte, which makes the three
    // ill-formed sequences named in the log line.
    ASSERT_EQ(log.count(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("[label]"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("3 ill-formed"), std::string::npos);
    // EF BF BD is U+FFFD properly encoded. This text is valid, so it draws like the bad one but
    // adds no log line.
    RefPtr<Label> replaced = Label::create("A\xEF\xBF\xBD\xEF\xBF\xBD\x42\xEF\xBF\xBD");
    EXPECT_TRUE(samePixels(*pictureOf(*bad), *pictureOf(*replaced)));
    bad->setFontSize(30.0f);
    EXPECT_EQ(log.count(), 1u) << "a new size lays the text out again without a new complaint";
    bad->setText("\x80");
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndDrawsNothing) {
    // The reference frame has to be taken before the label joins the scene.
    const std::vector<uint8_t> blank = renderFrame();
    Label* label = Label::create("");
    label->setPosition(160, 80);
    harness.scene()->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(label->getLineCount(), 0);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(renderFrame(), blank);

    label->setText("Hello");
    EXPECT_GT(label->getContentSize().width, 0.0f);
    EXPECT_NE(renderFrame(), blank);
    label->setText("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(renderFrame(), blank);
}

TEST_F(LabelTest, FontFilesComeThroughTheSearchPathsAndBadOnesDrawNothing) {
    {
        // A real font is copied to a place that can be reached as fonts/sans.ttf only through the
        // search path pack. Binary mode keeps the bytes unchanged, and the extra parentheses stop
        // the line from being parsed as a function declaration.
        std::ifstream in(Label::kDefaultFontFile, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        write("pack/fonts/sans.ttf", bytes);
    }
    // This file exists but holds no font, so the reason logged differs from that of an absent
    // file.
    write("fonts/garbage.ttf", std::string(4096, '\x5A'));
    FileUtils::getInstance().addSearchPath("pack");

    LogCapture log;
    RefPtr<Label> packed = Label::createWithFont("Hello", "fonts/sans.ttf", 24.0f);
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(packed->hasFont());
    EXPECT_EQ(log.all(), "");
    RefPtr<Label> standard = Label::create("Hello");
    EXPECT_TRUE(samePixels(*pictureOf(*packed), *pictureOf(*standard)));

    struct Case {
        const char* file;
        const char* reason;
    };
    for (Case c :
         {Case{"fonts/missing.ttf", "file not found"}, Case{"/no/such/dir/font.ttf", "file not found"},
          Case{"fonts/garbage.ttf", "not a font file"}}) {
        SCOPED_TRACE(c.file);
        log.clear();
        // An unusable font still yields a label, one with no font, no size and no texture, so
        // callers need no null check for it.
        Label* label = Label::createWithFont("Hello", c.file, 24.0f);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(c.file), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), Size(0, 0));
        EXPECT_EQ(label->getTexture(), nullptr);
        // Other sizes and texts of the same file are not tried again.
        label->setFontSize(40.0f);
        label->setText("Other");
        EXPECT_EQ(log.count(), 1u) << log.all();
        // The label is not in the scene yet, so this is the frame to compare with once it has been
        // added.
        const std::vector<uint8_t> blank = renderFrame();
        label->setPosition(160, 80);
        harness.scene()->addChild(label);
        EXPECT_EQ(renderFrame(), blank);
        // Back to a good font, the text shows.
        label->setFontFile("");
        EXPECT_TRUE(label->hasFont());
        EXPECT_GT(label->getContentSize().width, 0.0f);
        // The label now has a good font and would show in the frames of the next case.
        label->removeFromParent();
    }
}

// ---- drawing

TEST_F(LabelTest, TheNodeColourAndOpacityTintTheRenderedGlyphs) {
    // Large upright strokes contain fully covered pixels, so the brightest pixel carries the whole
    // tint, not an antialiased share of it.
    Label* label = Label::create("HH", 64.0f);
    label->setPosition(160, 80);
    harness.scene()->addChild(label);

    // The brightest pixel of each channel in the frame (the clear colour is black).
    auto brightest = [this]() {
        std::vector<uint8_t> rgba = renderFrame();
        Color3B top = Color3B::black();
        // Each channel is maximised on its own, so the result may combine different pixels.
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            top.r = std::max(top.r, rgba[p]);
            top.g = std::max(top.g, rgba[p + 1]);
            top.b = std::max(top.b, rgba[p + 2]);
        }
        return top;
    };
    EXPECT_EQ(brightest(), Color3B(255, 255, 255));
    const uint32_t version = label->getTexture()->getVersion();

    label->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(brightest(), Color3B(255, 0, 0));
    label->setColor(Color3B(0, 0, 255));
    EXPECT_EQ(brightest(), Color3B(0, 0, 255));

    // Colour and opacity cascade from the parent.
    label->setColor(Color3B::white());
    harness.scene()->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(brightest(), Color3B(0, 255, 0));
    harness.scene()->setColor(Color3B::white());
    harness.scene()->setOpacity(128);
    const Color3B half = brightest();
    // White at opacity 128 over black gives 255 * 128 / 255 = 128; the tolerance covers blending
    // and rounding.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.r, half.g);

    EXPECT_EQ(label->getTexture()->getVersion(), version) << "tints must not render the text again";
}

TEST_F(LabelTest, TheTextRendersAgainOnlyOnceAfterChangesAndNeverForUnchangedValues) {
    Label* label = Label::create("Same", 24.0f, TextAlign::Center);
    label->setWidth(200.0f);
    label->setPosition(160, 80);
    harness.scene()->addChild(label);
    // This renders the text once, so the version read below already includes the setup calls.
    renderFrame();
    Texture* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    const uint32_t version = texture->getVersion();

    label->setText("Same");
    label->setFontSize(24.0f);
    label->setAlign(TextAlign::Center);
    label->setWidth(200.0f);
    // The width equals the wrap width already set. The height follows the text, so the 999 does
    // not call for a new rendering.
    label->setContentSize(Size(200.0f, 999.0f));
    label->setFontFile(Label::kDefaultFontFile);
    // The label already uses the default font, so naming its file or passing an empty name changes
    // nothing.
    label->setFontFile("");
    label->setOpacity(100);
    harness.stepFrames(3);
    renderFrame();
    EXPECT_EQ(label->getTexture(), texture);
    EXPECT_EQ(texture->getVersion(), version);

    // Several changes, then one rendering when it is next needed.
    label->setText("Other");
    label->setFontSize(30.0f);
    label->setAlign(TextAlign::Right);
    // The version is read through the texture pointer kept from before, so the label is not asked
    // for its texture before the next frame needs it.
    EXPECT_EQ(texture->getVersion(), version);
    renderFrame();
    // Three changes cost one rendering. The same Texture object is refilled, so its version goes
    // up by one while the pointer stays valid.
    EXPECT_EQ(texture->getVersion(), version + 1);
    renderFrame();
    EXPECT_EQ(label->getTexture(), texture);
    EXPECT_EQ(texture->getVersion(), version + 1);
}

TEST_F(LabelTest, ALabelIsPlacedByItsAnchorOnTheFrame) {
    Label* label = Label::create("T", 48.0f);
    // With this anchor the position is the lower left corner of the label.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(40, 20);
    harness.scene()->addChild(label);
    std::vector<uint8_t> rgba = renderFrame();
    const Size size = label->getContentSize();
    // Every lit pixel lies in the label's rectangle: x in [40, 40 + w), y (from the bottom) in [20, 20 + h).
    int lit = 0;
    // Starts above the highest row, 159, so the first lit pixel replaces it.
    int lowest = 160;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x) {
            // White glyphs on black make the red channel enough to tell a lit pixel.
            if (rgba[(std::size_t(y) * 320 + x) * 4] < 128) continue;
            ++lit;
            // Frame rows run from the top while scene coordinates run from the bottom: row 159
            // becomes 0 and row 139 becomes 20, the label's lower edge.
            const int fromBottom = 159 - y;
            lowest = std::min(lowest, fromBottom);
            EXPECT_GE(x, 40);
            EXPECT_LT(x, 40 + int(size.width));
            EXPECT_GE(fromBottom, 20);
            EXPECT_LT(fromBottom, 20 + int(size.height));
        }
    EXPECT_GT(lit, 0);
    // The picture is upright: the letter stands on the baseline, above the descender's room.
    std::shared_ptr<FontFace> face = defaultFace(48.0f);
    ASSERT_NE(face, nullptr);
    // The descender is negative and in 64ths. With -726 the room is 726 / 64 = 11 pixels, so no
    // ink may lie below 20 + 11 - 1 = 30; the 1 allows for antialiasing.
    EXPECT_GE(lowest, 20 + int(-face->getDescender() / 64) - 1);
}

// ---- layout files

TEST_F(LabelTest, TheLayoutReaderMakesALabelForATextNode) {
    write("popup.csb", R"({"version": 1, "root": {"children": [
        {"type": "Text", "name": "name", "text": "Caf\u00e9 Games", "fontSize": 30, "align": "right",
         "color": [255, 0, 0], "position": [100, 50]},
        {"type": "Text", "name": "wrapped", "text": "one two three four five", "size": [120, 10]}
    ]}})");
    LogCapture log;
    Node* root = LayoutReader::load("popup.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.all(), "");

    auto* name = dynamic_cast<Label*>(root->getChildByName("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "Caf\xC3\xA9 Games");
    EXPECT_FLOAT_EQ(name->getFontSize(), 30.0f);
    EXPECT_EQ(name->getAlign(), TextAlign::Right);
    EXPECT_EQ(name->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(name->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Equal to the width of a label made directly at size 30, which shows that the font size
    // reached the measurement and not just the getter.
    EXPECT_EQ(name->getContentSize().width, widthOf("Caf\xC3\xA9 Games", 30.0f));
    ASSERT_NE(name->getTexture(), nullptr);

    // A size in the file is the wrap width; the height follows the text.
    auto* wrapped = dynamic_cast<Label*>(root->getChildByName("wrapped"));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getWidth(), 120.0f);
    EXPECT_EQ(wrapped->getContentSize().width, 120.0f);
    EXPECT_GT(wrapped->getLineCount(), 1);
    EXPECT_GT(wrapped->getContentSize().height, 10.0f);
}

} // namespace
