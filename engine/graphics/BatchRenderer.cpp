/*
 * Replaces a null state or font with a shared default, so that the lookup in BatchRenderer
 * compares and stores real objects.
 */
#include "engine/graphics/BatchRenderer.h"

#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/media/data/GlyphFont.h"

namespace Engine::BatchDefaults
{
    // The returned reference can be the argument itself, so keep it no longer than the argument
    // lives.
    const std::shared_ptr<RasterizerState>& Or(const std::shared_ptr<RasterizerState>& state)
    {
        return state ? state : RasterizerState::CullNoneScissor();
    }

    const std::shared_ptr<BlendState>& Or(const std::shared_ptr<BlendState>& state)
    {
        return state ? state : BlendState::PremultipliedAlpha();
    }

    const std::shared_ptr<SamplerState>& Or(const std::shared_ptr<SamplerState>& state)
    {
        return state ? state : SamplerState::LinearClamp();
    }

    // Unlike the state overloads, this returns its own owning reference.
    std::shared_ptr<GlyphFont> Or(const std::shared_ptr<GlyphFont>& font)
    {
        return font ? font : GlyphFont::DebugFont();
    }
}
