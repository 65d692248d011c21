#pragma once

#include "fw/scene/Node.h"

#include <functional>

namespace fw {

// A tappable node of a menu, anchored at its centre. The menu calls selected() while the finger is on it,
// unselected() when the finger leaves or lifts, and activate() when the finger lifts over it.
class MenuItem : public Node {
public:
    // Receives the item that was tapped.
    using Callback = std::function<void(Ref* sender)>;

    MenuItem();
    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    bool init(Callback callback);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Runs the callback with this item as sender, unless the item is disabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    [[nodiscard]] bool isSelected() const { return m_selected; }

    // A disabled item ignores touches and never fires.
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // The item's bounding box in window coordinates, which is what a touch is tested against.
    [[nodiscard]] Rect getWindowRect() const;

protected:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace fw
