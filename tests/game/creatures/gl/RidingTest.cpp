// Riding on a granite floor: finding a mount and its seat, getting on and off (the side that is
// free, the time limits, a rider pushed from its seat, a mount that dies), the tame steed steered by
// its rider's speed steps and turns, the wild one bucking its rider off, the hungry one unruly, and a
// boat on a pool of water rowed, turned, run aground and sunk.

#include <cmath>
#include <numbers>

#include "entity/Entity.h"
#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/BoatComponent.h"
#include "game/components/creatures/DamageableObjectComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/creatures/behaviours/EatBehaviour.h"
#include "game/components/creatures/behaviours/RidingBehaviours.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/BodyTemplate.h"

namespace RidingTests
{
    using Engine::Quaternion;
    using Engine::Vector3;
    using GameTests::ExtraComponent;

    namespace
    {
        constexpr float Dt = 1.0f / 60.0f;

        class RidingTest : public GameTests::CreatureWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                auto steed = [](std::vector<ExtraComponent> extra)
                {
                    std::vector<ExtraComponent> parts = GameTests::MovingParts();
                    parts.push_back(
                        {"Game::MountComponent",
                         {{"RiderPosition", "Vector3", "0, 1, 0"}, {"DismountOffset", "Vector3", "1.2, -0.9, 0"}}});
                    parts.push_back({"Game::RiddenBehaviour", {}});
                    parts.insert(parts.end(), extra.begin(), extra.end());
                    parts.push_back({"Game::EatBehaviour", {}});
                    parts.push_back({"Game::FleeBehaviour", {}});
                    parts.push_back({"Game::BehaviourSelector", {}});
                    return parts;
                };
                // Slow, so that a gallop stays on the floor.
                const std::map<std::string, std::string> size{
                    {"Category", "2"}, {"BoxSize", "0.8, 1.4, 0.8"}, {"WalkSpeed", "1"}};
                const ExtraComponent bucking{"Game::BuckingBehaviour", {}};
                auto unruly = [](const char* probability) -> ExtraComponent
                {
                    return {"Game::UnrulyMountBehaviour",
                            {{"UnrulyProbability", "float", probability}, {"UnrulyUntil", "double", "0"}}};
                };
                auto p = [](const char* name, const char* type, const char* value)
                { return GameTests::TemplateParameter(name, type, value); };
                std::string boat = GameTests::BodyTemplate("Boat", 0x180, "1.2, 0.5, 1.2", false, 0.0f, 120.0f, 0.5f);
                boat = boat.substr(0, boat.rfind("</EntityTemplate>")) +
                       GameTests::ComponentTemplate(
                           "Wear", 0x3000, "Game::DamageableObjectComponent", 1,
                           p("HitPoints", "float", "1") + p("Toughness", "float", "1") +
                               p("SafeLandingSpeed", "float", "12") + p("BurnResistance", "float", "20") +
                               p("BreakEffectKind", "int", "0") + p("BreakEffectSizeA", "float", "1") +
                               p("BreakEffectSizeB", "float", "1") + p("BreakSound", "string", "")) +
                       GameTests::ComponentTemplate("Mount", 0x3001, "Game::MountComponent", 2,
                                                    p("RiderPosition", "Vector3", "0, 0.2, 0") +
                                                        p("DismountOffset", "Vector3", "1.1, 0.4, 0")) +
                       GameTests::ComponentTemplate("Boat", 0x3002, "Game::BoatComponent", 3) + "</EntityTemplate>";
                std::string player = GameTests::PlayerWithMinerTemplate("Visitor", 0x2400, 0x24f0);
                player.insert(player.rfind("</EntityTemplate>"),
                              GameTests::ComponentTemplate("Rider", 0x3100, "Game::RiderComponent", 13,
                                                           p("RiderOffset", "Vector3", "0, 0, 0")));
                return player +
                       GameTests::CreatureWithComponents(
                           "Rider", 0x2000, {{"Game::RiderComponent", {{"RiderOffset", "Vector3", "0, 0, 0"}}}}) +
                       GameTests::CreatureWithComponents("Steed", 0x2100, steed({bucking, unruly("0")}), size) +
                       GameTests::CreatureWithComponents(std::string("Steed") + Game::RideableVariantSuffix, 0x2200,
                                                         steed({bucking, unruly("0")}), size) +
                       GameTests::CreatureWithComponents("Mule", 0x2300, steed({unruly("1")}), size) +
                       GameTests::CreatureWithComponents(std::string("Mule") + Game::RideableVariantSuffix, 0x2600,
                                                         steed({bucking, unruly("1")}), size) +
                       // A mount with no mind of its own, that stands where it is put.
                       GameTests::CreatureWithComponents(
                           "Post", 0x2500,
                           {{"Game::MountComponent",
                             {{"RiderPosition", "Vector3", "0, 1, 0"}, {"DismountOffset", "Vector3", "1.2, -0.9, 0"}}}},
                           size) +
                       boat;
            }

            void SetUp() override
            {
                CreatureWorldTest::SetUp();
                audio = world->FindSubsystem<Game::AudioSubsystem>(true);
            }

            template <typename T> static T& Part(Game::CreatureHub& hub)
            {
                return *hub.Entity()->FindComponent<T>(true);
            }

            // A rider standing at the point, turned to look along the direction.
            Game::RiderComponent& AddRider(const Vector3& position, float yaw = 0.0f)
            {
                Game::CreatureHub& hub = AddCreature("Rider", position);
                hub.Body()->Rotation(Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), yaw));
                return Part<Game::RiderComponent>(hub);
            }

            // The rider on the mount, the getting on done.
            void Seat(Game::RiderComponent& rider, Game::MountComponent& mount)
            {
                rider.StartMounting(mount);
                for (int i = 0; i < 60 && rider.InTransition(); ++i)
                    Tick();
                ASSERT_EQ(rider.Mount(), &mount);
                ASSERT_FALSE(rider.InTransition());
            }

            int Sounds(const std::string& name) const
            {
                int count = 0;
                for (const auto& sound : audio->QueuedSounds())
                    count += sound.Name == name ? 1 : 0;
                return count;
            }

            Game::AudioSubsystem* audio = nullptr;
        };
    } // namespace

    TEST_F(RidingTest, AMountAnswersTheFirstChildBodyThatRides)
    {
        Game::CreatureHub& steed = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
        auto& mount = Part<Game::MountComponent>(steed);
        EXPECT_EQ(mount.Rider(), nullptr);
        EXPECT_EQ(mount.RiderPosition(), Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(mount.DismountOffset(), Vector3(1.2f, -0.9f, 0.0f));
        Game::BodyComponent& parcel = AddBody("Climber", Vector3(4.5f, 5.0f, 0.5f));
        parcel.ParentBody(steed.Body());
        EXPECT_EQ(mount.Rider(), nullptr) << "a body that cannot ride";
        Game::RiderComponent& first = AddRider(Vector3(2.5f, 5.0f, 0.5f));
        Game::RiderComponent& second = AddRider(Vector3(3.5f, 5.0f, 0.5f));
        first.Hub()->Body()->ParentBody(steed.Body());
        second.Hub()->Body()->ParentBody(steed.Body());
        EXPECT_EQ(mount.Rider(), &first);
        EXPECT_EQ(first.Mount(), &mount);
    }

    // The seat is 1 above the mount's feet; the rider's eyes are 0.95 of its 1.8 up and 0.27 ahead.
    TEST_F(RidingTest, AMountScoresByTheDistanceToItsSeatWhileItStandsAheadAndStill)
    {
        struct Case
        {
            const char* What;
            Vector3 RiderAt;
            float Yaw;
            Vector3 MountVelocity;
            bool Found;
        };
        const Case cases[]{
            {"ahead, near", Vector3(0.5f, 5.0f, 2.2f), 0.0f, Vector3(), true},
            {"ahead, out of reach", Vector3(0.5f, 5.0f, 3.4f), 0.0f, Vector3(), false},
            {"behind the rider", Vector3(0.5f, 5.0f, 2.2f), std::numbers::pi_v<float>, Vector3(), false},
            {"moving at 1", Vector3(0.5f, 5.0f, 2.2f), 0.0f, Vector3(1.0f, 0.0f, 0.0f), false},
            {"moving at 0.9", Vector3(0.5f, 5.0f, 2.2f), 0.0f, Vector3(0.9f, 0.0f, 0.0f), true},
        };
        for (const Case& c : cases)
        {
            Game::CreatureHub& steed = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
            auto& mount = Part<Game::MountComponent>(steed);
            Game::RiderComponent& rider = AddRider(c.RiderAt, c.Yaw);
            steed.Body()->Velocity(c.MountVelocity);
            Vector3 seat = steed.Body()->Position() + Vector3(0.0f, 1.0f, 0.0f);
            float distance = Vector3::Distance(seat, rider.Hub()->CreatureModel()->EyePosition());
            float score = rider.ScoreMount(mount, Game::RiderComponent::SearchRadius);
            if (c.Found)
                EXPECT_NEAR(score, 2.5f - distance, 1e-5f) << c.What;
            else
                EXPECT_EQ(score, 0.0f) << c.What;
            EXPECT_EQ(rider.FindNearestMount(), c.Found ? &mount : nullptr) << c.What;
            (void)world->RemoveEntity(*steed.Entity(), true);
            (void)world->RemoveEntity(*rider.Entity(), true);
        }
    }

    TEST_F(RidingTest, TheNearerOfTwoMountsIsFound)
    {
        Game::CreatureHub& far = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& near = AddCreature("Post", Vector3(0.5f, 5.0f, 1.5f));
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 2.8f));
        EXPECT_EQ(rider.FindNearestMount(), &Part<Game::MountComponent>(near));
        EXPECT_GT(rider.ScoreMount(Part<Game::MountComponent>(far), Game::RiderComponent::SearchRadius), 0.0f);
    }

    // Getting on starts where the rider stands and moves into the seat at 8 a second; it ends once the
    // seat is within 0.01, or after 0.75 s wherever the rider is then.
    TEST_F(RidingTest, GettingOnStartsWithoutAJumpAndEndsInTheSeatOrAfterThreeQuartersOfASecond)
    {
        Game::CreatureHub& steed = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
        steed.Body()->Rotation(Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), 0.7f));
        auto& mount = Part<Game::MountComponent>(steed);
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 2.2f));
        Vector3 before = rider.Hub()->Body()->Position();
        rider.StartMounting(mount);
        EXPECT_TRUE(rider.InTransition());
        EXPECT_FALSE(rider.IsDismounting());
        EXPECT_EQ(rider.Mount(), &mount);
        rider.Hub()->Body()->Update(0.0f);
        EXPECT_LT(Vector3::Distance(rider.Hub()->Body()->Position(), before), 1e-4f) << "no jump";
        rider.StartMounting(mount);
        int frames = 0;
        while (rider.InTransition() && frames < 100)
        {
            Tick();
            ++frames;
        }
        EXPECT_LT(frames, 46) << "near the seat, getting on ends before the time limit";
        EXPECT_EQ(rider.Hub()->Body()->ParentOffset(), Vector3(0.0f, 1.0f, 0.0f));

        // From 20 away, the offset is still short of the seat after 0.75 s.
        Game::CreatureHub& other = AddCreature("Post", Vector3(20.5f, 5.0f, 0.5f));
        Game::RiderComponent& far = AddRider(Vector3(0.5f, 5.0f, 4.5f));
        far.StartMounting(Part<Game::MountComponent>(other));
        float elapsed = 0.0f;
        while (far.InTransition() && elapsed < 2.0f)
        {
            far.Update(Dt);
            elapsed += Dt;
        }
        EXPECT_GT(elapsed, 0.75f);
        EXPECT_LT(elapsed, 0.75f + 1.5f * Dt);
    }

    // The side to get off: the left when it is free, else the right when it is free, else the side whose
    // wall is farther, no farther than the mount's side offset; none at all without a side offset.
    TEST_F(RidingTest, GettingOffGoesToAFreeSideOrTheRoomierOne)
    {
        struct Case
        {
            const char* What;
            int LeftWall;  // x of a wall cell on the left, 0 for none
            int RightWall; // x of one on the right
            float Side;
        };
        // The rider's middle is at x 0.5; the mount gets off 1.2 to the side, the rays reach 1.7.
        const Case cases[]{{"both free", 0, 0, -1.2f},
                           {"left blocked", -1, 0, 1.2f},
                           {"both blocked alike: the right, as far as its wall", -1, 1, 0.5f},
                           {"both blocked, the left farther: capped", -2, 1, -1.2f}};
        for (const Case& c : cases)
        {
            for (int x : {-2, -1, 1, 2})
                terrain->WriteCellUnchecked(x, 6, 0, (x == c.LeftWall || x == c.RightWall) ? GameTests::Granite : 0);
            Game::CreatureHub& steed = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
            Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
            auto& mount = Part<Game::MountComponent>(steed);
            Seat(rider, mount);
            rider.StartDismounting();
            ASSERT_TRUE(rider.IsDismounting()) << c.What;
            EXPECT_NEAR(rider.TargetOffset().X, c.Side, 1e-4f) << c.What;
            EXPECT_NEAR(rider.TargetOffset().Y, 1.0f - 0.9f, 1e-5f) << c.What;
            Quaternion turn = Quaternion::CreateFromAxisAngle(
                Vector3(0.0f, 1.0f, 0.0f), (c.Side > 0.0f ? 1.0f : -1.0f) * std::numbers::pi_v<float> / 3.0f);
            EXPECT_NEAR(std::fabs(Quaternion::Dot(rider.TargetRotation(), turn)), 1.0f, 1e-5f) << c.What;
            // Getting off ends free of the mount, moving with it.
            for (int i = 0; i < 60 && rider.InTransition(); ++i)
                Tick();
            EXPECT_EQ(rider.Mount(), nullptr) << c.What;
            EXPECT_EQ(rider.Hub()->Body()->ParentBody(), nullptr) << c.What;
            (void)world->RemoveEntity(*steed.Entity(), true);
            (void)world->RemoveEntity(*rider.Entity(), true);
        }
        // A mount without a side offset lets its rider down where it sits, unturned.
        Game::CreatureHub& steed = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
        auto& mount = Part<Game::MountComponent>(steed);
        mount.DismountOffset(Vector3(0.0f, -0.9f, 0.0f));
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, mount);
        rider.StartDismounting();
        EXPECT_EQ(rider.TargetOffset().X, 0.0f);
        EXPECT_NEAR(std::fabs(Quaternion::Dot(rider.TargetRotation(), Quaternion::Identity)), 1.0f, 1e-6f);
        rider.StartDismounting();
        rider.StartMounting(mount);
        EXPECT_TRUE(rider.IsDismounting()) << "nothing starts while a transition runs";
    }

    TEST_F(RidingTest, ARiderPushedFromItsSeatOrOnADyingMountGetsOff)
    {
        Game::CreatureHub& steed = AddCreature("Post", Vector3(0.5f, 5.0f, 0.5f));
        auto& mount = Part<Game::MountComponent>(steed);
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, mount);
        Game::BodyComponent& body = *rider.Hub()->Body();
        Vector3 seat = body.Position();
        // Two frames of 0.06 s 0.2 from the seat: the second one starts getting off (0.12 > 0.1).
        body.Position(seat + Vector3(0.2f, 0.0f, 0.0f));
        rider.Update(0.06f);
        EXPECT_FALSE(rider.InTransition());
        body.Position(seat + Vector3(0.2f, 0.0f, 0.0f));
        rider.Update(0.06f);
        EXPECT_TRUE(rider.IsDismounting());
        for (int i = 0; i < 60 && rider.InTransition(); ++i)
            Tick();
        ASSERT_EQ(rider.Mount(), nullptr);

        // On again; the mount dies: getting off starts in the same frame.
        body.Position(Vector3(0.5f, 5.0f, 1.8f));
        body.Rotation(Quaternion::Identity);
        Seat(rider, mount);
        steed.Health()->Health(0.0f);
        rider.Update(Dt);
        EXPECT_TRUE(rider.IsDismounting());
    }

    // The tame steed goes by its rider's speed steps: walk when ridden, up to the gallop, which lasts 8
    // to 12 s and fades to a canter at 0.25 a second; down from a walk to backing off, which lasts 1.25 s.
    TEST_F(RidingTest, ATameSteedGoesByItsRidersSpeedStepsAndTurns)
    {
        Game::CreatureHub& steed =
            AddCreature(std::string("Steed") + Game::RideableVariantSuffix, Vector3(0.5f, 5.0f, 0.5f));
        auto& ridden = Part<Game::RiddenBehaviour>(steed);
        EXPECT_TRUE(ridden.IsVariant());
        EXPECT_FALSE(Part<Game::BuckingBehaviour>(steed).IsWild());
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, Part<Game::MountComponent>(steed));
        for (int i = 0; i < 120 && ridden.StateName() != "Ridden"; ++i)
            Tick();
        ASSERT_EQ(ridden.StateName(), "Ridden");
        EXPECT_EQ(ridden.Importance(), 275.0f);
        EXPECT_EQ(ridden.SpeedStep(), 1);
        auto steps = [&](int input, int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                ridden.SpeedStepInput(input);
                Tick();
            }
        };
        struct Row
        {
            int Input;
            int Frames;
            int Dt;
        };
        // Each frame with an input is one step; the steps stop at 0 and 4.
        for (const Row& row : {Row{1, 1, 2}, Row{1, 5, 4}, Row{-1, 1, 3}, Row{-1, 2, 1}, Row{-1, 3, 0}})
        {
            steps(row.Input, row.Frames);
            EXPECT_EQ(ridden.SpeedStep(), row.Dt);
            EXPECT_FLOAT_EQ(ridden.Speed(), Game::RiddenBehaviour::SpeedSteps[static_cast<std::size_t>(row.Dt)])
                << "every change but the gallop's end is immediate";
        }
        EXPECT_NEAR(ridden.StepTimer(), 1.25f - Dt, 1e-4f);
        steps(0, 70);
        EXPECT_EQ(ridden.SpeedStep(), 0);
        steps(0, 10);
        EXPECT_EQ(ridden.SpeedStep(), 1) << "backing off lasts 1.25 s";

        steps(1, 3);
        ASSERT_EQ(ridden.SpeedStep(), 4);
        float timer = ridden.StepTimer();
        EXPECT_GE(timer, 8.0f - Dt);
        EXPECT_LE(timer, 12.0f);
        int frames = 0;
        while (ridden.SpeedStep() == 4 && frames < 60 * 13)
        {
            steps(0, 1);
            ++frames;
        }
        EXPECT_NEAR(frames * Dt, timer, 2.0f * Dt);
        EXPECT_EQ(ridden.SpeedStep(), 3);
        float speed = ridden.Speed();
        EXPECT_NEAR(speed, 1.0f - 0.25f * Dt * (1.0f - 0.8f), 1e-5f) << "the gallop fades slowly";

        // Turning is limited to 0.5 and smoothed at 2 a second.
        float turn = ridden.Turn();
        ridden.TurnInput(3.0f);
        Tick();
        EXPECT_NEAR(ridden.Turn(), turn + 2.0f * Dt * (0.5f - turn), 1e-5f);
        EXPECT_TRUE(ridden.HadInput());
        Tick();
        EXPECT_FALSE(ridden.HadInput()) << "inputs last one frame";
        ASSERT_TRUE(steed.BodyMotion()->LastWalkOrder());
        EXPECT_GT(steed.BodyMotion()->LastWalkOrder()->Y, 0.7f) << "the orders go to the body motion";
    }

    TEST_F(RidingTest, AWildSteedNeverGoesByItsRiderButStillTakesItsInputs)
    {
        Game::CreatureHub& steed = AddCreature("Mule", Vector3(0.5f, 5.0f, 0.5f));
        auto& ridden = Part<Game::RiddenBehaviour>(steed);
        EXPECT_FALSE(ridden.IsVariant());
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, Part<Game::MountComponent>(steed));
        for (int i = 0; i < 120; ++i)
        {
            ridden.TurnInput(0.3f);
            Tick();
            EXPECT_TRUE(ridden.HadInput());
        }
        EXPECT_EQ(ridden.Importance(), 0.0f);
        EXPECT_FALSE(ridden.IsActive());
    }

    // A wild steed with a rider bucks (importance 220, within a few seconds at a rate of 1); it never
    // throws the rider in the first three seconds, throws and hurts it in the end, then gives up.
    TEST_F(RidingTest, AWildSteedBucksItsRiderOffAfterThreeSecondsAtTheEarliest)
    {
        int thrown = 0;
        for (int seed : {1, 2, 3, 4})
        {
            Game::CreatureHub& steed = AddCreature("Steed", Vector3(0.5f, 5.0f, 0.5f));
            auto& bucking = Part<Game::BuckingBehaviour>(steed);
            bucking.Random().Seed(seed);
            EXPECT_TRUE(bucking.IsWild());
            Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
            Seat(rider, Part<Game::MountComponent>(steed));
            double seated = clock->GameTime();
            int frames = 0;
            while (bucking.Importance() == 0.0f && frames < 600)
            {
                Tick();
                ++frames;
            }
            ASSERT_EQ(bucking.Importance(), 220.0f);
            EXPECT_NEAR(bucking.RideStartTime(), seated + frames * Dt, 1e-3);
            for (int i = 0; i < 5 && bucking.StateName() == "Inactive"; ++i)
                Tick();
            EXPECT_NE(bucking.StateName(), "Inactive");
            float health = rider.Hub()->Health()->Health();
            while (!rider.IsDismounting() && frames < 60 * 120)
            {
                Tick();
                ++frames;
                if (!rider.IsDismounting())
                    continue;
                ++thrown;
                EXPECT_GT(clock->GameTime() - bucking.RideStartTime(), 3.0) << seed;
                EXPECT_LT(rider.Hub()->Health()->Health(), health) << "thrown off hurts";
            }
            for (int i = 0; i < 120; ++i)
                Tick();
            EXPECT_EQ(rider.Mount(), nullptr);
            EXPECT_EQ(bucking.Importance(), 0.0f) << "the rider is gone";
            (void)world->RemoveEntity(*steed.Entity(), true);
            (void)world->RemoveEntity(*rider.Entity(), true);
        }
        EXPECT_GE(thrown, 3) << "a rider holds on for two minutes now and then, but not often";
    }

    // With probability 1 a ridden hungry creature turns unruly at its first check: for 60 to 120 s of
    // the world's time it shakes its head and cries at every input instead of going by it; the end of
    // that time is saved.
    TEST_F(RidingTest, AHungryMountTurnsUnrulyAndProtestsAtEveryInput)
    {
        Game::CreatureHub& mule = AddCreature("Mule", Vector3(0.5f, 5.0f, 0.5f));
        auto& unruly = Part<Game::UnrulyMountBehaviour>(mule);
        EXPECT_EQ(unruly.UnrulyProbability(), 1.0f);
        for (int i = 0; i < 120; ++i)
            Tick();
        EXPECT_EQ(unruly.Importance(), 0.0f) << "nobody rides it";
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, Part<Game::MountComponent>(mule));
        for (int i = 0; i < 150 && unruly.StateName() != "Unruly"; ++i)
            Tick();
        ASSERT_EQ(unruly.StateName(), "Unruly");
        EXPECT_EQ(unruly.Importance(), 210.0f);
        double now = worldInfo->TotalGameTime();
        EXPECT_GT(unruly.UnrulyUntil(), now + 58.0);
        EXPECT_LE(unruly.UnrulyUntil(), now + 120.0);
        std::size_t before = audio->QueuedSounds().size();
        Part<Game::RiddenBehaviour>(mule).TurnInput(0.5f);
        Tick();
        Tick();
        EXPECT_GT(mule.CreatureModel()->HeadShakeOrder(), 0.5f);
        EXPECT_GT(audio->QueuedSounds().size(), before) << "a cry";

        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        unruly.Save(saved, ids);
        EXPECT_EQ(saved.GetValue<double>("UnrulyUntil"), unruly.UnrulyUntil());

        // Fed, it calms down at the next check.
        Part<Game::EatBehaviour>(mule).Satiation(1.0f);
        for (int i = 0; i < 70; ++i)
            Tick();
        EXPECT_EQ(unruly.Importance(), 0.0f);
    }

    // A saddled mount, ridden and hungry, turns unruly too: its rider's steering gives way to the
    // protest, and takes over again once it is fed.
    TEST_F(RidingTest, ASaddledMountsUnrulyPeriodOutweighsItsRider)
    {
        Game::CreatureHub& mule =
            AddCreature(std::string("Mule") + Game::RideableVariantSuffix, Vector3(0.5f, 5.0f, 0.5f));
        auto& unruly = Part<Game::UnrulyMountBehaviour>(mule);
        auto& ridden = Part<Game::RiddenBehaviour>(mule);
        Part<Game::EatBehaviour>(mule).Satiation(0.0f);
        Tick();
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, Part<Game::MountComponent>(mule));
        for (int i = 0; i < 150 && !unruly.IsActive(); ++i)
            Tick();
        ASSERT_TRUE(unruly.IsActive());
        EXPECT_EQ(unruly.Importance(), 210.0f);
        EXPECT_EQ(ridden.Importance(), 0.0f);
        EXPECT_FALSE(ridden.IsActive());
        EXPECT_FALSE(Part<Game::BuckingBehaviour>(mule).IsActive()) << "the saddled kind never bucks";
        // Fed, it calms down at the next check, and the rider steers again.
        Part<Game::EatBehaviour>(mule).Satiation(1.0f);
        for (int i = 0; i < 150 && !ridden.IsActive(); ++i)
            Tick();
        EXPECT_EQ(unruly.Importance(), 0.0f);
        EXPECT_TRUE(ridden.IsActive());
        EXPECT_EQ(ridden.Importance(), 275.0f);
    }

    // The player's forward and back give a ridden steed one speed step each until the stick comes back
    // to rest (within 0.25); left and right turn it. In a boat they row and turn it, the arms rowing on
    // the side of the turn (both for forward) beyond 0.2.
    TEST_F(RidingTest, ThePlayersMovesBecomeASteedsSpeedStepsAndABoatsStrokes)
    {
        Game::CreatureHub& steed =
            AddCreature(std::string("Steed") + Game::RideableVariantSuffix, Vector3(0.5f, 5.0f, 0.5f));
        auto& player = Part<Game::PlayerComponent>(AddCreature("Visitor", Vector3(4.5f, 5.0f, 0.5f)));
        ASSERT_NE(player.Rider(), nullptr);
        player.Body()->ParentBody(steed.Body());
        auto& ridden = Part<Game::RiddenBehaviour>(steed);
        auto steps = [&](std::initializer_list<float> forward)
        {
            int given = 0;
            for (float z : forward)
            {
                Game::PlayerInput input;
                input.Move = Vector3(0.4f, 0.0f, z);
                player.InputComponent()->Input(input);
                player.Update(0.0f);
                given += ridden.SpeedStepInput();
                EXPECT_EQ(ridden.TurnInput(), 0.4f);
                ridden.SpeedStepInput(0);
            }
            return given;
        };
        EXPECT_EQ(steps({0.6f, 0.3f, 0.6f}), 1) << "0.3 is not at rest";
        EXPECT_EQ(steps({0.0f, 0.6f, 0.2f, 0.6f}), 2);
        EXPECT_EQ(steps({0.0f, -0.6f, -0.26f, -0.6f}), -1);
        EXPECT_EQ(player.BodyMotion()->WalkOrder(), std::nullopt) << "the rider does not walk";

        Game::BoatComponent& boat =
            *AddBody("Boat", Vector3(10.5f, 5.0f, 10.5f)).Entity()->FindComponent<Game::BoatComponent>(true);
        player.Body()->ParentBody(boat.Entity()->FindComponent<Game::BodyComponent>(true));
        struct Case
        {
            Vector3 Move;
            bool Left, Right;
        };
        for (const Case& c :
             {Case{Vector3(0.0f, 0.0f, 1.0f), true, true}, Case{Vector3(-1.0f, 0.0f, 0.0f), true, false},
              Case{Vector3(1.0f, 0.0f, 0.0f), false, true}, Case{Vector3(0.2f, 0.0f, 0.2f), false, false}})
        {
            Game::PlayerInput input;
            input.Move = c.Move;
            player.InputComponent()->Input(input);
            player.Update(0.0f);
            EXPECT_EQ(boat.MoveOrder(), c.Move.Z);
            EXPECT_EQ(boat.TurnOrder(), c.Move.X);
            EXPECT_EQ(player.CreatureModel()->RowLeftOrder(), c.Left) << c.Move.X << " " << c.Move.Z;
            EXPECT_EQ(player.CreatureModel()->RowRightOrder(), c.Right) << c.Move.X << " " << c.Move.Z;
        }
    }

    namespace
    {
        class BoatTest : public RidingTest
        {
        protected:
            void SetUp() override
            {
                RidingTest::SetUp();
                // A pool three cells deep in the floor.
                Fill(-12, 2, -12, 12, 4, 12, GameTests::Water);
                UpdateTopHeights();
            }

            Game::BoatComponent& AddBoat(const Vector3& position)
            {
                Game::BodyComponent& body = AddBody("Boat", position);
                return *body.Entity()->FindComponent<Game::BoatComponent>(true);
            }

            static Game::BodyComponent& BodyOf(Game::BoatComponent& boat)
            {
                return *boat.Entity()->FindComponent<Game::BodyComponent>(true);
            }

            // Steps of the world with the boats' orders given in each.
            void Run(float seconds, float move, float turn, std::vector<Game::BoatComponent*> boats)
            {
                for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i)
                {
                    for (Game::BoatComponent* boat : boats)
                    {
                        boat->MoveOrder(move);
                        boat->TurnOrder(turn);
                    }
                    Tick();
                }
            }
        };
    } // namespace

    // Afloat, a forward order of k adds 3 k dt along the bow each update; the turn rate follows the turn
    // order at 2.5 a second and turns the boat only while afloat.
    TEST_F(BoatTest, ABoatAfloatIsPushedAlongItsBowAndTurnsByItsSmoothedTurnRate)
    {
        Game::BoatComponent& boat = AddBoat(Vector3(0.5f, 4.8f, 0.5f));
        Game::BodyComponent& body = BodyOf(boat);
        Run(2.0f, 0.0f, 0.0f, {&boat});
        ASSERT_GT(body.ImmersionFactor(), 0.2f);
        ASSERT_LT(body.ImmersionFactor(), 0.95f);
        ASSERT_FALSE(body.StandingOnValue());
        struct Case
        {
            float Move;
            float Yaw;
        };
        for (const Case& c : {Case{1.0f, 0.0f}, Case{0.5f, 0.0f}, Case{-1.0f, 0.0f}, Case{1.0f, 1.2f}})
        {
            body.Rotation(Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), c.Yaw));
            body.Velocity(Vector3());
            boat.MoveOrder(c.Move);
            boat.Update(Dt);
            Vector3 bow(-std::sin(c.Yaw), 0.0f, -std::cos(c.Yaw));
            Vector3 change = body.Velocity();
            EXPECT_NEAR(change.X, 3.0f * Dt * c.Move * bow.X, 1e-5f) << c.Move << " " << c.Yaw;
            EXPECT_NEAR(change.Z, 3.0f * Dt * c.Move * bow.Z, 1e-5f) << c.Move << " " << c.Yaw;
            EXPECT_EQ(boat.MoveOrder(), 0.0f) << "orders last one update";
        }
        body.Rotation(Quaternion::Identity);
        float rate = boat.TurnSpeed();
        boat.TurnOrder(1.0f);
        boat.Update(Dt);
        float expected = rate + 2.5f * Dt * (1.0f - rate);
        EXPECT_NEAR(boat.TurnSpeed(), expected, 1e-6f);
        EXPECT_NEAR(body.Rotation().ToYawPitchRoll().X, -expected * Dt, 1e-5f);

        // Rowed for four seconds, it crosses cells of the pool.
        Vector3 start = body.Position();
        Run(4.0f, 1.0f, 0.0f, {&boat});
        EXPECT_GT(Vector3::Distance(start, body.Position()), 2.0f);
    }

    TEST_F(BoatTest, ABoatOnTheGroundNeitherMovesNorTurnsButItsTurnRateFollows)
    {
        Game::BoatComponent& boat = AddBoat(Vector3(20.5f, 5.0f, 20.5f));
        Game::BodyComponent& body = BodyOf(boat);
        Run(0.5f, 0.0f, 0.0f, {&boat});
        ASSERT_TRUE(body.StandingOnValue());
        Vector3 at = body.Position();
        Run(1.0f, 1.0f, 1.0f, {&boat});
        EXPECT_LT(Vector3::Distance(at, body.Position()), 0.01f);
        EXPECT_NEAR(body.Rotation().ToYawPitchRoll().X, 0.0f, 1e-5f);
        EXPECT_GT(boat.TurnSpeed(), 0.9f);
    }

    // Worn below two thirds it sits lower, below a third it sinks; the bubbling sounds once as the hit
    // points cross a threshold afloat. Under water it wears 0.005 a second and throws its rider off.
    TEST_F(BoatTest, AWornBoatSitsLowerSinksAndThrowsItsRiderOff)
    {
        Game::BoatComponent& boat = AddBoat(Vector3(0.5f, 4.8f, 0.5f));
        Game::BodyComponent& body = BodyOf(boat);
        auto& wear = *boat.Entity()->FindComponent<Game::DamageableObjectComponent>(true);
        Run(1.0f, 0.0f, 0.0f, {&boat});
        Game::RiderComponent& rider = AddRider(Vector3(0.5f, 5.0f, 1.8f));
        Seat(rider, *boat.Entity()->FindComponent<Game::MountComponent>(true));
        struct Row
        {
            float HitPoints;
            float Density;
            int Sounds;
        };
        for (const Row& row : {Row{0.7f, 0.5f, 0}, Row{0.6f, 0.7f, 1}, Row{0.5f, 0.7f, 1}, Row{0.4f, 0.7f, 1},
                               Row{0.3f, 1.15f, 2}, Row{0.2f, 1.15f, 2}})
        {
            wear.Damage(wear.HitPoints() - row.HitPoints);
            wear.Update(Dt);
            boat.Update(Dt);
            EXPECT_FLOAT_EQ(body.Density(), row.Density) << row.HitPoints;
            EXPECT_EQ(Sounds(Game::BoatComponent::SinkingSound), row.Sounds) << row.HitPoints;
        }
        // Sinking, it goes under and drops its rider.
        for (int i = 0; i < 60 * 10 && !rider.IsDismounting(); ++i)
            Run(Dt, 0.0f, 0.0f, {&boat});
        EXPECT_TRUE(rider.IsDismounting() || rider.Mount() == nullptr);
        float before = wear.HitPoints();
        Run(2.0f, 0.0f, 0.0f, {&boat});
        EXPECT_GT(body.ImmersionFactor(), 0.95f);
        EXPECT_NEAR(before - wear.HitPoints(), 0.01f, 0.002f);
    }
} // namespace RidingTests
