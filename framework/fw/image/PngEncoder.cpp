/*
 * Encodes straight-alpha RGBA rows as an 8-bit PNG through libpng, either into a vector or into a
 * temporary file that is then renamed to the wanted path. Both routes end in encodeRows, which
 * creates the libpng structures, runs the encode under setjmp in runPngEncode and destroys the
 * structures afterwards. One PngWriter is handed to libpng as both its error and its I/O pointer,
 * so the callbacks find the destination there and leave a message or an errno for the caller to
 * log. Errors raised inside libpng come back by longjmp, not as exceptions.
 */
#include "fw/image/PngEncoder.h"

#include "fw/base/Log.h"

#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace fw {

namespace {

// Where the encoded bytes go: appended to `out`, or written to `file`.
struct PngWriter {
    std::vector<uint8_t>* out = nullptr;
    std::FILE* file = nullptr;
    // Nonzero after a failed fwrite. It also tells encodeRows to leave the log line to
    // writePngFile, which knows the path.
    int writeErrno = 0;
    // Fixed storage, so noting an error allocates nothing; longer texts are cut at 199 characters.
    char message[200] = {};
};

// libpng requires an error handler that never returns, so the text is copied into the writer,
// which outlives the jump, before control leaves by longjmp.
void pngWriteError(png_structp png, png_const_charp message) {
    auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
    std::snprintf(writer->message, sizeof writer->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Given to libpng because a null handler would select its default, which prints warnings to
// stderr.
void pngIgnoreWarning(png_structp, png_const_charp) {}

void pngWriteBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (writer->file) {
        if (std::fwrite(data, 1, count, writer->file) != count) {
            // Saved before png_error jumps away, as later calls may overwrite errno.
            writer->writeErrno = errno;
            png_error(png, "write failed");
        }
        return;
    }
    try {
        writer->out->insert(writer->out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

// Empty on purpose: a null flush function would select libpng's default, which treats the I/O
// pointer as a FILE. The file is flushed once, by writePngFile, where the result is checked.
void pngFlush(png_structp) {}

int filterMask(PngFilters filters) {
    switch (filters) {
    case PngFilters::Sub:
        return PNG_FILTER_SUB;
    case PngFilters::None:
        return PNG_FILTER_NONE;
    case PngFilters::Adaptive:
        break;
    }
    return PNG_ALL_FILTERS;
}

// Everything between setjmp and a longjmp lives outside this frame, so that no destructor is skipped when
// libpng jumps back here.
bool runPngEncode(png_structp png, png_infop info, int width, int height, const PngOptions& options,
                  const PngRowSource& rows) {
    // Gives 0 on the direct call and 1 when pngWriteError jumps back. That path reads no local
    // variable, so none has to be volatile.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, std::clamp(options.compressionLevel, 0, 9));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filterMask(options.filters));
    png_write_info(png, info);
    // png_write_row copies the row into libpng's own buffer before working on it, so the
    // const_cast leads to no write into the source.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows(y)));
    png_write_end(png, info);
    return true;
}

// The caller sets the writer's destination first. When this returns false, part of a PNG may
// already have gone there, and discarding it is the caller's task.
bool encodeRows(PngWriter& writer, int width, int height, const PngRowSource& rows,
                const PngOptions& options) {
    if (width <= 0 || height <= 0 || !rows) {
        log("image", "cannot encode an empty picture as PNG");
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, pngWriteError, pngIgnoreWarning);
    if (!png) {
        log("image", "cannot create the PNG writer");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        log("image", "cannot create the PNG writer");
        return false;
    }
    png_set_write_fn(png, &writer, pngWriteBytes, pngFlush);
    bool ok = false;
    // A row source may run out of memory; catching that here lets the structures still be
    // destroyed below.
    try {
        ok = runPngEncode(png, info, width, height, options, rows);
    } catch (const std::bad_alloc&) {
        std::snprintf(writer.message, sizeof writer.message, "out of memory");
    }
    png_destroy_write_struct(&png, &info);
    // A failed write is left to writePngFile, so that one failure gives one log line.
    if (!ok && !writer.writeErrno) log("image", "cannot encode PNG: %s", writer.message);
    return ok;
}

// Keeps only the pointer, so the pixels must outlive the encode. The offset is worked out in
// size_t because 30000 × 30000 × 4 = 3,600,000,000 does not fit an int.
PngRowSource packedRows(const uint8_t* rgba, int width) {
    return [rgba, width](int y) { return rgba + std::size_t(y) * std::size_t(width) * 4; };
}

} // namespace

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, const PngOptions& options) {
    std::vector<uint8_t> out;
    if (!rgba) {
        log("image", "cannot encode an empty picture as PNG");
        return out;
    }
    PngWriter writer;
    writer.out = &out;
    // A failure midway leaves the bytes appended so far, which must not pass for a picture.
    if (!encodeRows(writer, width, height, packedRows(rgba, width), options)) out.clear();
    return out;
}

bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height,
                  const PngOptions& options) {
    // Checked here because packedRows gives a non-empty function even for a null pointer, which
    // the !rows test further on would let through.
    if (!rgba) {
        log("image", "cannot encode an empty picture as PNG");
        return false;
    }
    return writePngFile(path, width, height, packedRows(rgba, width), options);
}

bool writePngFile(const std::string& path, int width, int height, const PngRowSource& rows,
                  const PngOptions& options) {
    if (path.empty()) {
        log("image", "cannot write a PNG to an empty path");
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        // fopen would stop at the NUL and write somewhere the caller never named.
        log("image", "refusing to write a PNG to a path with a NUL byte (\"%s...\")", path.c_str());
        return false;
    }
    // encodeRows tests the same, but only after the temporary file would have been created.
    if (width <= 0 || height <= 0 || !rows) {
        log("image", "cannot encode an empty picture as PNG");
        return false;
    }
    // The process id keeps processes apart and the counter keeps calls within one apart: "a.png"
    // might be written as "a.png.tmp-4242-1".
    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        log("image", "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Encoded straight into the file: a large picture's bytes are not held in memory as well.
    PngWriter writer;
    writer.file = file;
    const bool encoded = encodeRows(writer, width, height, rows, options);
    // stdio buffers, so a full disk may show only at the flush, after every fwrite has succeeded.
    bool ok = encoded && std::fflush(file) == 0;
    const int savedErrno = writer.writeErrno ? writer.writeErrno : errno;
    // fclose stands first so that it runs even when ok is already false.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        // An encoding failure without a write error has already been logged by encodeRows.
        if (encoded || writer.writeErrno)
            log("image", "cannot write %s: %s", path.c_str(), std::strerror(savedErrno ? savedErrno : errno));
        std::remove(temporary.c_str());
        return false;
    }
    // Both names are in one folder, so this is a rename within it, which replaces an existing file
    // in a single step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        log("image", "cannot write %s: %s", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace fw
