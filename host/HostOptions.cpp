/*
 * Turns the command line into a HostOptions, or into one error message and no options.
 * parseHostOptions first reads the arguments one by one, checking each value on its own, and only
 * then settles the mode and checks the options against each other, so their order on the command
 * line rarely matters. getSize and getSafeArea derive the window from the finished options, and
 * the cross checks use getSize too, which is why the mode must be set before them. getHostUsage
 * holds the help text.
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
    // strtoll sets errno only on overflow, so it is cleared first or an older error would count.
    // `end` must reach the terminator, which refuses "12x"; the empty text needs its own test
    // because there `end` is at the terminator already. `value` is written even when the result is
    // false.
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno != ERANGE && value >= low && value <= high;
}

// Whether an http:// or https:// URL names a host, and a port of 1 to 65535 when it gives one; else `problem`
// says what is wrong.
bool hasUrlHost(const std::string& url, std::string& problem) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme + 3;
    // With no path, query or fragment the search gives npos, and the huge length that results
    // makes substr take the rest of the URL.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (const std::size_t user = authority.rfind('@'); user != std::string::npos)
        authority.erase(0, user + 1);
    std::size_t hostEnd = authority.find(':');
    // A bracketed IPv6 address has colons of its own, so the port's colon is looked for only after
    // the closing bracket.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        hostEnd = close == std::string::npos ? std::string::npos : authority.find(':', close);
    }
    const std::string host = authority.substr(0, hostEnd);
    if (host.empty() || host == "[]") {
        problem = "has no host";
        return false;
    }
    // A colon with nothing after it also lands here, and parseInt refuses the empty port.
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
    // Unlike parseInt this accepts trailing text: "50px" gives 50 and "abc" gives 0. The fit check
    // in parseHostOptions thus measures the same number the game will use.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : value;
}

} // namespace

bool parseSize(const std::string& text, fw::Size& size) {
    // Splits at the first x, so "768x1024x2" fails on its second half "1024x2". `size` is written
    // only on success, and both sides must be 1 to 16384.
    const std::size_t x = text.find('x');
    long long width = 0;
    long long height = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), 1, 16384, width) ||
        !parseInt(text.substr(x + 1), 1, 16384, height))
        return false;
    size = fw::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

fw::Size HostOptions::getSize() const {
    // A size given with --size wins in both modes; otherwise the answer depends on `mode`, so it
    // is final only once the mode is.
    if (size) return *size;
    return mode == HostMode::Headless ? fw::Size(kDesignWidth, kDesignHeight) : fw::Size(720, 1280);
}

// The hidden strip comes off the height while the origin stays at 0, 0: a 768x1024 window with a
// safe top of 40 gives 768x984.
fw::Rect HostOptions::getSafeArea() const {
    const fw::Size window = getSize();
    return fw::Rect(0, 0, window.width, window.height - static_cast<float>(safeTop));
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, bool hasDisplay, std::string& error) {
    HostOptions options;
    // A missing display forces headless mode, and --headless can only switch it on; no option asks
    // for the window.
    bool headless = !hasDisplay;
    // Held apart until the loop is over, so that --banner-height wins over --host-answer
    // getBannerHeight=... in whichever order they come.
    std::optional<std::string> bannerHeight;
    // Tells an explicit --renderer software from the default, which the window mode replaces with
    // GL at the end.
    bool rendererGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::optional<std::string> inlineValue;
        const std::size_t equals = option.find('=');
        // Only the first equals sign splits, so "--host-answer=getBannerHeight=80" becomes the
        // option --host-answer with the value "getBannerHeight=80". Arguments that do not start
        // with two dashes are left whole.
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        // Takes the part after the equals sign if there is one, even an empty one, else the next
        // argument whatever it looks like: "--out --headless" names a directory "--headless".
        // Advancing `i` keeps the loop from reading that value as an option.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Refuses forms such as "--headless=no", which would otherwise switch the option on.
        auto flag = [&] {
            if (!inlineValue) return true;
            error = option + " takes no value";
            return false;
        };
        std::string text;
        long long number = 0;
        if (option == "--help" || option == "-h") {
            if (!flag()) return std::nullopt;
            // Parsing goes on after this, so a mistake elsewhere on the command line is still
            // reported instead of the help being asked for.
            options.help = true;
        } else if (option == "--headless") {
            if (!flag()) return std::nullopt;
            headless = true;
        } else if (option == "--ignore-manifest") {
            if (!flag()) return std::nullopt;
            options.ignoreManifest = true;
        } else if (option == "--size") {
            fw::Size size;
            if (!value(text)) return std::nullopt;
            if (!parseSize(text, size)) {
                error = "--size takes WxH, e.g. 768x1024, not \"" + text + "\"";
                return std::nullopt;
            }
            options.size = size;
        } else if (option == "--safe-top") {
            if (!value(text)) return std::nullopt;
            if (!parseInt(text, 0, 16384, number)) {
                error = "--safe-top takes a whole number of points, not \"" + text + "\"";
                return std::nullopt;
            }
            options.safeTop = static_cast<int>(number);
        } else if (option == "--data" || option == "--out" || option == "--content" || option == "--script") {
            // `path` refers to the chosen field itself, so value() writes straight into the
            // options. A new path option needs a place both in the condition above and in this
            // chain, whose last branch catches the rest.
            std::string& path = option == "--data"      ? options.dataDirectory
                                : option == "--out"     ? options.outDirectory
                                : option == "--content" ? options.contentDirectory
                                                        : options.scriptFile;
            if (!value(path)) return std::nullopt;
            // An empty path would quietly mean the default.
            if (path.empty()) {
                error = option + " needs a path, not an empty value";
                return std::nullopt;
            }
        } else if (option == "--control") {
            if (!value(options.controlFile)) return std::nullopt;
            if (options.controlFile.empty()) {
                error = "--control needs a file name";
                return std::nullopt;
            }
        } else if (option == "--renderer") {
            if (!value(text)) return std::nullopt;
            if (text == "gl") {
                options.renderer = HostRenderer::Gl;
            } else if (text == "software") {
                options.renderer = HostRenderer::Software;
            } else {
                error = "--renderer takes gl or software, not \"" + text + "\"";
                return std::nullopt;
            }
            rendererGiven = true;
        } else if (option == "--redraw") {
            if (!value(text)) return std::nullopt;
            if (text == "damage") {
                options.redraw = HostRedraw::Damage;
            } else if (text == "whole") {
                options.redraw = HostRedraw::Whole;
            } else {
                error = "--redraw takes damage or whole, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (option == "--frame-times" || option == "--audio") {
            std::string& file = option == "--audio" ? options.audioFile : options.frameTimesFile;
            if (!value(file)) return std::nullopt;
            if (file.empty()) {
                error = option + " needs a file name";
                return std::nullopt;
            }
        } else if (option == "--catalogue") {
            if (!value(options.catalogueUrl)) return std::nullopt;
            // The prefix test is case-sensitive and has to come first, because hasUrlHost relies
            // on finding "://".
            if (options.catalogueUrl.rfind("http://", 0) != 0 && options.catalogueUrl.rfind("https://", 0) != 0) {
                error = "--catalogue takes an http:// or https:// base URL, not \"" + options.catalogueUrl + "\"";
                return std::nullopt;
            }
            // Without a host every request would fail, and the catalogue's lines say so only at debug level.
            if (std::string problem; !hasUrlHost(options.catalogueUrl, problem)) {
                error = "--catalogue: \"" + options.catalogueUrl + "\" " + problem;
                return std::nullopt;
            }
        } else if (option == "--log-level") {
            if (!value(text)) return std::nullopt;
            const std::optional<fw::LogLevel> level = fw::parseLogLevel(text);
            if (!level) {
                error = "--log-level takes debug, info, warn or error, not \"" + text + "\"";
                return std::nullopt;
            }
            options.logLevel = *level;
        } else if (option == "--seed") {
            if (!value(text)) return std::nullopt;
            // The upper limit is what makes the cast below lossless: 4294967295 passes where
            // unsigned has 32 bits, and 4294967296 is refused.
            if (!parseInt(text, 0, UINT_MAX, number)) {
                error = "--seed takes a whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = static_cast<unsigned>(number);
        } else if (option == "--monkey") {
            if (!value(text)) return std::nullopt;
            if (!parseInt(text, 0, UINT_MAX, number)) {
                error = "--monkey takes a seed, a whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            options.monkeySeed = static_cast<unsigned>(number);
        } else if (option == "--duration") {
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // The comparison is written as a negation so that "nan", which strtod accepts, fails
            // it; "inf" is stopped by the upper limit of a million seconds.
            if (text.empty() || *end != '\0' || !(seconds > 0.0) || seconds > 1e6) {
                error = "--duration takes a number of seconds (more than 0), not \"" + text + "\"";
                return std::nullopt;
            }
            options.duration = seconds;
        } else if (option == "--banner-height") {
            if (!value(text)) return std::nullopt;
            if (!parseInt(text, 0, 16384, number)) {
                error = "--banner-height takes a whole number of points, not \"" + text + "\"";
                return std::nullopt;
            }
            // The text is kept rather than the number, because the bridge's answers are stored as
            // text.
            bannerHeight = text;
        } else if (option == "--host-missing") {
            if (!value(text)) return std::nullopt;
            std::istringstream names(text);
            std::string name;
            // Names are split at commas with no trimming, so "A, B" looks up " B" with its space.
            // A comma at the very end adds no name, and an empty value names no method at all.
            while (std::getline(names, name, ',')) {
                if (!HostBridge::isMethod(name)) {
                    error = "--host-missing: \"" + name + "\" is not a method of the bridge class";
                    return std::nullopt;
                }
                options.missingMethods.insert(name);
            }
        } else if (option == "--host-answer") {
            if (!value(text)) return std::nullopt;
            // The answer may itself hold equals signs, or be empty as in "getSDPictures=". Without
            // any equals sign `name` becomes the whole text, and the npos test below refuses it. A
            // second answer for the same name replaces the first.
            const std::size_t split = text.find('=');
            const std::string name = text.substr(0, split);
            if (split == std::string::npos || !HostBridge::answersText(name)) {
                error = "--host-answer takes NAME=TEXT for getBannerHeight or getSDPictures, not \"" + text +
                        "\"";
                return std::nullopt;
            }
            options.answers[name] = text.substr(split + 1);
        } else if (option == "--frames" || option == "--shot-after") {
            if (!value(text)) return std::nullopt;
            if (!parseInt(text, 1, INT_MAX, number)) {
                error = option + " takes a number of frames (1 or more), not \"" + text + "\"";
                return std::nullopt;
            }
            (option == "--frames" ? options.frames : options.shotAfter) = static_cast<int>(number);
        } else {
            // Quotes the argument as typed, with its "=value" part, which `option` has lost by
            // now.
            error = "unknown option \"" + std::string(argv[i]) + "\"";
            return std::nullopt;
        }
    }
    // Everything from here on needs the whole command line: the mode decides the default size, and
    // the checks below compare options that may have come in any order.
    options.mode = headless ? HostMode::Headless : HostMode::Window;
    if (bannerHeight) options.answers["getBannerHeight"] = *bannerHeight;
    // Keeps the height of getSafeArea above zero; a safe top equal to the window height is already
    // refused.
    if (options.safeTop >= static_cast<int>(options.getSize().height)) {
        error = "--safe-top must be less than the window height";
        return std::nullopt;
    }
    // The game's strip is the answer plus 15 points plus the safe top; it must leave some of the window,
    // whichever option gave the answer.
    const long windowHeight = static_cast<long>(options.getSize().height);
    // Without an answer given on the command line there is nothing to compare, and the check is
    // skipped.
    if (const auto answer = options.answers.find("getBannerHeight"); answer != options.answers.end()) {
        const long bannerPoints = readBannerAnswer(answer->second);
        // In a 720x1280 window with a safe top of 40 the limit is 1280 - 15 - 40 = 1225: an answer
        // of 1224 passes and 1225 is refused.
        if (bannerPoints >= windowHeight - 15 - options.safeTop) {
            // Names the option whose value was really used, which is --banner-height when both
            // were given.
            const std::string given = bannerHeight ? "--banner-height " + *bannerHeight
                                                   : "--host-answer getBannerHeight=" + answer->second;
            error = given + " does not fit: the game's banner strip (" + std::to_string(bannerPoints) +
                    " + 15 points + the safe top " + std::to_string(options.safeTop) +
                    ") must be lower than the window (" + std::to_string(windowHeight) + " points)";
            return std::nullopt;
        }
    }
    // Equal numbers are allowed, since the shot then falls on the last frame.
    if (options.frames && options.shotAfter && *options.shotAfter > *options.frames) {
        error = "--shot-after " + std::to_string(*options.shotAfter) +
                " comes after the last frame (--frames " + std::to_string(*options.frames) +
                "): the shot would never be written";
        return std::nullopt;
    }
    // The checks from here to the end refuse an option that the chosen mode would have no use for,
    // rather than dropping it silently. Without a display the mode is headless, so --frames is
    // refused there even when --headless was not typed.
    if (options.mode == HostMode::Headless && (options.frames || options.shotAfter || !options.controlFile.empty())) {
        error = "--frames, --shot-after and --control belong to the window mode";
        return std::nullopt;
    }
    if (options.mode == HostMode::Window && !options.scriptFile.empty()) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    if (options.monkeySeed && options.mode == HostMode::Window) {
        error = "--monkey needs --headless";
        return std::nullopt;
    }
    // Each of the two would drive the whole run, and runHeadless plays just one of them.
    if (options.monkeySeed && !options.scriptFile.empty()) {
        error = "--monkey and --script cannot be given together";
        return std::nullopt;
    }
    // `duration` stays unset when not given, and the headless run then falls back on its own
    // default length.
    if (options.duration && !options.monkeySeed) {
        error = "--duration belongs to --monkey";
        return std::nullopt;
    }
    // The window draws with GL unless told otherwise; headless runs keep the software pixels.
    if (options.mode == HostMode::Window && !rendererGiven) options.renderer = HostRenderer::Gl;
    if (options.mode == HostMode::Window && !options.frameTimesFile.empty()) {
        error = "--frame-times needs --headless";
        return std::nullopt;
    }
    if (options.mode == HostMode::Window && !options.audioFile.empty()) {
        error = "--audio needs --headless (the window plays its sounds aloud)";
        return std::nullopt;
    }
    return options;
}

// The defaults in this text are written by hand and not taken from the code, so a change to
// getSize, to the default play time or to an option's range has to be repeated here. The raw
// string prints its line breaks and spaces exactly as they stand.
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
