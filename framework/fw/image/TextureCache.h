#pragma once

#include "fw/base/RefPtr.h"

#include <string>
#include <unordered_map>

namespace fw {

class Image;
class Texture;

// Textures by file name, shared by every sprite that shows the same picture. A picture file is cached under
// its full path, so that two names of one file share one texture.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the picture file `path` (found through the search paths), loaded on first use; null (and
    // a log line) when the file is missing or cannot be decoded.
    Texture* addImage(const std::string& path);
    // Caches a texture made from `image` under `key`, replacing an earlier one of that key.
    Texture* addImage(const Image& image, const std::string& key);
    // A key is a name given to addImage (either overload) or a full path; null when nothing is cached for it.
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Drops textures that nothing but the cache uses.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] std::size_t getTextureCount() const { return m_textures.size(); }
    // The pixel bytes of the cached textures.
    [[nodiscard]] std::size_t getTextureBytes() const;

private:
    [[nodiscard]] std::string keyFor(const std::string& name) const;
    void forgetAliasesOf(const std::string& key);

    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    // File names as given to addImage(path) -> the full path the texture is cached under.
    std::unordered_map<std::string, std::string> m_fullPaths;
};

} // namespace fw
