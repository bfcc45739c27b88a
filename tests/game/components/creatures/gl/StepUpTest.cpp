// A walking creature hops onto a step of one cell on real terrain: the step-up gives the jump order
// when the body is stopped walking against a block with a free cell above it, and not while
// crouching, twice within 0.3 s, after bumping into another body, against a two-cell wall, or
// without the template's switch or the game's.

#include <string>

#include "entity/Entity.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/StepUpComponent.h"
#include "game/shell/SettingsManager.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace StepUpTests
{
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        class StepUpTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::string hopper = GameTests::CreatureTemplate("Hopper", 0x700);
                std::string lazy = GameTests::CreatureTemplate("Lazy", 0x720);
                auto withStepUp = [](const std::string& creature, int guid, bool always)
                {
                    return creature.substr(0, creature.rfind("</EntityTemplate>")) +
                           GameTests::ComponentTemplate(
                               "StepUp", guid, "Game::StepUpComponent", 20,
                               GameTests::TemplateParameter("AlwaysStepUp", "bool", always ? "true" : "false") +
                                   GameTests::TemplateParameter("StepUpJumpOrder", "float", "0.7")) +
                           "</EntityTemplate>";
                };
                return withStepUp(hopper, 0x71f, true) + withStepUp(lazy, 0x73f, false);
            }

            Game::CreatureHub& Add(const std::string& name, const Vector3& position)
            {
                Game::BodyComponent& body = AddBody(name, position);
                return *body.Entity()->FindComponent<Game::CreatureHub>(true);
            }

            // Walks the creature along +X (its right) against what lies there, for up to a second, and
            // answers the first jump order the step-up gave (0 for none).
            float WalkIntoIt(Game::CreatureHub& creature)
            {
                auto* stepUp = creature.Entity()->FindComponent<Game::StepUpComponent>(true);
                Game::BodyMotionComponent* motion = creature.BodyMotion();
                for (int i = 0; i < 60; ++i)
                {
                    motion->WalkOrder(Vector2(1.0f, 0.0f));
                    motion->JumpOrder(0.0f);
                    Game::BodyComponent* body = creature.Body();
                    body->Velocity(Vector3(3.0f, body->Velocity().Y, 0.0f));
                    Step();
                    stepUp->Update(1.0f / 60.0f);
                    if (motion->JumpOrder() > 0.0f)
                        return motion->JumpOrder();
                }
                return 0.0f;
            }
        };
    } // namespace

    TEST_F(StepUpTest, AWalkerHopsOntoAStepOfOneCellButNotOntoAWall)
    {
        // A step of one cell at x = 2, the ground being the granite below y 5.
        Fill(2, 5, -3, 4, 5, 3, GameTests::Granite);
        Game::CreatureHub& hopper = Add("Hopper", Vector3(0.5f, 5.0f, 0.5f));
        Steps(30);
        EXPECT_FLOAT_EQ(WalkIntoIt(hopper), 0.7f);
        auto* stepUp = hopper.Entity()->FindComponent<Game::StepUpComponent>(true);
        double first = stepUp->LastStepUpTime();
        EXPECT_GT(first, 0.0);
        // Against the same step again at once: nothing within 0.3 s.
        hopper.BodyMotion()->JumpOrder(0.0f);
        Step();
        stepUp->Update(1.0f / 60.0f);
        EXPECT_EQ(hopper.BodyMotion()->JumpOrder(), 0.0f);
        EXPECT_EQ(stepUp->LastStepUpTime(), first);

        // A wall two cells high is no step.
        Fill(2, 6, -3, 4, 6, 3, GameTests::Granite);
        Steps(30);
        EXPECT_EQ(WalkIntoIt(hopper), 0.0f);
    }

    TEST_F(StepUpTest, NoStepUpCrouchingOrWithoutTheSwitch)
    {
        Fill(2, 5, -3, 4, 5, 3, GameTests::Granite);
        Game::CreatureHub& lazy = Add("Lazy", Vector3(0.5f, 5.0f, 0.5f));
        Steps(30);
        // The game's switch is on by default.
        EXPECT_TRUE(Game::SettingsManager::ControlsSwitchD());
        Game::SettingsManager::ControlsSwitchD(false);
        EXPECT_EQ(WalkIntoIt(lazy), 0.0f) << "neither the template's switch nor the game's";
        Game::SettingsManager::ControlsSwitchD(true);
        EXPECT_FLOAT_EQ(WalkIntoIt(lazy), 0.7f) << "the game's switch";

        // Crouching.
        Game::CreatureHub& hopper = Add("Hopper", Vector3(0.5f, 5.0f, -2.5f));
        hopper.Body()->CrouchFactor(1.0f);
        hopper.Body()->TargetCrouchFactor(1.0f);
        Steps(30);
        EXPECT_EQ(WalkIntoIt(hopper), 0.0f);
    }

    TEST_F(StepUpTest, BumpingIntoAnotherBodyGivesNoStepUp)
    {
        Fill(2, 5, -3, 4, 5, 3, GameTests::Granite);
        Game::CreatureHub& hopper = Add("Hopper", Vector3(0.5f, 5.0f, 0.5f));
        Steps(30);
        auto* stepUp = hopper.Entity()->FindComponent<Game::StepUpComponent>(true);
        // Stopped by the step, but a bump into a body in the same update: nothing; the next update,
        // without the bump, hops.
        for (int i = 0; i < 60 && hopper.Body()->CollisionVelocityChange().X == 0.0f; ++i)
        {
            hopper.BodyMotion()->WalkOrder(Vector2(1.0f, 0.0f));
            hopper.Body()->Velocity(Vector3(3.0f, hopper.Body()->Velocity().Y, 0.0f));
            Step();
        }
        ASSERT_LT(hopper.Body()->CollisionVelocityChange().X, 0.0f);
        Game::BodyComponent& other = AddBody("Crate", Vector3(0.5f, 5.0f, 3.0f));
        hopper.Body()->CollidedWithBody.Raise(other);
        hopper.BodyMotion()->JumpOrder(0.0f);
        stepUp->Update(1.0f / 60.0f);
        EXPECT_EQ(hopper.BodyMotion()->JumpOrder(), 0.0f);
        stepUp->Update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(hopper.BodyMotion()->JumpOrder(), 0.7f);
    }
} // namespace StepUpTests
