#pragma once

#include "game/ui/ContainerWidget.h"
#include "game/ui/panels/StackPanelWidget.h"

#include <optional>

namespace Game
{
    // A container that shows content longer than itself along one axis: the player drags it with a
    // finger or the mouse, it coasts after the release, springs back from either end and follows the
    // mouse wheel. While it moves it draws a thin grey bar that fades out afterwards. Every child
    // starts at the same place, so it scrolls one content widget (usually a stack of labels).
    class ScrollPanelWidget : public ContainerWidget
    {
    public:
        // How far a drag may pull the content past either end.
        static constexpr float OverscrollAllowance = 50.0f;

        ScrollPanelWidget();

        // The length of the content along the axis: the longest visible child with its margins.
        virtual float CalculateScrollAreaLength();
        // Plain stores: the limits are applied in Update, so any value springs back into range.
        virtual void ScrollSpeed(float value) { scrollSpeed = value; }
        virtual float ScrollSpeed() const { return scrollSpeed; }
        virtual void ScrollPosition(float value) { scrollPosition = value; }
        virtual float ScrollPosition() const { return scrollPosition; }
        virtual void Direction(LayoutDirection value) { direction = value; }
        virtual LayoutDirection Direction() const { return direction; }

        float ScrollAreaLength() const { return scrollAreaLength; }
        const std::optional<Engine::Vector2>& DragPosition() const { return dragPosition; }
        float BarTimer() const { return barTimer; }

        // Whether the point hits the panel or one of its descendants first, so that a point covered
        // by a dialog or by a widget over the panel does not count.
        bool HitTestPanel(Engine::Vector2 screenPoint);
        // Glides back to the start from a little way in and flashes the bar.
        void StartScrollHint();

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;
        void Update() override;
        void Draw(DrawContext& dc) override;

    protected:
        bool IsHorizontal() const { return direction == LayoutDirection::Horizontal; }
        float Along(Engine::Vector2 v) const { return IsHorizontal() ? v.X : v.Y; }
        // Measures every visible child with that length along the axis and the available space, less
        // its margins, across it.
        void MeasureChildren(Engine::Vector2 parentAvailableSize, float alongLength);

    private:
        std::optional<Engine::Vector2> dragPosition;
        float dragVelocity = 0.0f;
        float barTimer = 0.0f;
        float scrollAreaLength = 0.0f;
        LayoutDirection direction = LayoutDirection::Horizontal;
        float scrollPosition = 0.0f;
        float scrollSpeed = 0.0f;
    };
} // namespace Game
