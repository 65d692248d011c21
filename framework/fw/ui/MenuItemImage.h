#pragma once

#include "fw/ui/MenuItem.h"

#include <string>

namespace fw {

class Sprite;

// A menu item that shows a picture per state: normal, selected (while the finger is on it) and disabled. A
// state without a picture of its own shows the normal one. The item's content size is the normal picture's.
class MenuItemImage : public MenuItem {
public:
    MenuItemImage();
    // One picture file (through the texture cache) for every state; null when it cannot be loaded.
    static MenuItemImage* create(const std::string& normalFile, Callback callback = nullptr);
    // An empty selected or disabled name reuses the normal picture; null when a picture cannot be loaded.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = nullptr);
    // The sprites become the item's children; null selected or disabled sprites reuse the normal one. Null
    // when there is no normal sprite or a sprite already has a parent.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                            Callback callback = nullptr);

    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);
    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    [[nodiscard]] Sprite* getNormalImage() const { return m_normalImage; }
    [[nodiscard]] Sprite* getSelectedImage() const { return m_selectedImage; }
    [[nodiscard]] Sprite* getDisabledImage() const { return m_disabledImage; }
    // The picture the current state shows.
    [[nodiscard]] Sprite* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void adoptImage(Sprite* image);
    void updateShownImage();

    // Children of the item; two states may share one sprite.
    Sprite* m_normalImage = nullptr;
    Sprite* m_selectedImage = nullptr;
    Sprite* m_disabledImage = nullptr;
};

} // namespace fw
