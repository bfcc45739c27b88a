#pragma once

#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"

namespace Game
{
    // Restores the render target (and with it the viewport and scissor) however drawing into another
    // one ends.
    class RenderTargetScope
    {
    public:
        RenderTargetScope() : previous(Engine::GraphicsDevice::RenderTarget()) {}
        ~RenderTargetScope() { Engine::GraphicsDevice::RenderTarget(previous); }
        RenderTargetScope(const RenderTargetScope&) = delete;
        RenderTargetScope& operator=(const RenderTargetScope&) = delete;

    private:
        std::shared_ptr<Engine::RenderTarget> previous;
    };
} // namespace Game
