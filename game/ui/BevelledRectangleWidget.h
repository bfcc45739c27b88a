#pragma once

#include "engine/math/Color.h"
#include "game/ui/WidgetBase.h"

#include <limits>
#include <memory>

namespace Engine
{
    class SolidBatch2D;
    class Texture;
    class TexturedBatch2D;
}

namespace Game
{
    // The raised or sunken panel that buttons and frames are made of: a filled rectangle with a
    // bevel band lit from a fixed direction and a drop shadow. Taps pass through it.
    class BevelledRectangleWidget : public WidgetBase
    {
    public:
        BevelledRectangleWidget();

        float CornerRadius() const { return cornerRadius; }
        void CornerRadius(float value) { cornerRadius = value; }
        int CornerStyle() const { return cornerStyle; }
        void CornerStyle(int value) { cornerStyle = value; }
        // Negative: sunken, without a shadow.
        float BevelSize() const { return bevelSize; }
        void BevelSize(float value) { bevelSize = value; }
        float AmbientLight() const { return ambientLight; }
        void AmbientLight(float value) { ambientLight = value; }
        float DirectionalLight() const { return directionalLight; }
        void DirectionalLight(float value) { directionalLight = value; }
        Engine::Color CenterColor() const { return centerColor; }
        void CenterColor(Engine::Color value) { centerColor = value; }
        Engine::Color BevelColor() const { return bevelColor; }
        void BevelColor(Engine::Color value) { bevelColor = value; }
        Engine::Color ShadowColor() const { return shadowColor; }
        void ShadowColor(Engine::Color value) { shadowColor = value; }
        float ShadowSize() const { return shadowSize; }
        void ShadowSize(float value) { shadowSize = value; }
        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

        // A square-cornered bevelled rectangle from corner1 (top left) to corner2 (bottom right),
        // straight into the given batches (either may be null).
        static void QueueBevelledRectangle(Engine::TexturedBatch2D* texturedBatch, Engine::SolidBatch2D* solidBatch,
                                           Engine::Vector2 corner1, Engine::Vector2 corner2, float depth,
                                           float bevelSize, Engine::Color centerColor, Engine::Color bevelColor,
                                           Engine::Color shadowColor, float ambientLight, float directionalLight,
                                           float textureScale);

    private:
        float cornerRadius = 6.0f;
        int cornerStyle = 3;
        float bevelSize = 2.0f;
        float ambientLight = 0.6f;
        float directionalLight = 0.4f;
        Engine::Color centerColor{181, 172, 154, 255};
        Engine::Color bevelColor{181, 172, 154, 255};
        Engine::Color shadowColor{0, 0, 0, 32};
        float shadowSize = 2.0f;
        Engine::Vector2 size{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    };
} // namespace Game
