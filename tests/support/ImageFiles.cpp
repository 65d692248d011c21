/*
 * Encodes small in-memory PNG and JPEG images from recipes, using libpng and libjpeg. The PNG path
 * packs the recipe's samples into zeroed rows, then hands the rows to libpng, whose output reaches
 * the returned vector through a write callback. The JPEG path pulls one scanline at a time from
 * the recipe's callback and copies the library's finished buffer out.
 */
#include "support/ImageFiles.h"

#include <cstdlib>

namespace imagefiles {

namespace {

// libpng requires an error handler that never returns; aborting meets that, so no setjmp is
// needed.
void abortOnPngError(png_structp, png_const_charp message) {
    std::fprintf(stderr, "test PNG writer: %s\n", message);
    std::abort();
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

} // namespace

int channelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    default:
        return 1; // palette
    }
}

Bytes encodePng(const PngRecipe& recipe) {
    const int channels = channelsOf(recipe.colorType);
    // Rounds up to whole bytes: 5 gray pixels at 2 bits are 10 bits, and (10 + 7) / 8 gives 2.
    const std::size_t rowBytes = (std::size_t(recipe.width) * channels * recipe.bitDepth + 7) / 8;
    Bytes pixels(rowBytes * recipe.height, 0);
    for (int y = 0; y < recipe.height; ++y) {
        std::size_t bit = 0;
        uint8_t* row = pixels.data() + rowBytes * y;
        for (int i = 0; i < recipe.width * channels; ++i, bit += recipe.bitDepth) {
            // Samples are row-major with channels interleaved; at() throws if the recipe supplies
            // too few.
            unsigned value = recipe.samples.at(std::size_t(y) * recipe.width * channels + i);
            if (recipe.bitDepth == 16) {
                // PNG stores 16-bit samples high byte first.
                row[bit / 8] = uint8_t(value >> 8);
                row[bit / 8 + 1] = uint8_t(value);
            } else {
                // Packs from the high bits down: at depth 2, the second sample has bit = 2, so it
                // shifts by 4. A value wider than the depth would spill into its neighbours.
                row[bit / 8] |= uint8_t(value << (8 - recipe.bitDepth - bit % 8));
            }
        }
    }
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, abortOnPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colorType, recipe.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty()) png_set_PLTE(png, info, recipe.palette.data(), int(recipe.palette.size()));
    if (!recipe.paletteAlpha.empty())
        png_set_tRNS(png, info, recipe.paletteAlpha.data(), int(recipe.paletteAlpha.size()), nullptr);
    if (recipe.transparentColor) png_set_tRNS(png, info, nullptr, 0, &recipe.transparent);
    // Palette and transparency must be set before this call, which writes the chunks preceding the
    // image data.
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < recipe.height; ++y)
        rows.push_back(pixels.data() + rowBytes * y);
    // Takes the whole image at once, so libpng runs the interlace passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeJpeg(const JpegRecipe& recipe) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(recipe.width);
    cinfo.image_height = JDIMENSION(recipe.height);
    cinfo.input_components = recipe.components;
    cinfo.in_color_space = recipe.colorSpace;
    // Needs the input colour space set first, and overwrites the parameters adjusted below, so
    // those must follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, recipe.quality, TRUE);
    if (recipe.adobeMarker) cinfo.write_Adobe_marker = *recipe.adobeMarker ? TRUE : FALSE;
    if (recipe.jfifHeader) cinfo.write_JFIF_header = *recipe.jfifHeader ? TRUE : FALSE;
    cinfo.optimize_coding = recipe.optimizeCoding ? TRUE : FALSE;
    cinfo.arith_code = recipe.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = recipe.restartRows;
    if (recipe.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row(std::size_t(recipe.width) * recipe.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        recipe.fillRow(cinfo.next_scanline, row);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Size and pointer are final only after finishing; the library allocated the buffer with
    // malloc and leaves freeing it to the caller.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace imagefiles
