#pragma once

#include "tools/MoveToolView.h"

#include <string>

// The paged tool bar of the make-up step ("makeup_ui.csb", ten pages): pencils, brushes, eyeliner, blush
// and lipstick paint their chosen variant into one make-up layer of the face while dragged; foundation,
// primer and cream only trail particles. Tapping or taking a tool opens the list of its variants.
class MakeUpToolView : public MoveToolView {
public:
    static MakeUpToolView* create();

    MakeUpToolView();
    void onRun() override;
    // Working pictures of the face go back to their files: the next visit starts from bare layers.
    void onExit() override;
    void onToolClick(fw::Touch* touch) override;
    bool onToolDropBegan(fw::Touch* touch) override;
    void onToolDropMoved(fw::Touch* touch) override;
    void onToolDropEnded(fw::Touch* touch) override;
    void onDropEndCallBack(fw::Touch* touch) override;
    // A page turn slides the list out.
    void onDecodePage() override;

    // Put the chosen variant's tip picture on pencil `toolName` ("meimao1" …), lash brush `toolName`
    // ("jiemao1" …) or the shadow brush.
    void onAddMeiBi(const std::string& toolName);
    void onAddJieMao(const std::string& toolName);
    void onAddYanYing();
    // The tip pictures; empty for a tool name that is no such tool.
    [[nodiscard]] std::string getMeiBiTou(const std::string& toolName) const;
    [[nodiscard]] std::string getJieMaoTou(const std::string& toolName) const;
    [[nodiscard]] std::string getYanYingTou() const;
};
