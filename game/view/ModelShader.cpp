/*
 * Wraps the model shader program: the setters write single parameters, while the instance matrices
 * wait in the transforms until a draw. A caller fills World, View and Projection through
 * Transforms and sets the instance count; PrepareForDrawing then derives the combined matrices and
 * uploads them. Parameter values and the count persist between draws, so whatever differs from
 * model to model has to be set again before each draw.
 */
#include "game/view/ModelShader.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/media/ContentCache.h"

namespace Game
{
    // One maximum goes both to the shader source, as a macro, and to the transforms on this side,
    // so a count accepted by InstancesCount fits both. The macros come from a static method
    // because the base is built before any member exists.
    ModelShader::ModelShader(bool useAlphaThreshold, int maxInstancesCount)
        : Engine::Shader(Engine::ContentCache::Get<std::string>(VertexSourceName),
                         Engine::ContentCache::Get<std::string>(PixelSourceName),
                         PrepareShaderMacros(useAlphaThreshold, maxInstancesCount)),
          transforms(maxInstancesCount)
    {
        // The strings must match the names in the shader sources. Some differ from the members
        // here, such as FogLayer for fogBottomTopDensity.
        instanceMatrices = GetParameter("World");
        derivedMatrices = GetParameter("WorldViewProjection");
        texture = GetParameter("Texture");
        samplerState = GetParameter("SamplerState");
        materialColor = GetParameter("MaterialColor");
        emissionColor = GetParameter("EmissionColor");
        // The extra argument allows the parameter to be absent. It is then null, which
        // HasAlphaThreshold and the AlphaThreshold setter test.
        alphaThreshold = GetParameter("AlphaThreshold", true);
        ambientLightColor = GetParameter("AmbientLightColor");
        diffuseLightColor1 = GetParameter("DiffuseLightColor1");
        lightDirection1 = GetParameter("LightDirection1");
        diffuseLightColor2 = GetParameter("DiffuseLightColor2");
        lightDirection2 = GetParameter("LightDirection2");
        fogColor = GetParameter("FogColor");
        fogBottomTopDensity = GetParameter("FogLayer");
        hazeStartDensity = GetParameter("FogRange");
        fogYMultiplier = GetParameter("FogScale");
        worldUp = GetParameter("WorldUp");
    }

    std::vector<Engine::ShaderMacro> ModelShader::PrepareShaderMacros(bool useAlphaThreshold, int maxInstancesCount)
    {
        std::vector<Engine::ShaderMacro> macros;
        if (useAlphaThreshold)
            macros.emplace_back(AlphaTestMacro);
        // A macro's value is text, so a maximum of 7 is passed as "7".
        macros.emplace_back(InstancesMacro, std::to_string(maxInstancesCount));
        return macros;
    }

    void ModelShader::Texture(const std::shared_ptr<Engine::Texture>& value)
    {
        texture->SetValue(value);
    }

    void ModelShader::SamplerState(const std::shared_ptr<Engine::SamplerState>& value)
    {
        samplerState->SetValue(value);
    }

    void ModelShader::MaterialColor(const Engine::Vector4& value)
    {
        materialColor->SetValue(value);
    }

    void ModelShader::EmissionColor(const Engine::Vector4& value)
    {
        emissionColor->SetValue(value);
    }

    void ModelShader::AlphaThreshold(float value)
    {
        // Throws rather than dropping the value, so a caller that picked the wrong shader finds
        // out at once.
        if (alphaThreshold == nullptr)
            throw Engine::InvalidOperationException("The model shader was made without alpha testing.");
        alphaThreshold->SetValue(value);
    }

    void ModelShader::AmbientLightColor(const Engine::Vector3& value)
    {
        ambientLightColor->SetValue(value);
    }

    void ModelShader::DiffuseLightColor1(const Engine::Vector3& value)
    {
        diffuseLightColor1->SetValue(value);
    }

    void ModelShader::LightDirection1(const Engine::Vector3& value)
    {
        // Callers pass the opposite of the direction the shader is to receive: (0, -1, 0) is
        // stored as (0, 1, 0).
        lightDirection1->SetValue(-value);
    }

    void ModelShader::DiffuseLightColor2(const Engine::Vector3& value)
    {
        diffuseLightColor2->SetValue(value);
    }

    void ModelShader::LightDirection2(const Engine::Vector3& value)
    {
        lightDirection2->SetValue(-value);
    }

    void ModelShader::FogColor(const Engine::Vector3& value)
    {
        fogColor->SetValue(value);
    }

    void ModelShader::FogBottomTopDensity(const Engine::Vector3& value)
    {
        fogBottomTopDensity->SetValue(value);
    }

    void ModelShader::HazeStartDensity(const Engine::Vector2& value)
    {
        hazeStartDensity->SetValue(value);
    }

    void ModelShader::FogYMultiplier(float value)
    {
        fogYMultiplier->SetValue(value);
    }

    void ModelShader::WorldUp(const Engine::Vector3& value)
    {
        worldUp->SetValue(value);
    }

    void ModelShader::InstancesCount(int value)
    {
        // Checked before the assignment, so a rejected count leaves the old one in force. Zero is
        // accepted.
        if (value < 0 || value > transforms.MaxInstancesCount())
            throw Engine::InvalidOperationException("The instance count is outside the model shader's capacity.");
        instancesCount = value;
    }

    void ModelShader::PrepareForDrawing()
    {
        // The count is 0 until a caller sets it; with no instances there are no matrices to derive
        // or upload.
        if (instancesCount == 0)
            return;
        // Has to run before the uploads, since it fills WorldViewProjection from World, View and
        // Projection. When World already leads into view space, as with the model drawing, View
        // must be the identity or the camera would be applied twice.
        transforms.Update(instancesCount, false, false, true);
        derivedMatrices->SetValue(transforms.WorldViewProjection.data(),
                                  static_cast<int>(transforms.WorldViewProjection.size()), instancesCount);
        // Uploaded beside the combined matrices because lighting and fog work in view space, which
        // the clip-space result no longer gives.
        instanceMatrices->SetValue(transforms.World.data(), static_cast<int>(transforms.World.size()), instancesCount);
    }
} // namespace Game
