#pragma once

#include "wardrobe/ZelkListIconView.h"

// An item of the dress-up list: puts the item on the girl with a flight from the tap or drop point; the clear
// icon (number 0) takes the item off at once, or returns hair, dress and shoes to item 1.
class DressUpListIconView : public ZelkListIconView {
public:
    static DressUpListIconView* create();

    void onClick() override;
};
