#pragma once

#include "game/ui/WidgetBase.h"

namespace Game
{
    // Tells that work goes on: a row of five squares in which the lit one steps right every quarter
    // of a second of real time, only while it is drawn.
    class BusyIndicatorWidget : public WidgetBase
    {
    public:
        static constexpr double StepPeriod = 0.25;
        static constexpr int SquaresCount = 5;

        BusyIndicatorWidget();

        Engine::Color ActiveColor() const { return activeColor; }
        void ActiveColor(Engine::Color value) { activeColor = value; }
        Engine::Color InactiveColor() const { return inactiveColor; }
        void InactiveColor(Engine::Color value) { inactiveColor = value; }
        // Steps taken so far; the lit square is Step() mod 5.
        int Step() const { return step; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        int step = 0;
        double lastStepTime = 0.0;
        Engine::Color activeColor{16, 140, 0, 255};
        Engine::Color inactiveColor{48, 48, 48, 255};
    };

    // Clears the colour, depth and stencil of the current render target at its place in the draw
    // order, so that a layout can start a fresh layer (before a 3-D view drawn by later widgets).
    class ClearWidget : public WidgetBase
    {
    public:
        // The screens' own clears use the same colour.
        static constexpr Engine::Color DefaultClearColor{22, 24, 28, 255};

        ClearWidget();

        Engine::Color ClearColor() const { return clearColor; }
        void ClearColor(Engine::Color value) { clearColor = value; }
        float ClearDepth() const { return clearDepth; }
        void ClearDepth(float value) { clearDepth = value; }
        int ClearStencil() const { return clearStencil; }
        void ClearStencil(int value) { clearStencil = value; }
        bool IsColorCleared() const { return isColorCleared; }
        void IsColorCleared(bool value) { isColorCleared = value; }
        bool IsDepthCleared() const { return isDepthCleared; }
        void IsDepthCleared(bool value) { isDepthCleared = value; }
        bool IsStencilCleared() const { return isStencilCleared; }
        void IsStencilCleared(bool value) { isStencilCleared = value; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        Engine::Color clearColor = DefaultClearColor;
        float clearDepth = 1.0f;
        int clearStencil = 0;
        bool isColorCleared = true;
        bool isDepthCleared = true;
        bool isStencilCleared = true;
    };
} // namespace Game
