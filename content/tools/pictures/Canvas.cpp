/*
 * Draws flat shapes and text on one cairo image surface and encodes it as PNG. Shape methods build
 * a path and hand it to paintPath, which fills, strokes and clears it, so each starts with an
 * empty path. Text is measured, recorded with the colour it is read against, and only then drawn.
 * Transform, clip, font and source colour live in the one shared context: whatever a caller sets
 * through getContext affects all later drawing until it is restored.
 */
#include "pictures/Canvas.h"

#include "pictures/Fonts.h"
#include "pictures/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace content {

namespace {

// Takes straight alpha, as Rgba holds it; cairo multiplies the channels itself when it writes to
// the surface.
void setColour(cairo_t* context, const Rgba& colour) {
    cairo_set_source_rgba(context, colour.r, colour.g, colour.b, colour.a);
}

// Keeps empty lines in the middle ("a\n\nb" gives three) but not one after a final newline ("a\n"
// gives one). Empty text gives a single empty line, so a text block is at least one line high.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Cairo calls this repeatedly with successive chunks of the file, so it appends; `closure` is the
// vector that encodePng passes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// The surface must be declared before the context in the class, since members are initialised in
// that order and the context is created from the surface. `fonts` is kept by reference and must
// outlive the canvas. A new surface is fully transparent.
Canvas::Canvas(int width, int height, const Fonts& fonts)
    : m_width(width), m_height(height), m_fonts(fonts),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_context(cairo_create(m_surface)) {
    cairo_set_antialias(m_context, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(m_context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_context, CAIRO_LINE_CAP_ROUND);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting or rounded metrics, glyph shapes and advances are not snapped to whole
    // pixels, so text keeps its proportions at every size and scale.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_context, options);
    // The context took its own copy of the options, so these can go.
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

void Canvas::fillAll(const Rgba& colour) {
    cairo_save(m_context);
    // The source operator replaces pixels, alpha included, so a transparent colour clears the
    // picture; the default operator would leave it as it was. The restore brings the default back.
    cairo_set_operator(m_context, CAIRO_OPERATOR_SOURCE);
    setColour(m_context, colour);
    cairo_paint(m_context);
    cairo_restore(m_context);
}

void Canvas::verticalGradient(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom) {
    // Only y matters, as the colour changes along a vertical axis; x may be 0 wherever the
    // rectangle is.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(m_context, x, y, w, h);
    cairo_set_source(m_context, gradient);
    cairo_fill(m_context);
    // Drops only this function's reference; the context holds its own for as long as the gradient
    // is its source.
    cairo_pattern_destroy(gradient);
}

void Canvas::paintPath(const Paint& paint) {
    if (paint.fill.a > 0.0) {
        setColour(m_context, paint.fill);
        // The path is preserved because the stroke follows the same one. The stroke is centred on
        // the edge, so its inner half covers the fill.
        cairo_fill_preserve(m_context);
    }
    if (paint.stroke.a > 0.0 && paint.lineWidth > 0.0) {
        setColour(m_context, paint.stroke);
        cairo_set_line_width(m_context, paint.lineWidth);
        cairo_stroke_preserve(m_context);
    }
    // Needed even after painting, since the preserving calls keep the path, and it would otherwise
    // join the next shape.
    cairo_new_path(m_context);
}

void Canvas::circle(double cx, double cy, double radius, const Paint& paint) {
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the arc.
    cairo_new_sub_path(m_context);
    cairo_arc(m_context, cx, cy, radius, 0, 2 * M_PI);
    paintPath(paint);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, const Paint& paint) {
    cairo_save(m_context);
    cairo_translate(m_context, cx, cy);
    // A unit circle is stretched into the ellipse. Both radii must be non-zero, because a zero
    // scale puts the context in an error state.
    cairo_scale(m_context, rx, ry);
    cairo_new_sub_path(m_context);
    cairo_arc(m_context, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, but the scale does not, so paintPath strokes with an even
    // line width all round.
    cairo_restore(m_context);
    paintPath(paint);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius, const Paint& paint) {
    // Limits the radius to half of the shorter side so that the corners cannot cross: 88 × 16 with
    // a radius of 20 uses 8.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    cairo_new_sub_path(m_context);
    cairo_arc(m_context, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_context, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_context, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_context, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_context);
    paintPath(paint);
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& points, const Paint& paint) {
    if (points.empty()) return;
    cairo_move_to(m_context, points[0].first, points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_context, points[i].first, points[i].second);
    cairo_close_path(m_context);
    paintPath(paint);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, const Paint& paint,
                  double rotation) {
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Outer and inner corners alternate in steps of 180 / points degrees. The -90 puts the
        // first tip at the top, and as y points down, growing angles turn clockwise. With 5 points
        // the first corners are at -90, -54 and -18 degrees.
        const double angle = (rotation - 90.0 + i * 180.0 / points) * M_PI / 180.0;
        corners.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    polygon(corners, paint);
}

// The round caps set in the constructor extend half of `width` beyond both ends.
void Canvas::line(double x0, double y0, double x1, double y1, const Rgba& colour, double width) {
    cairo_move_to(m_context, x0, y0);
    cairo_line_to(m_context, x1, y1);
    setColour(m_context, colour);
    cairo_set_line_width(m_context, width);
    cairo_stroke(m_context);
}

// The face and size stay on the context afterwards; recordText relies on this when it measures.
void Canvas::selectFont(FontWeight weight, double size) const {
    cairo_set_font_face(m_context, weight == FontWeight::Bold ? m_fonts.getBold() : m_fonts.getRegular());
    cairo_set_font_size(m_context, size);
}

double Canvas::textWidth(const std::string& text, double size, FontWeight weight) const {
    selectFont(weight, size);
    cairo_text_extents_t extents;
    cairo_text_extents(m_context, text.c_str(), &extents);
    // The advance, not the inked width, is the measure text() centres with, so fitting and drawing
    // agree.
    return extents.x_advance;
}

void Canvas::text(const std::string& text, double cx, double cy, double size, const Rgba& colour,
                  FontWeight weight, const Rgba& outline, double outlineWidth) {
    selectFont(weight, size);
    cairo_font_extents_t font;
    cairo_font_extents(m_context, &font);
    const std::vector<std::string> lines = splitLines(text);
    const double lineHeight = font.ascent + font.descent;
    // Lines stack from the top of a block centred on cy. With two lines of height 20, an ascent of
    // 16 and cy = 100, the block starts at 80 and the baselines are 96 and 116.
    const double blockTop = cy - lineHeight * static_cast<double>(lines.size()) / 2;
    // Must come before any glyph is drawn, or the sampled background would include the text
    // itself.
    recordText(text, cx, blockTop, lineHeight * static_cast<double>(lines.size()), size, colour, outline,
               outlineWidth);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t extents;
        cairo_text_extents(m_context, lines[i].c_str(), &extents);
        const double x = cx - extents.x_advance / 2;
        const double baseline = blockTop + lineHeight * static_cast<double>(i) + font.ascent;
        cairo_move_to(m_context, x, baseline);
        cairo_text_path(m_context, lines[i].c_str());
        paintPath({colour, outline, outlineWidth});
        if (outlineWidth > 0.0) {
            // The outline is half under the glyphs: draw them again on top so they keep their weight.
            cairo_move_to(m_context, x, baseline);
            cairo_text_path(m_context, lines[i].c_str());
            paintPath({colour, {}, 0.0});
        }
    }
}

void Canvas::recordText(const std::string& text, double cx, double top, double height, double size,
                        const Rgba& colour, const Rgba& outline, double outlineWidth) {
    // An outline this thick rings every glyph with a band of its own, so the glyphs are read against it.
    if (outline.a > 0.0 && outlineWidth >= size * kOutlineShare) {
        m_texts.push_back({text, colour, over(outline, {1, 1, 1, 1})});
        return;
    }
    double widest = 0.0;
    for (const std::string& line : splitLines(text)) {
        cairo_text_extents_t extents;
        cairo_text_extents(m_context, line.c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
    }
    // The box round the text, in the surface's pixels (the canvas may be drawing through a view).
    const double left = cx - widest / 2;
    const double right = cx + widest / 2;
    double corners[4][2] = {{left, top}, {right, top}, {left, top + height}, {right, top + height}};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto& corner : corners) {
        // Converts each corner in place. All four are needed because under a rotation any of them
        // can be the outermost.
        cairo_user_to_device(m_context, &corner[0], &corner[1]);
        x0 = std::min(x0, corner[0]);
        y0 = std::min(y0, corner[1]);
        x1 = std::max(x1, corner[0]);
        y1 = std::max(y1, corner[1]);
    }
    // When there is no colour to read behind the box, the text is left out of the samples.
    if (const std::optional<Rgba> behind = meanColourBehind(m_surface, x0, y0, x1, y1))
        m_texts.push_back({text, colour, *behind});
}

std::vector<uint8_t> Canvas::encodePng() const {
    // Completes pending drawing before the surface's pixels are read.
    cairo_surface_flush(m_surface);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(m_surface, appendBytes, &bytes);
    return bytes;
}

} // namespace content
