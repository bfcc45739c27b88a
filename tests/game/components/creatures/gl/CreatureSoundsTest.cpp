#include <cmath>

#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace CreatureSoundsTests
{
    namespace
    {
        // A whole creature whose voice has kinds 2, 5 and 7 named, kind 4 not.
        std::string CreatureTemplate()
        {
            return GameTests::CreatureTemplate("Singer", 0x300, "Game::CreatureHub",
                                               {{"SoundName1", "Audio/Creatures/Call"},
                                                {"SoundName2", "Audio/Creatures/Grunt"},
                                                {"SoundName5", "Audio/Creatures/Sniff"},
                                                {"SoundName6", "Audio/Creatures/Yelp"},
                                                {"SoundName7", "Audio/Creatures/Huff"},
                                                {"AlternateChance", "0.5"}});
        }

        class CreatureSoundsTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override { return CreatureTemplate(); }
        };
    } // namespace

    TEST_F(CreatureSoundsTest, KindsAreSpacedInGameTimeByTheirOwnTimers)
    {
        auto entity = GameTests::CreateEntity(*world, "Singer");
        auto* hub = entity->FindComponent<Game::CreatureHub>(true);
        auto* sounds = entity->FindComponent<Game::CreatureSoundsComponent>(true);
        Game::BodyComponent& body = AddBody("Crate", Engine::Vector3(0.5f, 5.0f, 0.5f));
        hub->Body(&body);
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        auto names = [&]
        {
            std::vector<std::string> result;
            for (const auto& queued : audio->QueuedSounds())
                result.push_back(queued.Name);
            return result;
        };

        Step();
        sounds->PlaySound2();
        sounds->PlaySound2();
        sounds->PlaySound5();
        // No name: never plays and leaves the shared timer alone.
        sounds->PlaySound4();
        EXPECT_EQ(names(), (std::vector<std::string>{"Audio/Creatures/Grunt", "Audio/Creatures/Sniff"}));

        // Less than a second after the last sound of the shared kinds: quiet; then it plays.
        Steps(59);
        sounds->PlaySound7();
        Steps(2);
        sounds->PlaySound7();
        sounds->PlaySound6();
        EXPECT_EQ(names().size(), 4u);
        EXPECT_EQ(names()[2], "Audio/Creatures/Huff");

        // A long pause waits 12 seconds after the last sound of the shared kinds.
        Steps(120);
        sounds->PlaySound1(true);
        EXPECT_EQ(names().size(), 4u);
        Steps(700);
        sounds->PlaySound1(true);
        EXPECT_EQ(names().back(), "Audio/Creatures/Call");
        // Positioned at the creature, with a pitch within a tenth of an octave.
        EXPECT_LE(std::abs(audio->QueuedSounds().back().Pitch), 0.1f);
    }

    TEST(BlockEntityComponent, CoordinatesSurviveSavingAndLoading)
    {
        Game::BlockEntityComponent saved, loaded;
        saved.Coordinates(Engine::Point3(-17, 3, -2000000));
        Entities::ValueTree values;
        Entities::EntityIdIndex ids;
        saved.Save(values, ids);
        Entities::IdEntityIndex entities;
        loaded.Load(values, entities);
        EXPECT_EQ(loaded.Coordinates(), Engine::Point3(-17, 3, -2000000));
    }
} // namespace CreatureSoundsTests
