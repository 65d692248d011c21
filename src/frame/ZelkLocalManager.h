#pragma once

#include <string>
#include <vector>

// Every value the game stores, through the settings store: the game state (ZelkData, TrophyState,
// CollectionState) read into memory at start-up and written back when it changes, and the consent and
// rating flags, read and written where they are used.
class ZelkLocalManager {
public:
    static ZelkLocalManager* getInstance();

    void onReadLocal();
    // Writes the values of the game state that differ from what was last read or written.
    void onWriteLocal();

    // "yinsi_agree": the player agreed to the privacy policy.
    [[nodiscard]] bool getYinSiAgree() const;
    void setYinSiAgree(bool value);
    // "has_pingfen": the player confirmed the rating prompt; no more prompts.
    [[nodiscard]] bool getHasPingFen() const;
    void setHasPingFen(bool value);

private:
    // One stored value of the game state; flags are kept as 0 and 1.
    struct Stored {
        std::string key;
        bool isFlag = false;
        int value = 0;
    };

    ZelkLocalManager() = default;

    // The game state as it is in memory, in the order of the stored keys.
    [[nodiscard]] static std::vector<Stored> currentState();
};
