/*
 * Describes the terrain vertex to the graphics layer, taking each element's offset from the struct
 * itself, so reordered fields are still found.
 */
#include "game/terrain/TerrainVertex.h"

#include <cstddef>

#include "engine/graphics/VertexDeclaration.h"

namespace Game
{
    const Engine::VertexDeclaration& TerrainVertex::VertexDeclaration()
    {
        using Engine::VertexElementFormat;
        using Engine::VertexElementSemantic;
        // Built on the first call and shared by all later ones; initialisation of a local static
        // is thread-safe.
        static const Engine::VertexDeclaration declaration({
            Engine::VertexElement(offsetof(TerrainVertex, X), VertexElementFormat::Float3, VertexElementSemantic::Position),
            Engine::VertexElement(offsetof(TerrainVertex, Tx), VertexElementFormat::NormalizedShort2,
                                  VertexElementSemantic::TextureCoordinate),
            Engine::VertexElement(offsetof(TerrainVertex, Color), VertexElementFormat::NormalizedUByte4,
                                  VertexElementSemantic::Color),
        });
        return declaration;
    }
}
