#pragma once

#include "frame/CURRENTSCENE.h"

namespace fw {
class Node;
}

// Switches scene views and holds the screen scale formulas. The scale operations read the window size at each
// call.
class ZelkScreenManager {
public:
    // Created on first use, never freed by the game.
    static ZelkScreenManager* getInstance();
    // For test harnesses that boot the game several times in one process: the next getInstance() starts
    // afresh.
    static void destroyInstance();

    [[nodiscard]] CURRENTSCENE getCurrentScene() const { return m_currentScene; }
    void setCurrentScene(CURRENTSCENE scene) { m_currentScene = scene; }

    // Tears the current scene view down and builds the view of `scene`; `loading` plays the loading view
    // and its delays, otherwise the new view is installed at once.
    void changeScene(CURRENTSCENE scene, bool loading);
    // Builds the view of the current scene, with the calls that go before it.
    void loadingCallBack();

    [[nodiscard]] float getScreenBigScale(float w, float h) const;
    [[nodiscard]] float getScreenSmallScale(float w, float h) const;
    [[nodiscard]] float getScreenFullScaleX(float w) const;
    [[nodiscard]] float getScreenFullScaleY(float h) const;
    [[nodiscard]] float getScreenBigScale680_1024() const;
    [[nodiscard]] float getScreenSmallScale680_1024() const;
    [[nodiscard]] float getScreenFullScaleX680_1024() const;
    [[nodiscard]] float getScreenFullScaleY680_1024() const;
    // The node's scale times the scale of every ancestor.
    [[nodiscard]] float getScreenNodeScaleX(const fw::Node* node) const;
    [[nodiscard]] float getScreenNodeScaleY(const fw::Node* node) const;
    // Whether every ancestor is visible (the node's own visibility is not looked at).
    [[nodiscard]] bool getScreenNodeVisible(const fw::Node* node) const;

private:
    ZelkScreenManager() = default;

    CURRENTSCENE m_currentScene = static_cast<CURRENTSCENE>(0);
};
