/*
 * Builds a shader variant from feature flags, looks up its parameters once, and uploads the
 * combined matrix before drawing. Setters write through the stored parameter pointers, which are
 * null for features the variant lacks.
 */
#include "engine/graphics/BuiltinShader2.h"

#include "engine/graphics/BuiltinShaderSources.h"

namespace Engine
{
    // Each flag adds its macro independently: vertex colour and alpha test alone give
    // VERTEX_COLOR, ALPHA_TEST.
    std::vector<ShaderMacro> BuiltinShader2::Macros(bool useVertexColor, bool useTexture, bool useSecondColor, bool useAlphaTest)
    {
        std::vector<ShaderMacro> macros;
        if (useVertexColor)
            macros.emplace_back("VERTEX_COLOR");
        if (useTexture)
            macros.emplace_back("TEXTURE");
        if (useSecondColor)
            macros.emplace_back("SECOND_COLOR");
        if (useAlphaTest)
            macros.emplace_back("ALPHA_TEST");
        return macros;
    }

    BuiltinShader2::BuiltinShader2(bool useVertexColor, bool useTexture, bool useSecondColor, bool useAlphaTest)
        : Shader(GetBuiltinShaderSource("BuiltinShader2.vsh"), GetBuiltinShaderSource("BuiltinShader2.psh"),
              Macros(useVertexColor, useTexture, useSecondColor, useAlphaTest)),
          Transforms(1)
    {
        // Lookups passing true may leave a null pointer, which the later code tolerates. Color
        // passes false and is used without a null test, so every variant must declare it.
        worldViewProjection = GetParameter("WorldViewProjection", true);
        texture = GetParameter("Texture", true);
        samplerState = GetParameter("SamplerState", true);
        color = GetParameter("Color", false);
        secondColor = GetParameter("SecondColor", true);
        alphaThreshold = GetParameter("AlphaThreshold", true);
        // Gives the colour a defined value before a caller sets one; it must follow the lookup of
        // color.
        Color(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }

    void BuiltinShader2::Texture(const std::shared_ptr<Engine::Texture>& value) { SetIfPresent(texture, value); }
    void BuiltinShader2::SamplerState(const std::shared_ptr<Engine::SamplerState>& value) { SetIfPresent(samplerState, value); }
    void BuiltinShader2::Color(const Vector4& value) { color->SetValue(value); }
    void BuiltinShader2::SecondColor(const Vector4& value) { SetIfPresent(secondColor, value); }
    void BuiltinShader2::AlphaThreshold(float value) { SetIfPresent(alphaThreshold, value); }

    void BuiltinShader2::PrepareForDrawing()
    {
        // The update must come first, since the upload below reads the matrix it refreshes.
        Transforms.Update(1, false, false, true);
        if (worldViewProjection)
            worldViewProjection->SetValue(Transforms.WorldViewProjection.data(), 1, 1);
    }
}
