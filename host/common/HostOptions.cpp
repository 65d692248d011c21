/*
 * Turns argv into a HostOptions, or into nothing plus an error text. parseHostOptions wraps each
 * argument in an OptionArgument and offers it to the readers in turn until one takes or refuses
 * it. A reader writes into the options, or into a ReadState when the result depends on the rest of
 * the command line. After the last argument the mode is settled, then the banner answer, and only
 * then do checkFit and checkModes run, since they weigh options against each other. On a failure
 * the partly filled options are dropped, so readers need not undo what they wrote.
 */
#include "HostOptions.h"

#include "HostBridge.h"
#include "frame/DesignCanvas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// 64 bits on every processor: a 32-bit long cannot hold UINT_MAX, the largest seed.
bool parseInt(const std::string& text, long long low, long long high, long long& value) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // The number must reach the end of the text: "12x" stops at the x and fails. Empty text also
    // stops on a terminator, hence its own test. `value` is written even when the answer is false,
    // so callers use it only after true.
    return !text.empty() && *end == '\0' && errno != ERANGE && value >= low && value <= high;
}

// Whether an http:// or https:// URL names a host, and a port of 1 to 65535 when it gives one; else `problem`
// says what is wrong.
bool hasUrlHost(const std::string& url, std::string& problem) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme + 3;
    // When no path, query or fragment follows, the search gives npos and the oversized count makes
    // substr run to the end of the URL.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // User information goes before the colon is looked for, as it may hold one itself:
    // "user:pw@host:80" becomes "host:80".
    if (const std::size_t user = authority.rfind('@'); user != std::string::npos)
        authority.erase(0, user + 1);
    std::size_t hostEnd = authority.find(':');
    // A bracketed IPv6 address is full of colons, so the port's colon is searched for only from
    // the closing bracket on: in "[::1]:8080" that is position 5, not 1.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        hostEnd = close == std::string::npos ? std::string::npos : authority.find(':', close);
    }
    // Without a port hostEnd is npos and the whole authority is the host. A lone port such as
    // ":80" leaves an empty host and is refused below.
    const std::string host = authority.substr(0, hostEnd);
    if (host.empty() || host == "[]") {
        problem = "has no host";
        return false;
    }
    // A colon with nothing after it is refused too, since parseInt does not accept empty text.
    if (hostEnd != std::string::npos) {
        long long port = 0;
        if (!parseInt(authority.substr(hostEnd + 1), 1, 65535, port)) {
            problem = "has a port that is not 1 to 65535";
            return false;
        }
    }
    return true;
}

// What the game reads from a getBannerHeight answer: its leading whole number, 0 when it has none.
long readBannerAnswer(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Unlike parseInt, this accepts trailing text: "50dp" reads as 50. When strtol converts
    // nothing, `end` stays at the start and the result is 0.
    return end == text.c_str() ? 0 : value;
}

} // namespace

bool parseSize(const std::string& text, fw::Size& size) {
    const std::size_t x = text.find('x');
    long long width = 0;
    long long height = 0;
    // Splits at the first 'x', so "768x1024" gives 768 and 1024, while in "1x2x3" the second part
    // "2x3" is no whole number and fails. `size` is assigned only after both parts pass, so a
    // failure leaves it as it was.
    if (x == std::string::npos || !parseInt(text.substr(0, x), 1, 16384, width) ||
        !parseInt(text.substr(x + 1), 1, 16384, height))
        return false;
    size = fw::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

fw::Size HostOptions::getSize() const {
    // An explicit size wins in both modes. Otherwise the result depends on `mode`, which must
    // therefore be settled before anyone asks.
    if (size) return *size;
    return mode == HostMode::Headless ? fw::Size(kDesignWidth, kDesignHeight) : fw::Size(720, 1280);
}

fw::Rect HostOptions::getSafeArea() const {
    const fw::Size window = getSize();
    // The origin stays at 0,0 and only the height shrinks: 768x1024 with a safeTop of 40 gives a
    // height of 984. checkFit refuses a safeTop that would leave no height.
    return fw::Rect(0, 0, window.width, window.height - static_cast<float>(safeTop));
}

namespace {

// What a reader of a group of options makes of one: NotOurs when it is not in the group, Failed (with the
// error set) when it is but is not well given.
enum class Read { NotOurs, Taken, Failed };

// One option of argv as it is read: its name, and its value given inline (--name=value) or as the next
// argument.
class OptionArgument {
public:
    // `index` is the parsing loop's own counter, held by reference, so that value() can step past
    // an argument it consumes.
    OptionArgument(int argc, char** argv, int& index, std::string& error)
        : m_argc(argc), m_argv(argv), m_index(index), m_error(error), m_name(argv[index]) {
        const std::size_t equals = m_name.find('=');
        // Only the first '=' splits, and only after a leading "--". So
        // --host-answer=getSDPictures=/tmp/a has the name --host-answer and the value
        // getSDPictures=/tmp/a, while "-h=1" stays whole and matches no option.
        if (m_name.rfind("--", 0) == 0 && equals != std::string::npos) {
            m_inlineValue = m_name.substr(equals + 1);
            m_name = m_name.substr(0, equals);
        }
    }

    [[nodiscard]] bool is(const char* name) const { return m_name == name; }
    // The value; false, with the error set, when there is none.
    bool value(std::string& out) {
        // An optional tells "--out=" (given, but empty) from "--out" (take the next argument).
        // Refusing an empty value is left to the reader.
        if (m_inlineValue) {
            out = *m_inlineValue;
            return true;
        }
        if (m_index + 1 >= m_argc) {
            m_error = m_name + " needs a value";
            return false;
        }
        // Advances the loop's index, so the value is not read as an option afterwards. A reader
        // must call this once per option, and only when the option is its own.
        out = m_argv[++m_index];
        return true;
    }
    // False, with the error set, when a flag was given a value.
    bool flag() {
        if (!m_inlineValue) return true;
        m_error = m_name + " takes no value";
        return false;
    }
    // Sets the error to the option's name followed by `rest`.
    Read fail(const std::string& rest) {
        m_error = m_name + rest;
        return Read::Failed;
    }

private:
    int m_argc;
    char** m_argv;
    int& m_index;
    std::string& m_error;
    std::string m_name;
    std::optional<std::string> m_inlineValue;
};

// What reading the command line keeps that the options get only once every argument is read.
struct ReadState {
    // Starts as true when there is no display; --headless can only turn it on, so nothing on the
    // command line asks for a window.
    bool headless = false;
    // Kept as text, both because the bridge's answers are strings and so that checkFit can quote
    // the option that was really given.
    std::optional<std::string> bannerHeight;
    // Tells an explicit "--renderer software" from the default of the same value, which a window
    // replaces with GL.
    bool rendererGiven = false;
};

Read readFlag(OptionArgument& option, HostOptions& options, ReadState& state) {
    // Picks the bool to set, so the rest is the same for each flag. The options have no headless
    // field, which is why that one goes to the state until the mode is chosen.
    bool* set = option.is("--help") || option.is("-h") ? &options.help
                : option.is("--headless")              ? &state.headless
                : option.is("--ignore-manifest")       ? &options.ignoreManifest
                                                       : nullptr;
    if (!set) return Read::NotOurs;
    // Refuses "--headless=0" and the like, rather than letting a given value be ignored.
    if (!option.flag()) return Read::Failed;
    *set = true;
    return Read::Taken;
}

// Directories and files: none may be empty, which would quietly mean the default.
Read readPath(OptionArgument& option, HostOptions& options, ReadState&) {
    // A row ties an option's name to the string member it fills, so another path option needs only
    // another row.
    struct PathOption {
        const char* name;
        std::string HostOptions::*path;
        const char* emptyMessage;
    };
    static const PathOption kPaths[] = {
        {"--data", &HostOptions::dataDirectory, " needs a path, not an empty value"},
        {"--out", &HostOptions::outDirectory, " needs a path, not an empty value"},
        {"--content", &HostOptions::contentDirectory, " needs a path, not an empty value"},
        {"--script", &HostOptions::scriptFile, " needs a path, not an empty value"},
        {"--control", &HostOptions::controlFile, " needs a file name"},
        {"--frame-times", &HostOptions::frameTimesFile, " needs a file name"},
        {"--audio", &HostOptions::audioFile, " needs a file name"},
    };
    for (const PathOption& each : kPaths) {
        if (!option.is(each.name)) continue;
        // The value is read straight into the options. When an option is repeated the last one
        // wins; an empty value ends the parsing, so the blank path is never handed on.
        std::string& path = options.*each.path;
        if (!option.value(path)) return Read::Failed;
        return path.empty() ? option.fail(each.emptyMessage) : Read::Taken;
    }
    return Read::NotOurs;
}

// Whole numbers in a range, each kept where its option says.
Read readWholeNumber(OptionArgument& option, HostOptions& options, ReadState& state) {
    // A row holds the accepted range, both ends included, the wording for the error, and a
    // function that stores the number. The lambdas capture nothing, as they must to convert to
    // plain function pointers.
    struct NumberOption {
        const char* name;
        long long low;
        long long high;
        const char* takes;
        void (*keep)(HostOptions&, ReadState&, long long, const std::string&);
    };
    static const NumberOption kNumbers[] = {
        {"--safe-top", 0, 16384, "a whole number of points",
         [](HostOptions& o, ReadState&, long long n, const std::string&) {
             // The casts in this table lose nothing, because parseInt has already held the number
             // to a range that fits the target type: 16384 and INT_MAX for int, UINT_MAX for
             // unsigned.
             o.safeTop = static_cast<int>(n);
         }},
        {"--seed", 0, UINT_MAX, "a whole number",
         [](HostOptions& o, ReadState&, long long n, const std::string&) {
             o.seed = static_cast<unsigned>(n);
         }},
        {"--monkey", 0, UINT_MAX, "a seed, a whole number",
         [](HostOptions& o, ReadState&, long long n, const std::string&) {
             o.monkeySeed = static_cast<unsigned>(n);
         }},
        {"--banner-height", 0, 16384, "a whole number of points",
         [](HostOptions&, ReadState& s, long long, const std::string& text) { s.bannerHeight = text; }},
        {"--frames", 1, INT_MAX, "a number of frames (1 or more)",
         [](HostOptions& o, ReadState&, long long n, const std::string&) { o.frames = static_cast<int>(n); }},
        {"--shot-after", 1, INT_MAX, "a number of frames (1 or more)",
         [](HostOptions& o, ReadState&, long long n, const std::string&) {
             o.shotAfter = static_cast<int>(n);
         }},
    };
    for (const NumberOption& each : kNumbers) {
        if (!option.is(each.name)) continue;
        std::string text;
        long long number = 0;
        if (!option.value(text)) return Read::Failed;
        // For "--frames 0" this reports: --frames takes a number of frames (1 or more), not "0".
        if (!parseInt(text, each.low, each.high, number))
            return option.fail(std::string(" takes ") + each.takes + ", not \"" + text + "\"");
        each.keep(options, state, number, text);
        return Read::Taken;
    }
    return Read::NotOurs;
}

// One word of a few: the renderer, the redraw and the log level.
Read readChoice(OptionArgument& option, HostOptions& options, ReadState& state) {
    // Ruling out other names first matters twice: no value is consumed for a foreign option, and
    // the final else below can only mean --log-level.
    if (!option.is("--renderer") && !option.is("--redraw") && !option.is("--log-level")) return Read::NotOurs;
    std::string text;
    if (!option.value(text)) return Read::Failed;
    if (option.is("--renderer")) {
        if (text != "gl" && text != "software")
            return option.fail(" takes gl or software, not \"" + text + "\"");
        options.renderer = text == "gl" ? HostRenderer::Gl : HostRenderer::Software;
        // Set for either word, since it records that a choice was made and not which one.
        state.rendererGiven = true;
    } else if (option.is("--redraw")) {
        if (text != "damage" && text != "whole")
            return option.fail(" takes damage or whole, not \"" + text + "\"");
        options.redraw = text == "damage" ? HostRedraw::Damage : HostRedraw::Whole;
    } else {
        const std::optional<fw::LogLevel> level = fw::parseLogLevel(text);
        if (!level) return option.fail(" takes debug, info, warn or error, not \"" + text + "\"");
        options.logLevel = *level;
    }
    return Read::Taken;
}

Read readSize(OptionArgument& option, HostOptions& options, ReadState&) {
    if (!option.is("--size")) return Read::NotOurs;
    std::string text;
    fw::Size size;
    if (!option.value(text)) return Read::Failed;
    // Bounds on the size come from parseSize, so 0x100 and 20000x100 end here as well as text that
    // is not in that form.
    if (!parseSize(text, size)) return option.fail(" takes WxH, e.g. 768x1024, not \"" + text + "\"");
    options.size = size;
    return Read::Taken;
}

Read readDuration(OptionArgument& option, HostOptions& options, ReadState&) {
    if (!option.is("--duration")) return Read::NotOurs;
    std::string text;
    if (!option.value(text)) return Read::Failed;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // Written as !(seconds > 0.0) so that "nan", which strtod accepts, is refused: each comparison
    // with it is false. The upper limit also keeps out "inf".
    if (text.empty() || *end != '\0' || !(seconds > 0.0) || seconds > 1e6)
        return option.fail(" takes a number of seconds (more than 0), not \"" + text + "\"");
    options.duration = seconds;
    return Read::Taken;
}

Read readCatalogue(OptionArgument& option, HostOptions& options, ReadState&) {
    if (!option.is("--catalogue")) return Read::NotOurs;
    std::string& url = options.catalogueUrl;
    if (!option.value(url)) return Read::Failed;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return option.fail(" takes an http:// or https:// base URL, not \"" + url + "\"");
    // Without a host every request would fail, and the catalogue's lines say so only at debug level.
    if (std::string problem; !hasUrlHost(url, problem)) return option.fail(": \"" + url + "\" " + problem);
    return Read::Taken;
}

// What the bridge lacks and what it answers.
Read readHostBridge(OptionArgument& option, HostOptions& options, ReadState&) {
    if (!option.is("--host-missing") && !option.is("--host-answer")) return Read::NotOurs;
    std::string text;
    if (!option.value(text)) return Read::Failed;
    if (option.is("--host-missing")) {
        std::istringstream names(text);
        std::string name;
        // Names gather in a set, so repeating the option adds to the earlier names and duplicates
        // collapse. An empty value yields no name and is accepted.
        while (std::getline(names, name, ',')) {
            if (!HostBridge::isMethod(name))
                return option.fail(": \"" + name + "\" is not a method of the bridge class");
            options.missingMethods.insert(name);
        }
        return Read::Taken;
    }
    // The first '=' ends the name, so the answer itself may contain more of them, or be empty. A
    // repeated name keeps the later answer.
    const std::size_t split = text.find('=');
    const std::string name = text.substr(0, split);
    // Without an '=' the name is the whole text; testing `split` first refuses that case before
    // the name is looked at.
    if (split == std::string::npos || !HostBridge::answersText(name))
        return option.fail(" takes NAME=TEXT for getBannerHeight or getSDPictures, not \"" + text + "\"");
    options.answers[name] = text.substr(split + 1);
    return Read::Taken;
}

// The game's strip is the banner answer plus 15 points plus the safe top: it must leave some of the window,
// whichever option gave the answer.
bool checkFit(const HostOptions& options, const ReadState& state, std::string& error) {
    // Comes first so that the sum below starts from a safe top that is itself inside the window.
    // Needs the final mode, because the default height differs: 1024 headless, 1280 in a window.
    if (options.safeTop >= static_cast<int>(options.getSize().height)) {
        error = "--safe-top must be less than the window height";
        return false;
    }
    const long windowHeight = static_cast<long>(options.getSize().height);
    const auto answer = options.answers.find("getBannerHeight");
    // With no answer set there is nothing to measure here, and the default banner height is not
    // checked.
    if (answer == options.answers.end()) return true;
    const long bannerPoints = readBannerAnswer(answer->second);
    // The comparison is strict, so at least one point remains. With a height of 1024 and no safe
    // top the limit is 1009: an answer of 1008 passes and 1009 fails. It uses the number the game
    // would read, so "1009dp" fails as well.
    if (bannerPoints < windowHeight - 15 - options.safeTop) return true;
    // --banner-height overrides a --host-answer for the same method, so when it was given it is
    // the one to blame.
    const std::string given = state.bannerHeight ? "--banner-height " + *state.bannerHeight
                                                 : "--host-answer getBannerHeight=" + answer->second;
    error = given + " does not fit: the game's banner strip (" + std::to_string(bannerPoints) +
            " + 15 points + the safe top " + std::to_string(options.safeTop) +
            ") must be lower than the window (" + std::to_string(windowHeight) + " points)";
    return false;
}

// Options that belong to one mode, or exclude each other.
bool checkModes(const HostOptions& options, std::string& error) {
    const bool window = options.mode == HostMode::Window;
    // Equal numbers are fine, as the shot then falls on the last frame. This runs before the mode
    // rules, so a headless run with both options out of order hears of the order first.
    if (options.frames && options.shotAfter && *options.shotAfter > *options.frames) {
        error = "--shot-after " + std::to_string(*options.shotAfter) +
                " comes after the last frame (--frames " + std::to_string(*options.frames) +
                "): the shot would never be written";
        return false;
    }
    // Each row pairs a condition that must not hold with its message. The conditions are worked
    // out from the options at each call, so this array cannot be static like the readers' tables.
    // Seeds and counts are tested for being given, not for their value: --monkey 0 counts as
    // given.
    const std::pair<bool, const char*> rules[] = {
        {!window && (options.frames || options.shotAfter || !options.controlFile.empty()),
         "--frames, --shot-after and --control belong to the window mode"},
        {window && !options.scriptFile.empty(), "--script needs --headless"},
        {window && options.monkeySeed, "--monkey needs --headless"},
        {options.monkeySeed && !options.scriptFile.empty(), "--monkey and --script cannot be given together"},
        {options.duration && !options.monkeySeed, "--duration belongs to --monkey"},
        {window && !options.frameTimesFile.empty(), "--frame-times needs --headless"},
        {window && !options.audioFile.empty(),
         "--audio needs --headless (the window plays its sounds aloud)"},
    };
    // The first broken rule in table order is the one reported; later ones surface only once it is
    // resolved.
    for (const auto& [broken, message] : rules)
        if (broken) {
            error = message;
            return false;
        }
    return true;
}

} // namespace

std::optional<HostOptions> parseHostOptions(int argc, char** argv, bool hasDisplay, std::string& error) {
    using Reader = Read (*)(OptionArgument&, HostOptions&, ReadState&);
    // A reader must return NotOurs before touching the index or the error, or the next one would
    // see a changed argument. Their order does not matter as long as no two claim the same name.
    static const Reader kReaders[] = {readFlag, readPath,     readWholeNumber, readChoice,
                                      readSize, readDuration, readCatalogue,   readHostBridge};
    HostOptions options;
    ReadState state;
    state.headless = !hasDisplay;
    // argv[0] is the program's name, so reading starts at 1. The readers move `i` on when a value
    // sits in the next argument: "--size 768x1024" uses up two.
    for (int i = 1; i < argc; ++i) {
        OptionArgument option(argc, argv, i, error);
        Read read = Read::NotOurs;
        for (Reader reader : kReaders)
            if ((read = reader(option, options, state)) != Read::NotOurs) break;
        // The reader has already set `error` through the OptionArgument.
        if (read == Read::Failed) return std::nullopt;
        if (read == Read::NotOurs) {
            // Quotes the argument as typed, any "=value" included. A bare word that is not the
            // value of an option ends here too.
            error = "unknown option \"" + std::string(argv[i]) + "\"";
            return std::nullopt;
        }
    }
    // From here on the order counts: getSize() depends on the mode, and checkFit looks for the
    // banner height among the answers.
    options.mode = state.headless ? HostMode::Headless : HostMode::Window;
    // Done after the loop, so --banner-height wins over --host-answer getBannerHeight=T whichever
    // came first.
    if (state.bannerHeight) options.answers["getBannerHeight"] = *state.bannerHeight;
    // These checks apply to --help as well: help is only a flag in the result, and a bad
    // combination beside it still gives an error.
    if (!checkFit(options, state, error) || !checkModes(options, error)) return std::nullopt;
    // The window draws with GL unless told otherwise; headless runs keep the software pixels.
    if (options.mode == HostMode::Window && !state.rendererGiven) options.renderer = HostRenderer::Gl;
    return options;
}

// Returns a string literal, so the pointer stays valid for the whole run and is not to be freed.
// The text is kept by hand: a change to a range, default or option name in the readers or in
// getSize() has to be repeated here.
const char* getHostUsage() {
    return R"(usage: glimmerova [options]
       glimmerova preview LAYOUT... --out FILE.png [--size WxH] (glimmerova preview --help)
Plays the game in a window, or (with --headless, or without a display) runs a script and writes
screenshots, scene dumps and logs.

  --headless             run without a window
  --size WxH             window size (768x1024 headless, 720x1280 in a window)
  --safe-top N           points at the top hidden by a notch (0)
  --data DIR             data directory with the settings store (headless: a fresh temporary one;
                         window: $XDG_DATA_HOME/glimmerova)
  --content DIR          content pack (the one of the build)
  --ignore-manifest      start even when files of the pack are missing or damaged
  --out DIR              output directory (headless: ./out; window: logs only when given)
  --script FILE          headless script (the built-in demo when not given)
  --renderer gl|software  draw with GL ES or in software. Window: gl by default (software, with one
                         log line, when GL cannot start). Headless: software by default; gl draws
                         through EGL (Mesa), the line renderer: VERSION (RENDERER) goes to standard error, and
                         the run ends with exit code 2 when no GL can be had
  --redraw damage|whole  headless GL: redraw only what changed since the last frame (damage, the
                         default), or every frame whole as on a phone's surface (benchmarks)
  --frame-times FILE     headless: write each frame's scene, step and draw times (ms), resident memory
                         (MB) and, with GL, its draw calls, bytes uploaded and state changes to FILE
  --audio FILE.wav       headless: mix the game's sounds with the library's own player into a 16-bit
                         stereo 44.1 kHz WAV file, in step with game time (audio.jsonl is written as ever)
  --monkey SEED          headless: a seeded random player instead of a script; writes OUT/monkey.log and
                         OUT/monkey.script (also seeds rand() unless --seed is given)
  --duration S           how long the random player plays, in seconds of game time (60)
  --catalogue URL        base URL of the cross-promotion catalogue server (the build's setting)
  --log-level L          the least level of log lines shown on stderr: debug, info, warn or error (info);
                         OUT/log.jsonl gets every line
  --seed N               seeds rand()
  --banner-height N      what getBannerHeight answers (50)
  --host-missing A,B     bridge methods the game does not find
  --host-answer NAME=T   what getBannerHeight or getSDPictures answers
  --frames N             window: end after N frames
  --shot-after N         window: write OUT/window.png after N frames
  --control FILE         window: answer a driver's commands read from FILE (a FIFO or a growing file)
                         into OUT/control.txt (docs/runner.md)
Exit codes: 0 done, 1 the game could not start (or the pack is damaged), 2 usage error, 3 script error.
)";
}
