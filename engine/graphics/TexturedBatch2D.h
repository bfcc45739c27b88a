#pragma once

#include "engine/graphics/PrimitiveBatch.h"

#include <optional>

namespace Engine
{
    // Textured, coloured triangles in viewport pixels with a depth; one texture and sampler per batch.
    class TexturedBatch2D : public TexturedBatch
    {
    public:
        TexturedBatch2D();

        void QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Vector2 tc1, Vector2 tc2, Vector2 tc3,
                           Color color);
        void QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Vector2 tc1, Vector2 tc2, Vector2 tc3,
                           Color color1, Color color2, Color color3);
        // texCoord1 belongs to corner1 and texCoord2 to corner2; the other corners mix components.
        void QueueQuad(Vector2 corner1, Vector2 corner2, float depth, Vector2 texCoord1, Vector2 texCoord2, Color color);
        void QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Vector2 tc1, Vector2 tc2,
                       Vector2 tc3, Vector2 tc4, Color color);
        void QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Vector2 tc1, Vector2 tc2,
                       Vector2 tc3, Vector2 tc4, Color color1, Color color2, Color color3, Color color4);

        // Appends the other batch's triangles (drawn with this batch's texture).
        void QueueBatch(const TexturedBatch2D& other, std::optional<Matrix> matrix = std::nullopt,
                        std::optional<Color> color = std::nullopt);

        void Flush(bool clearAfterFlush = true);
        void Flush(bool clearAfterFlush, const Vector4& color);
        using TexturedBatch::Flush;
    };

    // Textured, coloured triangles in world space, flushed with a caller's view-projection matrix.
    class TexturedBatch3D : public TexturedBatch
    {
    public:
        TexturedBatch3D();

        void QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Vector2 tc1, Vector2 tc2,
                           Vector2 tc3, Color color);
        void QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Vector2 tc1, Vector2 tc2,
                           Vector2 tc3, Color color1, Color color2, Color color3);
        void QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, Vector2 tc1,
                       Vector2 tc2, Vector2 tc3, Vector2 tc4, Color color);
        void QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, Vector2 tc1,
                       Vector2 tc2, Vector2 tc3, Vector2 tc4, Color color1, Color color2, Color color3, Color color4);
    };
}
