#pragma once

#include "common/HostClock.h"
#include "runner/ScriptRunner.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fw {
class Node;
}

namespace fw::inspect {
struct TouchTarget;
}

// A seeded random player over the running game: taps, drags and swipes aimed mostly at what listens for
// touches, the back key, host callbacks, trips to the background. In each scene it wanders for a while, then
// seeks a way out: it closes a pop-up on top first, then tries what left this scene before (towards the scene
// it has seen least), then what it has not tried, and what only opened a pop-up last. The same seed on the
// same build plays the same actions. Every event goes to `log` as a line "FRAME WORD ..." (docs/monkey.md);
// every action also goes to `script` as a runner script line, so that a run can be replayed with --script.
class MonkeyPlayer {
public:
    MonkeyPlayer(ScriptRunner& runner, HostClock& clock, unsigned seed, std::ostream& log,
                 std::ostream& script);
    MonkeyPlayer(const MonkeyPlayer&) = delete;
    MonkeyPlayer& operator=(const MonkeyPlayer&) = delete;

    // Plays until `seconds` of game time have passed (or a stop signal). 0 at the end; 3 when an action could
    // not run.
    [[nodiscard]] int run(double seconds);

private:
    enum class Mode { Wander, Seek };

    struct Action {
        Action(std::string command_, std::string key_ = {}, std::string then_ = {})
            : command(std::move(command_)), key(std::move(key_)), then(std::move(then_)) {}
        std::string command;
        // What the action landed on, to learn which actions leave a scene.
        std::string key;
        // What a tap aimed at: `key` or a node below it.
        std::string aimed;
        // Played after a pause of a second or two, when not empty.
        std::string then;
        // A tap on a target: played as down and up, to see whether the target's listener claims the touch.
        const fw::Node* listener = nullptr;
        // For each listener with a node under a tap, the key of the last drawn one.
        std::map<const fw::Node*, std::string> hits;
    };

    // What the player has learnt of one scene, by action key.
    struct SceneMemory {
        // Left the scene, for that scene.
        std::map<std::string, int> exits;
        // Claimed by their listener: the view reacts to them.
        std::set<std::string> live;
        // Tapped without leaving.
        std::set<std::string> duds;
        // Put a way out on screen (a settings button that fans out the others).
        std::set<std::string> revealers;
    };

    struct Listener {
        const fw::Node* node;
        std::string view;
    };

    // A tap its view claimed, watched for a while: did a pop-up go, or come?
    struct Watch {
        std::string key;
        int scene = -1;
        uint64_t frame = 0;
        // The pop-up on top when it was played; empty for none.
        std::string popup;
        std::set<std::string> viewsBefore;
        std::set<std::string> keysBefore;
    };

    void onFrame(double stepSeconds);
    void noteScene();
    void sampleMemory();
    void noteViews(const std::vector<fw::inspect::TouchTarget>& targets);
    void learnFromWatch();
    void watch(const std::string& key);
    void startWandering();
    [[nodiscard]] Action chooseWander(const std::vector<fw::inspect::TouchTarget>& targets);
    [[nodiscard]] Action chooseSeek(const std::vector<fw::inspect::TouchTarget>& targets);
    [[nodiscard]] Action pressBack();
    // The first listener, in the order a touch reaches them, known to be a pop-up; null for none.
    [[nodiscard]] const Listener* popupOnTop() const;
    // The class of a listener on screen at the last look; null for one not there.
    [[nodiscard]] const std::string* viewOf(const fw::Node* listener) const;
    [[nodiscard]] Action tapOn(const fw::inspect::TouchTarget& target,
                               const std::vector<fw::inspect::TouchTarget>& targets);
    [[nodiscard]] Action hostEvent(bool rewardVideoOnly);
    [[nodiscard]] const fw::inspect::TouchTarget&
    pickTarget(const std::vector<const fw::inspect::TouchTarget*>& from);
    bool perform(const Action& action);
    void takeCredit(const std::string& key);
    void forgetFailedExit();
    bool play(const std::string& command);
    bool waitFrames(int frames);

    [[nodiscard]] uint32_t below(uint32_t n);
    [[nodiscard]] double unit();
    [[nodiscard]] int framesBetween(double low, double high);
    [[nodiscard]] std::string randomPoint();
    [[nodiscard]] std::string line(const std::string& word) const;
    [[nodiscard]] bool isTriedInSeek(const std::string& key) const;

    ScriptRunner& m_runner;
    HostClock& m_clock;
    std::mt19937 m_random;
    std::ostream& m_log;
    std::ostream& m_script;
    uint64_t m_endFrame = 0;
    uint64_t m_sampleFrames = 1;

    int m_scene = -1;
    bool m_sceneChanged = false;
    std::map<int, int> m_visits;
    // The classes of the listening views on screen, and the listeners in the order a touch reaches them.
    std::set<std::string> m_views;
    // Taken before the action's frames: a node may be gone after them, so only addresses are compared.
    std::vector<Listener> m_listeners;
    // The keys of the targets on screen at the last look.
    std::set<std::string> m_keys;
    // Opened a view without leaving, in any scene (the bar's and the overlays' buttons are in every one).
    std::set<std::string> m_openers;
    // Left some scene once.
    std::set<std::string> m_exitsAnywhere;
    // Listener class → the classes of the listeners whose taps it swallowed.
    std::map<std::string, std::set<std::string>> m_swallowed;
    // Listener classes seen swallowing taps aimed at several others below them: pop-ups. One seen letting
    // such a tap through is taken off until it swallows one again (a pop-up on its way out lets taps
    // through).
    std::set<std::string> m_popups;
    // Pop-up class → the keys (the back key too) after which it went away.
    std::map<std::string, std::set<std::string>> m_closers;
    Watch m_watch;

    double m_longestStep = 0.0;
    uint64_t m_longestFrame = 0;

    Mode m_mode = Mode::Wander;
    uint64_t m_seekStart = 0;
    uint64_t m_wanderEnd = 0;
    // Key → the frame it was last tried at while seeking.
    std::map<std::string, uint64_t> m_triedInSeek;
    // The last action may have left the scene: a view claimed it, or it was no tap.
    bool m_tookCredit = false;
    // A view that has just reacted may ignore touches while it plays out: no dud is learnt meanwhile.
    uint64_t m_lastLiveFrame = 0;
    std::map<int, SceneMemory> m_memory;
    std::string m_lastKey;
    int m_lastScene = -1;
    uint64_t m_lastFrame = 0;
};
