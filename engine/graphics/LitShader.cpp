/*
 * Builds a lit shader program from feature flags and feeds it transforms at draw time. The flags
 * become macros that select the program variant, then the constructor looks up its parameters and
 * sets starting values through the public setters. Colours, lights and fog go to their parameters
 * as soon as they are set, while matrices wait for PrepareForDrawing, which derives them from
 * Transforms for the current instance count.
 */
#include "engine/graphics/LitShader.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BuiltinShaderSources.h"

namespace Engine
{
    namespace
    {
        // Refuses bad counts before anything is built or registered.
        std::vector<ShaderMacro> CheckedMacros(int lightsCount, bool useSecondColor, bool useVertexColor, bool useTexture,
            bool useFog, bool useAlphaTest, int maxInstancesCount)
        {
            // Runs while the arguments of the base constructor are evaluated, so a throw here
            // comes before the Shader base exists.
            if (lightsCount < 0 || lightsCount > 3)
                throw ArgumentException("lightsCount: a lit shader has 0 to 3 lights.");
            if (maxInstancesCount < 0 || maxInstancesCount > 32)
                throw ArgumentException("maxInstancesCount: a lit shader draws 0 to 32 instances.");
            return LitShader::Macros(lightsCount, useSecondColor, useVertexColor, useTexture, useFog, useAlphaTest,
                maxInstancesCount);
        }

        // Scales to unit length: (1, -1, 1) has length about 1.732 and becomes about (0.577,
        // -0.577, 0.577).
        Vector3 Normalized(const Vector3& v)
        {
            float length = v.Length();
            return Vector3(v.X / length, v.Y / length, v.Z / length);
        }
    }

    // One light with a texture and one instance gives LIGHTING, LIGHTS1, TEXTURE and MAX_INSTANCES
    // set to 1. The function is static because the constructor needs the list before any member of
    // the shader exists.
    std::vector<ShaderMacro> LitShader::Macros(int lightsCount, bool useSecondColor, bool useVertexColor, bool useTexture,
        bool useFog, bool useAlphaTest, int maxInstancesCount)
    {
        std::vector<ShaderMacro> macros;
        if (lightsCount > 0)
            macros.emplace_back("LIGHTING");
        // This function is public and does not refuse bad counts itself: a count of 5 gives
        // LIGHTING without a LIGHTS macro.
        if (lightsCount >= 1 && lightsCount <= 3)
            macros.emplace_back("LIGHTS" + std::to_string(lightsCount));
        if (useSecondColor)
            macros.emplace_back("SECOND_COLOR");
        if (useVertexColor)
            macros.emplace_back("VERTEX_COLOR");
        if (useTexture)
            macros.emplace_back("TEXTURE");
        if (useFog)
            macros.emplace_back("FOG");
        if (useAlphaTest)
            macros.emplace_back("ALPHA_TEST");
        // A maximum of 0 or 1 leaves INSTANCED out, but MAX_INSTANCES is still defined with that
        // number.
        if (maxInstancesCount > 1)
            macros.emplace_back("INSTANCED");
        macros.emplace_back("MAX_INSTANCES", std::to_string(maxInstancesCount));
        return macros;
    }

    LitShader::LitShader(int lightsCount, bool useSecondColor, bool useVertexColor, bool useTexture, bool useFog,
        bool useAlphaTest, int maxInstancesCount)
        : Shader(GetBuiltinShaderSource("LitShader.vsh"), GetBuiltinShaderSource("LitShader.psh"),
              CheckedMacros(lightsCount, useSecondColor, useVertexColor, useTexture, useFog, useAlphaTest, maxInstancesCount)),
          Transforms(maxInstancesCount), instancesCount(1), lightsCount(lightsCount), fogEnabled(useFog)
    {
        // Any of these pointers may be null when the variant lacks the parameter, so use them
        // through SetIfPresent or after a null test, as PrepareForDrawing does.
        world = GetParameter("World", true);
        worldView = GetParameter("WorldView", true);
        worldViewProjection = GetParameter("WorldViewProjection", true);
        texture = GetParameter("Texture", true);
        samplerState = GetParameter("SamplerState", true);
        color = GetParameter("Color", true);
        secondColor = GetParameter("SecondColor", true);
        alphaThreshold = GetParameter("AlphaThreshold", true);
        ambientLightColor = GetParameter("AmbientLightColor", true);
        lightColor1 = GetParameter("LightColor1", true);
        lightDirection1 = GetParameter("LightDirection1", true);
        lightColor2 = GetParameter("LightColor2", true);
        lightDirection2 = GetParameter("LightDirection2", true);
        lightColor3 = GetParameter("LightColor3", true);
        lightDirection3 = GetParameter("LightDirection3", true);
        fogStart = GetParameter("FogStart", true);
        fogEnd = GetParameter("FogEnd", true);
        fogColor = GetParameter("FogColor", true);

        // The setters need the parameter pointers, so the defaults must come after the lookups
        // above. White is the neutral value for a colour that multiplies.
        Color(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
        if (useSecondColor)
            SecondColor(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        // Each light count includes the lower ones: with 2 lights, this block and the next run and
        // the third is skipped.
        if (lightsCount > 0)
        {
            AmbientLightColor(Vector3(0.2f, 0.2f, 0.2f));
            LightColor1(Vector3(0.8f, 0.8f, 0.8f));
            LightDirection1(Vector3(1.0f, -1.0f, 1.0f));
        }
        if (lightsCount > 1)
        {
            LightColor2(Vector3(0.4f, 0.4f, 0.4f));
            // Need not be unit length, since the setter normalises it; this one has length about
            // 1.146.
            LightDirection2(Vector3(-1.0f, -0.5f, -0.25f));
        }
        if (lightsCount > 2)
        {
            LightColor3(Vector3(0.2f, 0.2f, 0.2f));
            LightDirection3(Vector3(0.0f, 1.0f, 0.0f));
        }
        // Fog start and fog colour get no value here and keep what their parameters begin with
        // until the caller sets them.
        if (useFog)
            FogEnd(100.0f);
    }

    void LitShader::Texture(const std::shared_ptr<Engine::Texture>& value) { SetIfPresent(texture, value); }
    void LitShader::SamplerState(const std::shared_ptr<Engine::SamplerState>& value) { SetIfPresent(samplerState, value); }
    void LitShader::Color(const Vector4& value) { SetIfPresent(color, value); }
    void LitShader::SecondColor(const Vector4& value) { SetIfPresent(secondColor, value); }
    void LitShader::AlphaThreshold(float value) { SetIfPresent(alphaThreshold, value); }
    void LitShader::AmbientLightColor(const Vector3& value) { SetIfPresent(ambientLightColor, value); }
    void LitShader::LightColor1(const Vector3& value) { SetIfPresent(lightColor1, value); }
    void LitShader::LightColor2(const Vector3& value) { SetIfPresent(lightColor2, value); }
    void LitShader::LightColor3(const Vector3& value) { SetIfPresent(lightColor3, value); }
    // The three direction setters normalise, so the program receives a direction whose length does
    // not scale the light.
    void LitShader::LightDirection1(const Vector3& value) { SetIfPresent(lightDirection1, Normalized(value)); }
    void LitShader::LightDirection2(const Vector3& value) { SetIfPresent(lightDirection2, Normalized(value)); }
    void LitShader::LightDirection3(const Vector3& value) { SetIfPresent(lightDirection3, Normalized(value)); }
    void LitShader::FogStart(float value) { SetIfPresent(fogStart, value); }
    void LitShader::FogEnd(float value) { SetIfPresent(fogEnd, value); }
    void LitShader::FogColor(const Vector3& value) { SetIfPresent(fogColor, value); }

    void LitShader::InstancesCount(int value)
    {
        // The upper bound is the maximum given at construction, which also went into
        // MAX_INSTANCES, so a count cannot exceed what the program was built for.
        if (value < 0 || value > MaxInstancesCount())
            throw InvalidOperationException("The instance count lies outside 0..MaxInstancesCount.");
        instancesCount = value;
    }

    void LitShader::PrepareForDrawing()
    {
        // Must run before the uploads below, which read the arrays it refreshes. The matrices
        // therefore reflect Transforms as it stands at the draw, not when a setter was called.
        Transforms.Update(instancesCount, fogEnabled, false, true);
        if (worldViewProjection)
            worldViewProjection->SetValue(Transforms.WorldViewProjection.data(),
                static_cast<int>(Transforms.WorldViewProjection.size()), instancesCount);
        // World matrices are uploaded just for lit variants and world-view matrices just for
        // fogged ones. The null tests cover a parameter that the program does not have.
        if (lightsCount > 0 && world)
            world->SetValue(Transforms.World.data(), static_cast<int>(Transforms.World.size()), instancesCount);
        if (fogEnabled && worldView)
            worldView->SetValue(Transforms.WorldView.data(), static_cast<int>(Transforms.WorldView.size()), instancesCount);
    }
}
