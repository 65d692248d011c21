/*
 * Carries a windowless run from parsed options to an exit code. The GL context, the given script,
 * the picture paths, the sound and the random player's files are set up before the game launches,
 * so a failure there ends the run early; the GL renderer and the ScriptRunner need the launched
 * game and come after it. One runner then serves either playMonkey or playScript. The sound, the
 * runner and the random player all share the caller's HostClock, which keeps them on the same
 * frame count.
 */
#include "HeadlessRun.h"

#include "bridge/GameNatives.h"
#include "common/AudioLogBackend.h"
#include "common/GameShutdown.h"
#include "common/HostBridge.h"
#include "common/HostExit.h"
#include "common/Script.h"
#include "fw/audio/AudioEngine.h"
#include "fw/audio/WaveFileAudioBackend.h"
#include "fw/director/Director.h"
#include "fw/inspect/NodePath.h"
#include "fw/render/EglContext.h"
#include "fw/render/GlBackend.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Scene.h"
#include "monkey/MonkeyPlayer.h"
#include "runner/DemoScript.h"
#include "runner/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kMonkeySeconds = 60.0;

// Whether the game shows the consent pop-up: a first start on this data directory.
bool isConsentShowing() {
    // No director, no running scene and no matching node all give false, so the answer means
    // something only once the game has launched.
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    std::string ignored;
    const std::optional<fw::inspect::NodePath> consent = fw::inspect::NodePath::parse(":YinSiView", ignored);
    return scene && consent && consent->find(scene);
}

// The headless GL context when --renderer gl asks for one; false, said on stderr, when none can be had.
bool openGlContext(const HostOptions& options, std::unique_ptr<fw::EglContext>& context) {
    // Software runs succeed with `context` left null, and runHeadless later tests that null to
    // decide whether to start the GL backend.
    if (options.renderer != HostRenderer::Gl) return true;
    std::string problem;
    context = fw::EglContext::createHeadless(problem);
    if (context) return true;
    std::cerr << "glimmerova: --renderer gl: no GL ES context can be had (" << problem
              << "); use --renderer software" << std::endl;
    return false;
}

// A given script is read and checked before the game starts; the demo waits to see which start it meets.
// The exit code when it cannot be read or parsed.
std::optional<int> readGivenScript(const HostOptions& options, std::optional<Script>& script) {
    // An empty result means go on. `script` then tells the two good cases apart: still empty
    // without --script, which playScript takes as a call for the demo, or holding the parsed
    // script.
    if (options.scriptFile.empty()) return std::nullopt;
    std::string text;
    std::string error;
    // A file that cannot be read ends through usageError, one that reads but does not parse with
    // kExitScript, so the exit code separates a wrong path from a wrong script.
    if (!readScriptFile(options.scriptFile, text, error)) return usageError(error);
    script = Script::parse(text, error);
    if (script) return std::nullopt;
    std::cerr << error << std::endl;
    return kExitScript;
}

// Pictures the game saves go to OUT/photos/shot-N.png.
void answerPicturePaths(const std::string& outDirectory, HostBridge& bridge) {
    // The lambda keeps its own copy of the folder name and its own counter, which is why it is
    // mutable. The count rises before use, so the first picture is shot-1.png, and a run that
    // saves no picture creates no folder.
    bridge.setPicturePathSource([photos = outDirectory + "/photos", count = 0]() mutable {
        std::error_code ignored;
        std::filesystem::create_directories(photos, ignored);
        return photos + "/shot-" + std::to_string(++count) + ".png";
    });
}

// Every sound call logged into OUT/audio.jsonl, and mixed into the --audio file when given; false, said on
// stderr, when either cannot be written.
bool installAudio(const HostOptions& options, HostClock& clock) {
    std::unique_ptr<fw::AudioBackend> player;
    if (!options.audioFile.empty()) {
        // The player reads game time through a reference, so the clock must outlive the backend
        // that is handed to the engine below.
        player = fw::WaveFileAudioBackend::open(options.audioFile, [&clock] { return clock.getTime(); });
        if (!player) {
            std::cerr << "glimmerova: --audio: cannot render the sound into " << options.audioFile
                      << std::endl;
            return false;
        }
    }
    auto audio = std::make_unique<AudioLogBackend>(clock, std::move(player));
    if (!audio->openLog(options.outDirectory + "/audio.jsonl")) {
        std::cerr << "glimmerova: cannot write " << options.outDirectory << "/audio.jsonl" << std::endl;
        return false;
    }
    fw::AudioEngine::getInstance().setBackend(std::move(audio));
    return true;
}

void reportMonkeyFiles(const std::string& outDirectory) {
    std::cerr << "glimmerova: cannot write " << outDirectory << "/monkey.log and monkey.script" << std::endl;
}

// The GL backend drawing offscreen into the context; software, said on stderr, when it cannot start.
void startGlRenderer(HostRedraw redraw) {
    fw::Renderer& renderer = fw::Director::getInstance().getRenderer();
    std::unique_ptr<fw::GlBackend> backend = fw::GlBackend::create(fw::GlBackend::FrameTarget::Offscreen);
    if (backend && redraw == HostRedraw::Whole) backend->setRedraw(fw::GlBackend::Redraw::Whole);
    // A null backend is passed on too; the getBackend() test below then tells which way the run
    // will draw.
    renderer.setBackend(std::move(backend));
    if (renderer.getBackend())
        std::cerr << "renderer: " << renderer.getBackend()->describe() << std::endl;
    else
        std::cerr << "glimmerova: the GL renderer could not start; drawing in software" << std::endl;
}

int playMonkey(const HostOptions& options, ScriptRunner& runner, HostClock& clock, std::ofstream& log,
               std::ofstream& script) {
    const fw::Size size = options.getSize();
    // The log opens with what is needed to repeat the run, for example "0 monkey 7 768x1024" for
    // seed 7 at that size.
    log << "0 monkey " << *options.monkeySeed << ' ' << size.width << 'x' << size.height << '\n';
    MonkeyPlayer monkey(runner, clock, *options.monkeySeed, log, script);
    int result = monkey.run(options.duration.value_or(kMonkeySeconds));
    // Closing writes out what is still buffered, so a disk that fills up at the very end still
    // shows in fail(); a test before the close could miss it.
    log.close();
    script.close();
    if (log.fail() || script.fail()) {
        reportMonkeyFiles(options.outDirectory);
        // A failure code from the player itself is kept, and the write error sets the code only
        // when the run had ended with 0.
        if (result == 0) result = kExitFailure;
    }
    return result;
}

int playScript(ScriptRunner& runner, std::optional<Script>& script) {
    // The demo is picked this late because isConsentShowing needs the running scene, which exists
    // only after the launch.
    if (!script) {
        std::string error;
        script =
            Script::parse(getDemoScript(isConsentShowing() ? DemoStart::First : DemoStart::Later), error);
    }
    return script ? runner.run(*script) : kExitScript;
}

} // namespace

int runHeadless(const HostOptions& options, HostClock& clock, HostBridge& bridge) {
    // Made first so that it outlives the game and the GL objects the renderer holds.
    std::unique_ptr<fw::EglContext> glContext;
    if (!openGlContext(options, glContext)) return kExitUsage;
    std::optional<Script> script;
    if (const std::optional<int> failed = readGivenScript(options, script)) return *failed;
    answerPicturePaths(options.outDirectory, bridge);
    if (!installAudio(options, clock)) return kExitFailure;
    std::ofstream monkeyLog;
    std::ofstream monkeyScript;
    if (options.monkeySeed) {
        monkeyLog.open(options.outDirectory + "/monkey.log");
        monkeyScript.open(options.outDirectory + "/monkey.script");
        if (!monkeyLog || !monkeyScript) {
            reportMonkeyFiles(options.outDirectory);
            // gameEnd does not exist yet on this path, so the backend is taken out by hand before
            // returning, while the clock it refers to is still there.
            fw::AudioEngine::getInstance().setBackend(nullptr);
            return kExitFailure;
        }
    }

    // Made before the launch, so its destructor runs on every return below, a failed launch
    // included. Locals are destroyed in reverse order: the runner goes before it, the GL context
    // after it.
    const GameShutdown gameEnd;
    if (!GameNatives::init(options.getSize(), options.getSafeArea(), options.dataDirectory,
                           options.contentDirectory, GameRendering::On)) {
        std::cerr << "glimmerova: the game did not launch" << std::endl;
        return kExitFailure;
    }
    if (glContext) startGlRenderer(options.redraw);
    ScriptRunner runner(clock, options.outDirectory);
    std::ofstream frameTimes;
    if (!options.frameTimesFile.empty()) {
        frameTimes.open(options.frameTimesFile);
        if (!frameTimes) {
            std::cerr << "glimmerova: cannot write " << options.frameTimesFile << std::endl;
            return kExitFailure;
        }
        runner.setFrameTimes(&frameTimes);
    }
    // The seed decides which player runs. parseHostOptions refuses --monkey together with
    // --script, so no given script is passed over here.
    int result = options.monkeySeed ? playMonkey(options, runner, clock, monkeyLog, monkeyScript)
                                    : playScript(runner, script);
    // Same order as for the random player's files: close, then test, and let an earlier failure
    // code stand.
    if (frameTimes.is_open()) {
        frameTimes.close();
        if (frameTimes.fail()) {
            std::cerr << "glimmerova: cannot write " << options.frameTimesFile << std::endl;
            if (result == 0) result = kExitFailure;
        }
    }
    return result;
}
