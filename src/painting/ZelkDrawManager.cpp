#include "painting/ZelkDrawManager.h"

#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/image/Image.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {
// Cleared by the destructor: the engine goes with the scene it belongs to.
ZelkDrawManager* s_instance = nullptr;

const char* const kTickKey = "update";
constexpr float kTickInterval = 0.05f;
// How far a line-filling strip reaches from its point: the brush radius plus half an 11-pixel strip.
constexpr double kStripReach = 6.0;
// From here on a float no longer holds every whole number, so a segment's steps would not move.
constexpr float kMaxCoordinate = 16777216.0f;

bool isUsable(const fw::Vec2& point) {
    return std::fabs(point.x) < kMaxCoordinate && std::fabs(point.y) < kMaxCoordinate;
}

// The steps t = 0 … count (of a line from `start` moving `step` per t) whose point lies within [low, high];
// returns false when none does.
bool clipSteps(double start, double step, double low, double high, double& first, double& last) {
    if (step == 0.0) return start >= low && start <= high;
    double a = (low - start) / step;
    double b = (high - start) / step;
    if (a > b) std::swap(a, b);
    first = std::max(first, std::ceil(a));
    last = std::min(last, std::floor(b));
    return first <= last;
}
} // namespace

ZelkDrawManager* ZelkDrawManager::getInstance() {
    if (!s_instance) {
        s_instance = fw::makeAutoreleased<ZelkDrawManager>();
        if (fw::Scene* scene = fw::Director::getInstance().getRunningScene())
            scene->addChild(s_instance);
        else
            fw::log("painting", "no running scene: the painting engine will not tick");
    }
    return s_instance;
}

ZelkDrawManager* ZelkDrawManager::findInstance() {
    return s_instance;
}

ZelkDrawManager::ZelkDrawManager() = default;

ZelkDrawManager::~ZelkDrawManager() {
    if (s_instance == this) s_instance = nullptr;
}

void ZelkDrawManager::onEnter() {
    ZelkDrawCopyManager::onEnter();
    schedule([this](float dt) { update(dt); }, kTickInterval, fw::kRepeatForever, 0.0f, kTickKey);
}

void ZelkDrawManager::onExit() {
    unschedule(kTickKey);
    ZelkDrawCopyManager::onExit();
}

void ZelkDrawManager::update(float) {
    if (!m_pendingRects.empty()) {
        paintPending();
        return;
    }
    if (m_releasePending) releaseStroke();
}

void ZelkDrawManager::releaseStroke() {
    m_releasePending = false;
    m_drawImages.clear();
    setDrawImage(nullptr);
    m_sprite = nullptr;
}

void ZelkDrawManager::paintPending() {
    m_workingRects.swap(m_pendingRects);
    m_pendingRects.clear();
    switch (m_DrawType) {
    case DRAW_COPY:
        drawCopyData();
        break;
    case DRAW_COVER:
        drawCoverData();
        break;
    case DRAW_CLEAR:
        drawClearData();
        break;
    }
    m_workingRects.clear();
    addSpriteTexture();
}

void ZelkDrawManager::onAddDrawImage(fw::Sprite* sprite, const std::string& initName,
                                     const std::string& drawName, DRAWTYPE type, int radius, bool isAuto) {
    // Stamps of the previous stroke still waiting for a tick belong to its pictures, not to this one's.
    if (!m_pendingRects.empty()) paintPending();
    m_sprite = nullptr;
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(type);
    setInitImage(getInitImageIcon(initName));
    setDrawImage(getDrawImageIcon(drawName));
    if (!sprite) {
        fw::log("painting", "stroke refused: no sprite to paint %s on", initName.c_str());
        return;
    }
    if (!m_initImage || !m_drawImage) {
        fw::log("painting", "stroke refused: %s cannot be loaded",
                !m_initImage ? initName.c_str() : drawName.c_str());
        return;
    }
    if (!hasPictures()) {
        fw::log("painting", "stroke refused: %s is %dx%d, %s is %dx%d", initName.c_str(),
                m_initImage->getWidth(), m_initImage->getHeight(), drawName.c_str(), m_drawImage->getWidth(),
                m_drawImage->getHeight());
        return;
    }
    m_sprite = sprite;
}

void ZelkDrawManager::onDrawBegan(const fw::Vec2& point) {
    if (!m_sprite) return;
    m_releasePending = false;
    m_lastPoint = m_sprite->convertToNodeSpace(point);
    decodePointVector(m_lastPoint);
}

void ZelkDrawManager::onDrawMoved(const fw::Vec2& point) {
    if (!m_sprite) return;
    const fw::Vec2 p = m_sprite->convertToNodeSpace(point);
    // A point that is not finite (a sprite scaled to nothing) is no stroke sample.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    decodePointVector(p);
    if (m_IsAuto) fillLine(m_lastPoint, p);
    m_lastPoint = p;
}

void ZelkDrawManager::onDrawEnd() {
    m_releasePending = true;
}

void ZelkDrawManager::onDrawCancel() {
    m_pendingRects.clear();
    releaseStroke();
}

void ZelkDrawManager::fillLine(const fw::Vec2& q, const fw::Vec2& p) {
    if (!m_initImage || !isUsable(q) || !isUsable(p)) return;
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const double spanX = std::floor(std::fabs(static_cast<double>(dx)));
    const double spanY = std::floor(std::fabs(static_cast<double>(dy)));
    const double reach = getBrushRadius() + kStripReach;
    const double width = m_initImage->getWidth();
    const double height = m_initImage->getHeight();
    const bool horizontal = spanX > spanY;
    // Steps run 0, ±1, ±2 … along the main axis, towards p; the other axis follows the slope.
    const float main = horizontal ? dx : dy;
    const double sign = main > 0.0f ? 1.0 : -1.0;
    const float slope = main == 0.0f ? 0.0f : (horizontal ? dy : dx) / main;
    double first = 0.0;
    double last = horizontal ? spanX : spanY;
    const double mainStart = horizontal ? q.x : q.y;
    const double crossStart = horizontal ? q.y : q.x;
    const double mainSize = horizontal ? width : height;
    const double crossSize = horizontal ? height : width;
    if (!clipSteps(mainStart, sign, -reach, mainSize + reach, first, last)) return;
    if (!clipSteps(crossStart, sign * slope, -reach, crossSize + reach, first, last)) return;
    const auto steps = static_cast<int64_t>(last - first);
    for (int64_t i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(sign * (first + static_cast<double>(i)));
        if (horizontal)
            decodeLineVector(fw::Vec2(q.x + s, q.y + s * slope), false);
        else
            decodeLineVector(fw::Vec2(q.x + s * slope, q.y + s), true);
    }
}
