#include "game/terrain/ChunkGeometryPass.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // Hashes wrap as 32-bit integers.
        inline std::uint32_t Mix(std::uint32_t h, int value)
        {
            return (h + static_cast<std::uint32_t>(value)) * 31u;
        }

        inline std::uint32_t ClimateHash(int temperature, int humidity)
        {
            return (static_cast<std::uint32_t>(temperature + 1) * 31u + static_cast<std::uint32_t>(humidity)) * 31u;
        }

        // The facing group of a triangle (TerrainGeometry::FacingEnds): others, or the cell plane it lies
        // in by the side its front shows (clockwise seen from the front).
        int FacingGroup(const TerrainVertex& a, const TerrainVertex& b, const TerrainVertex& c)
        {
            const float ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
            const float vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
            if (a.Y == b.Y && b.Y == c.Y)
            {
                const float n = ux * vz - uz * vx;
                return n > 0.0f ? 1 : n < 0.0f ? 2 : 0;
            }
            if (a.X == b.X && b.X == c.X)
            {
                const float n = vy * uz - uy * vz;
                return n > 0.0f ? 4 : n < 0.0f ? 6 : 0;
            }
            if (a.Z == b.Z && b.Z == c.Z)
            {
                const float n = uy * vx - ux * vy;
                return n > 0.0f ? 3 : n < 0.0f ? 5 : 0;
            }
            return 0;
        }

        // Reorders the subset's triangles into their facing groups, keeping their order within each.
        void SortByFacing(TerrainGeometrySubset& subset, std::array<int, TerrainGeometry::FacingCount>& ends,
                          std::vector<std::uint16_t>& scratch, std::vector<std::uint8_t>& groups)
        {
            const int count = subset.Indices->Count() / 3 * 3;
            const std::uint16_t* indices = subset.Indices->Array();
            const TerrainVertex* vertices = subset.Vertices->Array();
            const int vertexCount = subset.Vertices->Count();
            int sizes[TerrainGeometry::FacingCount] = {};
            groups.resize(static_cast<std::size_t>(count / 3));
            for (int t = 0; t < count / 3; ++t)
            {
                const std::uint16_t* i = indices + 3 * t;
                int g = 0;
                if (i[0] < vertexCount && i[1] < vertexCount && i[2] < vertexCount)
                    g = FacingGroup(vertices[i[0]], vertices[i[1]], vertices[i[2]]);
                groups[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(g);
                sizes[g] += 3;
            }
            int at[TerrainGeometry::FacingCount];
            int end = 0;
            for (int g = 0; g < TerrainGeometry::FacingCount; ++g)
            {
                at[g] = end;
                end += sizes[g];
                ends[static_cast<std::size_t>(g)] = end;
            }
            scratch.resize(static_cast<std::size_t>(count));
            for (int t = 0; t < count / 3; ++t)
            {
                int& to = at[groups[static_cast<std::size_t>(t)]];
                for (int k = 0; k < 3; ++k)
                    scratch[static_cast<std::size_t>(to + k)] = indices[3 * t + k];
                to += 3;
            }
            subset.Indices->Count(count);
            std::copy(scratch.begin(), scratch.end(), subset.Indices->Array());
        }

        // The chunks of the 3 x 3 block around a chunk, [dx + 1][dz + 1].
        struct ChunkBlock
        {
            TerrainChunk* Chunks[3][3];

            ChunkBlock(const Terrain& terrain, const TerrainChunk& chunk)
            {
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < 3; ++k)
                        Chunks[i][k] = terrain.ChunkAtCoords(chunk.Coords.X + i - 1, chunk.Coords.Y + k - 1);
            }

            // The chunk of a column given in coordinates local to the middle chunk (-16..31).
            TerrainChunk* At(int lx, int lz) const { return Chunks[(lx >> 4) + 1][(lz >> 4) + 1]; }
            int Column(int lx, int lz) const
            {
                const TerrainChunk* chunk = At(lx, lz);
                return chunk ? chunk->Columns[static_cast<std::size_t>((lx & 15) + 16 * (lz & 15))] : 0;
            }
        };
    }

    ChunkGeometryPass::ChunkGeometryPass(Game::Terrain& terrain, TerrainMesher& mesher)
        : terrain(terrain), mesher(mesher)
    {
    }

    void ChunkGeometryPass::CalculateChunkSliceContentsHashes(TerrainChunk& chunk)
    {
        std::uint32_t hashes[TerrainChunkGeometry::SliceCount];
        std::fill(std::begin(hashes), std::end(hashes),
                  ClimateHash(terrain.TemperatureOffset, terrain.HumidityOffset) + (IsCompact() ? 1u : 0u));

        const ChunkBlock block(terrain, chunk);
        for (int lx = -1; lx <= 16; ++lx)
        {
            for (int lz = -1; lz <= 16; ++lz)
            {
                const TerrainChunk* c = block.At(lx, lz);
                if (!c)
                    continue;
                const int column = c->Columns[static_cast<std::size_t>((lx & 15) + 16 * (lz & 15))];
                const int top = ColumnValue::TopHeight(column);
                const int bottom = ColumnValue::BottomHeight(column);
                // The side columns: a missing chunk counts as bottom height 0.
                int lo = std::min({ColumnValue::BottomHeight(block.Column(lx - 1, lz)),
                                   ColumnValue::BottomHeight(block.Column(lx, lz - 1)),
                                   ColumnValue::BottomHeight(block.Column(lx + 1, lz)),
                                   ColumnValue::BottomHeight(block.Column(lx, lz + 1))});
                lo = std::max(std::min(lo, bottom - 1), 0);
                const int hi = std::min(top + 2, 256);
                const int firstSlice = std::max((lo - 1) / 16, 0);
                const int lastSlice = std::min((hi + 1) / 16, 15);
                const std::uint32_t hc = ClimateHash(ColumnValue::Temperature(column), ColumnValue::Humidity(column));
                const int* cells = c->Cells.data() + TerrainChunk::CellIndex(lx & 15, 0, lz & 15);
                for (int s = firstSlice; s <= lastSlice; ++s)
                {
                    // One layer below and one above the slice, within lo .. top + 1.
                    const int y0 = std::max(16 * s - 1, lo);
                    const int y1 = std::min(16 * s + 17, hi);
                    std::uint32_t h = hc;
                    for (int y = y0; y < y1; ++y)
                        h = Mix(h, cells[y]);
                    h = Mix(h, y0);
                    hashes[s] += h;
                }
            }
        }
        for (int s = 0; s < TerrainChunkGeometry::SliceCount; ++s)
            chunk.Geometry->Slices[static_cast<std::size_t>(s)]->ContentsHash = static_cast<int>(hashes[s]);
    }

    void ChunkGeometryPass::GenerateChunkVertices(TerrainChunk& chunk, int stage)
    {
        mesher.ResetCornerLightCache();
        const bool compact = IsCompact();
        const ChunkBlock block(terrain, chunk);
        const bool minusX = block.Chunks[0][1], plusX = block.Chunks[2][1];
        const bool minusZ = block.Chunks[1][0], plusZ = block.Chunks[1][2];

        // Per column: the lowest layer that can show a face (below the lowest transparent cell of the
        // column and its sides) and the top; -1 for the border columns towards missing chunks.
        int low[256];
        int top[256];
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                int& l = low[x + 16 * z];
                top[x + 16 * z] = -1;
                l = 0;
                if ((x == 0 && !minusX) || (x == 15 && !plusX) || (z == 0 && !minusZ) || (z == 15 && !plusZ))
                    continue;
                if ((x == 0 && z == 0 && !block.Chunks[0][0]) || (x == 0 && z == 15 && !block.Chunks[0][2]) ||
                    (x == 15 && z == 0 && !block.Chunks[2][0]) || (x == 15 && z == 15 && !block.Chunks[2][2]))
                    continue;
                const int column = chunk.Columns[static_cast<std::size_t>(x + 16 * z)];
                l = std::min({ColumnValue::BottomHeight(block.Column(x - 1, z)),
                              ColumnValue::BottomHeight(block.Column(x + 1, z)),
                              ColumnValue::BottomHeight(block.Column(x, z - 1)),
                              ColumnValue::BottomHeight(block.Column(x, z + 1)),
                              ColumnValue::BottomHeight(column) - 1});
                top[x + 16 * z] = ColumnValue::TopHeight(column);
            }
        }

        // Merging ends with the pass, also when an emitter fails.
        struct MergeScope
        {
            TerrainMesher& Mesher;
            ~MergeScope() { Mesher.EndMergedSlice(); }
        } mergeScope{mesher};
        const int* cells = chunk.Cells.data();
        for (int j = stage; j < TerrainChunkGeometry::SliceCount; j += 2)
        {
            TerrainGeometry& slice = *chunk.Geometry->Slices[static_cast<std::size_t>(j)];
            if (slice.GeneratedHash != 0 && slice.GeneratedHash == slice.ContentsHash)
            {
                ++SlicesSkipped;
                continue;
            }
            ++SlicesGenerated;
            slice.GeneratedHash = 0;
            for (auto& subset : slice.Subsets)
                subset->Clear();
            if (compact)
                mesher.BeginMergedSlice();
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    const int t = top[x + 16 * z];
                    if (t < 0)
                        continue;
                    // Layers 0 and 255 are never meshed.
                    const int from = std::max({low[x + 16 * z], 16 * j, 1});
                    const int to = std::min({16 * j + 16, t + 1, 255});
                    const int wx = chunk.Origin.X + x;
                    const int wz = chunk.Origin.Y + z;
                    const int* column = cells + TerrainChunk::CellIndex(x, 0, z);
                    for (int y = from; y < to; ++y)
                    {
                        const int value = column[y];
                        if (CellValue::Content(value) != Contents::Air)
                            BlockRegistry::Block(value)->EmitTerrainGeometry(mesher, slice, value, wx, y, wz);
                    }
                }
            }
            mesher.EndMergedSlice();
            // Unsorted, the groups of an earlier build must not stay behind.
            slice.FacingEnds = {};
            for (int k = 0; k < 2 && compact; ++k)
                SortByFacing(*slice.Subsets[static_cast<std::size_t>(TerrainGeometry::FirstSortedSubset + k)],
                             slice.FacingEnds[static_cast<std::size_t>(k)], sortScratch, sortGroups);
            slice.GeneratedHash = slice.ContentsHash;
        }
    }

    bool ChunkGeometryPass::IsCompact() const
    {
        return Compact.load(std::memory_order_relaxed) && CompactAllowed.load(std::memory_order_relaxed);
    }
}
