#pragma once

#include <functional>

namespace fw {
class Node;
}

// The game's reusable button animations.
class ZelkEffectManager {
public:
    // Created on first use, never freed.
    static ZelkEffectManager* getInstance();

    // Bounces the node (up to 1.2 × its scale and back, 0.4 s); an empty callback only bounces, otherwise it
    // is called when the bounce has finished.
    void playBigToSmall(fw::Node* node, std::function<void()> callback = nullptr);

private:
    ZelkEffectManager() = default;
};
