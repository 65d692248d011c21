#pragma once

// The five trophies: how many are won, whether the newest still waits for its award pop-up, and where the
// player placed each one in the trophy room ((0, 0) = never placed, in the parent space of the trophy nodes).
// The count and the places are persisted by ZelkLocalManager; the waiting flag is not.
class TrophyManager {
public:
    static constexpr int kTrophyCount = 5;

    static TrophyManager* getInstance();
    // For test harnesses that boot the game several times in one process: the next getInstance() starts
    // from the defaults again.
    static void destroyInstance();

    virtual ~TrophyManager() = default;
    TrophyManager(const TrophyManager&) = delete;
    TrophyManager& operator=(const TrophyManager&) = delete;

    [[nodiscard]] virtual int getOpenTrophy() const { return m_openTrophy; }
    virtual void setOpenTrophy(int value) { m_openTrophy = value; }
    [[nodiscard]] virtual bool getIsNewTrophy() const { return m_isNewTrophy; }
    virtual void setIsNewTrophy(bool value) { m_isNewTrophy = value; }
    [[nodiscard]] virtual int getTrophy1X() const { return m_x[0]; }
    virtual void setTrophy1X(int value) { m_x[0] = value; }
    [[nodiscard]] virtual int getTrophy1Y() const { return m_y[0]; }
    virtual void setTrophy1Y(int value) { m_y[0] = value; }
    [[nodiscard]] virtual int getTrophy2X() const { return m_x[1]; }
    virtual void setTrophy2X(int value) { m_x[1] = value; }
    [[nodiscard]] virtual int getTrophy2Y() const { return m_y[1]; }
    virtual void setTrophy2Y(int value) { m_y[1] = value; }
    [[nodiscard]] virtual int getTrophy3X() const { return m_x[2]; }
    virtual void setTrophy3X(int value) { m_x[2] = value; }
    [[nodiscard]] virtual int getTrophy3Y() const { return m_y[2]; }
    virtual void setTrophy3Y(int value) { m_y[2] = value; }
    [[nodiscard]] virtual int getTrophy4X() const { return m_x[3]; }
    virtual void setTrophy4X(int value) { m_x[3] = value; }
    [[nodiscard]] virtual int getTrophy4Y() const { return m_y[3]; }
    virtual void setTrophy4Y(int value) { m_y[3] = value; }
    [[nodiscard]] virtual int getTrophy5X() const { return m_x[4]; }
    virtual void setTrophy5X(int value) { m_x[4] = value; }
    [[nodiscard]] virtual int getTrophy5Y() const { return m_y[4]; }
    virtual void setTrophy5Y(int value) { m_y[4] = value; }

    // The place of trophy `number` (1 to 5) through the getters above; (0, 0) for any other number.
    [[nodiscard]] int getTrophyX(int number) const;
    [[nodiscard]] int getTrophyY(int number) const;
    // Through the setters above; any other number is ignored.
    void setTrophyPosition(int number, int x, int y);

    // Awards trophy `number` when fewer were won: the count jumps to it, it waits for its pop-up, and the
    // persisted set is written. A trophy already won changes nothing.
    void onAwardTrophy(int number);

    // False when no trophy waits. Otherwise adds the award pop-up (TrophyOpenView) to ZelkEffectLayer and
    // returns true.
    [[nodiscard]] bool getIsOpenTrophy();

private:
    TrophyManager() = default;

    int m_openTrophy = 0;
    bool m_isNewTrophy = false;
    int m_x[kTrophyCount] = {};
    int m_y[kTrophyCount] = {};
};
