#pragma once

#include "care/CareToolView.h"

#include <cstdint>
#include <string>

class MaskView;

// The facial step's paged tool bar: 22 tools on 8 pages (hair wash, cleansing, acne care, eye care, cream,
// steamer, mask, tweezers, primer and foundation). While a tool is carried it changes the layers of its
// MaskView (its parent) under the copy and paints the face through the painting engine; each page puts the
// hair and the face back to that page's starting state. The step is done once every tool was picked up.
class MaskToolView : public CareToolView {
public:
    static constexpr int kToolCount = 22;

    static MaskToolView* create();

    MaskToolView();

    // A bottle hands the tap on to its content, which hops.
    void onToolClick(fw::Touch* touch) override;
    bool onToolDropBegan(fw::Touch* touch) override;
    void onToolDropMoved(fw::Touch* touch) override;
    void onToolDropEnded(fw::Touch* touch) override;
    void onDecodePage() override;

    // Every hair drop dry, without trickles.
    void onClearFaShi();
    // Every foam bubble shrinks away.
    void onClearPaoPao();
    // Every face drop dry, without trickles.
    void onClearLianShi();

    [[nodiscard]] int32_t getMoveCount() const { return m_moveCount; }
    // The row of the tool table for a tool or bottle name; -1 for any other name.
    [[nodiscard]] static int getToolIndex(const std::string& name);

private:
    [[nodiscard]] MaskView* getMaskView() const;
    [[nodiscard]] fw::Node* getSceneNode(const std::string& name) const;
    // The tool `name` on page `page` of the bar.
    [[nodiscard]] fw::Node* getPageTool(int page, const std::string& name) const;
    void onPickUp(int tool, fw::Touch* touch);
    void onMoveTool(int tool, fw::Touch* touch);
    void onAddFoam(const fw::Vec2& point);
    void onRinseFoam(const fw::Vec2& point);
    void onAcne(int tool, fw::Touch* touch);
    void onWashSlices(const fw::Vec2& point);
    void onPluckBrows(const fw::Vec2& point);
    void onComplete();

    int32_t m_moveCount = 0;
};
