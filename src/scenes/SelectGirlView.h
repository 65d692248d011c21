#pragma once

#include "frame/ZelkBaseView.h"
#include "fw/math/Vec2.h"
#include "scenes/GIRL_MOVETO.h"

#include <array>

// The girl selection: three girls drift around their places; tapping one that is not locked chooses her and
// leads to the step map.
class SelectGirlView : public ZelkBaseView {
public:
    static SelectGirlView* create();

    void onRun() override;
    // One drift leg of `node` to an offset that differs from `last` on both axes; the next leg follows.
    void addAction(fw::Node* node, GIRL_MOVETO last);

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // The home position of the girl tagged `tag` (1 to 3); (0, 0) for any other tag.
    [[nodiscard]] fw::Vec2 getHomePosition(int tag) const;

private:
    std::array<fw::Vec2, 3> m_homePositions{};
};
