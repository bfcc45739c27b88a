/*
 * Queues coloured, textured and text geometry in growable vertex and index lists and draws it with
 * a built-in or caller-supplied shader when a batch is flushed. The helpers here get room from
 * Grow and ask BatchIndexRanges::Fit which vertex the 16-bit indices of a primitive count from.
 * DrawList later walks the recorded ranges to issue the draws, so index lists and ranges have to
 * change together: Fit comes before the indices are added, and Clear resets both. The batch
 * classes mostly choose lists, shader and parameters and leave the list work to the shared
 * helpers.
 */
#include "engine/graphics/PrimitiveBatch.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/data/GlyphFont.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // The most indices one draw takes: whole primitives of at most 65,535 each.
        constexpr int MaxTriangleIndicesPerDraw = 3 * 65535;
        // Both limits are multiples of their primitive's size, so cutting a long range at the
        // limit never splits a line or a triangle between two draws.
        constexpr int MaxLineIndicesPerDraw = 2 * 65535;

        // Built on the first call and never deleted, so no destructor runs at program exit. All
        // solid batches share the one instance, which is why Flush sets matrix and colour again
        // before drawing.
        BuiltinShader2& SolidShader()
        {
            static BuiltinShader2* shader = new BuiltinShader2(true, false, false, false);
            return *shader;
        }

        // Keeps two separate shaders, each built only when its variant is first asked for; they
        // differ in the last constructor argument.
        BuiltinShader2& TexturedShader(bool alphaTest)
        {
            if (alphaTest)
            {
                static BuiltinShader2* alphaTested = new BuiltinShader2(true, true, false, true);
                return *alphaTested;
            }
            static BuiltinShader2* plain = new BuiltinShader2(true, true, false, false);
            return *plain;
        }

        // Takes the same constructor arguments as the plain textured shader but is its own
        // instance, so flushing text leaves the parameters of the textured one alone.
        BuiltinShader2& TextShader()
        {
            static BuiltinShader2* shader = new BuiltinShader2(true, true, false, false);
            return *shader;
        }

        // Draws one primitive list range by range, each range in as few draws as its indices allow.
        template <typename T>
        void DrawList(PrimitiveType type, Shader& shader, const GrowableList<T>& vertices,
                      const GrowableList<uint16_t>& indices, const BatchIndexRanges& ranges, int maxPerDraw)
        {
            int indexCount = indices.Count();
            int vertexCount = vertices.Count();
            const std::vector<BatchIndexRanges::Range>& list = ranges.Ranges();
            for (size_t r = 0; r < list.size(); ++r)
            {
                // A range runs up to the start of the next one, and the last runs to the end of
                // the list. The clamp to indexCount matters because the lists are public and may
                // have been shortened after the ranges were recorded.
                int first = list[r].IndexStart;
                int end = r + 1 < list.size() ? std::min(list[r + 1].IndexStart, indexCount) : indexCount;
                int base = list[r].VertexBase;
                // Covers the empty list too: its single range {0, 0} gives first = end = 0 and no
                // draw is issued.
                if (first >= end || base >= vertexCount)
                    continue;
                int n = end - first;
                // One range can need several draws because its indices may reuse vertices without
                // limit. For example, 200,001 triangle indices go out as 196,605 and then 3,396.
                while (n > 0)
                {
                    int amount = std::min(n, maxPerDraw);
                    // The vertex pointer is moved forward by base, so an index stored as 0 reads
                    // vertex base. The index array is passed whole, with first selecting where
                    // this draw starts.
                    GraphicsDevice::DrawUserIndexedPrimitives(type, &shader, T::Declaration(), vertices.Array() + base,
                                                              int64_t{vertexCount - base}, 0, vertexCount - base,
                                                              indices.Array(), int64_t{indexCount}, first, amount);
                    first += amount;
                    n -= amount;
                }
            }
        }

        // Extends the list by n items and returns the first new one, which the caller has to fill.
        // Growing may move the storage, so a pointer from an earlier call must not be used after
        // the next one on the same list.
        template <typename T>
        T* Grow(GrowableList<T>& list, int n)
        {
            int count = list.Count();
            // Capacity at least doubles when it runs out, which keeps repeated small appends
            // cheap: with 98 items in a capacity of 100, adding 4 raises it to 200. A request
            // larger than double gets exactly what it needs.
            int needed = count + n;
            if (needed > list.Capacity())
                list.Capacity(std::max(needed, list.Capacity() * 2));
            list.Count(needed);
            return list.Array() + count;
        }

        // Checks start .. end - 1 against the capacity and resolves end < 0 to the count.
        template <typename T>
        bool ResolveRange(const GrowableList<T>& list, int start, int& end)
        {
            if (end < 0)
                end = list.Count();
            // The empty case is decided before the bounds, so start = 500 with end = -1 on a list
            // of 200 is a quiet no-op and not an exception.
            if (start >= end)
                return false;
            if (start < 0 || end > list.Capacity())
                throw IndexOutOfRangeException("The vertex range lies outside the list.");
            return true;
        }

        // Works in place on Position alone, so calling it twice over the same vertices applies the
        // matrix twice.
        template <typename T>
        void TransformPositions(GrowableList<T>& list, const Matrix& matrix, int start, int end)
        {
            if (!ResolveRange(list, start, end))
                return;
            T* items = list.Array();
            for (int i = start; i < end; ++i)
                items[i].Position = Vector3::Transform(items[i].Position, matrix);
        }

        // The product replaces the stored colour, so repeated calls compound.
        template <typename T>
        void TransformColors(GrowableList<T>& list, const Color& color, int start, int end)
        {
            if (!ResolveRange(list, start, end))
                return;
            T* items = list.Array();
            for (int i = start; i < end; ++i)
                items[i].Color = items[i].Color * color;
        }

        // Appends other's vertices and primitives of size primitiveSize, re-basing their indices.
        template <typename T>
        void AppendList(GrowableList<T>& vertices, GrowableList<uint16_t>& indices, BatchIndexRanges& ranges,
                        const GrowableList<T>& otherVertices, const GrowableList<uint16_t>& otherIndices,
                        const BatchIndexRanges& otherRanges, int primitiveSize)
        {
            // Taken before the list grows: it is the place where the other list's vertex 0 lands,
            // and all re-basing below starts from it.
            int v = vertices.Count();
            int otherVertexCount = otherVertices.Count();
            // Drops an incomplete primitive at the end; with triangles, 8 indices count as 6.
            int otherIndexCount = otherIndices.Count() - otherIndices.Count() % primitiveSize;
            if (otherVertexCount > 0)
                std::copy_n(otherVertices.Array(), otherVertexCount, Grow(vertices, otherVertexCount));
            if (otherIndexCount == 0)
                return;
            const uint16_t* source = otherIndices.Array();
            const std::vector<BatchIndexRanges::Range>& otherList = otherRanges.Ranges();
            // Grow raises the index count for all primitives at once, while Fit needs the count as
            // it stood before each one. That count is w + i, so w has to be read first.
            int w = indices.Count();
            uint16_t* target = Grow(indices, otherIndexCount);
            size_t r = 0;
            for (int i = 0; i < otherIndexCount; i += primitiveSize)
            {
                // Moves to the source range that covers index i. IndexStart rises along the list
                // and i only increases, so r never has to go back.
                while (r + 1 < otherList.size() && otherList[r + 1].IndexStart <= i)
                    ++r;
                // A source index is relative to its own range, so its vertex in the destination is
                // v + VertexBase + index.
                int otherBase = v + otherList[r].VertexBase;
                // Fit needs the lowest and highest vertex of the primitive, and the indices may
                // come in any order.
                int low = source[i];
                int high = source[i];
                for (int k = 1; k < primitiveSize; ++k)
                {
                    low = std::min<int>(low, source[i + k]);
                    high = std::max<int>(high, source[i + k]);
                }
                // With v = 65,000, a source base of 0 and a current base of 0, the triangle 600,
                // 601, 602 means vertices 65,600 to 65,602. That is out of reach, so a range with
                // base 65,600 starts and 0, 1, 2 are stored. A later primitive that uses a vertex
                // below 65,600 starts another range.
                int base = ranges.Fit(otherBase + low, otherBase + high, w + i);
                for (int k = 0; k < primitiveSize; ++k)
                    target[i + k] = static_cast<uint16_t>(otherBase + source[i + k] - base);
            }
        }

        // Appends a group of triangles whose indices count from firstVertex, in one index range.
        void AddTriangleGroup(GrowableList<uint16_t>& indexList, BatchIndexRanges& ranges, int vertexCount,
                              int firstVertex, std::span<const uint16_t> group)
        {
            if (group.size() % 3 != 0)
                throw ArgumentException("Triangle indices come in threes.");
            // Has to come before minmax_element, whose result may not be dereferenced for an empty
            // group.
            if (group.empty())
                return;
            auto [low, high] = std::minmax_element(group.begin(), group.end());
            int first = firstVertex + *low;
            int last = firstVertex + *high;
            // The check runs before Fit and Grow, so a rejected group leaves both the indices and
            // the ranges unchanged. The vertices must already be in the list.
            if (firstVertex < 0 || last >= vertexCount)
                throw ArgumentOutOfRangeException("The triangle indices reach outside the vertex list.");
            // Indices are 16-bit, so last - first < 65,536: the group always fits one range.
            int base = ranges.Fit(first, last, indexList.Count());
            int count = static_cast<int>(group.size());
            uint16_t* out = Grow(indexList, count);
            for (int i = 0; i < count; ++i)
                out[i] = static_cast<uint16_t>(firstVertex + group[static_cast<size_t>(i)] - base);
        }

        // One primitive of N fresh vertices indexed in order.
        template <int N, typename T>
        T* AddPrimitiveTo(GrowableList<T>& vertexList, GrowableList<uint16_t>& indexList, BatchIndexRanges& ranges,
                          uint16_t*& indices)
        {
            int start = vertexList.Count();
            // Fit sees the counts from before either list grows. For a triangle at start = 65,533
            // and base 0 the last vertex is 65,535 and still fits; at 65,534 the last would be
            // 65,536, so a new range begins there and the indices are 0, 1, 2.
            int base = ranges.Fit(start, start + N - 1, indexList.Count());
            T* vertices = Grow(vertexList, N);
            indices = Grow(indexList, N);
            uint16_t s = static_cast<uint16_t>(start - base);
            for (int i = 0; i < N; ++i)
                indices[i] = static_cast<uint16_t>(s + i);
            return vertices;
        }

        // Two triangles over four fresh vertices: 0, 1, 2 and 2, 3, 0.
        template <typename T>
        T* AddQuadTo(GrowableList<T>& vertexList, GrowableList<uint16_t>& indexList, BatchIndexRanges& ranges,
                     uint16_t*& indices)
        {
            int start = vertexList.Count();
            // One call covers all four corners, so both triangles share a range. The corners are
            // expected in order around the quad, since the triangles meet along the diagonal from
            // 0 to 2.
            int base = ranges.Fit(start, start + 3, indexList.Count());
            T* vertices = Grow(vertexList, 4);
            indices = Grow(indexList, 6);
            uint16_t s = static_cast<uint16_t>(start - base);
            indices[0] = s;
            indices[1] = static_cast<uint16_t>(s + 1);
            indices[2] = static_cast<uint16_t>(s + 2);
            indices[3] = static_cast<uint16_t>(s + 2);
            indices[4] = static_cast<uint16_t>(s + 3);
            indices[5] = s;
            return vertices;
        }

        bool IsIdentity(const Matrix& matrix)
        {
            return !(matrix != Matrix::Identity);
        }

        bool IsWhite(const Color& color)
        {
            return color == Color::White;
        }

        // AppendList, then the appended vertices transformed by matrix and recoloured by color where
        // given (an identity matrix and white leave them as they are).
        template <typename T>
        void AppendTransformed(GrowableList<T>& vertices, GrowableList<uint16_t>& indices, BatchIndexRanges& ranges,
                               const GrowableList<T>& otherVertices, const GrowableList<uint16_t>& otherIndices,
                               const BatchIndexRanges& otherRanges, int primitiveSize, const Matrix* matrix,
                               const Color* color)
        {
            // Remembers where the appended vertices begin, so that those already in the list are
            // not transformed or recoloured again. If nothing was appended, v equals the count and
            // both steps do nothing.
            int v = vertices.Count();
            AppendList(vertices, indices, ranges, otherVertices, otherIndices, otherRanges, primitiveSize);
            if (matrix && !IsIdentity(*matrix))
                TransformPositions(vertices, *matrix, v, -1);
            if (color && !IsWhite(*color))
                TransformColors(vertices, *color, v, -1);
        }
    }

    int BatchIndexRanges::StartRange(int first, int indexCount)
    {
        // While the current range has no indices yet, its base is replaced instead of leaving an
        // empty range behind. On a fresh list, Fit(70,000, 70,002, 0) turns {0, 0} into {70,000,
        // 0}.
        if (ranges.back().IndexStart == indexCount)
            ranges.back().VertexBase = first;
        else
            ranges.push_back(Range{first, indexCount});
        // Mirrors the last range's VertexBase so that the inline Fit can test against it without
        // touching the vector.
        base = first;
        return base;
    }

    void PrimitiveBatch::ApplyStates() const
    {
        GraphicsDevice::DepthStencilState(DepthStencilState);
        GraphicsDevice::RasterizerState(RasterizerState);
        GraphicsDevice::BlendState(BlendState);
    }

    // ---- SolidBatch ----

    void SolidBatch::Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush)
    {
        // Comes before the empty test, so flushing an empty batch still changes the device's
        // states.
        ApplyStates();
        if (IsEmpty())
            return;
        BuiltinShader2& shader = SolidShader();
        shader.Transforms.World[0] = matrix;
        shader.Color(color);
        // Triangles are drawn before lines, whatever order they were added in.
        DrawList(PrimitiveType::TriangleList, shader, TriangleVertices, TriangleIndices, triangleRanges,
                 MaxTriangleIndicesPerDraw);
        DrawList(PrimitiveType::LineList, shader, LineVertices, LineIndices, lineRanges, MaxLineIndicesPerDraw);
        if (clearAfterFlush)
            Clear();
    }

    void SolidBatch::Clear()
    {
        LineVertices.Count(0);
        LineIndices.Count(0);
        TriangleVertices.Count(0);
        TriangleIndices.Count(0);
        // The ranges must be reset along with the counts. A leftover range starting at index 300
        // would be followed by a new one starting at 0, and DrawList relies on the starts rising.
        lineRanges.Reset();
        triangleRanges.Reset();
    }

    void SolidBatch::TransformLines(const Matrix& matrix, int start, int end)
    {
        TransformPositions(LineVertices, matrix, start, end);
    }

    void SolidBatch::TransformTriangles(const Matrix& matrix, int start, int end)
    {
        TransformPositions(TriangleVertices, matrix, start, end);
    }

    void SolidBatch::TransformLinesColors(const Color& color, int start, int end)
    {
        TransformColors(LineVertices, color, start, end);
    }

    void SolidBatch::TransformTrianglesColors(const Color& color, int start, int end)
    {
        TransformColors(TriangleVertices, color, start, end);
    }

    ColorVertex* SolidBatch::AddLine(uint16_t*& indices)
    {
        return AddPrimitiveTo<2>(LineVertices, LineIndices, lineRanges, indices);
    }

    ColorVertex* SolidBatch::AddTriangle(uint16_t*& indices)
    {
        return AddPrimitiveTo<3>(TriangleVertices, TriangleIndices, triangleRanges, indices);
    }

    ColorVertex* SolidBatch::AddQuad(uint16_t*& indices)
    {
        return AddQuadTo(TriangleVertices, TriangleIndices, triangleRanges, indices);
    }

    // Takes absolute positions in LineVertices, in either order, less than 65,536 apart. With base
    // 0, first = 65,540 and second = 65,530 start a range at 65,530 and are stored as 10 and 0, so
    // the line keeps its direction.
    void SolidBatch::AddLineIndices(int first, int second)
    {
        int w = LineIndices.Count();
        int base = lineRanges.Fit(std::min(first, second), std::max(first, second), w);
        uint16_t* indices = Grow(LineIndices, 2);
        indices[0] = static_cast<uint16_t>(first - base);
        indices[1] = static_cast<uint16_t>(second - base);
    }

    void SolidBatch::AddTriangleIndices(int firstVertex, std::span<const uint16_t> indices)
    {
        AddTriangleGroup(TriangleIndices, triangleRanges, TriangleVertices.Count(), firstVertex, indices);
    }

    // A null matrix or colour skips that step. Only geometry is taken over; the other batch's
    // states and layer are not.
    void SolidBatch::AppendLines(const SolidBatch& other, const Matrix* matrix, const Color* color)
    {
        AppendTransformed(LineVertices, LineIndices, lineRanges, other.LineVertices, other.LineIndices, other.lineRanges,
                          2, matrix, color);
    }

    void SolidBatch::AppendTriangles(const SolidBatch& other, const Matrix* matrix, const Color* color)
    {
        AppendTransformed(TriangleVertices, TriangleIndices, triangleRanges, other.TriangleVertices,
                          other.TriangleIndices, other.triangleRanges, 3, matrix, color);
    }

    // ---- TexturedTriangleBatch ----

    void TexturedTriangleBatch::Clear()
    {
        // Sampler, states and layer stay as they are, so the batch can be refilled and drawn with
        // the same settings.
        TriangleVertices.Count(0);
        TriangleIndices.Count(0);
        triangleRanges.Reset();
    }

    void TexturedTriangleBatch::AddTriangleIndices(int firstVertex, std::span<const uint16_t> indices)
    {
        AddTriangleGroup(TriangleIndices, triangleRanges, TriangleVertices.Count(), firstVertex, indices);
    }

    void TexturedTriangleBatch::TransformTriangles(const Matrix& matrix, int start, int end)
    {
        TransformPositions(TriangleVertices, matrix, start, end);
    }

    void TexturedTriangleBatch::TransformTrianglesColors(const Color& color, int start, int end)
    {
        TransformColors(TriangleVertices, color, start, end);
    }

    ColorTextureVertex* TexturedTriangleBatch::AddQuad(uint16_t*& indices)
    {
        return AddQuadTo(TriangleVertices, TriangleIndices, triangleRanges, indices);
    }

    void TexturedTriangleBatch::AppendTriangles(const TexturedTriangleBatch& other, const Matrix* matrix,
                                                const Color* color)
    {
        AppendTransformed(TriangleVertices, TriangleIndices, triangleRanges, other.TriangleVertices,
                          other.TriangleIndices, other.triangleRanges, 3, matrix, color);
    }

    // ---- TexturedBatch ----

    void TexturedBatch::Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush)
    {
        ApplyStates();
        // There is no early return for an empty batch: the shader parameters are still set, and
        // DrawList then finds nothing to draw.
        BuiltinShader2& shader = TexturedShader(UseAlphaTest);
        shader.Texture(Texture);
        shader.SamplerState(SamplerState);
        shader.Transforms.World[0] = matrix;
        shader.Color(color);
        // The threshold is set only on the variant that TexturedShader builds for alpha testing.
        if (UseAlphaTest)
            shader.AlphaThreshold(0.0f);
        DrawList(PrimitiveType::TriangleList, shader, TriangleVertices, TriangleIndices, triangleRanges,
                 MaxTriangleIndicesPerDraw);
        if (clearAfterFlush)
            Clear();
    }

    // Sets no shader parameters, so the batch's own Texture, SamplerState and UseAlphaTest have no
    // effect on this path.
    void TexturedBatch::Flush(Shader& shader, bool clearAfterFlush)
    {
        ApplyStates();
        DrawList(PrimitiveType::TriangleList, shader, TriangleVertices, TriangleIndices, triangleRanges,
                 MaxTriangleIndicesPerDraw);
        if (clearAfterFlush)
            Clear();
    }

    ColorTextureVertex* TexturedBatch::AddTriangle(uint16_t*& indices)
    {
        return AddPrimitiveTo<3>(TriangleVertices, TriangleIndices, triangleRanges, indices);
    }

    // ---- TextBatch ----

    void TextBatch::Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush)
    {
        ApplyStates();
        // The font is required even when no glyphs are queued, because its texture is read below.
        // The throw comes after the states were applied and before Clear, so queued glyphs are
        // kept.
        if (!Font)
            throw InvalidOperationException("The text batch has no font.");
        BuiltinShader2& shader = TextShader();
        shader.Texture(Font->Texture);
        shader.SamplerState(SamplerState);
        shader.Transforms.World[0] = matrix;
        shader.Color(color);
        DrawList(PrimitiveType::TriangleList, shader, TriangleVertices, TriangleIndices, triangleRanges,
                 MaxTriangleIndicesPerDraw);
        if (clearAfterFlush)
            Clear();
    }
}
