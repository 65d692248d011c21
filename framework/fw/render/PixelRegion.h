#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fw {

// Integer pixel boxes (x1, y1 inclusive, x2, y2 exclusive; rows top first), as pixman uses them.
using PixelBox = pixman_box32_t;

[[nodiscard]] inline bool isBoxEmpty(const PixelBox& b) {
    return b.x2 <= b.x1 || b.y2 <= b.y1;
}

[[nodiscard]] inline PixelBox intersectBoxes(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
    if (isBoxEmpty(r)) return PixelBox{0, 0, 0, 0};
    return r;
}

[[nodiscard]] inline bool boxContains(const PixelBox& outer, const PixelBox& inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

[[nodiscard]] inline bool boxesEqual(const PixelBox& a, const PixelBox& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

[[nodiscard]] inline uint64_t boxArea(const PixelBox& b) {
    return isBoxEmpty(b) ? 0 : uint64_t(b.x2 - b.x1) * uint64_t(b.y2 - b.y1);
}

// A set of pixels made of boxes, owning its pixman storage.
class PixelRegion {
public:
    PixelRegion() { pixman_region32_init(&m_region); }
    explicit PixelRegion(const PixelBox& box) {
        pixman_region32_init_rect(&m_region, box.x1, box.y1, unsigned(std::max(0, box.x2 - box.x1)),
                                  unsigned(std::max(0, box.y2 - box.y1)));
    }
    ~PixelRegion() { pixman_region32_fini(&m_region); }
    PixelRegion(const PixelRegion& other) {
        pixman_region32_init(&m_region);
        pixman_region32_copy(&m_region, &other.m_region);
    }
    PixelRegion& operator=(const PixelRegion& other) {
        if (this != &other) pixman_region32_copy(&m_region, &other.m_region);
        return *this;
    }

    // Replaces the region by the union of the boxes (which may overlap).
    void setBoxes(const std::vector<PixelBox>& boxes) {
        pixman_region32_fini(&m_region);
        if (boxes.empty())
            pixman_region32_init(&m_region);
        else
            pixman_region32_init_rects(&m_region, boxes.data(), int(boxes.size()));
    }
    void clear() { pixman_region32_clear(&m_region); }

    void unite(const PixelRegion& other) { pixman_region32_union(&m_region, &m_region, &other.m_region); }
    void subtract(const PixelRegion& other) {
        pixman_region32_subtract(&m_region, &m_region, &other.m_region);
    }
    // Becomes `a` within `box`, less `b`.
    void setDifference(const PixelRegion& a, const PixelBox& box, const PixelRegion& b) {
        pixman_region32_intersect_rect(&m_region, &a.m_region, box.x1, box.y1,
                                       unsigned(std::max(0, box.x2 - box.x1)),
                                       unsigned(std::max(0, box.y2 - box.y1)));
        if (pixman_region32_not_empty(&b.m_region))
            pixman_region32_subtract(&m_region, &m_region, &b.m_region);
    }

    [[nodiscard]] bool isEmpty() const { return !pixman_region32_not_empty(&m_region); }
    // Whether any pixel of the box belongs to the region.
    [[nodiscard]] bool overlaps(const PixelBox& box) const {
        PixelBox b = box;
        return !isBoxEmpty(b) && pixman_region32_contains_rectangle(&m_region, &b) != PIXMAN_REGION_OUT;
    }
    [[nodiscard]] PixelBox getExtents() const { return *pixman_region32_extents(&m_region); }
    [[nodiscard]] uint64_t getArea() const {
        int count = 0;
        const PixelBox* boxes = getBoxes(count);
        uint64_t area = 0;
        for (int i = 0; i < count; ++i)
            area += boxArea(boxes[i]);
        return area;
    }
    [[nodiscard]] const PixelBox* getBoxes(int& count) const {
        return pixman_region32_rectangles(&m_region, &count);
    }
    // Calls fn(PixelBox) for the non-empty parts of the region's boxes inside `area`, top to bottom.
    template <class Fn> void forEachBoxIn(const PixelBox& area, Fn&& fn) const {
        int count = 0;
        const PixelBox* boxes = getBoxes(count);
        // Boxes come in bands of rows, top to bottom, so those above the area are a prefix.
        const PixelBox* box =
            std::partition_point(boxes, boxes + count, [&](const PixelBox& b) { return b.y2 <= area.y1; });
        for (; box != boxes + count && box->y1 < area.y2; ++box) {
            const PixelBox part = intersectBoxes(*box, area);
            if (!isBoxEmpty(part)) fn(part);
        }
    }
    [[nodiscard]] pixman_region32_t* get() { return &m_region; }
    [[nodiscard]] const pixman_region32_t* get() const { return &m_region; }

private:
    // pixman's region functions take non-const pointers even for queries.
    mutable pixman_region32_t m_region;
};

} // namespace fw
