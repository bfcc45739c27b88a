// A creature that works the cell in front of it: one with an interaction rate, standing with its eyes
// against a closed door, swings it open within a couple of seconds in the modes that keep the rate, and
// leaves it shut in the gentle and normal modes (which drop the rate) and once it is dead; and the
// shipped creatures that nose doors and gates open.

#include <map>
#include <string>
#include <vector>

#include "entity/Entity.h"
#include "game/blocks/Contents.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/ShippedTemplates.h"

namespace CreatureInteractionTests
{
    using Engine::Vector3;
    using Game::CellValue;

    namespace
    {
        constexpr int Y = 5;

        class CreatureInteractionTest : public GameTests::CreatureWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = CreatureWorldTest::Subsystems();
                names.push_back("DoorBehaviourSubsystem");
                return names;
            }

            // A creature that stands still with a miner that interacts at every test (rate 1): what it
            // does each second is decided by where it looks, not by chance. And the shipped creatures that
            // carry a miner.
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureWithComponents(
                           "Pusher", 0x500,
                           {{"Game::MinerComponent",
                             {{"MeleePower", "float", "1"}, {"AutoInteractRate", "float", "1"}}}},
                           {{"BoxSize", "0.6, 1, 0.6"}}) +
                       GameTests::ShippedEntityTemplates(MinerCarriers());
            }

            static std::vector<std::string> MinerCarriers()
            {
                return {"Tuskpig", "Marshox", "Mossbear", "Greyprowler", "Duneprowler",
                        "Sootcat", "Tuftcat", "Floebear", "Mudhog"};
            }

            // Either half: the push opens the half it met, and the terrain's round of notices (not run
            // here) would carry it to the other.
            bool DoorOpen() const
            {
                return ((CellValue::Data(terrain->ReadCell(0, Y, -1)) |
                         CellValue::Data(terrain->ReadCell(0, Y + 1, -1))) &
                        4) != 0;
            }
        };
    } // namespace

    TEST_F(CreatureInteractionTest, ACreatureOpensTheDoorInFrontOfItInTheModesThatKeepItsRate)
    {
        // A plank door in (0, 5..6, -1) whose panel lies on its +Z side, facing the creature at (0.5, 5, 0.5)
        // that looks along -Z: its eyes are 0.25 from the panel, so every try of the spread meets it.
        const int door = CellValue::Make(Game::Contents::PlankDoor, 0, 0);
        terrainSubsystem->ChangeCell(0, Y, -1, door);
        ASSERT_EQ(terrain->ReadCell(0, Y + 1, -1), door);

        struct Case
        {
            Game::GameMode Mode;
            bool Dead;
            bool Opens;
        };
        for (const Case& c : {Case{Game::GameMode::Harsh, false, true}, Case{Game::GameMode::Gentle, false, false},
                              Case{Game::GameMode::Creative, false, true}, Case{Game::GameMode::Normal, false, false},
                              Case{Game::GameMode::Hard, true, false}, Case{Game::GameMode::Hard, false, true}})
        {
            const std::string what = "mode " + std::to_string(static_cast<int>(c.Mode)) + (c.Dead ? " dead" : "");
            terrainSubsystem->ChangeCell(0, Y, -1, door);
            terrainSubsystem->ChangeCell(0, Y + 1, -1, door);
            ASSERT_FALSE(DoorOpen()) << what;
            worldInfo->WorldSettings->GameMode = c.Mode;
            Game::CreatureHub& pusher = AddCreature("Pusher", Vector3(0.5f, Y, 0.5f));
            auto* miner = pusher.Entity()->FindComponent<Game::MinerComponent>(true);
            EXPECT_EQ(miner->AutoInteractRate(), c.Opens || c.Dead ? 1.0f : 0.0f) << what;
            if (c.Dead)
                pusher.Entity()->FindComponent<Game::HealthComponent>(true)->Health(0.0f);

            // The test comes once a game second: three seconds are plenty, and the first opening is kept
            // (a second one would swing the door back).
            int frames = 0;
            while (frames < 180 && !DoorOpen())
            {
                Tick();
                ++frames;
            }
            EXPECT_EQ(DoorOpen(), c.Opens) << what;
            if (c.Opens)
            {
                EXPECT_LE(frames, 62) << what;
                EXPECT_GT(miner->SwingPhase(), 0.0f) << what << ": the arm swings with the push";
            }
            ASSERT_NE(world->RemoveEntity(*pusher.Entity(), true), nullptr) << what;
        }
    }

    TEST_F(CreatureInteractionTest, BearsAndHogsAsShippedNoseThingsNowAndThenWhereTheModeAllowsIt)
    {
        // Bears push at doors about once in twenty seconds, hogs at gates about once in thirty; the
        // hunting cats and prowlers and the ox leave them alone. The gentle and normal modes drop it all.
        const std::map<std::string, float> rates{
            {"Mossbear", 0.05f}, {"Floebear", 0.05f}, {"Tuskpig", 0.03f}, {"Mudhog", 0.03f}};
        for (Game::GameMode mode : {Game::GameMode::Harsh, Game::GameMode::Normal, Game::GameMode::Gentle,
                                    Game::GameMode::Hard, Game::GameMode::Checkpoint})
        {
            worldInfo->WorldSettings->GameMode = mode;
            const bool kept = mode != Game::GameMode::Normal && mode != Game::GameMode::Gentle;
            for (const std::string& name : MinerCarriers())
            {
                Game::CreatureHub& creature = AddCreature(name, Vector3(8.5f, Y, 8.5f));
                auto* miner = creature.Entity()->FindComponent<Game::MinerComponent>(true);
                auto rate = rates.find(name);
                EXPECT_FLOAT_EQ(miner->AutoInteractRate(), kept && rate != rates.end() ? rate->second : 0.0f)
                    << name << " in mode " << static_cast<int>(mode);
                ASSERT_NE(world->RemoveEntity(*creature.Entity(), true), nullptr) << name;
            }
        }
    }
} // namespace CreatureInteractionTests
