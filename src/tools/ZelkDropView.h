#pragma once

#include "frame/ZelkBaseView.h"
#include "fw/base/RefPtr.h"
#include "tools/DROP_NODE_VISIBLE.h"

#include <string>
#include <vector>

namespace fw {
class MotionStreak;
class Sprite;
} // namespace fw

// Base of the views a node is dragged from: shows a copy of the node (named "drop_view") that follows the
// finger on the effects layer, hides the source and its "yingzi" shadows while carried, and flies the copy
// back to the source when the drag ends. What may be dragged and what a drop does is the subclass's.
class ZelkDropView : public ZelkBaseView {
public:
    static ZelkDropView* create();

    ZelkDropView();
    ~ZelkDropView() override;
    // A view that leaves the scene ends its drag and its returns at once, so that no copy outlives it.
    void onExit() override;

    // The end step of onDropEnd; the base flies the copy back and shows the source again.
    virtual void onDropEndCallBack(fw::Touch* touch);
    // The node being dragged: set before onDropBegin, cleared when its copy has been removed.
    [[nodiscard]] virtual fw::Node* getDropNode() const;
    virtual void setDropNode(fw::Node* node);
    // The copy under the finger; null when no drag is shown.
    [[nodiscard]] virtual fw::Sprite* getDropingView() const;
    virtual void setDropingView(fw::Sprite* sprite);

    // Shows the copy at the touch: the picture `image` (empty: the source sprite's own texture); with
    // `showSource` false the source and its shadows are hidden while carried; `withTrail` adds a motion
    // streak. When no copy can be made, the source stays as it was.
    void onDropBegin(fw::Touch* touch, const std::string& image, bool showSource, bool withTrail);
    // Moves the copy (and the trail) to the touch.
    void onDropMove(fw::Touch* touch);
    // onDropEndCallBack, then the trail goes.
    void onDropEnd(fw::Touch* touch);
    // Removes the copy, after a 0.5 s flight back to the source when `animate`; then applies `visible`.
    void onRemoveDropView(DROP_NODE_VISIBLE visible, bool animate);

    [[nodiscard]] fw::MotionStreak* getStreak() const { return m_streak.get(); }

protected:
    // The "yingzi" siblings carrying the node's tag; none unless the UI node has a "tool" child.
    [[nodiscard]] std::vector<fw::Node*> getShadows(const fw::Node* node) const;

private:
    // A copy whose removal has been started and not yet completed.
    struct Return {
        fw::RefPtr<fw::Sprite> copy;
        fw::RefPtr<fw::Node> source;
        DROP_NODE_VISIBLE visible;
    };

    void setShadowsVisible(const fw::Node* node, bool visible) const;
    // The completion step of the return of `copy`, once.
    void onRemoveComplete(fw::Sprite* copy);
    // The source's visibility after its copy; the drop node is forgotten when it is still this source.
    void applySourceEnd(const Return& pending);
    void removeStreak();

    // Retained so that a copy or a source removed by someone else cannot leave these dangling.
    fw::RefPtr<fw::Node> m_dropNode;
    fw::RefPtr<fw::Sprite> m_dropingView;
    fw::RefPtr<fw::MotionStreak> m_streak;
    std::vector<Return> m_returns;
};
