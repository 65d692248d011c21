#pragma once

#include "fw/text/TextAlign.h"

#include <string>
#include <vector>

namespace fw {

class FontFace;
class Image;
struct Glyph;

// A glyph placed in a text block: its pen position on its line's baseline, in whole pixels from the block's
// top-left corner (y down).
struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    int penX = 0;
    int baselineY = 0;

    bool operator==(const PlacedGlyph& o) const {
        return glyph == o.glyph && penX == o.penX && baselineY == o.baselineY;
    }
};

// Text broken into lines and placed in a block of whole pixels. The glyphs point into the face's cache.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
    int height = 0;
    int lineCount = 0;

    bool operator==(const TextLayout& o) const {
        return width == o.width && height == o.height && lineCount == o.lineCount && glyphs == o.glyphs;
    }
    bool operator!=(const TextLayout& o) const { return !(*this == o); }
};

// Lays the text out with the face: "\n" starts a line; with a wrap width above 0, a line that would grow
// past it breaks at its last space, between ideographs, or else before the character that overflows (a line
// keeps at least one character). Lines are aligned within the block, which is as wide as the widest line, or
// the wrap width when that is wider. Empty text makes an empty block.
[[nodiscard]] TextLayout layOutText(FontFace& face, const std::u32string& text, TextAlign align,
                                    float wrapWidth);

// Draws the layout into `image` (sized to the block): white, with the glyphs' coverage as alpha. False when
// the block is empty or the picture cannot be made.
bool rasterizeText(const TextLayout& layout, Image& image);

} // namespace fw
