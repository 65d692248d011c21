/*
 * Builds a Timeline from the "timeline" object of a parsed layout document. read() checks the
 * outer structure, readTrack() turns each array entry into a track, and readKeyValue() converts a
 * key's value as the track's property demands. Errors are handled by level: a fault in the
 * timeline itself gives null, a faulty track is skipped, and a faulty key is dropped while the
 * rest of its track is kept. Each of these is logged with its place in the file.
 */
#include "fw/layout/LayoutTimelineReader.h"

#include "fw/base/Log.h"
#include "fw/layout/Timeline.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace fw {

using namespace layoutjson;

namespace {

std::optional<TimelineProperty> propertyFromName(const std::string& name) {
    if (name == "position") return TimelineProperty::Position;
    if (name == "scale") return TimelineProperty::Scale;
    if (name == "rotation") return TimelineProperty::Rotation;
    if (name == "opacity") return TimelineProperty::Opacity;
    if (name == "visible") return TimelineProperty::Visible;
    if (name == "texture") return TimelineProperty::Texture;
    return std::nullopt;
}

std::optional<TimelineEase> easeFromName(const std::string& name) {
    if (name == "linear") return TimelineEase::Linear;
    if (name == "step") return TimelineEase::Step;
    if (name == "in") return TimelineEase::In;
    if (name == "out") return TimelineEase::Out;
    if (name == "inOut") return TimelineEase::InOut;
    return std::nullopt;
}

// Stores the key's value in the form its property needs; false, with the expected form, when it does not fit.
bool readKeyValue(const Json& value, TimelineProperty property, TimelineKey& key, const char*& expected) {
    switch (property) {
    case TimelineProperty::Position: {
        Vec2 v;
        // `expected` is set before the test in each case, so the caller has the wording ready when
        // the value does not fit.
        expected = "[x, y], numbers";
        if (!toPair(value, -kMaxFloat, v)) return false;
        key.value = v;
        return true;
    }
    case TimelineProperty::Scale: {
        Vec2 v;
        expected = "a number or [x, y], numbers";
        if (!toScale(value, v)) return false;
        key.value = v;
        return true;
    }
    case TimelineProperty::Rotation: {
        float f = 0.0f;
        expected = "a number of degrees";
        if (!toFloat(value, -kMaxFloat, kMaxFloat, f)) return false;
        key.value = f;
        return true;
    }
    case TimelineProperty::Opacity: {
        float f = 0.0f;
        expected = "a number from 0 to 255";
        // Values outside 0 to 255 are refused, not clamped, and the key is then skipped.
        if (!toFloat(value, 0.0f, 255.0f, f)) return false;
        key.value = f;
        return true;
    }
    case TimelineProperty::Visible:
        expected = "true or false";
        if (!value.IsBool()) return false;
        key.value = value.GetBool();
        return true;
    case TimelineProperty::Texture:
        expected = "a file name";
        if (!value.IsString()) return false;
        key.value = std::string(value.GetString(), value.GetStringLength());
        return true;
    }
    return false;
}

std::optional<TimelineTrack> readTrack(const Json& json, const std::string& file, rapidjson::SizeType index) {
    // Logs the reason and yields the empty result, so each early exit below drops the whole track
    // in one statement.
    auto skip = [&](const char* reason) {
        log("layout", "%s: timeline: tracks[%u]: %s; track skipped", file.c_str(), index, reason);
        return std::nullopt;
    };
    if (!json.IsObject()) return skip("must be an object");
    TimelineTrack track;
    // Absent and Bad are treated alike here: a track without a target tag is of no use, so there
    // is no default.
    if (readInt(json, "actionTag", track.actionTag) != Read::Ok)
        return skip("\"actionTag\" must be an integer");
    std::string name;
    if (readString(json, "property", name) != Read::Ok) return skip("\"property\" must be a string");
    std::optional<TimelineProperty> property = propertyFromName(name);
    if (!property) return skip("unknown \"property\"");
    // The property has to be settled before the keys, because it decides which form their values
    // must take.
    track.property = *property;
    const Json* keys = member(json, "keys");
    if (!keys || !keys->IsArray()) return skip("\"keys\" must be an array");

    rapidjson::SizeType keyIndex = 0;
    for (const Json& keyJson : keys->GetArray()) {
        // The index advances for skipped keys as well, so the number in a message is the key's
        // position in the file.
        rapidjson::SizeType k = keyIndex++;
        auto skipKey = [&](const char* what, const char* expected) {
            log("layout", "%s: timeline: tracks[%u] keys[%u]: %s must be %s; key skipped", file.c_str(),
                index, k, what, expected);
        };
        if (!keyJson.IsObject()) {
            skipKey("the key", "an object");
            continue;
        }
        TimelineKey key;
        float frame = 0.0f;
        // Fractional frames are accepted, and so is 0; a missing or negative frame drops the key.
        if (readFloat(keyJson, "frame", frame, 0.0f) != Read::Ok) {
            skipKey("\"frame\"", "a number of at least 0");
            continue;
        }
        key.frame = frame;
        const Json* value = member(keyJson, "value");
        // Stays empty when "value" is missing, as readKeyValue() is then not called; the message
        // below says "must be present" in that case.
        const char* expected = "";
        if (!value || !readKeyValue(*value, track.property, key, expected)) {
            skipKey("\"value\"", expected[0] ? expected : "present");
            continue;
        }
        std::string easeName;
        Read easeRead = readString(keyJson, "ease", easeName);
        std::optional<TimelineEase> ease = easeFromName(easeName);
        // An absent "ease" leaves the key's default without a message. A wrong type or an unknown
        // name leaves it as well, but is logged, and the key is still kept.
        if (easeRead == Read::Ok && ease)
            key.ease = *ease;
        else if (easeRead != Read::Absent)
            log("layout", "%s: timeline: tracks[%u] keys[%u]: unknown \"ease\"; linear used", file.c_str(),
                index, k);
        track.keys.push_back(std::move(key));
    }
    // An empty "keys" array ends here too, so each returned track has at least one key.
    if (track.keys.empty()) return skip("no usable keys");
    // Keys may be listed in any order in the file. The stable sort keeps file order for equal
    // frames: 10, 0, 10 becomes 0, then the first 10, then the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
    return track;
}

} // namespace

Timeline* LayoutTimelineReader::read(const std::string& file, const rapidjson::Document& document) {
    const Json* json = member(document, "timeline");
    if (!json) {
        log("layout", "%s: has no timeline", file.c_str());
        return nullptr;
    }
    if (!json->IsObject()) {
        log("layout", "%s: malformed timeline: it must be an object", file.c_str());
        return nullptr;
    }
    auto data = std::make_shared<TimelineData>();
    data->file = file;
    // The duration is required, so an absent one fails like a wrong type; 0 is accepted.
    if (readInt(*json, "duration", data->durationInFrames) != Read::Ok || data->durationInFrames < 0) {
        log("layout", "%s: malformed timeline: \"duration\" must be a whole number of frames, at least 0",
            file.c_str());
        return nullptr;
    }
    // "tracks" is optional: without it, or when each entry was skipped, a timeline with no tracks
    // is still created.
    if (const Json* tracks = member(*json, "tracks")) {
        if (!tracks->IsArray()) {
            log("layout", "%s: malformed timeline: \"tracks\" must be an array", file.c_str());
            return nullptr;
        }
        rapidjson::SizeType index = 0;
        // The index counts skipped tracks too, which keeps tracks[n] in the messages equal to the
        // position in the file.
        for (const Json& track : tracks->GetArray())
            if (std::optional<TimelineTrack> read = readTrack(track, file, index++))
                data->tracks.push_back(std::move(*read));
    }
    return Timeline::create(std::move(data));
}

} // namespace fw
