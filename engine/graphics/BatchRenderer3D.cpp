#include "engine/graphics/BatchRenderer3D.h"

#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/media/data/GlyphFont.h"

namespace Engine
{
    namespace
    {
        template <typename T>
        const std::shared_ptr<T>& Or(const std::shared_ptr<T>& value, const std::shared_ptr<T>& fallback)
        {
            return value ? value : fallback;
        }

        std::shared_ptr<GlyphFont> FontOrDefault(const std::shared_ptr<GlyphFont>& font)
        {
            return font ? font : GlyphFont::DebugFont();
        }
    }

    SolidBatch3D* BatchRenderer3D::GetSolidBatch(int layer, const std::shared_ptr<DepthStencilState>& depthStencilState,
                                                 const std::shared_ptr<RasterizerState>& rasterizerState,
                                                 const std::shared_ptr<BlendState>& blendState)
    {
        return Base::GetSolidBatch(layer, Or(depthStencilState, DepthStencilState::Default()),
                                   Or(rasterizerState, RasterizerState::CullNoneScissor()),
                                   Or(blendState, BlendState::PremultipliedAlpha()));
    }

    TexturedBatch3D* BatchRenderer3D::GetTexturedBatch(const std::shared_ptr<Texture>& texture, bool useAlphaTest,
                                                       int layer,
                                                       const std::shared_ptr<DepthStencilState>& depthStencilState,
                                                       const std::shared_ptr<RasterizerState>& rasterizerState,
                                                       const std::shared_ptr<BlendState>& blendState,
                                                       const std::shared_ptr<SamplerState>& samplerState)
    {
        return Base::GetTexturedBatch(texture, useAlphaTest, layer, Or(depthStencilState, DepthStencilState::Default()),
                                      Or(rasterizerState, RasterizerState::CullNoneScissor()),
                                      Or(blendState, BlendState::PremultipliedAlpha()),
                                      Or(samplerState, SamplerState::LinearClamp()));
    }

    TextBatch3D* BatchRenderer3D::GetTextBatch(const std::shared_ptr<GlyphFont>& font, int layer,
                                               const std::shared_ptr<DepthStencilState>& depthStencilState,
                                               const std::shared_ptr<RasterizerState>& rasterizerState,
                                               const std::shared_ptr<BlendState>& blendState,
                                               const std::shared_ptr<SamplerState>& samplerState)
    {
        return Base::GetTextBatch(FontOrDefault(font), layer, Or(depthStencilState, DepthStencilState::Default()),
                                  Or(rasterizerState, RasterizerState::CullNoneScissor()),
                                  Or(blendState, BlendState::PremultipliedAlpha()),
                                  Or(samplerState, SamplerState::LinearClamp()));
    }
}
