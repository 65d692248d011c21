#pragma once

#include "fw/actions/Action.h"
#include "fw/base/RefPtr.h"
#include "fw/math/Vec2.h"
#include "fw/scene/Node.h"

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace fw {

class Sprite;

enum class Playback { Once, Loop };

constexpr double kTimelineFramesPerSecond = 60.0;

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Texture };

// How a numeric value goes from a key to the next one: straight, held, or quadratic easing in, out or both.
enum class TimelineEase { Linear, Step, In, Out, InOut };

struct TimelineKey {
    double frame = 0.0;
    // Vec2 for position and scale, float for rotation and opacity, bool for visible, a file name for texture.
    std::variant<Vec2, float, bool, std::string> value;
    // Shapes the way from this key to the next one.
    TimelineEase ease = TimelineEase::Linear;
};

struct TimelineTrack {
    int actionTag = Node::kInvalidTag;
    TimelineProperty property = TimelineProperty::Position;
    // Sorted by frame; never empty; each value has the type of the property.
    std::vector<TimelineKey> keys;
};

struct TimelineData {
    // The layout file, for messages.
    std::string file;
    int durationInFrames = 0;
    std::vector<TimelineTrack> tracks;
};

// Plays the keyframe tracks of a layout on the subtree of its target, at 60 frames per second. Each track
// drives the first node of the target's subtree (the target included, depth first) whose action tag is the
// track's. The frame shown is the elapsed time × 60. Played once, it ends on frame `duration`, which it
// shows; looping, it never ends and repeats every `duration` frames, frame `duration` being frame 0 of the
// next round.
class Timeline : public ActionInterval {
public:
    Timeline();
    ~Timeline() override;
    // Null when `data` is null.
    static Timeline* create(std::shared_ptr<const TimelineData> data, Playback playback = Playback::Once);
    bool init(std::shared_ptr<const TimelineData> data, Playback playback);

    // Plays from `frame` (clamped to 0..duration), once or looping. A running timeline jumps there at once;
    // otherwise it starts there when run.
    void gotoFrameAndPlay(int frame, Playback playback);

    [[nodiscard]] int getDurationInFrames() const { return m_data->durationInFrames; }
    [[nodiscard]] bool isLoop() const { return m_playback == Playback::Loop; }
    [[nodiscard]] double getCurrentFrame() const;
    [[nodiscard]] const TimelineData& getData() const { return *m_data; }

    // Binds the tracks to the target's subtree and shows the start frame.
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Progress t of the whole length, for composite actions.
    void update(float t) override;
    [[nodiscard]] bool isDone() const override;

private:
    struct Binding {
        const TimelineTrack* track = nullptr;
        Node* node = nullptr;
        // Set for every bound node but the target, which the action manager already keeps safe.
        RefPtr<Node> keep;
        Sprite* sprite = nullptr;
        std::ptrdiff_t heldKey = -1;
    };
    void bind(Node* target);
    void show(bool force);
    void apply(Binding& binding, double frame, bool force) const;
    [[nodiscard]] bool isInTargetSubtree(const Node* node) const;

    std::shared_ptr<const TimelineData> m_data;
    std::vector<Binding> m_bindings;
    Playback m_playback = Playback::Once;
    int m_startFrame = 0;
};

} // namespace fw
