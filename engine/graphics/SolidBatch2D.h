#pragma once

#include "engine/graphics/PrimitiveBatch.h"

#include <optional>
#include <span>

namespace Engine
{
    // Untextured, per-vertex coloured geometry in viewport pixels (origin top left, y down) with a
    // depth that becomes the vertex Z. Angles are radians from the upward direction, clockwise.
    class SolidBatch2D : public SolidBatch
    {
    public:
        SolidBatch2D();

        void QueueLine(Vector2 p1, Vector2 p2, float depth, Color color);
        void QueueLine(Vector2 p1, Vector2 p2, float depth, Color color1, Color color2);
        void QueueLineStrip(std::span<const Vector2> points, float depth, Color color);
        void QueueRectangle(Vector2 corner1, Vector2 corner2, float depth, Color color);

        void QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Color color);
        void QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Color color1, Color color2, Color color3);
        void QueueQuad(Vector2 corner1, Vector2 corner2, float depth, Color color);
        void QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Color color);
        void QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Color color1, Color color2,
                       Color color3, Color color4);

        // Segments 0 picks CalculateSegmentsCount; a negative count queues nothing.
        void QueueEllipse(Vector2 center, Vector2 radius, float depth, Color color, int segments = 0,
                          float startAngle = 0.0f, float endAngle = 6.28318530717958647692f);
        void QueueEllipseFilled(Vector2 center, Vector2 radius, float depth, Color color, int segments = 0,
                                float startAngle = 0.0f, float endAngle = 6.28318530717958647692f);
        void QueueRing(Vector2 center, Vector2 radius1, Vector2 radius2, float depth, Color color1, Color color2,
                       int segments = 0, float startAngle = 0.0f, float endAngle = 6.28318530717958647692f);

        // Appends the other batch's geometry, transformed by matrix unless it is the identity and
        // recoloured by colour unless it is white.
        void QueueBatch(const SolidBatch2D& other, std::optional<Matrix> matrix = std::nullopt,
                        std::optional<Color> color = std::nullopt);
        void QueueBatchTriangles(const SolidBatch2D& other, std::optional<Matrix> matrix = std::nullopt,
                                 std::optional<Color> color = std::nullopt);
        void QueueBatchLines(const SolidBatch2D& other, std::optional<Matrix> matrix = std::nullopt,
                             std::optional<Color> color = std::nullopt);

        // Draws with the current viewport's pixel-to-clip matrix.
        void Flush(bool clearAfterFlush = true);
        void Flush(bool clearAfterFlush, const Vector4& color);
        using SolidBatch::Flush;

        // The segment count whose chords stay within 0.33 pixels of the arc, 3 .. 1000.
        static int CalculateSegmentsCount(Vector2 radius, float startAngle, float endAngle);
    };
}
