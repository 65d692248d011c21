#include "fw/testing/Harness.h"

#include "fw/director/GLView.h"
#include "fw/image/Texture.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace fw::testing {

Harness::Harness(const Size& windowSize)
    : Harness(windowSize, Rect(0, 0, windowSize.width, windowSize.height)) {}

Harness::Harness(const Size& windowSize, const Rect& safeArea) {
    Director::destroyInstance();
    Director& director = Director::getInstance();
    auto view = std::make_unique<GLView>("harness", windowSize);
    view->setSafeAreaRect(safeArea);
    director.setOpenGLView(std::move(view));
    director.setAnimationInterval(kFrame);
    director.runWithScene(Scene::create());
}

Harness::~Harness() {
    Director::destroyInstance();
}

Scene* Harness::scene() const {
    return Director::getInstance().getRunningScene();
}

void Harness::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Director::getInstance().mainLoop(kFrame);
}

void Harness::stepSeconds(double seconds) {
    stepFrames(wholeFramesIn(seconds));
}

void Harness::touchDown(const Vec2& location, int id) {
    director().queueTouchBegan(id, location);
}
void Harness::touchMove(const Vec2& location, int id) {
    director().queueTouchMoved(id, location);
}
void Harness::touchUp(const Vec2& location, int id) {
    director().queueTouchEnded(id, location);
}
void Harness::touchCancel(const Vec2& location, int id) {
    director().queueTouchCancelled(id, location);
}

void Harness::tap(const Vec2& location, int id) {
    touchDown(location, id);
    stepFrames(1);
    touchUp(location, id);
    stepFrames(1);
}

void Harness::key(KeyCode code) {
    director().queueKey(code, true);
    director().queueKey(code, false);
    stepFrames(1);
}

const Surface& Harness::render() {
    Director& d = director();
    d.setRenderingEnabled(true);
    d.renderNow();
    return *d.getFrameBuffer();
}

namespace {

Node* findDescendant(Node* node, const std::string& name) {
    for (Node* child : node->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* found = findDescendant(child, name)) return found;
    }
    return nullptr;
}

template <class Writer> void writeVec(Writer& w, float x, float y) {
    w.StartArray();
    w.Double(x);
    w.Double(y);
    w.EndArray();
}

template <class Writer> void writeNode(Writer& w, Node& node) {
    w.StartObject();
    w.Key("class");
    w.String(classNameOf(node).c_str());
    w.Key("name");
    w.String(node.getName().c_str());
    w.Key("tag");
    w.Int(node.getTag());
    w.Key("visible");
    w.Bool(node.isVisible());
    w.Key("opacity");
    w.Int(node.getOpacity());
    w.Key("position");
    writeVec(w, node.getPositionX(), node.getPositionY());
    Vec2 world =
        node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    w.Key("world");
    writeVec(w, world.x, world.y);
    w.Key("scale");
    writeVec(w, node.getScaleX(), node.getScaleY());
    w.Key("rotation");
    w.Double(node.getRotation());
    w.Key("anchor");
    writeVec(w, node.getAnchorPoint().x, node.getAnchorPoint().y);
    w.Key("size");
    writeVec(w, node.getContentSize().width, node.getContentSize().height);
    Rect box = node.getNodeToWorldTransform().apply(
        Rect(0, 0, node.getContentSize().width, node.getContentSize().height));
    w.Key("box");
    w.StartArray();
    w.Double(box.origin.x);
    w.Double(box.origin.y);
    w.Double(box.size.width);
    w.Double(box.size.height);
    w.EndArray();
    w.Key("texture");
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (sprite && sprite->getTexture())
        w.String(sprite->getTexture()->getFileName().c_str());
    else
        w.Null();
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

Node* Harness::findNode(Node* root, const std::string& path) {
    Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!step.empty()) node = findDescendant(node, step);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

Node* Harness::findNode(const std::string& path) const {
    return findNode(scene(), path);
}

std::string Harness::dumpScene(Node* root, bool pretty) {
    rapidjson::StringBuffer buffer;
    if (!root) return "null";
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        writeNode(writer, *root);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writeNode(writer, *root);
    }
    return buffer.GetString();
}

std::string Harness::dumpScene() const {
    return dumpScene(scene());
}

std::string classNameOf(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace fw::testing
