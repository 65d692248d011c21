#pragma once

#include "tools/TOOLPOSITION.h"
#include "tools/TOOL_DROP_TYPE.h"
#include "tools/ZelkDropView.h"

#include <string>
#include <vector>

// A bar of tools: the UI node's child "tool" holds groups whose children are tools, "yingzi" shadows (tagged
// like their tool), "noclick" decorations and box pictures ("<box>_kai" open, "<box>_guan" closed). Turns a
// short tap on a tool into onToolClick and a press that leaves the bar into onToolDropBegan / Moved / Ended;
// keeps the tools' home positions, plays hint animations, opens and closes boxes and asks the item locks
// before a locked tool is used.
class ToolView : public ZelkDropView {
public:
    static ToolView* create();

    ToolView();
    // Takes the home positions of the tools and registers them with the lock manager.
    void onEnter() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // Whether the drag the press asks for starts; the base refuses, so a plain bar never drags.
    virtual bool onToolDropBegan(fw::Touch* touch);
    virtual void onToolDropMoved(fw::Touch* touch);
    virtual void onToolDropEnded(fw::Touch* touch);
    // A short tap on the click node.
    virtual void onToolClick(fw::Touch* touch);
    // A hook for subclasses; nothing calls it.
    virtual void onCloseHeZi(const std::string& boxName);
    // A side bar (true) or a bottom bar (false, the default).
    [[nodiscard]] virtual bool getIsVertical() const;
    virtual void setIsVertical(bool vertical);
    // TOOL_DROP_OFF_BAR unless a subclass sets another.
    [[nodiscard]] virtual TOOL_DROP_TYPE getDropType() const;
    virtual void setDropType(TOOL_DROP_TYPE type);

    // Every tool stops, shows and goes back to its home position; every box is shown closed.
    void onInitTool();
    // Opens the box of a closed-box node, closes it for an open-box node, shows every other box closed (all
    // of them for null).
    void onDecodeHeZiState(fw::Node* node);
    // The click node hops once in place; its shadows hide for the hop.
    void onToolClickJump();
    // The click node rises by 50 points; its shadows hide.
    void onToolClickMove();
    // After onInitTool, the first tool of that name hops for ever; its shadows hide.
    void onForeverJumpTool(const std::string& toolName);

    [[nodiscard]] const std::vector<TOOLPOSITION>& getToolPositions() const { return m_toolPositions; }
    [[nodiscard]] const fw::Vec2& getTouchStart() const { return m_touchStart; }

protected:
    // The groups under the UI node's "tool", in child order; none without it.
    [[nodiscard]] std::vector<fw::Node*> getToolGroups() const;

    fw::Vec2 m_touchStart;
    std::vector<TOOLPOSITION> m_toolPositions;
    bool m_IsVertical = false;
    TOOL_DROP_TYPE m_DropType = TOOL_DROP_OFF_BAR;

private:
    void hideShadows(const fw::Node* node) const;

    // Badges are added once, however often the bar enters.
    bool m_locksRegistered = false;
};
