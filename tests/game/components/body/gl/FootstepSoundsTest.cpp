// What a creature walks on, as the block sounds hear it: water when wading deep enough, what it
// climbs, else the cell at its feet or the block it stands on; and the creature's own step table
// before the world's.

#include <optional>

#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace FootstepSoundsTests
{
    namespace
    {
        using GameTests::Granite;
        constexpr int Dirt = 2;
        constexpr int Water = 18;
        constexpr int Magma = 92;

        // A whole creature whose voice lists its own step on stone.
        std::string StepperTemplate()
        {
            return GameTests::WithOwnFootstep(GameTests::CreatureTemplate("Stepper", 0x400), 0x420, "Stone",
                                              "Audio/Creatures/Step");
        }

        class FootstepSoundsTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override { return StepperTemplate(); }
        };
    } // namespace

    TEST_F(FootstepSoundsTest, TheGroundUnderFootGivesTheMaterialWaterFirst)
    {
        auto entity = GameTests::CreateEntity(*world, "Stepper");
        world->AddEntity(entity);
        auto* hub = entity->FindComponent<Game::CreatureHub>(true);
        Game::BodyComponent& body = AddBody("Walker", Engine::Vector3(0.5f, 5.0f, 0.5f));
        hub->Body(&body);
        auto* sounds = world->FindSubsystem<Game::BlockSoundSubsystem>(true);
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);

        // In the air above granite: the stood-on block gives the material.
        body.StandingOnValue(Game::CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(sounds->GetFootstepSoundMaterial(*hub), "Stone");
        // A cell with a material of its own at the feet wins over the block below.
        terrain->WriteCellUnchecked(0, 5, 0, Game::CellValue::Make(Dirt, 0, 0));
        EXPECT_EQ(sounds->GetFootstepSoundMaterial(*hub), "Dirt");
        terrain->WriteCellUnchecked(0, 5, 0, 0);

        struct Case
        {
            int Fluid;
            float Depth;
            const char* Material;
        };
        for (Case c : {Case{Water, 0.5f, "Water"}, Case{Water, 0.2f, "Stone"}, Case{Magma, 0.5f, "Stone"}})
        {
            body.ImmersionFluidBlock(Game::BlockRegistry::Block(c.Fluid));
            body.ImmersionDepth(c.Depth);
            EXPECT_EQ(sounds->GetFootstepSoundMaterial(*hub), c.Material) << c.Fluid << " " << c.Depth;
        }
        body.ImmersionDepth(0.0f);

        // The creature's own step on stone; on dirt neither it nor this world's (empty) table has one.
        std::size_t before = audio->QueuedSounds().size();
        EXPECT_TRUE(sounds->PlayFootstepSound(*hub, 2.0f));
        ASSERT_EQ(audio->QueuedSounds().size(), before + 1);
        EXPECT_EQ(audio->QueuedSounds().back().Name, "Audio/Creatures/Step");
        body.StandingOnValue(Game::CellValue::Make(Dirt, 0, 0));
        EXPECT_FALSE(sounds->PlayFootstepSound(*hub, 2.0f));
        EXPECT_EQ(audio->QueuedSounds().size(), before + 1);
        // No material at all: silence.
        body.StandingOnValue(std::nullopt);
        EXPECT_EQ(sounds->GetFootstepSoundMaterial(*hub), "");
        EXPECT_FALSE(sounds->PlayFootstepSound(*hub, 1.0f));
    }

    TEST_F(FootstepSoundsTest, AClimbersStepsAreOnWhatItClimbs)
    {
        auto entity = GameTests::CreateEntity(*world, "Stepper");
        world->AddEntity(entity);
        auto* hub = entity->FindComponent<Game::CreatureHub>(true);
        Game::BodyComponent& body = AddBody("Walker", Engine::Vector3(0.5f, 5.0f, 0.5f));
        hub->Body(&body);
        body.StandingOnValue(Game::CellValue::Make(Granite, 0, 0));
        auto* sounds = world->FindSubsystem<Game::BlockSoundSubsystem>(true);
        Game::BodyMotionComponent* motion = hub->BodyMotion();
        ASSERT_NE(motion, nullptr);
        struct Case
        {
            std::optional<int> Climbed;
            const char* Material;
        };
        const Case cases[] = {
            {Game::CellValue::Make(Game::BlockSoundSubsystem::LadderContent, 0, 0x4000), "Ladder"},
            {Game::CellValue::Make(Game::BlockSoundSubsystem::LadderContent + 1, 0, 0), "Climbing"},
            {std::nullopt, "Stone"},
        };
        for (const Case& c : cases)
        {
            motion->LadderValue(c.Climbed);
            EXPECT_EQ(sounds->GetFootstepSoundMaterial(*hub), c.Material);
        }
        // Wading deep in water splashes even on a ladder.
        motion->LadderValue(cases[0].Climbed);
        body.ImmersionFluidBlock(Game::BlockRegistry::Block(Water));
        body.ImmersionDepth(0.5f);
        EXPECT_EQ(sounds->GetFootstepSoundMaterial(*hub), "Water");
    }
} // namespace FootstepSoundsTests
