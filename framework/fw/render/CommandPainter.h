#pragma once

#include "fw/math/Color.h"
#include "fw/render/BilinearSampler.h"
#include "fw/render/ContentOutline.h"
#include "fw/render/PairedRows.h"
#include "fw/render/PixelRegion.h"
#include "fw/render/PixmanImage.h"
#include "fw/render/ScaledSampler.h"

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

struct DrawCommand;

// Pixel operations on recorded commands.
class CommandPainter {
public:
    // Starts frame `frame` of `commands` commands, each drawn in parts (bands of rows) through its own slot.
    void beginFrame(std::size_t commands, uint64_t frame);
    // Drops what was kept for pictures not drawn since `frame`.
    void dropUnusedBefore(uint64_t frame);
    // Draws the command of `slot` straight from its source into `target`, limited to the device box `area`
    // and to `region`, the pixels it may draw this frame (the same for all its parts).
    void paint(const DrawCommand& command, std::size_t slot, pixman_image_t* target,
               const PixelRegion& region, const PixelBox& area);

    // Resamples a texture command (opacity and tint included) into a new picture covering `rect` of its local
    // frame.
    [[nodiscard]] PixmanImage resample(const DrawCommand& command, const PixelBox& rect);

private:
    void paintSolid(const DrawCommand& command, pixman_image_t* target, const PixelRegion& region,
                    const PixelBox& area);
    void paintScaled(const DrawCommand& command, std::size_t slot, pixman_image_t* target,
                     const PixelRegion& region, const PixelBox& area);
    void paintRotated(const DrawCommand& command, pixman_image_t* target, const PixelRegion& region,
                      const PixelBox& area);
    static BilinearSampler rotatedSampler(const DrawCommand& command, const ContentOutline* outline);
    static ContentOutline outlineOf(const DrawCommand& command);
    // The command's outline, worked out once for its picture's pixels and source rectangle.
    const ContentOutline& keptOutlineOf(const DrawCommand& command);
    // For the local columns [u1, u2).
    static ScaledSampler scaledSampler(const DrawCommand& command, int u1, int u2);

    std::vector<std::optional<ScaledSampler>> m_scaled;
    // Outlines kept from frame to frame, by texture id: an outline changes only with the picture's pixels.
    struct KeptOutline {
        uint32_t version = 0;
        PixelBox source{0, 0, 0, 0};
        uint64_t lastUsed = 0;
        ContentOutline outline;
    };
    std::unordered_map<uint64_t, std::vector<KeptOutline>> m_outlines;
    PairedRows m_pairs;
    uint64_t m_frame = 0;
    std::vector<uint32_t> m_scratch;
    std::vector<PixelBox> m_boxes;
};

// The largest box of `image` found to be fully opaque around its middle, checked pixel by pixel (may be
// empty).
[[nodiscard]] PixelBox findOpaqueBox(pixman_image_t* image);

// Composites a resampled picture whose pixel (0, 0) lies at device (x, y), limited to `area`: a copy where
// the picture is opaque (`opaque`, in picture pixels), OVER elsewhere.
void paintResampled(pixman_image_t* image, int x, int y, const PixelBox& opaque, pixman_image_t* target,
                    const PixelBox& area);

// Fills the boxes of `target` with a straight-alpha colour.
void fillBoxes(pixman_image_t* target, const PixelBox* boxes, int count, const Color4B& color);

} // namespace fw
