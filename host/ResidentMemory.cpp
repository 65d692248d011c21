/*
 * Takes the second number in /proc/self/statm, a count of pages, and scales it to MiB.
 */
#include "ResidentMemory.h"

#include <unistd.h>

#include <fstream>

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}
