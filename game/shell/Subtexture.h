#pragma once

#include "engine/math/Vector2.h"

#include <memory>

namespace Engine
{
    class Texture;
}

namespace Game
{
    // A region of a texture, by its top-left and bottom-right texture coordinates.
    class Subtexture
    {
    public:
        Subtexture() = default;
        Subtexture(std::shared_ptr<Engine::Texture> texture, Engine::Vector2 topLeft, Engine::Vector2 bottomRight)
            : Texture(std::move(texture)), TopLeft(topLeft), BottomRight(bottomRight)
        {
        }
        // The whole texture.
        explicit Subtexture(std::shared_ptr<Engine::Texture> texture)
            : Subtexture(std::move(texture), Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 1.0f))
        {
        }

        std::shared_ptr<Engine::Texture> Texture;
        Engine::Vector2 TopLeft;
        Engine::Vector2 BottomRight{1.0f, 1.0f};
    };
} // namespace Game
