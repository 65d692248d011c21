#pragma once

#include <string>
#include <vector>

class ZelkBaseView;
class ZelkListView;

namespace fw {
class Node;
class Touch;
} // namespace fw

// What the dress-up and prince steps share about their bars: the bar of category buttons (one marked at a
// time) and the handle above it ("close" and "open") that slides the bar, and with it the list, out of the
// way.
class WardrobeBars {
public:
    // How far below its rest place the bar goes when it slides away, for a UI node of that Y scale.
    [[nodiscard]] static float getClosedY(const fw::Node* ui);

    // Every button of the bar's groups back to scale 1 and white; `button` at 1.15 and grey.
    static void onMarkButton(const std::vector<fw::Node*>& groups, fw::Node* button);

    // Loads the layout of a bar or a handle (at the bottom, the window's width) as the view's UI node.
    static void onLoadBar(ZelkBaseView& view, const std::string& layout);
    // Loads the handle's layout as its UI node, with "close" shown and "open" hidden.
    static void onLoadHandle(ZelkBaseView& handle, const std::string& layout);
    // Bar and handle slide back to their rest place in 0.5 s; "close" shows.
    static void onOpen(fw::Node* bar, ZelkBaseView& handle);
    // Bar and handle (half as far) slide down in 0.5 s and "open" shows; unless `keepList`, the list slides
    // out.
    static void onClose(fw::Node* bar, ZelkBaseView& handle, ZelkListView* list, bool keepList);
    // Claims a touch on "close" or "open" as the handle's click node.
    static bool onHandleTouchBegan(ZelkBaseView& handle, fw::Touch* touch);
    // The button a released touch tapped (the handle's click node, which clears).
    enum class HandleTap { None, Close, Open };
    [[nodiscard]] static HandleTap onHandleTouchEnded(ZelkBaseView& handle);
};
