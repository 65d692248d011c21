#pragma once

#include <ostream>

// Where the game's memory goes, in MiB: the frame buffer, the resampled pictures, every texture's pixels, the
// decoded pictures (the catalogue's apart), the catalogue's pictures and the other surfaces (render
// textures).
struct MemoryParts {
    double frame = 0;
    double cache = 0;
    double textures = 0;
    double pictures = 0;
    double catalogue = 0;
    double surfaces = 0;

    [[nodiscard]] static MemoryParts measure();
};

// The six parts in that order, each with two decimals and a space before it.
std::ostream& operator<<(std::ostream& out, const MemoryParts& parts);
