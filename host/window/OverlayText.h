#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

// Lines of text for the ad views, drawn with the framework's font rasteriser into SDL textures. Each text and
// size is rendered once and kept; the textures belong to the renderer they were made with, so an
// OverlayText must go before its renderer.
class OverlayText {
public:
    // Draws `text` (UTF-8) centred on (centerX, centerY) in `colour`, broken into lines no wider than
    // `maxWidth`. Draws nothing, with one log line, when the font cannot be opened.
    void draw(SDL_Renderer* renderer, const std::string& text, int pixelSize, SDL_Color colour, int centerX,
              int centerY, int maxWidth);

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    struct Line {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        int width = 0;
        int height = 0;
    };

    const Line* render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int maxWidth);

    std::map<std::pair<std::string, int>, Line> m_lines;
};
