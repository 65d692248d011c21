#pragma once

#include "fw/math/AffineTransform.h"
#include "fw/math/Color.h"
#include "fw/math/Rect.h"
#include "fw/render/PixelRegion.h"
#include "fw/render/QuadCoverage.h"

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fw {

class Texture;

enum class CommandKind : uint8_t { Texture, Solid };

// Who recorded a command: the node and the number of its earlier commands in the same frame.
struct CommandOwner {
    const void* node = nullptr;
    uint32_t index = 0;
    bool operator==(const CommandOwner& o) const { return node == o.node && index == o.index; }
};

struct CommandOwnerHash {
    std::size_t operator()(const CommandOwner& o) const {
        return std::hash<const void*>()(o.node) ^ (std::size_t(o.index) * 0x9E3779B97F4A7C15ull);
    }
};

// Maps a pixel of a command's local frame (device pixels from the command's origin) to its source picture, in
// pixman 16.16 fixed point: x = xx·u + xy·v + x0 and y = yx·u + yy·v + y0 for the pixel (u, v).
struct FixedAffine {
    pixman_fixed_t xx = pixman_fixed_1, xy = 0, x0 = 0;
    pixman_fixed_t yx = 0, yy = pixman_fixed_1, y0 = 0;
    bool operator==(const FixedAffine& o) const {
        return xx == o.xx && xy == o.xy && x0 == o.x0 && yx == o.yx && yy == o.yy && y0 == o.y0;
    }
    bool operator!=(const FixedAffine& o) const { return !(*this == o); }
    [[nodiscard]] pixman_transform_t toPixman() const;
};

// One drawing operation of a frame, in device pixels of the target (rows top first).
struct DrawCommand {
    CommandKind kind = CommandKind::Texture;
    CommandOwner owner;
    // Only dereferenced while the frame that recorded the command is drawn.
    const Texture* texture = nullptr;
    uint64_t textureId = 0;
    uint32_t textureVersion = 0;
    // The picture's pixel rectangle that is sampled.
    PixelBox source{0, 0, 0, 0};
    FixedAffine sampling;
    // Device pixel of the local frame's (0, 0): the corner of everything the command can touch.
    int originX = 0;
    int originY = 0;
    int localWidth = 0;
    int localHeight = 0;
    bool rotated = false;
    uint8_t opacity = 255;
    Color3B color;
    // Premultiplied fill of a solid rectangle.
    Color4B solidColor;
    // Corners of the drawn quad (the source rectangle or the filled rectangle), in order around it, in
    // subpixels of the local frame.
    int32_t corners[8] = {};
    bool hasClip = false;
    PixelBox clip{0, 0, 0, 0};
    // The device pixels the command may change: its local extent (the pixels whose centre lies in the quad's
    // bounding box), clipped and inside the target.
    PixelBox box{0, 0, 0, 0};
    // Set by the damage tracker: same key as the previous frame's command of the same owner.
    bool stable = false;
    // Set by the damage tracker: the previous frame's command of the same owner resampled to the same pixels,
    // maybe elsewhere on the target (a whole-pixel move).
    bool samePicture = false;

    // Same pixels at the same place: everything but the owner, the texture pointer and the stable flags.
    [[nodiscard]] bool hasSameKey(const DrawCommand& o) const;
    // Same resampled pixels in the local frame, wherever that frame lies (texture commands).
    [[nodiscard]] bool hasSamePicture(const DrawCommand& o) const;
    [[nodiscard]] bool isTinted() const { return color != Color3B::white(); }
    [[nodiscard]] PixelBox getLocalExtent() const {
        return PixelBox{originX, originY, originX + localWidth, originY + localHeight};
    }
    // Which pixels the quad covers; an unrotated quad covers its whole local extent.
    [[nodiscard]] QuadCoverage getCoverage() const { return QuadCoverage(corners); }
    // The covered pixels [x1, x2) of device row y within `within` (x2 <= x1 when none).
    void getRowSpan(const QuadCoverage& coverage, int y, const PixelBox& within, int& x1, int& x2) const;
    // Calls fn(PixelBox) for boxes that hold every pixel of `area` the quad covers: bands of rows for a
    // rotated quad, the area itself otherwise.
    template <class Fn> void forEachCoveredBox(const PixelBox& area, Fn&& fn) const;
};

// The commands of one frame in drawing order, recorded while the scene is visited.
class DisplayList {
public:
    // Starts a new recording for a target of the given size.
    void reset(int width, int height);
    void addTexture(const void* owner, const Texture& texture, const AffineTransform& imageToWorld,
                    uint8_t opacity, const Color3B& color, const Rect* source);
    void addSolidRect(const void* owner, const AffineTransform& toWorld, const Size& size,
                      const Color4B& color);
    void pushClip(const Rect& worldRect);
    void popClip();
    // Ends the recording: drops clips left open (with a log line) and indexes the commands by owner.
    void finish();

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] std::vector<DrawCommand>& getCommands() { return m_commands; }
    [[nodiscard]] const std::vector<DrawCommand>& getCommands() const { return m_commands; }
    // Index of the command of `owner`, or -1.
    [[nodiscard]] long findOwner(const CommandOwner& owner) const;

private:
    CommandOwner nextOwner(const void* node);
    // Clips `box` to the target and the current clip; false when nothing is left.
    bool clipBox(DrawCommand& command, PixelBox box) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<DrawCommand> m_commands;
    std::vector<PixelBox> m_clips;
    std::unordered_map<const void*, uint32_t> m_ownerCounts;
    std::unordered_map<CommandOwner, uint32_t, CommandOwnerHash> m_index;
};

inline void DrawCommand::getRowSpan(const QuadCoverage& coverage, int y, const PixelBox& within, int& x1,
                                    int& x2) const {
    int64_t lo = 0, hi = 0;
    coverage.rowSpan(y - originY, lo, hi);
    x1 = int(std::max<int64_t>(lo + originX, within.x1));
    x2 = int(std::min<int64_t>(hi + originX, within.x2));
}

template <class Fn> void DrawCommand::forEachCoveredBox(const PixelBox& area, Fn&& fn) const {
    if (isBoxEmpty(area)) return;
    if (!rotated) {
        fn(area);
        return;
    }
    constexpr int kBand = 16;
    const QuadCoverage coverage = getCoverage();
    for (int y = area.y1; y < area.y2; y += kBand) {
        const int y2 = std::min(area.y2, y + kBand);
        int x1 = area.x2, x2 = area.x1, top = y2, bottom = y;
        for (int row = y; row < y2; ++row) {
            int a = 0, b = 0;
            getRowSpan(coverage, row, area, a, b);
            if (a >= b) continue;
            x1 = std::min(x1, a);
            x2 = std::max(x2, b);
            top = std::min(top, row);
            bottom = row + 1;
        }
        if (x1 < x2) fn(PixelBox{x1, top, x2, bottom});
    }
}

} // namespace fw
