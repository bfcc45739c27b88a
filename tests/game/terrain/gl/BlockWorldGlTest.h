#pragma once

// The fixture of the tests that build small scenes of blocks in a generated world: the world with
// a clear sky light, frames until the scene's chunks are meshed, and the triangles one cell emits.

#include <memory>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Point3.h"
#include "engine/media/data/Image.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/WorldGlTest.h"

namespace GameTests
{
    class BlockWorldGlTest : public WorldGlTest
    {
    protected:
        static constexpr int Width = 384;
        static constexpr int Height = 288;
        static constexpr Engine::Color SkyColor{120, 170, 230, 255};

        void SetUp() override
        {
            WorldGlTest::SetUp();
            target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
            OpenWorld("data:Worlds/Models");
            PlainSky(*world->FindSubsystem<Game::SkySubsystem>(true), SkyColor);
        }

        void TearDown() override
        {
            CloseWorld();
            target->Dispose();
            WorldGlTest::TearDown();
        }

        std::shared_ptr<Engine::Image> Frame(Game::Camera& camera) { return TerrainFrame(camera, target, SkyColor); }

        // Frames until the chunks of the cells from (x0, z0) to (x1, z1) have the geometry of their
        // current cells, then two seconds more for the fade-in, in frames of a tenth of a second (the
        // game clock's longest step), of which only the last is drawn and read back.
        std::shared_ptr<Engine::Image> FramesUntilMeshed(Game::Camera& camera, int x0, int z0, int x1, int z1)
        {
            for (int frame = 0; frame < 3000; ++frame)
            {
                TerrainStep(camera);
                bool complete = true;
                for (int x : {x0, x1})
                    for (int z : {z0, z1})
                    {
                        Game::TerrainChunk* chunk = terrain->ChunkAtCell(x, z);
                        complete = complete && chunk && chunk->State >= 9;
                    }
                if (frame > 10 && complete)
                {
                    for (int more = 1; more < 20; ++more)
                        TerrainStep(camera, 0.1f);
                    return TerrainFrame(camera, target, SkyColor, 0.1f);
                }
            }
            ADD_FAILURE() << "the chunk never completed";
            return Frame(camera);
        }

        // The triangles the cell's block emits with the neighbours it has now, per subset.
        std::vector<int> Emitted(int x, int y, int z)
        {
            Game::TerrainGeometry geometry;
            int value = terrain->ReadCell(x, y, z);
            Game::BlockRegistry::Block(value)->EmitTerrainGeometry(*terrainSubsystem->Mesher(), geometry, value, x, y,
                                                                   z);
            std::vector<int> triangles;
            for (const auto& subset : geometry.Subsets)
                triangles.push_back(subset->Indices->Count() / 3);
            return triangles;
        }

        int Opaque(int x, int y, int z) { return Emitted(x, y, z)[4]; }

        void Set(int x, int y, int z, int value) { terrainSubsystem->ChangeCell(x, y, z, value); }

        // Where a scene goes: (x, z) of gentle land near the origin, y four cells above its highest
        // ground, so that a floor laid there hangs in the air.
        Engine::Point3 SceneOrigin()
        {
            GentleLand land = FindGentleLand(*terrainSubsystem->ContentGenerator(), -16, 16, -16, 16);
            EXPECT_LT(land.Highest, 1000.0f) << "no gentle land";
            return Engine::Point3(land.X, static_cast<int>(land.Highest) + 4, land.Z);
        }

        // Every cell from (x0, z0) to (x1, z1) at height y.
        void Floor(int x0, int z0, int x1, int z1, int y, int value)
        {
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z)
                    Set(x, y, z, value);
        }

        std::shared_ptr<Engine::RenderTarget> target;
    };
} // namespace GameTests
