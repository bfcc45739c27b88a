#pragma once

#include "engine/graphics/RenderState.h"

#include <memory>

namespace Engine
{
    // How a texture is sampled. Reaches GL through the sampler companion of a texture parameter; the
    // state cache applies it to a GL texture once per change of sampler object.
    class SamplerState : public RenderState
    {
    public:
        SamplerState() = default;

        TextureFilter Filter() const { return filter; }
        void Filter(TextureFilter value);
        TextureAddressMode AddressU() const { return addressU; }
        void AddressU(TextureAddressMode value);
        TextureAddressMode AddressV() const { return addressV; }
        void AddressV(TextureAddressMode value);
        // Stored as at least 1; sent to GL only for Anisotropic when the extension exists.
        int MaxAnisotropy() const { return maxAnisotropy; }
        void MaxAnisotropy(int value);
        // Stored only; GL ES 2.0 has no level-of-detail parameters.
        float MinLod() const { return minLod; }
        void MinLod(float value);
        float MaxLod() const { return maxLod; }
        void MaxLod(float value);
        float MipLodBias() const { return mipLodBias; }
        void MipLodBias(float value);

        static const std::shared_ptr<SamplerState>& PointClamp();
        static const std::shared_ptr<SamplerState>& PointWrap();
        static const std::shared_ptr<SamplerState>& PointMirror();
        static const std::shared_ptr<SamplerState>& LinearClamp();
        static const std::shared_ptr<SamplerState>& LinearWrap();
        static const std::shared_ptr<SamplerState>& LinearMirror();
        static const std::shared_ptr<SamplerState>& AnisotropicClamp();
        static const std::shared_ptr<SamplerState>& AnisotropicWrap();
        static const std::shared_ptr<SamplerState>& AnisotropicMirror();

    private:
        TextureFilter filter = TextureFilter::Point;
        TextureAddressMode addressU = TextureAddressMode::Clamp;
        TextureAddressMode addressV = TextureAddressMode::Clamp;
        int maxAnisotropy = 1;
        float minLod = -1000.0f;
        float maxLod = 1000.0f;
        float mipLodBias = 0.0f;
    };
}
