#pragma once

#include "engine/graphics/ColorVertex.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector4.h"
#include "engine/platform/GrowableList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{
    class BlendState;
    class BuiltinShader2;
    class DepthStencilState;
    class GlyphFont;
    class RasterizerState;
    class Shader;
    class SamplerState;
    class Texture;

    // Where the 16-bit indices of one primitive list restart counting: the list's primitives from
    // index IndexStart on address vertices counted from VertexBase. A list that stays within 65,536
    // vertices has the one range {0, 0}; a longer list gets a new range whenever a primitive would
    // reach past the 65,536 vertices of the current one, and each range is drawn on its own.
    class BatchIndexRanges
    {
    public:
        struct Range
        {
            int VertexBase;
            int IndexStart;
        };

        static constexpr int MaxVertices = 65536;

        // The base that the indices of a primitive using vertices first .. last are relative to;
        // indexCount is the list's index count before the primitive's indices are added.
        int Fit(int first, int last, int indexCount)
        {
            if (first < base || last - base >= MaxVertices) [[unlikely]]
                return StartRange(first, indexCount);
            return base;
        }
        int Base() const { return base; }
        const std::vector<Range>& Ranges() const { return ranges; }
        void Reset()
        {
            ranges.assign(1, Range{0, 0});
            base = 0;
        }

    private:
        int StartRange(int first, int indexCount);

        std::vector<Range> ranges{Range{0, 0}};
        int base = 0;
    };

    // Base of every batch: the states it draws with and its layer among a renderer's batches.
    class PrimitiveBatch
    {
    public:
        PrimitiveBatch() = default;
        PrimitiveBatch(const PrimitiveBatch&) = delete;
        PrimitiveBatch& operator=(const PrimitiveBatch&) = delete;
        virtual ~PrimitiveBatch() = default;

        // Draws the batch with matrix mapping its coordinates straight to clip space and colour
        // multiplying every vertex colour.
        virtual void Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush) = 0;
        virtual void Clear() = 0;
        virtual bool IsEmpty() const = 0;

        void Flush(const Matrix& matrix, bool clearAfterFlush) { Flush(matrix, Vector4::One, clearAfterFlush); }

        std::shared_ptr<Engine::DepthStencilState> DepthStencilState;
        std::shared_ptr<Engine::RasterizerState> RasterizerState;
        std::shared_ptr<Engine::BlendState> BlendState;
        int Layer = 0;

    protected:
        // Sets the device's depth-stencil, rasterizer and blend states to the batch's.
        void ApplyStates() const;
    };

    // Coloured lines and triangles without a texture.
    class SolidBatch : public PrimitiveBatch
    {
    public:
        void Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush) override;
        using PrimitiveBatch::Flush;
        void Clear() override;
        bool IsEmpty() const override { return LineIndices.Count() == 0 && TriangleIndices.Count() == 0; }

        // Vertex positions start .. end - 1 (end < 0: up to the count) transformed by matrix; checked
        // against the capacity of the list.
        void TransformLines(const Matrix& matrix, int start, int end = -1);
        void TransformTriangles(const Matrix& matrix, int start, int end = -1);
        // Vertex colours start .. end - 1 multiplied by colour.
        void TransformLinesColors(const Color& color, int start, int end = -1);
        void TransformTrianglesColors(const Color& color, int start, int end = -1);

        GrowableList<ColorVertex> LineVertices;
        GrowableList<uint16_t> LineIndices;
        GrowableList<ColorVertex> TriangleVertices;
        GrowableList<uint16_t> TriangleIndices;

        const BatchIndexRanges& LineRanges() const { return lineRanges; }
        const BatchIndexRanges& TriangleRanges() const { return triangleRanges; }

        // Adds triangles over vertices already appended to TriangleVertices: each three indices,
        // counted from firstVertex, make one triangle. The group keeps to one 16-bit index range, so
        // the vertices it uses must lie within 65,536 of each other. Indices that reach outside the
        // vertex list are an ArgumentOutOfRangeException, a count that is not a multiple of 3 an
        // ArgumentException.
        void AddTriangleIndices(int firstVertex, std::span<const uint16_t> indices);

    protected:
        SolidBatch() = default;

        // Adds a line or triangle of fresh vertices; returns the first new vertex and index.
        ColorVertex* AddLine(uint16_t*& indices);
        ColorVertex* AddTriangle(uint16_t*& indices);
        ColorVertex* AddQuad(uint16_t*& indices);
        // Adds vertices one at a time; the caller adds their primitives with AddLineIndices.
        void AddLineIndices(int first, int second);
        // Appends the other batch's lines or triangles, re-based, transformed and recoloured.
        void AppendLines(const SolidBatch& other, const Matrix* matrix, const Color* color);
        void AppendTriangles(const SolidBatch& other, const Matrix* matrix, const Color* color);

        BatchIndexRanges lineRanges;
        BatchIndexRanges triangleRanges;
    };

    // Textured, coloured triangles sampled through one sampler state: what textured and text batches
    // have in common.
    class TexturedTriangleBatch : public PrimitiveBatch
    {
    public:
        void Clear() override;
        bool IsEmpty() const override { return TriangleIndices.Count() == 0; }

        void TransformTriangles(const Matrix& matrix, int start, int end = -1);
        void TransformTrianglesColors(const Color& color, int start, int end = -1);

        GrowableList<ColorTextureVertex> TriangleVertices;
        GrowableList<uint16_t> TriangleIndices;
        std::shared_ptr<Engine::SamplerState> SamplerState;

        const BatchIndexRanges& TriangleRanges() const { return triangleRanges; }

        // As SolidBatch::AddTriangleIndices.
        void AddTriangleIndices(int firstVertex, std::span<const uint16_t> indices);

    protected:
        TexturedTriangleBatch() = default;

        ColorTextureVertex* AddQuad(uint16_t*& indices);
        void AppendTriangles(const TexturedTriangleBatch& other, const Matrix* matrix, const Color* color);

        BatchIndexRanges triangleRanges;
    };

    // Textured, coloured triangles sampling one texture through one sampler state.
    class TexturedBatch : public TexturedTriangleBatch
    {
    public:
        void Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush) override;
        using PrimitiveBatch::Flush;
        // Draws with the batch's states and the caller's shader, whose matrix, texture and sampler
        // the caller has set.
        void Flush(Shader& shader, bool clearAfterFlush);

        std::shared_ptr<Engine::Texture> Texture;
        bool UseAlphaTest = false;

    protected:
        TexturedBatch() = default;

        ColorTextureVertex* AddTriangle(uint16_t*& indices);
    };

    // Which point of a text block the position given to the text batches denotes.
    enum class TextAnchor : int32_t
    {
        Default = 0,
        HorizontalCenter = 1,
        VerticalCenter = 2,
        Right = 4,
        Bottom = 8,
        NoPixelSnap = 16,
    };

    constexpr TextAnchor operator|(TextAnchor a, TextAnchor b)
    {
        return static_cast<TextAnchor>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
    }
    constexpr bool HasFlag(TextAnchor value, TextAnchor flag)
    {
        return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
    }

    // Glyph quads of one font: textured triangles whose texture is the font's glyph sheet.
    class TextBatch : public TexturedTriangleBatch
    {
    public:
        void Flush(const Matrix& matrix, const Vector4& color, bool clearAfterFlush) override;
        using PrimitiveBatch::Flush;

        // Offset from the anchored point of characters start .. start + count - 1 to their top-left.
        Vector2 CalculateTextOffset(std::u16string_view text, int start, int count, TextAnchor anchor, Vector2 scale,
                                    Vector2 spacing) const;

        std::shared_ptr<GlyphFont> Font;

    protected:
        TextBatch() = default;

        // Queues the glyph quads of text[start, end) from pen (3-D; 2-D text keeps its depth in Z and
        // zero Z in the unit vectors) and returns the pen after them.
        Vector3 QueueGlyphRun(std::u16string_view text, int start, int end, Vector3 pen, const Vector3& unitX,
                              const Vector3& unitY, float extraAdvance, Color color, Vector2 sheetSize);
        // The font's sheet size in texels that glyph texture coordinates refer to.
        Vector2 SheetSize() const;
        const GlyphFont& RequireFont() const;
    };
}
