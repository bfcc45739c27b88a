#include "engine/graphics/BatchRenderer2D.h"

#include "engine/graphics/GraphicsDevice.h"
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

    SolidBatch2D* BatchRenderer2D::GetSolidBatch(int layer, const std::shared_ptr<DepthStencilState>& depthStencilState,
                                                 const std::shared_ptr<RasterizerState>& rasterizerState,
                                                 const std::shared_ptr<BlendState>& blendState)
    {
        return Base::GetSolidBatch(layer, Or(depthStencilState, DepthStencilState::None()),
                                   Or(rasterizerState, RasterizerState::CullNoneScissor()),
                                   Or(blendState, BlendState::PremultipliedAlpha()));
    }

    TexturedBatch2D* BatchRenderer2D::GetTexturedBatch(const std::shared_ptr<Texture>& texture, bool useAlphaTest,
                                                       int layer,
                                                       const std::shared_ptr<DepthStencilState>& depthStencilState,
                                                       const std::shared_ptr<RasterizerState>& rasterizerState,
                                                       const std::shared_ptr<BlendState>& blendState,
                                                       const std::shared_ptr<SamplerState>& samplerState)
    {
        return Base::GetTexturedBatch(texture, useAlphaTest, layer, Or(depthStencilState, DepthStencilState::None()),
                                      Or(rasterizerState, RasterizerState::CullNoneScissor()),
                                      Or(blendState, BlendState::PremultipliedAlpha()),
                                      Or(samplerState, SamplerState::LinearClamp()));
    }

    TextBatch2D* BatchRenderer2D::GetTextBatch(const std::shared_ptr<GlyphFont>& font, int layer,
                                               const std::shared_ptr<DepthStencilState>& depthStencilState,
                                               const std::shared_ptr<RasterizerState>& rasterizerState,
                                               const std::shared_ptr<BlendState>& blendState,
                                               const std::shared_ptr<SamplerState>& samplerState)
    {
        return Base::GetTextBatch(FontOrDefault(font), layer, Or(depthStencilState, DepthStencilState::None()),
                                  Or(rasterizerState, RasterizerState::CullNoneScissor()),
                                  Or(blendState, BlendState::PremultipliedAlpha()),
                                  Or(samplerState, SamplerState::LinearClamp()));
    }

    void BatchRenderer2D::Flush(bool clearAfterFlush, int maxLayer)
    {
        Flush(clearAfterFlush, maxLayer, Vector4::One);
    }

    void BatchRenderer2D::Flush(bool clearAfterFlush, int maxLayer, const Vector4& color)
    {
        Base::Flush(ViewportMatrix(), clearAfterFlush, maxLayer, color);
    }

    Matrix BatchRenderer2D::ViewportMatrix()
    {
        const Viewport& viewport = GraphicsDevice::Viewport();
        return ViewportMatrix(viewport.Width, viewport.Height);
    }

    Matrix BatchRenderer2D::ViewportMatrix(int width, int height)
    {
        float w = static_cast<float>(width);
        float h = static_cast<float>(height);
        return Matrix(2.0f / w, 0.0f, 0.0f, 0.0f,
                      0.0f, -2.0f / h, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f,
                      -1.0f, 1.0f, 0.0f, 1.0f);
    }
}
