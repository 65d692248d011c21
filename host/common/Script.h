#pragma once

#include "fw/inspect/NodePath.h"
#include "fw/math/Vec2.h"

#include <cstddef>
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

// The longest time a command may take, in seconds (about 11.6 days of game time; its frames fit an int).
constexpr double kMaxScriptSeconds = 1e6;
// The largest script file read; a replayed random player of a day's game time is well below it.
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

// Reads a script file whole into `text`; false, with `error` set, when it cannot be read to its end, is a
// directory, is larger than kMaxScriptBytes or is not text (it has a NUL byte).
[[nodiscard]] bool readScriptFile(const std::string& path, std::string& text, std::string& error);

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
