#pragma once

#include "services/MoreGamesView.h"

// The button bar's more-games button: the same button, smaller, in the bar's column.
class MoreGamesBtnView : public MoreGamesView {
public:
    static MoreGamesBtnView* create();

    void onRun() override;
};
