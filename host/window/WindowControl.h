#pragma once

#include "common/HostClock.h"

#include "fw/math/Vec2.h"

#include <fstream>
#include <functional>
#include <string>

// What the control channel may ask of the window that plays.
struct ControlTarget {
    const HostClock& clock;
    const std::string& outDirectory;
    // A game point (origin bottom left, y up) as a window pixel (origin top left, y down).
    std::function<fw::Vec2(const fw::Vec2&)> toWindow;
    // Writes what the window shows, overlays included, as a PNG.
    std::function<bool(const std::string& path)> saveShot;
    // The label of the overlay that shows; "" when none does.
    std::string overlay;
};

// Lines read from a file or a FIFO while the window plays, for a driver that moves the real mouse and must
// know where things are: `scene`, `frame`, `overlay`, `where PATH`, `shot NAME`, `dump NAME`. Each command
// gets one answer line, in order, in the answers file. Input never comes this way: only from the window.
class WindowControl {
public:
    static constexpr std::size_t kMaxLine = 4096;

    WindowControl() = default;
    ~WindowControl();
    WindowControl(const WindowControl&) = delete;
    WindowControl& operator=(const WindowControl&) = delete;

    // False, with `error` set, when the commands cannot be read or the answers cannot be written.
    [[nodiscard]] bool open(const std::string& commandPath, const std::string& answerPath,
                            std::string& error);
    // Reads what has arrived without waiting and answers every whole line.
    void serve(const ControlTarget& target);

    // The answer to one command line.
    [[nodiscard]] static std::string answer(const std::string& line, const ControlTarget& target);

private:
    int m_fd = -1;
    std::string m_pending;
    // A line longer than kMaxLine is dropped up to its end.
    bool m_discarding = false;
    std::ofstream m_answers;
};
