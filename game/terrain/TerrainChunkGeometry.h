#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/GrowableList.h"
#include "game/terrain/TerrainVertex.h"

namespace Engine
{
    class VertexBuffer;
    class IndexBuffer;
}

namespace Game
{
    // Triangles of one kind: vertices in the order emitted and triangle-list indices local to the
    // subset (index 0 is the subset's first vertex). Emptying keeps the lists' storage.
    class TerrainGeometrySubset
    {
    public:
        TerrainGeometrySubset();
        TerrainGeometrySubset(const TerrainGeometrySubset&) = delete;
        TerrainGeometrySubset& operator=(const TerrainGeometrySubset&) = delete;

        // Vertices and Indices are null after Dispose; a second Dispose does nothing.
        std::unique_ptr<Engine::GrowableList<TerrainVertex>> Vertices;
        std::unique_ptr<Engine::GrowableList<std::uint16_t>> Indices;

        void Dispose();
        // Empties both lists, keeping their storage.
        void Clear();
    };

    // One slice of 16 cell layers in seven subsets: opaque faces looking +Z, +X, -Z, -X (0..3),
    // opaque top, bottom and unsorted (4), alpha-tested (5) and transparent (6). The by-face arrays
    // let emitters append face f to entry f without a lookup.
    class TerrainGeometry
    {
    public:
        static constexpr int SubsetCount = 7;

        TerrainGeometry();
        TerrainGeometry(const TerrainGeometry&) = delete;
        TerrainGeometry& operator=(const TerrainGeometry&) = delete;

        TerrainGeometrySubset* SubsetOpaque = nullptr;
        TerrainGeometrySubset* SubsetAlphaTest = nullptr;
        TerrainGeometrySubset* SubsetTransparent = nullptr;
        std::array<TerrainGeometrySubset*, 6> OpaqueSubsetsByFace{};
        std::array<TerrainGeometrySubset*, 6> AlphaTestSubsetsByFace{};
        std::array<TerrainGeometrySubset*, 6> TransparentSubsetsByFace{};
        // The seven distinct subsets, owned here.
        std::array<std::unique_ptr<TerrainGeometrySubset>, SubsetCount> Subsets;
        // A compact slice has the triangles of subsets 4 and 5 sorted by the way they face (the mesher
        // keeps them apart as they are emitted), so that the renderer can leave out the groups that
        // face away from the eye: others (not lying in a cell
        // plane), +Y, -Y, +Z, +X, -Z, -X, and the two-sided triangles, which show both their sides and
        // are drawn without culling (the crossed sprites, each quad once instead of once per winding):
        // the quads over the cells' diagonals from (x, z) to (x + 1, z + 1) in one group, then those
        // over the other diagonals in the last, so that far off the renderer can draw a sprite's one
        // quad that faces the eye more. FacingEnds[s - 4][g] is the end of group g in subset s's
        // indices; a subset whose last end is not its index count is unsorted (all others, the sprites
        // in both windings).
        static constexpr int FacingCount = 9;
        static constexpr int TwoSidedGroup = 7;
        static constexpr int OtherDiagonalGroup = 8;
        static constexpr int FirstSortedSubset = 4;
        std::array<std::array<int, FacingCount>, 2> FacingEnds{};
        // Hash of the cells that shape the slice, and the hash the subsets were built from (0: never
        // built or invalidated).
        int ContentsHash = 0;
        int GeneratedHash = 0;
        // Which of the slice's sides the eye can pass between (SliceVisibility), found when the slice is
        // built; all of them until then.
        std::uint16_t SideLinks = 0x7FFF;

        // Disposes the subsets through the alias fields and arrays and clears those references;
        // Subsets itself stays.
        void Dispose();
    };

    // A chunk's geometry: 16 slices (slice i holds the layers 16 i .. 16 i + 15) and the GPU buffers
    // the renderer made from them. The object is also the lock of the hand-over between the
    // updater's thread, which refills slices, and the renderer, which reads them into buffers.
    class TerrainChunkGeometry
    {
    public:
        static constexpr int SliceCount = 16;

        // One vertex buffer and one index buffer holding a run of subsets; per subset index 0..6 the
        // run [start, end) of its indices in IndexBuffer (0, 0 when the buffer does not hold it).
        class Buffer
        {
        public:
            Buffer();
            ~Buffer();
            Buffer(const Buffer&) = delete;
            Buffer& operator=(const Buffer&) = delete;

            std::unique_ptr<Engine::VertexBuffer> VertexBuffer;
            std::unique_ptr<Engine::IndexBuffer> IndexBuffer;
            std::array<int, TerrainGeometry::SubsetCount> SubsetIndexBufferStarts{};
            std::array<int, TerrainGeometry::SubsetCount> SubsetIndexBufferEnds{};
            // The runs of indices the renderer draws from, by drawn group (subsets 0 to 3, the eight
            // facing groups of subsets 4 and 5, subset 6) and slice: [start, end), empty when equal.
            static constexpr int GroupCount = 4 + 2 * TerrainGeometry::FacingCount + 1;
            std::array<int, GroupCount * SliceCount> GroupStarts{};
            std::array<int, GroupCount * SliceCount> GroupEnds{};
            // Within the runs of the +Y and -Y groups of the sorted subsets the triangles lie by the height
            // of their plane, in bands: band 0 below the slice's lowest layer, band 1 + l from layer l of
            // the slice up to the next, the last band at the slice's top and above. A face looking up can
            // be seen only from above its plane, one looking down only from below: the renderer draws of
            // the slices around the eye only the bands that may show. BandEnds[((s - 4) * 2 + h) *
            // SliceCount + slice][b] is where band b of group +Y (h 0) or -Y (h 1) of subset s ends in
            // IndexBuffer.
            static constexpr int HeightBands = 18;
            std::array<std::array<int, HeightBands>, 2 * 2 * SliceCount> BandEnds{};

            void Dispose();
        };

        TerrainChunkGeometry();
        ~TerrainChunkGeometry();
        TerrainChunkGeometry(const TerrainChunkGeometry&) = delete;
        TerrainChunkGeometry& operator=(const TerrainChunkGeometry&) = delete;

        std::array<std::unique_ptr<TerrainGeometry>, SliceCount> Slices;
        // Main thread only.
        std::vector<std::unique_ptr<Buffer>> Buffers;
        // The slices' side links as they were when Buffers were made from them. Main thread only.
        std::array<std::uint16_t, SliceCount> BufferSideLinks{0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
                                                              0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
                                                              0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
        // Held while slices are refilled or read into buffers.
        std::mutex Lock;

        void Dispose();
        // Zeroes every slice's GeneratedHash so that the next geometry pass rebuilds all of them.
        void InvalidateSliceContentsHashes();
        // Disposes and drops every buffer (main thread only).
        void DisposeBuffers();
    };
}
