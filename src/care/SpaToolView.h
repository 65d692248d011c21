#pragma once

#include "care/CareToolView.h"

class SpaView;

// The spa step's paged tool bar: 13 tools on 4 pages (scrub, showers, towels, oils, massage and patting
// hands, cream, hot stones, petals). While a tool is carried it paints or washes the paint layer on the
// girl's back through the painting engine and changes the layers of its SpaView (its parent). The step is
// done once every tool was picked up.
class SpaToolView : public CareToolView {
public:
    static constexpr int kToolCount = 13;

    static SpaToolView* create();

    SpaToolView();

    void onToolClick(fw::Touch* touch) override;
    bool onToolDropBegan(fw::Touch* touch) override;
    void onToolDropMoved(fw::Touch* touch) override;
    void onToolDropEnded(fw::Touch* touch) override;
    void onDecodePage() override;

    // The row of the tool table for a tool name; -1 for any other name.
    [[nodiscard]] static int getToolIndex(const std::string& name);

private:
    [[nodiscard]] SpaView* getSpaView() const;
    [[nodiscard]] fw::Node* getSceneNode(const std::string& name) const;
    void onMoveTool(int tool, fw::Touch* touch);
    void onPat(const fw::Vec2& point);
    void onPlaceStones(const fw::Vec2& point);
    void onComplete();
    // Shows the hints of `hints` whose spot in `spots` is still free.
    void showFreeHints(const std::string& hints, const std::string& spots) const;
};
