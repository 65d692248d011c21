#pragma once

#include "fw/math/Vec2.h"

#include <functional>
#include <mutex>
#include <vector>

// What the host hands the game from any thread, held until the main-loop thread takes it at the start of a
// frame. It lives for the whole process (never destroyed), so that a native arriving before the first init,
// while init tears a run down and builds the next, after shutdown or at exit touches nothing that is being
// deleted.
class HostInbox {
public:
    enum class InputKind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Key };
    struct Input {
        InputKind kind = InputKind::TouchBegan;
        // The finger of a touch, the key code of a key.
        int id = 0;
        fw::Vec2 location;
        bool pressed = false;
    };
    using Callback = std::function<void()>;

    static HostInbox& getInstance();
    HostInbox(const HostInbox&) = delete;
    HostInbox& operator=(const HostInbox&) = delete;

    // Kept until a frame takes it, across re-inits.
    void postCallback(Callback callback);
    // Kept while input is open (a game runs), dropped otherwise.
    void postInput(const Input& input);

    // Input is open while a game runs. Closing drops what waits: it was meant for the screen that goes.
    void openInput();
    void closeInput();

    // Everything waiting, in the order it came; the inbox is left empty.
    [[nodiscard]] std::vector<Callback> takeCallbacks();
    [[nodiscard]] std::vector<Input> takeInput();

private:
    HostInbox() = default;

    std::mutex m_mutex;
    std::vector<Callback> m_callbacks;
    std::vector<Input> m_input;
    bool m_inputOpen = false;
};
