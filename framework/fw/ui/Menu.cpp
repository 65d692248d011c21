/*
 * Follows one finger at a time from press to release over the menu's items. onTouchBegan stores
 * the item and the touch id, the other handlers ignore touches with a different id, and
 * releasePressedItem ends the gesture on every path. The touch listener is registered from onEnter
 * to onExit.
 */
#include "fw/ui/Menu.h"

#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/scene/Runtime.h"
#include "fw/ui/MenuItem.h"

namespace fw {

Menu::Menu() = default;

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return makeAutoreleasedWith<Menu>(&Menu::initWithItems, items);
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    for (MenuItem* item : items)
        addChild(item);
    return true;
}

void Menu::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // The listener stays registered; with the pressed item gone, the rest of this finger's events
    // are ignored.
    if (!enabled) releasePressedItem();
}

void Menu::onEnter() {
    auto* listener = EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    m_listener = TouchListenerRegistration::withSceneGraphPriority(
        Runtime::getInstance().getEventDispatcher(), listener, this);
    Layer::onEnter();
}

void Menu::onExit() {
    // No end event can arrive once the listener is gone, so the item is released here or it would
    // stay selected.
    releasePressedItem();
    m_listener.reset();
    Layer::onExit();
}

bool Menu::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Used both to find an item and to recheck the pressed one: an item hidden, disabled or taken out
// of the menu during the gesture no longer counts.
bool Menu::isUnderFinger(MenuItem* item, const Vec2& windowPoint) const {
    return item && item->getParent() == this && item->isVisible() && item->isEnabled() &&
           isShownWithAncestors() && item->getWindowRect().containsPoint(windowPoint);
}

MenuItem* Menu::itemAt(const Vec2& windowPoint) const {
    const std::vector<Node*>& children = getChildren();
    // Walks from the last child back, so of two overlapping items the later one wins. Children
    // that are not menu items cast to null, which isUnderFinger rejects.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (isUnderFinger(item, windowPoint)) return item;
    }
    return nullptr;
}

void Menu::releasePressedItem() {
    // A finger that slid off has already caused unselected(), so it is not called twice.
    if (m_pressedItem && m_pressedItem->isSelected()) m_pressedItem->unselected();
    m_pressedItem = nullptr;
    m_touchId = -1;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while an item is pressed.
    if (!touch || m_pressedItem || !m_enabled || !isShownWithAncestors()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    m_pressedItem = item;
    m_touchId = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!touch || !m_pressedItem || touch->getId() != m_touchId) return;
    bool over = isUnderFinger(m_pressedItem.get(), touch->getLocation());
    if (over != m_pressedItem->isSelected()) {
        if (over)
            m_pressedItem->selected();
        else
            m_pressedItem->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!touch || !m_pressedItem || touch->getId() != m_touchId) return;
    // The callback may remove the menu or the item.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = m_pressedItem;
    bool over = isUnderFinger(item.get(), touch->getLocation());
    // The gesture is cleared before the callback runs, so a callback that disables or removes the
    // menu finds nothing left to release.
    releasePressedItem();
    if (over) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || !m_pressedItem || touch->getId() != m_touchId) return;
    releasePressedItem();
}

} // namespace fw
