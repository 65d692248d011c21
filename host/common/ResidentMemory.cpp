/*
 * Takes memory figures from the kernel and glibc, with 0 as the fallback, and fixes glibc's
 * threshold for large blocks.
 */
#include "ResidentMemory.h"

#include <unistd.h>

#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    // The kernel counts pages: 25600 of 4096 bytes give 100.0.
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

double heapInUseMegabytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Separately mapped blocks are counted apart, in hblkhd.
    return double(info.uordblks + info.hblkhd) / double(1 << 20);
#else
    return 0.0;
#endif
}

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    (void)mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
