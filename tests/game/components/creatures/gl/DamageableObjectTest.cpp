// A thing with hit points on real terrain: stuck in cells it loses one a second, a hard landing and
// leaving the world's height band cost more, damage of nothing or on a broken thing changes nothing,
// and a broken thing leaves the world in the next update with its debris.

#include <memory>
#include <string>

#include "entity/Entity.h"
#include "game/components/creatures/DamageableObjectComponent.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace DamageableObjectTests
{
    using Engine::Vector3;

    namespace
    {
        // Its tests set the body's state by hand and then call the component's Update, so each
        // loss of hit points can be traced to one cause.
        class DamageableObjectTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::string barrel = GameTests::BodyTemplate("Barrel", 8, "0.8, 0.8, 0.8", false, 0.0f);
                auto p = [](const char* name, const char* type, const char* value)
                { return GameTests::TemplateParameter(name, type, value); };
                // The closing tag is cut off, the component added and the tag put back, so the
                // component ends up inside the entity. Searching from the end finds the outermost
                // closing tag.
                return barrel.substr(0, barrel.rfind("</EntityTemplate>")) +
                       GameTests::ComponentTemplate(
                           "Damageable", 0x740, "Game::DamageableObjectComponent", 1,
                           p("HitPoints", "float", "3") + p("Toughness", "float", "2") +
                               p("SafeLandingSpeed", "float", "5") + p("BurnResistance", "float", "4") +
                               p("BreakEffectKind", "int", "4") + p("BreakEffectSizeA", "float", "1") +
                               p("BreakEffectSizeB", "float", "1") + p("BreakSound", "string", "")) +
                       "</EntityTemplate>";
            }

            Game::DamageableObjectComponent& Add(const Vector3& position)
            {
                Game::BodyComponent& body = AddBody("Barrel", position);
                return *body.Entity()->FindComponent<Game::DamageableObjectComponent>(true);
            }
        };
    } // namespace

    // The amount is taken off as it is, 3 - 1.25 = 1.75; the toughness of 2 does not lessen it
    // here.
    TEST_F(DamageableObjectTest, DamageTakesHitPointsOnlyWhileThereAreAny)
    {
        Game::DamageableObjectComponent& barrel = Add(Vector3(0.5f, 5.0f, 0.5f));
        EXPECT_FLOAT_EQ(barrel.HitPoints(), 3.0f);
        EXPECT_FLOAT_EQ(barrel.Toughness(), 2.0f);
        for (float amount : {0.0f, -1.0f})
        {
            barrel.Damage(amount);
            EXPECT_FLOAT_EQ(barrel.HitPoints(), 3.0f) << amount;
        }
        barrel.Damage(1.25f);
        EXPECT_FLOAT_EQ(barrel.HitPoints(), 1.75f);
        // More than the 1.75 left, so the result is held at 0 and does not become -8.25.
        barrel.Damage(10.0f);
        EXPECT_EQ(barrel.HitPoints(), 0.0f) << "never below 0";
    }

    TEST_F(DamageableObjectTest, StuckInCellsItLosesAPointASecondAndBrokenItLeavesWithDebris)
    {
        // Inside the granite below y 5: stuck.
        Game::DamageableObjectComponent& barrel = Add(Vector3(0.5f, 2.0f, 0.5f));
        Game::BodyComponent* body = barrel.Entity()->FindComponent<Game::BodyComponent>(true);
        float before = barrel.HitPoints();
        // Sixty updates of 1/60 s make one second, hence the loss of about one point, with a
        // little room for rounding.
        for (int i = 0; i < 60; ++i)
        {
            Step();
            // Set after Step, which may change the embedded time, and before Update, so the barrel
            // counts as stuck in every pass. A longer time is kept.
            body->EmbeddedTime(std::max(body->EmbeddedTime(), 0.1f));
            barrel.Update(1.0f / 60.0f);
        }
        EXPECT_NEAR(before - barrel.HitPoints(), 1.0f, 0.02f);
        EXPECT_LT(barrel.HitPointsChange(), 0.0f);

        // Below the world it breaks at once, and leaves in the next update.
        body->Position(Vector3(0.5f, -11.0f, 0.5f));
        // Cleared so that being stuck plays no part: about 2 points are left, and that loss would
        // take only 1/60 of a point in one update.
        body->EmbeddedTime(0.0f);
        barrel.Update(1.0f / 60.0f);
        EXPECT_EQ(barrel.HitPoints(), 0.0f);
        // The weak pointer does not keep the entity alive by itself; the lock below relies on
        // another owner still holding it after it has left the world. The barrel is the last
        // entity added, so it is at the back of the list.
        std::weak_ptr<Entities::Entity> entity = entities.back();
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        // Counted between the two updates, so the one system added must come from the update in
        // which the barrel leaves, not from the one that broke it.
        std::size_t systems = particles->ParticleSystems().size();
        barrel.Update(1.0f / 60.0f);
        EXPECT_FALSE(entity.lock()->IsAddedToContainer());
        // This has to hold before the last system is looked at, as otherwise back() could be an
        // older one or the list could be empty.
        ASSERT_EQ(particles->ParticleSystems().size(), systems + 1);
        EXPECT_NE(dynamic_cast<Game::BlockDebrisParticleSystem*>(particles->ParticleSystems().back().get()), nullptr);
    }

    TEST_F(DamageableObjectTest, AHardLandingCostsTheSquareOfTheSpeedAboveTheSafeOne)
    {
        Game::DamageableObjectComponent& barrel = Add(Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyComponent* body = barrel.Entity()->FindComponent<Game::BodyComponent>(true);
        // 8 is 3 above the safe speed of 5, and 3 squared is 9, so the loss is 9 / 15 = 0.6 and
        // 2.4 points are left. No Step runs, so the value set here is what Update reads.
        body->CollisionVelocityChange(Vector3(0.0f, 8.0f, 0.0f));
        barrel.Update(1.0f / 60.0f);
        EXPECT_NEAR(barrel.HitPoints(), 3.0f - 9.0f / 15.0f, 1e-5f);
        // Replaces the earlier change, which would otherwise still be there to cost another 0.6.
        // At 4, under the safe 5, nothing is lost, although the difference squared would be 1.
        body->CollisionVelocityChange(Vector3(0.0f, 4.0f, 0.0f));
        barrel.Update(1.0f / 60.0f);
        EXPECT_NEAR(barrel.HitPoints(), 3.0f - 9.0f / 15.0f, 1e-5f) << "below the safe speed";
    }
} // namespace DamageableObjectTests
