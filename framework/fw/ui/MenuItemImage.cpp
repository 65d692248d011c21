/*
 * Shows one of up to three sprites according to a menu item's state. Both ways of creating an item
 * end in initWithSprites, which attaches the pictures as children and takes the item's size from
 * the normal one. Later state changes run the base class first and then updateShownImage, which
 * makes the picture of the new state visible and hides the others.
 */
#include "fw/ui/MenuItemImage.h"

#include "fw/base/Log.h"
#include "fw/scene/Sprite.h"

namespace fw {

MenuItemImage::MenuItemImage() = default;

MenuItemImage* MenuItemImage::create(const std::string& normalFile, Callback callback) {
    return create(normalFile, "", "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return makeAutoreleasedWith<MenuItemImage>(&MenuItemImage::initWithFiles, normalFile, selectedFile,
                                               disabledFile, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Callback callback) {
    return makeAutoreleasedWith<MenuItemImage>(&MenuItemImage::initWithSprites, normal, selected, disabled,
                                               std::move(callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    // The texture cache logs the file that failed.
    Sprite* normal = Sprite::create(normalFile);
    if (!normal) return false;
    Sprite* selected = nullptr;
    // A name equal to the normal one stays null here, so initWithSprites shares the normal sprite
    // instead of making a second.
    if (!selectedFile.empty() && selectedFile != normalFile) {
        selected = Sprite::create(selectedFile);
        if (!selected) return false;
    }
    Sprite* disabled = nullptr;
    if (!disabledFile.empty() && disabledFile != normalFile) {
        // With files a, b, b the selected and disabled states share one sprite.
        disabled = disabledFile == selectedFile ? selected : Sprite::create(disabledFile);
        if (!disabled) return false;
    }
    return initWithSprites(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!normal) {
        log("menu", "an image item needs a normal picture");
        return false;
    }
    // The parents are checked before the item changes, so a refused call has attached nothing.
    for (Sprite* image : {normal, selected, disabled})
        if (image && image->getParent()) {
            log("menu", "an image item's picture already has a parent");
            return false;
        }
    if (!MenuItem::init(std::move(callback))) return false;
    m_normalImage = normal;
    m_selectedImage = selected ? selected : normal;
    m_disabledImage = disabled ? disabled : normal;
    for (Sprite* image : {m_normalImage, m_selectedImage, m_disabledImage})
        adoptImage(image);
    setContentSize(normal->getContentSize());
    updateShownImage();
    return true;
}

void MenuItemImage::adoptImage(Sprite* image) {
    // A sprite shared by several states arrives here more than once and must be added just once.
    if (image->getParent() == this) return;
    // With anchor and position at zero, the pictures share the item's lower-left corner.
    image->setAnchorPoint(Vec2::zero());
    image->setPosition(Vec2::zero());
    addChild(image);
}

Sprite* MenuItemImage::getShownImage() const {
    // Disabled wins over selected.
    if (!m_enabled) return m_disabledImage;
    return m_selected ? m_selectedImage : m_normalImage;
}

void MenuItemImage::updateShownImage() {
    Sprite* shown = getShownImage();
    // Pointers are compared, so a shared sprite gets the same answer on each pass. The pictures
    // are null until initWithSprites has run.
    for (Sprite* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setVisible(image == shown);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShownImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemImage::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

} // namespace fw
