#pragma once

#include "frame/ZelkBaseView.h"

#include <string>

// The home scene's more-games button: a frame over an icon that cycles through the pictures 1 … 7 every
// 0.75 s, with sparkles running round its edge; a tap opens the more-games page.
class MoreGamesView : public ZelkBaseView {
public:
    static constexpr int kIconCount = 7;
    static constexpr float kIconSeconds = 0.75f;

    static MoreGamesView* create();

    void onRun() override;
    // Dresses the UI node's "moregames" node: frame, icon, cycling, sparkles.
    void addAction();
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // The picture numbered n of the cycle, in the "moregames" folder.
    [[nodiscard]] static std::string getIconFile(int n);
    // The picture counter shared by every more-games button for the whole run: 1 … 7.
    [[nodiscard]] static int getIconNum();

protected:
    [[nodiscard]] fw::Node* getButton() const;
};
