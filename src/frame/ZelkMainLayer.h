#pragma once

#include "fw/events/Event.h"
#include "fw/events/EventListenerKeyboard.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/scene/Layer.h"

// Holds the current scene view (its UINode) and handles the back key.
class ZelkMainLayer : public fw::Layer {
public:
    // Created on first use; null when its init fails.
    static ZelkMainLayer* getInstance();

    ZelkMainLayer();
    ~ZelkMainLayer() override;
    bool init() override;

    void onEnter() override;
    virtual void onKeyReleased(fw::KeyCode code);
    [[nodiscard]] virtual fw::Node* getUINode() const { return m_UINode; }
    virtual void setUINode(fw::Node* node) { m_UINode = node; }

    // Adds `node` as a child (z-order 0) and records it as the UINode; null is ignored.
    void addUINode(fw::Node* node);
    // A removed child can no longer be the UINode.
    void removeChild(fw::Node* child, fw::Cleanup cleanup = fw::Cleanup::Yes) override;
    void removeAllChildren(fw::Cleanup cleanup = fw::Cleanup::Yes) override;

private:
    fw::Node* m_UINode = nullptr;
    // Entering again must not hear each key twice.
    fw::KeyListenerRegistration m_keyListener;
};
