#pragma once

#include "fw/events/EventListenerTouch.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/math/Vec2.h"
#include "fw/scene/Node.h"

#include <string>

namespace fw {
class Event;
class Touch;
} // namespace fw

// Base of every scene view and pop-up: builds its content in onRun, receives touches through one swallowing
// one-touch listener, hit-tests nodes and throttles drag sounds.
class ZelkBaseView : public fw::Node {
public:
    static ZelkBaseView* create();

    ZelkBaseView();
    // Registers the touch listener (scene-graph priority) and starts the 0.05 s effect tick.
    void onEnter() override;
    void onExit() override;
    // Calls onRun() and succeeds.
    bool init() override;

    // One 0.05 s tick of the sound throttle.
    virtual void updateEffect(float dt);
    // Builds the view's content; the base builds nothing.
    virtual void onRun();
    // Returning true claims (and swallows) the touch; the base claims nothing.
    virtual bool onTouchBegan(fw::Touch* touch, fw::Event* event);
    virtual void onTouchMoved(fw::Touch* touch, fw::Event* event);
    virtual void onTouchEnded(fw::Touch* touch, fw::Event* event);
    // The base treats a cancellation as an end.
    virtual void onTouchCancelled(fw::Touch* touch, fw::Event* event);
    // Not owned.
    [[nodiscard]] virtual fw::Node* getClickNode() const;
    virtual void setClickNode(fw::Node* node);
    // The foreground layout root, a child of the view; not owned.
    [[nodiscard]] virtual fw::Node* getUINode() const;
    virtual void setUINode(fw::Node* node);
    // The background layout root (in ZelkBgLayer for scene views); not owned.
    [[nodiscard]] virtual fw::Node* getUIBgNode() const;
    virtual void setUIBgNode(fw::Node* node);

    // Plays `file` when at least 10 ticks passed since the last sound played through here (or since enter).
    void onPlayEffect(const std::string& file);
    // Whether a touch at `point` (window coordinates) hits the shown, non-transparent `node`.
    [[nodiscard]] bool getIsClickNode(fw::Node* node, const fw::Vec2& point) const;
    // Whether a square of side `size` centred on `point` touches the shown, non-transparent `node`.
    [[nodiscard]] bool getIsClickNodeRect(fw::Node* node, const fw::Vec2& point, float size) const;
    // Adds the grey backdrop "common/hui.png" stretched over the whole window.
    void addGrayLayer();

protected:
    // Shared gates of the two hit tests.
    [[nodiscard]] bool isHittable(const fw::Node* node) const;

    int m_effectNum = 0;
    fw::Node* m_ClickNode = nullptr;
    fw::Node* m_UINode = nullptr;
    fw::Node* m_UIBgNode = nullptr;

private:
    // Dropped on exit so that entering again does not hear each touch twice.
    fw::TouchListenerRegistration m_touchListener;
};
