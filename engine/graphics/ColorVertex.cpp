/*
 * Describes the byte layout of the two vertex structs, each as one shared object built on the
 * first call.
 */
#include "engine/graphics/ColorVertex.h"

#include "engine/graphics/VertexDeclaration.h"

namespace Engine
{
    const VertexDeclaration& ColorVertex::Declaration()
    {
        // Offsets must match the struct's member order: three 4-byte floats put the colour at 12.
        static const VertexDeclaration declaration({
            VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
            VertexElement(12, VertexElementFormat::NormalizedUByte4, VertexElementSemantic::Color),
        });
        return declaration;
    }

    const VertexDeclaration& ColorTextureVertex::Declaration()
    {
        // The 4-byte colour at 12 puts the texture coordinate at 16, and its two floats end at 24,
        // the struct's size.
        static const VertexDeclaration declaration({
            VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
            VertexElement(12, VertexElementFormat::NormalizedUByte4, VertexElementSemantic::Color),
            VertexElement(16, VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate),
        });
        return declaration;
    }
}
