/*
 * Turns display lists into batches of textured quads and draws them into the host's framebuffer or
 * one of the backend's own. drawFrame and drawOver prepare a target and call drawList, which
 * gathers quads through appendQuad for as long as texture and clip stay the same, and has flush
 * send them to GL. Members mirror the texture and scissor that GL holds, so that flush can leave
 * out repeated calls; code that changes either must keep the mirror true or reset it. After a lost
 * context, makeObjects builds everything again from the stored shader sources.
 */
#include "fw/render/GlBackend.h"

#include "fw/base/Log.h"
#include "fw/image/Premultiply.h"
#include "fw/image/Texture.h"
#include "fw/math/MulByte.h"
#include "fw/render/DisplayList.h"
#include "fw/render/GlShaderProgram.h"
#include "fw/render/Surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace fw {

namespace {

// 16-bit indices reach this many quads per draw call.
constexpr std::size_t kMaxQuads = 16384;
// GPU copies of textures drawn within this many frames stay even past the store's budget.
constexpr uint64_t kTextureKeepFrames = 120;
// Offscreen frames go to the driver in batches of this many.
constexpr uint64_t kFramesPerHandOver = 30;
// A frame redraws at most this many damaged boxes one by one; more go as their extent.
constexpr int kMaxDamagePasses = 6;

// u_view holds a scale in xy and an offset in zw. For an unflipped target of 200 × 100 it is
// (0.01, 0.02, -1, -1), which takes pixel (100, 50) to the centre of clip space. All four corners
// of a quad carry the same clamp and factor, so interpolation leaves these constant across it.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texel;
attribute vec4 a_clamp;
attribute vec4 a_factor;
uniform vec4 u_view;
varying vec2 v_texel;
varying vec4 v_clamp;
varying vec4 v_factor;
void main() {
    v_texel = a_texel;
    v_clamp = a_clamp;
    v_factor = a_factor;
    gl_Position = vec4(a_position * u_view.xy + u_view.zw, 0.0, 1.0);
}
)";

// Texels are held as the pictures' bytes (blue first), hence the swizzle; texel coordinates are in picture
// pixels, clamped to the centres of the source rectangle's border texels. The position between texel
// centres is cut to 1/128, the software sampler's weight steps, so that both blend with the same weights.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec2 u_textureSize;
varying vec2 v_texel;
varying vec4 v_clamp;
varying vec4 v_factor;
void main() {
    vec2 texel = clamp(v_texel, v_clamp.xy, v_clamp.zw) - 0.5;
    vec2 whole = floor(texel);
    texel = whole + floor((texel - whole) * 128.0) / 128.0 + 0.5;
    gl_FragColor = texture2D(u_texture, texel / u_textureSize).bgra * v_factor;
}
)";

// The order is shared with m_attributes and with the vertex pointers set in drawList; a change
// here must be made there too.
const char* const kAttributeNames[4] = {"a_position", "a_texel", "a_clamp", "a_factor"};

// GL's pixels hold red first, the surface's blue first (the same swap both ways); `flipped` reverses the
// order of the rows.
void copyRows(const uint8_t* from, std::size_t fromStride, uint8_t* to, std::size_t toStride, int width,
              int height, bool flipped) {
    for (int y = 0; y < height; ++y) {
        // With 4 rows and `flipped`, row 0 is read from source row 3. The two strides are separate
        // because a surface's rows may be longer than their pixels.
        const uint8_t* source = from + std::size_t(flipped ? height - 1 - y : y) * fromStride;
        uint8_t* row = to + std::size_t(y) * toStride;
        for (int x = 0; x < width; ++x) {
            row[4 * x] = source[4 * x + 2];
            row[4 * x + 1] = source[4 * x + 1];
            row[4 * x + 2] = source[4 * x];
            row[4 * x + 3] = source[4 * x + 3];
        }
    }
}

} // namespace

GlBackend::ShaderSources GlBackend::getDefaultShaderSources() {
    return ShaderSources{kVertexShader, kFragmentShader};
}

std::unique_ptr<GlBackend> GlBackend::create(FrameTarget target) {
    return create(target, getDefaultShaderSources());
}

std::unique_ptr<GlBackend> GlBackend::create(FrameTarget target, const ShaderSources& sources) {
    // GL returns null here when no context is current, so this is asked before any object is made.
    if (!glGetString(GL_VERSION)) {
        log("gl", "no GL context is current; cannot draw with GL");
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend());
    if (!backend->init(target, sources)) return nullptr;
    return backend;
}

GlBackend::~GlBackend() = default;

bool GlBackend::init(FrameTarget target, const ShaderSources& sources) {
    m_target = target;
    // Kept for contextRestored, which compiles them again.
    m_sources = sources;
    return makeObjects();
}

// Until contextRestored succeeds, drawFrame and drawOver return at once and readFrame reports
// failure. Clearing m_frameInFlight keeps the next frame from waiting for a batch that went with
// the old context.
void GlBackend::contextLost() {
    abandonObjects();
    m_ready = false;
    m_hasFrame = false;
    m_frameInFlight = false;
}

bool GlBackend::contextRestored() {
    // Repeated here so that a restore also works without a contextLost before it.
    abandonObjects();
    if (!glGetString(GL_VERSION)) {
        log("gl", "no GL context is current; the GL objects are not made again");
        return false;
    }
    return makeObjects();
}

void GlBackend::abandonObjects() {
    m_program.abandon();
    m_vertexBuffer.abandon();
    m_indexBuffer.abandon();
    m_white.abandon();
    // With the handles gone, makeOffscreen no longer takes the framebuffer as already sized and
    // allocates its pixels anew.
    for (Offscreen* offscreen : {&m_frame, &m_over}) {
        offscreen->texture.abandon();
        offscreen->framebuffer.abandon();
        *offscreen = Offscreen{};
    }
    if (m_textures) m_textures->abandon();
    m_boundTexture = 0;
}

bool GlBackend::makeObjects() {
    // Stays false through each early return below, so a half-made set of objects is never drawn
    // with.
    m_ready = false;
    std::string problem;
    m_program = buildGlProgram(
        m_sources.vertex, m_sources.fragment,
        {{0, kAttributeNames[0]}, {1, kAttributeNames[1]}, {2, kAttributeNames[2]}, {3, kAttributeNames[3]}},
        problem);
    if (!m_program) {
        log("gl", "%s", problem.c_str());
        return false;
    }
    // GL reports -1 for an attribute that the linked program does not use, so replacement shaders
    // must really read all four, not just declare them. The same goes for the three uniforms
    // below.
    for (GLuint i = 0; i < 4; ++i) {
        m_attributes[i] = glGetAttribLocation(m_program.get(), kAttributeNames[i]);
        if (m_attributes[i] < 0) {
            log("gl", "the shader program has no attribute %s", kAttributeNames[i]);
            return false;
        }
    }
    m_viewLocation = glGetUniformLocation(m_program.get(), "u_view");
    m_textureSizeLocation = glGetUniformLocation(m_program.get(), "u_textureSize");
    const GLint samplerLocation = glGetUniformLocation(m_program.get(), "u_texture");
    if (m_viewLocation < 0 || m_textureSizeLocation < 0 || samplerLocation < 0) {
        log("gl", "the shader program lacks u_view, u_textureSize or u_texture");
        return false;
    }
    glUseProgram(m_program.get());
    // A sampler's unit is stored in the program, so setting it once is enough as long as drawing
    // selects unit 0.
    glUniform1i(samplerLocation, 0);

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    m_textures = std::make_unique<GlTextureStore>(m_maxTextureSize);
    m_vertexBuffer = makeGlBuffer();
    m_indexBuffer = makeGlBuffer();
    // Quad q owns vertices 4q to 4q + 3, split along the diagonal from its first to its third
    // corner: quad 1 gives 4, 5, 6 and 4, 6, 7. The last quad ends at vertex 65535, the highest a
    // GLushort can name, so kMaxQuads cannot grow with this index type.
    std::vector<GLushort> indices(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        const auto first = GLushort(q * 4);
        const GLushort quad[6] = {first, GLushort(first + 1), GLushort(first + 2),
                                  first, GLushort(first + 2), GLushort(first + 3)};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // Filled rectangles are quads of one white texel, coloured by their factor.
    m_white = makeGlTexture();
    // This binding is not noted in m_boundTexture; forgetBindings clears that before anything is
    // drawn.
    glBindTexture(GL_TEXTURE_2D, m_white.get());
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL keeps an error until it is read, so one check covers the calls above.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("gl", "setting up the GL backend failed (GL error 0x%04x)", unsigned(error));
        return false;
    }
    m_ready = true;
    return true;
}

std::string GlBackend::describe() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
}

// Leaves the framebuffer bound for the caller to draw into. At an unchanged size with null
// `pixels` the old contents survive, which a partial redraw relies on; at a new size they are
// undefined until cleared or uploaded.
bool GlBackend::makeOffscreen(Offscreen& offscreen, int width, int height, const void* pixels) {
    const bool sized = offscreen.framebuffer && offscreen.width == width && offscreen.height == height;
    if (!offscreen.texture) offscreen.texture = makeGlTexture();
    glBindTexture(GL_TEXTURE_2D, offscreen.texture.get());
    m_boundTexture = offscreen.texture.get();
    if (sized) {
        if (pixels) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (pixels) m_counters.bytesUploaded += std::size_t(width) * std::size_t(height) * 4;
    if (!offscreen.framebuffer) offscreen.framebuffer = makeGlFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer.get());
    if (!sized)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreen.texture.get(),
                               0);
    offscreen.width = width;
    offscreen.height = height;
    // Dropping the whole object makes the next call start afresh instead of reusing an incomplete
    // framebuffer by its size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("gl", "a %dx%d framebuffer object is not complete", width, height);
        offscreen = Offscreen{};
        return false;
    }
    return true;
}

void GlBackend::drawFrame(const DisplayList& list, const Color4B& clear, const PixelRegion* damage) {
    if (!m_ready) return;
    // The number also marks when each texture was last used, so it must rise before any is
    // prepared.
    ++m_frameNumber;
    m_counters = FrameCounters{};
    forgetBindings();
    const int width = list.getWidth(), height = list.getHeight();
    bool partial = false;
    if (m_frameInFlight) {
        // Waits for the batch flushed at the end of the previous frame, before new commands are
        // queued.
        glFinish();
        m_frameInFlight = false;
    }
    if (m_target == FrameTarget::Offscreen) {
        // Decided before makeOffscreen, which overwrites the stored size: afterwards a resized
        // frame would look unchanged and keep undefined pixels outside the damage.
        partial = damage && keepsFrames() && m_hasFrame && m_frame.width == width && m_frame.height == height;
        if (!makeOffscreen(m_frame, width, height, nullptr)) {
            m_hasFrame = false;
            return;
        }
    } else {
        // The host's framebuffer is the one it left bound: its window's, or one of its own.
        GLint bound = 0;
        // Remembered for readFrame, which may run after something else was bound.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        m_hostFramebuffer = GLuint(bound);
    }
    // The blending works on premultiplied colours, so the background must be premultiplied too.
    // The pixel has alpha in its top byte, then red, green and blue.
    const uint32_t pixel = premultipliedPixel(clear.r, clear.g, clear.b, clear.a);
    glClearColor(float((pixel >> 16) & 0xFF) / 255.0f, float((pixel >> 8) & 0xFF) / 255.0f,
                 float(pixel & 0xFF) / 255.0f, float(pixel >> 24) / 255.0f);
    glViewport(0, 0, width, height);
    if (!partial) {
        // A clear obeys the scissor, and one left on by the host would leave part of the old frame
        // standing.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        drawList(list, width, height, m_target == FrameTarget::Current, nullptr);
    } else {
        // Each damaged box is drawn afresh, cleared and with every command that reaches it, so that its
        // pixels are those of a whole redraw. Past a few boxes their extent costs less than the passes.
        int count = 0;
        const PixelBox* boxes = damage->getBoxes(count);
        const PixelBox extents = damage->getExtents();
        // Six boxes are drawn in six passes, seven in a single pass over their extent.
        const bool merged = count > kMaxDamagePasses;
        bool passed = false;
        for (int i = 0; i < (merged ? 1 : count); ++i) {
            const PixelBox& box = merged ? extents : boxes[i];
            if (isBoxEmpty(box)) continue;
            glEnable(GL_SCISSOR_TEST);
            // No flip is needed: partial frames exist only offscreen, where GL's row 0 is the top
            // row. The scissor confines the clear as well as the drawing.
            glScissor(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
            glClear(GL_COLOR_BUFFER_BIT);
            drawList(list, width, height, false, &box);
            passed = true;
        }
        // An unchanged frame still holds its pictures on the GPU.
        if (!passed) {
            // Preparing the textures counts as using them. Without it, a picture that stands still
            // would pass for unused after kTextureKeepFrames frames.
            for (const DrawCommand& command : list.getCommands()) {
                if (command.kind != CommandKind::Texture || !command.texture) continue;
                bool bound = false;
                const GLuint texture = m_textures->prepare(*command.texture, m_frameNumber, bound);
                if (bound) m_boundTexture = texture;
            }
        }
    }
    // Frame 200 gives 80 as the limit; up to frame 120 it is 0, as the unsigned subtraction would
    // wrap around below that.
    m_textures->dropUnusedBefore(m_frameNumber > kTextureKeepFrames ? m_frameNumber - kTextureKeepFrames : 0);
    m_counters.bytesUploaded += m_textures->takeUploadedBytes();
    m_hasFrame = true;
    // A host's swap hands its frame to the GPU and holds the game back when the GPU is behind. Our own
    // framebuffer has no swap, and a driver left alone queues every frame's commands and buffers while the
    // game steps ahead: frames are handed over in batches, and the next frame waits for the batch. (One
    // frame a batch costs Mesa's CPU driver a pass over the whole framebuffer each frame: 6 times the time.)
    if (m_target == FrameTarget::Offscreen && m_frameNumber % kFramesPerHandOver == 0) {
        // This only submits the work. Frame 30 flushes, and frame 31 waits for it at its start.
        glFlush();
        m_frameInFlight = true;
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        log("gl", "GL error 0x%04x while drawing frame %llu", unsigned(error),
            static_cast<unsigned long long>(m_frameNumber));
}

void GlBackend::forgetBindings() {
    // The host may have drawn in the context since: nothing bound before is taken as still bound.
    glActiveTexture(GL_TEXTURE0);
    // No batch has texture 0, so the first flush is sure to bind its own.
    m_boundTexture = 0;
}

bool GlBackend::keepsFrames() const {
    return m_target == FrameTarget::Offscreen && m_redraw == Redraw::Damage;
}

// The kept frame stays valid across a switch, because whole redraws fill the same framebuffer;
// damage alone can be drawn again from the next frame on.
void GlBackend::setRedraw(Redraw redraw) {
    if (redraw == m_redraw) return;
    m_redraw = redraw;
}

// Uploads the surface's pixels, draws the list over them without clearing, and reads the result
// back. The surface is written only in that last step, so after a false return its pixels are as
// they were and can be drawn on in software.
bool GlBackend::drawOver(const DisplayList& list, Surface& target) {
    if (!m_ready) return false;
    const int width = target.getWidth(), height = target.getHeight();
    if (!target.getPixels() || width <= 0 || height <= 0) return false;
    if (width > m_maxTextureSize || height > m_maxTextureSize) {
        log("gl", "a %dx%d render texture is larger than GL_MAX_TEXTURE_SIZE %d; drawn in software", width,
            height, m_maxTextureSize);
        return false;
    }
    forgetBindings();
    GLint bound = 0;
    // Taken before makeOffscreen binds its own framebuffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The upload expects rows without gaps, and GL ES 2 has no setting for a longer stride, so the
    // rows are packed first.
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    copyRows(reinterpret_cast<const uint8_t*>(target.getPixels()), std::size_t(target.getStrideBytes()),
             pixels.data(), std::size_t(width) * 4, width, height, false);
    if (!makeOffscreen(m_over, width, height, pixels.data())) return false;
    glViewport(0, 0, width, height);
    drawList(list, width, height, false, nullptr);
    // Not flipped, as the upload put the surface's top row into GL's row 0.
    readInto(target, width, height, false);
    // These bytes are added to the counters of the last frame, until the next drawFrame starts
    // from zero.
    m_counters.bytesUploaded += m_textures->takeUploadedBytes();
    // What was bound is bound again for whatever reads or draws it next.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        log("gl", "GL error 0x%04x while drawing a %dx%d render texture", unsigned(error), width, height);
    return true;
}

// An offscreen frame can be read only into a surface of exactly its size. A host's framebuffer has
// no size recorded here, so the surface's own size decides how much is read, from GL's lower left
// corner.
bool GlBackend::readFrame(Surface& target) {
    if (!m_hasFrame) return false;
    const int width = m_target == FrameTarget::Offscreen ? m_frame.width : target.getWidth();
    const int height = m_target == FrameTarget::Offscreen ? m_frame.height : target.getHeight();
    if (target.getWidth() != width || target.getHeight() != height || !target.getPixels()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER,
                      m_target == FrameTarget::Offscreen ? m_frame.framebuffer.get() : m_hostFramebuffer);
    readInto(target, width, height, m_target == FrameTarget::Current);
    return glGetError() == GL_NO_ERROR;
}

void GlBackend::readInto(Surface& target, int width, int height, bool flipped) {
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    // Set each time, since the host may have changed it. An alignment of 8 would pad a row of 3
    // pixels from 12 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    copyRows(pixels.data(), std::size_t(width) * 4, reinterpret_cast<uint8_t*>(target.getPixels()),
             std::size_t(target.getStrideBytes()), width, height, flipped);
}

// Sets all the GL state it depends on, as the host may have changed it, then walks the commands in
// order. Only neighbouring commands are joined, because blending makes the result depend on the
// order.
void GlBackend::drawList(const DisplayList& list, int width, int height, bool flipped,
                         const PixelBox* within) {
    glUseProgram(m_program.get());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Source colours are already multiplied by their alpha, so they are added as they are.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (within) {
        // drawFrame has just set this very scissor box, so it is recorded as current and flush
        // need not send it again.
        m_scissorOn = true;
        const PixelBox& b = *within;
        m_scissor[0] = b.x1, m_scissor[1] = b.y1, m_scissor[2] = b.x2, m_scissor[3] = b.y2;
    } else {
        glDisable(GL_SCISSOR_TEST);
        m_scissorOn = false;
        // No box with an area equals this, so the first clipped batch always sets its scissor.
        std::fill(m_scissor, m_scissor + 4, -1);
    }
    // Both are kept for flush, which needs them to place scissor boxes.
    m_targetHeight = height;
    m_flipped = flipped;
    // Device pixels (rows top first) to clip space. A host's surface shows GL's last row at the top; a
    // framebuffer object of ours keeps the device's rows in GL's order, where the rasteriser's edge rule
    // gives a centre on a quad's top edge to the quad, as the software renderer does.
    if (flipped)
        glUniform4f(m_viewLocation, 2.0f / float(width), -2.0f / float(height), -1.0f, 1.0f);
    else
        glUniform4f(m_viewLocation, 2.0f / float(width), 2.0f / float(height), -1.0f, -1.0f);
    // Must be bound before the pointers are set: each pointer takes the array buffer bound at that
    // moment, and its offsets count from there.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer.get());
    const auto stride = GLsizei(sizeof(Vertex));
    glVertexAttribPointer(GLuint(m_attributes[0]), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(GLuint(m_attributes[1]), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(GLuint(m_attributes[2]), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, clampX1)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLuint(m_attributes[3]), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, factor)));
    for (GLint attribute : m_attributes)
        glEnableVertexAttribArray(GLuint(attribute));
    glActiveTexture(GL_TEXTURE0);
    m_vertices.clear();
    // Makes the first command differ from the batch, so that it sets fresh batch state; the flush
    // this causes has no vertices and does nothing.
    m_batchTexture = 0;
    for (const DrawCommand& command : list.getCommands()) {
        GLuint texture = m_white.get();
        float textureWidth = 1, textureHeight = 1;
        if (command.kind == CommandKind::Texture) {
            if (!command.texture) continue;
            bool rebound = false;
            // Preparing may bind a texture while quads of another still wait. Noting it in
            // m_boundTexture lets flush see the difference and bind the waiting batch's texture
            // again.
            texture = m_textures->prepare(*command.texture, m_frameNumber, rebound);
            if (rebound) m_boundTexture = texture;
            if (!texture) continue;
            textureWidth = float(command.texture->getPixelsWide());
            textureHeight = float(command.texture->getPixelsHigh());
        }
        bool clipped = command.hasClip;
        PixelBox clip = command.clip;
        if (within) {
            // Commands outside the damaged box are left out here; the others are clipped to it. A
            // clip spanning 0 to 50 and a box spanning 40 to 80 leave 40 to 50.
            if (isBoxEmpty(intersectBoxes(command.box, *within))) continue;
            clip = clipped ? intersectBoxes(clip, *within) : *within;
            clipped = true;
            if (isBoxEmpty(clip)) continue;
        }
        // The numbers of the clip count only when there is one; two unclipped commands match
        // whatever their boxes hold.
        const bool sameClip = clipped == m_batchClipped &&
                              (!clipped || (clip.x1 == m_batchClip[0] && clip.y1 == m_batchClip[1] &&
                                            clip.x2 == m_batchClip[2] && clip.y2 == m_batchClip[3]));
        // Must come before the assignments below, because flush draws the waiting quads with the
        // old batch state. The size limit keeps the vertices within reach of the index buffer.
        if (texture != m_batchTexture || !sameClip || m_vertices.size() >= kMaxQuads * 4) flush();
        m_batchTexture = texture;
        m_batchWidth = textureWidth;
        m_batchHeight = textureHeight;
        m_batchClipped = clipped;
        m_batchClip[0] = clip.x1;
        m_batchClip[1] = clip.y1;
        m_batchClip[2] = clip.x2;
        m_batchClip[3] = clip.y2;
        appendQuad(command);
    }
    // The last batch has no following command to send it.
    flush();
}

void GlBackend::appendQuad(const DrawCommand& command) {
    Vertex corners[4];
    const double subpixel = 1.0 / double(kSubpixels);
    // Corners are offsets from the origin in units of 1/kSubpixels: an origin of 10 and a corner
    // of 3 * kSubpixels give 13. The sum is made in double and rounded to float once.
    for (int i = 0; i < 4; ++i) {
        corners[i].x = float(double(command.originX) + double(command.corners[2 * i]) * subpixel);
        corners[i].y = float(double(command.originY) + double(command.corners[2 * i + 1]) * subpixel);
    }
    if (command.kind == CommandKind::Texture) {
        const auto x1 = float(command.source.x1), y1 = float(command.source.y1);
        const auto x2 = float(command.source.x2), y2 = float(command.source.y2);
        // The software sampler's own map from the local frame to the picture (not the source corners), so
        // that both sample at the same positions, fixed-point rounding of the map included.
        const FixedAffine& m = command.sampling;
        // The map is 16.16 fixed point: an xx of 32768 moves half a texel per pixel, so px = 10
        // adds 5 texels. It takes positions without the origin, and the source corner is added
        // last.
        const double unit = 1.0 / 65536.0;
        float texels[8];
        for (int i = 0; i < 4; ++i) {
            const double px = double(command.corners[2 * i]) * subpixel;
            const double py = double(command.corners[2 * i + 1]) * subpixel;
            texels[2 * i] =
                float((double(m.xx) * px + double(m.xy) * py + double(m.x0)) * unit + command.source.x1);
            texels[2 * i + 1] =
                float((double(m.yx) * px + double(m.yy) * py + double(m.y0)) * unit + command.source.y1);
        }
        // Texels are premultiplied, so opacity has to scale the colour channels along with alpha,
        // while the tint touches colour alone.
        const unsigned a = command.opacity;
        const uint8_t factor[4] = {mulByte(command.color.r, a), mulByte(command.color.g, a),
                                   mulByte(command.color.b, a), uint8_t(a)};
        for (int i = 0; i < 4; ++i) {
            corners[i].u = texels[2 * i];
            corners[i].v = texels[2 * i + 1];
            // A source from 10 to 20 is clamped to 10.5 to 19.5, so that bilinear sampling does
            // not blend in texels beyond the rectangle, such as a neighbour in the same picture.
            corners[i].clampX1 = x1 + 0.5f;
            corners[i].clampY1 = y1 + 0.5f;
            corners[i].clampX2 = x2 - 0.5f;
            corners[i].clampY2 = y2 - 0.5f;
            std::memcpy(corners[i].factor, factor, 4);
        }
    } else {
        // The colour goes to the blender unchanged, so it is taken as premultiplied.
        const Color4B& c = command.solidColor;
        for (Vertex& corner : corners) {
            // The centre of the single white texel, with the clamp fixed to the same point.
            corner.u = corner.v = 0.5f;
            corner.clampX1 = corner.clampY1 = corner.clampX2 = corner.clampY2 = 0.5f;
            corner.factor[0] = c.r;
            corner.factor[1] = c.g;
            corner.factor[2] = c.b;
            corner.factor[3] = c.a;
        }
    }
    // The corners must go in order around the quad, as the index pattern cuts it from the first to
    // the third.
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
}

// Sends the gathered quads in one draw call, first changing just the state that differs from what
// GL holds, and empties the list for the next batch.
void GlBackend::flush() {
    if (m_vertices.empty()) return;
    if (m_boundTexture != m_batchTexture) {
        glBindTexture(GL_TEXTURE_2D, m_batchTexture);
        m_boundTexture = m_batchTexture;
        ++m_counters.stateChanges;
    }
    if (m_batchClipped != m_scissorOn) {
        if (m_batchClipped)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        m_scissorOn = m_batchClipped;
        ++m_counters.stateChanges;
    }
    // GL keeps its scissor box while the test is off, so the comparison holds across unclipped
    // batches. On a flipped target 100 rows high, a clip of rows 10 to 30 starts at 70 and is 20
    // high.
    if (m_batchClipped && !std::equal(m_batchClip, m_batchClip + 4, m_scissor)) {
        // Clip boxes are device pixels, rows top first; a flipped target counts them from the bottom.
        glScissor(m_batchClip[0], m_flipped ? m_targetHeight - m_batchClip[3] : m_batchClip[1],
                  m_batchClip[2] - m_batchClip[0], m_batchClip[3] - m_batchClip[1]);
        std::copy(m_batchClip, m_batchClip + 4, m_scissor);
        ++m_counters.stateChanges;
    }
    glUniform2f(m_textureSizeLocation, m_batchWidth, m_batchHeight);
    // Fresh storage for each batch spares the driver from waiting until earlier draws have
    // finished with the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    // Each batch starts at vertex 0 and so at index 0; 12 vertices are 3 quads and take 18
    // indices.
    glDrawElements(GL_TRIANGLES, GLsizei(m_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++m_counters.drawCalls;
    m_vertices.clear();
}

} // namespace fw
