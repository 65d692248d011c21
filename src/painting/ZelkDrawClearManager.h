#pragma once

#include "painting/ZelkDrawImageManager.h"

// Adds the clear rule: each stamp moves its pixels 40 % of the way towards the target, a := trunc(0.6 a +
// 0.4 b) in single precision, stamp after stamp in order.
class ZelkDrawClearManager : public ZelkDrawImageManager {
public:
    // Paints the working stamps by the clear rule, every byte through a table built with the formula.
    void drawClearData();
};
