/*
 * Decodes the common kind of PNG, 8-bit RGB or RGBA without interlacing or tRNS, using libdeflate
 * in one call. readChunks checks the chunks and finds the compressed data, decode() inflates it
 * into the tail of the output buffer, and each row is then unfiltered into a side buffer and
 * converted towards the front. Other PNGs, and damaged ones, give a plain false without a reason,
 * and the outputs are then left untouched so that the caller can try another decoder.
 */
#include "fw/image/PlainPng.h"

#include "fw/image/Premultiply.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace fw {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

// One per thread, so that pictures may be decoded on several threads at once.
libdeflate_decompressor* threadDecompressor() {
    // Freed when the thread ends. The pointer is null if the allocation failed, which decode()
    // checks.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    // 3 or 4; at 8 bits a channel this is also the bytes per pixel that the filters step back by.
    unsigned channels = 0;
};

// The header and the compressed image data of a plain PNG, or false.
bool readChunks(const uint8_t* data, std::size_t length, Header& header, std::vector<uint8_t>& joined,
                const uint8_t*& compressed, std::size_t& compressedLength) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length < 8 || std::memcmp(data, signature, 8) != 0) return false;
    std::vector<std::pair<const uint8_t*, std::size_t>> parts;
    bool sawHeader = false, dataEnded = false;
    std::size_t offset = 8;
    for (;;) {
        // An empty chunk takes 12 bytes: length, type and checksum. `offset` never passes
        // `length`, so the subtraction cannot wrap.
        if (length - offset < 12) return false;
        const uint32_t size = bigEndian32(data + offset);
        // Compares with the bytes left after those 12, so body and checksum both lie inside the
        // data.
        if (size > 0x7FFFFFFFu || size > length - offset - 12) return false;
        const uint8_t* type = data + offset + 4;
        const uint8_t* body = type + 4;
        // Bit 0x20 makes an ASCII letter lower case, and a capital first letter marks a chunk a
        // decoder must understand: IDAT is critical, tRNS is not.
        const bool critical = (type[0] & 0x20) == 0;
        // The checksum covers the type and the body, hence size + 4. Chunks that are not critical
        // are skipped without this check.
        if (critical && bigEndian32(body + size) != libdeflate_crc32(0, type, std::size_t(size) + 4))
            return false;
        offset += std::size_t(size) + 12;
        if (!sawHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || size != 13) return false;
            header.width = bigEndian32(body);
            header.height = bigEndian32(body + 4);
            const uint8_t depth = body[8], colour = body[9];
            // Depth 8; colour RGB (2) or RGBA (6); deflate, the standard filters, no interlace.
            if (depth != 8 || (colour != 2 && colour != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
            header.channels = colour == 6 ? 4 : 3;
            sawHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The image data must be consecutive; an IDAT after some other chunk is refused.
            if (dataEnded) return false;
            parts.emplace_back(body, size);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if (critical || std::memcmp(type, "tRNS", 4) == 0) {
            return false;
        } else if (!parts.empty()) {
            dataEnded = true;
        }
    }
    if (parts.empty()) return false;
    // With a single chunk nothing is copied and `compressed` points into the caller's data;
    // otherwise it points into `joined`, which must live as long as it is used.
    if (parts.size() == 1) {
        compressed = parts[0].first;
        compressedLength = parts[0].second;
        return true;
    }
    std::size_t total = 0;
    for (const auto& part : parts)
        total += part.second;
    joined.reserve(total);
    for (const auto& part : parts)
        joined.insert(joined.end(), part.first, part.first + part.second);
    compressed = joined.data();
    compressedLength = joined.size();
    return true;
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, so c is chosen.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Reverses the row's filter into `row`, given the previous row (zeros above the first).
bool unfilter(unsigned filter, const uint8_t* in, const uint8_t* above, uint8_t* row, std::size_t bytes,
              unsigned step) {
    switch (filter) {
    case 0:
        std::memcpy(row, in, bytes);
        return true;
    case 1:
        // The first pixel has no left neighbour, which counts as zero, so its bytes are copied as
        // they are.
        std::memcpy(row, in, step);
        for (std::size_t x = step; x < bytes; ++x)
            row[x] = uint8_t(in[x] + row[x - step]);
        return true;
    case 2:
        for (std::size_t x = 0; x < bytes; ++x)
            row[x] = uint8_t(in[x] + above[x]);
        return true;
    case 3:
        for (std::size_t x = 0; x < step; ++x)
            row[x] = uint8_t(in[x] + (above[x] >> 1));
        // The sum is made in int and does not wrap at 255: 200 and 100 average to 150.
        for (std::size_t x = step; x < bytes; ++x)
            row[x] = uint8_t(in[x] + ((row[x - step] + above[x]) >> 1));
        return true;
    case 4:
        // With nothing to the left, a and c are zero and paeth would always give the byte above.
        for (std::size_t x = 0; x < step; ++x)
            row[x] = uint8_t(in[x] + above[x]);
        for (std::size_t x = step; x < bytes; ++x)
            row[x] = uint8_t(in[x] + paeth(row[x - step], above[x], above[x - step]));
        return true;
    default:
        return false;
    }
}

void convertRow(const uint8_t* in, uint8_t* out, std::size_t count, unsigned channels, PixelLayout layout) {
    if (layout == PixelLayout::StraightRgba) {
        if (channels == 4) {
            std::memmove(out, in, count * 4);
            return;
        }
        for (std::size_t i = 0; i < count; ++i, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
        return;
    }
    // Without alpha every pixel is opaque, so swapping red and blue is all that premultiplied
    // words need.
    if (channels == 3) {
        for (std::size_t i = 0; i < count; ++i, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
        return;
    }
    // The texture's own conversion (the picture's buffer is the texture's, four bytes a pixel).
    (void)premultiplyRow(in, reinterpret_cast<uint32_t*>(out), count);
}

bool decode(const uint8_t* data, std::size_t length, uint64_t maxPixels, PixelLayout layout,
            std::vector<uint8_t>& pixels, int& width, int& height) {
    Header header;
    std::vector<uint8_t> joined;
    const uint8_t* compressed = nullptr;
    std::size_t compressedLength = 0;
    if (!readChunks(data, length, header, joined, compressed, compressedLength)) return false;
    if (header.width == 0 || header.height == 0 || header.width > kMaxPictureSide ||
        header.height > kMaxPictureSide || uint64_t(header.width) * header.height > maxPixels)
        return false;
    const std::size_t rowBytes = std::size_t(header.width) * header.channels;
    // Each row is preceded by one byte naming its filter.
    const std::size_t rawSize = (rowBytes + 1) * header.height;
    const std::size_t outRow = std::size_t(header.width) * 4;
    const std::size_t outSize = outRow * header.height;
    // Refuses a size that so few compressed bytes cannot produce, before the buffers are
    // allocated.
    if (rawSize / kMaxDeflateRatio > compressedLength) return false;

    // The rows are inflated into the end of the buffer and converted into its start, each over rows already
    // read: a row's pixels end before the next compressed row begins.
    std::vector<uint8_t> buffer(std::max(rawSize, outSize));
    // For 100x10 RGB the raw data takes 3010 bytes and the output 4000, so raw starts at 990. The
    // first converted row ends at 400, well before the second raw row at 1291.
    uint8_t* raw = buffer.data() + (buffer.size() - rawSize);
    libdeflate_decompressor* decompressor = threadDecompressor();
    std::size_t inflated = 0;
    // libdeflate reports success for output shorter than the buffer when given `inflated`, so the
    // size is compared too; longer output is an error by itself.
    if (!decompressor ||
        libdeflate_zlib_decompress(decompressor, compressed, compressedLength, raw, rawSize, &inflated) !=
            LIBDEFLATE_SUCCESS ||
        inflated != rawSize)
        return false;

    // Two rows taking turns, both zero at first, because the filters treat the row above the first
    // as zeros.
    std::vector<uint8_t> rows(rowBytes * 2, 0);
    uint8_t* above = rows.data();
    uint8_t* row = rows.data() + rowBytes;
    for (std::size_t y = 0; y < header.height; ++y) {
        const uint8_t* in = raw + y * (rowBytes + 1);
        if (!unfilter(in[0], in + 1, above, row, rowBytes, header.channels)) return false;
        convertRow(row, buffer.data() + y * outRow, header.width, header.channels, layout);
        // The next row's filter needs this row's bytes before conversion, so they are kept here
        // and not read back from the output.
        std::swap(above, row);
    }
    // Cuts off the surplus filter bytes, 10 of 4010 for a 100x10 RGBA picture; for RGB wider than
    // one pixel the size is already right.
    buffer.resize(outSize);
    pixels = std::move(buffer);
    width = int(header.width);
    height = int(header.height);
    return true;
}

} // namespace

bool decodePlainPng(const uint8_t* data, std::size_t length, uint64_t maxPixels, PixelLayout layout,
                    std::vector<uint8_t>& pixels, int& width, int& height) {
    // A failed allocation counts as an ordinary refusal, so the exception does not reach the
    // caller.
    try {
        return decode(data, length, maxPixels, layout, pixels, width, height);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace fw
