#pragma once

// The process's resident memory in MiB, from /proc (0 where there is none).
[[nodiscard]] double residentMegabytes();

// The heap the process has in use, in MiB (glibc's count of allocated blocks; 0 where there is none).
[[nodiscard]] double heapInUseMegabytes();
