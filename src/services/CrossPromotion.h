#pragma once

#include "services/APP_TYPE.h"

#include <functional>
#include <vector>

namespace fw {
class Node;
}

// What the three cross-promotion pop-ups do alike: their slide in and out, the polling while the catalogue
// is on its way, the late-picture retry, and opening a tapped app.
class CrossPromotion {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kPollingSeconds = 0.1f;
    static constexpr float kRetrySeconds = 0.5f;
    static constexpr int kRetryTag = 1210;

    CrossPromotion() = delete;

    static void hideChildren(fw::Node* node);
    // From the left edge of the window to (0, 0), easing back out.
    static void slideIn(fw::Node* popup);
    // To the right edge, easing back in, then `then` (when set), then the pop-up leaves its parent.
    static void slideOut(fw::Node* popup, std::function<void()> then);
    // Runs `step` every kPollingSeconds for ever, as the action tagged `tag`.
    static void startPolling(fw::Node* popup, int tag, std::function<void()> step);
    // Runs `step` once after kRetrySeconds; a retry already waiting is replaced.
    static void retryLater(fw::Node* popup, std::function<void()> step);
    // True when all four lists are there (and says so to ZelkData); otherwise asks for the missing ones,
    // in the order exit, new, hot, activity.
    static bool requestMissingLists();
    // 0 … size − 1.
    [[nodiscard]] static std::vector<int> indicesOf(const std::vector<APP_TYPE>& list);
    // Asks the host to open the app's link; an app without a usable link opens nothing.
    static void openApp(const APP_TYPE* app);
};
