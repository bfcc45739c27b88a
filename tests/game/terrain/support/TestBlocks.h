#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game::Testing
{
    // A block whose terrain geometry is whatever the test asks for: nothing, an opaque cube, or a
    // custom emit.
    class TestBlock : public BlockType
    {
    public:
        using Emitter = std::function<void(const TestBlock&, TerrainMesher&, TerrainGeometry&, int, int, int, int)>;

        Emitter Emit;

        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override
        {
            if (Emit)
                Emit(*this, generator, geometry, value, x, y, z);
        }
        void DrawAsItem(Engine::BatchRenderer3D&, int, Engine::Color, float, const Engine::Matrix&,
                        const BlockDrawContext*) const override
        {
        }

        static Emitter OpaqueCube()
        {
            return [](const TestBlock& block, TerrainMesher& mesher, TerrainGeometry& geometry, int value, int x, int y,
                      int z)
            { mesher.GenerateCubeVertices(block, value, x, y, z, Engine::Color::White, geometry.OpaqueSubsetsByFace); };
        }
    };

    // Installs a block table for one test: content 0 is transparent empty space, every other index
    // answers it too until a test adds a block there. The lookup is emptied again at the end.
    class TestBlockTable : public BlockRegistry
    {
    public:
        TestBlockTable()
        {
            auto air = std::make_unique<TestBlock>();
            air->IsTransparent = true;
            air->IsCollidable = false;
            blockLookup.fill(air.get());
            blocks.push_back(std::move(air));
        }
        ~TestBlockTable() { blockLookup.fill(nullptr); }
        TestBlockTable(const TestBlockTable&) = delete;
        TestBlockTable& operator=(const TestBlockTable&) = delete;

        TestBlock& Air() { return *blocks.front(); }

        // A new block at the content index (an opaque cube unless changed).
        template <typename T = TestBlock> T& Add(int content)
        {
            auto block = std::make_unique<T>();
            T& result = *block;
            block->BlockIndex = content;
            block->Emit = TestBlock::OpaqueCube();
            blockLookup[static_cast<std::size_t>(content)] = block.get();
            blocks.push_back(std::move(block));
            return result;
        }

    private:
        std::vector<std::unique_ptr<TestBlock>> blocks;
    };
}
