// PNG and JPEG bytes through the decoder, within the content limits.
#include "FuzzSupport.h"

#include "fw/base/AutoreleasePool.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"

#include <cstdio>
#include <cstdlib>

// Runs once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner block releases this reference before the pool is drained, so an image doesn't
        // outlive its input.
        fw::RefPtr<fw::Image> image = fw::Image::create();
        // Refused input is fine; a decoded image must have four bytes per pixel, so 2 × 3 needs
        // 24. Widening before multiplying avoids int overflow.
        if (image->initWithImageData(data, size, fw::ImageLimits::content()) &&
            image->getDataLen() != std::size_t(image->getWidth()) * std::size_t(image->getHeight()) * 4) {
            std::fprintf(stderr, "decoded %dx%d into %zu bytes\n", image->getWidth(), image->getHeight(),
                         image->getDataLen());
            std::abort();
        }
    }
    fw::AutoreleasePool::getInstance().drain();
    return 0;
}
