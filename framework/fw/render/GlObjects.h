/*
 * Gives GL object names a single, move-only owner, so that each is deleted once. The name 0 means
 * empty throughout: generating starts from 0, moving leaves 0 behind, and an empty handle deletes
 * nothing. Creating, resetting and destroying call GL, so the owning context must be current at
 * those moments; when it is already lost, abandon the handle first, or its destructor would delete
 * a name in another context.
 */
#pragma once

#include <GLES2/gl2.h>

#include <utility>

namespace fw {

// Owns one GL object name and deletes it with `Delete` (of the context current at that time).
template <void (*Delete)(GLuint)> class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : m_name(name) {}
    ~GlHandle() { reset(); }
    GlHandle(GlHandle&& other) noexcept : m_name(std::exchange(other.m_name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        // Without this test a self-move would delete the object in reset() and leave the handle
        // empty.
        if (this != &other) {
            reset();
            m_name = std::exchange(other.m_name, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    [[nodiscard]] GLuint get() const { return m_name; }
    explicit operator bool() const { return m_name != 0; }
    void reset() {
        if (m_name) Delete(m_name);
        m_name = 0;
    }
    // Forgets the name without deleting it: its context is gone, and the object with it.
    void abandon() { m_name = 0; }

private:
    GLuint m_name = 0;
};

namespace gl {
// GL takes a count and a pointer here; the wrapper gives it the one-name signature `Delete` needs.
inline void deleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
}
inline void deleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
inline void deleteFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}
inline void deleteProgram(GLuint name) {
    glDeleteProgram(name);
}
inline void deleteShader(GLuint name) {
    glDeleteShader(name);
}
} // namespace gl

using GlTexture = GlHandle<gl::deleteTexture>;
using GlBuffer = GlHandle<gl::deleteBuffer>;
using GlFramebuffer = GlHandle<gl::deleteFramebuffer>;
using GlProgram = GlHandle<gl::deleteProgram>;
using GlShader = GlHandle<gl::deleteShader>;

[[nodiscard]] inline GlTexture makeGlTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return GlTexture(name);
}

[[nodiscard]] inline GlBuffer makeGlBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}

[[nodiscard]] inline GlFramebuffer makeGlFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return GlFramebuffer(name);
}

} // namespace fw
