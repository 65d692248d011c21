#pragma once

// Start-up wiring: fills the frame's tables (scene views, frame views, host calls, the trophy interruption,
// the first home visit) and the host callbacks' listeners from the folders above the frame.
class GameWiring {
public:
    GameWiring() = delete;

    // Before the application launches, on each start.
    static void connect();
};
