#pragma once

#include <functional>

namespace fw {
class Node;
}

// The views the frame shows that the folders above it make.
enum class FrameView {
    Loading,         // between two scenes (ZelkScreenManager)
    Collection,      // the bar's album
    MoreGames,       // the bar's more-games page
    MoreGamesButton, // the bar's more-games button
    PrintScreen,     // the effects layer's screenshot view
    ExitPopup,       // the back key's exit pop-up (ZelkMainLayer)
    Consent,         // the first start's privacy consent (ZelkApplication)
};

// One factory per FrameView, filled by the folder that owns the view at start-up, so that the frame includes
// no view above it.
class ZelkViewFactory {
public:
    // Makes a new autoreleased view, or null when it cannot be built.
    using Factory = std::function<fw::Node*()>;

    ZelkViewFactory() = delete;

    // The factory of a view class with a static create().
    template <typename View> [[nodiscard]] static Factory of() {
        return []() -> fw::Node* { return View::create(); };
    }

    static void set(FrameView view, Factory factory);
    // The view, or null when nothing is registered for it or it failed to build.
    [[nodiscard]] static fw::Node* create(FrameView view);
    // Forgets every factory (a game torn down).
    static void clear();
};
