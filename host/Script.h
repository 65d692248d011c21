#pragma once

#include "fw/inspect/NodePath.h"
#include "fw/math/Vec2.h"

#include <optional>
#include <string>
#include <vector>

// A point of a script: window coordinates, or the box centre of the node a path finds when the command runs.
struct ScriptPoint {
    std::optional<fw::inspect::NodePath> path;
    fw::Vec2 location;
};

enum class ScriptCommandKind {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    KeyBack,
    Host,
    Background,
    Foreground,
    Shot,
    Dump
};

enum class HostEvent {
    RewardVideoSuccess,
    RewardVideoClose,
    RewardVideoCloseComplete,
    BannerSuccess,
    BannerClose
};

// What a wait waits for besides its time: a node that a path finds to come or to go.
enum class WaitCondition { None, Until, While };

struct ScriptCommand {
    int line = 0;
    ScriptCommandKind kind = ScriptCommandKind::Wait;
    ScriptPoint from;
    ScriptPoint to;
    double seconds = 0.0;
    HostEvent event = HostEvent::BannerSuccess;
    // A wait's condition on the node at `from`'s path; the seconds are then its limit.
    WaitCondition condition = WaitCondition::None;
    // The output name of shot and dump.
    std::string name;
};

// A name for an output file in OUT: letters, digits, "-", "_" and "." (not "." or "..").
[[nodiscard]] bool isOutputName(const std::string& name);

// A runner script, one command a line; "#" at the start of a word starts a comment (inside a word it is a
// path's tag).
class Script {
public:
    // Nothing, with `error` set to "script line N: …", when a line is not a command.
    [[nodiscard]] static std::optional<Script> parse(const std::string& text, std::string& error);

    [[nodiscard]] const std::vector<ScriptCommand>& getCommands() const { return m_commands; }

private:
    std::vector<ScriptCommand> m_commands;
};
