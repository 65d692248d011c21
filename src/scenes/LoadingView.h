#pragma once

#include "frame/ZelkBaseView.h"

// The full-screen picture that covers a scene change on the loading path.
class LoadingView : public ZelkBaseView {
public:
    static LoadingView* create();

    void onRun() override;
};
