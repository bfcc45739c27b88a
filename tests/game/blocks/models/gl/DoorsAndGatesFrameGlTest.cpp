// The doors and gates placed the way a player places them on a row of stone slabs in a flat world
// with the door and gate handlers (the door handler adds each door's upper half), drawn through the terrain
// renderer: each shows, and each kind looks unlike the others. The frame is saved as
// doors_and_gates.png in the working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/blocks/BlockFrameGlTest.h"
#include "tests/game/blocks/FrameMosaic.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace DoorsAndGatesFrameGlTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 112;
        const Color SkyColor(120, 170, 230, 255);
        constexpr int FloorY = 120;
        constexpr int Granite = 3;

        class DoorsAndGatesFrameGlTest : public GameTests::BlockFrameGlTest
        {
        protected:
            DoorsAndGatesFrameGlTest() : BlockFrameGlTest(Size, SkyColor) {}

            void SetUp() override
            {
                BlockFrameGlTest::SetUp();
                // A flat world of every subsystem and the handlers of the circuits, doors and gates.
                Game::WorldSettings settings;
                settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatContinent;
                auto info = std::make_shared<Entities::ValueTree>();
                settings.Save(*info, false);
                Entities::ValueTree overrides;
                overrides.SetValue("WorldInfoSubsystem", info);
                auto names = GameTests::AllWorldSubsystems();
                names.insert(names.end(),
                             {"CircuitBlocksBehaviourSubsystem", "DoorBehaviourSubsystem", "GateBehaviourSubsystem"});
                world = GameTests::BuildWorld(names, "data:Worlds/DoorsAndGates", "", &overrides);
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                GameTests::PlainSky(*world->FindSubsystem<Game::SkySubsystem>(true), SkyColor);
            }

            // Places the item on top of the slab cell as a player looking along the yaw does, then sets
            // data bits (the open bit) in both halves as the handler would.
            void PlaceOn(int x, int y, int z, int item, float yaw, int setData)
            {
                BlockType& block = *BlockRegistry::Block(item);
                TerrainRaycastHit hit;
                hit.CellFace = CellFace{x, y, z, 4};
                CircuitBlockTests::Placer placer(yaw);
                BlockPlacement placement = block.GetPlacement(terrainSubsystem, &placer.miner, item, hit);
                ASSERT_NE(placement.Value, 0);
                const int value = CellValue::WithData(placement.Value, CellValue::Data(placement.Value) | setData);
                terrainSubsystem->ChangeCell(x, y + 1, z, value);
            }
        };

        struct Piece
        {
            int Item;
            int SetData = 0;
        };

        constexpr float Pi = 3.14159265f;
    } // namespace

    TEST_F(DoorsAndGatesFrameGlTest, EachDoorAndGateShowsAndLooksUnlikeTheOthers)
    {
        const std::vector<Piece> pieces{
            {CellValue::Make(HingedDoorABlock::Index, 0, 0)},
            {CellValue::Make(HingedDoorABlock::Index, 0, 0), 4},
            {CellValue::Make(HingedDoorBBlock::Index, 0, 0)},
            {CellValue::Make(HingedDoorBBlock::Index, 0, 0), 4},
            {CellValue::Make(HingedDoorCBlock::Index, 0, 0)},
            {CellValue::Make(HingedPanelABlock::Index, 0, 0)},
            {CellValue::Make(HingedPanelABlock::Index, 0, 0), 4},
            {CellValue::Make(HingedPanelABlock::Index, 0, HingedPanelBlockBase::SetColour(0, 12))},
            {CellValue::Make(HingedPanelBBlock::Index, 0, 0)},
            {CellValue::Make(HingedPanelBBlock::Index, 0, 0), 4},
        };
        // Slabs of granite in a row along +x, two cells apart; each piece stands on one, placed by a
        // player looking along +Z (towards the row), so its front faces the camera.
        const int z = 8, x0 = 2;
        const int count = static_cast<int>(pieces.size());
        const int x1 = x0 + 2 * count;
        GameTests::TestCamera camera(0, Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), 1.0f, 1.0f);
        auto lookAt = [&](int x)
        {
            camera.Look(Vector3(x + 1.9f, FloorY + 2.6f, z - 2.6f), Vector3(x + 0.5f, FloorY + 1.6f, z + 0.5f),
                        Vector3(0, 1, 0));
        };
        lookAt((x0 + x1) / 2);
        FramesUntilMeshed(camera, x0, z, x1, z, 60);
        lookAt(x1);
        terrainSubsystem->ChangeCell(x1, FloorY, z, Granite);
        FramesUntilMeshed(camera, x0, z, x1, z, 4);
        Frame(camera);
        const auto bare = Frame(camera);

        for (int i = 0; i < count; ++i)
        {
            const int x = x0 + 2 * i;
            terrainSubsystem->ChangeCell(x, FloorY, z, Granite);
            PlaceOn(x, FloorY, z, pieces[static_cast<std::size_t>(i)].Item, Pi,
                    pieces[static_cast<std::size_t>(i)].SetData);
        }
        FramesUntilMeshed(camera, x0, z, x1, z, 8);
        // The handler gave every door its upper half, open or closed like the lower one.
        for (int i = 0; i < count; ++i)
        {
            const int x = x0 + 2 * i;
            const int lower = terrainSubsystem->Terrain()->ReadCell(x, FloorY + 1, z);
            if (dynamic_cast<HingedDoorBlockBase*>(BlockRegistry::Block(lower)))
            {
                EXPECT_EQ(CellValue::WithLight(terrainSubsystem->Terrain()->ReadCell(x, FloorY + 2, z), 0),
                          CellValue::WithLight(lower, 0))
                    << "piece " << i;
            }
        }
        std::vector<std::shared_ptr<Engine::Image>> shots;
        for (int i = 0; i < count; ++i)
        {
            lookAt(x0 + 2 * i);
            Frame(camera);
            shots.push_back(Frame(camera));
        }

        // Mosaic of the shots, five to a row.
        SaveMosaic(shots, Size, 5, "doors_and_gates.png");

        auto differing = [](const Engine::Image& a, const Engine::Image& b) { return DifferingPixels(a, b, Size); };
        // Each piece changes its slab's picture; every two pieces differ (open from closed, one kind from
        // another, the painted gate from the plain one).
        for (int i = 0; i < count; ++i)
        {
            EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *bare), Size * Size / 50) << "piece " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *shots[static_cast<std::size_t>(j)]), 50)
                    << "pieces " << j << " and " << i;
        }
    }
} // namespace DoorsAndGatesFrameGlTests
