/*
 * Turns the parsed JSON of a layout file into a tree of scene nodes. The reader first rejects a
 * document whose root is absent, not an object or nested too deep, so nothing is built from a
 * malformed tree. A builder then recurses from the root: it collects a node's description, creates
 * the node through a registered or built-in factory, applies its properties and adds its children.
 * Through the recursion it carries the label for log lines and the action tags already taken. The
 * factory table is shared by all loads and has no lock.
 */
#include "fw/layout/LayoutTreeReader.h"

#include "fw/base/Log.h"
#include "fw/layout/LayoutParticle.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "fw/text/Label.h"

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace fw {

using namespace layoutjson;

namespace {

// A function-local static is set up on first use, so registering from another file's static
// initialisation works too.
std::unordered_map<std::string, LayoutReader::NodeFactory>& registeredFactories() {
    static std::unordered_map<std::string, LayoutReader::NodeFactory> factories;
    return factories;
}

// Doubles as the list of built-in types: makeNode asks it whether a type is known. A type added to
// makeBuiltInNode needs an entry here, or a failed creation would be logged as an unknown type.
std::optional<Vec2> builtInAnchor(const std::string& type) {
    if (type == "Node") return Vec2(0.0f, 0.0f);
    if (type == "Sprite" || type == "Text" || type == "Particle") return Vec2(0.5f, 0.5f);
    return std::nullopt;
}

// A node without a particle file, or whose file cannot be loaded, gets a placeholder that draws nothing.
Node* makeParticleNode(const LayoutNodeInfo& info) {
    // An empty name goes straight to the placeholder, so it causes no log line here.
    if (info.particle.empty()) return LayoutParticle::create(info.particle);
    std::string error;
    std::optional<ParticleConfig> config = ParticleConfig::load(info.particle, error);
    if (!config) {
        log("layout", "%s: particle node \"%s\": %s; a placeholder stands in", info.file.c_str(),
            info.name.c_str(), error.c_str());
        return LayoutParticle::create(info.particle);
    }
    return ParticleSystem::createWithConfig(*config, info.particle);
}

// Null means either an unknown type or a create() that failed; makeNode tells the two apart.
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

// Whether some chain of "children" goes deeper than the limit; the recursion itself stops at the limit.
bool isTooDeep(const Json& node, int depth) {
    // The root counts as level 1, so with a limit of 64 a node on level 64 passes and one on level
    // 65 fails.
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
        // readInfo comes first because it sets m_where, which the log lines of the later steps
        // use; addChildren comes last because building children overwrites it. Child paths hold a
        // slash, as in "root/0", so the test for "root" matches the root alone.
        const LayoutNodeInfo info = readInfo(json, path);
        Node* node = makeNode(info);
        applyPlacement(json, info, path == "root", canvas, *node);
        applyLook(json, info, *node);
        addChildren(json, path, *node);
        return node;
    }

private:
    // What the factories get: the name (which names the node in later log lines), the type, tags, size,
    // colour, picture, text and particle file.
    LayoutNodeInfo readInfo(const Json& json, const std::string& path) {
        LayoutNodeInfo info;
        info.file = m_file;
        // The path labels the node until its name is known, so a bad name is still logged with a
        // position: "root/0/2" is entry 2 of entry 0 of the root, counted from 0.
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
        // info.size stays empty unless the file gives a usable size, which lets applyPlacement
        // tell no size from a size of 0.
        if (ok(readPair(json, "size", size, 0.0f), "size", "[width, height], numbers of at least 0"))
            info.size = Size(size.x, size.y);
        ok(readColor(json, "color", info.color), "color", "[r, g, b], numbers from 0 to 255");
        ok(readString(json, "texture", info.texture), "texture", "a file name");
        ok(readString(json, "text", info.text), "text", "a string");
        // The lower bound is the smallest positive normal float, which rules out 0.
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
        return info;
    }

    // Anchor, size, position, scale and rotation.
    void applyPlacement(const Json& json, const LayoutNodeInfo& info, bool isRoot,
                        const std::optional<Size>& canvas, Node& node) const {
        // A usable anchor in the file wins, then the zero anchor of a root, then the standard of a
        // built-in type; other types keep the anchor they were created with. The type decides, not
        // the factory: a "Sprite" child made by a registered factory still gets (0.5, 0.5).
        Vec2 anchor;
        if (ok(readPair(json, "anchor", anchor), "anchor", "[x, y], numbers"))
            node.setAnchorPoint(anchor);
        else if (isRoot)
            node.setAnchorPoint(Vec2::zero());
        else if (std::optional<Vec2> standard = builtInAnchor(info.type))
            node.setAnchorPoint(*standard);
        // Children are built without a canvas, so the canvas size reaches the root alone, and
        // there the node's own size wins. With neither, the size from creation stays.
        if (info.size)
            node.setContentSize(*info.size);
        else if (canvas)
            node.setContentSize(*canvas);

        Vec2 position;
        if (ok(readPair(json, "position", position), "position", "[x, y], numbers"))
            node.setPosition(position);
        Vec2 scale;
        if (ok(readScale(json, "scale", scale), "scale", "a number or [x, y], numbers"))
            node.setScale(scale.x, scale.y);
        float rotation = 0.0f;
        if (ok(readFloat(json, "rotation", rotation), "rotation", "a number of degrees"))
            node.setRotation(rotation);
    }

    // Visibility, opacity, colour, z order, name and tags.
    void applyLook(const Json& json, const LayoutNodeInfo& info, Node& node) {
        bool visible = true;
        if (ok(readBool(json, "visible", visible), "visible", "true or false")) node.setVisible(visible);
        float opacity = 255.0f;
        // The accepted range keeps the rounded value within a uint8_t; 127.5 becomes 128.
        if (ok(readFloat(json, "opacity", opacity, 0.0f, 255.0f), "opacity", "a number from 0 to 255"))
            node.setOpacity(static_cast<uint8_t>(std::lround(opacity)));
        // Colour, name and tag are set even when their keys are absent, so the defaults of
        // LayoutNodeInfo replace what a factory chose.
        node.setColor(info.color);
        int z = 0;
        if (ok(readInt(json, "z", z), "z", "an integer")) node.setLocalZOrder(z);
        node.setName(info.name);
        node.setTag(info.tag);
        // The first node to claim an action tag keeps it. A node claims its tag before its
        // children are built, so the order is depth first, the same in which a Timeline looks for
        // the node of a track. kInvalidTag may repeat.
        if (info.actionTag != Node::kInvalidTag && !m_actionTags.insert(info.actionTag).second)
            log("layout", "%s: %s: actionTag %d is already used by an earlier node; ignored", m_file.c_str(),
                m_where.c_str(), info.actionTag);
        else
            node.setActionTag(info.actionTag);
    }

    void addChildren(const Json& json, const std::string& path, Node& node) {
        const Json* children = member(json, "children");
        if (!children) return;
        if (!children->IsArray()) {
            bad("children", "an array of nodes");
            return;
        }
        // Building a child changes m_where.
        std::string where = m_where;
        rapidjson::SizeType index = 0;
        for (const Json& child : children->GetArray()) {
            // Counted before the check, so a skipped entry still takes its index and the paths
            // match positions in the file.
            rapidjson::SizeType i = index++;
            if (!child.IsObject()) {
                log("layout", "%s: %s: children[%u] must be an object; skipped", m_file.c_str(),
                    where.c_str(), i);
                continue;
            }
            node.addChild(build(child, path + "/" + std::to_string(i), std::nullopt));
        }
    }

    // Whether the key holds a usable value; one that does not fit is logged.
    bool ok(Read read, const char* key, const char* expected) const {
        if (read == Read::Bad) bad(key, expected);
        return read == Read::Ok;
    }

    void bad(const char* key, const char* expected) const {
        log("layout", "%s: %s: \"%s\" must be %s; ignored", m_file.c_str(), m_where.c_str(), key, expected);
    }

    // A registered factory is looked up first, so it overrides a built-in type of the same name.
    // build() dereferences the result, so a failed creation falls back to a plain Node.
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

} // namespace

Node* LayoutTreeReader::read(const std::string& file, const rapidjson::Document& document) {
    const Json* root = member(document, "root");
    if (!root) {
        log("layout", "%s: malformed: \"root\" is missing", file.c_str());
        return nullptr;
    }
    if (!root->IsObject()) {
        log("layout", "%s: malformed: \"root\" must be a node object", file.c_str());
        return nullptr;
    }
    // Must run before build(), which recurses without a limit of its own.
    if (isTooDeep(*root, 1)) {
        log("layout", "%s: malformed: nodes nested deeper than %d levels", file.c_str(),
            LayoutReader::kMaxDepth);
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

LayoutReader::NodeFactory LayoutTreeReader::registerNodeFactory(const std::string& type,
                                                                LayoutReader::NodeFactory factory) {
    auto& factories = registeredFactories();
    LayoutReader::NodeFactory previous;
    auto it = factories.find(type);
    if (it != factories.end()) {
        // The old entry is erased first, since emplace would leave an existing one untouched.
        // Registering the returned factory again undoes the change; an empty one brings back the
        // built-in type.
        previous = std::move(it->second);
        factories.erase(it);
    }
    if (factory) factories.emplace(type, std::move(factory));
    return previous;
}

} // namespace fw
