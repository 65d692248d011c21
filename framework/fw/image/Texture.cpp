/*
 * Holds a picture as premultiplied pixels in a pixman image, along with notes on its opacity, the
 * non-zero extent of its rows, the box around them and the rows last changed. A full update passes
 * its rows from the top through noteRowContent, while partial updates patch the notes of the rows
 * they touch. Both end in adopt, which swaps the image if needed, settles the live-byte count and
 * raises the version. Pixels are either the texture's own, which may be rewritten in place, or
 * shared ones that are only read here, until copySharedPixels replaces them with a copy.
 */
#include "fw/image/Texture.h"

#include "fw/base/Log.h"
#include "fw/image/Image.h"
#include "fw/image/Premultiply.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace fw {

namespace {

// Atomic, so textures constructed on different threads still get different ids; relaxed order is
// enough because only distinctness matters.
std::atomic<uint64_t> g_nextTextureId{1};
// Counts width × height × 4 for pixels that textures own. Shared pixels are left out, so each
// change of ownership has to adjust it.
std::atomic<std::size_t> g_liveTextureBytes{0};

// An a8r8g8b8 image owning its pixels, left uncleared: every caller writes all of them. Null (and a log
// line) when it cannot be made.
pixman_image_t* createPixels(int width, int height) {
    pixman_image_t* image = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
    if (!image) log("texture", "cannot allocate %dx%d pixels", width, height);
    return image;
}

// Looks inwards from both ends, so a row with non-zero edges costs two looks. The row 0, 0, 5, 0,
// 7, 0 gives {2, 5}, zeros in between included. An all-zero row of width 6 gives {6, 6}, so
// emptiness has to be tested as first >= last.
RowContent contentOf(const uint32_t* row, int width) {
    int first = 0;
    while (first < width && row[first] == 0)
        ++first;
    int last = width;
    while (last > first && row[last - 1] == 0)
        --last;
    return RowContent{first, last};
}

// True for a width of 0, which updateAreaWithPremultiplied relies on when its area touches the
// picture's left or right edge.
bool isRowOpaque(const uint32_t* row, int width) {
    for (int x = 0; x < width; ++x)
        if ((row[x] >> 24) != 0xFF) return false;
    return true;
}

// pixman gives the stride in bytes, hence the step through a byte pointer. Shared pixels may have
// a stride wider than their row.
uint32_t* rowOf(pixman_image_t* image, int y) {
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    return reinterpret_cast<uint32_t*>(base + std::size_t(y) * std::size_t(pixman_image_get_stride(image)));
}

} // namespace

Texture* Texture::createWithImage(const Image& image, const std::string& fileName) {
    return makeAutoreleasedWith<Texture>(&Texture::initWithImage, image, fileName);
}

// A new image belongs to the caller until adopt takes it. A reused one is m_image itself, which
// still holds the old picture for comparison.
pixman_image_t* Texture::pixelsOfSize(int width, int height) const {
    // Shared pixels are their owner's to change: new ones are the texture's own.
    if (m_image && width == m_width && height == m_height && m_owner == PixelOwner::Texture) return m_image;
    return createPixels(width, height);
}

void Texture::noteRowContent(const uint32_t* row, int width, int y) {
    // Row 0 starts the notes afresh, so a caller must pass every row once, in order: entries are
    // appended without looking at y. Clearing keeps the vector's capacity, so updates of the same
    // size need no new allocation.
    if (y == 0) {
        m_content = pixman_box32_t{0, 0, 0, 0};
        m_rowContents.clear();
    }
    const auto [first, last] = contentOf(row, width);
    m_rowContents.push_back(RowContent{first, last});
    if (first == last) return;
    // x2 <= x1 marks a box with nothing in it yet. Rows {2, 5} at y = 1 and {4, 9} at y = 3 then
    // give the box 2, 1 to 9, 4.
    if (m_content.x2 <= m_content.x1) {
        m_content = pixman_box32_t{first, y, last, y + 1};
        return;
    }
    m_content.x1 = std::min(m_content.x1, first);
    m_content.x2 = std::max(m_content.x2, last);
    m_content.y2 = y + 1;
}

void Texture::adopt(pixman_image_t* pixels, int width, int height, bool opaque, PixelOwner owner) {
    // Compared with the old image and size, so this must come before they are overwritten. New
    // pixels or a new size widen the changed rows to all, whatever narrower range the caller had
    // set.
    if (pixels != m_image || width != m_width || height != m_height) m_changedRows = RowContent{0, height};
    // The new amount is added before the old one is taken off, so the unsigned total does not dip
    // in between. When the texture reuses its own pixels the two cancel out.
    if (owner == PixelOwner::Texture) g_liveTextureBytes += std::size_t(width) * std::size_t(height) * 4;
    if (m_image && m_owner == PixelOwner::Texture)
        g_liveTextureBytes -= std::size_t(m_width) * std::size_t(m_height) * 4;
    m_owner = owner;
    if (pixels != m_image) {
        // The old image may lie over m_storage, so it is let go before that buffer is freed.
        // Swapping with an empty vector releases the memory, which clear() would keep.
        if (m_image) pixman_image_unref(m_image);
        m_image = pixels;
        std::vector<uint8_t>().swap(m_storage);
    }
    m_width = width;
    m_height = height;
    m_opaque = opaque;
    ++m_version;
}

Texture::Texture() : m_id(g_nextTextureId.fetch_add(1, std::memory_order_relaxed)) {}

Texture::~Texture() {
    if (!m_image) return;
    // Members are destroyed after this body, so m_storage still exists while an image made over it
    // is let go. For shared pixels only this texture's reference is dropped.
    pixman_image_unref(m_image);
    if (m_owner == PixelOwner::Texture)
        g_liveTextureBytes -= std::size_t(m_width) * std::size_t(m_height) * 4;
}

bool Texture::showSharedPixels(pixman_image_t* pixels) {
    // pixman images without pixel memory, such as solid fills, have null data and could not be
    // read row by row.
    if (!pixels || pixman_image_get_format(pixels) != PIXMAN_a8r8g8b8 || !pixman_image_get_data(pixels)) {
        log("texture", "shared pixels refused: not a8r8g8b8 pixels in memory");
        return false;
    }
    const int width = pixman_image_get_width(pixels), height = pixman_image_get_height(pixels);
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = rowOf(pixels, y);
        if (opaque) opaque = isRowOpaque(row, width);
        noteRowContent(row, width, y);
    }
    // Drawn into in place: which rows changed is not known.
    m_changedRows = RowContent{0, height};
    // The texture holds one reference of its own. Showing the same image again takes no second
    // one, because adopt drops a reference only when the image changes.
    if (pixels != m_image) pixman_image_ref(pixels);
    adopt(pixels, width, height, opaque, PixelOwner::Shared);
    return true;
}

void Texture::copySharedPixels() {
    if (!m_image || m_owner != PixelOwner::Shared) return;
    pixman_image_t* copy = createPixels(m_width, m_height);
    // Without memory for a copy, the texture goes on showing the shared pixels.
    if (!copy) return;
    // Copied row by row because the strides of the two images may differ.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(rowOf(copy, y), rowOf(m_image, y), std::size_t(m_width) * 4);
    // The same pixels: no new version, and the rows kept as they were noted.
    pixman_image_unref(m_image);
    m_image = copy;
    m_owner = PixelOwner::Texture;
    // adopt left these bytes out while they were shared; from here on the destructor will take
    // them off again.
    g_liveTextureBytes += std::size_t(m_width) * std::size_t(m_height) * 4;
}

std::size_t Texture::getLiveBytes() {
    return g_liveTextureBytes.load(std::memory_order_relaxed);
}

bool Texture::initWithImage(const Image& image, const std::string& fileName) {
    if (!updateWithImage(image)) return false;
    m_fileName = fileName;
    return true;
}

bool Texture::updateWithImage(const Image& image) {
    if (image.isEmpty() || image.getWidth() <= 0 || image.getHeight() <= 0) {
        log("texture", "cannot make a texture of an empty picture%s%s",
            image.getFilePath().empty() ? "" : " ", image.getFilePath().c_str());
        return false;
    }
    const int width = image.getWidth();
    const int height = image.getHeight();
    pixman_image_t* target = pixelsOfSize(width, height);
    if (!target) return false;
    bool opaque = true;
    const uint8_t* rgba = image.getData();
    for (int y = 0; y < height; ++y) {
        const uint8_t* sourceRow = rgba + std::size_t(y) * std::size_t(width) * 4;
        uint32_t* row = rowOf(target, y);
        // premultiplyRow stands left of && because it also writes the row: the other way round,
        // the rows after the first translucent one would never be converted.
        opaque = premultiplyRow(sourceRow, row, std::size_t(width)) && opaque;
        noteRowContent(row, width, y);
    }
    // Nothing is compared with the old pixels here, so even an identical picture counts as changed
    // throughout.
    m_changedRows = RowContent{0, height};
    adopt(target, width, height, opaque);
    return true;
}

bool Texture::updateWithPremultiplied(const uint32_t* pixels, int width, int height, int strideBytes) {
    // The stride must be a multiple of 4 because each source row is read as 32-bit words.
    if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4 || strideBytes % 4 != 0) {
        log("texture", "premultiplied pixels refused: %dx%d, stride %d", width, height, strideBytes);
        return false;
    }
    pixman_image_t* target = pixelsOfSize(width, height);
    if (!target) return false;
    bool opaque = true;
    const auto* source = reinterpret_cast<const uint8_t*>(pixels);
    // A new image is uncleared, so comparing with it would mean nothing and every row is copied.
    // Only the texture's own old pixels let equal rows be skipped.
    const bool reused = target == m_image;
    // Starts inside out, so that no change leaves first >= last. With height 10 and differences in
    // rows 3 and 7 it ends as {3, 8}, the equal rows between them included.
    RowContent changed{height, 0};
    for (int y = 0; y < height; ++y) {
        const auto* sourceRow =
            reinterpret_cast<const uint32_t*>(source + std::size_t(y) * std::size_t(strideBytes));
        uint32_t* destinationRow = rowOf(target, y);
        if (destinationRow == sourceRow) {
            // Written in place: which rows changed is not known.
            changed = RowContent{0, height};
        } else if (!reused || std::memcmp(destinationRow, sourceRow, std::size_t(width) * 4) != 0) {
            // memmove, since the source may overlap the texture's own pixels.
            std::memmove(destinationRow, sourceRow, std::size_t(width) * 4);
            changed.first = std::min(changed.first, int32_t(y));
            changed.last = y + 1;
        }
        for (int x = 0; x < width && opaque; ++x)
            opaque = (destinationRow[x] >> 24) == 0xFF;
        noteRowContent(destinationRow, width, y);
    }
    // With reused pixels and no difference the changed rows are empty, yet adopt still raises the
    // version. For a new image adopt widens the range to all rows.
    m_changedRows = changed.first < changed.last ? changed : RowContent{0, 0};
    adopt(target, width, height, opaque);
    return true;
}

bool Texture::updateAreaWithPremultiplied(const uint32_t* pixels, int width, int height, int strideBytes,
                                          const pixman_box32_t& area) {
    // The rows' notes are patched below and not rebuilt, so there must already be one for each
    // row.
    if (!pixels || !m_image || m_owner != PixelOwner::Texture || width != m_width || height != m_height ||
        strideBytes < width * 4 || strideBytes % 4 != 0 || area.x1 < 0 || area.y1 < 0 || area.x2 > width ||
        area.y2 > height || m_rowContents.size() != std::size_t(height))
        return false;
    // An inside-out area becomes an empty one: x1 = 5 and x2 = 3 give x2 = 5 and a span of 0
    // bytes, where the plain difference would turn into a huge size_t. An empty area still ends in
    // a new version, with no changed rows.
    const int x1 = area.x1, x2 = std::max(area.x1, area.x2), y1 = area.y1, y2 = std::max(area.y1, area.y2);
    const std::size_t spanBytes = std::size_t(x2 - x1) * 4;
    const auto* source = reinterpret_cast<const uint8_t*>(pixels);
    RowContent changed{height, 0};
    for (int y = y1; y < y2 && x1 < x2; ++y) {
        const auto* sourceRow =
            reinterpret_cast<const uint32_t*>(source + std::size_t(y) * std::size_t(strideBytes));
        uint32_t* destinationRow = rowOf(m_image, y);
        if (destinationRow == sourceRow) {
            // The source is the texture's own memory, so the old values are gone and the rest of
            // the area counts as changed.
            changed = RowContent{std::min(changed.first, int32_t(y)), std::max(changed.last, int32_t(y2))};
        } else if (std::memcmp(destinationRow + x1, sourceRow + x1, spanBytes) != 0) {
            std::memcpy(destinationRow + x1, sourceRow + x1, spanBytes);
            changed.first = std::min(changed.first, int32_t(y));
            changed.last = y + 1;
        }
        // The whole row is looked at, not just the area: clearing pixels inside it can move the
        // row's ends to pixels outside it.
        m_rowContents[std::size_t(y)] = contentOf(destinationRow, width);
    }
    // Content may have been lost, and a box that is only ever widened could not shrink.
    boxRowContents();
    // Opaque when every pixel is. The pixels kept are looked at first where the texture was not opaque
    // (mostly one look finds a translucent one), the area only where they are.
    bool opaque = true;
    for (int y = 0; y < height && opaque && !m_opaque; ++y) {
        const uint32_t* row = rowOf(m_image, y);
        // Rows above and below the area were kept whole. Within its rows only [0, x1) and [x2,
        // width) were kept, and the area itself is left to the next loop.
        if (y < y1 || y >= y2 || x1 >= x2)
            opaque = isRowOpaque(row, width);
        else
            opaque = isRowOpaque(row, x1) && isRowOpaque(row + x2, width - x2);
    }
    for (int y = y1; y < y2 && x1 < x2 && opaque; ++y)
        opaque = isRowOpaque(rowOf(m_image, y) + x1, x2 - x1);
    m_changedRows = changed.first < changed.last ? changed : RowContent{0, 0};
    adopt(m_image, width, height, opaque);
    return true;
}

uint32_t* Texture::getPixelsToChange() const {
    // The caller addresses rows as packed, so pixels with any other stride are not handed out.
    if (!m_image || m_owner != PixelOwner::Texture || pixman_image_get_stride(m_image) != m_width * 4)
        return nullptr;
    return pixman_image_get_data(m_image);
}

void Texture::notePixelsChanged(const RowSpan* spans, std::size_t count) {
    if (!getPixelsToChange()) return;
    // Notes that do not match the height are made again from all rows, because the loop below
    // indexes them by row.
    if (m_rowContents.size() != std::size_t(m_height))
        for (int y = 0; y < m_height; ++y)
            noteRowContent(rowOf(m_image, y), m_width, y);
    RowContent changed{m_height, 0};
    bool opaque = true;
    // The box grows with the rows' contents; it is worked out again only when a row that reached one of its
    // edges lost content.
    pixman_box32_t box = m_content;
    bool boxAgain = false;
    for (std::size_t i = 0; i < count; ++i) {
        const RowSpan& span = spans[i];
        // Spans are cut to the picture's width; those left empty, or on a row outside the picture,
        // are skipped.
        const int first = std::max(span.first, 0), last = std::min(span.last, m_width);
        if (span.row < 0 || span.row >= m_height || first >= last) continue;
        changed = RowContent{std::min(changed.first, span.row), std::max(changed.last, span.row + 1)};
        const uint32_t* row = rowOf(m_image, span.row);
        // For content {2, 20} and a span [5, 9), the non-zero pixels at 2 and 19 lie outside the
        // span, so the ends still hold and the row need not be scanned.
        RowContent& content = m_rowContents[std::size_t(span.row)];
        // Pixels that are not 0 on both sides of the span keep the row's ends where they were; else the row
        // is looked at again.
        if (!(content.first < first && last < content.last)) {
            // Kept to see whether an end moved. If a row that held the box's x1 at 4 goes from {4,
            // 9} to {6, 9}, min(4, 6) would leave the box at 4, so it has to be worked out again.
            const RowContent before = content;
            content = contentOf(row, m_width);
            if (before.first < before.last &&
                (before.first != content.first || before.last != content.last) &&
                (before.first == box.x1 || before.last == box.x2 || span.row == box.y1 ||
                 span.row + 1 == box.y2))
                boxAgain = true;
            if (content.first < content.last) {
                box = box.x1 < box.x2
                          ? pixman_box32_t{std::min(box.x1, content.first), std::min(box.y1, span.row),
                                           std::max(box.x2, content.last), std::max(box.y2, span.row + 1)}
                          : pixman_box32_t{content.first, span.row, content.last, span.row + 1};
            }
        }
        // In a picture that was opaque only the changed pixels can have ended that, so looking at
        // the spans is enough.
        if (m_opaque && opaque) opaque = isRowOpaque(row + first, last - first);
    }
    // No span reached the picture, so the version stays as it is and cached renderings remain
    // valid.
    if (changed.first >= changed.last) return;
    if (boxAgain)
        boxRowContents();
    else
        m_content = box;
    // A picture that was not opaque becomes so only when every pixel is: mostly one look finds one that is
    // not.
    for (int y = 0; y < m_height && !m_opaque && opaque; ++y)
        opaque = isRowOpaque(rowOf(m_image, y), m_width);
    m_changedRows = changed;
    // The image and size are unchanged, so adopt keeps m_changedRows and leaves the live-byte
    // total as it was.
    adopt(m_image, m_width, m_height, opaque);
}

// Works from the rows' notes alone, so it costs one step per row and reads no pixels. Going from
// the top, the first row with content fixes y1 and each later one moves y2 down.
void Texture::boxRowContents() {
    m_content = pixman_box32_t{0, 0, 0, 0};
    for (std::size_t y = 0; y < m_rowContents.size(); ++y) {
        const RowContent& row = m_rowContents[y];
        if (row.first >= row.last) continue;
        if (m_content.x2 <= m_content.x1) {
            m_content = pixman_box32_t{row.first, int32_t(y), row.last, int32_t(y) + 1};
            continue;
        }
        m_content.x1 = std::min(m_content.x1, row.first);
        m_content.x2 = std::max(m_content.x2, row.last);
        m_content.y2 = int32_t(y) + 1;
    }
}

bool Texture::initWithPremultipliedPixels(std::vector<uint8_t>&& pixels, int width, int height,
                                          const std::string& fileName) {
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height) * 4) {
        log("texture", "premultiplied pixels refused: %dx%d in %zu bytes%s%s", width, height, pixels.size(),
            fileName.empty() ? "" : " for ", fileName.c_str());
        return false;
    }
    // Taken only after the size check, so a refused call leaves the caller's vector alone. From
    // here on it is given up, even if the image cannot be made.
    std::vector<uint8_t> storage = std::move(pixels);
    auto* words = reinterpret_cast<uint32_t*>(storage.data());
    // pixman neither copies nor frees memory passed in this way, so the buffer has to outlive the
    // image.
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, words, width * 4);
    if (!image) {
        log("texture", "cannot make a %dx%d texture%s%s", width, height, fileName.empty() ? "" : " of ",
            fileName.c_str());
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = words + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width && opaque; ++x)
            opaque = (row[x] >> 24) == 0xFF;
        noteRowContent(row, width, y);
    }
    // adopt empties m_storage when the image changes, so the new buffer can be moved in only after
    // it.
    adopt(image, width, height, opaque);
    // Moving keeps the buffer the image was made over.
    m_storage = std::move(storage);
    m_fileName = fileName;
    return true;
}

// The copy need not match the picture the texture was made from, since low alpha loses colour
// detail: 200 at alpha 3 is stored as 2 and comes back as (2 × 255 + 1) / 3 = 170. Pixels with
// alpha 0 come back as all zeros.
Image* Texture::newImage() const {
    if (!m_image) {
        log("texture", "no pixels to copy");
        return nullptr;
    }
    std::vector<uint8_t> rgba(std::size_t(m_width) * std::size_t(m_height) * 4);
    for (int y = 0; y < m_height; ++y)
        unpremultiplyRow(rowOf(m_image, y), rgba.data() + std::size_t(y) * std::size_t(m_width) * 4,
                         std::size_t(m_width));
    Image* image = Image::create();
    if (!image || !image->initWithRawData(rgba.data(), m_width, m_height)) return nullptr;
    return image;
}

} // namespace fw
