/*
 * Sets the sampling options of a texture and hands out nine shared, ready-made combinations of
 * filter and address mode. Each setter passes the lock check before it writes. Make relies on that
 * order: it fills a new state through the same setters and locks it last. Each preset accessor
 * then keeps its locked state in a static and returns that one object to all callers.
 */
#include "engine/graphics/SamplerState.h"

#include <algorithm>

namespace Engine
{
    void SamplerState::Filter(TextureFilter value) { ThrowIfLocked(); filter = value; }
    void SamplerState::AddressU(TextureAddressMode value) { ThrowIfLocked(); addressU = value; }
    void SamplerState::AddressV(TextureAddressMode value) { ThrowIfLocked(); addressV = value; }
    // Values below 1 are raised, not refused: 0 and -4 both end up as 1, while 16 stays 16.
    void SamplerState::MaxAnisotropy(int value) { ThrowIfLocked(); maxAnisotropy = std::max(value, 1); }
    void SamplerState::MinLod(float value) { ThrowIfLocked(); minLod = value; }
    void SamplerState::MaxLod(float value) { ThrowIfLocked(); maxLod = value; }
    void SamplerState::MipLodBias(float value) { ThrowIfLocked(); mipLodBias = value; }

    namespace
    {
        std::shared_ptr<SamplerState> Make(TextureFilter filter, TextureAddressMode address, int anisotropy)
        {
            auto state = std::make_shared<SamplerState>();
            state->Filter(filter);
            state->AddressU(address);
            state->AddressV(address);
            state->MaxAnisotropy(anisotropy);
            // Locking must come last, because the setters above check the lock and would throw.
            state->Lock();
            return state;
        }
    }

// The static is built on the first call, so repeated calls return the same object and a comparison
// by pointer sees no change of sampler.
#define CW_SAMPLER_PRESET(Name, FilterValue, Address, Anisotropy)                                        \
    const std::shared_ptr<SamplerState>& SamplerState::Name()                                           \
    {                                                                                                   \
        static const auto state = Make(TextureFilter::FilterValue, TextureAddressMode::Address, Anisotropy); \
        return state;                                                                                   \
    }

    CW_SAMPLER_PRESET(PointClamp, Point, Clamp, 1)
    CW_SAMPLER_PRESET(PointWrap, Point, Wrap, 1)
    CW_SAMPLER_PRESET(PointMirror, Point, Mirror, 1)
    CW_SAMPLER_PRESET(LinearClamp, Linear, Clamp, 1)
    CW_SAMPLER_PRESET(LinearWrap, Linear, Wrap, 1)
    CW_SAMPLER_PRESET(LinearMirror, Linear, Mirror, 1)
    CW_SAMPLER_PRESET(AnisotropicClamp, Anisotropic, Clamp, 16)
    CW_SAMPLER_PRESET(AnisotropicWrap, Anisotropic, Wrap, 16)
    CW_SAMPLER_PRESET(AnisotropicMirror, Anisotropic, Mirror, 16)

#undef CW_SAMPLER_PRESET
}
