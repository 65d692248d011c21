/*
 * Turns PNG and JPEG bytes, or raw RGBA, into pixel buffers and keeps a running total of the bytes
 * that pictures hold. Encoded input goes through decode(), which picks a decoder from the first
 * bytes; a PNG tries decodePlainPng first and falls back to libpng, a JPEG goes to libjpeg. Both
 * libraries report errors by longjmp into a run function, whose caller owns the library state and
 * frees it afterwards. Decoders fill a DecodedPicture, and its contents move to the Image or the
 * caller only after success. Code that replaces m_data must read its capacity first and then call
 * noteDataChanged.
 */
#include "fw/image/Image.h"

#include "fw/base/Log.h"
#include "fw/image/PlainPng.h"
#include "fw/image/PngEncoder.h"
#include "fw/io/FileUtils.h"
#include "fw/math/MulByte.h"

#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <atomic>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <new>

namespace fw {

namespace {

constexpr int kMaxSide = int(kMaxPictureSide);

// Pictures are refused above kMaxSide per side, or when the byte count would not fit in size_t.
bool isAcceptableSize(unsigned long width, unsigned long height) {
    // Zero sides are refused first, which also keeps the division below from dividing by zero. An
    // accepted side is at most kMaxSide, an int, so the later casts to int cannot overflow.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    // Divides instead of multiplying, so the test itself cannot overflow: it holds exactly when
    // width * height * 4 fits in size_t.
    return width <= std::numeric_limits<std::size_t>::max() / 4 / height;
}

// Writes the reason into `message` and returns false when a header's claimed size is refused.
bool checkClaimedSize(unsigned long width, unsigned long height, const ImageLimits& limits, char* message,
                      std::size_t messageSize) {
    if (!isAcceptableSize(width, height)) {
        std::snprintf(message, messageSize, "the picture's size is refused (%lux%lu)", width, height);
        return false;
    }
    // The product is taken in 64 bits. With a limit of 2048 * 2048 = 4194304, a 2048x2048 picture
    // passes and a 2049x2048 one is refused.
    if (uint64_t(width) * height > limits.maxPixels) {
        std::snprintf(message, messageSize,
                      "the picture is too large (%lux%lu, more than the %llu pixels allowed)", width, height,
                      static_cast<unsigned long long>(limits.maxPixels));
        return false;
    }
    return true;
}

// Carries one decode in both directions: the caller sets `layout` beforehand, the decoder fills in
// the rest. `pixels` must be empty at the start, because the decoders append rows to it. After a
// failure it may hold some rows and must be dropped.
struct DecodedPicture {
    PixelLayout layout = PixelLayout::StraightRgba;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// Turns a row of B, G, R, A bytes with straight alpha into premultiplied a8r8g8b8 words, in place.
void premultiplyBgraRow(uint8_t* row, std::size_t count) {
    // Alpha stays as it is and the order of the bytes is already right, so only the three colours
    // change. A colour of 200 at alpha 128 becomes 100.
    for (std::size_t i = 0; i < count; ++i, row += 4) {
        const unsigned a = row[3];
        // At alpha 255 the multiplication would give back the same values, so opaque pixels are
        // skipped.
        if (a == 255) continue;
        row[0] = mulByte(row[0], a);
        row[1] = mulByte(row[1], a);
        row[2] = mulByte(row[2], a);
    }
}

// ---- PNG

struct PngReader {
    // The caller's bytes, borrowed for the length of the decode; `offset` is how many of them
    // libpng has taken and never passes `length`.
    const uint8_t* data = nullptr;
    std::size_t length = 0;
    std::size_t offset = 0;
    char message[200] = {};
};

// libpng requires that an error handler does not return. The text is copied into the reader, cut
// to fit, before the jump, because it may live in a frame that the jump abandons, as `refusal` in
// runPngDecode does.
void pngReadError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped; libpng goes on decoding after them.
void pngWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to `offset`, so a huge count cannot wrap
    // around. png_error does not return, so the copy below runs only when enough bytes remain.
    if (count > reader->length - reader->offset) png_error(png, "the data ends early (truncated file)");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// Everything between setjmp and a longjmp lives outside this frame (in `picture` and `rows`), so that no
// destructor is skipped and nothing is left indeterminate when libpng jumps back here.
bool runPngDecode(png_structp png, png_infop info, const ImageLimits& limits, DecodedPicture& picture,
                  std::vector<png_bytep>& rows) {
    // The first pass returns 0 and goes on; an error in libpng comes back here with 1. The jump is
    // only valid while this frame is alive, so the libpng calls that read the picture stay in this
    // function.
    if (setjmp(png_jmpbuf(png))) return false;

    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // Has to come before png_read_info, so that libpng applies the limit while it reads the
    // header.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // A buffer of its own, because pngReadError prints into reader->message, and snprintf must not
    // read from the buffer it writes to.
    char refusal[sizeof reader->message];
    if (!checkClaimedSize(width, height, limits, refusal, sizeof refusal)) png_error(png, refusal);
    // The pixels' bits alone, before filter bytes: the compressed stream must hold at least this much.
    const uint64_t rawBytes =
        (uint64_t(width) * height * png_get_channels(png, info) * png_get_bit_depth(png, info) + 7) / 8;
    // Stops a tiny file with a huge header before pixels are allocated. For 100x10 RGBA at 8 bits,
    // rawBytes is (1000 * 4 * 8 + 7) / 8 = 4000. The whole file's length is compared, other chunks
    // included, so the test errs towards accepting.
    if (rawBytes / kMaxDeflateRatio > reader->length) {
        std::snprintf(refusal, sizeof refusal, "%ux%u pixels cannot come from %zu bytes (truncated file)",
                      unsigned(width), unsigned(height), reader->length);
        png_error(png, refusal);
    }

    // The requests from here to png_read_update_info bring every colour type to four 8-bit
    // channels. `colorType` is the type in the file, so the later tests do not depend on the
    // transformations already asked for.
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // A tRNS chunk becomes a real alpha channel, so the filler below must be left out for such
    // pictures.
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const bool premultiplied = picture.layout == PixelLayout::PremultipliedArgb;
    // Puts blue first, as premultiplyBgraRow expects; the multiplication itself is done here after
    // reading, not by libpng.
    if (premultiplied) png_set_bgr(png);
    // Must be asked before png_read_update_info. It gives 1 for a picture that is not interlaced
    // and 7 for an Adam7 one.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    std::size_t rowBytes = std::size_t(width) * 4;
    // The buffer arithmetic below relies on exactly 4 bytes a pixel; another row size would make
    // libpng write outside the rows.
    if (png_get_rowbytes(png, info) != rowBytes || png_get_bit_depth(png, info) != 8)
        png_error(png, "unsupported pixel layout");

    picture.width = int(width);
    picture.height = int(height);
    if (passes == 1) {
        // Row by row, so that a huge header over a short file never commits the whole buffer.
        for (png_uint_32 y = 0; y < height; ++y) {
            // The resize may move the buffer, so the row's address is worked out afresh after it.
            // It throws from this frame and not from inside a libpng callback, so decodePng can
            // catch it.
            picture.pixels.resize(picture.pixels.size() + rowBytes);
            png_read_row(png, picture.pixels.data() + std::size_t(y) * rowBytes, nullptr);
            if (premultiplied) premultiplyBgraRow(picture.pixels.data() + std::size_t(y) * rowBytes, width);
        }
    } else {
        // Interlaced passes return to the same rows, so the whole picture must be there at once.
        // `pixels` is not resized after this, which keeps the pointers in `rows` valid.
        picture.pixels.resize(rowBytes * height);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = picture.pixels.data() + std::size_t(y) * rowBytes;
        png_read_image(png, rows.data());
        // Only after the last pass, since earlier passes leave rows incomplete.
        if (premultiplied)
            for (png_uint_32 y = 0; y < height; ++y)
                premultiplyBgraRow(rows[y], width);
    }
    return true;
}

bool decodePng(const uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPicture& picture,
               std::string& error) {
    PngReader reader;
    reader.data = data;
    reader.length = length;
    // The reader serves twice: here as the error pointer, and below as the source of the bytes.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, pngReadError, pngWarning);
    if (!png) {
        error = "cannot create the PNG reader";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot create the PNG reader";
        return false;
    }
    png_set_read_fn(png, &reader, pngReadBytes);
    // Owned by this frame, which the longjmp does not leave, so the vector is still freed after an
    // error.
    std::vector<png_bytep> rows;
    bool ok = false;
    try {
        ok = runPngDecode(png, info, limits, picture, rows);
    } catch (const std::bad_alloc&) {
        std::snprintf(reader.message, sizeof reader.message, "out of memory");
    }
    // Reached after success, a libpng error and a failed allocation alike, so the reader and info
    // structs are freed once on each path.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) error = reader.message;
    return ok;
}

// ---- JPEG

struct JpegErrorManager {
    // Must stay the first member: libjpeg only knows a pointer to this base, and the handlers cast
    // it back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    // Room for a reason before libjpeg's own message.
    char message[JMSG_LENGTH_MAX + 64];
};

// libjpeg's default handler ends the process. This one keeps the message and jumps to
// runJpegDecode, as error_exit must not return.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// libjpeg only warns when the compressed data ends early, at the end of the file or at a marker, or loses its
// place in it, and pads the picture with grey; such a picture is refused.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    // Warnings have level -1; 0 and above are trace messages.
    if (level >= 0) return;
    const int code = cinfo->err->msg_code;
    // Other warnings are ignored and decoding goes on.
    if (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER && code != JWRN_MUST_RESYNC) return;
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // Formatted apart first, then joined with the reason. The reason takes 38 characters, which
    // fit in the 64 that `message` has beyond libjpeg's own maximum.
    char detail[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, detail);
    std::snprintf(manager->message, sizeof manager->message, "the data ends early (truncated file): %s",
                  detail);
    std::longjmp(manager->jump, 1);
}

// The default writes to stderr; here failures are reported through the log alone.
void jpegOutputMessage(j_common_ptr) {}

bool runJpegDecode(jpeg_decompress_struct& cinfo, JpegErrorManager& errors, const uint8_t* data,
                   std::size_t length, const ImageLimits& limits, DecodedPicture& picture,
                   std::vector<uint8_t>& row) {
    // Must come before the calls below, since each can end in jpegErrorExit or jpegEmitMessage,
    // which jump here.
    if (setjmp(errors.jump)) return false;

    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
    // TRUE makes a file that holds only tables, without a picture, an error.
    jpeg_read_header(&cinfo, TRUE);
    if (!checkClaimedSize(cinfo.image_width, cinfo.image_height, limits, errors.message,
                          sizeof errors.message))
        return false;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so both are taken as CMYK and the loop
    // below does the last step.
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if (cinfo.jpeg_color_space == JCS_GRAYSCALE)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space = JCS_RGB;
    // Keeps a progressive picture with a huge header from taking all memory.
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_start_decompress(&cinfo);

    const std::size_t width = cinfo.output_width;
    const int components = cinfo.output_components;
    // The loop reads `components` bytes a pixel and handles 1, 3 and 4 only.
    if ((cmyk && components != 4) || (!cmyk && components != 1 && components != 3)) {
        std::snprintf(errors.message, sizeof errors.message, "unsupported colour layout");
        return false;
    }
    // Adobe writes CMYK inverted.
    const bool inverted = cinfo.saw_Adobe_marker;
    // Opaque either way; the premultiplied words only put blue first.
    const int red = picture.layout == PixelLayout::PremultipliedArgb ? 2 : 0, blue = 2 - red;
    // One decoded line in libjpeg's layout, reused for each row; it belongs to decodeJpeg, so a
    // jump does not lose it.
    row.resize(width * std::size_t(components));
    picture.width = int(cinfo.output_width);
    picture.height = int(cinfo.output_height);
    // jpeg_read_scanlines advances output_scanline, which is what ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rowPointer = row.data();
        if (jpeg_read_scanlines(&cinfo, &rowPointer, 1) != 1) {
            std::snprintf(errors.message, sizeof errors.message, "the data ends early");
            return false;
        }
        // Grows by one output row at a time, so memory follows the rows really decoded and not the
        // header's claim.
        std::size_t offset = picture.pixels.size();
        picture.pixels.resize(offset + width * 4);
        uint8_t* out = picture.pixels.data() + offset;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            const uint8_t* in = row.data() + x * std::size_t(components);
            if (components == 1) {
                // Red, green and blue are equal for grey, so the layout makes no difference.
                out[0] = out[1] = out[2] = in[0];
            } else if (components == 3) {
                out[red] = in[0];
                out[1] = in[1];
                out[blue] = in[2];
            } else if (inverted) {
                // Inverted samples count 255 as no ink, so each colour is just scaled by black:
                // 200 with black 128 gives 100.
                out[red] = mulByte(in[0], in[3]);
                out[1] = mulByte(in[1], in[3]);
                out[blue] = mulByte(in[2], in[3]);
            } else {
                // Here 0 is no ink, so both are turned round first: cyan 55 and black 127 become
                // 200 and 128, again giving 100.
                out[red] = mulByte(255u - in[0], 255u - in[3]);
                out[1] = mulByte(255u - in[1], 255u - in[3]);
                out[blue] = mulByte(255u - in[2], 255u - in[3]);
            }
            out[3] = 255;
        }
    }
    // Allowed only once all rows are read. It reads on to the end marker, so a file cut off after
    // its last row can still be refused here.
    jpeg_finish_decompress(&cinfo);
    return true;
}

bool decodeJpeg(const uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPicture& picture,
                std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    // Clearing both structs also leaves `message` an empty string until a handler writes to it.
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&errors, 0, sizeof errors);
    // Fills in the default handlers, so the three replacements must come after it; cinfo.err must
    // be set before jpeg_create_decompress.
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegEmitMessage;
    errors.base.output_message = jpegOutputMessage;
    jpeg_create_decompress(&cinfo);
    std::vector<uint8_t> row;
    bool ok = false;
    try {
        ok = runJpegDecode(cinfo, errors, data, length, limits, picture, row);
    } catch (const std::bad_alloc&) {
        std::snprintf(errors.message, sizeof errors.message, "out of memory");
    }
    // Runs after success and failure alike and frees what libjpeg allocated for this picture.
    jpeg_destroy_decompress(&cinfo);
    if (!ok) error = errors.message;
    return ok;
}

// Leaves the file's name out of the decision: only the bytes choose the decoder, and `name` serves
// the log.
bool decode(const uint8_t* data, std::size_t length, const std::string& name, const ImageLimits& limits,
            DecodedPicture& picture) {
    const char* what = name.empty() ? "image data" : name.c_str();
    std::string error;
    switch (Image::detectFormat(data, length)) {
    case ImageFormat::Png:
        // A false here may mean an unsupported kind of PNG as well as a damaged one, so nothing is
        // logged and libpng decides. It leaves `picture` untouched in that case, so decodePng
        // still starts with empty pixels.
        if (decodePlainPng(data, length, limits.maxPixels, picture.layout, picture.pixels, picture.width,
                           picture.height))
            return true;
        if (decodePng(data, length, limits, picture, error)) return true;
        log("image", "cannot decode PNG %s: %s", what, error.c_str());
        return false;
    case ImageFormat::Jpeg:
        if (decodeJpeg(data, length, limits, picture, error)) return true;
        log("image", "cannot decode JPEG %s: %s", what, error.c_str());
        return false;
    case ImageFormat::Unknown:
        break;
    }
    log("image", "%s is neither PNG nor JPEG (%zu bytes)", what, length);
    return false;
}

} // namespace

// init() does nothing, so the picture stays empty until one of the initWith methods succeeds.
Image* Image::create() {
    return makeAutoreleased<Image>();
}

// Looks at the signature only, so a recognised format may still fail to decode. Null or too short
// data gives Unknown.
ImageFormat Image::detectFormat(const uint8_t* data, std::size_t length) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data) return ImageFormat::Unknown;
    if (length >= 8 && std::memcmp(data, pngSignature, 8) == 0) return ImageFormat::Png;
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

// The outputs are written only after the decode succeeded, so on failure the caller's values stay
// as they were.
bool decodeImageFile(const std::string& path, PixelLayout layout, std::vector<uint8_t>& pixels, int& width,
                     int& height) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        log("image", "file not found: %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!files.getContents(fullPath, bytes)) return false;
    DecodedPicture picture;
    picture.layout = layout;
    if (!decode(bytes.data(), bytes.size(), path, ImageLimits::content(), picture)) return false;
    pixels = std::move(picture.pixels);
    width = picture.width;
    height = picture.height;
    return true;
}

namespace {
// Counts capacities, not sizes, because a vector grown row by row can hold more memory than its
// pixels need. Atomic, so that pictures changed on different threads keep one total.
std::atomic<std::size_t> g_liveImageBytes{0};
} // namespace

Image::~Image() {
    // m_data is destroyed only after this body, so its capacity can still be read.
    g_liveImageBytes -= m_data.capacity();
}

std::size_t Image::getLiveBytes() {
    return g_liveImageBytes.load(std::memory_order_relaxed);
}

// `before` is the capacity read before the change. Going from 4000 to 6000 adds 6000 and takes off
// 4000; an unchanged buffer adds up to nothing.
void Image::noteDataChanged(std::size_t before) {
    g_liveImageBytes += m_data.capacity();
    g_liveImageBytes -= before;
}

// Decodes into a local picture first, so a failure leaves the old pixels, size and path in place.
bool Image::initWithImageFile(const std::string& path) {
    DecodedPicture picture;
    if (!decodeImageFile(path, PixelLayout::StraightRgba, picture.pixels, picture.width, picture.height))
        return false;
    m_width = picture.width;
    m_height = picture.height;
    const std::size_t before = m_data.capacity();
    m_data = std::move(picture.pixels);
    noteDataChanged(before);
    m_filePath = path;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, std::size_t length, ImageLimits limits) {
    DecodedPicture picture;
    if (!decode(data, length, std::string(), limits, picture)) return false;
    m_width = picture.width;
    m_height = picture.height;
    const std::size_t before = m_data.capacity();
    m_data = std::move(picture.pixels);
    noteDataChanged(before);
    // Drops the path of an earlier file, since these pixels did not come from it.
    m_filePath.clear();
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    // The signs are tested before the casts, as a negative int would turn into a huge unsigned
    // number.
    if (!rgba || width <= 0 || height <= 0 || !isAcceptableSize(unsigned(width), unsigned(height))) {
        log("image", "raw pixels refused: %dx%d%s", width, height, rgba ? "" : " without data");
        return false;
    }
    const std::size_t before = m_data.capacity();
    // A 10x20 picture copies 800 bytes. `rgba` must not point into this picture's own pixels,
    // because assign forbids a range from the vector it fills.
    m_data.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    noteDataChanged(before);
    m_width = width;
    m_height = height;
    m_filePath.clear();
    return true;
}

bool Image::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || !isAcceptableSize(unsigned(width), unsigned(height))) {
        log("image", "picture size refused: %dx%d", width, height);
        return false;
    }
    const std::size_t before = m_data.capacity();
    // assign, unlike resize, also clears pixels left from an earlier use of this object.
    m_data.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    noteDataChanged(before);
    m_width = width;
    m_height = height;
    m_filePath.clear();
    return true;
}

// Relies on m_data holding m_width * m_height * 4 bytes, which each successful initWith method
// establishes.
std::vector<uint8_t> Image::encodePNG(const PngOptions& options) const {
    return encodePng(m_data.data(), m_width, m_height, options);
}

bool Image::saveToPNG(const std::string& path, const PngOptions& options) const {
    return writePngFile(path, m_data.data(), m_width, m_height, options);
}

} // namespace fw
