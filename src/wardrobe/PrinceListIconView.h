#pragma once

#include "wardrobe/ZelkListIconView.h"

// An item of the prince's list: puts the item on the prince with a flight from the tap or drop point; the
// clear icon (number 0) takes the item off at once, or returns hair, top, trousers and boots to item 1.
class PrinceListIconView : public ZelkListIconView {
public:
    static PrinceListIconView* create();

    void onClick() override;
};
