/*
 * A text command channel polled between other work: open() sets up the input descriptor and the
 * answer stream, then each serve() drains the waiting bytes and cuts them into lines. An
 * unfinished line stays in m_pending until a later serve() brings its end. answer() uses none of
 * that state, only its arguments and the game's singletons, so it also works without an open
 * channel.
 */
#include "WindowControl.h"

#include "common/RunnerDump.h"
#include "common/Script.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/inspect/NodePath.h"
#include "fw/inspect/WindowCenter.h"
#include "fw/scene/Scene.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

WindowControl::~WindowControl() {
    if (m_fd >= 0) close(m_fd);
}

bool WindowControl::open(const std::string& commandPath, const std::string& answerPath, std::string& error) {
    // Non-blocking, so that a FIFO without a writer yet neither holds the open nor a frame.
    m_fd = ::open(commandPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        error = "cannot read the control file " + commandPath + ": " + std::strerror(errno);
        return false;
    }
    m_answers.open(answerPath, std::ios::out | std::ios::trunc);
    // The input descriptor stays open on this failure and is closed by the destructor.
    if (!m_answers) {
        error = "cannot write " + answerPath;
        return false;
    }
    return true;
}

void WindowControl::serve(const ControlTarget& target) {
    char buffer[4096];
    for (;;) {
        // 0 is the end of a file that may still grow, or a FIFO without a writer: both are read again later.
        const ssize_t count = read(m_fd, buffer, sizeof buffer);
        // A negative count ends the round too, for instance EAGAIN when a writer is connected but
        // has sent nothing.
        if (count <= 0) break;
        for (ssize_t i = 0; i < count; ++i) {
            const char c = buffer[i];
            if (c != '\n') {
                if (m_discarding) continue;
                // A line of exactly 4096 bytes still passes. The next byte drops it and writes the
                // error at once, without waiting for the newline.
                if (m_pending.size() < kMaxLine) {
                    m_pending.push_back(c);
                    continue;
                }
                m_discarding = true;
                m_pending.clear();
                m_answers << "error a line longer than " << kMaxLine << " bytes" << std::endl;
                continue;
            }
            // This newline ends a line already answered with an error, so it only switches
            // collecting back on.
            if (m_discarding) {
                m_discarding = false;
                continue;
            }
            // Accepts lines ending in CR LF.
            if (!m_pending.empty() && m_pending.back() == '\r') m_pending.pop_back();
            const bool blank = m_pending.find_first_not_of(" \t") == std::string::npos;
            // std::endl flushes, so a driver waiting on the file sees each answer immediately.
            if (!blank) m_answers << answer(m_pending, target) << std::endl;
            m_pending.clear();
        }
    }
}

std::string WindowControl::answer(const std::string& line, const ControlTarget& target) {
    std::istringstream words(line);
    std::string command;
    std::string argument;
    std::string extra;
    // Missing words stay empty, and a third word is enough to know there are too many.
    words >> command >> argument >> extra;
    const bool named = command == "where" || command == "shot" || command == "dump";
    if (!named && command != "scene" && command != "frame" && command != "overlay")
        return "error unknown command \"" + command + "\"";
    // True when a word is missing or unwanted: "where" alone gives true == true, "frame 5" gives
    // false == false.
    if (named == argument.empty() || !extra.empty())
        return "error " + command + (named ? " takes one word" : " takes nothing");
    fw::Director* director = fw::Director::getInstanceIfExists();
    if (command == "scene")
        return "scene " +
               std::to_string(static_cast<int>(ZelkScreenManager::getInstance()->getCurrentScene()));
    if (command == "frame") return "frame " + std::to_string(target.clock.getFrame());
    if (command == "overlay")
        return "overlay " + (target.overlay.empty() ? std::string("none") : target.overlay);
    if (command == "where") {
        std::string error;
        const std::optional<fw::inspect::NodePath> path =
            fw::inspect::NodePath::parse(argument[0] == '@' ? argument.substr(1) : argument, error);
        if (!path) return "error " + error;
        fw::Scene* scene = director ? director->getRunningScene() : nullptr;
        fw::Node* node = scene ? path->find(scene) : nullptr;
        // No director, no running scene and no match all answer "none"; a path that does not parse
        // is an error instead.
        if (!node) return "none";
        const fw::Vec2 point = target.toWindow(fw::inspect::getWindowCenter(*node));
        return "where " + std::to_string(std::lround(point.x)) + " " + std::to_string(std::lround(point.y));
    }
    // shot or dump
    if (!isOutputName(argument))
        return "error \"" + argument + "\" is not a name (letters, digits, -, _ and .)";
    // With the output directory "out", "shot menu" writes out/menu.png and answers "shot
    // out/menu.png".
    const std::string path = target.outDirectory + "/" + argument + (command == "shot" ? ".png" : ".json");
    const bool written = command == "shot" ? target.saveShot(path) : writeRunnerDump(path, target.clock);
    return written ? command + " " + path : "error cannot write " + path;
}
