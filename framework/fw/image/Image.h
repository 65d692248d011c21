#pragma once

#include "fw/base/Ref.h"
#include "fw/image/PngEncoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

enum class ImageFormat { Unknown, Png, Jpeg };

// The most pixels a decoded picture may claim; checked against the file's header before any pixel is
// allocated.
struct ImageLimits {
    uint64_t maxPixels = 0;

    // Pictures of the content pack (today at most 768 x 1024).
    [[nodiscard]] static constexpr ImageLimits content() { return {uint64_t(4096) * 4096}; }
    // Bytes that come from the network.
    [[nodiscard]] static constexpr ImageLimits download() { return {uint64_t(2048) * 2048}; }
};

// How a picture's decoded pixels are laid out, 4 bytes a pixel, rows top first.
enum class PixelLayout {
    // R, G, B, A bytes with straight alpha: what an Image holds.
    StraightRgba,
    // Premultiplied 32-bit words as pixman's a8r8g8b8 holds them: what a Texture holds.
    PremultipliedArgb,
};

// Decodes a PNG or JPEG file found through the file search paths into `pixels` laid out as asked, so that a
// texture can take them without converting them again. Logs and returns false on failure.
bool decodeImageFile(const std::string& path, PixelLayout layout, std::vector<uint8_t>& pixels, int& width,
                     int& height);

// A CPU picture: 8-bit RGBA with straight (not premultiplied) alpha, 4 bytes per pixel, rows top first.
class Image : public Ref {
public:
    static Image* create();
    Image() = default;
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    bool init() { return true; }

    // Decodes a PNG or JPEG file found through the file search paths, within the content limits. Logs and
    // returns false on failure.
    bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes; the format is recognised from the bytes themselves. Logs and returns false
    // on failure. A picture over `limits`, or larger than its bytes can possibly encode, or whose data ends
    // early, is refused.
    bool initWithImageData(const uint8_t* data, std::size_t length,
                           ImageLimits limits = ImageLimits::download());
    // Copies width × height × 4 bytes of RGBA.
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    // A fully transparent picture.
    bool initWithSize(int width, int height);

    // Writes a PNG with alpha (writePngFile); false (and a log line) when the file cannot be written.
    bool saveToPNG(const std::string& path, const PngOptions& options = PngOptions::standard()) const;
    [[nodiscard]] std::vector<uint8_t> encodePNG(const PngOptions& options = PngOptions::standard()) const;

    [[nodiscard]] static ImageFormat detectFormat(const uint8_t* data, std::size_t length);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] uint8_t* getData() { return m_data.data(); }
    [[nodiscard]] const uint8_t* getData() const { return m_data.data(); }
    [[nodiscard]] std::size_t getDataLen() const { return m_data.size(); }
    [[nodiscard]] bool isEmpty() const { return m_data.empty(); }
    // The path the picture was loaded from, empty for pictures made in memory.
    [[nodiscard]] const std::string& getFilePath() const { return m_filePath; }
    // The bytes of pixels every picture alive holds together (for the memory reports).
    [[nodiscard]] static std::size_t getLiveBytes();

private:
    // Brings the count of live bytes up to date after m_data, which held `before` bytes, changed.
    void noteDataChanged(std::size_t before);

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_data;
    std::string m_filePath;
};

} // namespace fw
