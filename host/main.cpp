/*
 * Starts the host, runs the game in a window or headless, and takes it all down again. runHost
 * works in a fixed order: options, content pack, data directory, output directory, logs, bridge,
 * then the run itself. A step that fails prints its reason and returns before the later ones
 * begin. The data directory may be a temporary one, and much of the order at the end serves to
 * have it removed however the run stops.
 */
#include "HeadlessRun.h"
#include "bridge/GameNatives.h"
#include "common/HostBridge.h"
#include "common/HostClock.h"
#include "common/HostExit.h"
#include "common/HostLog.h"
#include "common/HostOptions.h"
#include "common/ResidentMemory.h"
#include "common/StopSignal.h"
#include "preview/LayoutPreview.h"
#include "services/AppManager.h"
#include "window/WindowHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A variable that is set but empty counts as not set.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// XDG_DATA_HOME wins when it is not empty, then HOME; without either the path is relative to the
// working directory.
std::string getUserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/glimmerova";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/glimmerova";
}

// A fresh temporary directory, removed when the run ends.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmerova-data-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in `pattern`. When it fails the path stays
        // empty, and runHost reports that it has no data directory.
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryDirectory() {
        // The overload with an error code does not throw for a file it cannot remove, as a throw
        // from a destructor would end the program.
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    [[nodiscard]] const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};

// What keeps `directory` from being a content pack: one of the folders the game looks in at start-up is
// missing. "" when it has them all.
std::string findContentProblem(const std::string& directory) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(directory, ignored)) return "no directory \"" + directory + "\"";
    for (const char* folder : {"common", "sound", "particle"})
        if (!std::filesystem::is_directory(std::filesystem::path(directory) / folder, ignored))
            return "\"" + directory + "\" is not a content pack: it has no folder " + folder + "/";
    return {};
}

bool makeDirectory(const std::string& path) {
    std::error_code error;
    // This returns false for a directory that already exists too, so its result says little; what
    // counts is whether the directory is there afterwards.
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

// A pack that does not match its manifest is refused with the list of its problems, unless told otherwise.
bool isContentAccepted(const HostOptions& options) {
    const std::vector<std::string> problems = GameNatives::checkContent(options.contentDirectory);
    if (problems.empty()) return true;
    std::cerr << "glimmerova: the content pack " << options.contentDirectory << " is damaged ("
              << problems.size() << " problem(s)):\n";
    for (const std::string& problem : problems)
        std::cerr << "  " << problem << "\n";
    // The problems are listed before this test, so they are seen even when the run goes ahead.
    if (options.ignoreManifest) {
        std::cerr << "glimmerova: starting anyway (--ignore-manifest)" << std::endl;
        return true;
    }
    std::cerr << "glimmerova: rebuild the target content_pack, or start with --ignore-manifest" << std::endl;
    return false;
}

int runHost(int argc, char** argv) {
    // Looked for before the options are parsed, as the preview takes its own arguments: those
    // after the program's name and "preview".
    if (argc > 1 && std::string(argv[1]) == "preview")
        return runLayoutPreview(argc - 2, argv + 2, GLIMMEROVA_DEFAULT_CONTENT_DIR);
    std::string error;
    std::optional<HostOptions> parsed = parseHostOptions(argc, argv, hasDisplay(), error);
    if (!parsed) return usageError(error);
    HostOptions& options = *parsed;
    if (options.help) {
        std::cout << getHostUsage();
        return 0;
    }
    const bool headless = options.mode == HostMode::Headless;
    // Installed before the temporary directory is made, so that from then on a stop signal lets
    // the run end and clean up.
    installStopSignals();
    HostClock clock;
    HostLog logLines(clock, options.logLevel);

    // A missing default pack is a build that was not done and gets a hint; a bad directory given
    // by the user is a usage error.
    if (options.contentDirectory.empty()) {
        options.contentDirectory = GLIMMEROVA_DEFAULT_CONTENT_DIR;
        if (!std::filesystem::is_directory(options.contentDirectory)) {
            std::cerr << "glimmerova: the content pack " << options.contentDirectory
                      << " is missing; build the target content_pack" << std::endl;
            return kExitFailure;
        }
    } else if (const std::string problem = findContentProblem(options.contentDirectory); !problem.empty()) {
        return usageError("--content: " + problem);
    }
    if (!isContentAccepted(options)) return kExitFailure;

    // Declared before the bridge, so it is destroyed after it: the directory outlives what may
    // still use it. An optional, so that it can also be emptied by hand before the process ends by
    // a signal.
    std::optional<TemporaryDirectory> temporaryData;
    if (options.dataDirectory.empty()) {
        // A headless run starts with empty data each time, while a window run keeps the user's
        // data between runs.
        if (headless) {
            temporaryData.emplace();
            options.dataDirectory = temporaryData->getPath();
        } else {
            options.dataDirectory = getUserDataDirectory();
        }
    }
    if (options.dataDirectory.empty() || !makeDirectory(options.dataDirectory)) {
        std::cerr << "glimmerova: cannot make the data directory " << options.dataDirectory << std::endl;
        return kExitFailure;
    }
    // A headless run gets an output directory in any case, a window run only when a shot or a
    // control file asks for one.
    if (options.outDirectory.empty() && (headless || options.shotAfter || !options.controlFile.empty()))
        options.outDirectory = "out";
    if (!options.outDirectory.empty() && !makeDirectory(options.outDirectory)) {
        std::cerr << "glimmerova: cannot make the output directory " << options.outDirectory << std::endl;
        return kExitFailure;
    }
    // The seed given for the game wins over the monkey's; with neither, std::srand is not called
    // here.
    if (options.seed)
        std::srand(*options.seed);
    else if (options.monkeySeed)
        std::srand(*options.monkeySeed);
    if (!options.catalogueUrl.empty()) AppManager::setCatalogueUrl(options.catalogueUrl);

    HostBridge bridge(clock);
    if (!options.outDirectory.empty()) {
        const std::string calls = options.outDirectory + "/host.jsonl";
        const std::string lines = options.outDirectory + "/log.jsonl";
        // The log lines are opened only if the call log was, so `opened` tells which of the two
        // paths the error should name.
        const bool opened = bridge.openLog(calls);
        if (!opened || !logLines.openFile(lines)) {
            std::cerr << "glimmerova: cannot write " << (opened ? lines : calls) << std::endl;
            return kExitFailure;
        }
    }
    // The missing methods and the answers are set before the bridge is installed, so they hold
    // from the first call on.
    bridge.setMissing(options.missingMethods);
    for (const auto& [method, text] : options.answers)
        bridge.setAnswer(method, text);
    bridge.install();

    int result = 0;
    if (headless) {
        result = runHeadless(options, clock, bridge);
    } else {
        // The window lives in this block only, so it is gone before the bridge is uninstalled.
        WindowHost window(options, clock, bridge);
        result = window.run();
    }
    bridge.uninstall();
    if (getStopSignal() != 0) {
        // endByStopSignal does not return and no destructor runs after it, so the temporary
        // directory has to be removed here.
        temporaryData.reset();
        endByStopSignal();
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    returnLargeBlocksWhenFreed();
    // Caught here so that the temporary data directory goes, as at any other end.
    try {
        // An exception that nobody catches may end the process without unwinding the stack, and
        // then no destructor would run.
        return runHost(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "glimmerova: stopped by an internal error: " << error.what() << std::endl;
        return kExitFailure;
    }
}
