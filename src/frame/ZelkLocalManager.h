#pragma once

// Reads the persisted state into memory at start-up and writes it back whenever it changes.
class ZelkLocalManager {
public:
    static ZelkLocalManager* getInstance();

    void onReadLocal();
    // Writes the whole persisted set, not only the changed value.
    void onWriteLocal();

private:
    ZelkLocalManager() = default;
};
