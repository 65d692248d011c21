/*
 * Turns script text into a list of commands, line by line. Each line is cut into words, and
 * parseCommand picks a branch by the first word; the helpers for points and durations read from a
 * shared index and move it past what they used. Whatever is left behind the index is an error, and
 * the first bad line ends the whole parse.
 */
#include "Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // "tap @a/b#3 # close" yields "tap" and "@a/b#3": only a leading "#" cuts the line.
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "12abc" fails, and so do "inf" and "nan", which strtod
    // itself accepts. An empty text needs its own test because its end is already '\0'. value is
    // overwritten even on failure.
    return !text.empty() && *end == '\0' && std::isfinite(value);
}


// Reads a point at words[index], moving index past it.
bool parsePoint(const std::vector<std::string>& words, std::size_t& index, ScriptPoint& point,
                std::string& error) {
    if (index >= words.size()) {
        error = "a point is missing (X Y or @PATH)";
        return false;
    }
    // Words come from splitWords and are never empty, so the first character can be read.
    if (words[index][0] == '@') {
        auto path = fw::inspect::NodePath::parse(words[index].substr(1), error);
        if (!path) return false;
        point.path = std::move(path);
        ++index;
        return true;
    }
    double x = 0.0;
    double y = 0.0;
    // A location takes two words. "tap 10" fails here, as does a pair whose second word is no
    // number; the message quotes the first word in either case.
    if (index + 1 >= words.size() || !parseNumber(words[index], x) || !parseNumber(words[index + 1], y)) {
        error = "\"" + words[index] + "\" does not start a point (X Y or @PATH)";
        return false;
    }
    point.location = fw::Vec2(static_cast<float>(x), static_cast<float>(y));
    index += 2;
    return true;
}

// index moves only on success, so a caller can still report the word it stopped at.
bool parseSeconds(const std::vector<std::string>& words, std::size_t& index, double& seconds,
                  std::string& error) {
    if (index >= words.size() || !parseNumber(words[index], seconds) || seconds < 0.0) {
        error = "a duration in seconds (0 or more) is missing";
        return false;
    }
    ++index;
    return true;
}

bool parseHostEvent(const std::string& word, HostEvent& event) {
    static const std::pair<const char*, HostEvent> kEvents[] = {
        {"rewardVideoSuccess", HostEvent::RewardVideoSuccess},
        {"rewardVideoClose", HostEvent::RewardVideoClose},
        {"rewardVideoCloseComplete", HostEvent::RewardVideoCloseComplete},
        {"bannerSuccess", HostEvent::BannerSuccess},
        {"bannerClose", HostEvent::BannerClose},
    };
    for (const auto& [name, value] : kEvents) {
        if (word == name) {
            event = value;
            return true;
        }
    }
    return false;
}

// Needs at least one word. Branches that write their own error return at once; the others leave
// the helper's result in `parsed`, with the error already set.
bool parseCommand(const std::vector<std::string>& words, ScriptCommand& command, std::string& error) {
    const std::string& verb = words[0];
    std::size_t index = 1;
    bool parsed = true;
    if (verb == "wait") {
        command.kind = ScriptCommandKind::Wait;
        parsed = parseSeconds(words, index, command.seconds, error);
        if (parsed && index < words.size() && (words[index] == "until" || words[index] == "while")) {
            command.condition = words[index] == "until" ? WaitCondition::Until : WaitCondition::While;
            ++index;
            // Checked before parsePoint, which would also take coordinates: ScriptRunner::waitFor
            // uses the path without testing that there is one.
            if (index >= words.size() || words[index][0] != '@') {
                error = "wait S " + words[index - 1] + " takes a node path (@PATH)";
                return false;
            }
            parsed = parsePoint(words, index, command.from, error);
        }
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        command.kind = verb == "tap"    ? ScriptCommandKind::Tap
                       : verb == "down" ? ScriptCommandKind::Down
                       : verb == "move" ? ScriptCommandKind::Move
                                        : ScriptCommandKind::Up;
        parsed = parsePoint(words, index, command.from, error);
    } else if (verb == "drag") {
        command.kind = ScriptCommandKind::Drag;
        // The order of the calls is the order of the words, and the first failure skips the rest.
        // For "drag 10 20 @menu 0.5" the index goes from 1 to 3, 4 and 5.
        parsed = parsePoint(words, index, command.from, error) &&
                 parsePoint(words, index, command.to, error) &&
                 parseSeconds(words, index, command.seconds, error);
    } else if (verb == "key") {
        command.kind = ScriptCommandKind::KeyBack;
        if (index >= words.size() || words[index] != "back") {
            error = "key takes \"back\"";
            return false;
        }
        ++index;
    } else if (verb == "host") {
        command.kind = ScriptCommandKind::Host;
        if (index >= words.size() || !parseHostEvent(words[index], command.event)) {
            error =
                "host takes rewardVideoSuccess, rewardVideoClose, rewardVideoCloseComplete, bannerSuccess or "
                "bannerClose";
            return false;
        }
        ++index;
    } else if (verb == "background" || verb == "foreground") {
        command.kind = verb == "background" ? ScriptCommandKind::Background : ScriptCommandKind::Foreground;
    } else if (verb == "shot" || verb == "dump") {
        command.kind = verb == "shot" ? ScriptCommandKind::Shot : ScriptCommandKind::Dump;
        if (index >= words.size() || !isOutputName(words[index])) {
            error = verb + " takes a name of letters, digits, \"-\", \"_\" and \".\"";
            return false;
        }
        command.name = words[index++];
    } else {
        error = "unknown command \"" + verb + "\"";
        return false;
    }
    if (!parsed) return false;
    // "tap 10 20 30" stops here with "30" unexpected.
    if (index < words.size()) {
        error = "unexpected \"" + words[index] + "\" after " + verb;
        return false;
    }
    return true;
}

} // namespace

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the text's
        // own lines.
        ++number;
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = number;
        std::string reason;
        if (!parseCommand(words, command, reason)) {
            error = "script line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        script.m_commands.push_back(std::move(command));
    }
    // A text without commands gives an empty script, not an error.
    return script;
}

// The runner appends an extension and joins the name to its output directory; with no "/" allowed,
// the file stays directly in that directory.
bool isOutputName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}
