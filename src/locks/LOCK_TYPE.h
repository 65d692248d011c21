#pragma once

#include <string>

// One row of the lock table: an icon name (or a tool node's name) and the item number (or the node's tag).
struct LOCK_TYPE {
    std::string name;
    int num = 0;
};
