#pragma once

#include "tools/ToolView.h"

#include <optional>
#include <string>

// The bar of category buttons of a dress-up or prince step: a tap opens the list of that category and marks
// its button; the buttons are never dragged. Its parent is the step's WardrobeStepView.
class WardrobeBarView : public ToolView {
public:
    void onRun() override;
    void onToolClick(fw::Touch* touch) override;

protected:
    explicit WardrobeBarView(const char* layout) : m_layout(layout) {}

    // The list category of the button `name`, if it opens one.
    [[nodiscard]] virtual std::optional<int> getButtonList(const std::string& name) const = 0;
    // Shoes and boots want the feet in view: the bars go down, the list stays.
    [[nodiscard]] virtual bool isFootwear(int category) const = 0;

private:
    const char* m_layout;
};
