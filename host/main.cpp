#include "AudioLogBackend.h"
#include "DemoScript.h"
#include "HostBridge.h"
#include "HostClock.h"
#include "HostLog.h"
#include "HostOptions.h"
#include "LayoutPreview.h"
#include "MonkeyPlayer.h"
#include "ResidentMemory.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "StopSignal.h"
#include "WindowHost.h"
#include "bridge/GameNatives.h"
#include "fw/audio/AudioEngine.h"
#include "fw/audio/WaveFileAudioBackend.h"
#include "fw/director/Director.h"
#include "fw/inspect/NodePath.h"
#include "fw/render/EglContext.h"
#include "fw/render/GlBackend.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Scene.h"
#include "services/AppManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitScript = 3;

int usageError(const std::string& message) {
    std::cerr << "glimmerova: " << message << "\n\n" << getHostUsage();
    return kExitUsage;
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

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
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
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
    if (options.ignoreManifest) {
        std::cerr << "glimmerova: starting anyway (--ignore-manifest)" << std::endl;
        return true;
    }
    std::cerr << "glimmerova: rebuild the target content_pack, or start with --ignore-manifest" << std::endl;
    return false;
}

constexpr double kMonkeySeconds = 60.0;

// Whether the game shows the consent pop-up: a first start on this data directory.
bool isConsentShowing() {
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    std::string ignored;
    const std::optional<fw::inspect::NodePath> consent = fw::inspect::NodePath::parse(":YinSiView", ignored);
    return scene && consent && consent->find(scene);
}

int runHeadless(HostOptions& options, HostClock& clock, HostBridge& bridge) {
    // Made first so that it outlives the game and the GL objects the renderer holds.
    std::unique_ptr<fw::EglContext> glContext;
    if (options.renderer == HostRenderer::Gl) {
        std::string problem;
        glContext = fw::EglContext::createHeadless(problem);
        if (!glContext) {
            std::cerr << "glimmerova: --renderer gl: no GL ES context can be had (" << problem
                      << "); use --renderer software" << std::endl;
            return kExitUsage;
        }
    }
    // A given script is read and checked before the game starts; the demo waits to see which start it meets.
    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        std::string text;
        std::string error;
        if (!readScriptFile(options.scriptFile, text, error)) return usageError(error);
        script = Script::parse(text, error);
        if (!script) {
            std::cerr << error << std::endl;
            return kExitScript;
        }
    }

    const std::string photos = options.outDirectory + "/photos";
    int photoCount = 0;
    bridge.setPicturePathSource([photos, &photoCount] {
        makeDirectory(photos);
        return photos + "/shot-" + std::to_string(++photoCount) + ".png";
    });
    std::unique_ptr<fw::AudioBackend> player;
    if (!options.audioFile.empty()) {
        player = fw::WaveFileAudioBackend::open(options.audioFile, [&clock] { return clock.getTime(); });
        if (!player) {
            std::cerr << "glimmerova: --audio: cannot render the sound into " << options.audioFile << std::endl;
            return kExitFailure;
        }
    }
    auto audio = std::make_unique<AudioLogBackend>(clock, std::move(player));
    if (!audio->openLog(options.outDirectory + "/audio.jsonl")) {
        std::cerr << "glimmerova: cannot write " << options.outDirectory << "/audio.jsonl" << std::endl;
        return kExitFailure;
    }
    fw::AudioEngine::getInstance().setBackend(std::move(audio));
    std::ofstream monkeyLog;
    std::ofstream monkeyScript;
    if (options.monkeySeed) {
        monkeyLog.open(options.outDirectory + "/monkey.log");
        monkeyScript.open(options.outDirectory + "/monkey.script");
        if (!monkeyLog || !monkeyScript) {
            std::cerr << "glimmerova: cannot write " << options.outDirectory << "/monkey.log and monkey.script"
                      << std::endl;
            fw::AudioEngine::getInstance().setBackend(nullptr);
            return kExitFailure;
        }
    }

    int result = kExitFailure;
    if (GameNatives::init(options.getSize(), options.getSafeArea(), options.dataDirectory,
                          options.contentDirectory, GameRendering::On)) {
        if (glContext) {
            fw::Renderer& renderer = fw::Director::getInstance().getRenderer();
            std::unique_ptr<fw::GlBackend> backend = fw::GlBackend::create(fw::GlBackend::FrameTarget::Offscreen);
            if (backend && options.redraw == HostRedraw::Whole) backend->setRedraw(fw::GlBackend::Redraw::Whole);
            renderer.setBackend(std::move(backend));
            if (renderer.getBackend())
                std::cerr << "renderer: " << renderer.getBackend()->describe() << std::endl;
            else
                std::cerr << "glimmerova: the GL renderer could not start; drawing in software" << std::endl;
        }
        ScriptRunner runner(clock, options.outDirectory);
        std::ofstream frameTimes;
        if (!options.frameTimesFile.empty()) {
            frameTimes.open(options.frameTimesFile);
            if (!frameTimes) {
                std::cerr << "glimmerova: cannot write " << options.frameTimesFile << std::endl;
                GameNatives::shutdown();
                fw::AudioEngine::getInstance().setBackend(nullptr);
                return kExitFailure;
            }
            runner.setFrameTimes(&frameTimes);
        }
        if (options.monkeySeed) {
            const fw::Size size = options.getSize();
            monkeyLog << "0 monkey " << *options.monkeySeed << ' ' << size.width << 'x' << size.height << '\n';
            MonkeyPlayer monkey(runner, clock, *options.monkeySeed, monkeyLog, monkeyScript);
            result = monkey.run(options.duration.value_or(kMonkeySeconds));
            monkeyLog.close();
            monkeyScript.close();
            if (monkeyLog.fail() || monkeyScript.fail()) {
                std::cerr << "glimmerova: cannot write " << options.outDirectory << "/monkey.log and monkey.script"
                          << std::endl;
                if (result == 0) result = kExitFailure;
            }
        } else {
            if (!script) {
                std::string error;
                script = Script::parse(
                    getDemoScript(isConsentShowing() ? DemoStart::First : DemoStart::Later), error);
            }
            result = script ? runner.run(*script) : kExitScript;
        }
        if (frameTimes.is_open()) {
            frameTimes.close();
            if (frameTimes.fail()) {
                std::cerr << "glimmerova: cannot write " << options.frameTimesFile << std::endl;
                if (result == 0) result = kExitFailure;
            }
        }
    } else {
        std::cerr << "glimmerova: the game did not launch" << std::endl;
    }
    GameNatives::shutdown();
    fw::AudioEngine::getInstance().setBackend(nullptr);
    return result;
}

int runHost(int argc, char** argv) {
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
    installStopSignals();
    HostClock clock;
    HostLog logLines(clock, options.logLevel);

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

    std::optional<TemporaryDirectory> temporaryData;
    if (options.dataDirectory.empty()) {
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
    if (options.outDirectory.empty() && (headless || options.shotAfter || !options.controlFile.empty())) options.outDirectory = "out";
    if (!options.outDirectory.empty() && !makeDirectory(options.outDirectory)) {
        std::cerr << "glimmerova: cannot make the output directory " << options.outDirectory << std::endl;
        return kExitFailure;
    }
    if (options.seed)
        std::srand(*options.seed);
    else if (options.monkeySeed)
        std::srand(*options.monkeySeed);
    if (!options.catalogueUrl.empty()) AppManager::setCatalogueUrl(options.catalogueUrl);

    HostBridge bridge(clock);
    if (!options.outDirectory.empty()) {
        const std::string calls = options.outDirectory + "/host.jsonl";
        const std::string lines = options.outDirectory + "/log.jsonl";
        const bool opened = bridge.openLog(calls);
        if (!opened || !logLines.openFile(lines)) {
            std::cerr << "glimmerova: cannot write " << (opened ? lines : calls) << std::endl;
            return kExitFailure;
        }
    }
    bridge.setMissing(options.missingMethods);
    for (const auto& [method, text] : options.answers)
        bridge.setAnswer(method, text);
    bridge.install();

    int result = 0;
    if (headless) {
        result = runHeadless(options, clock, bridge);
    } else {
        WindowHost window(options, clock, bridge);
        result = window.run();
    }
    bridge.uninstall();
    if (getStopSignal() != 0) {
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
        return runHost(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "glimmerova: stopped by an internal error: " << error.what() << std::endl;
        return kExitFailure;
    }
}
