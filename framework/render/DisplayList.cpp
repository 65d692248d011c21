/*
 * Records a frame's drawing as a list of commands in device pixels that can be compared and looked
 * up by owner. A frame starts with reset; the add calls then append commands cut to the innermost
 * clip, with pushClip and popClip paired around them, and finish builds the index that findOwner
 * reads. Draws that are transparent, empty, degenerate, out of range or fully clipped leave no
 * command. They still use up an owner number, so a node's later draws keep their numbers when an
 * earlier one vanishes.
 */
#include "render/DisplayList.h"

#include "base/Log.h"
#include "image/Texture.h"

#include <cmath>

namespace fw {

namespace {

// Beyond this a coordinate cannot be a sensible device pixel (and would overflow the fixed-point maths).
constexpr double kMaxCoordinate = 1.0e7;
// pixman_fixed_t is a signed 16.16 number in 32 bits, so scaled values must stay below 2^31. This
// bound admits values up to about 30517.
constexpr double kMaxFixed = 2.0e9;

bool toFixed(double value, pixman_fixed_t& out) {
    double scaled = std::nearbyint(value * 65536.0);
    // Written as a negated "less than" so that NaN is refused too.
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

    // Negating b and d and taking ty from the height flips the y axis: with the identity and a
    // height of 480, world (10, 20) lands on device (10, 460).
    DeviceTransform(const AffineTransform& t, int height)
        : a(t.a), b(-double(t.b)), c(t.c), d(-double(t.d)), tx(t.tx), ty(double(height) - t.ty) {}
    void apply(double x, double y, float& ox, float& oy) const {
        ox = float(a * x + c * y + tx);
        oy = float(b * x + d * y + ty);
    }
};

// Check the quad with quadIsSensible first, because converting NaN or a huge float to int is
// undefined.
PixelBox boundsOf(const float* quad, int margin) {
    float x1 = quad[0], x2 = quad[0], y1 = quad[1], y2 = quad[1];
    for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, quad[2 * i]);
        x2 = std::max(x2, quad[2 * i]);
        y1 = std::min(y1, quad[2 * i + 1]);
        y2 = std::max(y2, quad[2 * i + 1]);
    }
    return PixelBox{int(std::floor(x1)) - margin, int(std::floor(y1)) - margin, int(std::ceil(x2)) + margin,
                    int(std::ceil(y2)) + margin};
}

bool quadIsSensible(const float* quad) {
    for (int i = 0; i < 8; ++i)
        if (!isSensible(quad[i])) return false;
    return true;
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
    // An affine transform has 0, 0, 1 as its bottom row, so there is no perspective.
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    return t;
}

// Compares what is drawn, not who draws it: the owner is left out, and a texture counts by id and
// version, not by address. Coordinates must match exactly.
bool DrawCommand::hasSameKey(const DrawCommand& o) const {
    if (kind != o.kind || hasClip != o.hasClip || !boxesEqual(box, o.box)) return false;
    if (hasClip && !boxesEqual(clip, o.clip)) return false;
    if (kind == CommandKind::Solid) {
        for (int i = 0; i < 8; ++i)
            if (quad[i] != o.quad[i]) return false;
        return solidColor == o.solidColor && rotated == o.rotated;
    }
    return textureId == o.textureId && textureVersion == o.textureVersion && boxesEqual(source, o.source) &&
           sampling == o.sampling && originX == o.originX && originY == o.originY &&
           localWidth == o.localWidth && localHeight == o.localHeight && opacity == o.opacity &&
           color == o.color;
}

void DrawCommand::rowSpan(int y1, int y2, int& x1, int& x2) const {
    // The quad is convex: its x extent over the rows [y1, y2] comes from the corners inside the rows and the
    // crossings of its edges with the two row lines.
    float lo = 1e30f, hi = -1e30f;
    auto take = [&](float x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    };
    const float top = float(y1), bottom = float(y2);
    for (int i = 0; i < 4; ++i) {
        float ax = quad[2 * i], ay = quad[2 * i + 1];
        float bx = quad[(2 * i + 2) % 8], by = quad[(2 * i + 3) % 8];
        if (ay >= top && ay <= bottom) take(ax);
        for (float line : {top, bottom}) {
            // A strictly negative product means the edge truly crosses the line, so by - ay is not
            // zero. Corners lying on a line were taken above.
            if ((ay - line) * (by - line) < 0.0f) take(ax + (bx - ax) * (line - ay) / (by - ay));
        }
    }
    // Nothing was taken, so the quad misses these rows and the span is empty.
    if (lo > hi) {
        x1 = x2 = 0;
        return;
    }
    // One pixel of slack on each side: 10.3 to 20.6 gives 9 to 22. The span is not cut to the
    // command's box.
    x1 = int(std::floor(lo)) - 1;
    x2 = int(std::ceil(hi)) + 1;
}

void DisplayList::reset(int width, int height) {
    m_width = width;
    m_height = height;
    m_commands.clear();
    m_clips.clear();
    m_ownerCounts.clear();
    m_index.clear();
}

// A node's draws are numbered from 0 in call order, and reset restarts the count. The same draw
// can thus be found again in another frame as long as the node draws in the same order.
CommandOwner DisplayList::nextOwner(const void* node) {
    uint32_t& count = m_ownerCounts[node];
    return CommandOwner{node, count++};
}

bool DisplayList::clipBox(DrawCommand& command, PixelBox box) const {
    box = intersectBoxes(box, PixelBox{0, 0, m_width, m_height});
    // The innermost clip is enough, because pushClip has already cut it to the ones around it.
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
    // Taken before any early return, so that a skipped draw still counts.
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
    // The inverse below divides by the determinant, which is zero when the image is scaled flat.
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
    // Bilinear samples reach half a source pixel beyond the rectangle.
    const double gx1 = src.x1 - 0.5, gy1 = src.y1 - 0.5, gx2 = src.x2 + 0.5, gy2 = src.y2 + 0.5;
    f.apply(gx1, gy1, command.quad[0], command.quad[1]);
    f.apply(gx2, gy1, command.quad[2], command.quad[3]);
    f.apply(gx2, gy2, command.quad[4], command.quad[5]);
    f.apply(gx1, gy2, command.quad[6], command.quad[7]);
    // Must come before boundsOf, which converts these values to int.
    if (!quadIsSensible(command.quad)) return;
    PixelBox extent = boundsOf(command.quad, 1);
    // The local frame comes from the unclipped extent, so a moving clip changes the visible box
    // but not the origin or the sampling.
    command.originX = extent.x1;
    command.originY = extent.y1;
    command.localWidth = extent.x2 - extent.x1;
    command.localHeight = extent.y2 - extent.y1;
    if (!clipBox(command, extent)) return;

    // Device to picture, then moved to the local frame and the source rectangle's corner.
    const double ia = f.d / det, ic = -f.c / det, ib = -f.b / det, id = f.a / det;
    const double itx = -(ia * f.tx + ic * f.ty), ity = -(ib * f.tx + id * f.ty);
    const double ox = command.originX, oy = command.originY;
    FixedAffine& s = command.sampling;
    // Adding the origin makes local pixel (0, 0) stand for the extent's corner, and subtracting
    // src counts from the source rectangle's corner. At twice the size ia is 0.5, stored as 32768.
    // A term too large for 16.16 drops the whole draw.
    if (!toFixed(ia, s.xx) || !toFixed(ic, s.xy) || !toFixed(ia * ox + ic * oy + itx - src.x1, s.x0) ||
        !toFixed(ib, s.yx) || !toFixed(id, s.yy) || !toFixed(ib * ox + id * oy + ity - src.y1, s.y0))
        return;
    // Extreme magnification can round both to zero, and then every pixel would read the same
    // source column.
    if (s.xx == 0 && s.xy == 0) return;
    // Quarter turns and skew count as rotated; plain scaling and mirroring do not.
    command.rotated = s.xy != 0 || s.yx != 0;
    m_commands.push_back(command);
}

void DisplayList::addSolidRect(const void* owner, const AffineTransform& toWorld, const Size& size,
                               const Color4B& color) {
    CommandOwner ownerId = nextOwner(owner);
    if (color.a == 0 || size.isEmpty()) return;
    AffineTransform t = toWorld;
    DeviceTransform f(t, m_height);
    DrawCommand command;
    command.kind = CommandKind::Solid;
    command.owner = ownerId;
    // Premultiplies by alpha, with 127 added to round to nearest: 201 at alpha 128 gives 101.
    auto scale = [&](uint8_t c) { return uint8_t((unsigned(c) * color.a + 127) / 255); };
    command.solidColor = Color4B(scale(color.r), scale(color.g), scale(color.b), color.a);
    f.apply(0, 0, command.quad[0], command.quad[1]);
    f.apply(size.width, 0, command.quad[2], command.quad[3]);
    f.apply(size.width, size.height, command.quad[4], command.quad[5]);
    f.apply(0, size.height, command.quad[6], command.quad[7]);
    if (!quadIsSensible(command.quad)) return;
    command.rotated = toWorld.hasRotationOrSkew();
    PixelBox extent;
    if (command.rotated) {
        extent = boundsOf(command.quad, 1);
    } else {
        // Pixel-aligned fills: each edge goes to the nearest pixel boundary.
        float x1 = std::min(command.quad[0], command.quad[4]),
              x2 = std::max(command.quad[0], command.quad[4]);
        float y1 = std::min(command.quad[1], command.quad[5]),
              y2 = std::max(command.quad[1], command.quad[5]);
        extent =
            PixelBox{int(std::lround(x1)), int(std::lround(y1)), int(std::lround(x2)), int(std::lround(y2))};
    }
    command.originX = extent.x1;
    command.originY = extent.y1;
    command.localWidth = extent.x2 - extent.x1;
    command.localHeight = extent.y2 - extent.y1;
    // A thin unrotated fill can round to nothing, as 10.1 to 10.4 does, and is dropped here.
    if (!clipBox(command, extent)) return;
    m_commands.push_back(command);
}

void DisplayList::pushClip(const Rect& worldRect) {
    const double left = worldRect.getMinX(), right = worldRect.getMaxX();
    // The y flip swaps the ends: the rectangle's highest world y becomes the top row.
    const double top = m_height - double(worldRect.getMaxY()),
                 bottom = m_height - double(worldRect.getMinY());
    PixelBox box{0, 0, 0, 0};
    if (isSensible(left) && isSensible(right) && isSensible(top) && isSensible(bottom))
        box = PixelBox{int(std::lround(left)), int(std::lround(top)), int(std::lround(right)),
                       int(std::lround(bottom))};
    // A rectangle that is empty or out of range is still pushed, as an empty clip. It hides
    // everything until its popClip and keeps the pairs matched.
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
    // The index is filled only here, so findOwner finds nothing between reset and finish.
    m_index.clear();
    m_index.reserve(m_commands.size());
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        m_index.emplace(m_commands[i].owner, uint32_t(i));
}

// Gives a position in m_commands, or -1 for a draw that left no command.
long DisplayList::findOwner(const CommandOwner& owner) const {
    auto it = m_index.find(owner);
    return it == m_index.end() ? -1 : long(it->second);
}

} // namespace fw
