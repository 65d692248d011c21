/*
 * Turns a string into an SDL texture once and then copies that texture to the screen each time it
 * is asked for. draw() gets the line from render(), which looks in m_lines first and otherwise
 * lays the text out, shrinks or wraps it to fit, and rasterises it. Colour is left out of the
 * cached picture and applied at each draw.
 */
#include "OverlayText.h"

#include "fw/base/Log.h"
#include "fw/base/Utf8.h"
#include "fw/image/Image.h"
#include "fw/text/FontFace.h"
#include "fw/text/Label.h"
#include "fw/text/TextLayout.h"

#include <algorithm>

void OverlayText::draw(SDL_Renderer* renderer, const std::string& text, int pixelSize, SDL_Color colour,
                       int centerX, int centerY, int maxWidth) {
    const Line* line = render(renderer, text, pixelSize, maxWidth);
    if (!line || !line->texture) return;
    // Colour and alpha are multiplied in at draw time, so one cached texture serves different
    // colours. They are set before every copy because the texture keeps the values of the last
    // draw.
    SDL_SetTextureColorMod(line->texture.get(), colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(line->texture.get(), colour.a);
    const SDL_Rect target{centerX - line->width / 2, centerY - line->height / 2, line->width, line->height};
    SDL_RenderCopy(renderer, line->texture.get(), nullptr, &target);
}

// The pointer returned stays valid while later lines are added, since a std::map does not move its
// elements.
const OverlayText::Line* OverlayText::render(SDL_Renderer* renderer, const std::string& text, int pixelSize,
                                             int maxWidth) {
    const auto key = std::make_pair(text, pixelSize);
    if (const auto found = m_lines.find(key); found != m_lines.end()) return &found->second;
    // A failure is kept too (as a line without texture), so that it is logged once.
    Line& line = m_lines[key];
    constexpr int kSmallest = 8;
    std::shared_ptr<fw::FontFace> face =
        fw::FontFace::get(fw::Label::kDefaultFontFile, static_cast<float>(pixelSize));
    if (!face) return &line;
    const std::u32string codepoints = fw::decodeUtf8(text).codepoints;
    fw::TextLayout layout = fw::layOutText(*face, codepoints, fw::TextAlign::Center, 0.0f);
    // A label reads best on one line: a smaller size first, and lines only when even that is too wide.
    if (layout.width > maxWidth && pixelSize > kSmallest) {
        // Shrinks in proportion to the excess: 24 pixels laid out 300 wide for a limit of 200
        // gives 24 * 200 / 300 = 16. The size does not go below 8, and if the smaller face cannot
        // be opened the first one stays in use.
        const int smaller = std::max(kSmallest, pixelSize * maxWidth / layout.width);
        if (auto smallerFace = fw::FontFace::get(fw::Label::kDefaultFontFile, static_cast<float>(smaller))) {
            face = std::move(smallerFace);
            layout = fw::layOutText(*face, codepoints, fw::TextAlign::Center, 0.0f);
        }
    }
    if (layout.width > maxWidth)
        layout = fw::layOutText(*face, codepoints, fw::TextAlign::Center, static_cast<float>(maxWidth));
    // Owned here rather than autoreleased: it is not needed past this call.
    auto* image = new fw::Image();
    if (fw::rasterizeText(layout, *image)) {
        line.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image->getWidth(), image->getHeight()));
        if (line.texture) {
            // The rows are tightly packed, four bytes to a pixel, hence the pitch of width times
            // 4.
            SDL_UpdateTexture(line.texture.get(), nullptr, image->getData(), image->getWidth() * 4);
            SDL_SetTextureBlendMode(line.texture.get(), SDL_BLENDMODE_BLEND);
            line.width = image->getWidth();
            line.height = image->getHeight();
        } else {
            fw::log("host", "cannot make the texture for \"%s\": %s", text.c_str(), SDL_GetError());
        }
    }
    image->release();
    return &line;
}
