#pragma once

#include <memory>
#include <string>

#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace BlockTests
{
    // Registers the content package the build made (once per process).
    void AddShippedContent();
    // The shipped property table's text.
    std::string ShippedProperties();
    // The game's block table with the shipped properties; Initialize of every block when asked (in
    // the tests' GL context, which the model blocks need).
    void LoadShippedBlocks(bool initialize = true);

    // The shipped table shared by the tests of a suite: Load in SetUpTestSuite, ExpectUnchanged in
    // TearDown. A test that changed a field of a block of the table (or replaced the table) fails
    // there, and the table is loaded anew for the next test, so that what one test leaves behind
    // never reaches another, whatever their order.
    class SharedShippedBlocks
    {
    public:
        static void Load(bool initialize = true);
        static void ExpectUnchanged();
        // The reflected fields of every block of the table and the table's version, as text.
        static std::string Fingerprint();
    };

    // 3 x 3 chunks of empty cells at full light around the origin chunk, with a mesher over them,
    // for meshing cells of the loaded block table one at a time.
    class MeshedCells
    {
    public:
        MeshedCells();

        void Set(int x, int y, int z, int value);
        // The geometry the block of the cell emits with its neighbours as they are, in a new geometry.
        std::unique_ptr<Game::TerrainGeometry> Emit(int x, int y, int z);

        Game::Terrain Terrain;
        Game::TerrainMesher Mesher{&Terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
    };
} // namespace BlockTests
