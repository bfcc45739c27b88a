// Meshing one chunk whose every surface cell holds a model block, in the middle of 3 x 3 such chunks:
// on flat granite ground at height 64, each cell above it is a plank door (two cells high), a wooden
// fence post joined to the posts beside it, a field gate, a wooden trapdoor or a design block, mixed
// by a hash of the cell, in every turn and open or closed. The blocks are the game's own, built from
// the shipped models (which needs a GL context: offscreen through Mesa when there is no display).
// Run: taskset -c 5 ./build/release/bench/bench_terrain --benchmark_filter=ModelBlock
// The figure to read is the real time per iteration: each iteration meshes the whole middle chunk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/ContentCache.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/support/ConnectingPostBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ShippedContent.h"

namespace ModelBlockMeshBenchTests
{
    namespace
    {
        using namespace Game;

        // Content ids, and the y of the topmost ground cell. The model blocks stand at Ground + 1,
        // and doors also fill Ground + 2.
        constexpr int Granite = 3, Planks = 5, Glass = 15, Ground = 64;

        // Mixes a world position into 32 bits. Negative coordinates wrap to unsigned, which is
        // well defined, and the shifts carry high bits down so that the low bits used by Generate
        // depend on both coordinates. Position (0, 0) gives 0, which Generate turns into a closed
        // door with turn 0.
        std::uint32_t Hash(int x, int z)
        {
            auto h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(z) * 0xD8163841u;
            h ^= h >> 13;
            h *= 0x9E3779B1u;
            return h ^ (h >> 16);
        }

        // The game's block table with the shipped properties and models, once per process.
        void LoadShippedBlocks()
        {
            // The initialiser of a static local runs once, so later calls return at once and the
            // block table is not built again under blocks already in use.
            static const bool loaded = []
            {
                // Offscreen video is chosen only when neither display variable is set, and the
                // last argument 0 keeps a driver the user has already named. This has to happen
                // before the context below is created.
                if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
                    setenv("SDL_VIDEODRIVER", "offscreen", 0);
                // Lives until the end of the lambda, so a GL context is there while the properties
                // and models load.
                Tests::GlTestContext context;
                Tests::AddShippedContent();
                SettingsManager::ResetToDefaults();
                // The blocks must exist before their properties are loaded into them, and the
                // shipped content must be added before the properties text can be fetched.
                BlockRegistry::CreateBlocks(BlockClasses::All());
                BlockRegistry::LoadProperties(
                    Engine::ContentCache::Get<std::string>(std::string(BlockRegistry::PropertiesContentName)));
                // The eggs read their kinds from the template database.
                RegisterGameTypes();
                if (!ContentTableManager::IsLoaded())
                    ContentTableManager::Initialize();
                // Comes last, once properties, game types and content tables are in place for the
                // blocks to read.
                for (BlockType* block : BlockRegistry::GetBlocks())
                    block->Initialize();
                return true;
            }();
            (void)loaded;
        }

        // The members are declared in order of need: the mesher takes the addresses of the terrain
        // and the subsystem, and the light and geometry passes take the terrain and the mesher.
        // Destruction runs the other way, so nothing outlives what it refers to.
        struct ModelBlockWorld
        {
            Terrain terrain;
            // The design slots reach the mesher through the world's terrain subsystem.
            TerrainSubsystem world;
            VoxelDesignSubsystem designs;
            TerrainMesher mesher{&terrain, &world, nullptr, nullptr, nullptr, nullptr};
            ChunkLightPass light{terrain};
            ChunkGeometryPass geometry{terrain, mesher};
            // Not owned: it points at the chunk that the terrain allocated for (0, 0).
            TerrainChunk* centre = nullptr;
            // Ready cell values, three designs in four turns each, so twelve entries. Generate
            // takes an index modulo the size, so the list must be filled before the first chunk is
            // generated.
            std::vector<int> designValues;

            ModelBlockWorld()
            {
                LoadShippedBlocks();
                LightingTables::Initialize();
                // Registered before AddDesigns, whose check looks the designs up through the
                // address of the world.
                DesignBlock::SetDesignsOf(&world, &designs);
                AddDesigns();
                // Nine chunks covering world cells -16 to 31 on both axes, so the middle chunk has
                // loaded neighbours on all sides.
                for (int cx = -1; cx <= 1; ++cx)
                    for (int cz = -1; cz <= 1; ++cz)
                        Generate(*terrain.AllocateChunk(cx, cz));
                centre = terrain.ChunkAtCoords(0, 0);
                // The fences join their neighbours as the posts' handler would set them.
                const auto& fence =
                    dynamic_cast<const ConnectingPostBlockBase&>(*BlockRegistry::Block(ConnectingPostABlock::Index));
                // A separate pass after all nine chunks are filled: a post at a chunk's side looks
                // at cells of the next chunk, which would still be empty if this were done during
                // Generate.
                for (TerrainChunk* chunk : *terrain.AllChunks())
                    for (int x = 0; x < 16; ++x)
                        for (int z = 0; z < 16; ++z)
                        {
                            // The chunk's origin is a 2D point, so its Y holds the world z.
                            const int wx = chunk->Origin.X + x, wz = chunk->Origin.Y + z;
                            const int value = terrain.ReadCell(wx, Ground + 1, wz);
                            if (CellValue::Content(value) != ConnectingPostABlock::Index)
                                continue;
                            const int mask =
                                ConnectingPostBehaviourSubsystem::ConnectionsAt(fence, terrain, wx, Ground + 1, wz);
                            // Only the connection part of the data is replaced; the cell's value
                            // is otherwise carried over from the one just read.
                            chunk->WriteCellLocal(x, Ground + 1, z,
                                                  CellValue::WithData(value, ConnectingPostBlockBase::SetConnections(
                                                                                 CellValue::Data(value), mask)));
                        }
                // Sky light is laid in every chunk before any light is spread, because the edge
                // step below works across the sides of neighbouring chunks and needs their light
                // to be there.
                for (TerrainChunk* chunk : *terrain.AllChunks())
                {
                    light.GenerateChunkSunLightAndHeight(*chunk, 15);
                    chunk->ThreadState = 6;
                }
                for (TerrainChunk* chunk : *terrain.AllChunks())
                {
                    // The source list is shared by the chunks, so it is emptied first; otherwise
                    // the sources of the previous chunk would be spread again.
                    light.LightSources.Clear();
                    light.GenerateChunkLightSources(*chunk);
                    for (int face = 0; face < 4; ++face)
                        light.GenerateChunkEdgeLightSources(*chunk, face);
                    // Runs after the chunk's own sources and those from its four sides are
                    // gathered, so that one spread covers them together.
                    light.PropagateLightSources();
                }
            }

            // Takes the entry for this world out while designs is still alive, so that no pointer
            // to a destroyed member stays registered.
            ~ModelBlockWorld() { DesignBlock::SetDesignsOf(&world, nullptr); }
            // Not copyable: the mesher and the passes refer to members of this very object, and
            // the designs are registered under the address of its world. A copy would still point
            // into the original.
            ModelBlockWorld(const ModelBlockWorld&) = delete;
            ModelBlockWorld& operator=(const ModelBlockWorld&) = delete;

            // Three small designs: a plank chair (4 cells a side), a glass and granite lantern (8) and a
            // granite pillar (2), each in every turn.
            void AddDesigns()
            {
                // Builds one design of n x n x n cells from a function of the position, stores it,
                // and appends its four turns to designValues.
                auto add = [this](int n, auto fill)
                {
                    // Cells are laid out with x running fastest, then y, then z. For n = 4, cell
                    // (3, 2, 1) is at 3 + 4 * 2 + 16 * 1 = 27. A 0 leaves the cell empty.
                    std::vector<int> cells(static_cast<std::size_t>(n * n * n), 0);
                    for (int z = 0; z < n; ++z)
                        for (int y = 0; y < n; ++y)
                            for (int x = 0; x < n; ++x)
                                cells[static_cast<std::size_t>(x + n * y + n * n * z)] = fill(x, y, z);
                    auto design = std::make_shared<VoxelDesign>(nullptr);
                    design->SetValues(n, cells);
                    // The returned design replaces the local one, because its Index is what the
                    // cell data must carry. A null result is caught by the check that follows.
                    design = designs.AddDesign(design);
                    // The design cells must reach their design through the world, or they mesh nothing.
                    if (!design || DesignBlock::GetDesign(DesignBlock::DesignsOf(&world),
                                                          CellValue::Make(DesignBlock::Index, 0,
                                                                          DesignBlock::SetDesignData(
                                                                              0, design->Index, 0, false))) != design)
                        throw std::runtime_error("a design of the benchmark is not found in its slots");
                    // The turn is part of the cell data, so one stored design gives four different
                    // cell values. The height coverage and effect box flag are read from the
                    // finished design.
                    for (int r = 0; r < 4; ++r)
                        designValues.push_back(
                            CellValue::Make(DesignBlock::Index, 0,
                                            DesignBlock::SetDesignData(r, design->Index, design->GetHeightCoverage(),
                                                                       design->HasEffectBoxes())));
                };
                add(4,
                    [](int x, int y, int z)
                    {
                        // Four corner legs two cells high, a full seat layer at y = 2 and a back
                        // along z = 3 above it: 8 + 16 + 4 = 28 plank cells out of 64.
                        const bool leg = (x == 0 || x == 3) && (z == 0 || z == 3) && y < 2;
                        const bool seat = y == 2;
                        const bool back = z == 3 && y == 3;
                        return leg || seat || back ? Planks : 0;
                    });
                add(8,
                    [](int x, int y, int z)
                    {
                        // The outermost ring of cells stays empty. Four corner posts run the full
                        // height, a 6 x 6 plate closes bottom and top, and the glass is a solid 4
                        // x 4 x 6 core. Granite is tested before glass.
                        const bool frame = (x == 1 || x == 6) && (z == 1 || z == 6);
                        const bool caps = (y == 0 || y == 7) && x >= 1 && x <= 6 && z >= 1 && z <= 6;
                        const bool pane = y > 0 && y < 7 && x >= 2 && x <= 5 && z >= 2 && z <= 5;
                        return frame || caps ? Granite : pane ? Glass : 0;
                    });
                // Two diagonal columns of two cells, so 4 of the 8 cells are filled and they touch
                // only along an edge.
                add(2, [](int x, int, int z) { return x == z ? Granite : 0; });
            }

            void Generate(TerrainChunk& chunk)
            {
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                    {
                        for (int y = 0; y <= Ground; ++y)
                            chunk.WriteCellLocal(x, y, z, Granite);
                        const int wx = chunk.Origin.X + x, wz = chunk.Origin.Y + z;
                        // Hashed from world coordinates, so the mix runs on across chunk borders
                        // and is the same on each run, which keeps the vertex count comparable.
                        const std::uint32_t h = Hash(wx, wz);
                        // The kind comes from h % 5 and the state from bits 8 and up. For h =
                        // 0x705 = 1797 the remainder is 2, a panel; bits 8 and 9 give turn 3, and
                        // bit 10 is set, so it is open.
                        const int turn = static_cast<int>((h >> 8) & 3);
                        const bool open = ((h >> 10) & 1) != 0;
                        switch (h % 5u)
                        {
                        case 0:
                        {
                            int data = HingedDoorBlockBase::SetOpen(HingedDoorBlockBase::SetRotation(0, turn), open);
                            // Bit 11 picks the side: clear sets the unmirrored flag, set leaves
                            // the door mirrored.
                            data = HingedDoorBlockBase::SetUnmirrored(data, ((h >> 11) & 1) == 0);
                            const int door = CellValue::Make(HingedDoorABlock::Index, 0, data);
                            // Both cells of the door get the same value, so its lower and upper
                            // half agree in turn, side and open state.
                            chunk.WriteCellLocal(x, Ground + 1, z, door);
                            chunk.WriteCellLocal(x, Ground + 2, z, door);
                            break;
                        }
                        case 1:
                            // Written with data 0 for now; the constructor fills in the
                            // connections once the neighbouring chunks exist.
                            chunk.WriteCellLocal(x, Ground + 1, z, CellValue::Make(ConnectingPostABlock::Index, 0, 0));
                            break;
                        case 2:
                            chunk.WriteCellLocal(
                                x, Ground + 1, z,
                                CellValue::Make(
                                    HingedPanelABlock::Index, 0,
                                    HingedPanelBlockBase::SetOpen(HingedPanelBlockBase::SetRotation(0, turn), open)));
                            break;
                        case 3:
                            // Bits 8 to 11 are used as the data directly, so all 16 values can
                            // occur.
                            chunk.WriteCellLocal(
                                x, Ground + 1, z,
                                CellValue::Make(HingedHatchABlock::Index, 0, static_cast<int>((h >> 8) & 15)));
                            break;
                        default:
                            // The list holds the turns of the first design, then the second, then
                            // the third. With h = 0x1300 = 4864 the remainder by 5 is 4 and (h >>
                            // 8) % 12 is 19 % 12 = 7, which is the second design, the lantern, in
                            // turn 3.
                            chunk.WriteCellLocal(
                                x, Ground + 1, z,
                                designValues[static_cast<std::size_t>((h >> 8) % designValues.size())]);
                            break;
                        }
                    }
            }

            // Meshes the middle chunk alone. The hashes come first because they decide which
            // slices are built: a slice whose hash has not changed is skipped.
            void Mesh()
            {
                geometry.CalculateChunkSliceContentsHashes(*centre);
                geometry.GenerateChunkVertices(*centre, 0);
                geometry.GenerateChunkVertices(*centre, 1);
            }

            // Adds up the vertices now held in all slices and subsets of the middle chunk,
            // whichever call to Mesh built them.
            int Vertices() const
            {
                int n = 0;
                for (const auto& slice : centre->Geometry->Slices)
                    for (const auto& subset : slice->Subsets)
                        n += subset->Vertices->Count();
                return n;
            }
        };

        // Slice hashes and the vertices of all 16 slices of the chunk dense with model blocks.
        void BM_MeshModelBlockChunk(benchmark::State& state)
        {
            // Static because the library may call this function several times while it looks for
            // an iteration count; the world is then built once, ahead of the timing loop.
            static ModelBlockWorld world;
            // The designs build their meshes when first asked.
            world.Mesh();
            for (auto _ : state)
            {
                // Without this the second iteration would find unchanged hashes and skip the
                // slices, and the figure would show hashing alone. The small cost of the reset is
                // part of the measured time.
                world.centre->Geometry->InvalidateSliceContentsHashes();
                world.Mesh();
            }
            // Read once after the loop. The cells don't change between iterations, so the last
            // mesh stands for each of them.
            state.counters["vertices"] = static_cast<double>(world.Vertices());
        }
        BENCHMARK(BM_MeshModelBlockChunk)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace ModelBlockMeshBenchTests
