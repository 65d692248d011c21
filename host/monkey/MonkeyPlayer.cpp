#include "MonkeyPlayer.h"

#include "common/ResidentMemory.h"
#include "common/Script.h"
#include "common/StopSignal.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/inspect/ClassName.h"
#include "fw/inspect/TouchTargets.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/FrameRate.h"
#include "fw/ui/Menu.h"
#include "runner/MemoryParts.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// Memory is sampled every 10 s, more often in a short run so that it has samples after its first visits:
// some 30 in the run, at least a second apart.
constexpr uint64_t kSampleFrames = 10 * fw::kFramesPerSecond;
constexpr uint64_t kSamplesPerRun = 30;
// A scene change this soon after an action is taken to be its doing.
constexpr uint64_t kCreditFrames = 3 * fw::kFramesPerSecond / 2;
// A seek explores for ways on not known yet only this long; then it takes a known way out.
constexpr uint64_t kExploreFrames = 4 * fw::kFramesPerSecond;
// While seeking, what was tried is tried again after this long.
constexpr uint64_t kRetryFrames = 4 * fw::kFramesPerSecond;
// How long after a tap its view claimed the view may still be busy with it.
constexpr uint64_t kBusyFrames = 2 * fw::kFramesPerSecond;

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

// Pop-ups name their way out so.
bool isNamedClose(const std::string& key) {
    return isNamed(key) && key.find("close", key.rfind('/')) != std::string::npos;
}

} // namespace

MonkeyPlayer::MonkeyPlayer(ScriptRunner& runner, HostClock& clock, unsigned seed, std::ostream& log,
                           std::ostream& script)
    : m_runner(runner), m_clock(clock), m_random(seed), m_log(log), m_script(script) {
    m_runner.setFrameObserver([this](double step) { onFrame(step); });
}

int MonkeyPlayer::run(double seconds) {
    const uint64_t frames = static_cast<uint64_t>(fw::wholeFramesIn(seconds));
    m_endFrame = m_clock.getFrame() + frames;
    m_sampleFrames = std::clamp<uint64_t>(frames / kSamplesPerRun, fw::kFramesPerSecond, kSampleFrames);
    sampleMemory();
    noteScene();
    startWandering();
    while (m_clock.getFrame() < m_endFrame && getStopSignal() == 0) {
        const std::vector<fw::inspect::TouchTarget> targets =
            fw::inspect::findTouchTargets(fw::Director::getInstance().getEventDispatcher(), windowRect());
        noteViews(targets);
        learnFromWatch();
        if (m_sceneChanged) {
            m_sceneChanged = false;
            startWandering();
        }
        // A way out that did not lead out this time (a pop-up opened instead, or the change was someone
        // else's doing) is no longer trusted.
        if (!m_lastKey.empty() && m_clock.getFrame() - m_lastFrame > kCreditFrames) forgetFailedExit();
        if (m_mode == Mode::Wander && m_clock.getFrame() >= m_wanderEnd) {
            m_mode = Mode::Seek;
            m_seekStart = m_clock.getFrame();
            m_triedInSeek.clear();
            m_log << line("seek") << ' ' << m_memory[m_scene].exits.size() << '\n';
        }
        const Action action = m_mode == Mode::Wander ? chooseWander(targets) : chooseSeek(targets);
        m_tookCredit = false;
        if (!perform(action)) return 3;
        // What a view may have reacted to may be leaving (a step bounces before it goes): give the change
        // time to show, so that the next action does not take the credit.
        const int pause =
            m_tookCredit ? framesBetween(1.0, 1.3) : framesBetween(0.1, m_mode == Mode::Wander ? 0.8 : 0.3);
        if (!waitFrames(pause)) return 3;
    }
    if (m_clock.getFrame() % m_sampleFrames != 0) sampleMemory();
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
    if (m_clock.getFrame() % m_sampleFrames == 0) sampleMemory();
}

void MonkeyPlayer::noteScene() {
    const int scene = currentScene();
    if (scene != m_scene) {
        if (!m_lastKey.empty() && m_lastScene == m_scene &&
            m_clock.getFrame() - m_lastFrame <= kCreditFrames) {
            SceneMemory& memory = m_memory[m_scene];
            if (memory.exits[m_lastKey] != scene)
                m_log << line("learn") << ' ' << m_lastKey << " leads to " << scene << '\n';
            memory.exits[m_lastKey] = scene;
            m_exitsAnywhere.insert(m_lastKey);
            memory.duds.erase(m_lastKey);
            m_openers.erase(m_lastKey);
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
    // What the game holds beyond its two caches, which fill and empty with the scenes shown up to their
    // budgets: a leak shows here.
    double held = heapInUseMegabytes();
    if (fw::Director* director = fw::Director::getInstanceIfExists())
        held -=
            double(director->getRenderer().getCacheBytes() + director->getTextureCache().getTextureBytes()) /
            double(1 << 20);
    m_log << line("rss") << ' ' << number(residentMegabytes()) << ' ' << number(m_longestStep * 1000.0) << ' '
          << m_longestFrame << ' ' << number(held) << MemoryParts::measure() << std::endl;
    m_longestStep = 0.0;
}

void MonkeyPlayer::noteViews(const std::vector<fw::inspect::TouchTarget>& targets) {
    std::set<std::string> shown;
    m_listeners.clear();
    m_keys.clear();
    for (const fw::inspect::TouchTarget& target : targets) {
        m_keys.insert(keyOf(target));
        const std::string view = fw::inspect::getClassName(*target.listener);
        shown.insert(view);
        if (m_listeners.empty() || m_listeners.back().node != target.listener)
            m_listeners.push_back({target.listener, view});
    }
    for (const std::string& view : shown)
        if (!m_views.count(view)) m_log << line("view") << ' ' << view << '\n';
    m_views = std::move(shown);
}

void MonkeyPlayer::watch(const std::string& key) {
    m_watch.key = key;
    m_watch.scene = m_scene;
    m_watch.frame = m_clock.getFrame();
    const Listener* popup = popupOnTop();
    m_watch.popup = popup ? popup->view : std::string();
    m_watch.viewsBefore = m_views;
    m_watch.keysBefore = m_keys;
}

// Whole classes are compared: a pop-up that went is one no longer on screen, one that came is one that was
// not there before.
void MonkeyPlayer::learnFromWatch() {
    if (m_watch.key.empty()) return;
    if (m_watch.scene != m_scene) {
        m_watch.key.clear();
        return;
    }
    if (!m_watch.popup.empty() && !m_views.count(m_watch.popup)) {
        if (m_closers[m_watch.popup].insert(m_watch.key).second)
            m_log << line("learn") << ' ' << m_watch.key << " closes " << m_watch.popup << '\n';
        m_watch.key.clear();
        return;
    }
    SceneMemory& memory = m_memory[m_scene];
    for (const auto& [key, scene] : memory.exits) {
        if (!m_keys.count(key) || m_watch.keysBefore.count(key)) continue;
        if (memory.revealers.insert(m_watch.key).second)
            m_log << line("learn") << ' ' << m_watch.key << " shows " << key << '\n';
        m_watch.key.clear();
        return;
    }
    for (const std::string& view : m_views) {
        if (m_watch.viewsBefore.count(view)) continue;
        if (!memory.exits.count(m_watch.key) && m_openers.insert(m_watch.key).second)
            m_log << line("learn") << ' ' << m_watch.key << " opens " << view << '\n';
        m_watch.key.clear();
        return;
    }
    if (m_clock.getFrame() - m_watch.frame > kCreditFrames) m_watch.key.clear();
}

// What lies above the first pop-up lets touches through, and may be the pop-up's own decoration.
const std::string* MonkeyPlayer::viewOf(const fw::Node* listener) const {
    for (const Listener& shown : m_listeners)
        if (shown.node == listener) return &shown.view;
    return nullptr;
}

const MonkeyPlayer::Listener* MonkeyPlayer::popupOnTop() const {
    for (const Listener& listener : m_listeners)
        if (m_popups.count(listener.view)) return &listener;
    return nullptr;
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
    if (roll < 0.15 && !live.empty()) return tapOn(pickTarget(live), targets);
    if (roll < 0.50 && !all.empty()) return tapOn(pickTarget(all), targets);
    if (roll < 0.65) {
        std::string from = randomPoint();
        std::string key = "drag";
        if (!all.empty()) {
            const Action tap = tapOn(pickTarget(all), targets);
            from = tap.command.substr(5);
            key = tap.key;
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

// With a pop-up in the way, only it and what lies above it can be reached. What closed a view on screen
// before comes first, then what is named as a way out of one. Then known ways out, towards the scene seen
// least, now and then what has not been touched yet instead; what showed a way out when none is on screen;
// what left other scenes (the bar's buttons), mostly; then the untouched, named before unnamed (the back key
// between the two under a pop-up); then what the views reacted to without leaving; what no view claimed, and
// what only opened a pop-up, last.
MonkeyPlayer::Action MonkeyPlayer::chooseSeek(const std::vector<fw::inspect::TouchTarget>& targets) {
    if (unit() < 0.06) return hostEvent(true);
    SceneMemory& memory = m_memory[m_scene];
    // Now and then a tap past the pop-up: one that gets through shows it is none.
    const Listener* popupListener = unit() < 0.2 ? nullptr : popupOnTop();
    const fw::Node* popup = popupListener ? popupListener->node : nullptr;
    // A phone's host ends every video it shows; over the video's loading pop-up the player waits for that
    // end.
    if (popupListener && popupListener->view == "VideoLoadingView")
        return {std::string("host ") + kHostEvents[1 + below(kRewardVideoEvents - 1)]};
    const std::set<std::string> noClosers;
    const std::set<std::string>& closers = popup ? m_closers[popupListener->view] : noClosers;
    // The back key opens a pop-up in many scenes: only when it left this scene or closed this pop-up before.
    const bool backLeads = popup ? closers.count("back") > 0 : memory.exits.count("back") > 0;
    if (backLeads && !isTriedInSeek("back")) return pressBack();

    enum Tier {
        Closer,
        NamedClose,
        Exit,
        Revealer,
        ExitElsewhere,
        Named,
        Back,
        Unnamed,
        Live,
        Dud,
        Opener,
        TierCount
    };
    std::vector<const fw::inspect::TouchTarget*> tiers[TierCount];
    const fw::inspect::TouchTarget* best = nullptr;
    int bestVisits = 0;
    bool atPopup = false;
    for (const fw::inspect::TouchTarget& target : targets) {
        // Grouped by listener in the order a touch reaches them: the pop-up's group is the last reachable.
        if (target.listener == popup)
            atPopup = true;
        else if (atPopup)
            break;
        const std::string key = keyOf(target);
        if (isTriedInSeek(key)) continue;
        const auto exit = memory.exits.find(key);
        const std::string* view = viewOf(target.listener);
        const auto viewClosers = view ? m_closers.find(*view) : m_closers.end();
        // Only what closes the pop-up on top: a view's own button that hid it once (the more-games button
        // under the page it opens) would open it again.
        const bool onTopView = popup && view && *view == popupListener->view;
        if (onTopView && viewClosers != m_closers.end() && viewClosers->second.count(key)) {
            tiers[Closer].push_back(&target);
        } else if (isNamedClose(key)) {
            tiers[NamedClose].push_back(&target);
        } else if (exit != memory.exits.end()) {
            const int visits = m_visits[exit->second];
            if (!best || visits < bestVisits) {
                best = &target;
                bestVisits = visits;
            }
        } else if (memory.revealers.count(key) && memory.exits.size() > 0) {
            tiers[Revealer].push_back(&target);
        } else if (m_exitsAnywhere.count(key)) {
            tiers[ExitElsewhere].push_back(&target);
        } else if (m_openers.count(key)) {
            tiers[Opener].push_back(&target);
        } else if (memory.duds.count(key)) {
            tiers[Dud].push_back(&target);
        } else if (memory.live.count(key)) {
            tiers[Live].push_back(&target);
        } else {
            tiers[isNamed(key) ? Named : Unnamed].push_back(&target);
        }
    }
    // Now and then, early in a seek, what is untouched here or left another scene instead: a way on not known
    // yet. Later a known way out is taken, so that a seek that lasts says the scene holds the player.
    const bool mayExplore = m_clock.getFrame() - m_seekStart < kExploreFrames;
    if (best && (!mayExplore || (tiers[Named].empty() && tiers[ExitElsewhere].empty()) || unit() < 0.75))
        tiers[Exit].push_back(best);
    // A way out that is not on screen may be behind what showed it before.
    if (best) tiers[Revealer].clear();
    if (!tiers[Named].empty() && unit() < 0.4) tiers[ExitElsewhere].clear();
    for (int tier = 0; tier < TierCount; ++tier) {
        if (tier == Back && popup && !m_openers.count("back") && !isTriedInSeek("back")) return pressBack();
        // Over a pop-up (one that is closing stays a while) what opens one only piles another on.
        if (tier == Opener && popup) continue;
        if (tiers[tier].empty()) continue;
        Action action = tapOn(pickTarget(tiers[tier]), targets);
        m_triedInSeek[action.key] = m_clock.getFrame();
        m_triedInSeek[action.aimed] = m_clock.getFrame();
        return action;
    }
    m_triedInSeek.clear();
    return {"key back", "back"};
}

MonkeyPlayer::Action MonkeyPlayer::pressBack() {
    m_triedInSeek["back"] = m_clock.getFrame();
    return {"key back", "back"};
}

// The key is that of what the tap lands on: the last drawn of the listener's nodes under the point (aiming at
// a background may hit a button on it). The same for every listener under the point, in case another one
// claims the tap.
MonkeyPlayer::Action MonkeyPlayer::tapOn(const fw::inspect::TouchTarget& target,
                                         const std::vector<fw::inspect::TouchTarget>& targets) {
    const fw::Rect& box = target.box;
    const float x = box.getMinX() + box.size.width * static_cast<float>(0.2 + 0.6 * unit());
    const float y = box.getMinY() + box.size.height * static_cast<float>(0.2 + 0.6 * unit());
    Action action("down " + number(x) + " " + number(y), keyOf(target), "up " + number(x) + " " + number(y));
    action.aimed = action.key;
    action.listener = target.listener;
    std::map<const fw::Node*, const fw::inspect::TouchTarget*> hits;
    for (const fw::inspect::TouchTarget& other : targets)
        if (other.box.containsPoint(fw::Vec2(x, y))) hits[other.listener] = &other;
    for (const auto& [listener, hit] : hits)
        action.hits[listener] = keyOf(*hit);
    if (hits.count(target.listener)) action.key = action.hits[target.listener];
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
    if (!action.key.empty()) m_log << line("aim") << ' ' << action.key << '\n';
    if (!action.listener) {
        if (!action.key.empty()) takeCredit(action.key);
        if (!play(action.command)) return false;
        return action.then.empty() || (waitFrames(framesBetween(0.5, 2.0)) && play(action.then));
    }
    if (!play(action.command)) return false;
    // The node is not touched: it may be gone after the frame; only its address is compared.
    const std::vector<fw::Node*> claiming =
        fw::Director::getInstance().getEventDispatcher().getNodesClaimingTouch(0);
    SceneMemory& memory = m_memory[m_scene];
    if (std::find(claiming.begin(), claiming.end(), action.listener) != claiming.end()) {
        memory.live.insert(action.key);
        memory.live.insert(action.aimed);
        m_lastLiveFrame = m_clock.getFrame();
        m_log << line("claim") << " live\n";
        // What lies above the target's listener let the touch through: not a pop-up.
        for (const Listener& above : m_listeners) {
            if (above.node == action.listener) break;
            m_popups.erase(above.view);
        }
        takeCredit(action.key);
    } else if (!claiming.empty()) {
        // Swallowed on the way: the tap says nothing about its target.
        const std::string blocker = fw::inspect::getClassName(*claiming.front());
        // A button overlapping another's swallows its taps too: a pop-up swallows those of several views.
        // A menu claims only the taps on its items: it swallows only where a button lies over another.
        const std::string* aimed = viewOf(action.listener);
        if (viewOf(claiming.front()) && aimed && !dynamic_cast<const fw::Menu*>(claiming.front())) {
            std::set<std::string>& swallowed = m_swallowed[blocker];
            swallowed.insert(*aimed);
            if (swallowed.size() >= 2 && m_popups.insert(blocker).second)
                m_log << line("learn") << ' ' << blocker << " is a pop-up\n";
        }
        m_log << line("claim") << " by " << blocker << '\n';
        // The view that swallowed it reacts to what it has under the point, and may be leaving.
        const auto hit = action.hits.find(claiming.front());
        if (hit != action.hits.end()) {
            memory.live.insert(hit->second);
            takeCredit(hit->second);
        } else {
            forgetFailedExit();
            m_tookCredit = true;
        }
    } else {
        if (m_clock.getFrame() - m_lastLiveFrame > kBusyFrames && !memory.live.count(action.key) &&
            !memory.exits.count(action.key)) {
            memory.duds.insert(action.key);
            memory.duds.insert(action.aimed);
        }
        m_log << line("claim") << " none\n";
    }
    return play(action.then);
}

// Only an action some view may have reacted to can have left the scene. The one before it, still in this
// scene, did not lead out this time.
void MonkeyPlayer::takeCredit(const std::string& key) {
    forgetFailedExit();
    m_tookCredit = true;
    m_lastKey = key;
    m_lastScene = m_scene;
    m_lastFrame = m_clock.getFrame();
    watch(key);
}

void MonkeyPlayer::forgetFailedExit() {
    if (m_lastKey.empty() || m_lastScene != m_scene) return;
    if (m_memory[m_scene].exits.erase(m_lastKey)) m_log << line("forget") << ' ' << m_lastKey << '\n';
    m_lastKey.clear();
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
