#pragma once

namespace fw {
class Node;
}

// The consent dialog built from code, for a pack whose consent layout is missing or unusable. It has the
// layout's node names ("di" with "agree", "disagree" and "yinsi_lianjie"), drawn with plain rectangles and
// labels, so the player still reads what they agree to and can agree: the consent is never a dead end.
class YinSiFallbackDialog {
public:
    YinSiFallbackDialog() = delete;

    // Whether `root`, a loaded consent layout, has a shown dialog with an agree button that can be hit.
    [[nodiscard]] static bool isUsable(const fw::Node* root);
    // A root in place of the layout's, on the pop-up canvas scaled like it; autoreleased. Logs that the
    // layout could not be used.
    [[nodiscard]] static fw::Node* create();
};
