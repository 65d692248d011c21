#pragma once

// What ZelkLocalManager stores of the five trophies: how many are won, and where the player placed each one
// in the trophy room ((0, 0) = never placed). TrophyManager awards them and shows the award.
class TrophyState {
public:
    static constexpr int kTrophyCount = 5;

    // Created on first use with nothing won, never freed by the game.
    static TrophyState* getInstance();
    // For test harnesses that boot the game several times in one process.
    static void destroyInstance();

    TrophyState(const TrophyState&) = delete;
    TrophyState& operator=(const TrophyState&) = delete;

    [[nodiscard]] int getOpenTrophy() const { return m_openTrophy; }
    void setOpenTrophy(int value) { m_openTrophy = value; }
    // The place of trophy `number` (1 to 5); (0, 0) for any other number.
    [[nodiscard]] int getTrophyX(int number) const;
    [[nodiscard]] int getTrophyY(int number) const;
    // Any other number than 1 to 5 is ignored.
    void setTrophyPosition(int number, int x, int y);

private:
    TrophyState() = default;

    [[nodiscard]] static bool isTrophy(int number) { return number >= 1 && number <= kTrophyCount; }

    int m_openTrophy = 0;
    int m_x[kTrophyCount] = {};
    int m_y[kTrophyCount] = {};
};
