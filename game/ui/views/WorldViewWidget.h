#pragma once

#include <memory>
#include <optional>

#include "engine/math/Point2.h"
#include "game/ui/DragHostWidget.h"
#include "game/ui/WidgetBase.h"

namespace Engine
{
    class RenderTarget;
}

namespace Game
{
    class DrawSubsystem;
    class GameViewWidget;

    // The area of a player's game view in which the world is drawn, through the view's active camera:
    // straight into the current target, or, when the picture is drawn at a lower resolution or tinted,
    // into a render target of its own that is then stretched over the area. It must be a child of a
    // GameViewWidget, whose world it draws. Items dragged out of an inventory and let go over it are
    // thrown into the world.
    class WorldViewWidget : public WidgetBase, public DragTargetWidget
    {
    public:
        WorldViewWidget();
        ~WorldViewWidget() override;

        Game::GameViewWidget* GameViewWidget() const { return gameViewWidget; }
        void GameViewWidget(Game::GameViewWidget* value) { gameViewWidget = value; }
        // What draws the world: the draw subsystem of the view's world; null for a view without a
        // world, which draws nothing.
        DrawSubsystem* Drawing() const { return drawing; }
        // The size of the render target of the last drawn frame, none when it was drawn directly. The
        // cameras project onto that target instead of the widget's place on the screen.
        std::optional<Engine::Point2> RenderTargetSize() const;

        // The parent must be a GameViewWidget; any other parent, or none, is an invalid-operation
        // error that changes nothing.
        void ChangeParent(ContainerWidget* parent) override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        // Draws the world when the view's player is in the world and nothing hides the view.
        void Draw(DrawContext& dc) override;
        // Releases the render target with the view.
        void Dispose() override;
        void ReleaseRenderTarget();
        void DragOver(WidgetBase* dragWidget, const std::any& dragData) override;
        // Throws what an item slot's drag carries from the eye towards the point under the dragged
        // widget: one item when it is the item in hand or one was dragged, else the whole stack.
        void DragDrop(WidgetBase* dragWidget, const std::any& dragData) override;

    private:
        void DrawScene(DrawContext& dc);
        void SetupRenderTarget();
        void DrawRenderTargetImage(DrawContext& dc);

        DrawSubsystem* drawing = nullptr;
        std::shared_ptr<Engine::RenderTarget> renderTarget;
        Game::GameViewWidget* gameViewWidget = nullptr;
    };
} // namespace Game
