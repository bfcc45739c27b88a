// Old boards in a whole game session of the shipped templates: under a marker stone, a strip of two
// boards lies beneath a cover of dirt; digging the cover away lets the boards fall apart, and a
// strip that spills leaves its loot and sparks lying loose where it was.

#include <gtest/gtest.h>

#include <string>

#include "game/blocks/models/RandomTiltModelBlock.h"
#include "game/subsystems/blocks/containers/LootBlockBehaviourSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"

namespace LootSessionGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int Boards = LootBlockBehaviourSubsystem::BoardsContent;
        constexpr int Dirt = 2;

        class LootSessionGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            LootSessionGlTest() : GameSessionGlFixture(256) { KeepClockRunning = true; }

            int Ground()
            {
                int y = 254;
                while (y > 0 && Terrain().Terrain()->ReadCellContent(8, y, 8) == 0)
                    --y;
                return y;
            }

            // The session's frame with the loose items drawn over the terrain.
            std::shared_ptr<Engine::Image> FrameWithItems(Game::Camera& camera, DroppedItemSubsystem& items)
            {
                Frame(camera);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Engine::Color(120, 170, 230, 255), 1.0f);
                Terrain().Draw(camera, 0);
                for (int order : items.DrawOrders())
                    items.Draw(camera, order);
                Terrain().Draw(camera, 100);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }
        };
    } // namespace

    TEST_F(LootSessionGlTest, DiggingTheCoverOffBuriedBoardsLetsThemFallApartAndSpillTheirLoot)
    {
        std::string directory = NewFlatWorld("Treasure", "boards", GameMode::Creative);
        Open(directory);
        GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        Frames(camera);
        auto& loot = *GameSession::Container()->FindSubsystem<LootBlockBehaviourSubsystem>(true);
        auto& items = *GameSession::Container()->FindSubsystem<DroppedItemSubsystem>(true);
        loot.Random() = Engine::RandomGenerator(5);
        const int g = Ground();

        // Strips along x at z = 4, 6, 8, ...: the marker over the head, two boards under a dirt cover.
        int spilledZ = -1;
        for (int z = 4; z <= 14 && spilledZ < 0; z += 2)
        {
            for (int x = 7; x <= 8; ++x)
            {
                Terrain().ChangeCell(x, g - 1, z, CellValue::Make(Boards, 0, 0));
                Terrain().ChangeCell(x, g, z, CellValue::Make(Dirt, 0, 0));
            }
            Terrain().ChangeCell(7, g + 1, z, CellValue::Make(RandomTiltModelBlock::Index, 0, 1));
            Frame(camera);
            ASSERT_EQ(Terrain().Terrain()->ReadCellContent(7, g - 1, z), Boards);
            const std::size_t before = items.DroppedItems().size();
            // The cover over the tail is dug away: both boards go, the second for the first's empty cell.
            Terrain().ChangeCell(8, g, z, 0);
            for (int i = 0; i < 3; ++i)
                Frame(camera);
            EXPECT_EQ(Terrain().Terrain()->ReadCellContent(8, g - 1, z), 0) << z;
            EXPECT_EQ(Terrain().Terrain()->ReadCellContent(7, g - 1, z), 0) << z;
            if (items.DroppedItems().size() > before)
                spilledZ = z;
        }
        ASSERT_GE(spilledZ, 0) << "no strip spilled";
        int sparks = 0;
        for (const auto& item : items.DroppedItems())
        {
            EXPECT_LT(Vector3::Distance(item->Position, Vector3(8.0f, static_cast<float>(g - 1) + 0.5f,
                                                                static_cast<float>(spilledZ) + 0.5f)),
                      3.0f);
            sparks += CellValue::Content(item->Value) == LootBlockBehaviourSubsystem::SparkContent ? 1 : 0;
        }
        EXPECT_GE(sparks, 3);

        // From above the dug cell, looking down into the hole the boards left.
        const float y = static_cast<float>(g);
        const float z = static_cast<float>(spilledZ) + 0.5f;
        camera.Look(Vector3(8.5f, y + 2.5f, z), Vector3(8.5f, y - 1.0f, z), Vector3(0, 0, 1));
        std::shared_ptr<Engine::Image> picture;
        for (int i = 0; i < 30; ++i)
            picture = FrameWithItems(camera, items);
        SavePng(picture, "loot_spilled.png");
    }
} // namespace LootSessionGlTests
