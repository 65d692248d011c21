/*
 * Opens fonts with FreeType and turns characters into coverage bitmaps, caching at each stage.
 * get() resolves the name and returns the face cached for that path and size, or opens a new one
 * over file bytes shared by all sizes. glyphFor() maps a character to a glyph index, and
 * renderGlyph() renders an index on first use. A face shares ownership of the library and bytes
 * FreeType needs, so they last as long as it does. Nothing here locks, so calls must not overlap
 * between threads.
 */
#include "fw/text/FontFace.h"

#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace fw {

// Shared by the cache and the faces, so FreeType shuts down when the last of them lets go. Doing
// so earlier would destroy faces still in use.
struct FontFace::Library {
    FT_Library handle = nullptr;

    Library() = default;
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// Faces stay cached until exit; faces still held elsewhere then outlive the cache, and the library outlives
// every face.
struct FontFace::Cache {
    std::shared_ptr<Library> library;
    // Keyed by resolved path and size in 1/64 pixel, so sizes 12 and 12.001 share one face: both
    // round to 768.
    std::map<std::pair<std::string, long>, std::shared_ptr<FontFace>> faces;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;

    static Cache& instance() {
        static Cache cache;
        return cache;
    }

    // The FreeType library, made on first use; null (logged) when FreeType cannot start.
    std::shared_ptr<Library> getLibrary() {
        if (library) return library;
        auto made = std::make_shared<Library>();
        FT_Error error = FT_Init_FreeType(&made->handle);
        if (error) {
            // Cleared so that the destructor does not shut down a library that never started. The
            // cache stays empty, so the next call tries again.
            made->handle = nullptr;
            log("font", "FreeType cannot start (error %d)", error);
            return nullptr;
        }
        library = std::move(made);
        return library;
    }

    // Looks up by `path`; `file` serves the log line. A failed read is not remembered, so a file
    // that appears later can still be loaded.
    std::shared_ptr<const std::vector<uint8_t>> getFileBytes(const std::string& file,
                                                             const std::string& path) {
        auto it = files.find(path);
        if (it != files.end()) return it->second;
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        if (!FileUtils::getInstance().getContents(path, *bytes) || bytes->empty()) {
            log("font", "%s: cannot load the font: the file cannot be read", file.c_str());
            return nullptr;
        }
        files.emplace(path, bytes);
        return bytes;
    }
};

namespace {

// Stretches a gray level to 0..255: with 16 levels, 7 gives 7 * 255 / 15 = 119 and 15 gives 255.
// 256 levels already fit, and counts of 0 or 1 offer no usable divisor, so those values pass
// unchanged.
uint8_t scaleGray(unsigned value, unsigned levels) {
    if (levels <= 1 || levels == 256) return static_cast<uint8_t>(value);
    return static_cast<uint8_t>(std::min(255u, value * 255u / (levels - 1)));
}

// Copies a rendered bitmap as top-first coverage bytes; modes without coverage leave it empty.
void copyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    // A space has no bitmap; it keeps empty coverage, while its advance is set by the caller.
    if (width <= 0 || rows <= 0 || !bitmap.buffer) return;
    const bool supported = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ||
                           bitmap.pixel_mode == FT_PIXEL_MODE_MONO || bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    if (!supported) return;
    glyph.width = width;
    glyph.rows = rows;
    glyph.coverage.assign(std::size_t(width) * std::size_t(rows), 0);
    const int pitch = bitmap.pitch;
    // Rows may be padded, so the source moves by the pitch and the target by the width.
    const std::size_t stride = std::size_t(pitch < 0 ? -pitch : pitch);
    for (int y = 0; y < rows; ++y) {
        // A negative pitch means the rows are stored bottom first.
        const int storedRow = pitch < 0 ? rows - 1 - y : y;
        const uint8_t* source = bitmap.buffer + std::size_t(storedRow) * stride;
        uint8_t* target = glyph.coverage.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            switch (bitmap.pixel_mode) {
            case FT_PIXEL_MODE_GRAY:
                target[x] = scaleGray(source[x], static_cast<unsigned>(bitmap.num_grays));
                break;
            case FT_PIXEL_MODE_MONO:
                // One bit per pixel, highest bit first: x = 10 tests byte 1 with the mask 0x80 >>
                // 2 = 0x20.
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                break;
            default: // BGRA: the alpha byte is the coverage
                target[x] = source[std::size_t(x) * 4 + 3];
                break;
            }
        }
    }
}

} // namespace

std::shared_ptr<FontFace> FontFace::get(const std::string& file, float pixelSize) {
    // Written as a negated comparison so that NaN is refused too; infinity is caught by the second
    // test, before it reaches lround.
    if (!(pixelSize > 0.0f) || !std::isfinite(pixelSize)) {
        log("font", "%s: cannot open the font at size %g", file.c_str(), static_cast<double>(pixelSize));
        return nullptr;
    }
    // FreeType takes sizes in 1/64 pixel, so 12.5 becomes 800. The lower bound of 1 catches tiny
    // sizes that round to 0.
    const long size26 = std::max(1L, std::lround(static_cast<double>(pixelSize) * 64.0));
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        log("font", "%s: cannot load the font: file not found", file.c_str());
        return nullptr;
    }
    Cache& cache = Cache::instance();
    auto key = std::make_pair(path, size26);
    auto found = cache.faces.find(key);
    if (found != cache.faces.end()) return found->second;

    std::shared_ptr<Library> library = cache.getLibrary();
    if (!library) return nullptr;
    std::shared_ptr<const std::vector<uint8_t>> bytes = cache.getFileBytes(file, path);
    if (!bytes) return nullptr;

    FT_Face face = nullptr;
    FT_Error error =
        FT_New_Memory_Face(library->handle, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face);
    if (error) {
        log("font", "%s: not a font file FreeType can read (error %d)", file.c_str(), error);
        return nullptr;
    }
    if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // At 72 dpi a point equals a pixel, so size26 acts as a pixel size. The width of 0 means "same
    // as the height".
    error = FT_Set_Char_Size(face, 0, size26, 72, 72);
    if (error) {
        log("font", "%s: the font cannot be sized to %g pixels (error %d)", file.c_str(),
            static_cast<double>(pixelSize), error);
        // No FontFace owns the face yet, so it has to be closed by hand.
        FT_Done_Face(face);
        return nullptr;
    }

    std::shared_ptr<FontFace> made(new FontFace());
    made->m_library = std::move(library);
    made->m_fileBytes = std::move(bytes);
    made->m_face = face;
    made->m_path = path;
    // The size really used, not the one asked for: 12.3 becomes 787 / 64 = 12.296875.
    made->m_pixelSize = static_cast<float>(size26) / 64.0f;
    const FT_Size_Metrics& metrics = face->size->metrics;
    made->m_ascender = metrics.ascender;
    made->m_descender = metrics.descender;
    // The descender is normally negative, so subtracting it adds its depth: 704 and -192 give 896,
    // which is 14 pixels. If that is not positive either, the font size stands in.
    made->m_lineHeight = metrics.height > 0 ? metrics.height : metrics.ascender - metrics.descender;
    if (made->m_lineHeight <= 0) made->m_lineHeight = size26;
    made->m_hasKerning = FT_HAS_KERNING(face);
    cache.faces.emplace(std::move(key), made);
    return made;
}

FontFace::~FontFace() {
    // Runs before the members are released, so the bytes and the library still exist while
    // FreeType closes the face.
    if (m_face) FT_Done_Face(m_face);
}

const Glyph& FontFace::glyphFor(char32_t codepoint) {
    auto it = m_indices.find(codepoint);
    unsigned index = 0;
    if (it != m_indices.end()) {
        index = it->second;
    } else {
        index = FT_Get_Char_Index(m_face, static_cast<FT_ULong>(codepoint));
        // Index 0, the missing glyph, is remembered as well, so all unmapped characters share one
        // rendered glyph.
        m_indices.emplace(codepoint, index);
    }
    return renderGlyph(index);
}

const Glyph& FontFace::renderGlyph(unsigned index) {
    auto it = m_glyphs.find(index);
    if (it != m_glyphs.end()) return it->second;
    Glyph glyph;
    glyph.index = index;
    FT_Error error = FT_Load_Glyph(m_face, index, FT_LOAD_RENDER);
    if (error) {
        if (!m_loggedGlyphFailure)
            log("font", "%s: glyph %u cannot be rendered (error %d); it is left blank", m_path.c_str(), index,
                error);
        // Later failures of this face stay silent, so one bad font cannot flood the log.
        m_loggedGlyphFailure = true;
    } else {
        // The next FT_Load_Glyph reuses this slot, so everything needed is copied out now. The
        // advance is in 1/64 pixel, left and top in whole pixels.
        const FT_GlyphSlot slot = m_face->glyph;
        glyph.advance = slot->advance.x;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        copyCoverage(slot->bitmap, glyph);
    }
    // A failed glyph is stored too, blank and with its index, so it is not tried again.
    return m_glyphs.emplace(index, std::move(glyph)).first->second;
}

long FontFace::kerning(unsigned leftIndex, unsigned rightIndex) const {
    if (!m_hasKerning || leftIndex == 0 || rightIndex == 0) return 0;
    FT_Vector delta{0, 0};
    // A non-zero result is an error and counts as no kerning. Otherwise the distance is in 1/64
    // pixel, so -64 pulls the right glyph one pixel closer.
    if (FT_Get_Kerning(m_face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta)) return 0;
    return delta.x;
}

} // namespace fw
