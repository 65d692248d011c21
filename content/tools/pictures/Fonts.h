#pragma once

#include <cairo.h>

#include <string>

namespace content {

// The two font files the pictures' text is drawn with, loaded through FreeType directly so that no font
// configuration of the machine changes the result.
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False, with a message on stderr, when a file cannot be loaded.
    bool load(const std::string& regularFile, const std::string& boldFile);
    [[nodiscard]] cairo_font_face_t* getRegular() const { return m_regular; }
    [[nodiscard]] cairo_font_face_t* getBold() const { return m_bold; }

private:
    cairo_font_face_t* loadFace(const std::string& file);

    void* m_library = nullptr;
    cairo_font_face_t* m_regular = nullptr;
    cairo_font_face_t* m_bold = nullptr;
};

} // namespace content
