#pragma once

#include "fw/math/Color.h"
#include "fw/math/Rect.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Node.h"

// Nodes the renderer tests draw with: a clip around a subtree and a filled rectangle.
namespace fw::test_nodes {

// A node that clips its subtree to a world rectangle, as scroll views do.
class ClipNode : public Node {
public:
    static ClipNode* create(const Rect& worldRect) {
        ClipNode* node = makeAutoreleased<ClipNode>();
        node->m_rect = worldRect;
        return node;
    }
    void visit(Renderer& renderer, const DrawState& parentState) override {
        ClipScope scope(renderer, m_rect);
        Node::visit(renderer, parentState);
    }
    void setRect(const Rect& r) { m_rect = r; }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }

private:
    Rect m_rect;
};

// A node that fills its content rectangle.
class FillNode : public Node {
public:
    static FillNode* create(const Size& size, const Color4B& color) {
        FillNode* node = makeAutoreleased<FillNode>();
        node->setContentSize(size);
        node->m_color = color;
        return node;
    }
    void draw(Renderer& renderer, const DrawState& state) override {
        renderer.drawSolidRect(this, state.transform, getContentSize(), m_color);
    }
    [[nodiscard]] const Color4B& getFillColor() const { return m_color; }

private:
    Color4B m_color;
};

} // namespace fw::test_nodes
