#pragma once

#include "fw/base/Ref.h"
#include "fw/math/AffineTransform.h"
#include "fw/math/Color.h"
#include "fw/math/Rect.h"
#include "fw/render/DrawState.h"
#include "fw/scheduler/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {

class Action;
class Renderer;

enum class Cleanup { Yes, No };

// The scene-graph element. A node owns its children (one reference each), draws its children with z < 0
// before itself and the rest after, ties in order of addition. Its position is where its anchor point sits in
// the parent's space; rotation is in degrees, clockwise on screen.
class Node : public Ref {
public:
    Node();
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // ---- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Detaching runs the child's exit when this node is running; with Cleanup::Yes the child's actions and
    // schedules stop. The child loses this node's reference (and is destroyed when that was the last one).
    virtual void removeChild(Node* child, Cleanup cleanup = Cleanup::Yes);
    void removeChildByTag(int tag, Cleanup cleanup = Cleanup::Yes);
    void removeChildByName(const std::string& name, Cleanup cleanup = Cleanup::Yes);
    virtual void removeAllChildren(Cleanup cleanup = Cleanup::Yes);
    void removeFromParent(Cleanup cleanup = Cleanup::Yes);

    [[nodiscard]] Node* getParent() const { return m_parent; }
    // Children in drawing order (z, then order of addition).
    [[nodiscard]] const std::vector<Node*>& getChildren() const;
    [[nodiscard]] std::size_t getChildrenCount() const { return m_children.size(); }
    // Direct children only; the first in drawing order wins.
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByNameAndTag(const std::string& name, int tag) const;

    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZOrder; }
    [[nodiscard]] uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // ---- identity
    void setName(const std::string& name) { m_name = name; }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    // The identifier by which a layout timeline finds the node it animates; kInvalidTag when none.
    void setActionTag(int tag) { m_actionTag = tag; }
    [[nodiscard]] int getActionTag() const { return m_actionTag; }

    // ---- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }
    void setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }
    // The X scale; callers that set different X and Y scales read them separately.
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return m_visible; }

    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times the displayed opacity of every ancestor.
    [[nodiscard]] uint8_t getDisplayedOpacity() const;

    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return m_color; }
    [[nodiscard]] Color3B getDisplayedColor() const;

    // ---- transforms (the local one is cached and rebuilt when a property changes)
    [[nodiscard]] const AffineTransform& getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Window coordinates equal world coordinates: there is no design resolution.
    [[nodiscard]] Vec2 convertToWindowSpace(const Vec2& nodePoint) const {
        return convertToWorldSpace(nodePoint);
    }
    // The content rectangle transformed into the parent's space, as an axis-aligned box.
    [[nodiscard]] Rect getBoundingBox() const;

    // ---- life cycle
    // Called when the node becomes part of the running scene, and again for every child.
    virtual void onEnter();
    // Called when the node leaves the running scene, children first.
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return m_running; }
    // Stops the actions and schedules of this node and of its whole subtree, and drops its listeners.
    virtual void cleanup();

    // ---- actions
    // Starts the action on this node; the node keeps it until it finishes or is stopped.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // ---- scheduling (callbacks of a node that is not running wait until it enters)
    using ScheduleCallback = std::function<void(float)>;
    // update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every frame.
    void schedule(ScheduleCallback callback, const std::string& key);
    // Every `interval` seconds (0 = every frame), for ever.
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    // After `delay` (or after the first interval when delay is 0), then every interval; repeat is the number
    // of calls after the first (kRepeatForever for no end).
    void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;

    // Holds or releases this node's actions, schedules and event listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // ---- drawing
    // Draws this node and its subtree; invisible nodes draw nothing.
    virtual void visit(Renderer& renderer, const DrawState& parentState);
    // Draws this node's own content with its world state.
    virtual void draw(Renderer& renderer, const DrawState& state);

protected:
    void sortAllChildren() const;
    virtual void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, Cleanup cleanup);
    DrawState makeDrawState(const DrawState& parentState) const;
    void markTransformDirty() { m_transformDirty = true; }

    std::string m_name;
    int m_tag = kInvalidTag;
    int m_actionTag = kInvalidTag;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color = Color3B::white();
    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;
    bool m_running = false;
    Node* m_parent = nullptr;

private:
    mutable std::vector<Node*> m_children;
    mutable bool m_reorderDirty = false;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
};

} // namespace fw
