/*
 * Turns 2-D and 3-D triangles and quads into coloured, textured vertices in the batch storage
 * inherited from TexturedBatch. The single-colour overloads forward to the per-vertex ones, which
 * reserve space with AddTriangle or AddQuad and then write the vertices. The 2-D batch stores one
 * depth for the whole shape and supplies the viewport matrix when it is flushed. The 3-D batch
 * takes full positions and relies on the inherited Flush with a matrix from the caller.
 */
#include "engine/graphics/TexturedBatch2D.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"

namespace Engine
{
    namespace
    {
        Vector3 ScreenPoint(Vector2 p, float depth)
        {
            return Vector3(p.X, p.Y, depth);
        }
    }

    TexturedBatch2D::TexturedBatch2D()
    {
        // On the left the name finds the inherited member; before :: the lookup considers only
        // namespaces and types, so the same name finds the class. These are starting values that
        // apply to the whole batch, not to single shapes.
        DepthStencilState = DepthStencilState::None();
        RasterizerState = RasterizerState::CullNoneScissor();
        BlendState = BlendState::PremultipliedAlpha();
        SamplerState = SamplerState::LinearClamp();
    }

    void TexturedBatch2D::QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Vector2 tc1, Vector2 tc2,
                                        Vector2 tc3, Color color)
    {
        // Repeating the colour selects the overload with three colours, so the vertex writing
        // exists once.
        QueueTriangle(p1, p2, p3, depth, tc1, tc2, tc3, color, color, color);
    }

    void TexturedBatch2D::QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Vector2 tc1, Vector2 tc2,
                                        Vector2 tc3, Color color1, Color color2, Color color3)
    {
        uint16_t* indices;
        // AddTriangle sets the index pointer, but only the three vertices are written here. All
        // three must be filled, since the space is already reserved in the batch.
        ColorTextureVertex* v = AddTriangle(indices);
        v[0] = ColorTextureVertex(ScreenPoint(p1, depth), color1, tc1);
        v[1] = ColorTextureVertex(ScreenPoint(p2, depth), color2, tc2);
        v[2] = ColorTextureVertex(ScreenPoint(p3, depth), color3, tc3);
    }

    // Builds an axis-parallel rectangle from two opposite corners. The corners are not sorted:
    // exchanging only the texture coordinates mirrors the image, while exchanging one component of
    // the corners also reverses the winding.
    void TexturedBatch2D::QueueQuad(Vector2 corner1, Vector2 corner2, float depth, Vector2 texCoord1,
                                    Vector2 texCoord2, Color color)
    {
        uint16_t* indices;
        ColorTextureVertex* v = AddQuad(indices);
        // The vertices walk round the edge. Corners (10, 20) and (30, 60) with texture coordinates
        // (0, 0) and (1, 1) give (10, 20) at (0, 0), (10, 60) at (0, 1), (30, 60) at (1, 1) and
        // (30, 20) at (1, 0).
        v[0] = ColorTextureVertex(Vector3(corner1.X, corner1.Y, depth), color, Vector2(texCoord1.X, texCoord1.Y));
        v[1] = ColorTextureVertex(Vector3(corner1.X, corner2.Y, depth), color, Vector2(texCoord1.X, texCoord2.Y));
        v[2] = ColorTextureVertex(Vector3(corner2.X, corner2.Y, depth), color, Vector2(texCoord2.X, texCoord2.Y));
        v[3] = ColorTextureVertex(Vector3(corner2.X, corner1.Y, depth), color, Vector2(texCoord2.X, texCoord1.Y));
    }

    void TexturedBatch2D::QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Vector2 tc1,
                                    Vector2 tc2, Vector2 tc3, Vector2 tc4, Color color)
    {
        QueueQuad(p1, p2, p3, p4, depth, tc1, tc2, tc3, tc4, color, color, color, color);
    }

    void TexturedBatch2D::QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Vector2 tc1,
                                    Vector2 tc2, Vector2 tc3, Vector2 tc4, Color color1, Color color2, Color color3,
                                    Color color4)
    {
        uint16_t* indices;
        // The points should follow the edge of the shape, as the two-corner overload orders its
        // own; taken crosswise, the sides would intersect.
        ColorTextureVertex* v = AddQuad(indices);
        v[0] = ColorTextureVertex(ScreenPoint(p1, depth), color1, tc1);
        v[1] = ColorTextureVertex(ScreenPoint(p2, depth), color2, tc2);
        v[2] = ColorTextureVertex(ScreenPoint(p3, depth), color3, tc3);
        v[3] = ColorTextureVertex(ScreenPoint(p4, depth), color4, tc4);
    }

    void TexturedBatch2D::QueueBatch(const TexturedBatch2D& other, std::optional<Matrix> matrix,
                                     std::optional<Color> color)
    {
        // An absent option becomes a null pointer. The other pointers refer to this method's own
        // by-value parameters, so they are valid only until it returns.
        AppendTriangles(other, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
    }

    void TexturedBatch2D::Flush(bool clearAfterFlush)
    {
        // A colour of all ones leaves the colours unchanged when it is used as a factor.
        Flush(clearAfterFlush, Vector4::One);
    }

    void TexturedBatch2D::Flush(bool clearAfterFlush, const Vector4& color)
    {
        // The viewport matrix is fetched at flush time, so the viewport current then, and not the
        // one at queue time, maps the queued pixels. The qualified name picks the base overload
        // that takes a matrix.
        TexturedBatch::Flush(BatchRenderer2D::ViewportMatrix(), color, clearAfterFlush);
    }

    TexturedBatch3D::TexturedBatch3D()
    {
        // Differs from the 2-D batch only here: the default depth state replaces None, because
        // shapes in world space can cover one another.
        DepthStencilState = DepthStencilState::Default();
        RasterizerState = RasterizerState::CullNoneScissor();
        BlendState = BlendState::PremultipliedAlpha();
        SamplerState = SamplerState::LinearClamp();
    }

    void TexturedBatch3D::QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Vector2 tc1,
                                        Vector2 tc2, Vector2 tc3, Color color)
    {
        QueueTriangle(p1, p2, p3, tc1, tc2, tc3, color, color, color);
    }

    void TexturedBatch3D::QueueTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, Vector2 tc1,
                                        Vector2 tc2, Vector2 tc3, Color color1, Color color2, Color color3)
    {
        uint16_t* indices;
        // The positions are stored untransformed, so one batch can be flushed with different
        // matrices if it is not cleared in between.
        ColorTextureVertex* v = AddTriangle(indices);
        v[0] = ColorTextureVertex(p1, color1, tc1);
        v[1] = ColorTextureVertex(p2, color2, tc2);
        v[2] = ColorTextureVertex(p3, color3, tc3);
    }

    void TexturedBatch3D::QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                                    Vector2 tc1, Vector2 tc2, Vector2 tc3, Vector2 tc4, Color color)
    {
        QueueQuad(p1, p2, p3, p4, tc1, tc2, tc3, tc4, color, color, color, color);
    }

    void TexturedBatch3D::QueueQuad(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                                    Vector2 tc1, Vector2 tc2, Vector2 tc3, Vector2 tc4, Color color1, Color color2,
                                    Color color3, Color color4)
    {
        uint16_t* indices;
        // Takes the corners in order round the edge, like the 2-D quads, with a position, colour
        // and texture coordinate for each.
        ColorTextureVertex* v = AddQuad(indices);
        v[0] = ColorTextureVertex(p1, color1, tc1);
        v[1] = ColorTextureVertex(p2, color2, tc2);
        v[2] = ColorTextureVertex(p3, color3, tc3);
        v[3] = ColorTextureVertex(p4, color4, tc4);
    }
}
