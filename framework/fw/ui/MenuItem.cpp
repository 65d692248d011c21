/*
 * Keeps a node's tap callback with its enabled and selected flags, and gives the window rectangle
 * that a menu tests touches against.
 */
#include "fw/ui/MenuItem.h"

#include "fw/base/RefPtr.h"

namespace fw {

MenuItem::MenuItem() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

MenuItem* MenuItem::create(Callback callback) {
    // The cast picks one of the two init() overloads.
    return makeAutoreleasedWith<MenuItem>(static_cast<bool (MenuItem::*)(Callback)>(&MenuItem::init),
                                          std::move(callback));
}

bool MenuItem::init() {
    return init(nullptr);
}

bool MenuItem::init(Callback callback) {
    m_callback = std::move(callback);
    return Node::init();
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may remove this item or replace its own callback.
    RefPtr<MenuItem> keep(this);
    // Calls a copy, since assigning a new callback during the call would destroy the function
    // still running.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

Rect MenuItem::getWindowRect() const {
    // The box is already in the parent's coordinates, so the parent's transform is applied; the
    // item's own would count its position twice.
    Rect box = getBoundingBox();
    return m_parent ? m_parent->getNodeToWorldTransform().apply(box) : box;
}

} // namespace fw
