/*
 * Takes the framework's live byte counters and splits them into MiB figures for one row of
 * numbers. The frame buffer is worked out from the window size and taken off the surface total,
 * and the catalogue's bytes are taken off the picture total, so neither is counted twice.
 */
#include "MemoryParts.h"

#include "fw/director/Director.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "services/AppManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MemoryParts MemoryParts::measure() {
    const double megabyte = double(1 << 20);
    MemoryParts parts;
    if (fw::Director* director = fw::Director::getInstanceIfExists()) {
        const fw::Size size = director->getWinSize();
        // Four bytes a pixel: a window of 720 by 1280 gives 3686400 bytes, printed as 3.52.
        // Without a director the frame and the cache stay 0.
        parts.frame = std::floor(double(size.width)) * std::floor(double(size.height)) * 4 / megabyte;
        parts.cache = double(director->getRenderer().getCacheBytes()) / megabyte;
    }
    const AppManager* apps = AppManager::getInstanceIfExists();
    parts.catalogue = apps ? double(apps->getDecodedBytes()) / megabyte : 0.0;
    parts.pictures = double(fw::Image::getLiveBytes()) / megabyte - parts.catalogue;
    parts.textures = double(fw::Texture::getLiveBytes()) / megabyte;
    // The floor at zero covers surfaces that total less than the frame computed from the window
    // size.
    parts.surfaces = std::max(0.0, double(fw::Surface::getLiveBytes()) / megabyte - parts.frame);
    return parts;
}

std::ostream& operator<<(std::ostream& out, const MemoryParts& parts) {
    char text[128];
    std::snprintf(text, sizeof text, " %.2f %.2f %.2f %.2f %.2f %.2f", parts.frame, parts.cache,
                  parts.textures, parts.pictures, parts.catalogue, parts.surfaces);
    return out << text;
}
