#pragma once

#include "game/blocks/BlockType.h"
#include "game/ui/WidgetBase.h"

#include <optional>

namespace Game
{
    // One block, given as a cell value, drawn as a small 3-D model in the flat interface (inventory
    // slots, the creative catalogue, recipes). The widget knows nothing of any block's looks: it sets
    // up an orthographic view fitted into its rectangle and asks the block type to draw itself as an
    // item; the block type chooses the view direction, offset and size.
    class BlockIconWidget : public WidgetBase
    {
    public:
        BlockIconWidget();

        int Value() const { return value; }
        // Recomputes the view from the block type unless the same non-zero value is set again.
        void Value(int newValue);
        int Contents() const { return value & 0x3FF; }
        void Contents(int contents) { Value((value & ~0x3FF) | (contents & 0x3FF)); }
        int Light() const { return (value & 0x3C00) >> 10; }
        void Light(int light) { Value((value & ~0x3C00) | ((light & 15) << 10)); }
        int Data() const { return static_cast<int>(static_cast<unsigned>(value) >> 14); }
        void Data(int data) { Value((value & 0x3FFF) | static_cast<int>(static_cast<unsigned>(data) << 14)); }
        // +infinity on an axis fills the parent.
        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }
        float DepthOffset() const { return depthOffset; }
        void DepthOffset(float value) { depthOffset = value; }
        // Kept for owners; drawing takes the widget's global colour.
        Engine::Color Color() const { return color; }
        void Color(Engine::Color value) { color = value; }
        const std::optional<Engine::Matrix>& CustomViewMatrix() const { return customViewMatrix; }
        void CustomViewMatrix(std::optional<Engine::Matrix> value) { customViewMatrix = value; }
        float IconScale() const { return iconScale; }
        void IconScale(float value) { iconScale = value; }
        Game::BlockDrawContext& DrawContext() { return drawContext; }
        const Engine::Matrix& IconView() const { return iconView; }

        // The matrix from the icon's view space to clip space for a widget of the actual size placed
        // by the global transform in a viewport of width x height pixels.
        Engine::Matrix ViewToClip(int viewportWidth, int viewportHeight) const;

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(Game::DrawContext& dc) override;

    private:
        Game::BlockDrawContext drawContext;
        Engine::Matrix iconView = Engine::Matrix::Identity;
        int value = 0;
        Engine::Vector2 size;
        float depthOffset = 1.0f;
        Engine::Color color = Engine::Color::White;
        std::optional<Engine::Matrix> customViewMatrix;
        float iconScale = 1.0f;
    };
} // namespace Game
