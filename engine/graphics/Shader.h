#pragma once

#include "engine/graphics/GraphicsResource.h"
#include "engine/graphics/ShaderParameter.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class VertexDeclaration;

    // A preprocessor definition prepended to both sources of a shader: `#define Name Value`.
    class ShaderMacro
    {
    public:
        // The name must be a GLSL identifier; the value holds no line feed and neither starts nor ends
        // with white space.
        ShaderMacro(const std::string& name, const std::string& value);
        explicit ShaderMacro(const std::string& name) : ShaderMacro(name, std::string()) {}

        const std::string& Name() const { return name; }
        const std::string& Value() const { return value; }

        bool Equals(const ShaderMacro& other) const { return name == other.name && value == other.value; }
        friend bool operator==(const ShaderMacro& a, const ShaderMacro& b) { return a.Equals(b); }
        friend bool operator!=(const ShaderMacro& a, const ShaderMacro& b) { return !a.Equals(b); }

    private:
        std::string name;
        std::string value;
    };

    // Where each attribute location (0..7) finds its data in a vertex: component count (0 = not fed),
    // GL component type, normalised flag and byte offset.
    struct ShaderAttributeSlot
    {
        int Count = 0;
        int GLType = 0;
        bool Normalized = false;
        int Offset = 0;
    };
    using ShaderAttributeLayout = std::array<ShaderAttributeSlot, 8>;

    // One linked GL ES 2.0 program. The sources carry annotation comments that bind vertex attributes
    // to vertex-element semantics and texture uniforms to sampler companions:
    //   // <semantic attribute="a_position" name="POSITION"/>
    //   // <sampler texture="u_texture" name="u_sampler"/>
    // Every active uniform becomes a ShaderParameter; every source declares the float uniform u_yFlip,
    // which the engine sets to -1 while a render target is current and +1 otherwise, and by which the
    // vertex stage multiplies clip-space y.
    class Shader : public GraphicsResource
    {
    public:
        // Builds the program; any failure disposes the shader before the error leaves.
        Shader(const std::string& vertexSource, const std::string& fragmentSource, const std::vector<ShaderMacro>& macros);
        ~Shader() override;

        // Every parameter in discovery order; a texture parameter is followed by its sampler.
        const std::vector<std::shared_ptr<ShaderParameter>>& Parameters() const { return parameters; }
        // The parameter of that name; null when absent and allowNull, else an invalid-operation error.
        ShaderParameter* GetParameter(const std::string& name, bool allowNull = false) const;

        std::shared_ptr<void> Tag;

        // Sets u_yFlip for the current render target and runs the prepare hook; before every draw.
        void Apply();

        // Engine side: the attribute layout of a declaration (cached), and the GL program.
        const ShaderAttributeLayout& GetAttributeLayout(const VertexDeclaration& declaration);
        int GLProgram() const { return glProgram; }

        int GetGpuMemoryUsage() const override { return 16384; }
        void Dispose() override;
        void HandleDeviceLost() override;
        void HandleDeviceReset() override;

    protected:
        // Runs after u_yFlip was set in Apply; built-in shaders compute their matrices here.
        virtual void PrepareForDrawing() {}

    private:
        void Build();
        void DeleteGLObjects();

        std::unordered_map<std::string, std::shared_ptr<ShaderParameter>> parametersByName;
        std::vector<std::shared_ptr<ShaderParameter>> parameters;
        std::string vertexSource;
        std::string fragmentSource;
        std::vector<ShaderMacro> macros;
        std::unordered_map<const void*, ShaderAttributeLayout> attributeLayouts;
        std::vector<std::pair<std::string, int>> attributes;
        ShaderParameter* flipParameter = nullptr;
        int glProgram = 0;
        int glVertexShader = 0;
        int glFragmentShader = 0;
    };
}
