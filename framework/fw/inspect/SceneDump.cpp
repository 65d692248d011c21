/*
 * Writes a node tree as JSON by recursion: writeNode emits one object and calls itself for the
 * children, so call depth follows tree depth. The helpers are templates because the compact and
 * the pretty RapidJSON writers are different types without virtual methods. Keys and values must
 * alternate strictly, so each Key call is followed by exactly one value, be it a number, an array
 * or null.
 */
#include "fw/inspect/SceneDump.h"

#include "fw/image/Texture.h"
#include "fw/inspect/ClassName.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/text/Label.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace fw::inspect {

namespace {

// The writer emits nothing for NaN or infinity, which would leave the whole dump unreadable.
template <class Writer> void writeNumber(Writer& w, double value) {
    if (std::isfinite(value))
        w.Double(value);
    else
        w.Null();
}

// Writes [x, y]. The floats are widened to double, so 0.1f comes out as 0.10000000149011612.
template <class Writer> void writePair(Writer& w, float x, float y) {
    w.StartArray();
    writeNumber(w, x);
    writeNumber(w, y);
    w.EndArray();
}

template <class Writer> void writeString(Writer& w, const std::string& text) {
    // The explicit length keeps text after an embedded zero byte, where a C string would end.
    w.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

template <class Writer> void writeNode(Writer& w, Node& node) {
    w.StartObject();
    w.Key("class");
    writeString(w, getClassName(node));
    w.Key("name");
    writeString(w, node.getName());
    w.Key("tag");
    w.Int(node.getTag());
    w.Key("visible");
    w.Bool(node.isVisible());
    w.Key("opacity");
    w.Int(node.getOpacity());
    w.Key("color");
    w.StartArray();
    w.Int(node.getColor().r);
    w.Int(node.getColor().g);
    w.Int(node.getColor().b);
    w.EndArray();
    w.Key("position");
    writePair(w, node.getPositionX(), node.getPositionY());
    // A position is given in the parent's space, so the parent's transform is applied and not the
    // node's own. Without a parent there is nothing to convert.
    const Vec2 world =
        node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    w.Key("world");
    writePair(w, world.x, world.y);
    w.Key("scale");
    writePair(w, node.getScaleX(), node.getScaleY());
    w.Key("rotation");
    writeNumber(w, node.getRotation());
    w.Key("anchor");
    writePair(w, node.getAnchorPoint().x, node.getAnchorPoint().y);
    const Size size = node.getContentSize();
    w.Key("size");
    writePair(w, size.width, size.height);
    // Here the node's own transform applies, since the content rectangle starts at 0, 0 in the
    // node's own space. The array holds x, y, width and height.
    const Rect box = node.getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    w.Key("box");
    w.StartArray();
    writeNumber(w, box.origin.x);
    writeNumber(w, box.origin.y);
    writeNumber(w, box.size.width);
    writeNumber(w, box.size.height);
    w.EndArray();
    w.Key("texture");
    // The "texture" key is written for every node, with null for one that is no sprite or has no
    // texture. The "text" key below appears for labels only, so a reader must allow for its
    // absence.
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (sprite && sprite->getTexture())
        writeString(w, sprite->getTexture()->getFileName());
    else
        w.Null();
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        w.Key("text");
        writeString(w, label->getText());
    }
    w.Key("z");
    w.Int(node.getLocalZOrder());
    w.Key("actions");
    w.Uint64(node.getNumberOfRunningActions());
    w.Key("children");
    w.StartArray();
    for (Node* child : node.getChildren())
        writeNode(w, *child);
    w.EndArray();
    w.EndObject();
}

} // namespace

std::string dumpScene(Node* root, DumpLayout layout) {
    // Still a valid JSON document, so a caller can parse the result without a special case.
    if (!root) return "null";
    rapidjson::StringBuffer buffer;
    if (layout == DumpLayout::Pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        writeNode(writer, *root);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writeNode(writer, *root);
    }
    return buffer.GetString();
}

} // namespace fw::inspect
