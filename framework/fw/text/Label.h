#pragma once

#include "fw/base/RefPtr.h"
#include "fw/scene/Node.h"
#include "fw/text/TextAlign.h"
#include "fw/text/TextLayout.h"

#include <memory>
#include <string>

namespace fw {

class FontFace;
class Texture;

// A node that shows UTF-8 text rendered with a font file. Its content size is the size of the text block
// (zero for empty text or a font that cannot be opened, which draw nothing); the glyphs are rendered white
// and take the node's displayed colour and opacity when drawn. Changes of text, font or layout lay the text
// out at once and render it again before the next draw; colour and opacity never render it again.
class Label : public Node {
public:
    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kDefaultFontSize = 24.0f;
    static constexpr float kMaxFontSize = 1024.0f;
    // Blocks larger than this many pixels in either direction are not drawn.
    static constexpr int kMaxPictureSide = 8192;

    Label();
    ~Label() override;
    static Label* create();
    static Label* create(const std::string& text, float fontSize = kDefaultFontSize,
                         TextAlign align = TextAlign::Left);
    // With a font file found through FileUtils (such as one of the content pack).
    static Label* createWithFont(const std::string& text, const std::string& fontFile,
                                 float fontSize = kDefaultFontSize);

    bool init() override;
    bool init(const std::string& text, float fontSize, TextAlign align);
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize);

    // Ill-formed UTF-8 is shown as U+FFFD, with one log line.
    void setText(const std::string& text);
    [[nodiscard]] const std::string& getText() const { return m_text; }
    // In points, which are pixels; sizes outside (0, kMaxFontSize] are logged and ignored.
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    // A font file found through FileUtils; "" selects the default font.
    void setFontFile(const std::string& file);
    [[nodiscard]] const std::string& getFontFile() const { return m_fontFile; }
    // How lines shorter than the block sit in it.
    void setAlign(TextAlign align);
    [[nodiscard]] TextAlign getAlign() const { return m_align; }
    // Lines that would grow past this width in points are broken; 0 (the default) breaks only at "\n". With
    // a width the block is at least that wide.
    void setWidth(float width);
    [[nodiscard]] float getWidth() const { return m_width; }

    // A label's size follows its text: the width given becomes the wrap width, the height is the text's.
    void setContentSize(const Size& size) override;

    [[nodiscard]] int getLineCount() const { return m_layout.lineCount; }
    // Whether the font file could be opened at the current size.
    [[nodiscard]] bool hasFont() const { return m_face != nullptr; }
    // The rendered text, brought up to date first; null when there is nothing to draw. The same texture is
    // reused, its version growing each time the text is rendered again.
    [[nodiscard]] Texture* getTexture();

    void draw(Renderer& renderer, const DrawState& state) override;

private:
    bool setUp(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align);
    void assignText(const std::string& text);
    void updateFace();
    void updateLayout();
    void updateTexture();

    std::string m_text;
    std::u32string m_codepoints;
    std::string m_fontFile = kDefaultFontFile;
    float m_fontSize = kDefaultFontSize;
    TextAlign m_align = TextAlign::Left;
    float m_width = 0.0f;
    std::shared_ptr<FontFace> m_face;
    // A font file that could not be opened is not tried again for other sizes.
    std::string m_failedFontFile;
    TextLayout m_layout;
    RefPtr<Texture> m_texture;
    bool m_textureDirty = false;
    bool m_hasPicture = false;
};

} // namespace fw
