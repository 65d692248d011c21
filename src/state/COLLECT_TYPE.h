#pragma once

// One collectible card: drawn with probability 1 / chance while not found.
struct COLLECT_TYPE {
    int id = 0;
    int chance = 0;
    bool found = false;
};
