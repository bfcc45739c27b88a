# Writes the built-in shaders' GLSL sources into one C++ source: cmake -DOUTPUT=<file>
# -DSOURCES=<file|file|...> -P EmbedShaders.cmake
string(REPLACE "|" ";" files "${SOURCES}")
set(body "")
foreach(file IN LISTS files)
  file(READ "${file}" text)
  get_filename_component(name "${file}" NAME)
  string(APPEND body "        {\"${name}\", R\"cwglsl(${text})cwglsl\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from engine/graphics/shaders; do not edit.
#include \"engine/graphics/BuiltinShaderSources.h\"

#include \"engine/core/Exceptions.h\"

namespace Engine
{
    namespace
    {
        struct ShaderSourceEntry
        {
            const char* name;
            const char* text;
        };

        const ShaderSourceEntry entries[] = {
${body}        };
    }

    std::string GetBuiltinShaderSource(const std::string& name)
    {
        for (const auto& entry : entries)
            if (name == entry.name)
                return entry.text;
        throw InvalidOperationException(\"No built-in shader source named \" + name + \".\");
    }
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
