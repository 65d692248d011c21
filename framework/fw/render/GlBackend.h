#pragma once

#include "fw/render/GlObjects.h"
#include "fw/render/GlTextureStore.h"
#include "fw/render/PixelRegion.h"
#include "fw/render/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

struct DrawCommand;

// Draws display lists with OpenGL ES 2.0 by the software renderer's rules: the snapped quads as two
// triangles, bilinear samples clamped to the texel centres of the source rectangle, opacity and tint
// multiplied once, premultiplied OVER, clips as scissor boxes. Consecutive quads of the same texture and
// clip go in one draw call. Needs its context current whenever it is called (and when it is destroyed).
class GlBackend : public RenderBackend {
public:
    // Where frames go: the framebuffer the host left bound when the frame step began (its window's or
    // surface's, or one of its own), or a framebuffer object of the backend's own (headless drawing, read
    // back through readFrame).
    enum class FrameTarget { Current, Offscreen };

    struct ShaderSources {
        std::string vertex;
        std::string fragment;
    };
    // What the last frame cost: draw calls, bytes of texture pixels handed to GL, and changes of bound
    // texture or scissor box.
    struct FrameCounters {
        std::size_t drawCalls = 0;
        std::size_t bytesUploaded = 0;
        std::size_t stateChanges = 0;
    };

    // Null when the current context cannot run the backend; a failed shader compile or link is logged with
    // GL's info log.
    static std::unique_ptr<GlBackend> create(FrameTarget target);
    // The same with other shader sources (of the same attributes and uniforms).
    static std::unique_ptr<GlBackend> create(FrameTarget target, const ShaderSources& sources);
    [[nodiscard]] static ShaderSources getDefaultShaderSources();

    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // How an offscreen frame is redrawn: only its damage (the default), or whole every frame as on a host's
    // surface (benchmarks measure a phone's work that way).
    enum class Redraw { Damage, Whole };

    void drawFrame(const DisplayList& list, const Color4B& clear, const PixelRegion* damage) override;
    [[nodiscard]] bool keepsFrames() const override;
    void setRedraw(Redraw redraw);
    bool drawOver(const DisplayList& list, Surface& target) override;
    bool readFrame(Surface& target) override;
    [[nodiscard]] std::string describe() const override;
    void contextLost() override;
    bool contextRestored() override;
    [[nodiscard]] bool isReady() const override { return m_ready; }

    [[nodiscard]] const FrameCounters& getLastFrameCounters() const { return m_counters; }
    [[nodiscard]] int getMaxTextureSize() const { return m_maxTextureSize; }
    // Textures with a copy on the GPU now.
    [[nodiscard]] std::size_t getTextureCount() const { return m_textures ? m_textures->getCount() : 0; }
    // The bytes of pictures the GPU copies may hold before those not drawn lately go.
    void setTextureBudget(std::size_t bytes) {
        if (m_textures) m_textures->setBudget(bytes);
    }

private:
    struct Vertex {
        float x, y;
        float u, v;
        float clampX1, clampY1, clampX2, clampY2;
        uint8_t factor[4];
    };
    // A framebuffer object with a texture of its own size as its pixels.
    struct Offscreen {
        GlTexture texture;
        GlFramebuffer framebuffer;
        int width = 0;
        int height = 0;
    };

    GlBackend() = default;
    bool init(FrameTarget target, const ShaderSources& sources);
    // Makes the program, buffers and white texture in the current context.
    bool makeObjects();
    void abandonObjects();
    void forgetBindings();
    bool makeOffscreen(Offscreen& offscreen, int width, int height, const void* pixels);
    // `flipped`: the framebuffer shows its last row at the top (a host's surface).
    // `within`: only the commands reaching that box are drawn, clipped to it (a box of a damaged frame).
    void drawList(const DisplayList& list, int width, int height, bool flipped, const PixelBox* within);
    void appendQuad(const DrawCommand& command);
    void flush();
    // The bound framebuffer's pixels into `target`, top row first.
    void readInto(Surface& target, int width, int height, bool flipped);

    FrameTarget m_target = FrameTarget::Current;
    Redraw m_redraw = Redraw::Damage;
    ShaderSources m_sources;
    bool m_ready = false;
    GlProgram m_program;
    GlBuffer m_vertexBuffer;
    GlBuffer m_indexBuffer;
    GlTexture m_white;
    GLint m_viewLocation = -1;
    GLint m_textureSizeLocation = -1;
    GLint m_attributes[4] = {-1, -1, -1, -1};
    int m_maxTextureSize = 0;
    std::unique_ptr<GlTextureStore> m_textures;
    Offscreen m_frame;
    Offscreen m_over;
    bool m_hasFrame = false;
    // A batch of offscreen frames handed to the driver and not yet waited for.
    bool m_frameInFlight = false;
    // The framebuffer bound when the last frame into the host's target began.
    GLuint m_hostFramebuffer = 0;
    uint64_t m_frameNumber = 0;
    FrameCounters m_counters;
    std::vector<Vertex> m_vertices;
    // The state of the quads gathered in m_vertices.
    GLuint m_batchTexture = 0;
    float m_batchWidth = 1, m_batchHeight = 1;
    bool m_batchClipped = false;
    int m_batchClip[4] = {0, 0, 0, 0};
    // What GL has bound now.
    GLuint m_boundTexture = 0;
    bool m_scissorOn = false;
    int m_scissor[4] = {0, 0, 0, 0};
    int m_targetHeight = 0;
    bool m_flipped = false;
};

} // namespace fw
