#pragma once

#include "frame/CURRENTSCENE.h"

#include <functional>
#include <map>

namespace fw {
class Node;
}
class ZelkBaseView;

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

    // What the folder of a scene registers for its number at start-up: how the view is made (a new
    // autoreleased view, or null), and what leaving the scene does with the view still in the main layer
    // (may be empty; it runs also when the change is then refused).
    struct SceneView {
        std::function<ZelkBaseView*()> create;
        std::function<void(fw::Node*)> leave;

        // The entry of a view class with a static create().
        template <typename View>
        [[nodiscard]] static SceneView of(std::function<void(fw::Node*)> leave = nullptr) {
            return {[]() -> ZelkBaseView* { return View::create(); }, std::move(leave)};
        }
    };
    void setSceneView(CURRENTSCENE scene, SceneView view);
    // Asked before every change but to the trophy room: true when a newly won trophy showed its award
    // pop-up instead, and the change is refused.
    void setTrophyInterruption(std::function<bool()> interruption);
    // What the first home visit starts after the music (the catalogue downloads).
    void setFirstHomeStart(std::function<void()> start);

private:
    ZelkScreenManager() = default;

    CURRENTSCENE m_currentScene = static_cast<CURRENTSCENE>(0);
    std::map<CURRENTSCENE, SceneView> m_sceneViews;
    std::function<bool()> m_trophyInterruption;
    std::function<void()> m_firstHomeStart;
};
