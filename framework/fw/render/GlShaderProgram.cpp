/*
 * Turns shader sources into a linked GL program. Both stages are compiled first, then attached,
 * given their attribute locations and linked; the first step that fails fills `error` and yields
 * an empty handle. The handles free whatever was made on each early return. On success `error` is
 * left as it was, so callers must judge by the handle.
 */
#include "fw/render/GlShaderProgram.h"

#include <algorithm>

namespace fw {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports 0 when there is no log; one byte still gives it a valid buffer for the
    // terminator. `written` leaves that terminator out, so the resize below drops it.
    std::string text(std::size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    if (program)
        glGetProgramInfoLog(object, GLsizei(text.size()), &written, text.data());
    else
        glGetShaderInfoLog(object, GLsizei(text.size()), &written, text.data());
    text.resize(std::size_t(std::max(written, 0)));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "(no info log)" : text;
}

GlShader compile(GLenum kind, const std::string& source, std::string& error) {
    GlShader shader(glCreateShader(kind));
    if (!shader) {
        error = "no shader could be made";
        return shader;
    }
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    // Starting from GL_FALSE makes a query that writes nothing count as a failure.
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it has to be read before the reset.
        error = std::string("the ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader did not compile: " + infoLog(shader.get(), false);
        shader.reset();
    }
    return shader;
}

} // namespace

GlProgram buildGlProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         const std::vector<GlAttributeBinding>& attributes, std::string& error) {
    GlShader vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return GlProgram();
    GlShader fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) return GlProgram();
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vertex.get());
    glAttachShader(program.get(), fragment.get());
    // Bound locations take effect at the next link, so this must come before glLinkProgram.
    for (const GlAttributeBinding& attribute : attributes)
        glBindAttribLocation(program.get(), attribute.first, attribute.second);
    glLinkProgram(program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the shader program did not link: " + infoLog(program.get(), true);
        program.reset();
    }
    // The shader handles delete their shaders on return; GL keeps attached ones alive until the
    // program lets go of them.
    return program;
}

} // namespace fw
