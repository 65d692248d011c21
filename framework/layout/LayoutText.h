#pragma once

#include "layout/LayoutNodeInfo.h"
#include "scene/Node.h"

#include <string>

namespace fw {

// Stands for a text label of a layout until a real label type is registered: it keeps the text, font size and
// alignment (the colour is the node's) and draws nothing.
class LayoutText : public Node {
public:
    LayoutText();
    static LayoutText* create(const std::string& text, float fontSize, TextAlign align);
    bool init(const std::string& text, float fontSize, TextAlign align);

    void setText(const std::string& text) { m_text = text; }
    [[nodiscard]] const std::string& getText() const { return m_text; }
    void setFontSize(float size) { m_fontSize = size; }
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    void setAlign(TextAlign align) { m_align = align; }
    [[nodiscard]] TextAlign getAlign() const { return m_align; }

private:
    std::string m_text;
    float m_fontSize = 24.0f;
    TextAlign m_align = TextAlign::Left;
};

} // namespace fw
