#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/blocks/BlockType.h"
#include "game/ui/WidgetBase.h"

namespace Engine
{
    class BatchRenderer2D;
    class BatchRenderer3D;
}

namespace Game
{
    class VoxelDesign;

    // One voxel design drawn as a small model in the unit cube: seen along one of three axes with a
    // flat projection and a grid over its cells (modes 0, 1, 2), or in perspective from a direction
    // the player turns by dragging (mode 3), with a grid on the floor and two walls of the cube.
    // After it is made the free view swings in by itself and slows down.
    class VoxelDesignViewWidget : public WidgetBase
    {
    public:
        static constexpr int FreeViewMode = 3;
        // The labels on the free view's floor, from the text table.
        static constexpr const char* FrontLabelText = "VoxelDesignView.Front";
        static constexpr const char* SideLabelText = "VoxelDesignView.Side";

        VoxelDesignViewWidget();
        ~VoxelDesignViewWidget() override;

        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }
        // 0..3; any other value is taken as the free view.
        int ViewMode() const { return viewMode; }
        void ViewMode(int value) { viewMode = value; }
        const std::shared_ptr<VoxelDesign>& Design() const { return design; }
        void Design(std::shared_ptr<VoxelDesign> value) { design = std::move(value); }

        // The unit direction from the cube's centre toward the free view's eye.
        Engine::Vector3 ViewDirection() const { return viewDirection; }
        // Pitch and yaw rates in radians per second.
        Engine::Vector2 AngularVelocity() const { return angularVelocity; }
        const std::optional<Engine::Vector2>& DragPosition() const { return dragPosition; }

        // Turns the free view by yaw about the vertical and by pitch toward the top, stopping one
        // degree short of straight up or down.
        void RotateView(float pitch, float yaw);

        // The matrix from the cube's space to clip space for a display viewport of that size; the
        // axis views include the move of the cube's centre to the origin.
        Engine::Matrix CubeToClip(int viewportWidth, int viewportHeight) const;

        // A line of the axis views' grid in widget units: line i of n - 1 across the design's square,
        // upright or level.
        struct GridLine
        {
            int Index;
            bool Vertical;
            Engine::Vector2 From;
            Engine::Vector2 To;
        };
        std::vector<GridLine> AxisGridLines() const;

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Update() override;
        void Draw(DrawContext& dc) override;

    private:
        std::unique_ptr<Engine::BatchRenderer2D> renderer2D;
        std::unique_ptr<Engine::BatchRenderer3D> renderer3D;
        std::shared_ptr<VoxelDesign> design;
        std::optional<Engine::Vector2> dragPosition;
        Engine::Vector3 viewDirection;
        Engine::Vector2 angularVelocity{2.0f, 0.5f};
        Engine::Vector2 size;
        int viewMode = FreeViewMode;
        BlockDrawContext drawContext;
    };
} // namespace Game
