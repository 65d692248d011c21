/*
 * Turns brush points into queued stamps and brings the pixels painted from them to the sprite's
 * texture. decodePointVector and decodeLineVector queue rectangles; the derived classes' rules
 * then call resetDirty, paint the working picture towards the target picture and report each span
 * through markPainted; addSpriteTexture last converts the changed rows to premultiplied pixels.
 * The changed rows and the engine's own texture are the state these steps share, so the order
 * matters: resetDirty after painting would lose the rows still to be shown.
 */
#include "painting/ZelkDrawImageManager.h"

#include "fw/image/Image.h"
#include "fw/image/Premultiply.h"
#include "fw/image/Texture.h"
#include "fw/io/FileUtils.h"
#include "fw/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// Half the width of a line-filling strip of the copy rule; the other rules use strips of one pixel.
constexpr float kCopyStripHalfWidth = 5.0f;

// The registered picture of that name, else a new one loaded from the file and registered; null (and
// nothing registered) when the file is missing or unreadable.
fw::Image* findOrLoad(std::vector<DrawImageIcon>& registry, const std::string& name) {
    for (const DrawImageIcon& icon : registry)
        if (icon.name == name) return icon.image.get();
    if (name.empty() || !fw::FileUtils::getInstance().isFileExist(name)) return nullptr;
    fw::RefPtr<fw::Image> image = fw::Image::create();
    // A failed load registers nothing, so the next call for that name tries the file again.
    if (!image || !image->initWithImageFile(name)) return nullptr;
    registry.push_back({name, image});
    return image.get();
}
} // namespace

ZelkDrawImageManager::ZelkDrawImageManager() = default;

ZelkDrawImageManager::~ZelkDrawImageManager() = default;

fw::Image* ZelkDrawImageManager::getInitImage() const {
    return m_initImage;
}

void ZelkDrawImageManager::setInitImage(fw::Image* image) {
    m_initImage = image;
    // Forces a full conversion at the next texture update, because the own texture holds the
    // pixels of the picture set before.
    m_ownTextureCurrent = false;
}

fw::Image* ZelkDrawImageManager::getDrawImage() const {
    return m_drawImage;
}

void ZelkDrawImageManager::setDrawImage(fw::Image* image) {
    m_drawImage = image;
    forgetPremultipliedTarget();
}

void ZelkDrawImageManager::forgetPremultipliedTarget() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint32_t>().swap(m_premultipliedTarget);
    m_premultipliedTargetOf = nullptr;
}

bool ZelkDrawImageManager::getIsAuto() const {
    return m_IsAuto;
}

void ZelkDrawImageManager::setIsAuto(bool isAuto) {
    m_IsAuto = isAuto;
}

int ZelkDrawImageManager::getRadius() const {
    return m_Radius;
}

void ZelkDrawImageManager::setRadius(int radius) {
    m_Radius = radius;
}

DRAWTYPE ZelkDrawImageManager::getDrawType() const {
    return m_DrawType;
}

void ZelkDrawImageManager::setDrawType(DRAWTYPE type) {
    m_DrawType = type;
}

fw::Image* ZelkDrawImageManager::getInitImageIcon(const std::string& name) {
    return findOrLoad(m_initImages, name);
}

// A registry apart from the working pictures: a file asked for through both getters gives two
// images, so painting one leaves the other unpainted.
fw::Image* ZelkDrawImageManager::getDrawImageIcon(const std::string& name) {
    return findOrLoad(m_drawImages, name);
}

void ZelkDrawImageManager::onClearDrawImage(const std::string& name) {
    for (DrawImageIcon& icon : m_initImages) {
        if (icon.name != name) continue;
        // Reloads into the same image object, so pointers handed out earlier stay valid and show
        // the unpainted picture. The own texture then no longer matches it and must not be patched
        // row by row.
        icon.image->initWithImageFile(name);
        if (icon.image.get() == m_ownTextureOf) m_ownTextureCurrent = false;
    }
}

bool ZelkDrawImageManager::hasPictures() const {
    if (!m_initImage || !m_drawImage) return false;
    const int width = m_initImage->getWidth();
    const int height = m_initImage->getHeight();
    // The paint loops index both buffers by offsets taken from the working picture's size, so
    // equal sizes and exactly four bytes a pixel have to hold before any rule runs.
    const std::size_t length = std::size_t(width) * std::size_t(height) * 4;
    return width > 0 && height > 0 && m_drawImage->getWidth() == width &&
           m_drawImage->getHeight() == height && m_initImage->getDataLen() == length &&
           m_drawImage->getDataLen() == length;
}

// Entry d is the largest k with d² + k² < r², the reach of the circle to either side at d rows
// from its centre. Radius 5 gives 4, 4, 4, 3, 2: at d = 3 the room is 16, and 3² is the last
// square below it. The loops below correct a square root rounded the wrong way.
void ZelkDrawImageManager::noteHalfWidths() const {
    const int32_t r = getBrushRadius();
    m_halfWidths.resize(std::size_t(r));
    const int64_t rr = int64_t(r) * r;
    for (int64_t d = 0; d < r; ++d) {
        const int64_t room = rr - d * d;
        // The largest k with k² < room.
        int64_t k = static_cast<int64_t>(std::sqrt(static_cast<double>(room - 1)));
        while (k * k >= room)
            --k;
        while ((k + 1) * (k + 1) < room)
            ++k;
        m_halfWidths[std::size_t(d)] = int32_t(k);
    }
    m_halfWidthsRadius = r;
}

// Rows run from 1 to the height, not from 0, because picture row = height − y: with height 100, y
// = 100 is row 0 and y = 1 is row 99, while y = 0 would fall past the buffer.
ZelkDrawImageManager::Clip ZelkDrawImageManager::clip(const DrawRect& rect) const {
    return {std::max(rect.minX, 0), std::min(rect.maxX, m_initImage->getWidth() - 1), std::max(rect.minY, 1),
            std::min(rect.maxY, m_initImage->getHeight())};
}

void ZelkDrawImageManager::queueStamp(const fw::Vec2& point, float halfWidth, float halfHeight,
                                      bool circular) {
    if (!m_initImage || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    const double width = m_initImage->getWidth();
    const double height = m_initImage->getHeight();
    const double x = point.x;
    const double y = point.y;
    // Tested before truncating, so that a far-away point cannot overflow the stamp's integers.
    if (x + halfWidth < -1.0 || x - halfWidth > width + 1.0 || y + halfHeight < -1.0 ||
        y - halfHeight > height + 1.0)
        return;
    // The casts truncate towards zero: x = 10.7 with half-width 5 covers columns 5 to 15. A right
    // edge at -0.5 still lands on column 0, so the test above needs its margin of one unit.
    DrawRect rect;
    rect.minX = static_cast<int32_t>(point.x - halfWidth);
    rect.maxX = static_cast<int32_t>(point.x + halfWidth);
    rect.minY = static_cast<int32_t>(point.y - halfHeight);
    rect.maxY = static_cast<int32_t>(point.y + halfHeight);
    rect.centerX = static_cast<int32_t>(point.x);
    rect.centerY = static_cast<int32_t>(point.y);
    rect.circular = circular;
    // What clip() leaves of it, tested here for every strip of line filling.
    if (m_initImage->getWidth() < 1 || rect.maxX < 0 || rect.minX > m_initImage->getWidth() - 1 ||
        rect.maxY < 1 || rect.minY > m_initImage->getHeight() || rect.minX > rect.maxX ||
        rect.minY > rect.maxY)
        return;
    m_pendingRects.push_back(rect);
}

void ZelkDrawImageManager::decodePointVector(const fw::Vec2& point) {
    const float r = static_cast<float>(getBrushRadius());
    queueStamp(point, r, r, true);
}

void ZelkDrawImageManager::decodeLineVector(const fw::Vec2& point, bool vertical) {
    const float r = static_cast<float>(getBrushRadius());
    // Copying twice changes nothing, so copy strips may overlap and be wide; the other rules add
    // up with every stamp. With radius 20, a vertical step at (100, 50) covers x 80 to 120, and y
    // 45 to 55 for copy but only y 50 otherwise.
    const float across = m_DrawType == DRAW_COPY ? kCopyStripHalfWidth : 0.0f;
    if (vertical)
        queueStamp(point, r, across, false);
    else
        queueStamp(point, across, r, false);
}

void ZelkDrawImageManager::resetDirty() {
    m_dirty = false;
    m_premultipliedKept = false;
    // Empties only the rows in use, which relies on m_changedRows listing every row whose column
    // range is not empty.
    for (const int32_t row : m_changedRows)
        m_changedColumns[std::size_t(row)] = {0, -1};
    m_changedRows.clear();
}

void ZelkDrawImageManager::markPainted(const Span& span) {
    const std::size_t height = std::size_t(m_initImage->getHeight());
    if (m_changedColumns.size() != height) {
        m_changedColumns.assign(height, {0, -1});
        m_changedRows.clear();
    }
    std::pair<int32_t, int32_t>& columns = m_changedColumns[std::size_t(span.row)];
    if (columns.first > columns.second) {
        columns = {span.x0, span.x1};
        m_changedRows.push_back(span.row);
    } else {
        // One range a row, gaps included: columns 3–5 and 20–22 become 3–22. The pixels between
        // are merely converted again to the same values.
        columns = {std::min(columns.first, span.x0), std::max(columns.second, span.x1)};
    }
    m_dirty = true;
}

fw::Texture* ZelkDrawImageManager::getTextureToChange() const {
    fw::Texture* own = m_ownTexture.get();
    // The two references are m_ownTexture and the sprite. A third holder would see its picture
    // change, so the texture is then left alone.
    if (!own || !m_sprite || m_sprite->getTexture() != own || own->getReferenceCount() != 2 ||
        m_ownTextureOf != m_initImage || !m_ownTextureCurrent ||
        own->getPixelsWide() != m_initImage->getWidth() || own->getPixelsHigh() != m_initImage->getHeight())
        return nullptr;
    return own->getPixelsToChange() ? own : nullptr;
}

uint32_t* ZelkDrawImageManager::getPremultipliedToKeep() {
    // Rows already changed are not yet in the texture, and addSpriteTexture skips converting every
    // row once the pixels count as kept, so keeping may only begin before the first span.
    if (!m_changedRows.empty()) return nullptr;
    fw::Texture* own = getTextureToChange();
    return own ? own->getPixelsToChange() : nullptr;
}

const uint32_t* ZelkDrawImageManager::getPremultipliedTarget() {
    const std::size_t count = std::size_t(m_drawImage->getWidth()) * std::size_t(m_drawImage->getHeight());
    // The cache is keyed by pointer and size, so a target whose bytes change in place needs
    // forgetPremultipliedTarget() to be converted again.
    if (m_premultipliedTargetOf != m_drawImage || m_premultipliedTarget.size() != count) {
        m_premultipliedTarget.resize(count);
        fw::premultiplyRow(m_drawImage->getData(), m_premultipliedTarget.data(), count);
        m_premultipliedTargetOf = m_drawImage;
    }
    return m_premultipliedTarget.data();
}

void ZelkDrawImageManager::premultiplyChanged(uint32_t* pixels) const {
    const std::size_t width = std::size_t(m_initImage->getWidth());
    const uint8_t* rgba = m_initImage->getData();
    for (const fw::RowSpan& span : m_changedSpans) {
        const std::size_t first = std::size_t(span.row) * width + std::size_t(span.first);
        fw::premultiplyRow(rgba + first * 4, pixels + first, std::size_t(span.last - span.first));
    }
}

void ZelkDrawImageManager::addSpriteTexture() {
    if (!m_dirty) return;
    if (!m_sprite || !hasPictures()) {
        // Pixels changed that no texture shows; convert them all when a sprite shows them again.
        m_ownTextureCurrent = false;
        return;
    }
    m_changedSpans.clear();
    for (const int32_t row : m_changedRows) {
        const auto [x0, x1] = m_changedColumns[std::size_t(row)];
        // RowSpan ends after its last column, while the stored range includes it: 3–22 becomes 3
        // and 23.
        m_changedSpans.push_back(fw::RowSpan{row, x0, x1 + 1});
    }
    const int width = m_initImage->getWidth();
    const int height = m_initImage->getHeight();
    // The engine's own texture of this picture is changed in place while only the sprite and the engine hold
    // it, and only in the rows the tick changed, which are all a GPU copy takes. Any other texture is left
    // alone: the sprite's may be the cached picture that other sprites show.
    if (fw::Texture* own = getTextureToChange()) {
        if (!m_premultipliedKept) premultiplyChanged(own->getPixelsToChange());
        own->notePixelsChanged(m_changedSpans.data(), m_changedSpans.size());
        return;
    }
    // A new texture: a copy of the own one where that is still the picture but for this tick, else the whole
    // picture converted.
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    auto* words = reinterpret_cast<uint32_t*>(pixels.data());
    const fw::Texture* own = m_ownTexture.get();
    if (own && m_ownTextureOf == m_initImage && m_ownTextureCurrent && own->getPixelsWide() == width &&
        own->getPixelsHigh() == height && own->getPixelsToChange()) {
        std::memcpy(words, own->getPixelsToChange(), pixels.size());
        premultiplyChanged(words);
    } else {
        fw::premultiplyRow(m_initImage->getData(), words, std::size_t(width) * std::size_t(height));
    }
    // Stays false if no texture can be made: the own one lacks this tick's changes, so the next
    // update has to convert the whole picture.
    m_ownTextureCurrent = false;
    fw::Texture* texture = fw::makeAutoreleasedWith<fw::Texture>(
        &fw::Texture::initWithPremultipliedPixels, std::move(pixels), width, height, std::string());
    if (!texture) return;
    m_sprite->setTexture(texture);
    m_ownTexture = texture;
    m_ownTextureOf = m_initImage;
    m_ownTextureCurrent = true;
}
