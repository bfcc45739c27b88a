#pragma once

#include <optional>

#include "engine/math/Matrix.h"
#include "engine/math/Point2.h"
#include "engine/math/Vector2.h"

namespace Game
{
    // The child of a game view in which the world is drawn. For now only the place it takes on the
    // screen, which its cameras project into: its arranged size in layout units, the transform from
    // layout units to screen pixels and, when the view draws into a render target of its own that is
    // scaled onto the screen afterwards, that target's size. The widget itself comes with the game's
    // screens, and then the layout arranges it.
    class WorldViewWidget
    {
    public:
        Engine::Vector2 ActualSize() const { return actualSize; }
        void ActualSize(const Engine::Vector2& value) { actualSize = value; }
        Engine::Matrix GlobalTransform() const { return globalTransform; }
        void GlobalTransform(const Engine::Matrix& value) { globalTransform = value; }
        std::optional<Engine::Point2> ScalingRenderTargetSize() const { return scalingRenderTargetSize; }
        void ScalingRenderTargetSize(std::optional<Engine::Point2> value) { scalingRenderTargetSize = value; }

    private:
        Engine::Vector2 actualSize;
        Engine::Matrix globalTransform = Engine::Matrix::Identity;
        std::optional<Engine::Point2> scalingRenderTargetSize;
    };
} // namespace Game
