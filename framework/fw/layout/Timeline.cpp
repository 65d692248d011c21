/*
 * Plays keyframe tracks on a subtree of nodes. Starting on a target resolves the action tag of
 * each track to a node once and stores the matches as bindings. After that, step and update set
 * the elapsed time, which is turned into a frame, and the values for that frame are written to the
 * bound nodes still under the target. Numeric tracks are written on every pass, while visibility
 * and texture tracks are written when they reach another key or when a start or jump forces it.
 */
#include "fw/layout/Timeline.h"

#include "fw/base/Log.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace fw {

namespace {

const char* propertyName(TimelineProperty property) {
    switch (property) {
    case TimelineProperty::Position:
        return "position";
    case TimelineProperty::Scale:
        return "scale";
    case TimelineProperty::Rotation:
        return "rotation";
    case TimelineProperty::Opacity:
        return "opacity";
    case TimelineProperty::Visible:
        return "visible";
    case TimelineProperty::Texture:
        return "texture";
    }
    return "?";
}

// Maps progress between two keys to the weight of the later one. At t = 0.25, In gives 0.0625, Out
// 0.4375 and InOut 0.125; the two halves of InOut meet at 0.5. Step stays at 0, which holds the
// earlier key until the next is reached.
float eased(TimelineEase ease, float t) {
    switch (ease) {
    case TimelineEase::Linear:
        return t;
    case TimelineEase::Step:
        return 0.0f;
    case TimelineEase::In:
        return t * t;
    case TimelineEase::Out:
        return t * (2.0f - t);
    case TimelineEase::InOut:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

// The first node of each action tag, depth first in drawing order; iterative, as game code may nest deeply.
std::unordered_map<int, Node*> nodesByActionTag(Node* root) {
    std::unordered_map<int, Node*> found;
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // emplace leaves an existing entry alone, so the first node visited keeps the tag.
        if (node->getActionTag() != Node::kInvalidTag) found.emplace(node->getActionTag(), node);
        const std::vector<Node*>& children = node->getChildren();
        // Pushed in reverse so that the first child is popped next and its whole subtree is
        // visited before its siblings.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
    }
    return found;
}

} // namespace

Timeline::Timeline() = default;
Timeline::~Timeline() = default;

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data, Playback playback) {
    return makeAutoreleased<Timeline>(std::move(data), playback);
}

bool Timeline::init(std::shared_ptr<const TimelineData> data, Playback playback) {
    // Refusing null here lets the other methods use m_data unchecked.
    if (!data) return false;
    m_data = std::move(data);
    m_playback = playback;
    // A negative duration counts as 0; 90 frames become 1.5 seconds.
    return initWithDuration(
        static_cast<float>(std::max(0, m_data->durationInFrames) / kTimelineFramesPerSecond));
}

void Timeline::gotoFrameAndPlay(int frame, Playback playback) {
    m_startFrame = std::clamp(frame, 0, std::max(0, m_data->durationInFrames));
    m_playback = playback;
    // Without a target only the start frame and mode are stored, and startWithTarget picks them
    // up.
    if (!m_target) return;
    m_elapsed = m_startFrame / kTimelineFramesPerSecond;
    // Forced, as the jump may land on the key already held and must still write its value. With
    // 120 frames, a request for 200 shows the clamped position at 2 seconds.
    show(true);
}

double Timeline::getCurrentFrame() const {
    double frame = m_elapsed * kTimelineFramesPerSecond;
    // Float steps of 1/60 s land a hair off whole frames; a key on that frame must count as reached.
    double whole = std::round(frame);
    if (std::fabs(frame - whole) <= kTimeEpsilon * kTimelineFramesPerSecond) frame = whole;
    double duration = m_data->durationInFrames;
    // Snapping comes before wrapping, so a time a hair under frame 120 of 120 wraps to 0 instead
    // of showing the end. Elapsed 2.5 seconds is frame 150, shown as 30. A duration of 0 is kept
    // from fmod, which would give NaN.
    if (m_playback == Playback::Loop) return duration > 0.0 ? std::fmod(frame, duration) : 0.0;
    return std::clamp(frame, 0.0, duration);
}

void Timeline::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Set after the base call so that the start frame has the last word. Binding must then precede
    // show, which goes through the bindings.
    m_elapsed = m_startFrame / kTimelineFramesPerSecond;
    bind(target);
    show(true);
}

void Timeline::stop() {
    // Moved out first: releasing a node may run code that looks at this timeline.
    std::vector<Binding> bindings;
    bindings.swap(m_bindings);
    // The moved-out references are dropped on return, after the base class has stopped and with
    // m_bindings already empty.
    ActionInterval::stop();
}

void Timeline::step(float dt) {
    // Not capped here: getCurrentFrame wraps or clamps the sum.
    m_elapsed += dt;
    show(false);
}

void Timeline::update(float t) {
    // Replaces the elapsed time outright, so the start frame plays no part: t = 0.5 of 2 seconds
    // is frame 60.
    m_elapsed = static_cast<double>(t) * m_duration;
    show(false);
}

bool Timeline::isDone() const {
    return m_playback == Playback::Once && ActionInterval::isDone();
}

void Timeline::bind(Node* target) {
    m_bindings.clear();
    if (!target) return;
    std::unordered_map<int, Node*> nodes = nodesByActionTag(target);
    for (const TimelineTrack& track : m_data->tracks) {
        auto it = nodes.find(track.actionTag);
        if (it == nodes.end()) {
            log("layout", "%s: timeline: no node with actionTag %d for its %s track; track skipped",
                m_data->file.c_str(), track.actionTag, propertyName(track.property));
            continue;
        }
        Binding binding;
        // Points into the tracks of m_data, which is const and shared by this timeline, so the
        // pointer holds as long as the binding.
        binding.track = &track;
        binding.node = it->second;
        // The reference keeps a node alive if it is removed from the tree during play;
        // binding.node would otherwise dangle.
        if (it->second != target) binding.keep = it->second;
        if (track.property == TimelineProperty::Texture) {
            // Resolved once here, so apply can use the sprite unchecked for texture tracks.
            binding.sprite = dynamic_cast<Sprite*>(it->second);
            if (!binding.sprite) {
                log("layout",
                    "%s: timeline: the node with actionTag %d is not a Sprite; texture track skipped",
                    m_data->file.c_str(), track.actionTag);
                continue;
            }
        }
        m_bindings.push_back(std::move(binding));
    }
}

// Walks up the parents on each pass, so a node taken out of the subtree is no longer driven, and
// is again once it is put back.
bool Timeline::isInTargetSubtree(const Node* node) const {
    for (const Node* n = node; n; n = n->getParent())
        if (n == m_target) return true;
    return false;
}

void Timeline::show(bool force) {
    if (!m_target) return;
    double frame = getCurrentFrame();
    for (Binding& binding : m_bindings)
        if (isInTargetSubtree(binding.node)) apply(binding, frame, force);
}

void Timeline::apply(Binding& binding, double frame, bool force) const {
    const std::vector<TimelineKey>& keys = binding.track->keys;
    // Finds the first key after the frame, so a key exactly on it counts as reached. With keys at
    // 0, 30 and 60, frame 30 selects the second key. Of several keys on one frame, the last wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineKey& key) { return f < key.frame; });
    // Before the first key, that key's value is shown already. This needs at least one key in the
    // track.
    std::ptrdiff_t index = next == keys.begin() ? 0 : (next - keys.begin()) - 1;
    const TimelineKey& key = keys[static_cast<std::size_t>(index)];
    Node* node = binding.node;

    switch (binding.track->property) {
    case TimelineProperty::Visible:
        // Written only on a change of key, so visibility set by other code between two keys stays
        // until the next one.
        if (force || index != binding.heldKey) node->setVisible(std::get<bool>(key.value));
        binding.heldKey = index;
        return;
    case TimelineProperty::Texture:
        if (force || index != binding.heldKey) {
            const std::string& file = std::get<std::string>(key.value);
            if (file.empty())
                binding.sprite->setTexture(static_cast<Texture*>(nullptr));
            else
                binding.sprite->setTexture(file);
        }
        binding.heldKey = index;
        return;
    default:
        break;
    }

    float t = 0.0f;
    const TimelineKey* to = &key;
    // Before the first key and after the last, `to` stays the same key and t stays 0, which yields
    // its plain value. In between, the later key is strictly after the frame, so the divisor is
    // above 0: frame 45 between 30 and 60 gives 0.5 before easing.
    if (next != keys.begin() && next != keys.end()) {
        to = &*next;
        t = eased(key.ease, static_cast<float>((frame - key.frame) / (to->frame - key.frame)));
    }
    switch (binding.track->property) {
    case TimelineProperty::Position:
        node->setPosition(std::get<Vec2>(key.value).lerp(std::get<Vec2>(to->value), t));
        break;
    case TimelineProperty::Scale: {
        Vec2 scale = std::get<Vec2>(key.value).lerp(std::get<Vec2>(to->value), t);
        node->setScale(scale.x, scale.y);
        break;
    }
    case TimelineProperty::Rotation: {
        float from = std::get<float>(key.value);
        // Plain numeric interpolation, not the shortest turn: halfway from 350 to 10 is 180.
        node->setRotation(from + (std::get<float>(to->value) - from) * t);
        break;
    }
    case TimelineProperty::Opacity: {
        float from = std::get<float>(key.value);
        float value = std::round(from + (std::get<float>(to->value) - from) * t);
        // Clamped before the cast, as a float outside the range of the 8-bit type must not be
        // converted to it.
        node->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
        break;
    }
    default:
        break;
    }
}

} // namespace fw
