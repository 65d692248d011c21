#pragma once

#include "services/APP_TYPE.h"

namespace fw {
class Node;
}

// A pop-up slot waiting for its app's picture. Neither is owned: the slot is a descendant of the pop-up, the
// app an entry of AppManager's lists.
struct APP_AUTO_TYPE {
    fw::Node* slot = nullptr;
    APP_TYPE* app = nullptr;
};
