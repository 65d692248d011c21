#pragma once

#include "frame/ZelkBaseView.h"
#include "fw/base/RefPtr.h"
#include "services/AppListPopup.h"

// The guess-you-like pop-up of the show scene: random apps of the hot list over the paused scene, "btn_more"
// to the more-games page, "btn_close" to resume the scene.
class CaiNiXiHuanView : public AppListPopup<ZelkBaseView> {
public:
    static constexpr int kPollingTag = 1202;

    // `paused` is the scene view to pause while the pop-up is open (kept alive until then); without one, the
    // main layer's current view.
    static CaiNiXiHuanView* create(fw::Node* paused = nullptr);

    CaiNiXiHuanView();
    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // Pauses or resumes the node and every descendant: their actions and schedules.
    static void game_pause(fw::Node* node);
    static void game_resume(fw::Node* node);

    [[nodiscard]] fw::Node* getPausedView() const { return m_paused.get(); }

protected:
    // The children of "bg/kuang_root".
    [[nodiscard]] fw::Node* getSlots() const override;

private:
    [[nodiscard]] fw::Node* getBg() const;

    fw::RefPtr<fw::Node> m_paused;
};
