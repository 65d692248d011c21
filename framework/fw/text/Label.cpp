/*
 * Turns UTF-8 text into a picture in three stages: updateFace gets the font face, updateLayout
 * places the glyphs and sets the content size, and updateTexture rasterizes the result. Setters
 * that change something rerun the first two as needed, at once. The last stage waits for draw or
 * getTexture and runs only while m_textureDirty is set, so several changes between two draws cost
 * one rasterization.
 */
#include "fw/text/Label.h"

#include "fw/base/Log.h"
#include "fw/base/Utf8.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/Renderer.h"
#include "fw/text/FontFace.h"

#include <cmath>

namespace fw {

Label::Label() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Label::~Label() = default;

Label* Label::create() {
    return makeAutoreleased<Label>();
}

Label* Label::create(const std::string& text, float fontSize, TextAlign align) {
    return makeAutoreleased<Label>(text, fontSize, align);
}

Label* Label::createWithFont(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeAutoreleasedWith<Label>(&Label::initWithFont, text, fontFile, fontSize);
}

bool Label::init() {
    return init("", kDefaultFontSize, TextAlign::Left);
}

bool Label::init(const std::string& text, float fontSize, TextAlign align) {
    return setUp(text, "", fontSize, align);
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize) {
    return setUp(text, fontFile, fontSize, TextAlign::Left);
}

// Returns true even when the font cannot be opened: the label then exists with an empty layout,
// and a later setFontFile can still give it a face.
bool Label::setUp(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align) {
    if (!Node::init()) return false;
    // Everything is set before the face is opened and the text laid out, once.
    assignText(text);
    m_fontFile = fontFile.empty() ? kDefaultFontFile : fontFile;
    // A size that fails this test, NaN included, leaves m_fontSize as it was, so 0 or 2000 on a
    // new label gives 24.
    if (fontSize > 0.0f && fontSize <= kMaxFontSize)
        m_fontSize = fontSize;
    else
        log("label", "font size %g is outside (0, %g]; %g used", static_cast<double>(fontSize),
            static_cast<double>(kMaxFontSize), static_cast<double>(m_fontSize));
    m_align = align;
    updateFace();
    updateLayout();
    return true;
}

void Label::assignText(const std::string& text) {
    m_text = text;
    Utf8DecodeResult decoded = decodeUtf8(text);
    if (decoded.invalidSequences > 0)
        log("label", "text has %zu ill-formed UTF-8 sequence(s), shown as U+FFFD (the first at byte %zu)",
            decoded.invalidSequences, decoded.firstInvalidOffset);
    m_codepoints = std::move(decoded.codepoints);
}

void Label::setText(const std::string& text) {
    if (text == m_text) return;
    assignText(text);
    updateLayout();
}

void Label::setFontSize(float size) {
    if (size == m_fontSize) return;
    if (!(size > 0.0f && size <= kMaxFontSize)) {
        log("label", "font size %g is outside (0, %g]; ignored", static_cast<double>(size),
            static_cast<double>(kMaxFontSize));
        return;
    }
    m_fontSize = size;
    updateFace();
    updateLayout();
}

void Label::setFontFile(const std::string& file) {
    const std::string chosen = file.empty() ? std::string(kDefaultFontFile) : file;
    if (chosen == m_fontFile) return;
    m_fontFile = chosen;
    updateFace();
    updateLayout();
}

void Label::setAlign(TextAlign align) {
    if (align == m_align) return;
    m_align = align;
    updateLayout();
}

void Label::setWidth(float width) {
    // Negative, NaN and infinite widths all become 0, so setting -5 on an unwrapped label ends at
    // the next test.
    if (!(width > 0.0f) || !std::isfinite(width)) width = 0.0f;
    if (width == m_width) return;
    m_width = width;
    updateLayout();
}

void Label::setContentSize(const Size& size) {
    setWidth(size.width);
}

Texture* Label::getTexture() {
    updateTexture();
    return m_hasPicture ? m_texture.get() : nullptr;
}

void Label::updateFace() {
    // Only the latest failure is remembered: a path that failed stays without a face until a
    // different one fails too.
    if (m_fontFile == m_failedFontFile) {
        m_face = nullptr;
        return;
    }
    m_face = FontFace::get(m_fontFile, m_fontSize);
    if (!m_face) m_failedFontFile = m_fontFile;
}

void Label::updateLayout() {
    TextLayout layout;
    if (m_face) layout = layOutText(*m_face, m_codepoints, m_align, m_width);
    // The qualified call matters: this class's own setContentSize would take the measured width as
    // a wrap width and come back here.
    Node::setContentSize(Size(float(layout.width), float(layout.height)));
    // An equal layout keeps its picture, as when a single line that fills its block changes
    // alignment.
    if (layout == m_layout) return;
    m_layout = std::move(layout);
    m_textureDirty = true;
}

void Label::updateTexture() {
    if (!m_textureDirty) return;
    // Cleared ahead of the exits below, so a block that is too large or fails to rasterize is not
    // tried again at every draw.
    m_textureDirty = false;
    m_hasPicture = false;
    if (m_layout.width > kMaxPictureSide || m_layout.height > kMaxPictureSide) {
        log("label", "text block of %dx%d pixels is too large to draw (at most %d a side)", m_layout.width,
            m_layout.height, kMaxPictureSide);
        return;
    }
    Image image;
    if (!rasterizeText(m_layout, image)) return;
    if (m_texture) {
        m_hasPicture = m_texture->updateWithImage(image);
    } else {
        m_texture = Texture::createWithImage(image);
        m_hasPicture = m_texture != nullptr;
    }
}

void Label::draw(Renderer& renderer, const DrawState& state) {
    if (state.opacity == 0) return;
    updateTexture();
    if (!m_hasPicture) return;
    // Picture pixels (y down from the top-left) to node points (y up); the block is the content rectangle.
    AffineTransform imageToNode{1, 0, 0, -1, 0, float(m_layout.height)};
    // The flip applies first, then the node's transform. For a block 40 high, the picture's top
    // edge lands at y 40 and its bottom edge at y 0.
    renderer.drawTexture(this, *m_texture, state.transform.concat(imageToNode), state.opacity, state.color);
}

} // namespace fw
