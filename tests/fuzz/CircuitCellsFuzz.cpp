// Circuit cells with arbitrary data, as a damaged or hostile chunk may hold them: every circuit and
// wire block of the shipped table answers its connectors, boxes, drops and names, the circuits find
// their paths through the cells, and the mesher draws them. Nothing may crash, read out of bounds or
// hang; the answers themselves are free.
#include "BlockFuzzSupport.h"

#include "engine/platform/GrowableList.h"
#include "game/blocks/BlockType.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainMesher.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
    constexpr int Stone = 3;
    // The region is 6 x 4 x 6 = 144 cells resting on the stone, at y 10 to 13.
    constexpr int SizeX = 6, SizeY = 4, SizeZ = 6, Floor = 9;

    // The member order matters: the mesher, light and geometry passes are built from the terrain
    // and circuits declared above them.
    struct World
    {
        Game::Terrain terrain;
        Game::CircuitSubsystem circuits;
        Game::TerrainMesher mesher{&terrain, nullptr, &circuits, nullptr, nullptr, nullptr};
        Game::ChunkLightPass light{terrain};
        Game::ChunkGeometryPass geometry{terrain, mesher};
        std::vector<int> contents;

        World()
        {
            Game::LightingTables::Initialize();
            circuits.WorldCells = &terrain;
            // Nine chunks surround the region, so cells at x 0 or z 0 still have loaded neighbours
            // across the chunk border.
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                {
                    Game::TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                    for (int x = 0; x < 16; ++x)
                        for (int z = 0; z < 16; ++z)
                            for (int y = 0; y <= Floor; ++y)
                                chunk->WriteCellLocal(x, y, z, Stone);
                }
            // The index in the block table is the contents number written into cells, so the index
            // is kept, not the block. Empty table entries are skipped.
            const auto& blocks = Game::BlockRegistry::GetBlocks();
            for (std::size_t i = 0; i < blocks.size(); ++i)
                if (blocks[i] && (dynamic_cast<const Game::CircuitBlockInterface*>(blocks[i]) ||
                                  dynamic_cast<const Game::WireBlockInterface*>(blocks[i])))
                    contents.push_back(static_cast<int>(i));
        }
    };

    // Built on the first call, which must come after InitializeBlocks: the constructor scans the
    // block table, and a global object would find it still unfilled.
    World& TheWorld()
    {
        static World world;
        return world;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BlockFuzz::InitializeBlocks(true);
    World& w = TheWorld();
    if (w.contents.empty())
        return 0;
    // The world outlives an input, so the region is emptied first. Otherwise cells of earlier
    // inputs would remain and a failing input might not fail when run alone.
    for (int x = 0; x < SizeX; ++x)
        for (int y = 1; y <= SizeY; ++y)
            for (int z = 0; z < SizeZ; ++z)
                w.terrain.WriteCellUnchecked(x, Floor + y, z, 0);
    // Five bytes a cell: where, which block (or stone, a support), and 18 bits of data.
    for (size_t i = 0; i + 5 <= size; i += 5)
    {
        const int cell = data[i] % (SizeX * SizeY * SizeZ);
        // Cell 83 gives x = 83 % 6 = 5, y = 10 + 13 % 4 = 11 and z = 83 / 24 = 3. A later record
        // for the same cell overwrites the earlier one.
        const int x = cell % SizeX, y = Floor + 1 + (cell / SizeX) % SizeY, z = cell / (SizeX * SizeY);
        // Bytes 240 to 255 place stone. The remainder needs a list that is not empty, which the
        // early return above ensures.
        const int content = data[i + 1] >= 240 ? Stone : w.contents[data[i + 1] % w.contents.size()];
        // The low byte comes first, and the mask keeps two bits of the third: bytes 01 02 FF make
        // 0xFF0201, stored as 0x30201.
        const int bits = data[i + 2] | (data[i + 3] << 8) | (data[i + 4] << 16);
        w.terrain.WriteCellUnchecked(x, y, z, Game::CellValue::Make(content, 0, bits & 0x3FFFF));
    }

    std::vector<Game::CircuitPath> paths;
    Engine::GrowableList<Game::BlockDropEntry> drops;
    for (int x = 0; x < SizeX; ++x)
        for (int y = Floor + 1; y <= Floor + SizeY; ++y)
            for (int z = 0; z < SizeZ; ++z)
            {
                // Cells left at 0 are asked as well, so the table must have a block for empty
                // cells too.
                const int value = w.terrain.ReadCell(x, y, z);
                Game::BlockType* block = Game::BlockRegistry::Block(value);
                (void)block->GetCollisionBoxes(nullptr, value);
                (void)block->GetInteractionBoxes(nullptr, value);
                (void)block->GetDisplayName(nullptr, value);
                // One list serves every cell, so it is cleared to keep drops from piling up over
                // the region.
                drops.Clear();
                bool debris = false;
                block->CollectDrops(nullptr, value, 0, 10, drops, debris);
                for (int face = 0; face < 6; ++face)
                {
                    (void)block->GetAtlasSlotOfFace(face, value);
                    if (const auto* circuit = dynamic_cast<const Game::CircuitBlockInterface*>(block))
                    {
                        (void)circuit->GetConnectionMask(value);
                        for (int connectorFace = 0; connectorFace < 6; ++connectorFace)
                            (void)circuit->GetConnectorType(nullptr, value, face, connectorFace, x, y, z);
                    }
                    if (const auto* wire = dynamic_cast<const Game::WireBlockInterface*>(block))
                        (void)wire->GetConnectedWireFaces(value, face);
                    // Paths are sought from all six faces of every cell, even where no circuit
                    // stands: 144 x 6 = 864 searches an input.
                    paths.clear();
                    w.circuits.FindPaths(x, y, z, face, paths);
                }
            }
    // The region lies wholly in chunk (0, 0), so only that one is lit and meshed; the others keep
    // their bare stone floor.
    Game::TerrainChunk& chunk = *w.terrain.ChunkAtCoords(0, 0);
    w.light.GenerateChunkSunLightAndHeight(chunk, 15);
    w.geometry.CalculateChunkSliceContentsHashes(chunk);
    w.geometry.GenerateChunkVertices(chunk, 0);
    w.geometry.GenerateChunkVertices(chunk, 1);
    return 0;
}
