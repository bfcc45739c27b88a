#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
    class VertexDeclaration;

    // Vertex of the solid batches: position and packed colour, 16 bytes.
    struct ColorVertex
    {
        Vector3 Position;
        Engine::Color Color;

        ColorVertex() = default;
        ColorVertex(const Vector3& position, const Engine::Color& color) : Position(position), Color(color) {}

        // Position (Float3) at 0 and colour (NormalizedUByte4) at 12; built on first use.
        static const VertexDeclaration& Declaration();
    };

    // Vertex of the textured and text batches: position, packed colour and texture coordinate, 24 bytes.
    struct ColorTextureVertex
    {
        Vector3 Position;
        Engine::Color Color;
        Vector2 TextureCoordinate;

        ColorTextureVertex() = default;
        ColorTextureVertex(const Vector3& position, const Engine::Color& color, const Vector2& textureCoordinate)
            : Position(position), Color(color), TextureCoordinate(textureCoordinate)
        {
        }

        // Position (Float3) at 0, colour (NormalizedUByte4) at 12, texture coordinate (Float2) at 16.
        static const VertexDeclaration& Declaration();
    };

    static_assert(sizeof(ColorVertex) == 16, "ColorVertex must be tightly packed");
    static_assert(sizeof(ColorTextureVertex) == 24, "ColorTextureVertex must be tightly packed");
}
