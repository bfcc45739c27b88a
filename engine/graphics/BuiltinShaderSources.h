#pragma once

#include <string>

namespace Engine
{
    // The GLSL sources of the built-in shaders, compiled into the program from engine/graphics/shaders.
    // Names are the file names ("LitShader.vsh", ...); an unknown name is an invalid-operation error.
    std::string GetBuiltinShaderSource(const std::string& name);
}
