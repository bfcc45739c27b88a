/*
 * Gathers coloured lines, triangles and quads from 3D points, which are stored as given, in the
 * buffers inherited from SolidBatch. Boxes and frustums are broken down into single QueueLine
 * calls, and another batch can be appended with an optional matrix and colour. Nothing here draws;
 * that is left to the inherited Flush.
 */
#include "engine/graphics/SolidBatch3D.h"

#include "engine/graphics/RenderState.h"
#include "engine/math/Frustum.h"

namespace Engine
{
    // With culling off, triangles and quads show from both sides, so callers need not care about
    // winding. Blending expects colours already multiplied by their alpha.
    SolidBatch3D::SolidBatch3D()
    {
        DepthStencilState = DepthStencilState::Default();
        RasterizerState = RasterizerState::CullNoneScissor();
        BlendState = BlendState::PremultipliedAlpha();
    }

    void SolidBatch3D::QueueLine(const Vector3& p1, const Vector3& p2, Color color)
    {
        QueueLine(p1, p2, color, color);
    }

    void SolidBatch3D::QueueLine(const Vector3& p1, const Vector3& p2, Color color1, Color color2)
    {
        uint16_t* indices;
        ColorVertex* v = AddLine(indices);
        v[0] = ColorVertex(p1, color1);
        v[1] = ColorVertex(p2, color2);
    }

    void SolidBatch3D::QueueLineStrip(std::span<const Vector3> points, Color color)
    {
        // The index pairs must be offset by the vertices already present: with 6 queued, three
        // points give (6, 7) and (7, 8).
        int start = LineVertices.Count();
        for (const Vector3& p : points)
            LineVertices.Add(ColorVertex(p, color));
        for (int j = 0; j + 1 < static_cast<int>(points.size()); ++j)
            AddLineIndices(start + j, start + j + 1);
    }

    void SolidBatch3D::QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Color color)
    {
        QueueTriangle(p1, p2, p3, color, color, color);
    }

    void SolidBatch3D::QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Color color1,
                                     Color color2, Color color3)
    {
        uint16_t* indices;
        ColorVertex* v = AddTriangle(indices);
        v[0] = ColorVertex(p1, color1);
        v[1] = ColorVertex(p2, color2);
        v[2] = ColorVertex(p3, color3);
    }

    void SolidBatch3D::QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                                 Color color)
    {
        QueueQuad(p1, p2, p3, p4, color, color, color, color);
    }

    // The points must follow the perimeter, not cross over the diagonal; color1 to color4 match p1
    // to p4.
    void SolidBatch3D::QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                                 Color color1, Color color2, Color color3, Color color4)
    {
        uint16_t* indices;
        ColorVertex* v = AddQuad(indices);
        v[0] = ColorVertex(p1, color1);
        v[1] = ColorVertex(p2, color2);
        v[2] = ColorVertex(p3, color3);
        v[3] = ColorVertex(p4, color4);
    }

    // Draws the loop at z0, then the loop at z1, then the four edges that run along z. Min and Max
    // are not compared, and swapping them yields the same twelve edges.
    void SolidBatch3D::QueueBoundingBox(const BoundingBox& box, Color color)
    {
        float x0 = box.Min.X, y0 = box.Min.Y, z0 = box.Min.Z;
        float x1 = box.Max.X, y1 = box.Max.Y, z1 = box.Max.Z;
        QueueLine(Vector3(x0, y0, z0), Vector3(x1, y0, z0), color);
        QueueLine(Vector3(x1, y0, z0), Vector3(x1, y1, z0), color);
        QueueLine(Vector3(x1, y1, z0), Vector3(x0, y1, z0), color);
        QueueLine(Vector3(x0, y1, z0), Vector3(x0, y0, z0), color);
        QueueLine(Vector3(x0, y0, z1), Vector3(x1, y0, z1), color);
        QueueLine(Vector3(x1, y0, z1), Vector3(x1, y1, z1), color);
        QueueLine(Vector3(x1, y1, z1), Vector3(x0, y1, z1), color);
        QueueLine(Vector3(x0, y1, z1), Vector3(x0, y0, z1), color);
        QueueLine(Vector3(x0, y0, z0), Vector3(x0, y0, z1), color);
        QueueLine(Vector3(x0, y1, z0), Vector3(x0, y1, z1), color);
        QueueLine(Vector3(x1, y1, z0), Vector3(x1, y1, z1), color);
        QueueLine(Vector3(x1, y0, z0), Vector3(x1, y0, z1), color);
    }

    // The frustum is taken by value, so whatever Corners() refers to inside it lives until the
    // last edge is queued.
    void SolidBatch3D::QueueFrustum(Frustum frustum, Color color)
    {
        // The first four pairs loop through corners 0 to 3, the next four through 4 to 7, and the
        // last four join corner i to i + 4. This relies on Corners() listing both faces in the
        // same order around their perimeter.
        static constexpr int Edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        const auto& corners = frustum.Corners();
        for (const auto& edge : Edges)
            QueueLine(corners[edge[0]], corners[edge[1]], color);
    }

    // Triangles and lines are appended separately, so either half can also be copied alone with
    // the same matrix and colour.
    void SolidBatch3D::QueueBatch(const SolidBatch3D& other, std::optional<Matrix> matrix, std::optional<Color> color)
    {
        QueueBatchTriangles(other, matrix, color);
        QueueBatchLines(other, matrix, color);
    }

    void SolidBatch3D::QueueBatchTriangles(const SolidBatch3D& other, std::optional<Matrix> matrix,
                                           std::optional<Color> color)
    {
        // A missing matrix or colour is passed on as null.
        AppendTriangles(other, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
    }

    void SolidBatch3D::QueueBatchLines(const SolidBatch3D& other, std::optional<Matrix> matrix,
                                       std::optional<Color> color)
    {
        AppendLines(other, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
    }
}
