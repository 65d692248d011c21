#include "MonkeyPlayer.h"

#include "ResidentMemory.h"
#include "Script.h"
#include "StopSignal.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/image/Texture.h"
#include "fw/inspect/ClassName.h"
#include "fw/inspect/TouchTargets.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/FrameRate.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

constexpr uint64_t kSampleFrames = 10 * fw::kFramesPerSecond;
// A scene change this soon after an action is taken to be its doing.
constexpr uint64_t kCreditFrames = 3 * fw::kFramesPerSecond / 2;
// While seeking, what was tried is tried again after this long.
constexpr uint64_t kRetryFrames = 4 * fw::kFramesPerSecond;

const char* const kHostEvents[] = {"rewardVideoSuccess", "rewardVideoCloseComplete", "rewardVideoClose",
                                   "bannerSuccess", "bannerClose"};
constexpr uint32_t kRewardVideoEvents = 3;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

fw::Rect windowRect() {
    const fw::Size size = fw::Director::getInstance().getWinSize();
    return fw::Rect(0.0f, 0.0f, size.width, size.height);
}

int currentScene() {
    return static_cast<int>(ZelkScreenManager::getInstance()->getCurrentScene());
}

// "(file)" of the node's picture, or of its first child's (a button's image): what tells unnamed buttons
// apart.
std::string pictureOf(const fw::Node& node) {
    const fw::Node* first = node.getChildren().empty() ? nullptr : node.getChildren().front();
    for (const fw::Node* candidate : {&node, first}) {
        const auto* sprite = dynamic_cast<const fw::Sprite*>(candidate);
        if (sprite && sprite->getTexture()) return "(" + sprite->getTexture()->getFileName() + ")";
    }
    return {};
}

// The listener's class and the names from it down to the node (the class for an unnamed one): what stays the
// same when a scene is built again. Unnamed siblings of one class and picture, like a burst of stars, share a
// key.
std::string keyOf(const fw::inspect::TouchTarget& target) {
    std::string path;
    for (const fw::Node* node = target.node; node && node != target.listener; node = node->getParent()) {
        std::string segment = node->getName();
        if (segment.empty() && node->getTag() != -1) segment = "#" + std::to_string(node->getTag());
        if (segment.empty()) segment = ":" + fw::inspect::getClassName(*node) + pictureOf(*node);
        path = "/" + segment + path;
    }
    return fw::inspect::getClassName(*target.listener) + path;
}

// Views find what was touched by name, so a named node is more likely to do something.
bool isNamed(const std::string& key) {
    const std::size_t slash = key.rfind('/');
    return slash != std::string::npos && key[slash + 1] != ':';
}

} // namespace

MonkeyPlayer::MonkeyPlayer(ScriptRunner& runner, HostClock& clock, unsigned seed, std::ostream& log,
                           std::ostream& script)
    : m_runner(runner), m_clock(clock), m_random(seed), m_log(log), m_script(script) {
    m_runner.setFrameObserver([this](double step) { onFrame(step); });
}

int MonkeyPlayer::run(double seconds) {
    m_endFrame = m_clock.getFrame() + static_cast<uint64_t>(fw::wholeFramesIn(seconds));
    sampleMemory();
    noteScene();
    startWandering();
    while (m_clock.getFrame() < m_endFrame && getStopSignal() == 0) {
        const std::vector<fw::inspect::TouchTarget> targets =
            fw::inspect::findTouchTargets(fw::Director::getInstance().getEventDispatcher(), windowRect());
        noteViews(targets);
        if (m_sceneChanged) {
            m_sceneChanged = false;
            startWandering();
        }
        // A way out that did not lead out this time (a pop-up opened instead, or the change was someone
        // else's doing) is no longer trusted.
        if (!m_lastKey.empty() && m_lastScene == m_scene &&
            m_clock.getFrame() - m_lastFrame > kCreditFrames) {
            m_memory[m_scene].exits.erase(m_lastKey);
            m_lastKey.clear();
        }
        if (m_mode == Mode::Wander && m_clock.getFrame() >= m_wanderEnd) {
            m_mode = Mode::Seek;
            m_triedInSeek.clear();
            m_log << line("seek") << ' ' << m_memory[m_scene].exits.size() << '\n';
        }
        const Action action = m_mode == Mode::Wander ? chooseWander(targets) : chooseSeek(targets);
        m_claimedByTarget = false;
        if (!perform(action)) return 3;
        // A tap its view reacted to may be leaving: give the change time to show.
        const int pause = m_claimedByTarget        ? framesBetween(0.5, 0.8)
                          : m_mode == Mode::Wander ? framesBetween(0.1, 0.8)
                                                   : framesBetween(0.1, 0.3);
        if (!waitFrames(pause)) return 3;
    }
    if (m_clock.getFrame() % kSampleFrames != 0) sampleMemory();
    m_log << line("end") << std::endl;
    m_runner.setFrameObserver(nullptr);
    return 0;
}

void MonkeyPlayer::onFrame(double stepSeconds) {
    if (stepSeconds > m_longestStep) {
        m_longestStep = stepSeconds;
        m_longestFrame = m_clock.getFrame();
    }
    noteScene();
    if (m_clock.getFrame() % kSampleFrames == 0) sampleMemory();
}

void MonkeyPlayer::noteScene() {
    const int scene = currentScene();
    if (scene != m_scene) {
        if (!m_lastKey.empty() && m_lastScene == m_scene &&
            m_clock.getFrame() - m_lastFrame <= kCreditFrames) {
            SceneMemory& memory = m_memory[m_scene];
            memory.exits[m_lastKey] = scene;
            memory.duds.erase(m_lastKey);
        }
        m_lastKey.clear();
        m_scene = scene;
        ++m_visits[scene];
        m_sceneChanged = true;
        m_log << line("scene") << ' ' << scene << '\n';
        m_script << "# scene " << scene << " at frame " << m_clock.getFrame() << '\n';
    }
}

void MonkeyPlayer::sampleMemory() {
    m_log << line("rss") << ' ' << number(residentMegabytes()) << ' ' << number(m_longestStep * 1000.0) << ' '
          << m_longestFrame << std::endl;
    m_longestStep = 0.0;
}

void MonkeyPlayer::noteViews(const std::vector<fw::inspect::TouchTarget>& targets) {
    std::set<std::string> shown;
    for (const fw::inspect::TouchTarget& target : targets)
        shown.insert(fw::inspect::getClassName(*target.listener));
    for (const std::string& view : shown)
        if (!m_views.count(view)) m_log << line("view") << ' ' << view << '\n';
    m_views = std::move(shown);
}

void MonkeyPlayer::startWandering() {
    m_mode = Mode::Wander;
    m_wanderEnd = m_clock.getFrame() + static_cast<uint64_t>(framesBetween(4.0, 16.0));
}

MonkeyPlayer::Action MonkeyPlayer::chooseWander(const std::vector<fw::inspect::TouchTarget>& targets) {
    std::vector<const fw::inspect::TouchTarget*> all;
    std::vector<const fw::inspect::TouchTarget*> live;
    const SceneMemory& memory = m_memory[m_scene];
    for (const fw::inspect::TouchTarget& target : targets) {
        all.push_back(&target);
        if (memory.live.count(keyOf(target))) live.push_back(&target);
    }
    const double roll = unit();
    if (roll < 0.15 && !live.empty()) return tapOn(pickTarget(live));
    if (roll < 0.50 && !all.empty()) return tapOn(pickTarget(all));
    if (roll < 0.65) {
        std::string from = randomPoint();
        std::string key = "drag";
        if (!all.empty()) {
            const fw::inspect::TouchTarget& target = pickTarget(all);
            from = tapOn(target).command.substr(5);
            key = keyOf(target);
        }
        return {"drag " + from + " " + randomPoint() + " " + number(framesBetween(0.2, 1.2) / 60.0), key};
    }
    if (roll < 0.70)
        return {"drag " + randomPoint() + " " + randomPoint() + " " + number(framesBetween(0.1, 0.25) / 60.0),
                "swipe"};
    if (roll < 0.75) return {"tap " + randomPoint(), "point"};
    if (roll < 0.79) return {"key back", "back"};
    if (roll < 0.85) return hostEvent(false);
    if (roll < 0.87) return {"background", "", "foreground"};
    return {"wait " + number(framesBetween(0.5, 2.0) / 60.0)};
}

// Known ways out first, towards the scene seen least; then what has not been touched yet, named before
// unnamed; then what the views reacted to without leaving; what no view claimed last.
MonkeyPlayer::Action MonkeyPlayer::chooseSeek(const std::vector<fw::inspect::TouchTarget>& targets) {
    const double roll = unit();
    if (roll < 0.06) return hostEvent(true);
    SceneMemory& memory = m_memory[m_scene];
    const auto backExit = memory.exits.find("back");
    // The back key opens a pop-up in many scenes: only when it left this scene before.
    if (backExit != memory.exits.end() && !isTriedInSeek("back")) {
        m_triedInSeek["back"] = m_clock.getFrame();
        return {"key back", "back"};
    }
    // What stood in the way of the last taps comes first, mostly: it may have nothing that leads on.
    if (m_blocker && std::none_of(targets.begin(), targets.end(), [this](const fw::inspect::TouchTarget& t) {
            return t.listener == m_blocker;
        }))
        m_blocker = nullptr;
    const fw::Node* blocker = unit() < 0.75 ? m_blocker : nullptr;
    const fw::inspect::TouchTarget* best = nullptr;
    int bestVisits = 0;
    std::vector<const fw::inspect::TouchTarget*> tiers[4];
    for (const fw::inspect::TouchTarget& target : targets) {
        const std::string key = keyOf(target);
        if (isTriedInSeek(key) || (blocker && target.listener != blocker)) continue;
        const auto exit = memory.exits.find(key);
        if (exit != memory.exits.end()) {
            const int visits = m_visits[exit->second];
            if (!best || visits < bestVisits) {
                best = &target;
                bestVisits = visits;
            }
        } else if (memory.duds.count(key)) {
            tiers[3].push_back(&target);
        } else if (memory.live.count(key)) {
            tiers[2].push_back(&target);
        } else {
            tiers[isNamed(key) ? 0 : 1].push_back(&target);
        }
    }
    const fw::inspect::TouchTarget* chosen = best && unit() < 0.9 ? best : nullptr;
    for (int tier = 0; tier < 3 && !chosen; ++tier)
        if (!tiers[tier].empty()) chosen = &pickTarget(tiers[tier]);
    if (!chosen) chosen = best;
    if (!chosen && !tiers[3].empty()) chosen = &pickTarget(tiers[3]);
    if (!chosen) {
        m_triedInSeek.clear();
        return {"key back", "back"};
    }
    Action action = tapOn(*chosen);
    m_triedInSeek[action.key] = m_clock.getFrame();
    return action;
}

MonkeyPlayer::Action MonkeyPlayer::tapOn(const fw::inspect::TouchTarget& target) {
    const fw::Rect& box = target.box;
    const double x = box.getMinX() + box.size.width * (0.2 + 0.6 * unit());
    const double y = box.getMinY() + box.size.height * (0.2 + 0.6 * unit());
    Action action("down " + number(x) + " " + number(y), keyOf(target), "up " + number(x) + " " + number(y));
    action.listener = target.listener;
    return action;
}

MonkeyPlayer::Action MonkeyPlayer::hostEvent(bool rewardVideoOnly) {
    const uint32_t count =
        rewardVideoOnly ? kRewardVideoEvents : static_cast<uint32_t>(std::size(kHostEvents));
    return {std::string("host ") + kHostEvents[below(count)]};
}

// One listener's nodes at a time, so that a view with many pictures (or a burst of stars) does not drown the
// others, and a modal pop-up on top gets its share.
const fw::inspect::TouchTarget&
MonkeyPlayer::pickTarget(const std::vector<const fw::inspect::TouchTarget*>& from) {
    std::vector<const fw::Node*> listeners;
    for (const fw::inspect::TouchTarget* target : from)
        if (std::find(listeners.begin(), listeners.end(), target->listener) == listeners.end())
            listeners.push_back(target->listener);
    const fw::Node* listener = listeners[below(static_cast<uint32_t>(listeners.size()))];
    std::vector<const fw::inspect::TouchTarget*> group;
    for (const fw::inspect::TouchTarget* target : from)
        if (target->listener == listener) group.push_back(target);
    return *group[below(static_cast<uint32_t>(group.size()))];
}

bool MonkeyPlayer::perform(const Action& action) {
    if (!action.key.empty()) {
        m_lastKey = action.key;
        m_lastScene = m_scene;
        m_lastFrame = m_clock.getFrame();
    }
    if (!play(action.command)) return false;
    if (action.listener) {
        // The node is not touched: it may be gone after the frame; only its address is compared.
        const std::vector<fw::Node*> claiming =
            fw::Director::getInstance().getEventDispatcher().getNodesClaimingTouch(0);
        SceneMemory& memory = m_memory[m_lastScene];
        if (std::find(claiming.begin(), claiming.end(), action.listener) != claiming.end()) {
            memory.live.insert(action.key);
            m_claimedByTarget = true;
            if (action.listener != m_blocker) m_blocker = nullptr;
        } else if (!claiming.empty()) {
            // Swallowed on the way: the tap says nothing about its target.
            m_blocker = claiming.front();
            m_lastKey.clear();
        } else {
            if (!memory.live.count(action.key) && !memory.exits.count(action.key))
                memory.duds.insert(action.key);
            m_lastKey.clear();
            m_blocker = nullptr;
        }
        return play(action.then);
    }
    if (action.then.empty()) return true;
    return waitFrames(framesBetween(0.5, 2.0)) && play(action.then);
}

// Through the script parser, so that the line written is exactly what ran.
bool MonkeyPlayer::play(const std::string& command) {
    std::string error;
    const std::optional<Script> script = Script::parse(command, error);
    if (!script || script->getCommands().size() != 1) {
        std::cerr << "monkey: cannot play \"" << command << "\": " << error << std::endl;
        return false;
    }
    m_log << line("act") << ' ' << command << '\n';
    m_script << command << '\n';
    return m_runner.runCommand(script->getCommands().front());
}

bool MonkeyPlayer::waitFrames(int frames) {
    const uint64_t left = m_endFrame > m_clock.getFrame() ? m_endFrame - m_clock.getFrame() : 0;
    frames = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames), left));
    if (frames <= 0) return true;
    return play("wait " + number(frames / 60.0));
}

uint32_t MonkeyPlayer::below(uint32_t n) {
    return n == 0 ? 0 : static_cast<uint32_t>(m_random() % n);
}

double MonkeyPlayer::unit() {
    return static_cast<double>(m_random()) / 4294967296.0;
}

int MonkeyPlayer::framesBetween(double low, double high) {
    const int first = fw::wholeFramesIn(low);
    const int last = fw::wholeFramesIn(high);
    return first + static_cast<int>(below(static_cast<uint32_t>(last - first + 1)));
}

std::string MonkeyPlayer::randomPoint() {
    const fw::Rect window = windowRect();
    return number(window.size.width * unit()) + " " + number(window.size.height * unit());
}

bool MonkeyPlayer::isTriedInSeek(const std::string& key) const {
    const auto tried = m_triedInSeek.find(key);
    return tried != m_triedInSeek.end() && m_clock.getFrame() - tried->second < kRetryFrames;
}

std::string MonkeyPlayer::line(const std::string& word) const {
    return std::to_string(m_clock.getFrame()) + " " + word;
}
