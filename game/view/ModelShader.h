#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderTransforms.h"

namespace Engine
{
    class SamplerState;
    class Texture;
    struct Vector2;
    struct Vector3;
    struct Vector4;
} // namespace Engine

namespace Game
{
    // The shader of the world's models, from the two model sources of the content. Each instance is
    // one bone: a vertex picks its bone's matrices, so one draw call draws a whole model. It lights
    // with an ambient term and two directional lights in view space, fogs like the terrain and, when
    // made with alpha testing, drops texels below a threshold.
    class ModelShader : public Engine::Shader
    {
    public:
        // Content names of the two sources, and the names of the macros.
        static constexpr const char* VertexSourceName = "Shaders/ModelVertex";
        static constexpr const char* PixelSourceName = "Shaders/ModelPixel";
        static constexpr const char* AlphaTestMacro = "ALPHA_TESTED";
        static constexpr const char* InstancesMacro = "MAX_INSTANCES";

        ModelShader(bool useAlphaThreshold, int maxInstancesCount);

        // The alpha-test macro (when asked for) and the instance count.
        static std::vector<Engine::ShaderMacro> PrepareShaderMacros(bool useAlphaThreshold, int maxInstancesCount);

        void Texture(const std::shared_ptr<Engine::Texture>& value);
        void SamplerState(const std::shared_ptr<Engine::SamplerState>& value);
        void MaterialColor(const Engine::Vector4& value);
        void EmissionColor(const Engine::Vector4& value);
        // Only on a shader made with alpha testing.
        void AlphaThreshold(float value);
        void AmbientLightColor(const Engine::Vector3& value);
        void DiffuseLightColor1(const Engine::Vector3& value);
        // The directions are stored negated.
        void LightDirection1(const Engine::Vector3& value);
        void DiffuseLightColor2(const Engine::Vector3& value);
        void LightDirection2(const Engine::Vector3& value);
        void FogColor(const Engine::Vector3& value);
        // Bottom and top of the fog layer relative to the eye's height, and its density.
        void FogBottomTopDensity(const Engine::Vector3& value);
        // Start of the distance haze and 1 / its depth.
        void HazeStartDensity(const Engine::Vector2& value);
        void FogYMultiplier(float value);
        // The world's up axis in view space.
        void WorldUp(const Engine::Vector3& value);

        // The per-instance matrices (bone to view) and the view and projection of the next draw.
        Engine::ShaderTransforms& Transforms() { return transforms; }
        bool HasAlphaThreshold() const { return alphaThreshold != nullptr; }

        int InstancesCount() const { return instancesCount; }
        // 0..the maximum instance count, else an invalid-operation error (the count stays).
        void InstancesCount(int value);

    protected:
        // Computes the bone-to-clip matrices of the instances and uploads both arrays.
        void PrepareForDrawing() override;

    private:
        Engine::ShaderParameter* instanceMatrices = nullptr;
        Engine::ShaderParameter* derivedMatrices = nullptr;
        Engine::ShaderParameter* texture = nullptr;
        Engine::ShaderParameter* samplerState = nullptr;
        Engine::ShaderParameter* materialColor = nullptr;
        Engine::ShaderParameter* emissionColor = nullptr;
        Engine::ShaderParameter* alphaThreshold = nullptr;
        Engine::ShaderParameter* ambientLightColor = nullptr;
        Engine::ShaderParameter* diffuseLightColor1 = nullptr;
        Engine::ShaderParameter* lightDirection1 = nullptr;
        Engine::ShaderParameter* diffuseLightColor2 = nullptr;
        Engine::ShaderParameter* lightDirection2 = nullptr;
        Engine::ShaderParameter* fogColor = nullptr;
        Engine::ShaderParameter* fogBottomTopDensity = nullptr;
        Engine::ShaderParameter* hazeStartDensity = nullptr;
        Engine::ShaderParameter* fogYMultiplier = nullptr;
        Engine::ShaderParameter* worldUp = nullptr;
        Engine::ShaderTransforms transforms;
        int instancesCount = 0;
    };
} // namespace Game
