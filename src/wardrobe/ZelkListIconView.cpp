/*
 * Implements one icon of an item list: a picture in a node somewhat larger than it, plus the
 * values that the list reads back. The main work is in addFile, which loads the picture, sizes the
 * icon around it and hands the icon to the lock manager. The selection tint acts on the child
 * named "icon" and does nothing while there is none.
 */
#include "wardrobe/ZelkListIconView.h"

#include "fw/math/Color.h"
#include "fw/scene/Sprite.h"
#include "locks/ZelkLockManager.h"

namespace {
// The cell keeps a margin of 14% of the picture on each side.
constexpr float kCellFactor = 1.28f;
constexpr fw::Color3B kSelectedTint{166, 166, 166};
} // namespace

ZelkListIconView* ZelkListIconView::create() {
    return fw::makeAutoreleased<ZelkListIconView>();
}

void ZelkListIconView::onClick() {}

int ZelkListIconView::getIconNum() const {
    return m_iconNum;
}

void ZelkListIconView::setIconNum(int value) {
    m_iconNum = value;
}

int ZelkListIconView::getIconStyle() const {
    return m_iconStyle;
}

void ZelkListIconView::setIconStyle(int value) {
    m_iconStyle = value;
}

fw::Node* ZelkListIconView::getListView() const {
    return m_listView;
}

void ZelkListIconView::setListView(fw::Node* value) {
    m_listView = value;
}

std::string ZelkListIconView::getFileName() const {
    return m_fileName;
}

void ZelkListIconView::setFileName(const std::string& value) {
    m_fileName = value;
}

std::string ZelkListIconView::getIconName() const {
    return m_iconName;
}

void ZelkListIconView::setIconName(const std::string& value) {
    m_iconName = value;
}

bool ZelkListIconView::getIsLock() const {
    return m_isLock;
}

void ZelkListIconView::setIsLock(bool value) {
    m_isLock = value;
}

void ZelkListIconView::addFile(const std::string& path) {
    m_fileName = path;
    fw::Sprite* picture = fw::Sprite::create(path);
    if (picture) {
        // Once an "icon" child exists, a further picture goes inside it and the content size stays
        // as it was.
        if (fw::Node* holder = getChildByName("icon")) {
            holder->addChild(picture);
        } else {
            addChild(picture, 0, "icon");
            setAnchorPoint(fw::Vec2(0.5f, 0.5f));
            const fw::Size size = picture->getContentSize();
            // A picture 100 wide gives an icon 128 wide, which leaves 14 on each side.
            setContentSize(fw::Size(size.width * kCellFactor, size.height * kCellFactor));
        }
        const fw::Size cell = getContentSize();
        picture->setPosition(cell.width / 2.0f, cell.height / 2.0f);
    }
    // Reached even if the picture did not load, so the lock manager gets an icon without a picture
    // too.
    ZelkLockManager::getInstance()->addIconLock(this);
}

void ZelkListIconView::onClickEffect(bool selected) {
    if (fw::Node* icon = getChildByName("icon"))
        icon->setColor(selected ? kSelectedTint : fw::Color3B::white());
}
