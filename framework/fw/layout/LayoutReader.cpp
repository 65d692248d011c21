#include "fw/layout/LayoutReader.h"

#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"
#include "fw/layout/LayoutParticle.h"
#include "fw/layout/Timeline.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "fw/text/Label.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace fw {

namespace {

using Json = rapidjson::Value;

// Iterative parsing keeps a hostile nesting depth off the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
constexpr int kFormatVersion = 1;
constexpr float kMaxFloat = std::numeric_limits<float>::max();

std::unordered_map<std::string, LayoutReader::NodeFactory>& registeredFactories() {
    static std::unordered_map<std::string, LayoutReader::NodeFactory> factories;
    return factories;
}

enum class Read { Absent, Ok, Bad };

const Json* member(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool toFloat(const Json& value, float min, float max, float& out) {
    if (!value.IsNumber()) return false;
    double number = value.GetDouble();
    if (!std::isfinite(number) || number < min || number > max) return false;
    out = static_cast<float>(number);
    return true;
}

Read readFloat(const Json& object, const char* key, float& out, float min = -kMaxFloat,
               float max = kMaxFloat) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    return toFloat(*value, min, max, out) ? Read::Ok : Read::Bad;
}

Read readInt(const Json& object, const char* key, int& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsInt()) return Read::Bad;
    out = value->GetInt();
    return Read::Ok;
}

Read readBool(const Json& object, const char* key, bool& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsBool()) return Read::Bad;
    out = value->GetBool();
    return Read::Ok;
}

Read readString(const Json& object, const char* key, std::string& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsString()) return Read::Bad;
    out.assign(value->GetString(), value->GetStringLength());
    return Read::Ok;
}

bool toPair(const Json& value, float min, Vec2& out) {
    if (!value.IsArray() || value.Size() != 2) return false;
    float x = 0.0f, y = 0.0f;
    if (!toFloat(value[0], min, kMaxFloat, x) || !toFloat(value[1], min, kMaxFloat, y)) return false;
    out = Vec2(x, y);
    return true;
}

Read readPair(const Json& object, const char* key, Vec2& out, float min = -kMaxFloat) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    return toPair(*value, min, out) ? Read::Ok : Read::Bad;
}

// A scale is [sx, sy] or one number for both.
bool toScale(const Json& value, Vec2& out) {
    float uniform = 0.0f;
    if (toFloat(value, -kMaxFloat, kMaxFloat, uniform)) {
        out = Vec2(uniform, uniform);
        return true;
    }
    return toPair(value, -kMaxFloat, out);
}

Read readScale(const Json& object, const char* key, Vec2& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    return toScale(*value, out) ? Read::Ok : Read::Bad;
}

Read readColor(const Json& object, const char* key, Color3B& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsArray() || value->Size() != 3) return Read::Bad;
    float c[3];
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        if (!toFloat((*value)[i], 0.0f, 255.0f, c[i])) return Read::Bad;
    out = Color3B(static_cast<uint8_t>(std::lround(c[0])), static_cast<uint8_t>(std::lround(c[1])),
                  static_cast<uint8_t>(std::lround(c[2])));
    return Read::Ok;
}

std::optional<Vec2> builtInAnchor(const std::string& type) {
    if (type == "Node") return Vec2(0.0f, 0.0f);
    if (type == "Sprite" || type == "Text" || type == "Particle") return Vec2(0.5f, 0.5f);
    return std::nullopt;
}

// A node without a particle file, or whose file cannot be loaded, gets a placeholder that draws nothing.
Node* makeParticleNode(const LayoutNodeInfo& info) {
    if (info.particle.empty()) return LayoutParticle::create(info.particle);
    std::string error;
    std::optional<ParticleConfig> config = ParticleConfig::load(info.particle, error);
    if (!config) {
        log("layout", "%s: particle node \"%s\": %s; a placeholder stands in", info.file.c_str(), info.name.c_str(),
            error.c_str());
        return LayoutParticle::create(info.particle);
    }
    return ParticleSystem::createWithConfig(*config, info.particle);
}

Node* makeBuiltInNode(const LayoutNodeInfo& info) {
    if (info.type == "Node") return Node::create();
    if (info.type == "Sprite") {
        Sprite* sprite = Sprite::create();
        if (sprite && !info.texture.empty()) sprite->setTexture(info.texture);
        return sprite;
    }
    if (info.type == "Text") return Label::create(info.text, info.fontSize, info.align);
    if (info.type == "Particle") return makeParticleNode(info);
    return nullptr;
}

// Reads the file and checks what every use of it needs; logs one line and yields false when it cannot.
bool readDocument(const std::string& file, rapidjson::Document& document) {
    const FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        log("layout", "%s: cannot load: file not found", file.c_str());
        return false;
    }
    std::string text;
    if (!files.getContents(path, text)) {
        log("layout", "%s: cannot load: the file cannot be read", file.c_str());
        return false;
    }
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        log("layout", "%s: not valid JSON: %s (at byte %zu)", file.c_str(),
            rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return false;
    }
    if (!document.IsObject()) {
        log("layout", "%s: malformed: the document must be a JSON object", file.c_str());
        return false;
    }
    int version = kFormatVersion;
    Read read = readInt(document, "version", version);
    if (read == Read::Bad || version != kFormatVersion) {
        log("layout", "%s: unsupported format version (this reader knows version %d)", file.c_str(),
            kFormatVersion);
        return false;
    }
    return true;
}

// Whether some chain of "children" goes deeper than the limit; the recursion itself stops at the limit.
bool isTooDeep(const Json& node, int depth) {
    if (depth > LayoutReader::kMaxDepth) return true;
    const Json* children = member(node, "children");
    if (!children || !children->IsArray()) return false;
    for (const Json& child : children->GetArray())
        if (child.IsObject() && isTooDeep(child, depth + 1)) return true;
    return false;
}

class TreeBuilder {
public:
    explicit TreeBuilder(const std::string& file) : m_file(file) {}

    // The node at `path` ("root" for the root, which the canvas sizes) and its subtree.
    Node* build(const Json& json, const std::string& path, const std::optional<Size>& canvas) {
        bool isRoot = path == "root";
        LayoutNodeInfo info;
        info.file = m_file;
        m_where = "node at " + path;
        ok(readString(json, "name", info.name), "name", "a string");
        if (!info.name.empty()) m_where = "node \"" + info.name + "\"";
        if (readString(json, "type", info.type) == Read::Bad) {
            bad("type", "a string");
            info.type = "Node";
        }
        ok(readInt(json, "tag", info.tag), "tag", "an integer");
        ok(readInt(json, "actionTag", info.actionTag), "actionTag", "an integer");
        Vec2 size;
        if (ok(readPair(json, "size", size, 0.0f), "size", "[width, height], numbers of at least 0"))
            info.size = Size(size.x, size.y);
        ok(readColor(json, "color", info.color), "color", "[r, g, b], numbers from 0 to 255");
        ok(readString(json, "texture", info.texture), "texture", "a file name");
        ok(readString(json, "text", info.text), "text", "a string");
        ok(readFloat(json, "fontSize", info.fontSize, std::numeric_limits<float>::min()), "fontSize",
           "a number above 0");
        std::string align;
        if (ok(readString(json, "align", align), "align", "a string")) {
            if (align == "left")
                info.align = TextAlign::Left;
            else if (align == "center")
                info.align = TextAlign::Center;
            else if (align == "right")
                info.align = TextAlign::Right;
            else
                bad("align", "\"left\", \"center\" or \"right\"");
        }
        ok(readString(json, "particle", info.particle), "particle", "a file name");

        Node* node = makeNode(info);

        Vec2 anchor;
        if (ok(readPair(json, "anchor", anchor), "anchor", "[x, y], numbers"))
            node->setAnchorPoint(anchor);
        else if (isRoot)
            node->setAnchorPoint(Vec2::zero());
        else if (std::optional<Vec2> standard = builtInAnchor(info.type))
            node->setAnchorPoint(*standard);
        if (info.size)
            node->setContentSize(*info.size);
        else if (canvas)
            node->setContentSize(*canvas);

        Vec2 position;
        if (ok(readPair(json, "position", position), "position", "[x, y], numbers"))
            node->setPosition(position);
        Vec2 scale;
        if (ok(readScale(json, "scale", scale), "scale", "a number or [x, y], numbers"))
            node->setScale(scale.x, scale.y);
        float rotation = 0.0f;
        if (ok(readFloat(json, "rotation", rotation), "rotation", "a number of degrees"))
            node->setRotation(rotation);
        bool visible = true;
        if (ok(readBool(json, "visible", visible), "visible", "true or false")) node->setVisible(visible);
        float opacity = 255.0f;
        if (ok(readFloat(json, "opacity", opacity, 0.0f, 255.0f), "opacity", "a number from 0 to 255"))
            node->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
        node->setColor(info.color);
        int z = 0;
        if (ok(readInt(json, "z", z), "z", "an integer")) node->setLocalZOrder(z);
        node->setName(info.name);
        node->setTag(info.tag);
        if (info.actionTag != Node::kInvalidTag && !m_actionTags.insert(info.actionTag).second)
            log("layout", "%s: %s: actionTag %d is already used by an earlier node; ignored", m_file.c_str(),
                m_where.c_str(), info.actionTag);
        else
            node->setActionTag(info.actionTag);

        const Json* children = member(json, "children");
        if (!children) return node;
        if (!children->IsArray()) {
            bad("children", "an array of nodes");
            return node;
        }
        // Building a child changes m_where.
        std::string where = m_where;
        rapidjson::SizeType index = 0;
        for (const Json& child : children->GetArray()) {
            rapidjson::SizeType i = index++;
            if (!child.IsObject()) {
                log("layout", "%s: %s: children[%u] must be an object; skipped", m_file.c_str(),
                    where.c_str(), i);
                continue;
            }
            node->addChild(build(child, path + "/" + std::to_string(i), std::nullopt));
        }
        return node;
    }

private:
    // Whether the key holds a usable value; one that does not fit is logged.
    bool ok(Read read, const char* key, const char* expected) const {
        if (read == Read::Bad) bad(key, expected);
        return read == Read::Ok;
    }

    void bad(const char* key, const char* expected) const {
        log("layout", "%s: %s: \"%s\" must be %s; ignored", m_file.c_str(), m_where.c_str(), key, expected);
    }

    Node* makeNode(const LayoutNodeInfo& info) const {
        const auto& factories = registeredFactories();
        auto it = factories.find(info.type);
        Node* node = nullptr;
        if (it != factories.end()) {
            node = it->second(info);
            if (!node)
                log("layout", "%s: %s: the factory of type \"%s\" made no node; a plain Node stands in",
                    m_file.c_str(), m_where.c_str(), info.type.c_str());
        } else {
            node = makeBuiltInNode(info);
            if (!node && !builtInAnchor(info.type))
                log("layout", "%s: %s: unknown type \"%s\"; a plain Node stands in", m_file.c_str(),
                    m_where.c_str(), info.type.c_str());
        }
        return node ? node : Node::create();
    }

    const std::string& m_file;
    std::string m_where;
    std::unordered_set<int> m_actionTags;
};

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
    auto skip = [&](const char* reason) {
        log("layout", "%s: timeline: tracks[%u]: %s; track skipped", file.c_str(), index, reason);
        return std::nullopt;
    };
    if (!json.IsObject()) return skip("must be an object");
    TimelineTrack track;
    if (readInt(json, "actionTag", track.actionTag) != Read::Ok)
        return skip("\"actionTag\" must be an integer");
    std::string name;
    if (readString(json, "property", name) != Read::Ok) return skip("\"property\" must be a string");
    std::optional<TimelineProperty> property = propertyFromName(name);
    if (!property) return skip("unknown \"property\"");
    track.property = *property;
    const Json* keys = member(json, "keys");
    if (!keys || !keys->IsArray()) return skip("\"keys\" must be an array");

    rapidjson::SizeType keyIndex = 0;
    for (const Json& keyJson : keys->GetArray()) {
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
        if (readFloat(keyJson, "frame", frame, 0.0f) != Read::Ok) {
            skipKey("\"frame\"", "a number of at least 0");
            continue;
        }
        key.frame = frame;
        const Json* value = member(keyJson, "value");
        const char* expected = "";
        if (!value || !readKeyValue(*value, track.property, key, expected)) {
            skipKey("\"value\"", expected[0] ? expected : "present");
            continue;
        }
        std::string easeName;
        Read easeRead = readString(keyJson, "ease", easeName);
        std::optional<TimelineEase> ease = easeFromName(easeName);
        if (easeRead == Read::Ok && ease)
            key.ease = *ease;
        else if (easeRead != Read::Absent)
            log("layout", "%s: timeline: tracks[%u] keys[%u]: unknown \"ease\"; linear used", file.c_str(),
                index, k);
        track.keys.push_back(std::move(key));
    }
    if (track.keys.empty()) return skip("no usable keys");
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
    return track;
}

} // namespace

Node* LayoutReader::load(const std::string& file) {
    rapidjson::Document document;
    if (!readDocument(file, document)) return nullptr;
    const Json* root = member(document, "root");
    if (!root) {
        log("layout", "%s: malformed: \"root\" is missing", file.c_str());
        return nullptr;
    }
    if (!root->IsObject()) {
        log("layout", "%s: malformed: \"root\" must be a node object", file.c_str());
        return nullptr;
    }
    if (isTooDeep(*root, 1)) {
        log("layout", "%s: malformed: nodes nested deeper than %d levels", file.c_str(), kMaxDepth);
        return nullptr;
    }
    std::optional<Size> canvas;
    Vec2 canvasSize;
    Read canvasRead = readPair(document, "canvas", canvasSize, 0.0f);
    if (canvasRead == Read::Ok) canvas = Size(canvasSize.x, canvasSize.y);
    if (canvasRead == Read::Bad)
        log("layout", "%s: \"canvas\" must be [width, height], numbers of at least 0; ignored", file.c_str());
    return TreeBuilder(file).build(*root, "root", canvas);
}

Timeline* LayoutReader::loadTimeline(const std::string& file) {
    rapidjson::Document document;
    if (!readDocument(file, document)) return nullptr;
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
    if (readInt(*json, "duration", data->durationInFrames) != Read::Ok || data->durationInFrames < 0) {
        log("layout", "%s: malformed timeline: \"duration\" must be a whole number of frames, at least 0",
            file.c_str());
        return nullptr;
    }
    if (const Json* tracks = member(*json, "tracks")) {
        if (!tracks->IsArray()) {
            log("layout", "%s: malformed timeline: \"tracks\" must be an array", file.c_str());
            return nullptr;
        }
        rapidjson::SizeType index = 0;
        for (const Json& track : tracks->GetArray())
            if (std::optional<TimelineTrack> read = readTrack(track, file, index++))
                data->tracks.push_back(std::move(*read));
    }
    return Timeline::create(std::move(data));
}

LayoutReader::NodeFactory LayoutReader::registerNodeFactory(const std::string& type, NodeFactory factory) {
    auto& factories = registeredFactories();
    NodeFactory previous;
    auto it = factories.find(type);
    if (it != factories.end()) {
        previous = std::move(it->second);
        factories.erase(it);
    }
    if (factory) factories.emplace(type, std::move(factory));
    return previous;
}

} // namespace fw
