/*
 * Drives the director singleton by hand, one fixed frame at a time. Construction replaces any
 * existing director, gives the new one a view and starts an empty scene. Input calls only queue
 * events, so a frame must be stepped before their effect can be seen; tap() and key() do this
 * themselves.
 */
#include "fw/testing/Harness.h"

#include "fw/inspect/NodePath.h"
#include "fw/inspect/SceneDump.h"
#include "fw/render/GLView.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"

#include <cmath>
#include <memory>

namespace fw::testing {

Harness::Harness(const Size& windowSize)
    : Harness(windowSize, Rect(0, 0, windowSize.width, windowSize.height)) {}

Harness::Harness(const Size& windowSize, const Rect& safeArea) {
    // Drops whatever an earlier user of the singleton left behind, so that no scene or queued
    // input carries over.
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

// The frame between down and up lets the scene handle the touch as held before it ends.
void Harness::tap(const Vec2& location, int id) {
    touchDown(location, id);
    stepFrames(1);
    touchUp(location, id);
    stepFrames(1);
}

void Harness::key(KeyCode code) {
    // Press and release are queued together and share the single frame that follows.
    director().queueKey(code, true);
    director().queueKey(code, false);
    stepFrames(1);
}

const Surface& Harness::render() {
    Director& d = director();
    d.setRenderingEnabled(true);
    d.renderNow();
    // Refers to the director's own frame buffer, not a copy, so it must not be used after the
    // harness is gone.
    return *d.getFrameBuffer();
}

Node* Harness::findNode(const std::string& path) const {
    return inspect::findNode(scene(), path);
}

std::string Harness::dumpScene() const {
    return inspect::dumpScene(scene());
}

} // namespace fw::testing
