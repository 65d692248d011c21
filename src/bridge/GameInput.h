#pragma once

// What the host delivers into the game: touches, keys and the host's callbacks. Safe from any thread at any
// time, init and shutdown included: input is queued for the next frame (and dropped while no game runs); a
// callback acts at once on the main-loop thread of a running game, else at the start of the next frame, the
// first frame of the next run when none runs.
class GameInput {
public:
    GameInput() = delete;

    // Touches in window coordinates (origin bottom left, y up), dispatched at the start of the next frame.
    static void touchBegan(int id, float x, float y);
    static void touchMoved(int id, float x, float y);
    static void touchEnded(int id, float x, float y);
    static void touchCancelled(int id, float x, float y);
    // `code` is the framework's key code (the back key is 6).
    static void key(int code, bool pressed);

    static void onRewardVideoClose();
    static void onRewardVideoCloseComplete();
    static void onRewardVideoSuccess();
    static void onBannerSuccess();
    static void onBannerClose();
};
