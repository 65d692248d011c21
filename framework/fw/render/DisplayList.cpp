#include "fw/render/DisplayList.h"

#include "fw/base/Log.h"
#include "fw/image/Texture.h"
#include "fw/math/MulByte.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

// Beyond this a coordinate cannot be a sensible device pixel; within it, subpixel corners relative to any
// local origin fit 32 bits and the coverage arithmetic fits 64.
constexpr double kMaxCoordinate = double(1 << 21);
constexpr double kMaxFixed = 2.0e9;

bool toFixed(double value, pixman_fixed_t& out) {
    double scaled = std::nearbyint(value * 65536.0);
    if (!(std::fabs(scaled) < kMaxFixed)) return false;
    out = pixman_fixed_t(scaled);
    return true;
}

bool isSensible(double v) {
    return std::isfinite(v) && std::fabs(v) < kMaxCoordinate;
}

// World points (y up) to device pixels (rows top first) for a target `height` pixels high.
struct DeviceTransform {
    double a, b, c, d, tx, ty;

    DeviceTransform(const AffineTransform& t, int height)
        : a(t.a), b(-double(t.b)), c(t.c), d(-double(t.d)), tx(t.tx), ty(double(height) - t.ty) {}

    // The rectangle (x1, y1)-(x2, y2)'s corners, in order around it, in device subpixels; false when one is
    // not a sensible device position.
    bool corners(double x1, double y1, double x2, double y2, int64_t* out) const {
        const double points[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
        for (int i = 0; i < 4; ++i) {
            const double x = a * points[2 * i] + c * points[2 * i + 1] + tx;
            const double y = b * points[2 * i] + d * points[2 * i + 1] + ty;
            if (!isSensible(x) || !isSensible(y)) return false;
            out[2 * i] = toSubpixels(x);
            out[2 * i + 1] = toSubpixels(y);
        }
        return true;
    }
};

// The pixels whose centre lies in the corners' bounding box: exactly what an axis-aligned quad covers.
PixelBox coveredBounds(const int64_t* corners) {
    int64_t x1 = corners[0], x2 = corners[0], y1 = corners[1], y2 = corners[1];
    for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, corners[2 * i]);
        x2 = std::max(x2, corners[2 * i]);
        y1 = std::min(y1, corners[2 * i + 1]);
        y2 = std::max(y2, corners[2 * i + 1]);
    }
    return PixelBox{int(firstPixelFrom(x1)), int(firstPixelFrom(y1)), int(firstPixelFrom(x2)),
                    int(firstPixelFrom(y2))};
}

// Edges along the pixel axes, the rectangle's first edge horizontal or vertical.
bool isAxisAligned(const int64_t* c) {
    return (c[1] == c[3] && c[2] == c[4] && c[5] == c[7] && c[6] == c[0]) ||
           (c[0] == c[2] && c[3] == c[5] && c[4] == c[6] && c[7] == c[1]);
}

void setLocalCorners(DrawCommand& command, const int64_t* corners) {
    const int64_t ox = int64_t(command.originX) * kSubpixels, oy = int64_t(command.originY) * kSubpixels;
    for (int i = 0; i < 4; ++i) {
        command.corners[2 * i] = int32_t(corners[2 * i] - ox);
        command.corners[2 * i + 1] = int32_t(corners[2 * i + 1] - oy);
    }
}

// The pixels of the command's local frame whose bilinear sample can be other than 0, transparent black, as
// OVER leaves the target alone under those that are 0. Those are the pixels whose centre maps within half a
// texel of the content box (taps reach one texel on) or beyond a side of the source rectangle that the
// content touches (taps are clamped to the edge there); the box of that area's corners, mapped through the
// snapped quad, and one pixel of margin for the fixed-point sampling, is kept.
PixelBox inkOf(const DrawCommand& command, const pixman_box32_t& content) {
    const PixelBox local{0, 0, command.localWidth, command.localHeight};
    const PixelBox inside = intersectBoxes(content, command.source);
    if (isBoxEmpty(inside)) return PixelBox{0, 0, 0, 0};
    const int sw = command.source.x2 - command.source.x1, sh = command.source.y2 - command.source.y1;
    const int cx1 = inside.x1 - command.source.x1, cx2 = inside.x2 - command.source.x1;
    const int cy1 = inside.y1 - command.source.y1, cy2 = inside.y2 - command.source.y1;
    if (cx1 == 0 && cy1 == 0 && cx2 == sw && cy2 == sh) return local;
    const double u1 = cx1 == 0 ? -1.0 : cx1 - 0.5, u2 = cx2 == sw ? sw + 1.0 : cx2 + 0.5;
    const double v1 = cy1 == 0 ? -1.0 : cy1 - 0.5, v2 = cy2 == sh ? sh + 1.0 : cy2 + 0.5;
    // Source (0, 0), (sw, 0) and (0, sh) land on corners 0, 1 and 3.
    const double k = 1.0 / double(kSubpixels);
    const double ox = command.corners[0] * k, oy = command.corners[1] * k;
    const double ax = (command.corners[2] - command.corners[0]) * k / sw,
                 ay = (command.corners[3] - command.corners[1]) * k / sw;
    const double bx = (command.corners[6] - command.corners[0]) * k / sh,
                 by = (command.corners[7] - command.corners[1]) * k / sh;
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    for (double u : {u1, u2})
        for (double v : {v1, v2}) {
            const double x = ox + ax * u + bx * v, y = oy + ay * u + by * v;
            x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    auto bound = [](double v) { return int(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)); };
    return intersectBoxes(local, PixelBox{bound(std::floor(x1 - 1)), bound(std::floor(y1 - 1)),
                                          bound(std::ceil(x2 + 1)), bound(std::ceil(y2 + 1))});
}

} // namespace

pixman_transform_t FixedAffine::toPixman() const {
    pixman_transform_t t;
    t.matrix[0][0] = xx;
    t.matrix[0][1] = xy;
    t.matrix[0][2] = x0;
    t.matrix[1][0] = yx;
    t.matrix[1][1] = yy;
    t.matrix[1][2] = y0;
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    return t;
}

bool DrawCommand::hasSameKey(const DrawCommand& o) const {
    if (kind != o.kind || hasClip != o.hasClip || !boxesEqual(box, o.box)) return false;
    if (hasClip && !boxesEqual(clip, o.clip)) return false;
    if (originX != o.originX || originY != o.originY || rotated != o.rotated) return false;
    for (int i = 0; i < 8; ++i)
        if (corners[i] != o.corners[i]) return false;
    if (kind == CommandKind::Solid) return solidColor == o.solidColor;
    return hasSamePicture(o);
}

bool DrawCommand::hasSamePicture(const DrawCommand& o) const {
    if (kind != CommandKind::Texture || o.kind != CommandKind::Texture) return false;
    for (int i = 0; i < 8; ++i)
        if (corners[i] != o.corners[i]) return false;
    return textureId == o.textureId && textureVersion == o.textureVersion && boxesEqual(source, o.source) &&
           sampling == o.sampling && localWidth == o.localWidth && localHeight == o.localHeight &&
           opacity == o.opacity && color == o.color;
}

void DisplayList::reset(int width, int height) {
    m_width = width;
    m_height = height;
    m_commands.clear();
    m_clips.clear();
    m_ownerCounts.clear();
    m_index.clear();
}

CommandOwner DisplayList::nextOwner(const void* node) {
    uint32_t& count = m_ownerCounts[node];
    return CommandOwner{node, count++};
}

bool DisplayList::clipBox(DrawCommand& command, PixelBox box) const {
    box = intersectBoxes(box, PixelBox{0, 0, m_width, m_height});
    if (!m_clips.empty()) {
        command.hasClip = true;
        command.clip = m_clips.back();
        box = intersectBoxes(box, command.clip);
    }
    if (isBoxEmpty(box)) return false;
    command.box = box;
    return true;
}

void DisplayList::addTexture(const void* owner, const Texture& texture, const AffineTransform& imageToWorld,
                             uint8_t opacity, const Color3B& color, const Rect* source) {
    CommandOwner ownerId = nextOwner(owner);
    if (opacity == 0 || !texture.getPixmanImage()) return;
    const int textureWidth = texture.getPixelsWide();
    const int textureHeight = texture.getPixelsHigh();
    PixelBox src{0, 0, textureWidth, textureHeight};
    if (source) {
        src = PixelBox{int(std::lround(source->getMinX())), int(std::lround(source->getMinY())),
                       int(std::lround(source->getMaxX())), int(std::lround(source->getMaxY()))};
        src = intersectBoxes(src, PixelBox{0, 0, textureWidth, textureHeight});
    }
    if (isBoxEmpty(src)) return;

    DeviceTransform f(imageToWorld, m_height);
    const double det = f.a * f.d - f.b * f.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;

    DrawCommand command;
    command.kind = CommandKind::Texture;
    command.owner = ownerId;
    command.texture = &texture;
    command.textureId = texture.getId();
    command.textureVersion = texture.getVersion();
    command.source = src;
    command.opacity = opacity;
    command.color = color;
    int64_t corners[8];
    if (!f.corners(src.x1, src.y1, src.x2, src.y2, corners)) return;
    const PixelBox extent = coveredBounds(corners);
    command.originX = extent.x1;
    command.originY = extent.y1;
    command.localWidth = extent.x2 - extent.x1;
    command.localHeight = extent.y2 - extent.y1;
    setLocalCorners(command, corners);
    // The local frame shrinks to the pixels the picture can change, so that its transparent surroundings are
    // neither drawn nor damaged.
    const PixelBox ink = inkOf(command, texture.getContentBox());
    if (isBoxEmpty(ink)) return;
    command.originX += ink.x1;
    command.originY += ink.y1;
    command.localWidth = ink.x2 - ink.x1;
    command.localHeight = ink.y2 - ink.y1;
    setLocalCorners(command, corners);
    if (!clipBox(command, command.getLocalExtent())) return;

    // Device to picture, from the snapped corner of the source rectangle in the local frame, as a GPU
    // interpolates texture coordinates between snapped vertices: a move by whole pixels then changes neither
    // the sampling nor the corners, so the resampled picture stays valid wherever the sprite goes.
    const double ia = f.d / det, ic = -f.c / det, ib = -f.b / det, id = f.a / det;
    const double cx = double(command.corners[0]) / double(kSubpixels),
                 cy = double(command.corners[1]) / double(kSubpixels);
    FixedAffine& s = command.sampling;
    if (!toFixed(ia, s.xx) || !toFixed(ic, s.xy) || !toFixed(-(ia * cx + ic * cy), s.x0) ||
        !toFixed(ib, s.yx) || !toFixed(id, s.yy) || !toFixed(-(ib * cx + id * cy), s.y0))
        return;
    if (s.xx == 0 && s.xy == 0) return;
    command.rotated = s.xy != 0 || s.yx != 0 || !isAxisAligned(corners);
    m_commands.push_back(command);
}

void DisplayList::addSolidRect(const void* owner, const AffineTransform& toWorld, const Size& size,
                               const Color4B& color) {
    CommandOwner ownerId = nextOwner(owner);
    if (color.a == 0 || size.isEmpty()) return;
    DeviceTransform f(toWorld, m_height);
    DrawCommand command;
    command.kind = CommandKind::Solid;
    command.owner = ownerId;
    auto scale = [&](uint8_t c) { return mulByte(c, color.a); };
    command.solidColor = Color4B(scale(color.r), scale(color.g), scale(color.b), color.a);
    int64_t corners[8];
    if (!f.corners(0, 0, size.width, size.height, corners)) return;
    command.rotated = !isAxisAligned(corners);
    const PixelBox extent = coveredBounds(corners);
    command.originX = extent.x1;
    command.originY = extent.y1;
    command.localWidth = extent.x2 - extent.x1;
    command.localHeight = extent.y2 - extent.y1;
    setLocalCorners(command, corners);
    if (!clipBox(command, extent)) return;
    m_commands.push_back(command);
}

void DisplayList::pushClip(const Rect& worldRect) {
    const double left = worldRect.getMinX(), right = worldRect.getMaxX();
    const double top = m_height - double(worldRect.getMaxY()),
                 bottom = m_height - double(worldRect.getMinY());
    // The pixels whose centre lies inside, as for quads; far edges are brought to the coordinate limit.
    auto edge = [](double v) {
        if (std::isnan(v)) return int64_t(0);
        return firstPixelFrom(toSubpixels(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)));
    };
    PixelBox box{int(edge(left)), int(edge(top)), int(edge(right)), int(edge(bottom))};
    if (isBoxEmpty(box)) box = PixelBox{0, 0, 0, 0};
    if (!m_clips.empty()) box = intersectBoxes(box, m_clips.back());
    m_clips.push_back(box);
}

void DisplayList::popClip() {
    if (m_clips.empty()) {
        log("renderer", "popClip without a matching pushClip; ignored");
        return;
    }
    m_clips.pop_back();
}

void DisplayList::finish() {
    if (!m_clips.empty()) {
        log("renderer", "%zu clip(s) still pushed at the end of the frame; dropped", m_clips.size());
        m_clips.clear();
    }
    m_index.clear();
    m_index.reserve(m_commands.size());
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        m_index.emplace(m_commands[i].owner, uint32_t(i));
}

long DisplayList::findOwner(const CommandOwner& owner) const {
    auto it = m_index.find(owner);
    return it == m_index.end() ? -1 : long(it->second);
}

} // namespace fw
