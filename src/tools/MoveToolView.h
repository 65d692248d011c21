#pragma once

#include "tools/ToolView.h"

// A tool bar whose groups are pages "tool1", "tool2", … lying 768 design points apart inside "tool"; a
// sideways swipe of more than a seventh of the window turns one page, the UI node's "bg" takes swipes, and a
// row of page dots shows the page. The subclass hears of each page change through onDecodePage.
class MoveToolView : public ToolView {
public:
    static MoveToolView* create();

    MoveToolView();
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // Called once per change of page, after the pages were told to move.
    virtual void onDecodePage();
    [[nodiscard]] virtual int getMaxPage() const;
    virtual void setMaxPage(int page);
    [[nodiscard]] virtual int getCurrentPage() const;
    virtual void setCurrentPage(int page);
    [[nodiscard]] virtual int getLastPage() const;
    virtual void setLastPage(int page);

    // Moves the pages to the current page (in 0.2 s when `animate`, else sliding in from the last page in
    // 1.0 s), rebuilds the dots and calls onDecodePage when the page changed.
    void onInitPage(bool animate);

    // The container of the dot sprites, a child of this view; null before the first onInitPage.
    [[nodiscard]] fw::Node* getPageDots() const { return m_pageDots; }

protected:
    int m_MaxPage = 1;
    int m_CurrentPage = 1;
    int m_LastPage = 1;

private:
    void updatePageDots();

    // A child of this view.
    fw::Node* m_pageDots = nullptr;
};
