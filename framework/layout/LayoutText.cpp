/*
 * Creates text nodes anchored at their centre, whose text, font size and alignment are stored only
 * after the base node's init succeeds.
 */
#include "layout/LayoutText.h"

namespace fw {

LayoutText::LayoutText() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

LayoutText* LayoutText::create(const std::string& text, float fontSize, TextAlign align) {
    return makeAutoreleased<LayoutText>(text, fontSize, align);
}

bool LayoutText::init(const std::string& text, float fontSize, TextAlign align) {
    if (!Node::init()) return false;
    m_text = text;
    m_fontSize = fontSize;
    m_align = align;
    return true;
}

} // namespace fw
