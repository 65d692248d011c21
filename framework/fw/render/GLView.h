#pragma once

#include "fw/math/Rect.h"

#include <string>

namespace fw {

// The window the game draws into: its name, its size in points and the part of it that no notch or
// rounded corner hides.
class GLView {
public:
    GLView(std::string name, const Size& frameSize) : m_name(std::move(name)), m_frameSize(frameSize) {}

    [[nodiscard]] const std::string& getViewName() const { return m_name; }
    [[nodiscard]] const Size& getFrameSize() const { return m_frameSize; }
    void setFrameSize(const Size& size) { m_frameSize = size; }
    // Defaults to the whole window.
    [[nodiscard]] Rect getSafeAreaRect() const {
        return m_hasSafeArea ? m_safeArea : Rect(0, 0, m_frameSize.width, m_frameSize.height);
    }
    void setSafeAreaRect(const Rect& rect) {
        m_safeArea = rect;
        m_hasSafeArea = true;
    }

private:
    std::string m_name;
    Size m_frameSize;
    Rect m_safeArea;
    bool m_hasSafeArea = false;
};

} // namespace fw
