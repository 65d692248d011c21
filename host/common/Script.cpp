/*
 * Turns the text of a runner script into a list of commands and reads such text from a file.
 * Script::parse takes the text line by line, splits each line into words and hands them to
 * parseCommand, which picks the command by its first word. The helpers for points and durations
 * share one index into the words and move it past what they used, so that words left over at the
 * end of a line can be noticed. The first bad line ends the parse, and no commands are returned.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A word of the script as an error message shows it: a line of megabytes is cut short.
std::string quoted(const std::string& word) {
    // Counted in bytes: a word of 40 is shown whole, one of 41 loses its last byte and gets its
    // size added.
    constexpr std::size_t kShown = 40;
    if (word.size() <= kShown) return "\"" + word + "\"";
    return "\"" + word.substr(0, kShown) + "…\" (" + std::to_string(word.size()) + " bytes)";
}

// Closes a file descriptor when it goes.
class FileDescriptor {
public:
    // Takes over the descriptor, which may be the negative result of a failed open; the destructor
    // then has nothing to close.
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // open file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Splits at white space, so no word is ever empty and callers may look at word[0]. "tap 5 6 #
// here" gives tap, 5 and 6; "@a#3" stays one word. A blank line or one with only a comment gives
// no words.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

// True when the whole text is one finite number. strtod stops at the first character it cannot
// use, so "12x" leaves `end` on the x and is refused. Empty text needs its own test, as `end` is
// then at the closing NUL too. "inf", "nan" and an overflowing "1e999" fail isfinite. `value` is
// written even when the result is false.
bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

// Reads a point at words[index], moving index past it.
bool parsePoint(const std::vector<std::string>& words, std::size_t& index, ScriptPoint& point,
                std::string& error) {
    if (index >= words.size()) {
        error = "a point is missing (X Y or @PATH)";
        return false;
    }
    if (words[index][0] == '@') {
        // The path is what follows the "@". `index` moves only once a point has been read, so
        // after a failure it still marks the word at fault.
        auto path = fw::inspect::NodePath::parse(words[index].substr(1), error);
        if (!path) return false;
        point.path = std::move(path);
        ++index;
        return true;
    }
    double x = 0.0;
    double y = 0.0;
    // The test for a second word comes first, so that words[index + 1] is never read past the end.
    if (index + 1 >= words.size() || !parseNumber(words[index], x) || !parseNumber(words[index + 1], y)) {
        error = quoted(words[index]) + " does not start a point (X Y or @PATH)";
        return false;
    }
    point.location = fw::Vec2(static_cast<float>(x), static_cast<float>(y));
    index += 2;
    return true;
}

// Reads a duration from 0 up to and including kMaxScriptSeconds, and moves `index` past it only on
// success.
bool parseSeconds(const std::vector<std::string>& words, std::size_t& index, double& seconds,
                  std::string& error) {
    if (index >= words.size() || !parseNumber(words[index], seconds) || seconds < 0.0) {
        error = "a duration in seconds (0 or more) is missing";
        return false;
    }
    if (seconds > kMaxScriptSeconds) {
        // The cast to long prints the limit as 1000000, without the six decimals std::to_string
        // gives a double.
        error = "a duration of " + quoted(words[index]) + " seconds is longer than " +
                std::to_string(static_cast<long>(kMaxScriptSeconds)) + ", the most a command may take";
        return false;
    }
    ++index;
    return true;
}

// The name must match exactly, case included; `event` is left as it was when none does.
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

// Fills `command` from the words of one line, of which there must be at least one. After a false
// result it may be half filled, and Script::parse drops it.
bool parseCommand(const std::vector<std::string>& words, ScriptCommand& command, std::string& error) {
    const std::string& verb = words[0];
    std::size_t index = 1;
    bool parsed = true;
    if (verb == "wait") {
        command.kind = ScriptCommandKind::Wait;
        parsed = parseSeconds(words, index, command.seconds, error);
        // For "wait 5 until @a" the index goes from 1 to 2 after the seconds, to 3 after "until"
        // and to 4, the number of words, after the path.
        if (parsed && index < words.size() && (words[index] == "until" || words[index] == "while")) {
            command.condition = words[index] == "until" ? WaitCondition::Until : WaitCondition::While;
            ++index;
            // Checked before parsePoint, which would also accept X Y here: a condition needs a
            // node to look for, not a place.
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
        // The parts are read in order, and the && stops at the first that fails, so its error is
        // the one kept. In "drag 1 2 @a 0.5" the index goes 1, 3, 4, 5.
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
        // Checking the name here refuses the script as a whole, before any of its commands is
        // handed out.
        if (index >= words.size() || !isOutputName(words[index])) {
            error = verb + " takes a name of letters, digits, \"-\", \"_\" and \".\"";
            return false;
        }
        command.name = words[index++];
    } else {
        error = "unknown command " + quoted(verb);
        return false;
    }
    // The helper that failed has already set the error; going on would replace it with one about
    // leftover words.
    if (!parsed) return false;
    // "tap 5 6 7" reads its point and stops at index 3, so the 7 is reported.
    if (index < words.size()) {
        error = "unexpected " + quoted(words[index]) + " after " + verb;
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
        // Blank lines and comments count too, so that the number in an error is the line's place
        // in the text.
        ++number;
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        // A new command for each line, so that nothing of the line before shows in the fields this
        // one does not set.
        ScriptCommand command;
        command.line = number;
        std::string reason;
        if (!parseCommand(words, command, reason)) {
            error = "script line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        script.m_commands.push_back(std::move(command));
    }
    return script;
}

// Reads until the end of the input instead of asking for its size first, so a pipe works as well
// as a file. After a failure `text` may hold the part read so far.
bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        error = "cannot read the script \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // A directory can be opened for reading and fails only at the read, so it is told apart here
    // for a clearer message. If fstat itself fails, the reading goes on and reports its own
    // errors.
    if (::fstat(file.get(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "--script: \"" + path + "\" is a directory, not a script file";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        // A signal came before any data did: nothing is lost, so the read is tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = "cannot read the script \"" + path + "\": " + std::strerror(errno);
            return false;
        }
        if (count == 0) return true;
        const std::size_t size = static_cast<std::size_t>(count);
        if (std::memchr(buffer, '\0', size)) {
            error = "--script: \"" + path + "\" is not a text file (it has a NUL byte)";
            return false;
        }
        // Tested before the append, so `text` never grows past the limit; exactly kMaxScriptBytes
        // is still accepted. The shift by 20 turns bytes into MiB, 64 here.
        if (text.size() + size > kMaxScriptBytes) {
            error = "--script: \"" + path + "\" is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                    " MiB, more than a script can be";
            return false;
        }
        text.append(buffer, size);
    }
}

// With no slash allowed and "." and ".." refused, a name stays within the directory it is put in.
// The letters are compared as ASCII ranges, so the locale has no say.
bool isOutputName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}
