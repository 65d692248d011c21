#pragma once

#include "wardrobe/ZelkListIconView.h"

// An item of the make-up list: a tap changes the eyes or the hair at once, or chooses what the matching
// pencil or brush paints next; the clear icon (number 0) returns the category to its first look.
class MakeUpListIconView : public ZelkListIconView {
public:
    static MakeUpListIconView* create();

    void onClick() override;
};
