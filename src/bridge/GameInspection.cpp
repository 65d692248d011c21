/*
 * Answers questions about the running scene without changing it. Each query starts at the
 * director's current scene and finds its node afresh, so no node pointer is kept between calls.
 */
#include "bridge/GameInspection.h"

#include "frame/ZelkMainLayer.h"
#include "fw/director/Director.h"
#include "fw/inspect/ClassName.h"
#include "fw/inspect/NodePath.h"
#include "fw/inspect/WindowCenter.h"
#include "fw/scene/Scene.h"

namespace {

// Null when there is no director or it has no scene; asking does not create a director.
fw::Scene* runningScene() {
    fw::Director* director = fw::Director::getInstanceIfExists();
    return director ? director->getRunningScene() : nullptr;
}

} // namespace

std::optional<fw::Vec2> GameInspection::getNodeWindowCenter(const std::string& path) {
    const fw::Node* node = fw::inspect::findNode(runningScene(), path);
    if (!node) return std::nullopt;
    return fw::inspect::getWindowCenter(*node);
}

NodeVisibility GameInspection::getNodeVisibility(const std::string& path) {
    const fw::Node* node = fw::inspect::findNode(runningScene(), path);
    if (!node) return NodeVisibility::Missing;
    // Walks from the node up to the root and stops at the first hidden one, so a visible button
    // inside a hidden panel gives Hidden.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return NodeVisibility::Hidden;
    return NodeVisibility::Shown;
}

std::string GameInspection::getUINodeClassName() {
    fw::Scene* scene = runningScene();
    if (!scene) return {};
    // Looks at the scene's direct children only, and the first ZelkMainLayer decides the answer,
    // even when it has no view.
    for (fw::Node* child : scene->getChildren()) {
        auto* mainLayer = dynamic_cast<ZelkMainLayer*>(child);
        if (!mainLayer) continue;
        fw::Node* view = mainLayer->getUINode();
        return view ? fw::inspect::getClassName(*view) : std::string();
    }
    return {};
}
