#pragma once

#include "HostClock.h"
#include "ScriptRunner.h"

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
// seeks a way out, trying first what left this scene before (towards the scene it has seen least), then what
// it has not tried. The same seed on the same build plays the same actions. Every event goes to `log` as a
// line "FRAME WORD ..." (docs/monkey.md); every action also goes to `script` as a runner script line, so that
// a run can be replayed with --script.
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
        // What the action aimed at, to learn which actions leave a scene.
        std::string key;
        // Played after a pause of a second or two, when not empty.
        std::string then;
        // A tap on a target: played as down and up, to see whether the target's listener claims the touch.
        const fw::Node* listener = nullptr;
    };

    // What the player has learnt of one scene, by action key.
    struct SceneMemory {
        // Left the scene, for that scene.
        std::map<std::string, int> exits;
        // Claimed by their listener: the view reacts to them.
        std::set<std::string> live;
        // Tapped without leaving.
        std::set<std::string> duds;
    };

    void onFrame(double stepSeconds);
    void noteScene();
    void sampleMemory();
    void noteViews(const std::vector<fw::inspect::TouchTarget>& targets);
    void startWandering();
    [[nodiscard]] Action chooseWander(const std::vector<fw::inspect::TouchTarget>& targets);
    [[nodiscard]] Action chooseSeek(const std::vector<fw::inspect::TouchTarget>& targets);
    [[nodiscard]] Action tapOn(const fw::inspect::TouchTarget& target);
    [[nodiscard]] Action hostEvent(bool rewardVideoOnly);
    [[nodiscard]] const fw::inspect::TouchTarget&
    pickTarget(const std::vector<const fw::inspect::TouchTarget*>& from);
    bool perform(const Action& action);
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

    int m_scene = -1;
    bool m_sceneChanged = false;
    std::map<int, int> m_visits;
    std::set<std::string> m_views;

    double m_longestStep = 0.0;
    uint64_t m_longestFrame = 0;

    Mode m_mode = Mode::Wander;
    uint64_t m_wanderEnd = 0;
    // Key → the frame it was last tried at while seeking.
    std::map<std::string, uint64_t> m_triedInSeek;
    // The listener that last claimed a tap aimed at another's node: a pop-up in the way.
    const fw::Node* m_blocker = nullptr;
    // The last tap was claimed by the listener of the node it aimed at.
    bool m_claimedByTarget = false;
    std::map<int, SceneMemory> m_memory;
    std::string m_lastKey;
    int m_lastScene = -1;
    uint64_t m_lastFrame = 0;
};
