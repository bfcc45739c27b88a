#pragma once

#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderTransforms.h"
#include "engine/math/Vector4.h"

#include <memory>

namespace Engine
{
    class SamplerState;
    class Texture;

    // The unlit shader every primitive batch draws with: vertex colour, texture, second colour and
    // alpha test, one world-view-projection matrix. Setters of features the program lacks do nothing.
    class BuiltinShader2 : public Shader
    {
    public:
        BuiltinShader2(bool useVertexColor, bool useTexture, bool useSecondColor, bool useAlphaTest);

        ShaderTransforms Transforms;

        void Texture(const std::shared_ptr<Engine::Texture>& value);
        void SamplerState(const std::shared_ptr<Engine::SamplerState>& value);
        void Color(const Vector4& value);
        void SecondColor(const Vector4& value);
        void AlphaThreshold(float value);

        // The macros the constructor defines for these flags, in order.
        static std::vector<ShaderMacro> Macros(bool useVertexColor, bool useTexture, bool useSecondColor, bool useAlphaTest);

    protected:
        void PrepareForDrawing() override;

    private:
        ShaderParameter* worldViewProjection = nullptr;
        ShaderParameter* texture = nullptr;
        ShaderParameter* samplerState = nullptr;
        ShaderParameter* color = nullptr;
        ShaderParameter* secondColor = nullptr;
        ShaderParameter* alphaThreshold = nullptr;
    };
}
