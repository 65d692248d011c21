#pragma once

// The process's resident memory in MiB, from /proc (0 where there is none).
[[nodiscard]] double residentMegabytes();
