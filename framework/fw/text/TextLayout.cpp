/*
 * Breaks code points into lines, places their glyphs in a block of whole pixels and paints that
 * block as an alpha picture. layOutText() splits the text at newlines, wraps each paragraph into
 * ranges, sizes the block from them and then places the glyphs; rasterizeText() works from that
 * result alone. Pen positions stay in 26.6 fixed point (64 units to a pixel) and are rounded only
 * when a glyph is placed, so errors do not add up along a line. The glyph pointers in a layout
 * require the face to outlive any drawing of it.
 */
#include "fw/text/TextLayout.h"

#include "fw/image/Image.h"
#include "fw/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fw {

namespace {

// A no-break space (U+00A0) is not counted, so a line does not break at it.
bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

// Scripts written without spaces: a line may break on either side of these characters.
bool breaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || // CJK radicals and punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

// Whether a line may end between text[i - 1] and text[i] without a space.
bool mayBreakBefore(const std::u32string& text, std::size_t i) {
    // Answers false after a space, because breakParagraph() records that break itself when it
    // passes the space.
    return i > 0 && !isSpace(text[i - 1]) && (breaksAround(text[i]) || breaksAround(text[i - 1]));
}

// Any fraction takes a whole pixel: 64 gives 1, 65 gives 2.
long ceilToPixels(long value26) {
    return (value26 + 63) >> 6;
}
// Halves go up: 95 gives 1, 96 (1.5 pixels) gives 2.
int roundToPixels(long value26) {
    return static_cast<int>((value26 + 32) >> 6);
}

struct LineRange {
    const std::u32string* text = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
    long width = 0;
};

// Advances the pen exactly as the placing loop in layOutText() does. The two must stay in step, or
// centred and right-aligned lines would sit wrongly.
long measure(FontFace& face, const std::u32string& text, std::size_t begin, std::size_t end) {
    long pen = 0;
    unsigned previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const Glyph& glyph = face.glyphFor(text[i]);
        if (i > begin) pen += face.kerning(previous, glyph.index);
        pen += glyph.advance;
        previous = glyph.index;
    }
    return pen;
}

// Yields one paragraph more than there are newlines, so "a\n" gives "a" and an empty one. Dropping
// "\r" makes "\r\n" a single break.
std::vector<std::u32string> splitParagraphs(const std::u32string& text) {
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : text) {
        if (c == U'\n')
            paragraphs.emplace_back();
        else if (c == U'\t')
            paragraphs.back().push_back(U' ');
        else if (c != U'\r')
            paragraphs.back().push_back(c);
    }
    return paragraphs;
}

// Appends the lines of one paragraph, broken greedily at `wrap` (26.6 pixels; 0 = never).
void breakParagraph(FontFace& face, const std::u32string& text, long wrap, std::vector<LineRange>& lines) {
    const std::size_t n = text.size();
    if (n == 0) {
        // An empty paragraph still takes up a line, which keeps blank lines in the block.
        lines.push_back({&text, 0, 0, 0});
        return;
    }
    std::size_t start = 0;
    bool continuation = false;
    while (start < n) {
        // A wrapped line does not begin with the spaces it was broken at.
        if (continuation) {
            while (start < n && isSpace(text[start]))
                ++start;
            if (start == n) break;
        }
        const std::size_t begin = start;
        long pen = 0;
        unsigned previous = 0;
        std::size_t i = begin;
        // The last place to break so far: the line would end at breakEnd and the next one start at breakNext.
        std::size_t breakEnd = begin, breakNext = begin;
        bool overflow = false;
        for (; i < n; ++i) {
            const Glyph& glyph = face.glyphFor(text[i]);
            long next = pen + (i > begin ? face.kerning(previous, glyph.index) : 0) + glyph.advance;
            // Spaces may hang past the edge; they are trimmed from the end of a broken line.
            if (wrap > 0 && i > begin && next > wrap && !isSpace(text[i])) {
                // The test needs i > begin, so a glyph wider than the wrap width still gets a
                // line. Each round therefore consumes at least one character and the outer loop
                // ends.
                overflow = true;
                break;
            }
            if (i > begin && mayBreakBefore(text, i)) breakEnd = breakNext = i;
            if (isSpace(text[i])) {
                breakEnd = i;
                breakNext = i + 1;
            }
            pen = next;
            previous = glyph.index;
        }
        // With glyphs 10 pixels wide, no kerning and a wrap of 50, "aaa bbb" overflows at index 5.
        // The space at 3 set breakEnd to 3 and breakNext to 4, so this line is [0, 3) and the next
        // starts at 4.
        std::size_t end = n;
        if (!overflow) {
            start = n;
        } else if (mayBreakBefore(text, i) || breakNext <= begin) {
            // Either a break is allowed right here, which fills the line best, or none was found
            // and the word is cut.
            end = start = i;
        } else {
            end = breakEnd;
            start = breakNext;
        }
        // With two spaces at the break, breakEnd is on the second, so the first is still to be
        // trimmed. A paragraph's last line keeps its trailing spaces.
        if (overflow)
            while (end > begin && isSpace(text[end - 1]))
                --end;
        // Measured afresh because the pen may have run past the chosen end.
        lines.push_back({&text, begin, end, measure(face, text, begin, end)});
        continuation = true;
    }
}

} // namespace

TextLayout layOutText(FontFace& face, const std::u32string& text, TextAlign align, float wrapWidth) {
    TextLayout layout;
    if (text.empty()) return layout;
    const long wrap =
        wrapWidth > 0.0f && std::isfinite(wrapWidth) ? std::lround(double(wrapWidth) * 64.0) : 0;
    // The line ranges point into these strings, so the vector must stay unchanged until the glyphs
    // are placed.
    const std::vector<std::u32string> paragraphs = splitParagraphs(text);
    std::vector<LineRange> lines;
    for (const std::u32string& paragraph : paragraphs)
        breakParagraph(face, paragraph, wrap, lines);

    long widest = 0;
    for (const LineRange& line : lines)
        widest = std::max(widest, line.width);
    // Rounded up to whole pixels but kept in 26.6: a widest line of 1000 gives 16 pixels, or 1024.
    // No line is wider than this, so the alignment offsets are not negative.
    const long blockWidth = ceilToPixels(std::max(widest, wrap)) * 64;
    const long lineHeight = face.getLineHeight();
    // Non-empty text yields at least one line, so size() - 1 cannot wrap around. With ascender
    // 1216, descender -320 and line height 1600, two lines take 1600 + 1216 + 320 = 3136, or 49
    // pixels.
    const long blockHeight = long(lines.size() - 1) * lineHeight + face.getAscender() - face.getDescender();
    layout.width = static_cast<int>(blockWidth >> 6);
    layout.height = static_cast<int>(ceilToPixels(std::max(blockHeight, 0L)));
    layout.lineCount = static_cast<int>(lines.size());

    for (std::size_t k = 0; k < lines.size(); ++k) {
        const LineRange& line = lines[k];
        long offset = 0;
        if (align == TextAlign::Center) offset = (blockWidth - line.width) / 2;
        if (align == TextAlign::Right) offset = blockWidth - line.width;
        // Computed from the block's top for each line, so rounding does not drift down the block.
        const int baseline = roundToPixels(face.getAscender() + long(k) * lineHeight);
        long pen = 0;
        unsigned previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& glyph = face.glyphFor((*line.text)[i]);
            if (i > line.begin) pen += face.kerning(previous, glyph.index);
            // A glyph without a bitmap, as a space usually is, moves the pen but is not placed.
            if (!glyph.coverage.empty())
                layout.glyphs.push_back({&glyph, roundToPixels(offset + pen), baseline});
            pen += glyph.advance;
            previous = glyph.index;
        }
    }
    return layout;
}

bool rasterizeText(const TextLayout& layout, Image& image) {
    if (layout.width <= 0 || layout.height <= 0) return false;
    if (!image.initWithSize(layout.width, layout.height)) return false;
    uint8_t* pixels = image.getData();
    const std::size_t count = std::size_t(layout.width) * std::size_t(layout.height);
    // Sets only the colour bytes. The maximum taken below needs alpha to start at 0, as
    // initWithSize() must leave it.
    for (std::size_t p = 0; p < count; ++p)
        pixels[p * 4] = pixels[p * 4 + 1] = pixels[p * 4 + 2] = 255;
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Glyph& glyph = *placed.glyph;
        const int left = placed.penX + glyph.left;
        const int top = placed.baselineY - glyph.top;
        // Clips the glyph to the picture: a left of -3 skips its first three columns, and an 8
        // pixel wide glyph at 95 in a block of 100 draws five. A glyph wholly outside gives an
        // empty range.
        const int x0 = std::max(0, -left), x1 = std::min(glyph.width, layout.width - left);
        const int y0 = std::max(0, -top), y1 = std::min(glyph.rows, layout.height - top);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* source = glyph.coverage.data() + std::size_t(y) * std::size_t(glyph.width);
            // Signed: `left` may be negative, the pixels reached are not.
            const std::ptrdiff_t rowStart = (std::ptrdiff_t(top + y) * layout.width + left) * 4;
            // Overlapping glyphs (kerned pairs) keep the stronger coverage.
            for (int x = x0; x < x1; ++x) {
                uint8_t& alpha = pixels[rowStart + std::ptrdiff_t(x) * 4 + 3];
                alpha = std::max(alpha, source[x]);
            }
        }
    }
    return true;
}

} // namespace fw
