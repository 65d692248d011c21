#pragma once

#include "fw/base/Ref.h"
#include "fw/math/Size.h"

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Image;

// The pixels [first, last) of a picture row outside which the row is 0, transparent black (last <= first when
// the whole row is).
struct RowContent {
    int32_t first = 0;
    int32_t last = 0;
};

// The pixels [first, last) of picture row `row`.
struct RowSpan {
    int32_t row = 0;
    int32_t first = 0;
    int32_t last = 0;
};

// A drawable picture: premultiplied 32-bit pixels (pixman a8r8g8b8) made from an Image. Its version grows
// each time the pixels change, so that cached renderings of it are dropped.
class Texture : public Ref {
public:
    static Texture* createWithImage(const Image& image, const std::string& fileName = "");
    Texture();
    ~Texture() override;
    bool initWithImage(const Image& image, const std::string& fileName = "");
    // Replaces the pixels (the size may change).
    bool updateWithImage(const Image& image);
    // Replaces the pixels with premultiplied a8r8g8b8 ones, such as a Surface holds.
    bool updateWithPremultiplied(const uint32_t* pixels, int width, int height, int strideBytes);
    // Replaces the pixels inside `area` (x2, y2 exclusive) with those of `pixels` (the whole picture, as
    // above) and keeps the others: for a caller that knows only those changed, so that only they are compared
    // and copied. False, with nothing done, unless the texture already has pixels of this size and the area
    // lies inside them.
    bool updateAreaWithPremultiplied(const uint32_t* pixels, int width, int height, int strideBytes,
                                     const pixman_box32_t& area);
    // The texture's own pixels (premultiplied a8r8g8b8, rows packed, top first) for a caller that changes
    // them in place and then calls notePixelsChanged; null while it has none of its own (shared pixels).
    [[nodiscard]] uint32_t* getPixelsToChange() const;
    // After the pixels of `spans` (inside the picture, rows in any order) were changed in place: a new
    // version with their rows changed, the rows' contents and the opacity noted again.
    void notePixelsChanged(const RowSpan* spans, std::size_t count);
    // Shows the a8r8g8b8 pixels of `pixels`, which another owner draws into (a render texture's surface),
    // without a copy, as a new version; they must change only before the next call, which notes them again.
    bool showSharedPixels(pixman_image_t* pixels);
    // Takes a copy of shared pixels as its own, so that they can be drawn while their owner changes them.
    void copySharedPixels();
    // Takes over width × height premultiplied a8r8g8b8 pixels (PixelLayout::PremultipliedArgb, rows packed)
    // as its own, without a copy.
    bool initWithPremultipliedPixels(std::vector<uint8_t>&& pixels, int width, int height,
                                     const std::string& fileName);

    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }
    [[nodiscard]] Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    [[nodiscard]] pixman_image_t* getPixmanImage() const { return m_image; }
    // Every pixel has alpha 255.
    [[nodiscard]] bool isOpaque() const { return m_opaque; }
    // The smallest box of pixels (x2, y2 exclusive) outside which every pixel is 0, transparent black: what
    // drawing the picture can change (empty when the whole picture is).
    [[nodiscard]] const pixman_box32_t& getContentBox() const { return m_content; }
    // One entry per row, top first.
    [[nodiscard]] const std::vector<RowContent>& getRowContents() const { return m_rowContents; }
    // The file the picture came from ("" for textures made in memory), as given to the texture cache.
    [[nodiscard]] const std::string& getFileName() const { return m_fileName; }
    void setFileName(const std::string& name) { m_fileName = name; }
    // Unique for the life of the process.
    [[nodiscard]] uint64_t getId() const { return m_id; }
    // Expires when the texture is destroyed, so that copies of it elsewhere (on a GPU) can go with it.
    [[nodiscard]] std::weak_ptr<const bool> getLifetime() const { return m_lifetime; }
    [[nodiscard]] uint32_t getVersion() const { return m_version; }
    // The rows [first, last) whose pixels the last update changed from the version before it (all rows when
    // the size changed or the pixels are new), so that a GPU copy can take only those.
    [[nodiscard]] RowContent getChangedRows() const { return m_changedRows; }
    // The bytes of pixels every texture alive holds together (for the memory reports).
    [[nodiscard]] static std::size_t getLiveBytes();
    // Makes a straight-alpha copy of the pixels.
    [[nodiscard]] Image* newImage() const;

private:
    enum class PixelOwner { Texture, Shared };

    // The current pixels when the size matches, else a new image of that size whose pixels the caller writes.
    [[nodiscard]] pixman_image_t* pixelsOfSize(int width, int height) const;
    // Takes over `pixels` as the texture's (or shows them, shared) and bumps the version.
    void adopt(pixman_image_t* pixels, int width, int height, bool opaque,
               PixelOwner owner = PixelOwner::Texture);
    // Notes which pixels of row y of the new pixels are not 0 (rows are noted in order, from the top).
    void noteRowContent(const uint32_t* row, int width, int y);
    // The content box again from the rows' contents.
    void boxRowContents();

    pixman_image_t* m_image = nullptr;
    PixelOwner m_owner = PixelOwner::Texture;
    // The pixels of m_image when it was made over taken ones.
    std::vector<uint8_t> m_storage;
    int m_width = 0;
    int m_height = 0;
    bool m_opaque = false;
    pixman_box32_t m_content{0, 0, 0, 0};
    std::vector<RowContent> m_rowContents;
    std::string m_fileName;
    uint64_t m_id;
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
    uint32_t m_version = 0;
    RowContent m_changedRows;
};

} // namespace fw
