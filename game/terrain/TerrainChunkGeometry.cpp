/*
 * Sets up and releases the nested holders of a chunk's mesh: the chunk owns its slices and GPU
 * buffers, a slice owns its seven subsets, and a subset owns one vertex list and one index list.
 * Constructors make slices, subsets and lists at once, so emitters can append straight away, while
 * the buffer list starts empty. Dispose frees the lists but leaves the slice and subset objects
 * standing, with the slice's borrowed pointers set to null.
 */
#include "game/terrain/TerrainChunkGeometry.h"

#include <type_traits>

#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/VertexBuffer.h"

namespace Game
{
    namespace
    {
        // A subset's lists: new room is left as the allocator gives it, since the mesher writes every
        // vertex and index it appends and nothing reads past a list's count. Zeroing the doubled room
        // touched pages that the geometry never used.
        template <typename T> class UnfilledList final : public Engine::GrowableList<T>
        {
        protected:
            T* AllocateArray(int length) override
            {
                // For a trivial type new T[n] writes nothing, whereas a type with a constructor
                // would touch each element.
                static_assert(std::is_trivial_v<T>, "elements are written before they are read");
                return new T[static_cast<std::size_t>(length)];
            }
        };
    } // namespace

    TerrainGeometrySubset::TerrainGeometrySubset()
        : Vertices(std::make_unique<UnfilledList<TerrainVertex>>()),
          Indices(std::make_unique<UnfilledList<std::uint16_t>>())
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
        // These pointers and the by-face arrays borrow from Subsets; subset 4 is reached as
        // SubsetOpaque and as faces 4 and 5.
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
        // The pointer comes by reference so that the field itself turns null. Subset 4 is disposed
        // three times through its aliases, which is harmless since resetting a null list does
        // nothing.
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
    // Defined here because destroying the unique_ptr members needs the complete buffer types,
    // which the header only forward-declares.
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
        // The lists and FacingEnds keep their old contents; only the hash changes.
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
