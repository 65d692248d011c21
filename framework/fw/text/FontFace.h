#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace fw {

// One rendered glyph: its advance and its coverage bitmap, placed relative to the pen on the baseline.
struct Glyph {
    unsigned index = 0;
    // 26.6 fixed point pixels, as the font's hinting rounds it.
    long advance = 0;
    // The bitmap's top-left corner: `left` pixels right of the pen, `top` pixels above the baseline.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    // rows × width coverage bytes, top row first.
    std::vector<uint8_t> coverage;
};

// A font file opened at one pixel size (points = pixels), with the glyphs it rendered so far. Faces are
// shared: get() hands out the cached face of a file and size, and every face keeps the one FreeType library
// alive until the last face is gone. Main thread only.
class FontFace {
public:
    // The face of a font file found through FileUtils, at `pixelSize` (above 0). Null, with one log line,
    // when the file is missing or is not a font FreeType can scale.
    [[nodiscard]] static std::shared_ptr<FontFace> get(const std::string& file, float pixelSize);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The glyph for a code point; code points the font lacks get the font's .notdef glyph. The reference
    // stays valid for the life of the face.
    [[nodiscard]] const Glyph& glyphFor(char32_t codepoint);
    // The kerning adjustment between two glyph indices, in 26.6 pixels (0 when the font has no kerning).
    [[nodiscard]] long kerning(unsigned leftIndex, unsigned rightIndex) const;
    [[nodiscard]] bool hasKerning() const { return m_hasKerning; }
    // Line metrics in 26.6 pixels: the descender is negative (below the baseline).
    [[nodiscard]] long getAscender() const { return m_ascender; }
    [[nodiscard]] long getDescender() const { return m_descender; }
    [[nodiscard]] long getLineHeight() const { return m_lineHeight; }
    [[nodiscard]] const std::string& getPath() const { return m_path; }
    [[nodiscard]] float getPixelSize() const { return m_pixelSize; }

private:
    struct Library;
    struct Cache;

    FontFace() = default;
    const Glyph& renderGlyph(unsigned index);

    std::shared_ptr<Library> m_library;
    std::shared_ptr<const std::vector<uint8_t>> m_fileBytes;
    FT_FaceRec_* m_face = nullptr;
    std::string m_path;
    float m_pixelSize = 0.0f;
    long m_ascender = 0;
    long m_descender = 0;
    long m_lineHeight = 0;
    bool m_hasKerning = false;
    bool m_loggedGlyphFailure = false;
    std::unordered_map<char32_t, unsigned> m_indices;
    std::unordered_map<unsigned, Glyph> m_glyphs;
};

} // namespace fw
