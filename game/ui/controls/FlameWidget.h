#pragma once

#include <memory>

#include "game/ui/panels/CanvasWidget.h"

namespace Engine
{
    class Texture;
}

namespace Game
{
    class FireEffect;

    // Animated flames rising from the widget's bottom edge (a furnace's fire): FlameIntensity flames
    // start each second (none after construction), 32 layout units wide, rising 32 units a second,
    // each living 0.5 to 2 seconds. Drawn clipped to the widget.
    class FlameWidget : public CanvasWidget
    {
    public:
        static constexpr float FlameSize = 32.0f;
        static constexpr float RiseSpeed = 32.0f;

        FlameWidget();
        ~FlameWidget() override;

        float FlameIntensity() const;
        void FlameIntensity(float value);
        const FireEffect& Flames() const { return *flames; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        std::unique_ptr<FireEffect> flames;
        std::shared_ptr<Engine::Texture> texture;
    };
} // namespace Game
