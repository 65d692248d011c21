/*
 * Opens two font files through FreeType and wraps each as a cairo font face. load() stores the
 * library handle before anything else, because loadFace() opens files through it. The destructor
 * goes the other way: cairo's faces and caches first, the FreeType library last.
 */
#include "pictures/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace content {

Fonts::~Fonts() {
    if (m_regular) cairo_font_face_destroy(m_regular);
    if (m_bold) cairo_font_face_destroy(m_bold);
    // cairo's caches hold the faces until reset; the library then frees the faces it made.
    cairo_debug_reset_static_data();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool Fonts::load(const std::string& regularFile, const std::string& boldFile) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "content: FreeType cannot start\n");
        return false;
    }
    m_library = library;
    m_regular = loadFace(regularFile);
    // The bold file is tried even when the regular one failed, so one run reports both. A face
    // that did load stays in its member until the destructor.
    m_bold = loadFace(boldFile);
    return m_regular && m_bold;
}

cairo_font_face_t* Fonts::loadFace(const std::string& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), file.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "content: cannot load the font %s\n", file.c_str());
        return nullptr;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "content: cairo cannot use the font %s\n", file.c_str());
        cairo_font_face_destroy(cairoFace);
        return nullptr;
    }
    return cairoFace;
}

} // namespace content
