#pragma once

#include "game/common/PolylineStroke.h"

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/GrowableList.h"

#include <cstdint>
#include <limits>

namespace Engine
{
    class SolidBatch2D;
    class TexturedBatch2D;
} // namespace Engine

namespace Game
{
    // One corner of an outline: its position, rounding radius (0 or less keeps it sharp) and arc
    // segment count (negative: chosen from the radius).
    struct CornerPoint
    {
        Engine::Vector2 Position;
        float Radius = 0.0f;
        int32_t Segments = -1;

        bool Equals(const CornerPoint& o) const
        {
            return Position == o.Position && Radius == o.Radius && Segments == o.Segments;
        }
    };

    // Turns closed outlines of corner points into triangles appended to a 2-D batch: rounded,
    // outlined with directional shading, soft-edged and filled. Outlines run clockwise on a Y-down
    // screen (the corner order min, (max.X, min.Y), max, (min.X, max.Y)); for that order the
    // normals point into the shape. Shares static scratch lists: one caller at a time, on the
    // thread that draws the UI.
    class ShapeGeometry
    {
    public:
        using Corners = Engine::GrowableList<CornerPoint>;
        using Points = Engine::GrowableList<Engine::Vector2>;
        using Indices = Engine::GrowableList<uint16_t>;

        static void DrawShape(Engine::SolidBatch2D& batch, const Corners& corners, float scale, float feather,
                              float outlineWidth, bool flat, Engine::Color fillColor, Engine::Color outlineColor,
                              float shadeScale, float shadeOffset);
        // The shape in one colour, fading out over a band of the given width outside it. With a finite
        // rim width, only the shape's rim of that width inside its outline, where the rest of the
        // shape will lie under something opaque.
        static void FillShape(Engine::SolidBatch2D& batch, const Corners& corners, float scale, float bandWidth,
                              Engine::Color color, float rimWidth = std::numeric_limits<float>::infinity());
        static void DrawTexturedShape(Engine::TexturedBatch2D& batch, const Corners& corners,
                                      const Engine::Vector2& textureScale, const Engine::Vector2& textureOffset,
                                      float scale, float feather, float outlineWidth, bool flat,
                                      Engine::Color fillColor, Engine::Color outlineColor, float shadeScale,
                                      float shadeOffset);
        static void DrawRoundedRectangle(Engine::SolidBatch2D& batch, const Engine::Vector2& min,
                                         const Engine::Vector2& max, float scale, float feather, float outlineWidth,
                                         float cornerRadius, int32_t segments, bool flat, Engine::Color fillColor,
                                         Engine::Color outlineColor, float shadeScale, float shadeOffset);
        static void DrawTexturedRoundedRectangle(Engine::TexturedBatch2D& batch, const Engine::Vector2& min,
                                                 const Engine::Vector2& max, const Engine::Vector2& textureScale,
                                                 const Engine::Vector2& textureOffset, float scale, float feather,
                                                 float outlineWidth, float cornerRadius, int32_t segments, bool flat,
                                                 Engine::Color fillColor, Engine::Color outlineColor, float shadeScale,
                                                 float shadeOffset);

        static void RemoveConsecutiveDuplicates(Points& points);
        // Appends the triangles' indices: a convex outline loses the corner with the shortest cut each
        // time (short cuts shade fewer pixels twice), any other convex corners from the end of the list.
        static void Triangulate(const Points& points, Indices& indices);
        static void ShadeVertices(PolylineStroke::Vertices& vertices, bool closed, bool flat,
                                  const Engine::Vector2& lightDirection, float shadeScale, float shadeOffset);
        static void MakeShapeVertices(const Points& points, Engine::Color color0, Engine::Color color1,
                                      Engine::Color color2, Engine::Color color3, PolylineStroke::Vertices& output,
                                      float negativeInner, float positiveInner, float negativeOuter,
                                      float positiveOuter, float textureLength, float maxNormalLength);
        // Appends the rounded outline, starting with the second corner.
        static void RoundCorners(const Corners& corners, bool closed, Points& output, float scale, float extra);
        // Appends the n + 2 points of one corner (or the bare corner when it stays sharp).
        static void RoundCorner(int32_t segments, Points& output, const Engine::Vector2& previous,
                                const Engine::Vector2& corner, const Engine::Vector2& next, float radius, float scale,
                                float extra);
    };
} // namespace Game
