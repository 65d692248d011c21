#pragma once

#include "state/TrophyState.h"

// The five trophies: the award of the next one, whether the newest still waits for its award pop-up, and
// the pop-up itself. How many are won and where the player placed each one in the trophy room are kept in
// TrophyState (stored by ZelkLocalManager); the accessors below read and write it. The waiting flag is not
// stored.
class TrophyManager {
public:
    static constexpr int kTrophyCount = TrophyState::kTrophyCount;

    static TrophyManager* getInstance();
    // For test harnesses that boot the game several times in one process: the next getInstance() starts
    // from the defaults again.
    static void destroyInstance();

    virtual ~TrophyManager() = default;
    TrophyManager(const TrophyManager&) = delete;
    TrophyManager& operator=(const TrophyManager&) = delete;

    [[nodiscard]] virtual int getOpenTrophy() const { return state().getOpenTrophy(); }
    virtual void setOpenTrophy(int value) { state().setOpenTrophy(value); }
    [[nodiscard]] virtual bool getIsNewTrophy() const { return m_isNewTrophy; }
    virtual void setIsNewTrophy(bool value) { m_isNewTrophy = value; }
    [[nodiscard]] virtual int getTrophy1X() const { return state().getTrophyX(1); }
    virtual void setTrophy1X(int value) { state().setTrophyPosition(1, value, getTrophy1Y()); }
    [[nodiscard]] virtual int getTrophy1Y() const { return state().getTrophyY(1); }
    virtual void setTrophy1Y(int value) { state().setTrophyPosition(1, getTrophy1X(), value); }
    [[nodiscard]] virtual int getTrophy2X() const { return state().getTrophyX(2); }
    virtual void setTrophy2X(int value) { state().setTrophyPosition(2, value, getTrophy2Y()); }
    [[nodiscard]] virtual int getTrophy2Y() const { return state().getTrophyY(2); }
    virtual void setTrophy2Y(int value) { state().setTrophyPosition(2, getTrophy2X(), value); }
    [[nodiscard]] virtual int getTrophy3X() const { return state().getTrophyX(3); }
    virtual void setTrophy3X(int value) { state().setTrophyPosition(3, value, getTrophy3Y()); }
    [[nodiscard]] virtual int getTrophy3Y() const { return state().getTrophyY(3); }
    virtual void setTrophy3Y(int value) { state().setTrophyPosition(3, getTrophy3X(), value); }
    [[nodiscard]] virtual int getTrophy4X() const { return state().getTrophyX(4); }
    virtual void setTrophy4X(int value) { state().setTrophyPosition(4, value, getTrophy4Y()); }
    [[nodiscard]] virtual int getTrophy4Y() const { return state().getTrophyY(4); }
    virtual void setTrophy4Y(int value) { state().setTrophyPosition(4, getTrophy4X(), value); }
    [[nodiscard]] virtual int getTrophy5X() const { return state().getTrophyX(5); }
    virtual void setTrophy5X(int value) { state().setTrophyPosition(5, value, getTrophy5Y()); }
    [[nodiscard]] virtual int getTrophy5Y() const { return state().getTrophyY(5); }
    virtual void setTrophy5Y(int value) { state().setTrophyPosition(5, getTrophy5X(), value); }

    // The place of trophy `number` (1 to 5); (0, 0) for any other number.
    [[nodiscard]] int getTrophyX(int number) const { return state().getTrophyX(number); }
    [[nodiscard]] int getTrophyY(int number) const { return state().getTrophyY(number); }
    // Any other number is ignored.
    void setTrophyPosition(int number, int x, int y) { state().setTrophyPosition(number, x, y); }

    // Awards trophy `number` when fewer were won: the count jumps to it, it waits for its pop-up, and the
    // persisted set is written. A trophy already won changes nothing.
    void onAwardTrophy(int number);

    // False when no trophy waits. Otherwise adds the award pop-up (TrophyOpenView) to ZelkEffectLayer and
    // returns true.
    [[nodiscard]] bool getIsOpenTrophy();

private:
    TrophyManager() = default;

    [[nodiscard]] static TrophyState& state() { return *TrophyState::getInstance(); }

    bool m_isNewTrophy = false;
};
