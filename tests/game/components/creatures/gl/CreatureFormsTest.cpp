// Creatures of two forms (among them a shipped cat) that turn into the other on dark moonlit nights
// and back by day, actions allowed once per cool-down, and a model drifting on its heading and
// rocking as it goes.

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityIdIndex.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CooldownActionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/ShapeShiftComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/ShippedTemplates.h"

namespace CreatureFormsTests
{
    using Engine::Vector3;

    namespace
    {
        // The tests call Step on one component at a time instead of running the whole world, so
        // nothing else moves the creatures or spends their timers between checks.
        class CreatureFormsTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override { return GameTests::CreatureWorldSubsystems(); }

            std::string MoreTemplates() const override
            {
                // Both forms are given the same pair of names, so whichever of the two is in the
                // world can find the other. The chance is passed as text because template values
                // are strings.
                auto forms = [](const std::string& chance)
                {
                    return GameTests::ExtraComponent{"Game::ShapeShiftComponent",
                                                     {{"DayForm", "string", "Dayling"},
                                                      {"NightForm", "string", "Nightling"},
                                                      {"ShiftChance", "float", chance}}};
                };
                // A last time of -1 stands for no action yet; the cool-down test expects such a
                // creature to be ready at once, though fewer than 5 s may have passed since -1.
                GameTests::ExtraComponent cooldown{
                    "Game::CooldownActionComponent",
                    {{"CooldownPeriod", "float", "5"}, {"LastActionTime", "double", "-1"}}};
                // Dayling and Nightling name each other and have a chance of 1, so their turning
                // does not hang on luck. Stubborn has a chance of 0, and Lost names a night form
                // for which no template is given here.
                return GameTests::CreatureWithComponents("Dayling", 0x800, {forms("1"), cooldown}) +
                       GameTests::CreatureWithComponents("Nightling", 0x880, {forms("1")}) +
                       GameTests::CreatureWithComponents("Stubborn", 0x900, {forms("0")}) +
                       GameTests::CreatureWithComponents(
                           "Lost", 0x980,
                           {{"Game::ShapeShiftComponent",
                             {{"NightForm", "string", "Nowhere"}, {"ShiftChance", "float", "1"}}}}) +
                       GameTests::CreatureWithComponents(
                           "Drifter", 0xa00, {{"Game::DriftingModelComponent", {{"Heading", "float", "0"}}}}) +
                       GameTests::ShippedEntityTemplates({"Tuftcat", "Sootcat"});
            }

            void SetUp() override
            {
                // The base set-up has to come first, since the two lookups below go through the
                // world pointer.
                BodyWorldTest::SetUp();
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
            }

            // The hub is dereferenced without a check, so the name must be that of a template that
            // carries a CreatureHub.
            Game::CreatureHub& Add(const std::string& name, const Vector3& position)
            {
                return *AddBody(name, position).Entity()->FindComponent<Game::CreatureHub>(true);
            }

            // One frame of the world's time and the given component alone.
            template <typename C> void Step(C& component, float dt)
            {
                // No world update runs here, so the total time is moved on by hand; components
                // that read it would otherwise see it stand still.
                worldInfo->TotalGameTime(worldInfo->TotalGameTime() + dt);
                // The step and speed are set before the clock's Update, so that a component
                // reading the clock sees the same frame length as the dt it is handed.
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                component.Update(dt);
            }

            // The creatures of that template now in the world.
            std::vector<Game::CreatureHub*> Named(const std::string& name)
            {
                std::vector<Game::CreatureHub*> found;
                // An entity may have no template, so that is checked before the name is read. The
                // list is a snapshot, which is why the loops below ask for it again on each pass.
                for (const auto& entity : world->Entities())
                    if (entity->Values().Template() && entity->Values().Template()->Name() == name)
                        found.push_back(entity->FindComponent<Game::CreatureHub>(true));
                return found;
            }

            Game::WorldInfoSubsystem* worldInfo = nullptr;
            Game::SkySubsystem* sky = nullptr;
        };
    } // namespace

    // One Dayling goes through the whole round: waiting, fading out, being replaced and turning
    // back. Each part starts from the state the last one left, so the order matters.
    TEST_F(CreatureFormsTest, ADarkNightOfANewOrFullMoonTurnsADayFormIntoItsNightForm)
    {
        struct Case
        {
            float Light;
            int Moon;
            bool Turns;
        };
        Game::CreatureHub& hub = Add("Dayling", Vector3(0.5f, 5.0f, 0.5f));
        auto* shift = hub.Entity()->FindComponent<Game::ShapeShiftComponent>(true);
        EXPECT_TRUE(shift->CanShift()) << "a chance of 1";
        // Only the range of the starting wait is checked, as its exact value is not fixed; the
        // cases below set their own timer.
        EXPECT_GE(shift->ShiftTimer(), 3.0f);
        EXPECT_LE(shift->ShiftTimer(), 15.0f);
        EXPECT_FALSE(Add("Stubborn", Vector3(4.5f, 5.0f, 0.5f))
                         .Entity()
                         ->FindComponent<Game::ShapeShiftComponent>(true)
                         ->CanShift());

        // Twilight and a half moon wait; the timer runs only under the dark new or full moon.
        for (Case c : {Case{0.2f, 0, false}, Case{0.05f, 2, false}, Case{0.05f, 4, true}})
        {
            sky->SkyLightIntensity(c.Light);
            sky->MoonPhase(c.Moon);
            // The timer is set afresh for each case. Thirty steps of 0.05 s make 1.5 s, enough to
            // use up the 1 s if it runs at all, so an empty pending form means that it was held.
            shift->ShiftTimer(1.0f);
            for (int i = 0; i < 30; ++i)
                Step(*shift, 0.05f);
            EXPECT_EQ(shift->PendingForm().empty(), !c.Turns) << c.Light << " " << c.Moon;
        }
        ASSERT_EQ(shift->PendingForm(), "Nightling");
        Game::SpawnComponent* spawn = hub.Spawn();
        EXPECT_TRUE(spawn->IsDespawning());
        EXPECT_EQ(spawn->DespawnDuration(), 3.0f);
        EXPECT_NE(shift->ShiftParticles(), nullptr) << "the old form fades out in a shimmer";

        // When the old form is gone, the night form stands in its place, moving as it moved.
        hub.Body()->Velocity(Vector3(1.0f, 0.0f, 0.0f));
        // Position and shimmer are noted now, because the old form will have left the world when
        // they are compared.
        Vector3 where = hub.Body()->Position();
        Game::BoxEmitterParticleSystem* shimmer = shift->ShiftParticles();
        // The fade takes 3 s and the 80 passes allow 4 s, so the loop ends even if the old form
        // never leaves. Both components need updating: the spawn component runs the fade, and the
        // shift component waits for its end.
        for (int i = 0; i < 80 && !Named("Dayling").empty(); ++i)
        {
            Step(*shift, 0.05f);
            spawn->Update(0.05f);
        }
        EXPECT_TRUE(Named("Dayling").empty());
        std::vector<Game::CreatureHub*> night = Named("Nightling");
        ASSERT_EQ(night.size(), 1u);
        // Exact equality holds because no physics step runs in the loop, so the speed set above
        // never moves the body.
        EXPECT_EQ(night[0]->Body()->Position(), where);
        EXPECT_EQ(night[0]->Body()->Velocity(), Vector3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(night[0]->Spawn()->SpawnDuration(), 0.5f);
        EXPECT_TRUE(shimmer->IsStopped);

        // Daylight turns it back at twice the timer's pace; with night forms off, at once.
        auto* back = night[0]->Entity()->FindComponent<Game::ShapeShiftComponent>(true);
        sky->SkyLightIntensity(0.8f);
        // At twice the pace the first step takes 0.6 of the 1 s and leaves 0.4, and the second
        // takes 0.5 and ends it. At the plain pace 0.45 would still be left after both steps.
        back->ShiftTimer(1.0f);
        Step(*back, 0.3f);
        EXPECT_TRUE(back->PendingForm().empty());
        Step(*back, 0.25f);
        EXPECT_EQ(back->PendingForm(), "Dayling");

        Game::CreatureHub& other = Add("Nightling", Vector3(8.5f, 5.0f, 0.5f));
        auto* off = other.Entity()->FindComponent<Game::ShapeShiftComponent>(true);
        // With full darkness and 100 s on the timer, neither daylight nor waiting can cause the
        // turn in a step of 0.01 s; only this flag can.
        worldInfo->WorldSettings->AdjustableFlags[2] = false;
        sky->SkyLightIntensity(0.0f);
        off->ShiftTimer(100.0f);
        Step(*off, 0.01f);
        EXPECT_EQ(off->PendingForm(), "Dayling");
        // Switched on again, so the failed load below is down to the template alone.
        worldInfo->WorldSettings->AdjustableFlags[2] = true;

        // A form that names no template fails the load.
        EXPECT_THROW((void)GameTests::CreateEntity(*world, "Lost"), Engine::Exception);
    }

    // The tufted cat as the game ships it: some of them turn into soot cats on a dark night of a full
    // moon, in a shimmer of the box emitter, and the soot cat turns back by day.
    TEST_F(CreatureFormsTest, AShippedTuftedCatBecomesASootCatOnADarkNightAndBackByDay)
    {
        Game::CreatureHub& cat = Add("Tuftcat", Vector3(0.5f, 5.0f, 0.5f));
        auto* shift = cat.Entity()->FindComponent<Game::ShapeShiftComponent>(true);
        EXPECT_EQ(shift->DayForm(), "Tuftcat");
        EXPECT_EQ(shift->NightForm(), "Sootcat");
        // The shipped template leaves it to chance whether a cat can turn, so the answer is forced
        // here; otherwise the test would pass on some runs only.
        shift->CanShift(true);
        sky->SkyLightIntensity(0.05f);
        sky->MoonPhase(4);
        shift->ShiftTimer(0.5f);
        // Twenty steps make 1 s, twice the 0.5 s left on the timer.
        for (int i = 0; i < 20; ++i)
            Step(*shift, 0.05f);
        ASSERT_EQ(shift->PendingForm(), "Sootcat");
        Game::BoxEmitterParticleSystem* shimmer = shift->ShiftParticles();
        ASSERT_NE(shimmer, nullptr);
        EXPECT_FALSE(shimmer->IsStopped);
        Game::SpawnComponent* spawn = cat.Spawn();
        for (int i = 0; i < 80 && !Named("Tuftcat").empty(); ++i)
        {
            Step(*shift, 0.05f);
            spawn->Update(0.05f);
        }
        std::vector<Game::CreatureHub*> soot = Named("Sootcat");
        ASSERT_EQ(soot.size(), 1u);
        auto* back = soot[0]->Entity()->FindComponent<Game::ShapeShiftComponent>(true);
        EXPECT_TRUE(back->CanShift()) << "every soot cat turns back";
        sky->SkyLightIntensity(0.8f);
        back->ShiftTimer(0.5f);
        // A single step is enough by day: 0.3 s counts as 0.6, more than the 0.5 on the timer.
        Step(*back, 0.3f);
        EXPECT_EQ(back->PendingForm(), "Tuftcat");
    }

    // The world's time is set directly, with no steps between, so each try falls at an exact
    // second.
    TEST_F(CreatureFormsTest, ACooldownAllowsOneActionAPeriodAndIsSaved)
    {
        Game::CreatureHub& hub = Add("Dayling", Vector3(0.5f, 5.0f, 0.5f));
        auto* action = hub.Entity()->FindComponent<Game::CooldownActionComponent>(true);
        EXPECT_TRUE(action->IsCooldownOver()) << "never acted";
        worldInfo->TotalGameTime(100.0);
        EXPECT_TRUE(action->TryAct(nullptr));
        EXPECT_EQ(action->LastActionTime(), 100.0);
        worldInfo->TotalGameTime(104.0);
        EXPECT_FALSE(action->TryAct(nullptr)) << "within the period";
        // A refused try must leave the time alone. Had it moved to 104, the try at 105 would come
        // only 1 s later and be refused too.
        EXPECT_EQ(action->LastActionTime(), 100.0);
        // Exactly 5 s after the action at 100, so the end of the period itself already counts as
        // over.
        worldInfo->TotalGameTime(105.0);
        EXPECT_TRUE(action->TryAct(nullptr)) << "the period is over";

        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        action->Save(saved, ids);
        EXPECT_EQ(saved.GetValue<double>("LastActionTime"), 105.0);
    }

    TEST_F(CreatureFormsTest, ADriftingModelRocksInPlaceThenMovesOnItsHeadingAndLeavesOutOfSight)
    {
        Game::CreatureHub& hub = Add("Drifter", Vector3(0.5f, 5.5f, 0.5f));
        auto* drift = hub.Entity()->FindComponent<Game::DriftingModelComponent>(true);
        EXPECT_EQ(Game::DriftingModelComponent::Speed(5.0), 0.0f);
        // The factor 0.49 is 0.7 squared, which gives 1.715 units a second at 13 s, on the way
        // from rest to the full 3.5.
        EXPECT_NEAR(Game::DriftingModelComponent::Speed(13.0), 3.5f * 0.49f, 1e-4f);
        EXPECT_EQ(Game::DriftingModelComponent::Speed(21.0), 3.5f);

        // Before 6 s of the world's time: still, but rocking, the heading kept.
        worldInfo->TotalGameTime(1.0);
        Vector3 start = hub.Body()->Position();
        Engine::Quaternion first = hub.Body()->Rotation();
        // One second in all, so the world's time only reaches 2 s and the speed stays 0
        // throughout.
        for (int i = 0; i < 30; ++i)
            Step(*drift, 1.0f / 30.0f);
        EXPECT_EQ(hub.Body()->Position(), start);
        EXPECT_NE(hub.Body()->Rotation(), first);
        Vector3 forward = hub.Body()->Matrix().Forward();
        // Forward is -z at heading 0, so both parts are negated to make atan2 give 0 there. Pitch
        // and roll do not change this angle.
        EXPECT_NEAR(std::atan2(-forward.X, -forward.Z), 0.0f, 1e-5f) << "yaw stays on the heading";

        // At full speed: 3.5 units a second along the heading (-z at heading 0), never up or down; the
        // step shrinks a little while the model is pitched.
        worldInfo->TotalGameTime(30.0);
        float y = hub.Body()->Position().Y;
        Vector3 before = hub.Body()->Position();
        for (int i = 0; i < 30; ++i)
            Step(*drift, 1.0f / 30.0f);
        Vector3 moved = hub.Body()->Position() - before;
        EXPECT_EQ(hub.Body()->Position().Y, y);
        EXPECT_NEAR(moved.Z, -3.5f, 0.02f);
        EXPECT_LE(-moved.Z, 3.5f + 1e-4f);
        EXPECT_NEAR(moved.X, 0.0f, 1e-4f);

        // Far out of every view it stays for its first 10 s, then leaves.
        hub.Body()->Position(Vector3(5000.0f, 5.5f, 5000.0f));
        // Checked first, because if the place were within sight of a view, staying there would
        // prove nothing.
        ASSERT_GT(world->FindSubsystem<Game::GameViewsSubsystem>(true)->CalculateDistanceFromNearestView(
                      hub.Body()->Position()),
                  sky->VisibilityRange() + 10.0f);
        // The 60 steps above and these 120 make 6 s; the jumps of the world's time made by hand do
        // not count towards the wait.
        for (int i = 0; i < 120 && hub.IsAddedToContainer(); ++i)
            Step(*drift, 1.0f / 30.0f);
        EXPECT_TRUE(hub.IsAddedToContainer()) << "6 s after it loaded";
        // Up to 10 s more brings the total to 16 s, past the 10 s limit. The loop stops once the
        // hub is out, so the component is not updated after it has left.
        for (int i = 0; i < 300 && hub.IsAddedToContainer(); ++i)
            Step(*drift, 1.0f / 30.0f);
        EXPECT_FALSE(hub.IsAddedToContainer());
    }
} // namespace CreatureFormsTests
