/*
 * Hands out shared textures from m_textures, which holds one counted reference per key, while
 * m_fullPaths maps names that were asked for to the full path they led to. A file load resolves
 * the name, looks for that path among the textures and decodes only on a miss. Look-ups and
 * removals both go through keyFor, so they accept the same names. Wherever a texture leaves the
 * map its aliases leave too. Returned pointers are borrowed: a caller that keeps one must hold its
 * own reference, or a later removal can free it.
 */
#include "fw/image/TextureCache.h"

#include "fw/base/Log.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/io/FileUtils.h"

#include <new>

namespace fw {

TextureCache::TextureCache() = default;

// Defined here because destroying the map releases textures, and the header only declares Texture.
TextureCache::~TextureCache() = default;

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("texture cache", "no picture file named");
        return nullptr;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        log("image", "file not found: %s", path.c_str());
        return nullptr;
    }
    auto cached = m_textures.find(fullPath);
    if (cached != m_textures.end()) {
        m_fullPaths[path] = fullPath;
        return cached->second.get();
    }

    // Decoded straight into the texture's layout, which the texture then takes without a copy.
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!decodeImageFile(path, PixelLayout::PremultipliedArgb, pixels, width, height)) return nullptr;
    RefPtr<Texture> texture(new (std::nothrow) Texture());
    if (!texture) return nullptr;
    // Gives up the reference that came with new and leaves the RefPtr's. Kept, it would hold the
    // count above 1, and removeUnusedTextures would not drop the texture.
    texture->release();
    if (!texture->initWithPremultipliedPixels(std::move(pixels), width, height, path)) return nullptr;
    m_textures[fullPath] = texture;
    m_fullPaths[path] = fullPath;
    return texture.get();
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty()) {
        log("texture cache", "a picture made in memory needs a key");
        return nullptr;
    }
    RefPtr<Texture> texture(new (std::nothrow) Texture());
    if (!texture) return nullptr;
    texture->release();
    if (!texture->initWithImage(image, image.getFilePath())) return nullptr;
    // The key now names this texture, not a file that was cached under another key.
    m_fullPaths.erase(key);
    m_textures[key] = texture;
    return texture.get();
}

// Tries the exact key first, then a remembered alias, then a fresh path search, and returns ""
// when all fail. If "a.png" was loaded from "/data/a.png", the alias answers for "a.png", while
// "./a.png" is found by the search, whose result is normalized to the same path.
std::string TextureCache::keyFor(const std::string& name) const {
    if (m_textures.count(name)) return name;
    auto alias = m_fullPaths.find(name);
    if (alias != m_fullPaths.end() && m_textures.count(alias->second)) return alias->second;
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(name);
    if (!fullPath.empty() && m_textures.count(fullPath)) return fullPath;
    return {};
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    std::string found = keyFor(key);
    if (found.empty()) return nullptr;
    // The at() cannot throw, since keyFor returns either "" or a key it has just found in the map.
    return m_textures.at(found).get();
}

void TextureCache::forgetAliasesOf(const std::string& key) {
    for (auto it = m_fullPaths.begin(); it != m_fullPaths.end();) {
        if (it->second == key)
            it = m_fullPaths.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (key.empty()) return;
    std::string found = keyFor(key);
    if (found.empty()) return;
    m_textures.erase(found);
    forgetAliasesOf(found);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1) {
            // Must come before the erase, because it->first is passed by reference and dies with
            // the entry.
            forgetAliasesOf(it->first);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_fullPaths.clear();
}

std::size_t TextureCache::getTextureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : m_textures)
        if (texture)
            bytes += std::size_t(texture->getPixelsWide()) * std::size_t(texture->getPixelsHigh()) * 4;
    return bytes;
}

} // namespace fw
