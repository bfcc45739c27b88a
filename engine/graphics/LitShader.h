#pragma once

#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderTransforms.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <memory>

namespace Engine
{
    class SamplerState;
    class Texture;

    // The engine's lit shader: up to three directional lights over an ambient term, optional fog,
    // vertex colour, texture, second colour, alpha test and instancing (up to 32 world matrices picked
    // per vertex by the INSTANCE semantic). Setters of features the program lacks do nothing.
    class LitShader : public Shader
    {
    public:
        // lightsCount 0..3 and maxInstancesCount 0..32, else an argument error (nothing is built).
        LitShader(int lightsCount, bool useSecondColor, bool useVertexColor, bool useTexture, bool useFog,
            bool useAlphaTest, int maxInstancesCount);

        ShaderTransforms Transforms;

        void Texture(const std::shared_ptr<Engine::Texture>& value);
        void SamplerState(const std::shared_ptr<Engine::SamplerState>& value);
        void Color(const Vector4& value);
        void SecondColor(const Vector4& value);
        void AlphaThreshold(float value);
        void AmbientLightColor(const Vector3& value);
        void LightColor1(const Vector3& value);
        void LightColor2(const Vector3& value);
        void LightColor3(const Vector3& value);
        // Directions are normalised before they are stored.
        void LightDirection1(const Vector3& value);
        void LightDirection2(const Vector3& value);
        void LightDirection3(const Vector3& value);
        void FogStart(float value);
        void FogEnd(float value);
        void FogColor(const Vector3& value);

        int LightsCount() const { return lightsCount; }
        int MaxInstancesCount() const { return Transforms.MaxInstancesCount(); }
        int InstancesCount() const { return instancesCount; }
        // 0..MaxInstancesCount, else an invalid-operation error.
        void InstancesCount(int value);

        // The macros the constructor defines for these flags, in order.
        static std::vector<ShaderMacro> Macros(int lightsCount, bool useSecondColor, bool useVertexColor, bool useTexture,
            bool useFog, bool useAlphaTest, int maxInstancesCount);

    protected:
        void PrepareForDrawing() override;

    private:
        ShaderParameter* world = nullptr;
        ShaderParameter* worldView = nullptr;
        ShaderParameter* worldViewProjection = nullptr;
        ShaderParameter* texture = nullptr;
        ShaderParameter* samplerState = nullptr;
        ShaderParameter* color = nullptr;
        ShaderParameter* secondColor = nullptr;
        ShaderParameter* alphaThreshold = nullptr;
        ShaderParameter* ambientLightColor = nullptr;
        ShaderParameter* lightColor1 = nullptr;
        ShaderParameter* lightDirection1 = nullptr;
        ShaderParameter* lightColor2 = nullptr;
        ShaderParameter* lightDirection2 = nullptr;
        ShaderParameter* lightColor3 = nullptr;
        ShaderParameter* lightDirection3 = nullptr;
        ShaderParameter* fogStart = nullptr;
        ShaderParameter* fogEnd = nullptr;
        ShaderParameter* fogColor = nullptr;
        int instancesCount = 1;
        int lightsCount = 0;
        bool fogEnabled = false;
    };
}
