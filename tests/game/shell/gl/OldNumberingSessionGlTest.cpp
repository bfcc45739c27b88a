// A world saved before the content renumbering (the fixture of tests/game/worlds, saved by the build
// before the change) opened in the game session with the shipped templates: the chest, the furnaces,
// the switch and button, the memory bank and truth table stand where they stood with their items and
// data, the acacia trunk, the slabs, the stairs and the cabinet are what they were, and so are the
// items in the chest and on the ground.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FileStorage.h"
#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/blocks/circuits/NibbleSequence.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldLimits.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"
#include "tests/support/BuildPaths.h"

namespace OldNumberingSessionGlTests
{
    using namespace Game;

    namespace
    {
        class OldNumberingSessionGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            OldNumberingSessionGlTest() : GameSessionGlFixture(64) {}

            // The world saved before the renumbering, copied into the world folder of the storage path.
            static void CopyFixture(const std::string& directory)
            {
                std::filesystem::path world = Engine::FileStorage::MapPath(directory, true);
                std::filesystem::create_directories(world.parent_path());
                std::filesystem::copy(std::filesystem::path(Tests::SourceDir()) /
                                          "tests/game/worlds/fixtures/OldNumbering",
                                      world, std::filesystem::copy_options::recursive);
            }
        };
    } // namespace

    TEST_F(OldNumberingSessionGlTest, AWorldOfTheFirstNumberingOpensWithEveryBlockAndItem)
    {
        const std::string directory = "data:Worlds/Old";
        CopyFixture(directory);
        Open(directory);
        GameTests::TestCamera camera(0, Engine::Vector3(8, 120, 8), Engine::Vector3(8, 0, 9), Engine::Vector3(0, 1, 0));
        Frames(camera);

        const std::vector<std::string> classes = {"FourFacingCubeBlock",
                                                  "FourFacingModelBlock",
                                                  "LitFurnaceBlock",
                                                  "SwitchBlock",
                                                  "ButtonBlock",
                                                  "MemoryBankBlock",
                                                  "TruthTableBlock",
                                                  "AcaciaWoodBlock",
                                                  "HalfBlock39Slot73Content",
                                                  "HalfBlock40Slot67Content",
                                                  "HalfBlock23Slot21Content",
                                                  "StairBlock23Slot",
                                                  "CabinetBlock",
                                                  "DirtBlock"};
        for (int i = 0; i < static_cast<int>(classes.size()); ++i)
        {
            int value = Terrain().Terrain()->ReadCell(2 + i, 65, 4);
            std::string_view name = BlockRegistry::ClassName(*BlockRegistry::Block(value));
            // The lit furnace has no fuel: it goes out in the first frames.
            if (classes[static_cast<std::size_t>(i)] == "LitFurnaceBlock" && name == "FourFacingModelBlock")
                continue;
            EXPECT_EQ(name, classes[static_cast<std::size_t>(i)]) << "x " << 2 + i;
        }
        // The switch keeps its data.
        EXPECT_EQ(CellValue::Data(Terrain().Terrain()->ReadCell(5, 65, 4)), 1);

        auto* entities = GameSession::Container()->FindSubsystem<BlockEntitiesSubsystem>(true);
        Entities::Entity* chest = entities->GetBlockEntityOwner(Engine::Point3(2, 65, 4));
        ASSERT_NE(chest, nullptr);
        auto& slots = *chest->FindComponent<SlotInventory>(true);
        const std::vector<std::pair<const char*, int>> items = {
            {"FourFacingCubeBlock", 3}, {"HalfBlock23Slot21Content", 10},
            {"AcaciaWoodBlock", 20},    {"ButtonBlock", 2},
            {"CabinetBlock", 1},        {"DirtBlock", 7}};
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
        {
            EXPECT_EQ(BlockRegistry::ClassName(*BlockRegistry::Block(slots.GetSlotValue(i))), items[i].first) << i;
            EXPECT_EQ(slots.GetSlotCount(i), items[i].second) << i;
        }
        EXPECT_NE(entities->GetBlockEntityOwner(Engine::Point3(3, 65, 4)), nullptr) << "the furnace";

        auto* banks = GameSession::Container()->FindSubsystem<NibbleSequenceBehaviourSubsystem>(true);
        NibbleSequence* bank = banks->GetBlockData(Engine::Point3(7, 65, 4));
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->SaveString(false), "0123456789ABCDEF");

        std::vector<std::string> dropped;
        for (const auto& item : GameSession::Container()->FindSubsystem<DroppedItemSubsystem>(true)->DroppedItems())
            dropped.emplace_back(BlockRegistry::ClassName(*BlockRegistry::Block(item->Value)));
        EXPECT_EQ(dropped, (std::vector<std::string>{"FourFacingModelBlock", "TruthTableBlock"}));
    }

    // The two damaged worlds from outside: a time of day offset of -1e308 (the sky's light level became
    // a NaN that indexed a table, and the game crashed) and a creature at y -1e30 (its cell turned into
    // the largest integer and the loops over its box's cells ran over the whole integer range, holding the
    // first frame for good). Both open, run and save; the creature stands at the world's lowest place.
    TEST_F(OldNumberingSessionGlTest, AWorldWithAFarOffsetAndACreatureFarBelowOpensAndRuns)
    {
        const std::string directory = "data:Worlds/Far";
        CopyFixture(directory);
        std::string text = Engine::FileStorage::ReadAllText(directory + "/World.xml");
        auto replace = [&](const std::string& from, const std::string& to)
        {
            std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace(R"(Name="TimeOfDayOffset" Type="double" Value="0")",
                R"(Name="TimeOfDayOffset" Type="double" Value="-1e308")");
        replace("</Entities>", R"(<Entity Id="9" Guid="c311f0a0-5d2e-4b7a-9e61-000000001000" Name="Meadowbuck">)"
                               R"(<Values Name="Body"><Value Name="Position" Type="Vector3" Value="9.5,-1e30,9.5"/>)"
                               R"(</Values></Entity></Entities>)");
        // And a chest that claims two billion slots: the slots took 16 GB before the first frame.
        replace(R"(<Values Name="Chest">)",
                R"(<Values Name="Chest"><Value Name="SlotsCount" Type="int" Value="2000000000"/>)");
        Engine::FileStorage::WriteAllText(directory + "/World.xml", text);

        Open(directory);
        GameTests::TestCamera camera(0, Engine::Vector3(8, 120, 8), Engine::Vector3(8, 0, 9), Engine::Vector3(0, 1, 0));
        KeepClockRunning = true;
        Frames(camera);
        auto* sky = GameSession::Container()->FindSubsystem<SkySubsystem>(true);
        EXPECT_GE(sky->SkyLightValue(), 3);
        EXPECT_LE(sky->SkyLightValue(), 15);
        bool found = false;
        for (const auto& entity : GameSession::Container()->Entities())
            if (entity->Values().Template() && entity->Values().Template()->Name() == "Meadowbuck")
            {
                found = true;
                EXPECT_GE(entity->FindComponent<BodyComponent>(true)->Position().Y, -WorldLimits::MaxCoordinate);
            }
        EXPECT_TRUE(found);
        Entities::Entity* chest =
            GameSession::Container()->FindSubsystem<BlockEntitiesSubsystem>(true)->GetBlockEntityOwner(
                Engine::Point3(2, 65, 4));
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->FindComponent<SlotInventory>(true)->SlotsCount(), WorldLimits::MaxSlots);
        EXPECT_EQ(chest->FindComponent<SlotInventory>(true)->GetSlotCount(1), 10);
        GameSession::SaveWorld(true, false);
        EXPECT_FALSE(GameSession::LastSaveFailed());
    }
} // namespace OldNumberingSessionGlTests
