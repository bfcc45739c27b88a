#include "game/terrain/TerrainChunkGeometry.h"

#include <cstring>
#include <type_traits>

#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/VertexBuffer.h"

namespace Game
{
    namespace
    {
        // A subset's vertices: new room comes zeroed as in any list, in one sweep over its bytes rather
        // than vertex by vertex (the mesher's lists grow often).
        class ZeroedTerrainVertexList final : public Engine::GrowableList<TerrainVertex>
        {
        protected:
            TerrainVertex* AllocateArray(int length) override
            {
                static_assert(std::is_trivial_v<TerrainVertex>, "all-zero bytes are a zero vertex");
                auto* array = new TerrainVertex[static_cast<std::size_t>(length)];
                std::memset(static_cast<void*>(array), 0, sizeof(TerrainVertex) * static_cast<std::size_t>(length));
                return array;
            }
        };
    } // namespace

    TerrainGeometrySubset::TerrainGeometrySubset()
        : Vertices(std::make_unique<ZeroedTerrainVertexList>()),
          Indices(std::make_unique<Engine::GrowableList<std::uint16_t>>())
    {
    }

    void TerrainGeometrySubset::Dispose()
    {
        Vertices.reset();
        Indices.reset();
    }

    void TerrainGeometrySubset::Clear()
    {
        if (Vertices)
            Vertices->Count(0);
        if (Indices)
            Indices->Count(0);
    }

    TerrainGeometry::TerrainGeometry()
    {
        for (auto& subset : Subsets)
            subset = std::make_unique<TerrainGeometrySubset>();
        SubsetOpaque = Subsets[4].get();
        SubsetAlphaTest = Subsets[5].get();
        SubsetTransparent = Subsets[6].get();
        OpaqueSubsetsByFace = {Subsets[0].get(), Subsets[1].get(), Subsets[2].get(),
                               Subsets[3].get(), Subsets[4].get(), Subsets[4].get()};
        AlphaTestSubsetsByFace.fill(Subsets[5].get());
        TransparentSubsetsByFace.fill(Subsets[6].get());
    }

    void TerrainGeometry::Dispose()
    {
        auto disposeAndClear = [](TerrainGeometrySubset*& subset) {
            if (subset)
            {
                subset->Dispose();
                subset = nullptr;
            }
        };
        disposeAndClear(SubsetOpaque);
        disposeAndClear(SubsetAlphaTest);
        disposeAndClear(SubsetTransparent);
        for (auto& subset : OpaqueSubsetsByFace)
            disposeAndClear(subset);
        for (auto& subset : AlphaTestSubsetsByFace)
            disposeAndClear(subset);
        for (auto& subset : TransparentSubsetsByFace)
            disposeAndClear(subset);
    }

    TerrainChunkGeometry::Buffer::Buffer() = default;
    TerrainChunkGeometry::Buffer::~Buffer() = default;

    void TerrainChunkGeometry::Buffer::Dispose()
    {
        if (VertexBuffer)
        {
            VertexBuffer->Dispose();
            VertexBuffer.reset();
        }
        if (IndexBuffer)
        {
            IndexBuffer->Dispose();
            IndexBuffer.reset();
        }
    }

    TerrainChunkGeometry::TerrainChunkGeometry()
    {
        for (auto& slice : Slices)
            slice = std::make_unique<TerrainGeometry>();
    }

    TerrainChunkGeometry::~TerrainChunkGeometry() = default;

    void TerrainChunkGeometry::Dispose()
    {
        DisposeBuffers();
        for (auto& slice : Slices)
            slice->Dispose();
    }

    void TerrainChunkGeometry::InvalidateSliceContentsHashes()
    {
        for (auto& slice : Slices)
            slice->GeneratedHash = 0;
    }

    void TerrainChunkGeometry::DisposeBuffers()
    {
        for (auto& buffer : Buffers)
            buffer->Dispose();
        Buffers.clear();
    }
}
