/*
 * Builds a repeatable 3 x 3 chunk world with its own block table and runs lighting and meshing on
 * it. Constructing DenseChunkWorld works in a fixed order: blocks into the lookup, terrain for the
 * nine chunks, sky light, a copy of that state, then block light. RestoreSkyLight returns to the
 * copy so that LightSteps can run again, and Mesh builds the middle chunk, whose vertices can then
 * be counted. The terrain depends on world coordinates alone, so neighbouring chunks agree at
 * their borders.
 */
#pragma once

// One chunk in the middle of 3 x 3 loaded chunks of generated-like terrain: layered ground around
// height 64 under open sky, trees with leaves that let light through, cave pockets, plants and a few
// torches. The light and meshing benchmark measures it; the mesher's tests pin its mesh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game::Testing
{
    namespace DenseChunkBlocks
    {
        constexpr int Air = 0, Bedrock = 1, Dirt = 2, Granite = 3, Sand = 7, Wood = 9, Leaves = 12, Basalt = 67,
                      Plant = 19, Torch = 31;
    }

    // A crossed-quad plant in the alpha-tested subset.
    class DenseChunkPlantBlock : public InvisibleBlock
    {
    public:
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override
        {
            generator.GenerateCrossfaceVertices(value, x, y, z, Engine::Color::White, AtlasSlot,
                                                *geometry.SubsetAlphaTest);
        }
    };

    // Plain cubes, see-through leaves, plants and torches; the lookup is emptied again at the end.
    class DenseChunkBlockTable : public BlockRegistry
    {
    public:
        DenseChunkBlockTable()
        {
            using namespace DenseChunkBlocks;
            auto air = std::make_unique<InvisibleBlock>();
            air->IsTransparent = true;
            // The fill comes before the installs, since it writes to every index and would wipe
            // them. Contents without a block of their own therefore resolve to air.
            blockLookup.fill(air.get());
            owned.push_back(std::move(air));
            for (int content : {Bedrock, Dirt, Granite, Sand, Wood, Basalt})
                Install(content, std::make_unique<CubeBlock>());
            auto leaves = std::make_unique<CutoutCubeBlock>();
            leaves->IsTransparent = true;
            leaves->ShowsFacesToSameContent = true;
            leaves->LightAttenuation = 1;
            Install(Leaves, std::move(leaves));
            auto plant = std::make_unique<DenseChunkPlantBlock>();
            plant->IsTransparent = true;
            plant->AtlasSlot = 40;
            Install(Plant, std::move(plant));
            auto torch = std::make_unique<DenseChunkPlantBlock>();
            torch->IsTransparent = true;
            torch->EmittedLight = 15;
            Install(Torch, std::move(torch));
        }
        // The lookup holds raw pointers into owned. A destructor's body runs before the members
        // are destroyed, so the pointers are cleared while the blocks still exist.
        ~DenseChunkBlockTable() { blockLookup.fill(nullptr); }
        DenseChunkBlockTable(const DenseChunkBlockTable&) = delete;
        DenseChunkBlockTable& operator=(const DenseChunkBlockTable&) = delete;

    private:
        void Install(int content, std::unique_ptr<BlockType> block)
        {
            block->BlockIndex = content;
            block->AtlasSlot = content;
            blockLookup[static_cast<std::size_t>(content)] = block.get();
            owned.push_back(std::move(block));
        }

        std::vector<std::unique_ptr<BlockType>> owned;
    };

    // The nine chunks, lit, with the mesher and the passes that work on them.
    struct DenseChunkWorld
    {
        // Members are built in this order and destroyed in reverse, so the terrain outlives the
        // mesher and the passes that refer to it, and the blocks outlive the terrain.
        DenseChunkBlockTable blocks;
        Terrain terrain;
        TerrainMesher mesher{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
        ChunkLightPass light{terrain};
        ChunkGeometryPass geometry{terrain, mesher};
        TerrainChunk* centre = nullptr;
        // The cells and columns of the nine chunks after the sky light step, for restoring.
        std::vector<std::vector<int>> skyCells, skyColumns;

        DenseChunkWorld()
        {
            LightingTables::Initialize();
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                    Generate(*terrain.AllocateChunk(cx, cz));
            centre = terrain.ChunkAtCoords(0, 0);
            for (TerrainChunk* chunk : *terrain.AllChunks())
            {
                light.GenerateChunkSunLightAndHeight(*chunk, 15);
                chunk->ThreadState = 6;
            }
            // The position in these vectors is the only link to a chunk, so RestoreSkyLight has to
            // meet the chunks in the same order.
            for (TerrainChunk* chunk : *terrain.AllChunks())
            {
                skyCells.push_back(chunk->Cells);
                skyColumns.push_back(chunk->Columns);
            }
            for (TerrainChunk* chunk : *terrain.AllChunks())
                LightSteps(*chunk);
        }

        // Mixes the coordinates in unsigned 32-bit arithmetic, which wraps by definition, so
        // negative coordinates and overflow are well defined and each run gives the same result.
        static std::uint32_t Hash(int x, int z)
        {
            auto h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(z) * 0xD8163841u;
            h ^= h >> 13;
            h *= 0x9E3779B1u;
            return h ^ (h >> 16);
        }

        // The three waves add at most 14 either way, so heights lie between 50 and 78. At (0, 0)
        // the sum is 64 + 0 + 5 + 0, giving 69.
        static int SurfaceHeight(int x, int z)
        {
            float h = 64.0f + 6.0f * std::sin(static_cast<float>(x) * 0.11f) +
                      5.0f * std::cos(static_cast<float>(z) * 0.13f) +
                      3.0f * std::sin(static_cast<float>(x + z) * 0.07f);
            return static_cast<int>(h);
        }

        // Neither term exceeds 1, so both must be high for the sum to pass 1.45. At x 0 the first
        // term is 0, so that plane has no caves.
        static bool IsCave(int x, int y, int z)
        {
            float v = std::sin(static_cast<float>(x) * 0.21f) * std::cos(static_cast<float>(z) * 0.17f) +
                      std::sin(static_cast<float>(y) * 0.25f + static_cast<float>(x) * 0.05f);
            return v > 1.45f;
        }

        void Generate(TerrainChunk& chunk)
        {
            using namespace DenseChunkBlocks;
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    // Origin is a 2D point: its Y is the world z.
                    const int wx = chunk.Origin.X + x, wz = chunk.Origin.Y + z;
                    const int h = SurfaceHeight(wx, wz);
                    for (int y = 0; y <= h; ++y)
                    {
                        // The first true test wins. With h 69, y 0 is bedrock, 1 to 48 basalt, 49
                        // to 65 granite and 66 to 69 dirt; a surface under 60 gets sand in place
                        // of dirt.
                        int content = y == 0       ? Bedrock
                                      : y < h - 20 ? Basalt
                                      : y < h - 3  ? Granite
                                      : h < 60     ? Sand
                                                   : Dirt;
                        // Carving stays within y 5 to h - 6, which keeps a solid floor and roof.
                        // About one carved cell in sixty holds a torch.
                        if (y > 4 && y < h - 5 && IsCave(wx, y, wz))
                            content = (Hash(wx * 7 + y, wz) % 60u == 0u) ? Torch : Air;
                        chunk.WriteCellLocal(x, y, z, content);
                    }
                    // A multiple of 150 is also a multiple of 6, so the torch test has to come
                    // first or no torch would be placed here.
                    const std::uint32_t r = Hash(wx, wz);
                    if (r % 150u == 0u)
                        chunk.WriteCellLocal(x, h + 1, z, Torch);
                    else if (r % 6u == 0u)
                        chunk.WriteCellLocal(x, h + 1, z, Plant);
                }
            }
            // Trees whose crowns may reach across the chunk's sides.
            for (int tx = chunk.Origin.X - 2; tx < chunk.Origin.X + 18; ++tx)
            {
                // The range goes two columns past the chunk, which is the crown's reach. Both
                // chunks at a border work out the same tree from world coordinates, and put keeps
                // just the part inside its own chunk.
                for (int tz = chunk.Origin.Y - 2; tz < chunk.Origin.Y + 18; ++tz)
                {
                    if (Hash(tx * 3, tz * 5) % 40u != 0u)
                        continue;
                    const int base = SurfaceHeight(tx, tz) + 1;
                    auto put = [&](int x, int y, int z, int content)
                    {
                        const int lx = x - chunk.Origin.X, lz = z - chunk.Origin.Y;
                        // Wood is not replaced, so a later tree's crown cannot cut into an earlier
                        // trunk.
                        if (lx >= 0 && lx < 16 && lz >= 0 && lz < 16 && chunk.ReadCellContentLocal(lx, y, lz) != Wood)
                            chunk.WriteCellLocal(lx, y, lz, content);
                    };
                    // Up to base + 5 a layer is a 5 x 5 square without its corners, 21 cells. At
                    // base + 6 the extra term is 2, which leaves a cross of 5.
                    for (int y = base + 3; y <= base + 6; ++y)
                        for (int dx = -2; dx <= 2; ++dx)
                            for (int dz = -2; dz <= 2; ++dz)
                                if (std::abs(dx) + std::abs(dz) + std::max(0, y - base - 5) * 2 <= 3)
                                    put(tx + dx, y, tz + dz, Leaves);
                    // Placed after the crown so that wood replaces the leaves at base + 3 and base
                    // + 4.
                    for (int y = base; y < base + 5; ++y)
                        put(tx, y, tz, Wood);
                }
            }
        }

        // The source list is shared by the chunks, so it is cleared first; sources left from the
        // previous chunk would otherwise be propagated too.
        void LightSteps(TerrainChunk& chunk)
        {
            light.LightSources.Clear();
            light.GenerateChunkLightSources(chunk);
            for (int face = 0; face < 4; ++face)
                light.GenerateChunkEdgeLightSources(chunk, face);
            light.PropagateLightSources();
        }

        // Copies into the existing vectors without resizing them, so the chunks and their order
        // must still be those of construction.
        void RestoreSkyLight()
        {
            int i = 0;
            for (TerrainChunk* chunk : *terrain.AllChunks())
            {
                std::copy(skyCells[static_cast<std::size_t>(i)].begin(), skyCells[static_cast<std::size_t>(i)].end(),
                          chunk->Cells.begin());
                std::copy(skyColumns[static_cast<std::size_t>(i)].begin(),
                          skyColumns[static_cast<std::size_t>(i)].end(), chunk->Columns.begin());
                ++i;
            }
        }

        // The slice hashes and both stages of vertices of the middle chunk.
        void Mesh()
        {
            geometry.CalculateChunkSliceContentsHashes(*centre);
            geometry.GenerateChunkVertices(*centre, 0);
            geometry.GenerateChunkVertices(*centre, 1);
        }

        int Vertices() const
        {
            int n = 0;
            for (const auto& slice : centre->Geometry->Slices)
                for (const auto& subset : slice->Subsets)
                    n += subset->Vertices->Count();
            return n;
        }
    };
} // namespace Game::Testing
