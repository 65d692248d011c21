#pragma once

#include "fw/render/GlObjects.h"

#include <string>
#include <utility>
#include <vector>

namespace fw {

// An attribute's name in the vertex shader and the location it is bound to before linking.
using GlAttributeBinding = std::pair<GLuint, const char*>;

// Compiles the two shaders and links them into a program with `attributes` bound, in the current context.
// Empty on failure, with `error` saying which step failed and GL's info log ("the vertex shader did not
// compile: …", "the shader program did not link: …").
[[nodiscard]] GlProgram buildGlProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                       const std::vector<GlAttributeBinding>& attributes, std::string& error);

} // namespace fw
