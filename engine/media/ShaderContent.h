#pragma once

#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"

namespace Engine
{
    class ShaderMacro;

    // Shader content: vertex source, pixel source, an int32 macro count and the (name, value) pairs.
    class ShaderContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
        bool NeedsMainThread() const override { return true; }
    };

    class ShaderDescription : public IContentDescription
    {
    public:
        ShaderDescription(std::string vertexShaderFile, std::string pixelShaderFile, std::string macros = {})
            : VertexShaderFile(std::move(vertexShaderFile)), PixelShaderFile(std::move(pixelShaderFile)),
              Macros(std::move(macros))
        {
        }
        std::vector<std::string> GetDependencies() const override { return {VertexShaderFile, PixelShaderFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        // "A=1;;B" gives (A, 1) and (B, ""); names and values are trimmed; an entry with two '='
        // is an invalid-operation error.
        static std::vector<std::pair<std::string, std::string>> ParseMacros(const std::string& definitions);

        std::string VertexShaderFile;
        std::string PixelShaderFile;
        std::string Macros;
    };
} // namespace Engine
