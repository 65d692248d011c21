#pragma once

// The process's resident memory in MiB, from /proc (0 where there is none).
[[nodiscard]] double residentMegabytes();

// The heap the process has in use, in MiB (glibc's count of allocated blocks; 0 where there is none).
[[nodiscard]] double heapInUseMegabytes();

// Blocks of a mebibyte or more (pictures, textures, frames, resampled pictures) go back to the system as soon
// as they are freed. glibc otherwise raises its mapping threshold each time such a block is freed, so that
// the next ones come from the heap, whose freed blocks stay resident: the process kept its largest moment for
// good.
void returnLargeBlocksWhenFreed();
