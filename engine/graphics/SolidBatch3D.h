#pragma once

#include "engine/graphics/PrimitiveBatch.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/Frustum.h"

#include <optional>
#include <span>

namespace Engine
{
    // Untextured, per-vertex coloured geometry in world space, drawn with depth test and writes.
    // Flushed with a caller's view-projection matrix.
    class SolidBatch3D : public SolidBatch
    {
    public:
        SolidBatch3D();

        void QueueLine(const Vector3& p1, const Vector3& p2, Color color);
        void QueueLine(const Vector3& p1, const Vector3& p2, Color color1, Color color2);
        void QueueLineStrip(std::span<const Vector3> points, Color color);
        void QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Color color);
        void QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Color color1, Color color2,
                           Color color3);
        void QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, Color color);
        void QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, Color color1,
                       Color color2, Color color3, Color color4);
        // The twelve edges of the box.
        void QueueBoundingBox(const BoundingBox& box, Color color);
        // The twelve edges of the frustum: its two faces and the four edges joining them.
        void QueueFrustum(Frustum frustum, Color color);

        void QueueBatch(const SolidBatch3D& other, std::optional<Matrix> matrix = std::nullopt,
                        std::optional<Color> color = std::nullopt);
        void QueueBatchTriangles(const SolidBatch3D& other, std::optional<Matrix> matrix = std::nullopt,
                                 std::optional<Color> color = std::nullopt);
        void QueueBatchLines(const SolidBatch3D& other, std::optional<Matrix> matrix = std::nullopt,
                             std::optional<Color> color = std::nullopt);
    };
}
