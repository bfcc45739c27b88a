#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/ui/WidgetBase.h"

#include <cstdint>
#include <optional>

namespace Game
{
    class Subtexture;

    // The on-screen direction pad of the touch controls: a square of four triangles (up, right, down,
    // left) around a centre circle. A finger held in the ring between the circle and the edge gives
    // forward, back, left or right; a new touch in the circle is a centre tap, and while that finger
    // stays down its up and down pushes mean up and down instead of forward and back. The triangle
    // of the direction is drawn pressed. A hidden or disabled pad reports nothing.
    class MovePadWidget : public WidgetBase
    {
    public:
        static constexpr const char* NormalImageName = "Textures/Gui/MovePad";
        static constexpr const char* PressedImageName = "Textures/Gui/MovePadPressed";
        // Each sector spans 35 degrees either side of its axis.
        static constexpr float SectorHalfWidth = 0.6108652f;

        // X sideways (-1 left), Y vertical (+1 up), Z forward (+1) or back (-1); one component or none.
        Engine::Vector3 Direction() const;
        bool IsCenterTapped() const;

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

        // The point of a subtexture's region at fractions of it.
        static Engine::Vector2 SubtextureCoordinate(const Subtexture& subtexture, Engine::Vector2 point);

    private:
        Engine::Vector3 direction;
        bool isCenterTapped = false;
        std::optional<std::int32_t> centerTouchId;
    };
} // namespace Game
