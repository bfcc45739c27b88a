/*
 * Checks when a creature's sounds reach the audio queue, and that a block entity's coordinates
 * come back unchanged from a value tree. The sound test builds an entity from an XML template,
 * gives its hub a body, then alternates between advancing the world and calling the sound
 * component directly. Its evidence is the list of names queued in the audio subsystem. That list
 * keeps growing through the test, so every expectation depends on the calls and waits before it.
 */
#include <cmath>

#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/CreatureHub.h"
#include "game/components/CreatureSoundsComponent.h"
#include "game/subsystems/AudioSubsystem.h"
#include "tests/game/components/gl/BodyTestWorld.h"

namespace
{
    // A creature with a body, a hub and a voice: kinds 2, 5 and 7 have names, kind 4 has none.
    std::string CreatureTemplate()
    {
        return R"(<EntityTemplate Name="Singer" Guid="00000000-0000-0000-0000-000000000301">
          <ComponentTemplate Name="Hub" Guid="00000000-0000-0000-0000-000000000302">
            <Parameter Name="TypeName" Value="Game::CreatureHub" Type="string"/>
            <Parameter Name="Optional" Value="false" Type="bool"/>
            <Parameter Name="Order" Value="1" Type="int"/>
          </ComponentTemplate>
          <ComponentTemplate Name="Sounds" Guid="00000000-0000-0000-0000-000000000303">
            <Parameter Name="TypeName" Value="Game::CreatureSoundsComponent" Type="string"/>
            <Parameter Name="Optional" Value="false" Type="bool"/>
            <Parameter Name="Order" Value="2" Type="int"/>
            <Parameter Name="SoundName1" Value="Audio/Creatures/Call" Type="string"/>
            <Parameter Name="SoundName1b" Value="" Type="string"/>
            <Parameter Name="SoundName2" Value="Audio/Creatures/Grunt" Type="string"/>
            <Parameter Name="SoundName3" Value="Audio/Creatures/Pain" Type="string"/>
            <Parameter Name="SoundName4" Value="" Type="string"/>
            <Parameter Name="SoundName5" Value="Audio/Creatures/Sniff" Type="string"/>
            <Parameter Name="SoundName6" Value="Audio/Creatures/Yelp" Type="string"/>
            <Parameter Name="SoundName7" Value="Audio/Creatures/Huff" Type="string"/>
            <Parameter Name="Range1" Value="8" Type="float"/>
            <Parameter Name="Range1b" Value="8" Type="float"/>
            <Parameter Name="AlternateChance" Value="0.5" Type="float"/>
            <Parameter Name="Range2" Value="6" Type="float"/>
            <Parameter Name="Range3" Value="6" Type="float"/>
            <Parameter Name="Range4" Value="6" Type="float"/>
            <Parameter Name="Range5" Value="6" Type="float"/>
            <Parameter Name="Range6" Value="6" Type="float"/>
            <Parameter Name="Range7" Value="6" Type="float"/>
          </ComponentTemplate>
        </EntityTemplate>)";
    }

    class CreatureSoundsTest : public GameTests::BodyWorldTest
    {
    protected:
        // CreateEntity finds a template by name, so "Singer" in the test must match the Name
        // attribute in this text.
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
    // Reads the queue anew at each call, so the same lambda serves before and after a wait.
    // Indices follow the order of queueing.
    auto names = [&] {
        std::vector<std::string> result;
        for (const auto& queued : audio->QueuedSounds())
            result.push_back(queued.Name);
        return result;
    };

    Step();
    // These four calls fall in one step. Kind 2's own timer drops the second grunt, while kind 5
    // still plays because it waits on a different timer: two names from four calls.
    sounds->PlaySound2();
    sounds->PlaySound2();
    sounds->PlaySound5();
    // No name: never plays and leaves the shared timer alone.
    sounds->PlaySound4();
    EXPECT_EQ(names(), (std::vector<std::string>{"Audio/Creatures/Grunt", "Audio/Creatures/Sniff"}));

    // Less than a second after the last sound of the shared kinds: quiet; then it plays.
    Steps(59);
    sounds->PlaySound7();
    // Now 59 + 2 = 61 steps have passed since the sniff. Kind 6 then plays in the same step as
    // kind 7, so the queue grows from two names to four.
    Steps(2);
    sounds->PlaySound7();
    sounds->PlaySound6();
    EXPECT_EQ(names().size(), 4u);
    EXPECT_EQ(names()[2], "Audio/Creatures/Huff");

    // A long pause waits 12 seconds after the last sound of the shared kinds.
    Steps(120);
    sounds->PlaySound1(true);
    EXPECT_EQ(names().size(), 4u);
    // 120 steps were enough for the ordinary gap of a second but not for the long pause; 120 + 700
    // = 820 exceed it.
    Steps(700);
    sounds->PlaySound1(true);
    EXPECT_EQ(names().back(), "Audio/Creatures/Call");
    // Positioned at the creature, with a pitch within a tenth of an octave.
    EXPECT_LE(std::abs(audio->QueuedSounds().back().Pitch), 0.1f);
}

TEST(BlockEntityComponent, CoordinatesSurviveSavingAndLoading)
{
    Game::BlockEntityComponent saved, loaded;
    // Negative values, one of them far outside the 16 bit range. The two components share only the
    // value tree, so equal coordinates must have travelled through it.
    saved.Coordinates(Engine::Point3(-17, 3, -2000000));
    Entities::ValueTree values;
    Entities::EntityIdIndex ids;
    saved.Save(values, ids);
    Entities::IdEntityIndex entities;
    loaded.Load(values, entities);
    EXPECT_EQ(loaded.Coordinates(), Engine::Point3(-17, 3, -2000000));
}
