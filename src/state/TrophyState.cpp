/*
 * Keeps the trophy count and places in one object made on first use; places are stored at index
 * number - 1, so their accessors check the number first.
 */
#include "state/TrophyState.h"

namespace {
TrophyState* s_instance = nullptr;
}

TrophyState* TrophyState::getInstance() {
    if (!s_instance) s_instance = new TrophyState();
    return s_instance;
}

void TrophyState::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

int TrophyState::getTrophyX(int number) const {
    return isTrophy(number) ? m_x[number - 1] : 0;
}

int TrophyState::getTrophyY(int number) const {
    return isTrophy(number) ? m_y[number - 1] : 0;
}

void TrophyState::setTrophyPosition(int number, int x, int y) {
    if (!isTrophy(number)) return;
    m_x[number - 1] = x;
    m_y[number - 1] = y;
}
