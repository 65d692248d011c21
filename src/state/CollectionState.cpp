/*
 * Holds the one collection list, filled in the constructor with ids 1 to 12 and chances 5, 105,
 * 205 and so on to 1105.
 */
#include "state/CollectionState.h"

namespace {
CollectionState* s_instance = nullptr;
}

CollectionState* CollectionState::getInstance() {
    if (!s_instance) s_instance = new CollectionState();
    return s_instance;
}

void CollectionState::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

CollectionState::CollectionState() {
    for (int id = 1; id <= kCardCount; ++id)
        m_collectList.push_back({id, 5 + 100 * (id - 1), false});
}
