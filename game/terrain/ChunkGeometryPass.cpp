#include "game/terrain/ChunkGeometryPass.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/terrain/AtlasTileTrims.h"
#include "game/terrain/SliceVisibility.h"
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

        // Mix over a run of cells, eight at a step: h 31^k plus each of the k cells times its power of 31
        // is the same sum that Mix builds one cell at a time, without each product waiting on the last.
        constexpr std::array<std::uint32_t, 9> PowersOf31 = []
        {
            std::array<std::uint32_t, 9> powers{1u};
            for (std::size_t k = 1; k < powers.size(); ++k)
                powers[k] = powers[k - 1] * 31u;
            return powers;
        }();
        inline std::uint32_t MixRun(std::uint32_t h, const int* values, int n)
        {
            for (int i = 0; i < n; i += 8)
            {
                const int k = std::min(n - i, 8);
                std::uint32_t sum = 0;
                for (int j = 0; j < k; ++j)
                    sum += static_cast<std::uint32_t>(values[i + j]) * PowersOf31[static_cast<std::size_t>(k - j)];
                h = h * PowersOf31[static_cast<std::size_t>(k)] + sum;
            }
            return h;
        }

        inline std::uint32_t ClimateHash(int temperature, int humidity)
        {
            return (static_cast<std::uint32_t>(temperature + 1) * 31u + static_cast<std::uint32_t>(humidity)) * 31u;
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

    namespace
    {
        constexpr std::size_t SightCacheSize = 1024;
        // An entry is a value without its light, with the light's lowest bit set when the value blocks
        // sight. The slot is the value's content, so an entry of another content is never a value's:
        // an empty slot holds one.
        constexpr std::uint32_t BlocksSightBit = 1u << 10;
        static_assert((BlocksSightBit & static_cast<std::uint32_t>(CellValue::LightMask)) != 0);
        static_assert(SightCacheSize - 1 == static_cast<std::size_t>(CellValue::ContentMask));
        constexpr std::uint32_t EmptySightEntry(std::size_t slot)
        {
            return static_cast<std::uint32_t>(slot ^ 1u);
        }
    } // namespace

    ChunkGeometryPass::ChunkGeometryPass(Game::Terrain& terrain, TerrainMesher& mesher)
        : terrain(terrain), mesher(mesher), sightCache(SightCacheSize)
    {
    }

    bool ChunkGeometryPass::LearnBlocksSight(int value)
    {
        // The light does not change what a cell hides. One entry per content: most contents show up
        // with one data value in a chunk. SliceSideLinks looks the cache up itself and comes here when
        // the entry is not the value's.
        const auto key = CellValue::WithoutLight(value);
        const BlockType* block = BlockRegistry::Block(value);
        bool blocks = !block->IsTransparent;
        for (int face = 0; face < 6 && blocks; ++face)
            blocks = !block->SeeThroughFace(&mesher, face, value);
        sightCache[key & (SightCacheSize - 1)] = key | (blocks ? BlocksSightBit : 0u);
        return blocks;
    }

    std::uint16_t ChunkGeometryPass::SliceSideLinks(const TerrainChunk& chunk, int j, const int* top, const int* bottom)
    {
        // Column by column: bit y - y0 of entry x + 16 z for an open cell. Above a column's top only
        // air; below its bottom only cells that are not transparent; the cells between are looked at.
        const int y0 = 16 * j, y1 = 16 * j + 15;
        SliceVisibility::OpenCells open;
        int scan[256];
        int scans = 0;
        for (int c = 0; c < 256; ++c)
        {
            const int above = std::clamp(top[c] + 1 - y0, 0, 16);
            open[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(0xFFFFu << above);
            scan[scans] = c;
            scans += std::max(bottom[c], y0) <= std::min(top[c], y1) ? 1 : 0;
        }
        const std::uint32_t* cache = sightCache.data();
        for (int k = 0; k < scans; ++k)
        {
            const int c = scan[k];
            const int x = c & 15, z = c >> 4;
            const int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
            std::uint32_t bits = 0;
            const int to = std::min(top[c], y1);
            for (int y = std::max(bottom[c], y0); y <= to; ++y)
            {
                // Air is open whatever its data; air with data 0 finds its entry in the cache.
                const int value = column[y];
                const auto key = CellValue::WithoutLight(value);
                const std::uint32_t entry = cache[key & (SightCacheSize - 1)];
                const bool blocks = (entry & ~static_cast<std::uint32_t>(CellValue::LightMask)) == key
                                        ? (entry & BlocksSightBit) != 0
                                        : LearnBlocksSight(value);
                const bool air = CellValue::Content(value) == Contents::Air;
                bits |= static_cast<std::uint32_t>(air || !blocks) << (y - y0);
            }
            open[static_cast<std::size_t>(c)] |= static_cast<std::uint16_t>(bits);
        }
        return SliceVisibility::LinkSidesOfColumns(open);
    }

    void ChunkGeometryPass::CalculateChunkSliceContentsHashes(TerrainChunk& chunk)
    {
        std::uint32_t hashes[TerrainChunkGeometry::SliceCount];
        std::fill(std::begin(hashes), std::end(hashes),
                  ClimateHash(terrain.TemperatureOffset, terrain.HumidityOffset) +
                      (IsCompact() ? 1u + SpriteTrimsHash() * 2u +
                                         (JoinedLeavesAllowed.load(std::memory_order_relaxed) ? 0x9E3779B9u : 0u)
                                   : 0u));

        // Row by row along x, the order the columns lie in a chunk's cells; each column adds its own
        // part to the sums, so the order does not change them.
        const ChunkBlock block(terrain, chunk);
        for (int lz = -1; lz <= 16; ++lz)
        {
            for (int lx = -1; lx <= 16; ++lx)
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
                    const std::uint32_t h = Mix(MixRun(hc, cells + y0, y1 - y0), y0);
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
        // Designs can change what a value shows from one chunk to the next.
        for (std::size_t slot = 0; slot < SightCacheSize; ++slot)
            sightCache[slot] = EmptySightEntry(slot);
        sightCache[Contents::Air] = 0;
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
        // The sprite trims stay alive for the pass and are left unset after it.
        const std::shared_ptr<const AtlasTileTrims> trims = compact ? CurrentTrims() : nullptr;
        mesher.SpriteTrims(trims.get());
        mesher.JoinLeafKinds(compact && JoinedLeavesAllowed.load(std::memory_order_relaxed));
        struct MergeScope
        {
            TerrainMesher& Mesher;
            ~MergeScope()
            {
                Mesher.EndMergedSlice();
                Mesher.SpriteTrims(nullptr);
                Mesher.JoinLeafKinds(false);
            }
        } mergeScope{mesher};
        // For the side links: every slice above the highest top is open, every one below the lowest
        // bottom closed.
        int columnTop[256], columnBottom[256];
        int highestTop = -1, lowestBottom = 256;
        for (int c = 0; c < 256; ++c)
        {
            columnTop[c] = ColumnValue::TopHeight(chunk.Columns[static_cast<std::size_t>(c)]);
            columnBottom[c] = ColumnValue::BottomHeight(chunk.Columns[static_cast<std::size_t>(c)]);
            highestTop = std::max(highestTop, columnTop[c]);
            lowestBottom = std::min(lowestBottom, columnBottom[c]);
        }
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
            // Unsorted, the groups of an earlier build must not stay behind.
            slice.FacingEnds = {};
            slice.SideLinks = SliceVisibility::AllLinked;
            if (compact)
                mesher.BeginMergedSlice(slice);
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
            if (compact)
                mesher.FinishMergedSlice(slice);
            if (highestTop < 16 * j)
                slice.SideLinks = SliceVisibility::AllLinked;
            else if (lowestBottom > 16 * j + 15)
                slice.SideLinks = 0;
            else
                slice.SideLinks = SliceSideLinks(chunk, j, columnTop, columnBottom);
            slice.GeneratedHash = slice.ContentsHash;
        }
    }

    void ChunkGeometryPass::SpriteTrims(std::shared_ptr<const AtlasTileTrims> value)
    {
        std::lock_guard lock(trimsLock);
        spriteTrims = std::move(value);
    }

    std::shared_ptr<const AtlasTileTrims> ChunkGeometryPass::CurrentTrims()
    {
        if (!TrimsAllowed.load(std::memory_order_relaxed))
            return nullptr;
        std::lock_guard lock(trimsLock);
        return spriteTrims;
    }

    std::uint32_t ChunkGeometryPass::SpriteTrimsHash()
    {
        const std::shared_ptr<const AtlasTileTrims> trims = CurrentTrims();
        return trims ? trims->Hash() : 0u;
    }

    bool ChunkGeometryPass::IsCompact() const
    {
        return Compact.load(std::memory_order_relaxed) && CompactAllowed.load(std::memory_order_relaxed);
    }
}
