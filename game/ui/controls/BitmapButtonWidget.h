#pragma once

#include "game/ui/controls/CompositeButtonWidget.h"

#include <memory>
#include <string>

namespace Game
{
    class ImageWidget;
    class Subtexture;

    // A button drawn from two pictures, one while released and one while pressed or checked, with
    // an optional icon and a caption over them. Its children come from its own layout; it swaps the
    // face picture and recolours the caption and icon once per layout pass.
    class BitmapButtonWidget : public CompositeButtonWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/BitmapButton";

        BitmapButtonWidget();

        const std::shared_ptr<Game::Subtexture>& NormalSubtexture() const { return normalSubtexture; }
        void NormalSubtexture(std::shared_ptr<Game::Subtexture> value) { normalSubtexture = std::move(value); }
        // Null: no picture while pressed.
        const std::shared_ptr<Game::Subtexture>& PressedSubtexture() const { return pressedSubtexture; }
        void PressedSubtexture(std::shared_ptr<Game::Subtexture> value) { pressedSubtexture = std::move(value); }

        ImageWidget& Face() const { return *face; }
        ImageWidget& Image() const { return *image; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        ImageWidget* face = nullptr;
        ImageWidget* image = nullptr;
        std::shared_ptr<Game::Subtexture> normalSubtexture;
        std::shared_ptr<Game::Subtexture> pressedSubtexture;
    };
} // namespace Game
