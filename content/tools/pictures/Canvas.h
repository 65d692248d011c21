#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace content {

// A colour with straight alpha, each channel 0 to 1.
struct Rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;
};

// 0xRRGGBB with an alpha of 0 to 1.
constexpr Rgba hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// How a shape is painted: a fill, then an outline of `lineWidth` when the outline is not transparent.
struct Paint {
    Rgba fill{};
    Rgba stroke{};
    double lineWidth = 0.0;
};

enum class FontWeight { Regular, Bold };

class Fonts;
struct TextSample;

// A picture being drawn: a cairo ARGB surface with helpers for the flat shapes the recipes use.
// Coordinates are the picture's pixels, origin at the top left, y down.
class Canvas {
public:
    Canvas(int width, int height, const Fonts& fonts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* getContext() const { return m_context; }
    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }

    void fillAll(const Rgba& colour);
    void verticalGradient(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom);
    void circle(double cx, double cy, double radius, const Paint& paint);
    void ellipse(double cx, double cy, double rx, double ry, const Paint& paint);
    void roundedRect(double x, double y, double w, double h, double radius, const Paint& paint);
    void polygon(const std::vector<std::pair<double, double>>& points, const Paint& paint);
    // A star of `points` tips between `inner` and `outer` radius, the first tip straight up, turned by
    // `rotation` degrees clockwise.
    void star(double cx, double cy, double outer, double inner, int points, const Paint& paint,
              double rotation = 0.0);
    void line(double x0, double y0, double x1, double y1, const Rgba& colour, double width);
    // Text centred on (cx, cy); "\n" starts a new line. An outline of `outlineWidth` is drawn under the
    // glyphs when it is above 0.
    void text(const std::string& text, double cx, double cy, double size, const Rgba& colour,
              FontWeight weight = FontWeight::Bold, const Rgba& outline = {}, double outlineWidth = 0.0);
    // Width of a single line of text at `size`.
    [[nodiscard]] double textWidth(const std::string& text, double size, FontWeight weight) const;

    // Fills, then strokes, the current path with `paint`, clearing the path.
    void paintPath(const Paint& paint);
    void save() { cairo_save(m_context); }
    void restore() { cairo_restore(m_context); }

    // The picture as PNG bytes (no time or text chunks, so equal pictures give equal bytes).
    [[nodiscard]] std::vector<uint8_t> encodePng() const;

    // Every text drawn so far that lies on pixels of this picture, with the colour it is read against: its
    // outline when it has one, otherwise the picture under it. Text over transparent pixels is shown over
    // another picture and is not listed.
    [[nodiscard]] const std::vector<TextSample>& getTextSamples() const { return m_texts; }

private:
    void selectFont(FontWeight weight, double size) const;
    void recordText(const std::string& text, double cx, double top, double height, double size,
                    const Rgba& colour, const Rgba& outline, double outlineWidth);

    int m_width;
    int m_height;
    const Fonts& m_fonts;
    cairo_surface_t* m_surface;
    cairo_t* m_context;
    std::vector<TextSample> m_texts;
};

} // namespace content
