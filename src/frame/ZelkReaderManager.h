#pragma once

#include "frame/ALIGNTYPE.h"
#include "frame/SCALETYPE.h"

#include <string>

namespace fw {
class Node;
}

// Loads layout files, scaled and placed on the window. The returned node is autoreleased and not yet added
// anywhere; null when the file cannot be loaded.
class ZelkReaderManager {
public:
    static ZelkReaderManager* getInstance();

    // For a design canvas of w × h.
    [[nodiscard]] fw::Node* getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                              float w, float h) const;
    // For the 680 × 1024 pop-up canvas.
    [[nodiscard]] fw::Node* getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                      SCALETYPE scale) const;
    // On the 768 × 1024 canvas, playing the layout's timeline from frame 0; a one-shot node removes itself
    // when its timeline ends.
    [[nodiscard]] fw::Node* getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                    bool loop) const;

private:
    ZelkReaderManager() = default;
};
