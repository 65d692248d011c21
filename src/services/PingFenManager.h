#pragma once

// Offers the rating prompt on every third opening of the step map, until the player chose to rate.
class PingFenManager {
public:
    static PingFenManager* getInstance();
    // For runs that start again in one process: the count starts from 0 again.
    static void destroyInstance();

    // Counts a call; on the 3rd, 6th, … call of a run opens the prompt unless "has_pingfen" is stored.
    // True when it opened the prompt.
    bool check_add_pingfen();
    [[nodiscard]] int getCount() const { return m_count; }

private:
    PingFenManager() = default;

    int m_count = 0;
};
