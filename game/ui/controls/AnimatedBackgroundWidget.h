#pragma once

#include "engine/math/Vector2.h"
#include "game/ui/WidgetBase.h"

#include <memory>

namespace Engine
{
    class Texture;
}

namespace Game
{
    // The slowly moving backdrop of the menus: a tiled texture seen through a window that drifts and
    // breathes with noise over time, and over it a grid of square cells, twelve across, whose borders
    // and insides darken and lighten on their own. Each instance starts at its own point in time. It
    // takes no input.
    class AnimatedBackgroundWidget : public WidgetBase
    {
    public:
        static constexpr const char* TextureName = "Textures/Gui/Background";
        static constexpr int Columns = 12;

        AnimatedBackgroundWidget();

        const std::shared_ptr<Engine::Texture>& Texture() const { return texture; }
        void Texture(std::shared_ptr<Engine::Texture> value) { texture = std::move(value); }
        // The centre of the texture's window, in texture coordinates; within (-1, 1).
        Engine::Vector2 TextureOffset() const { return textureOffset; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        std::shared_ptr<Engine::Texture> texture;
        Engine::Vector2 textureOffset{0.0f, 0.0f};
        float phase;
    };
} // namespace Game
