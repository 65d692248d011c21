/*
 * Creates the handle as an autoreleased object, which the caller does not delete.
 */
#include "wardrobe/DressUpTool1View.h"

DressUpTool1View* DressUpTool1View::create() {
    return fw::makeAutoreleased<DressUpTool1View>();
}
