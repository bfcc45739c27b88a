#pragma once

#include "engine/graphics/PrimitiveBatch.h"

#include <optional>
#include <string_view>

namespace Engine
{
    // Text in viewport pixels: each line is aligned on its own width and, unless NoPixelSnap is
    // given, its origin is rounded to whole pixels. Texts are UTF-16 code units.
    class TextBatch2D : public TextBatch
    {
    public:
        TextBatch2D();

        void QueueText(std::u16string_view text, Vector2 position, float depth, Color color,
                       TextAnchor anchor = TextAnchor::Default);
        // angle in radians: positive turns the text clockwise on screen.
        void QueueText(std::u16string_view text, Vector2 position, float depth, Color color, TextAnchor anchor,
                       Vector2 scale, Vector2 spacing = Vector2::Zero, float angle = 0.0f);

        void QueueBatch(const TextBatch2D& other, std::optional<Matrix> matrix = std::nullopt,
                        std::optional<Color> color = std::nullopt);

        void Flush(bool clearAfterFlush = true);
        void Flush(bool clearAfterFlush, const Vector4& color);
        using TextBatch::Flush;
    };

    // Text in world space along the given right and down vectors, whose lengths are the horizontal
    // and vertical scale; the block is aligned as a whole.
    class TextBatch3D : public TextBatch
    {
    public:
        TextBatch3D();

        void QueueText(std::u16string_view text, const Vector3& position, const Vector3& right, const Vector3& down,
                       Color color, TextAnchor anchor = TextAnchor::Default, Vector2 spacing = Vector2::Zero);
    };
}
