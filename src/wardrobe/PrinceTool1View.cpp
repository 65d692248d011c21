/*
 * Creates the autoreleased handle; everything else comes from its base class.
 */
#include "wardrobe/PrinceTool1View.h"

PrinceTool1View* PrinceTool1View::create() {
    return fw::makeAutoreleased<PrinceTool1View>();
}
