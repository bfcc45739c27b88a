#pragma once

#include "game/ui/WidgetBase.h"

#include <string>
#include <vector>

namespace Game
{
    // A thick polyline, mitred at its joints and ending in an arrowhead when ArrowWidth is set, given
    // as a text list of points ("x,y;x,y;..."). The triangles are built once per change of shape and
    // appended every frame; the widget sizes itself to their bounds and takes no input.
    class VectorShapeWidget : public WidgetBase
    {
    public:
        static constexpr const char* DefaultPoints = "0,0;100,0;100,50";

        VectorShapeWidget();

        const std::string& Points() const { return points; }
        void Points(const std::string& value);
        float Thickness() const { return thickness; }
        void Thickness(float value);
        // 0: no arrowhead.
        float ArrowWidth() const { return arrowWidth; }
        void ArrowWidth(float value);
        // Keeps the points' own origin instead of moving the shape's bounds to the widget's corner.
        bool UseAbsoluteCoordinates() const { return useAbsoluteCoordinates; }
        void UseAbsoluteCoordinates(bool value);
        Engine::Color Color() const { return color; }
        void Color(Engine::Color value) { color = value; }

        // Three vertices a triangle, in the points' coordinates (before the offset).
        const std::vector<Engine::Vector2>& Triangles();
        Engine::Vector2 Offset();

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        void Rebuild();

        std::string points;
        std::vector<Engine::Vector2> triangles;
        float thickness = 6.0f;
        float arrowWidth = 0.0f;
        bool useAbsoluteCoordinates = false;
        bool dirty = true;
        Engine::Vector2 offset;
        Engine::Vector2 shapeSize;
        Engine::Color color = Engine::Color::White;
    };
} // namespace Game
