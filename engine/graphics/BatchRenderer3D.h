#pragma once

#include "engine/graphics/BatchRenderer.h"
#include "engine/graphics/SolidBatch3D.h"
#include "engine/graphics/TextBatch2D.h"
#include "engine/graphics/TexturedBatch2D.h"

namespace Engine
{
    // World-space renderer: null states get the 3-D defaults (depth test and writes, no culling with
    // scissor, premultiplied alpha, linear clamp); every flush takes the view-projection matrix.
    class BatchRenderer3D : public BatchRenderer<SolidBatch3D, TexturedBatch3D, TextBatch3D>
    {
    public:
        using Base = BatchRenderer<SolidBatch3D, TexturedBatch3D, TextBatch3D>;

        SolidBatch3D* GetSolidBatch(int layer = 0, const std::shared_ptr<DepthStencilState>& depthStencilState = nullptr,
                                    const std::shared_ptr<RasterizerState>& rasterizerState = nullptr,
                                    const std::shared_ptr<BlendState>& blendState = nullptr);
        TexturedBatch3D* GetTexturedBatch(const std::shared_ptr<Texture>& texture, bool useAlphaTest = false,
                                          int layer = 0,
                                          const std::shared_ptr<DepthStencilState>& depthStencilState = nullptr,
                                          const std::shared_ptr<RasterizerState>& rasterizerState = nullptr,
                                          const std::shared_ptr<BlendState>& blendState = nullptr,
                                          const std::shared_ptr<SamplerState>& samplerState = nullptr);
        // A null font means the engine's built-in font.
        TextBatch3D* GetTextBatch(const std::shared_ptr<GlyphFont>& font = nullptr, int layer = 0,
                                  const std::shared_ptr<DepthStencilState>& depthStencilState = nullptr,
                                  const std::shared_ptr<RasterizerState>& rasterizerState = nullptr,
                                  const std::shared_ptr<BlendState>& blendState = nullptr,
                                  const std::shared_ptr<SamplerState>& samplerState = nullptr);
    };
}
