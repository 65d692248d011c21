#pragma once

#include "fw/base/RefPtr.h"
#include "fw/image/Texture.h"
#include "fw/math/Vec2.h"
#include "fw/scene/Node.h"
#include "painting/DRAWTYPE.h"
#include "painting/DrawImageIcon.h"
#include "painting/DrawRect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fw {
class Image;
class Sprite;
} // namespace fw

// The painting engine's pictures and brush: the working picture (what the target sprite shows, changed by
// the strokes) and the target picture (what it becomes), the registries they come from, the stamps queued by
// touches, and the new texture made for the sprite after a tick changed pixels. The rules are added by the
// classes above it.
class ZelkDrawImageManager : public fw::Node {
public:
    ZelkDrawImageManager();
    ~ZelkDrawImageManager() override;

    // The working picture ("init image"); not owned, it belongs to its registry.
    [[nodiscard]] virtual fw::Image* getInitImage() const;
    virtual void setInitImage(fw::Image* image);
    // The target picture ("draw image"); not owned, it belongs to its registry.
    [[nodiscard]] virtual fw::Image* getDrawImage() const;
    virtual void setDrawImage(fw::Image* image);
    // Line filling: the gap between two touch samples is stamped too.
    [[nodiscard]] virtual bool getIsAuto() const;
    virtual void setIsAuto(bool isAuto);
    // The brush radius in picture pixels.
    [[nodiscard]] virtual int getRadius() const;
    virtual void setRadius(int radius);
    [[nodiscard]] virtual DRAWTYPE getDrawType() const;
    virtual void setDrawType(DRAWTYPE type);

    // The working picture registered under `name`, loaded and registered on first use (kept for the life
    // of the engine); null when the file is missing or unreadable.
    fw::Image* getInitImageIcon(const std::string& name);
    // The same for target pictures, which are let go at the end of each stroke.
    fw::Image* getDrawImageIcon(const std::string& name);
    // Loads the working picture registered under `name` again from its file; an unknown name does nothing.
    void onClearDrawImage(const std::string& name);

    // Queues a circular stamp of the brush centred on `point` (node space of the target sprite). A point
    // that is not finite, or whose stamp misses the picture, queues nothing.
    void decodePointVector(const fw::Vec2& point);
    // Queues a strip of line filling at `point`: a row strip of the brush's width when `vertical`, a column
    // strip of its height otherwise, 11 pixels across for the copy rule and 1 for the others.
    void decodeLineVector(const fw::Vec2& point, bool vertical);
    // Shows the working picture on the target sprite when the last tick changed it: in the texture this
    // engine made for that sprite and picture, updated in place, or else in a new texture.
    void addSpriteTexture();

    // The sprite that shows the working picture during a stroke; null between strokes.
    [[nodiscard]] fw::Sprite* getDrawSprite() const { return m_sprite.get(); }
    [[nodiscard]] const std::vector<DrawRect>& getPendingRects() const { return m_pendingRects; }
    [[nodiscard]] bool getIsDirty() const { return m_dirty; }
    [[nodiscard]] std::size_t getInitImageCount() const { return m_initImages.size(); }
    [[nodiscard]] std::size_t getDrawImageCount() const { return m_drawImages.size(); }

    // Radii are held to this many pixels, so that every stamp stays within 32-bit coordinates.
    static constexpr int kMaxRadius = 1 << 16;

protected:
    // One row of a stamp clipped to the picture: columns x0 … x1 of picture row `row` (rows top first), `y`
    // in stamp space; `offset` is the byte index of (x0, row).
    struct Span {
        int32_t y;
        int32_t row;
        int32_t x0;
        int32_t x1;
        std::size_t offset;
    };
    // A stamp's rectangle clipped to the picture, inclusive; empty when x0 > x1 or y0 > y1.
    struct Clip {
        int32_t x0;
        int32_t x1;
        int32_t y0;
        int32_t y1;
    };

    // Whether both pictures are loaded, of one size, 4 bytes a pixel.
    [[nodiscard]] bool hasPictures() const;
    [[nodiscard]] int32_t getBrushRadius() const { return std::clamp(m_Radius, 0, kMaxRadius); }
    // Columns 0 … W − 1 and rows y = 1 … H (y counts from the bottom; y = 0 would lie below the last row).
    [[nodiscard]] Clip clip(const DrawRect& rect) const;
    // Calls paint(span) for every row of the stamp inside the picture; a circular stamp keeps the pixels
    // closer to its centre than the radius.
    template <class Paint> void forEachSpan(const DrawRect& rect, Paint&& paint) const;
    // Records that a span was written: sets dirty and grows the changed area.
    void markPainted(const Span& span);
    // Dirty off and no changed area: the start of painting a stamp list.
    void resetDirty();
    // The pixels of the texture that shows the working picture, premultiplied, when the tick may change them
    // in place and they are up to date but for this tick's spans: a rule that knows the spans' premultiplied
    // pixels writes them there too (then calls markPremultiplied). Else null, and the tick converts what it
    // painted.
    [[nodiscard]] uint32_t* getPremultipliedToKeep();
    // The target picture premultiplied (made once per picture).
    [[nodiscard]] const uint32_t* getPremultipliedTarget();
    // This tick's spans are in the premultiplied copy already.
    void markPremultiplied() { m_premultipliedKept = true; }
    // Lets the premultiplied target go (its picture may be freed).
    void forgetPremultipliedTarget();

    std::vector<DrawRect> m_pendingRects;
    std::vector<DrawRect> m_workingRects;
    std::vector<DrawImageIcon> m_initImages;
    std::vector<DrawImageIcon> m_drawImages;
    bool m_dirty = false;
    // Retained for the stroke: a sprite taken out of the scene mid-stroke must not be left dangling.
    fw::RefPtr<fw::Sprite> m_sprite;
    fw::Image* m_initImage = nullptr;
    fw::Image* m_drawImage = nullptr;
    bool m_IsAuto = false;
    int m_Radius = 0;
    DRAWTYPE m_DrawType = DRAW_COPY;

private:
    void queueStamp(const fw::Vec2& point, float halfWidth, float halfHeight, bool circular);
    // For 0 <= dy < the brush radius r: the largest k with k² + dy² < r², the half width of a circular
    // stamp's row dy away from its centre (worked out once per radius).
    [[nodiscard]] int64_t halfWidthAt(int64_t dy) const {
        if (m_halfWidthsRadius != getBrushRadius()) noteHalfWidths();
        return m_halfWidths[std::size_t(dy)];
    }
    void noteHalfWidths() const;
    mutable std::vector<int32_t> m_halfWidths;
    mutable int32_t m_halfWidthsRadius = -1;
    // The engine's texture of the working picture, when the sprite shows it and only the sprite and the
    // engine hold it: its pixels may be changed in place.
    [[nodiscard]] fw::Texture* getTextureToChange() const;
    // This tick's changed spans, premultiplied from the working picture into `pixels` (the whole picture's).
    void premultiplyChanged(uint32_t* pixels) const;
    // The columns changed in each picture row during the current tick (first, last), for the rows listed.
    std::vector<std::pair<int32_t, int32_t>> m_changedColumns;
    std::vector<int32_t> m_changedRows;
    std::vector<fw::RowSpan> m_changedSpans;
    bool m_premultipliedKept = false;
    std::vector<uint32_t> m_premultipliedTarget;
    const fw::Image* m_premultipliedTargetOf = nullptr;
    // The texture last made for the target sprite, of which working picture, and whether it still holds that
    // picture premultiplied (every change since went into it too): then it is the premultiplied copy a tick
    // starts from, and only what the tick changed is converted.
    fw::RefPtr<fw::Texture> m_ownTexture;
    const fw::Image* m_ownTextureOf = nullptr;
    bool m_ownTextureCurrent = false;
};

template <class Paint> void ZelkDrawImageManager::forEachSpan(const DrawRect& rect, Paint&& paint) const {
    const Clip area = clip(rect);
    if (area.x0 > area.x1 || area.y0 > area.y1) return;
    const int32_t width = m_initImage->getWidth();
    const int32_t height = m_initImage->getHeight();
    const int64_t r = getBrushRadius();
    for (int32_t y = area.y0; y <= area.y1; ++y) {
        int32_t x0 = area.x0;
        int32_t x1 = area.x1;
        if (rect.circular) {
            const int64_t dy = int64_t(y) - rect.centerY;
            if (dy <= -r || dy >= r) continue;
            const int64_t k = halfWidthAt(dy < 0 ? -dy : dy);
            x0 = static_cast<int32_t>(std::max<int64_t>(x0, rect.centerX - k));
            x1 = static_cast<int32_t>(std::min<int64_t>(x1, rect.centerX + k));
            if (x0 > x1) continue;
        }
        const int32_t row = height - y;
        paint(Span{y, row, x0, x1, (std::size_t(row) * std::size_t(width) + std::size_t(x0)) * 4});
    }
}
