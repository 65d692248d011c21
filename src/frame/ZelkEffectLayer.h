#pragma once

#include "frame/HEADPOSITION.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/math/Vec2.h"
#include "fw/scene/Layer.h"

#include <string>

namespace fw {
class Event;
class ParticleSystem;
class Sprite;
class Touch;
} // namespace fw

// The topmost layer: stars, particles, hint hands and transient full-screen views. While a dragged copy
// named "drop_view" is a child, it claims and swallows every new touch.
class ZelkEffectLayer : public fw::Layer {
public:
    // Created on first use; null when its init fails.
    static ZelkEffectLayer* getInstance();

    ZelkEffectLayer();
    ~ZelkEffectLayer() override;
    // Starts the 0.1 s star tick and registers the touch gate (fixed priority -2).
    void onEnter() override;
    void onExit() override;

    // Claims the touch exactly while a child named "drop_view" exists.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event);
    void onTouchMoved(fw::Touch* touch, fw::Event* event);
    void onTouchEnded(fw::Touch* touch, fw::Event* event);
    void onTouchCancelled(fw::Touch* touch, fw::Event* event);

    // Spawns stars when IsScreenStar is on.
    void update(float dt) override;

    [[nodiscard]] bool getIsScreenStar() const { return m_IsScreenStar; }
    void setIsScreenStar(bool value) { m_IsScreenStar = value; }

    // Five twinkling stars at random places; each removes itself after 1.1 s.
    void addScreenStar();
    // A particle system from `file` at `position` (window coordinates); null when the file makes none. The
    // system stays in the layer unless set to remove itself when finished.
    fw::ParticleSystem* addParticle(const std::string& file, const fw::Vec2& position);
    // The same at the node's position in window coordinates.
    fw::ParticleSystem* addParticle(const std::string& file, fw::Node* node);
    // Opens the screenshot view.
    void addPrintScreen();
    // The one tap-hint hand, on `node`; replaces a hand already shown.
    void addClickHead(fw::Node* node, HEADPOSITION position);
    void removeClickHead();
    // The one drag-hint hand, gliding from `from` to `to` (window coordinates) for ever.
    void addMoveHead(const fw::Vec2& from, const fw::Vec2& to);
    // The same from the node's world position.
    void addMoveHead(fw::Node* node, const fw::Vec2& to);
    void removeMoveHead();

    // A removed hand is forgotten, however it was removed.
    void removeChild(fw::Node* child, fw::Cleanup cleanup = fw::Cleanup::Yes) override;
    void removeAllChildren(fw::Cleanup cleanup = fw::Cleanup::Yes) override;

    [[nodiscard]] fw::Sprite* getClickHead() const { return m_clickHead; }
    [[nodiscard]] fw::Sprite* getMoveHead() const { return m_moveHead; }

private:
    bool m_IsScreenStar = false;
    fw::TouchListenerRegistration m_listener;
    // Children of the layer; not owned.
    fw::Sprite* m_moveHead = nullptr;
    fw::Sprite* m_clickHead = nullptr;
};
