#include "fw/render/Renderer.h"

#include "fw/base/Log.h"
#include "fw/image/Texture.h"
#include "fw/render/CommandPainter.h"
#include "fw/render/DamageTracker.h"
#include "fw/render/DisplayList.h"
#include "fw/render/OpacityMap.h"
#include "fw/render/PixelRegion.h"
#include "fw/render/RenderBackend.h"
#include "fw/render/ResampleCache.h"
#include "fw/render/Surface.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace fw {

namespace {

// Past this share of the target, one whole redraw is cheaper than walking the damage boxes.
constexpr double kFullRedrawShare = 0.85;
// Rows drawn at a time: a band of the widest targets fits a core's cache.
constexpr int kBandRows = 192;
// Resampled pictures not used for this many frames are dropped.
constexpr uint64_t kCacheKeepFrames = 3;

PixelBox shifted(const PixelBox& b, int dx, int dy) {
    return PixelBox{b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy};
}

PixelBox united(const PixelBox& a, const PixelBox& b) {
    if (isBoxEmpty(a)) return b;
    if (isBoxEmpty(b)) return a;
    return PixelBox{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

double threadCpuSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace

struct Renderer::Impl {
    DisplayList lists[2];
    int current = 0;
    bool hasPrevious = false;
    DisplayList* recording = nullptr;
    DamageTracker tracker;
    CommandPainter painter;
    OpacityMap opacity;
    std::vector<PixelRegion> visible;
    std::vector<PixelBox> opaqueBoxes;
    std::vector<char> drawnFromCache;
    ResampleCache cache{0};
    // The budget was set by setCacheBudget, not from the target's size.
    bool budgetSet = false;
    Color4B clearColor{0, 0, 0, 255};
    FrameStats stats;
    Mode mode = Mode::Incremental;
    // The target the previous frame went to; its pixels are reused only while nothing else may have changed
    // them.
    const Surface* lastTarget = nullptr;
    pixman_image_t* lastImage = nullptr;
    bool targetValid = false;
    // The backend drew the previous list, so damage against it tells what its frame lacks.
    bool backendDrewPrevious = false;
    uint64_t frame = 0;
    std::vector<std::function<void()>> afterFrame;
    std::unique_ptr<RenderBackend> backend;
    // The frame the backend drew has not been copied into lastTarget yet.
    bool backendFrameUnread = false;

    template <class Visit> void record(DisplayList& list, int width, int height, Visit&& visit) {
        DisplayList* outer = std::exchange(recording, &list);
        list.reset(width, height);
        visit();
        list.finish();
        recording = outer;
    }

    void paint(DisplayList& list, const PixelRegion& region, pixman_image_t* target, bool clear,
               bool useCache);
    // Draws the part `area` of the command from its cached picture, made first if it should be; false when
    // it is to be drawn straight.
    bool paintFromCache(const DrawCommand& command, const PixelRegion& seen, pixman_image_t* target,
                        const PixelBox& area, int width, int height);
    void touchCache(const DisplayList& list);
    // The list just drawn becomes the previous frame's, drawn into `target`.
    void endFrame(const Surface& target, std::chrono::steady_clock::time_point start, double cpuStart) {
        stats.drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stats.drawCpuSeconds = threadCpuSeconds() - cpuStart;
        current = 1 - current;
        hasPrevious = true;
        lastTarget = &target;
        lastImage = target.getPixmanImage();
    }
};

void Renderer::Impl::paint(DisplayList& list, const PixelRegion& region, pixman_image_t* target, bool clear,
                           bool useCache) {
    const int width = pixman_image_get_width(target), height = pixman_image_get_height(target);
    const std::vector<DrawCommand>& commands = list.getCommands();
    const PixelBox extents = region.getExtents();
    // Front to back: what each command leaves visible once the opaque parts of the later ones are taken out.
    visible.resize(std::max(visible.size(), commands.size()));
    PixelRegion covered;
    for (std::size_t i = commands.size(); i-- > 0;) {
        const DrawCommand& command = commands[i];
        PixelRegion& seen = visible[i];
        const PixelBox area = intersectBoxes(command.box, extents);
        if (isBoxEmpty(area) || !region.overlaps(area)) {
            seen.clear();
            continue;
        }
        seen.setDifference(region, area, covered);
        if (seen.isEmpty()) continue;
        opaqueBoxes.clear();
        opacity.appendOpaqueBoxes(command, area, frame, opaqueBoxes);
        if (!opaqueBoxes.empty()) {
            PixelRegion hidden;
            hidden.setBoxes(opaqueBoxes);
            covered.unite(hidden);
        }
    }
    if (clear) {
        PixelRegion bare(region);
        bare.subtract(covered);
        int count = 0;
        const PixelBox* boxes = bare.getBoxes(count);
        fillBoxes(target, boxes, count, clearColor);
    }
    // Band after band of rows, each command drawn into the band in turn, so that the band's pixels stay in
    // the cache while every command goes over them. Every command stays inside its box, which is already
    // clipped, and inside what it leaves visible.
    painter.beginFrame(commands.size(), frame);
    drawnFromCache.assign(commands.size(), 0);
    for (int top = extents.y1; top < extents.y2; top += kBandRows) {
        const PixelBox band{extents.x1, top, extents.x2, std::min(extents.y2, top + kBandRows)};
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const DrawCommand& command = commands[i];
            const PixelRegion& seen = visible[i];
            if (seen.isEmpty()) continue;
            const PixelBox whole = seen.getExtents();
            const PixelBox area = intersectBoxes(whole, band);
            if (isBoxEmpty(area)) continue;
            if (command.kind == CommandKind::Texture && useCache) {
                // Whether it comes from a cached picture is decided in its first band.
                const bool first = area.y1 == whole.y1;
                if ((first || drawnFromCache[i]) &&
                    paintFromCache(command, seen, target, area, width, height)) {
                    if (first) ++stats.cachedDraws;
                    drawnFromCache[i] = 1;
                    continue;
                }
            }
            painter.paint(command, i, target, seen, area);
        }
    }
}

bool Renderer::Impl::paintFromCache(const DrawCommand& command, const PixelRegion& seen,
                                    pixman_image_t* target, const PixelBox& area, int width, int height) {
    const ResampleKey key = ResampleKey::of(command);
    const PixelBox needed = shifted(command.box, -command.originX, -command.originY);
    ResampleCache::Entry* entry = cache.find(key, frame);
    // A picture is made for a sprite that showed the same pixels in the previous frame, wherever it was: one
    // that keeps changing is cheaper drawn straight.
    if (!entry && !command.samePicture) return false;
    if (!entry || !boxContains(entry->rect, needed)) {
        // The whole on-target footprint, not only the damaged part: later frames may need the rest.
        PixelBox rect = shifted(intersectBoxes(command.getLocalExtent(), PixelBox{0, 0, width, height}),
                                -command.originX, -command.originY);
        if (entry) rect = united(rect, entry->rect);
        // Resampled only where it will be kept: a picture that does not fit is drawn straight.
        if (!cache.makeRoom(std::size_t(boxArea(rect)) * 4, frame, entry)) return false;
        PixmanImage image = painter.resample(command, rect);
        if (!image) return false;
        PixelBox opaque{0, 0, 0, 0};
        if (command.texture->isOpaque() && command.opacity == 255 && !command.rotated)
            opaque = findOpaqueBox(image.get());
        entry = cache.insert(key, std::move(image), rect, opaque, frame);
        if (!entry) return false;
        ++stats.resampledPictures;
    }
    const int x = command.originX + entry->rect.x1, y = command.originY + entry->rect.y1;
    seen.forEachBoxIn(area, [&](const PixelBox& part) {
        command.forEachCoveredBox(part, [&](const PixelBox& box) {
            paintResampled(entry->image.get(), x, y, entry->opaque, target, box);
        });
    });
    return true;
}

void Renderer::Impl::touchCache(const DisplayList& list) {
    for (const DrawCommand& command : list.getCommands())
        if (command.kind == CommandKind::Texture) (void)cache.find(ResampleKey::of(command), frame);
}

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::renderFrame(Surface& target, const std::function<void()>& record) {
    Impl& s = *m_impl;
    pixman_image_t* image = target.getPixmanImage();
    if (!image) {
        log("renderer", "renderFrame: the target has no pixels; nothing drawn");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    const int width = target.getWidth(), height = target.getHeight();
    DisplayList& previous = s.lists[s.current];
    DisplayList& current = s.lists[1 - s.current];
    s.record(current, width, height, record);
    ++s.frame;
    if (s.backend) {
        s.stats = FrameStats{};
        s.stats.commands = current.getCommands().size();
        // Without its context (the host's surface is gone) nothing is drawn; the surface keeps the last
        // frame.
        const bool drawn = s.backend->isReady();
        const bool comparable = s.hasPrevious && s.backendDrewPrevious && previous.getWidth() == width &&
                                previous.getHeight() == height;
        const bool incremental = s.mode == Mode::Incremental && comparable && s.backend->keepsFrames();
        PixelRegion damage;
        if (incremental) s.tracker.compare(&previous, current, &damage);
        const uint64_t targetArea = uint64_t(width) * uint64_t(height);
        const uint64_t damagedArea = incremental ? damage.getArea() : targetArea;
        s.stats.fullRedraw = !incremental || double(damagedArea) > kFullRedrawShare * double(targetArea);
        s.stats.redrawnPixels = std::size_t(s.stats.fullRedraw ? targetArea : damagedArea);
        if (drawn) s.backend->drawFrame(current, s.clearColor, s.stats.fullRedraw ? nullptr : &damage);
        s.backendDrewPrevious = drawn;
        s.endFrame(target, start, cpuStart);
        // The surface's pixels are not those of the frame; software drawing must start afresh.
        s.targetValid = false;
        s.backendFrameUnread = drawn;
        return;
    }

    const bool comparable = s.hasPrevious && previous.getWidth() == width && previous.getHeight() == height;
    const bool incremental = s.mode == Mode::Incremental && comparable && s.targetValid &&
                             s.lastTarget == &target && s.lastImage == image;
    PixelRegion damage;
    s.tracker.compare(comparable ? &previous : nullptr, current, incremental ? &damage : nullptr);
    const uint64_t targetArea = uint64_t(width) * uint64_t(height);
    uint64_t damagedArea = incremental ? damage.getArea() : targetArea;
    const bool full = !incremental || double(damagedArea) > kFullRedrawShare * double(targetArea);
    if (full) {
        damage = PixelRegion(PixelBox{0, 0, width, height});
        damagedArea = targetArea;
    }

    s.stats = FrameStats{};
    s.stats.commands = current.getCommands().size();
    s.stats.fullRedraw = full;
    s.stats.redrawnPixels = std::size_t(damagedArea);
    const bool useCache = s.mode == Mode::Incremental;
    if (useCache) {
        if (!s.budgetSet)
            s.cache.setBudget(
                std::max(kCacheBudgetFloor, std::size_t(kCacheBudgetFrames) * std::size_t(targetArea) * 4));
        // Every picture this frame uses is marked first, so that none is dropped to make room for another.
        s.touchCache(current);
    }
    if (!damage.isEmpty()) s.paint(current, damage, image, true, useCache);
    if (useCache) {
        if (s.frame > kCacheKeepFrames) {
            s.cache.dropUnusedBefore(s.frame - kCacheKeepFrames);
            s.opacity.dropUnusedBefore(s.frame - kCacheKeepFrames);
            s.painter.dropUnusedBefore(s.frame - kCacheKeepFrames);
        }
    }

    s.endFrame(target, start, cpuStart);
    s.targetValid = true;
}

void Renderer::renderOver(Surface& target, const std::function<void()>& record) {
    Impl& s = *m_impl;
    pixman_image_t* image = target.getPixmanImage();
    if (!image) {
        log("renderer", "renderOver: the target has no pixels; nothing drawn");
        return;
    }
    DisplayList list;
    s.record(list, target.getWidth(), target.getHeight(), record);
    // Render textures are pixels in memory: what the backend cannot draw (without a GPU context, say) is
    // drawn in software.
    if (s.backend && s.backend->isReady()) {
        fetchFrame(target);
        if (s.backend->drawOver(list, target)) return;
    }
    const PixelRegion whole(PixelBox{0, 0, target.getWidth(), target.getHeight()});
    s.paint(list, whole, image, false, false);
    // The frame target may be this surface; its pixels no longer match the last frame.
    if (s.lastTarget == &target) s.targetValid = false;
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    m_impl->backend = std::move(backend);
    m_impl->backendFrameUnread = false;
    m_impl->backendDrewPrevious = false;
    m_impl->cache.clear();
    invalidate();
}

RenderBackend* Renderer::getBackend() const {
    return m_impl->backend.get();
}

void Renderer::fetchFrame(Surface& target) {
    Impl& s = *m_impl;
    if (!s.backend || !s.backendFrameUnread || s.lastTarget != &target) return;
    if (!s.backend->readFrame(target)) log("renderer", "the last frame could not be read back");
    s.backendFrameUnread = false;
}

void Renderer::invalidate() {
    m_impl->targetValid = false;
    m_impl->backendDrewPrevious = false;
}

void Renderer::setClearColor(const Color4B& color) {
    if (color == m_impl->clearColor) return;
    m_impl->clearColor = color;
    invalidate();
}

const Renderer::FrameStats& Renderer::getLastFrameStats() const {
    return m_impl->stats;
}

void Renderer::setMode(Mode mode) {
    if (mode == m_impl->mode) return;
    m_impl->mode = mode;
    m_impl->cache.clear();
    invalidate();
}

Renderer::Mode Renderer::getMode() const {
    return m_impl->mode;
}

void Renderer::setCacheBudget(std::size_t bytes) {
    m_impl->budgetSet = true;
    m_impl->cache.setBudget(bytes);
}

std::size_t Renderer::getCacheBytes() const {
    return m_impl->cache.getBytes();
}

void Renderer::drawTexture(const void* owner, const Texture& texture, const AffineTransform& imageToWorld,
                           uint8_t opacity, const Color3B& color, const Rect* source) {
    if (!m_impl->recording) {
        log("renderer", "drawTexture outside a frame; ignored");
        return;
    }
    m_impl->recording->addTexture(owner, texture, imageToWorld, opacity, color, source);
}

void Renderer::drawSolidRect(const void* owner, const AffineTransform& toWorld, const Size& size,
                             const Color4B& color) {
    if (!m_impl->recording) {
        log("renderer", "drawSolidRect outside a frame; ignored");
        return;
    }
    m_impl->recording->addSolidRect(owner, toWorld, size, color);
}

void Renderer::pushClip(const Rect& worldRect) {
    if (!m_impl->recording) {
        log("renderer", "pushClip outside a frame; ignored");
        return;
    }
    m_impl->recording->pushClip(worldRect);
}

void Renderer::popClip() {
    if (!m_impl->recording) return;
    m_impl->recording->popClip();
}

void Renderer::runAfterNextFrame(std::function<void()> task) {
    if (task) m_impl->afterFrame.push_back(std::move(task));
}

void Renderer::runAfterFrameTasks() {
    // Tasks queued while these run wait for the next frame.
    std::vector<std::function<void()>> tasks;
    tasks.swap(m_impl->afterFrame);
    for (std::function<void()>& task : tasks)
        task();
}

} // namespace fw
