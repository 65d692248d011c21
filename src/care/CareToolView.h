#pragma once

#include "tools/MoveToolView.h"

#include <string>
#include <vector>

// What the two care steps' paged tool bars share: their layout and page count, which tools were picked up,
// and the painted picture they put back when they leave, so that nothing of the step stays painted.
class CareToolView : public MoveToolView {
public:
    void onRun() override;
    // Ends any stroke at once and puts the painted picture back.
    void onExit() override;

    // Tool i (its row of the bar's tool table) was picked up at least once.
    [[nodiscard]] const std::vector<bool>& getToolUsed() const { return m_toolUsed; }
    [[nodiscard]] bool getIsStepDone() const { return m_IsStepDone; }

protected:
    CareToolView(std::string layout, int maxPage, int toolCount, std::string paintedPicture);

    void setToolUsed(int tool);
    // True once, when every tool has been picked up: the step is then done.
    [[nodiscard]] bool takeStepDone();

private:
    std::string m_layout;
    int m_maxPage;
    int m_toolCount;
    std::string m_paintedPicture;
    std::vector<bool> m_toolUsed;
    bool m_IsStepDone = false;
};
