#pragma once

#include "frame/ZelkUIView.h"
#include "fw/math/Vec2.h"
#include "services/AppSlots.h"

namespace fw {
class ScrollView;
}

// The more-games page: the new list in its big slots, then the hot list in rows of five, in catalogue
// order, on a page that scrolls when it is taller than the window. A tap on a slot opens that app; the close
// bar's "close" leaves the page.
class AppView : public ZelkUIView {
public:
    static constexpr int kPollingTag = 1200;
    static constexpr const char* kSpinnerName = "loading";
    static constexpr const char* kFailedName = "loading_failed";
    static constexpr int kSlotsPerRow = 5;
    // The height of a row piece on its canvas.
    static constexpr float kRowHeight = 241.0f;
    // How far a finger may move and still tap.
    static constexpr float kTapDistance = 20.0f;

    static AppView* create();

    // The banner is hidden while the page is open.
    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    void addIcon(fw::Node* slot, APP_TYPE* app);
    void addAutoIcon();
    void getHttp();
    void addXin();
    void addGengDuo();
    void addGengDuo_1ceng();
    void addGengDuo_shang();
    void addGengDuo_zhong(int row);
    void addGengDuo_xia(int row);

    [[nodiscard]] fw::ScrollView* getScrollView() const { return m_scrollView; }
    [[nodiscard]] fw::Node* getCloseBar() const { return m_closeBar; }
    [[nodiscard]] bool getScrollEnabled() const { return m_scrollEnabled; }
    [[nodiscard]] bool getTouchEnabled() const { return m_touchEnabled; }

private:
    [[nodiscard]] fw::Node* getGundong(const char* name) const;
    // While the new and hot lists are on their way the page shows a spinner instead of its end; when one of
    // them failed, a line saying so.
    void showWaiting();
    void showFilled();
    // Loads a row piece, adds it to "gundong" -> "gengduo" at `row` and fills its slots with the hot list
    // from `first`; returns the piece.
    fw::Node* addRow(const char* file, int row, std::size_t first);
    [[nodiscard]] float getRowStep() const;
    void fill();
    // The slot under a window point among the new list's slots and the rows' slots.
    [[nodiscard]] fw::Node* findSlot(const fw::Vec2& point) const;

    bool m_touchEnabled = true;
    bool m_scrollEnabled = false;
    fw::Vec2 m_touchStart;
    fw::Vec2 m_touchLast;
    // Children of the page; not owned.
    fw::Node* m_closeBar = nullptr;
    fw::ScrollView* m_scrollView = nullptr;
    fw::Node* m_spinner = nullptr;
    fw::Node* m_failedLine = nullptr;
    // The y scale of the first row piece's "gengduo".
    float m_rowScale = 1.0f;
    AppSlots m_slots;
};
