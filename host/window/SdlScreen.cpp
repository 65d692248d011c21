/*
 * Shows the game's frame with the ad views on top in an SDL window, in one of two ways. The
 * software screen copies the game's frame buffer into a streaming texture and lets SDL scale and
 * draw it. The GL screen lets the game draw with GL ES itself, straight into the window or, when
 * the window is scaled down, into a framebuffer object of the game's size. There a frame goes
 * through prepare(), the game's own drawing, compose() and present(), and read() belongs between
 * the last two. Both open step by step, and a failure leaves the clean-up to the destructor.
 */
#include "SdlScreen.h"

#include "WindowAds.h"
#include "fw/director/Director.h"
#include "fw/render/GlShaderProgram.h"
#include "fw/render/Surface.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

namespace {

// Turns the picture upside down in place by swapping rows from both ends towards the middle. With
// 5 rows, 0 and 4 change places, then 1 and 3, and row 2 stays.
void flipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + std::ptrdiff_t(row * std::size_t(y)),
                         rgba.begin() + std::ptrdiff_t(row * std::size_t(y + 1)),
                         rgba.begin() + std::ptrdiff_t(row * std::size_t(height - 1 - y)));
}

// `what` and SDL's error into `error`; false.
bool fail(const char* what, std::string& error) {
    error = std::string(what) + ": " + SDL_GetError();
    return false;
}

// The screen that needs no GL from the game: the finished frame comes from memory, and SDL's
// renderer does the rest.
class SoftwareScreen : public SdlScreen {
public:
    // The texture goes before its renderer, as SDL frees a renderer's textures along with it, and
    // the window goes last. Handles may be null after an open() that stopped part way.
    ~SoftwareScreen() override {
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
    }

    // On failure it returns false with the reason in `error`; what has been made so far stays in
    // the members for the destructor.
    bool open(int width, int height, double scale, std::string& error) {
        m_height = height;
        // Nothing of a GL window tried before carries over to SDL's own renderer.
        SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
        SDL_GL_ResetAttributes();
        // SDL reads this hint when a texture is created, so it has to be set before m_texture is
        // made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // A game of 720 by 1280 at scale 0.5 gets a window of 360 by 640. The lower bound of 1
        // keeps a very small scale from asking for an empty window.
        m_window = SDL_CreateWindow("glimmerova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, static_cast<int>(width * scale)),
                                    std::max(1, static_cast<int>(height * scale)), SDL_WINDOW_SHOWN);
        if (!m_window) return fail("no window", error);
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer) return fail("no renderer", error);
        // The renderer keeps the game's points; a window scaled to fit the screen shows them smaller.
        SDL_RenderSetLogicalSize(m_renderer, width, height);
        // The frame buffer is pixman a8r8g8b8: the same 32-bit words as SDL's ARGB8888.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
        if (!m_texture) return fail("no texture", error);
        // The frame replaces what lies below it; its alpha plays no part.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        return true;
    }

    void compose(WindowAds& ads) override {
        // Without a frame buffer the upload is skipped and the texture keeps what it held.
        if (const fw::Surface* frame = fw::Director::getInstance().getFrameBuffer())
            SDL_UpdateTexture(m_texture, nullptr, frame->getPixels(), frame->getStrideBytes());
        // The clear also blackens the bars that the logical size leaves when the window's shape
        // differs from the game's.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        ads.draw(m_renderer);
    }

    bool read(std::vector<uint8_t>& rgba, int& width, int& height) override {
        // The size comes back in the output's real pixels, not in the logical ones, so a scaled
        // window gives a smaller picture.
        if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0)
            return false;
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        // ABGR8888 names a 32-bit word; on a little-endian machine its bytes lie in memory as red,
        // green, blue, alpha.
        return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) ==
               0;
    }

    [[nodiscard]] fw::Vec2 toWindow(const fw::Vec2& point) const override {
        int x = 0;
        int y = 0;
        // Game points count y from the bottom, the window from the top. With a height of 1280, a
        // point at y 100 becomes logical 1180, and 590 in a window of half the size.
        SDL_RenderLogicalToWindow(m_renderer, point.x, static_cast<float>(m_height) - point.y, &x, &y);
        return fw::Vec2(static_cast<float>(x), static_cast<float>(y));
    }
    // SDL's renderer hands the events over in its logical (game) pixels already.
    [[nodiscard]] fw::Vec2 toGamePixels(int x, int y) const override {
        return fw::Vec2(static_cast<float>(x), static_cast<float>(y));
    }

    void present() override { SDL_RenderPresent(m_renderer); }
    [[nodiscard]] SDL_Window* getWindow() const override { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_height = 0;
};

// The ad views are drawn by SDL's software renderer into a transparent picture of the window (SDL's blend
// onto transparent black leaves it premultiplied), which goes over the game's frame as one textured quad.
// It is uploaded only when it changed: a banner that stays costs no bytes.
class GlScreen : public SdlScreen {
public:
    // The GL objects are released by hand while the context is current. Left to the members' own
    // destructors they would go only after the context had been deleted. The overlay's renderer
    // goes before the surface it draws into.
    ~GlScreen() override {
        if (m_context) {
            SDL_GL_MakeCurrent(m_window, m_context);
            m_program.reset();
            m_texture.reset();
            m_showProgram.reset();
            m_gameFramebuffer.reset();
            m_gameTexture.reset();
            SDL_GL_DeleteContext(m_context);
        }
        if (m_overlayRenderer) SDL_DestroyRenderer(m_overlayRenderer);
        if (m_overlay) SDL_FreeSurface(m_overlay);
        if (m_window) SDL_DestroyWindow(m_window);
    }

    bool open(int width, int height, double scale, std::string& error) {
        m_width = width;
        m_height = height;
        // This window is scaled down but not up: 720 by 1280 at 0.5 opens at 360 by 640, at 2.0 it
        // stays at 720 by 1280.
        m_windowWidth = scale < 1.0 ? std::max(1, static_cast<int>(width * scale)) : width;
        m_windowHeight = scale < 1.0 ? std::max(1, static_cast<int>(height * scale)) : height;
        // The same API the game's renderer uses on a phone: GL ES 2.0 through EGL, the library's shaders as
        // they are.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_GL_ResetAttributes();
        // SDL chooses the window's pixel format and the context's kind from these attributes, so
        // they are set before the window is created.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("glimmerova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_windowWidth, m_windowHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
        if (!m_window) return fail("no GL window", error);
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) return fail("no GL ES 2.0 context", error);
        if (SDL_GL_MakeCurrent(m_window, m_context) != 0)
            return fail("the GL context cannot be made current", error);
        // The host paces its frames itself.
        SDL_GL_SetSwapInterval(0);
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
        // compose() and read() use the window's size as a count of pixels, so a drawable of
        // another size would be filled or read only in part. It is refused here, with both sizes
        // in the message.
        if (drawableWidth != m_windowWidth || drawableHeight != m_windowHeight) {
            error = "the window's surface is " + std::to_string(drawableWidth) + "x" +
                    std::to_string(drawableHeight) + ", not " + std::to_string(m_windowWidth) + "x" +
                    std::to_string(m_windowHeight);
            return false;
        }
        // The overlay has the game's size even when the window is smaller: the ad views are drawn
        // in game pixels and shrunk together with the frame.
        m_overlay = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_overlay) return fail("no picture for the ad views", error);
        m_overlayRenderer = SDL_CreateSoftwareRenderer(m_overlay);
        if (!m_overlayRenderer) return fail("no renderer for the ad views", error);
        // The framebuffer object and its program exist only for a scaled window. makeProgram()
        // comes first in both cases, since it also finds the attribute count that drawWholeQuad()
        // needs.
        return makeProgram(error) && (!isScaled() || makeGameFramebuffer(error));
    }

    // Has to run before the game draws, so that its frame lands in the scaled window's framebuffer
    // object; 0 is the window itself.
    void prepare() override { glBindFramebuffer(GL_FRAMEBUFFER, isScaled() ? m_gameFramebuffer.get() : 0); }

    void compose(WindowAds& ads) override {
        // The ad views go onto the game's frame first, so the one scaling below covers both.
        // Unscaled, they have been drawn into the window directly and nothing is left to do.
        composeAds(ads);
        if (!isScaled()) return;
        // The game's frame, ad views included, drawn smaller over the whole window.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The viewport changes from the game's size to the window's. Scissor and blending are
        // switched off because the picture must cover the whole window and replace what is there.
        glViewport(0, 0, m_windowWidth, m_windowHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glUseProgram(m_showProgram.get());
        // The sampler takes the number of the texture unit, so 1 stands for GL_TEXTURE1, where the
        // game's frame is bound below.
        glUniform1i(m_showSamplerLocation, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_gameTexture.get());
        drawWholeQuad();
        // Back to unit 0, the one the game's pictures are bound on.
        glActiveTexture(GL_TEXTURE0);
    }

    void composeAds(WindowAds& ads) {
        // With nothing to show, the texture and m_uploaded are left as they are, so a banner that
        // comes back unchanged needs no new upload.
        if (!ads.isShowing()) return;
        SDL_SetRenderDrawBlendMode(m_overlayRenderer, SDL_BLENDMODE_NONE);
        // Cleared to transparent black: where no ad view draws, alpha stays 0 and the game's frame
        // shows through.
        SDL_SetRenderDrawColor(m_overlayRenderer, 0, 0, 0, 0);
        SDL_RenderClear(m_overlayRenderer);
        ads.draw(m_overlayRenderer);
        // SDL may hold drawing commands back in a queue. The surface's memory is read right below,
        // so they have to be carried out first.
        SDL_RenderFlush(m_overlayRenderer);
        const auto* pixels = static_cast<const uint8_t*>(m_overlay->pixels);
        const std::size_t bytes = std::size_t(m_overlay->pitch) * std::size_t(m_height);
        // The overlay lives on unit 1, out of the way of the game's pictures.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_texture.get());
        // The first time m_uploaded is empty, so the sizes differ and the picture is sent. Later
        // the bytes are compared: 3686400 of them at 720 by 1280, read in memory instead of being
        // uploaded again.
        if (m_uploaded.size() != bytes || std::memcmp(m_uploaded.data(), pixels, bytes) != 0) {
            m_uploaded.assign(pixels, pixels + bytes);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // The texture was allocated at this size, so only its contents are replaced. GL takes
            // the rows as width times 4 bytes, which is the pitch of a 32-bit surface.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
        // The same choice of target as in prepare(), so the ad views land on the frame the game
        // has just drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, isScaled() ? m_gameFramebuffer.get() : 0);
        glViewport(0, 0, m_width, m_height);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // The overlay's colours are already multiplied by their alpha, so the source is added in
        // full: half-transparent white, stored as 0.5 in each channel, over pure red gives 1, 0.5,
        // 0.5.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_program.get());
        glUniform1i(m_samplerLocation, 1);
        drawWholeQuad();
        glActiveTexture(GL_TEXTURE0);
    }

    // Two triangles over the whole viewport, with the bound program's one attribute.
    void drawWholeQuad() {
        // The game's renderer enables its own attributes each frame; only ours may be on for this draw.
        for (GLuint attribute = 0; attribute < GLuint(m_attributeCount); ++attribute)
            glDisableVertexAttribArray(attribute);
        // The corners in strip order: bottom left, bottom right, top left, top right.
        static const float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // With no buffer bound, GL takes kCorners as an address in memory; with one bound it would
        // read it as an offset into that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
        // Attribute 0 is "corner" in both programs, which are built with that binding.
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
    }

    bool read(std::vector<uint8_t>& rgba, int& width, int& height) override {
        width = m_windowWidth;
        height = m_windowHeight;
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        // Reads the window itself, so the result has the window's size and includes the ad views.
        // It has to come after compose() and before present(), as the back buffer's contents are
        // undefined after the swap.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // GL keeps an error until it is asked for, so one left by an earlier call also makes this
        // return false.
        if (glGetError() != GL_NO_ERROR) return false;
        // glReadPixels starts with the bottom row, while the caller gets the top row first.
        flipRows(rgba, width, height);
        // What the window shows is opaque, whatever alpha its framebuffer keeps.
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        return true;
    }

    // Turns y over and then scales: with a game height of 1280 and a window of 640, a point at y
    // 100 becomes 1180 * 0.5 = 590.
    [[nodiscard]] fw::Vec2 toWindow(const fw::Vec2& point) const override {
        return fw::Vec2(point.x * scaleX(), (static_cast<float>(m_height) - point.y) * scaleY());
    }
    // Undoes only the scale, so 180 in a window of half the width becomes 360. y keeps counting
    // from the top as SDL delivers it, unlike the points toWindow() takes.
    [[nodiscard]] fw::Vec2 toGamePixels(int x, int y) const override {
        return fw::Vec2(static_cast<float>(x) / scaleX(), static_cast<float>(y) / scaleY());
    }

    void present() override { SDL_GL_SwapWindow(m_window); }
    [[nodiscard]] SDL_Window* getWindow() const override { return m_window; }

private:
    // Goes by the sizes after rounding, not by the scale asked for. prepare(), compose() and
    // composeAds() all choose their target by it, so they agree within a frame.
    [[nodiscard]] bool isScaled() const { return m_windowWidth != m_width || m_windowHeight != m_height; }
    // Each axis has its own factor because the window's sides are cut to whole pixels: 720 by 1281
    // at 0.5 gives 360 by 640, which is 0.5 across but about 0.4996 down.
    [[nodiscard]] float scaleX() const {
        return static_cast<float>(m_windowWidth) / static_cast<float>(m_width);
    }
    [[nodiscard]] float scaleY() const {
        return static_cast<float>(m_windowHeight) / static_cast<float>(m_height);
    }

    // The game's frame at its own size, for a window scaled down: GL's rows, drawn as into a window.
    bool makeGameFramebuffer(std::string& error) {
        // Corners from -1 to 1 become texture places from 0 to 1 with y kept upright, since the
        // game's frame was drawn by GL and has its bottom row first.
        static const char* const kVertex = "attribute vec2 corner;\n"
                                           "varying vec2 place;\n"
                                           "void main() {\n"
                                           "    place = corner * 0.5 + 0.5;\n"
                                           "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                           "}\n";
        static const char* const kFragment = "precision mediump float;\n"
                                             "uniform sampler2D picture;\n"
                                             "varying vec2 place;\n"
                                             "void main() { gl_FragColor = texture2D(picture, place); }\n";
        std::string problem;
        m_showProgram = fw::buildGlProgram(kVertex, kFragment, {{0, "corner"}}, problem);
        if (!m_showProgram) {
            error = "the scaled window's program: " + problem;
            return false;
        }
        m_showSamplerLocation = glGetUniformLocation(m_showProgram.get(), "picture");
        // Linear filtering, because this picture is drawn smaller than it is.
        m_gameTexture = makeWindowTexture(GL_LINEAR);
        m_gameFramebuffer = fw::makeGlFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, m_gameFramebuffer.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_gameTexture.get(), 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // The window is bound again before the result is looked at, so neither outcome leaves the
        // new framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete || glGetError() != GL_NO_ERROR) {
            error = "no " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                    " framebuffer object for the scaled window";
            return false;
        }
        return true;
    }

    // An empty picture of the game's size on unit 1, out of the way of the game's pictures on unit 0.
    [[nodiscard]] fw::GlTexture makeWindowTexture(GLint filter) const {
        fw::GlTexture texture = fw::makeGlTexture();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, texture.get());
        // The default minifying filter expects mipmaps, which are not made here; without this the
        // texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // GL ES 2.0 requires clamping for sides that are not powers of two, such as 720 by 1280.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A null pointer reserves the storage and leaves its contents undefined until something is
        // uploaded or drawn into it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glActiveTexture(GL_TEXTURE0);
        return texture;
    }

    bool makeProgram(std::string& error) {
        // Here y is turned over: the overlay's first row is its top, so the upper corner at y 1
        // reads place 0 and the lower one at -1 reads place 1.
        static const char* const kVertex = "attribute vec2 corner;\n"
                                           "varying vec2 place;\n"
                                           "void main() {\n"
                                           "    place = vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5);\n"
                                           "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                           "}\n";
        // The picture holds SDL's ARGB words: blue first in memory.
        static const char* const kFragment =
            "precision mediump float;\n"
            "uniform sampler2D picture;\n"
            "varying vec2 place;\n"
            "void main() { gl_FragColor = texture2D(picture, place).bgra; }\n";
        std::string problem;
        m_program = fw::buildGlProgram(kVertex, kFragment, {{0, "corner"}}, problem);
        if (!m_program) {
            error = "the ad views' program: " + problem;
            return false;
        }
        m_samplerLocation = glGetUniformLocation(m_program.get(), "picture");
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &m_attributeCount);
        // The overlay is drawn at its own size, one texel to a pixel, so it needs no smoothing;
        // any shrinking happens later with the whole frame.
        m_texture = makeWindowTexture(GL_NEAREST);
        if (glGetError() != GL_NO_ERROR) {
            error = "the ad views' texture cannot be made";
            return false;
        }
        return true;
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    SDL_Surface* m_overlay = nullptr;
    SDL_Renderer* m_overlayRenderer = nullptr;
    // A copy of the bytes last sent to m_texture, which composeAds() compares with the new
    // picture.
    std::vector<uint8_t> m_uploaded;
    fw::GlProgram m_program;
    fw::GlTexture m_texture;
    GLint m_samplerLocation = -1;
    GLint m_attributeCount = 0;
    // This program, the texture and the framebuffer below stay empty unless the window is scaled.
    fw::GlProgram m_showProgram;
    fw::GlTexture m_gameTexture;
    fw::GlFramebuffer m_gameFramebuffer;
    GLint m_showSamplerLocation = -1;
    // The game's size, and the window's (smaller when scaled to fit the screen).
    int m_width = 0;
    int m_height = 0;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
};

} // namespace

// When open() fails, the half-made screen is destroyed on return and `error` says which step
// failed.
std::unique_ptr<SdlScreen> SdlScreen::openSoftware(int width, int height, double scale, std::string& error) {
    auto screen = std::make_unique<SoftwareScreen>();
    if (!screen->open(width, height, scale, error)) return nullptr;
    return screen;
}

// Null with the reason in `error` on failure, as above; the context and window made so far are
// gone by then, so another kind of screen can be tried next.
std::unique_ptr<SdlScreen> SdlScreen::openGl(int width, int height, double scale, std::string& error) {
    auto screen = std::make_unique<GlScreen>();
    if (!screen->open(width, height, scale, error)) return nullptr;
    return screen;
}
