// Steering, locomotion and path finding of creatures on a granite floor.

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/SteeringComponent.h"
#include "game/subsystems/world/PathfindingSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/creatures/gl/CreatureWorld.h"

namespace MovementTests
{
    using Engine::Vector3;

    namespace
    {
        constexpr int Magma = 92;

        class MovementTest : public GameTests::CreatureWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureWithComponents("Mover", 0x500, GameTests::MovingParts(),
                                                         {{"BoxSize", "0.8, 1.2, 0.8"}}) +
                       GameTests::CreatureWithComponents("Swimmer", 0x580, GameTests::MovingParts(),
                                                         {{"BoxSize", "0.8, 0.6, 0.8"}, {"WalkSpeed", "0"}}) +
                       GameTests::CreatureWithComponents("Flyer", 0x600, GameTests::MovingParts(),
                                                         {{"BoxSize", "0.6, 0.6, 0.6"}, {"FlySpeed", "4"}});
            }

            Game::SteeringComponent& SteeringOf(Game::CreatureHub& hub)
            {
                return *hub.Entity()->FindComponent<Game::SteeringComponent>(true);
            }
            Game::LocomotionComponent& LocomotionOf(Game::CreatureHub& hub)
            {
                return *hub.Entity()->FindComponent<Game::LocomotionComponent>(true);
            }

            // Steps until the predicate holds or the seconds have passed; whether it held.
            template <typename F> bool TickUntil(F done, float seconds)
            {
                for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
                {
                    if (done())
                        return true;
                    Tick();
                }
                return done();
            }
        };
    } // namespace

    TEST_F(MovementTest, ACreatureWalksToATargetAndForgetsItOnArrival)
    {
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::LocomotionComponent& locomotion = LocomotionOf(hub);
        Tick();
        EXPECT_EQ(locomotion.StateName(), "Idle");
        // Behind the creature (it looks along -Z): it must turn round first.
        locomotion.SetMoveTarget(Vector3(4.5f, 5.0f, 8.5f), 1.0f, 1.0f, 0, false, true, false, nullptr);
        bool sawDirect = false;
        bool arrived = TickUntil(
            [&]
            {
                sawDirect = sawDirect || locomotion.StateName() == "Direct";
                EXPECT_FALSE(GameTests::EntersSolidCells(*hub.Body(), *terrain));
                return !locomotion.Target().has_value();
            },
            20.0f);
        EXPECT_TRUE(sawDirect);
        ASSERT_TRUE(arrived);
        EXPECT_FALSE(locomotion.IsStuck());
        EXPECT_EQ(locomotion.StateName(), "Idle");
        Vector3 p = hub.Body()->Position();
        EXPECT_LE(std::hypot(p.X - 4.5f, p.Z - 8.5f), 1.5f);
        // Walkers hop now and then on the way: one may arrive in the air, and lands on the floor.
        ASSERT_TRUE(TickUntil([&] { return hub.Body()->StandingOnValue().has_value(); }, 2.0f));
        EXPECT_NEAR(hub.Body()->Position().Y, 5.0f, 0.01f);
    }

    TEST_F(MovementTest, ABlockedWalkerWithoutPathsOrDetoursIsStuckUntilANewTarget)
    {
        Fill(-3, 5, -3, 3, 7, -3, GameTests::Granite); // a wall ahead, higher than a jump
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::LocomotionComponent& locomotion = LocomotionOf(hub);
        locomotion.SetMoveTarget(Vector3(0.5f, 5.0f, -8.5f), 0.5f, 1.0f, 0, false, true, false, nullptr);
        ASSERT_TRUE(TickUntil([&] { return locomotion.IsStuck(); }, 10.0f));
        EXPECT_EQ(locomotion.StateName(), "Stuck");
        EXPECT_TRUE(locomotion.Target().has_value());
        // Pushing against the wall never entered it.
        EXPECT_FALSE(GameTests::EntersSolidCells(*hub.Body(), *terrain));
        EXPECT_GT(hub.Body()->Position().Z, -2.0f);
        // The same target again starts a new attempt.
        locomotion.SetMoveTarget(Vector3(0.5f, 5.0f, -8.5f), 0.5f, 1.0f, 0, false, true, false, nullptr);
        ASSERT_TRUE(TickUntil([&] { return locomotion.StateName() == "Direct"; }, 1.0f));
        EXPECT_FALSE(locomotion.IsStuck());
    }

    TEST_F(MovementTest, DetoursAreTriedBeforeGivingUp)
    {
        // A wall too wide for detours of up to 5 cells to lead round it.
        Fill(-20, 5, -3, 20, 8, -3, GameTests::Granite);
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::LocomotionComponent& locomotion = LocomotionOf(hub);
        locomotion.SetMoveTarget(Vector3(0.5f, 5.0f, -8.5f), 0.5f, 1.0f, 0, true, true, false, nullptr);
        bool wandered = false;
        bool stuck = TickUntil(
            [&]
            {
                wandered = wandered || locomotion.StateName() == "Wander";
                return locomotion.IsStuck();
            },
            120.0f);
        EXPECT_TRUE(wandered);
        EXPECT_TRUE(stuck);
        EXPECT_EQ(locomotion.StateName(), "Stuck");
        EXPECT_GT(hub.Body()->Position().Z, -2.0f);
    }

    TEST_F(MovementTest, APathLeadsAroundAWall)
    {
        // A wall from x -6 to 6 between the creature and the target; the way round is open.
        Fill(-6, 5, -3, 6, 8, -3, GameTests::Granite);
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::LocomotionComponent& locomotion = LocomotionOf(hub);
        locomotion.SetMoveTarget(Vector3(0.5f, 5.0f, -8.5f), 0.75f, 1.0f, 1000, false, true, false, nullptr);
        bool followed = false;
        // The worker answers on its own thread: let real time pass too.
        for (int i = 0; i < 60 * 60 && locomotion.Target().has_value(); ++i)
        {
            Tick();
            followed = followed || locomotion.StateName() == "FollowPath";
            ASSERT_FALSE(GameTests::EntersSolidCells(*hub.Body(), *terrain));
            if (locomotion.StateName() == "FindPath")
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(followed);
        EXPECT_FALSE(locomotion.Target().has_value());
        EXPECT_LT(hub.Body()->Position().Z, -6.0f);
    }

    TEST_F(MovementTest, ACreatureThatCannotWalkNeverAsksForAPathAndAFullBudgetWaits)
    {
        Fill(-3, 5, -3, 3, 7, -3, GameTests::Granite);
        // A swimmer on land: no walking, so no path and no progress; it is stuck at once.
        Game::CreatureHub& swimmer = AddCreature("Swimmer", Vector3(0.5f, 5.0f, 0.5f));
        Game::LocomotionComponent& still = LocomotionOf(swimmer);
        still.SetMoveTarget(Vector3(0.5f, 5.0f, -8.5f), 0.5f, 1.0f, 1000, false, true, false, nullptr);
        bool askedForPath = false;
        TickUntil(
            [&]
            {
                askedForPath = askedForPath || still.StateName() == "FindPath";
                return still.IsStuck();
            },
            10.0f);
        EXPECT_FALSE(askedForPath);

        // A walker whose budget of recent searches is spent makes no request.
        Game::CreatureHub& walker = AddCreature("Mover", Vector3(-1.5f, 5.0f, 0.5f));
        Game::LocomotionComponent& locomotion = LocomotionOf(walker);
        locomotion.PathSearchBudget(700.0f);
        locomotion.SetMoveTarget(Vector3(-1.5f, 5.0f, -8.5f), 0.5f, 1.0f, 1000, false, true, false, nullptr);
        ASSERT_TRUE(TickUntil([&] { return locomotion.StateName() == "FindPath"; }, 10.0f));
        Ticks(60);
        EXPECT_EQ(locomotion.StateName(), "FindPath");
        EXPECT_FALSE(locomotion.PathResult().IsInProgress.load());
        EXPECT_FALSE(locomotion.PathResult().IsCompleted.load());
        // The budget drains by 20 a second; below 500 the request goes out.
        EXPECT_TRUE(TickUntil(
            [&] { return locomotion.PathResult().IsInProgress.load() || locomotion.PathResult().IsCompleted.load(); },
            12.0f));
    }

    TEST_F(MovementTest, TheGroundAheadDecidesWhetherAStepIsSafe)
    {
        struct Case
        {
            const char* What;
            int DropDepth; // cells removed below the floor ahead (from y 10 down)
            int Below;     // what fills the cell under the drop (0 = nothing)
            bool Fast;
            bool Safe;
        };
        const Case cases[]{
            {"flat floor", 0, 0, false, true},
            {"a drop of 4", 4, GameTests::Granite, false, true},
            {"a drop of 6, walking", 6, GameTests::Granite, false, false},
            {"a drop of 6, fast", 6, GameTests::Granite, true, true},
            {"water below the step", 1, GameTests::Water, false, true},
            {"magma ahead", 1, Magma, false, false},
        };
        // A raised floor up to y 10, so that the deepest drop stays above the bottom of the world.
        Fill(-2, 5, -2, 2, 10, 1, GameTests::Granite);
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 11.0f, 0.5f));
        Game::SteeringComponent& steering = SteeringOf(hub);
        for (const Case& c : cases)
        {
            // The cells ahead at z -2..-1: granite up to y 10, minus the drop.
            Fill(-2, 0, -2, 2, 10, -1, GameTests::Granite);
            if (c.DropDepth > 0)
            {
                Fill(-2, 11 - c.DropDepth, -2, 2, 10, -1, 0);
                Fill(-2, 10 - c.DropDepth, -2, 2, 10 - c.DropDepth, -1, c.Below);
            }
            steering.Fast(c.Fast);
            EXPECT_EQ(steering.IsSafeStep(Vector3(0.5f, 11.0f, 0.5f), Vector3(0.0f, 0.0f, -3.0f)), c.Safe) << c.What;
        }
    }

    TEST_F(MovementTest, PushingAgainstAWallMakesTheSteeringStuckAndANewDirectionClearsIt)
    {
        Fill(-3, 5, -1, 3, 7, -1, GameTests::Granite);
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::SteeringComponent& steering = SteeringOf(hub);
        steering.SetDestination(Vector3(0.5f, 5.0f, -6.5f), 0.5f, 0.5f, true, false, false, nullptr);
        ASSERT_TRUE(TickUntil([&] { return steering.IsStuck(); }, 5.0f));
        EXPECT_TRUE(steering.Destination().has_value());
        // About the same direction keeps the verdict; another direction clears it.
        steering.SetDestination(Vector3(1.5f, 5.0f, -6.5f), 0.5f, 0.5f, true, false, false, nullptr);
        EXPECT_TRUE(steering.IsStuck());
        steering.SetDestination(Vector3(8.5f, 5.0f, 0.5f), 0.5f, 0.5f, true, false, false, nullptr);
        EXPECT_FALSE(steering.IsStuck());
        // Turning towards the new destination is never counted as no progress.
        Ticks(30);
        EXPECT_FALSE(steering.IsStuck());
    }

    TEST_F(MovementTest, ABodyInTheWayIsPassedOnTheSideUnlessItIsTheTarget)
    {
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& other = AddCreature("Mover", Vector3(0.8f, 5.0f, -2.5f));
        Game::SteeringComponent& steering = SteeringOf(hub);
        Tick();
        Vector3 pos = hub.Body()->Position();
        Vector3 destination(0.5f, 5.0f, -8.5f);
        Vector3 aside = steering.AvoidObstacle(pos, destination);
        // The other body stands a little to the right of the way: the way passes it on the left.
        EXPECT_LT(aside.X, pos.X - 2.0f);
        // The detour point keeps the distance and passes the other body at a safe distance.
        EXPECT_NEAR(std::hypot(aside.X - pos.X, aside.Z - pos.Z), 9.0f, 1e-3f);
        steering.TargetObject(other.Body());
        EXPECT_EQ(steering.AvoidObstacle(pos, destination), destination);

        // The other creature leaves the world before the next scan: its body is forgotten at once, not
        // read from a freed entity.
        steering.TargetObject(nullptr);
        std::erase(entities, other.Entity()->shared_from_this());
        (void)world->RemoveEntity(*other.Entity(), true);
        EXPECT_EQ(steering.AvoidObstacle(pos, destination), destination);
    }

    TEST_F(MovementTest, ArrivalTestsAndTheLineOfSight)
    {
        Game::CreatureHub& hub = AddCreature("Mover", Vector3(0.5f, 5.0f, 0.5f));
        Game::SteeringComponent& steering = SteeringOf(hub);
        // Within the horizontal range, whatever the height: arrived.
        steering.SetDestination(Vector3(0.5f, 9.0f, 0.0f), 0.75f, 0.75f, true, false, false, nullptr);
        Tick();
        EXPECT_FALSE(steering.Destination().has_value());
        // Within the range but behind a wall and asked for a line of sight: kept.
        Fill(-3, 5, 0, 3, 7, 0, GameTests::Granite);
        hub.Body()->Position(Vector3(0.5f, 5.0f, 1.45f));
        steering.SetDestination(Vector3(0.5f, 5.0f, -0.3f), 0.5f, 2.0f, true, true, false, nullptr);
        Ticks(10);
        EXPECT_TRUE(steering.Destination().has_value());
        steering.SetDestination(Vector3(0.5f, 5.0f, -0.3f), 0.5f, 2.0f, true, false, false, nullptr);
        Ticks(10);
        EXPECT_FALSE(steering.Destination().has_value());
    }

    TEST_F(MovementTest, AFlyerClimbsTowardsAFarDestinationAndSinksWithoutOne)
    {
        Game::CreatureHub& hub = AddCreature("Flyer", Vector3(0.5f, 12.0f, 0.5f));
        Game::SteeringComponent& steering = SteeringOf(hub);
        steering.SetDestination(Vector3(10.5f, 12.0f, 0.5f), 1.0f, 0.5f, false, false, false, nullptr);
        Tick();
        ASSERT_TRUE(steering.FlyOrder().has_value());
        // 10 away: aims 8 above the destination.
        Vector3 expected = Vector3::Normalize(Vector3(10.0f, 8.0f, 0.0f));
        EXPECT_NEAR(steering.FlyOrder()->X, expected.X, 1e-3f);
        EXPECT_NEAR(steering.FlyOrder()->Y, expected.Y, 1e-3f);
        steering.Stop();
        Ticks(10);
        ASSERT_TRUE(steering.FlyOrder().has_value());
        EXPECT_EQ(*steering.FlyOrder(), Vector3(0.0f, -0.5f, 0.0f));
    }

    TEST_F(MovementTest, ThePathWorkerAnswersFullQueuesAtOnceAndFindsWaysDown)
    {
        auto* pathfinding = world->FindSubsystem<Game::PathfindingSubsystem>(true);
        // Requests one after another: the worker takes one before pausing a quarter of a second (more
        // only when this thread is held up that long), so after the queue's ten and the one or two the
        // worker took, the next is refused and answered at once.
        std::vector<std::shared_ptr<Game::PathfindingResult>> results;
        for (int i = 0; i < 30; ++i)
        {
            results.push_back(std::make_shared<Game::PathfindingResult>());
            pathfinding->QueueRequest(results.back(), Vector3(0.5f, 5.0f, 0.5f), Vector3(8.5f, 5.0f, 0.5f), 1.0f,
                                      Vector3(0.6f, 1.0f, 0.6f), false, 100);
            // A refused request is answered before the call returns, having looked at nothing.
            if (results.back()->IsCompleted.load() && results.back()->PositionsChecked == 0)
                break;
        }
        EXPECT_GT(static_cast<int>(results.size()), Game::PathfindingSubsystem::MaxQueued);
        EXPECT_TRUE(results.back()->IsCompleted.load());
        EXPECT_TRUE(results.back()->Path.empty());
        EXPECT_EQ(results.back()->PositionsChecked, 0);

        // Served on the calling thread: a step down of three cells is a way, four is none.
        struct Case
        {
            int Depth;
            bool Found;
        };
        for (Case c : {Case{3, true}, Case{4, false}})
        {
            Fill(4, 5 - c.Depth, -2, 20, 4, 3, 0);
            Fill(4, 0, -2, 20, 4 - c.Depth, 3, GameTests::Granite);
            auto result = std::make_shared<Game::PathfindingResult>();
            Game::PathRequest request{
                result, Vector3(0.5f, 5.0f, 0.5f), Vector3(8.5f, static_cast<float>(5 - c.Depth), 0.5f),
                1.0f,   Vector3(0.6f, 1.0f, 0.6f), false,
                500};
            pathfinding->ProcessRequest(request);
            EXPECT_TRUE(result->IsCompleted.load());
            ASSERT_EQ(!result->Path.empty(), true) << c.Depth; // a way, or the way to the closest point
            bool reached = Vector3::Distance(result->Path.front(), request.End) <= 1.0f;
            EXPECT_EQ(reached, c.Found) << c.Depth;
            Fill(4, 0, -2, 20, 4, 3, GameTests::Granite);
        }

        // A start within the arrival distance: an empty path.
        auto result = std::make_shared<Game::PathfindingResult>();
        pathfinding->ProcessRequest(Game::PathRequest{result, Vector3(0.5f, 5.0f, 0.5f), Vector3(0.9f, 5.0f, 0.5f),
                                                      1.0f, Vector3(0.6f, 1.0f, 0.6f), false, 500});
        EXPECT_TRUE(result->IsCompleted.load());
        EXPECT_TRUE(result->Path.empty());
    }

    TEST_F(MovementTest, PathsClimbLowBlocksAlwaysHighOnesWithoutTheNoClimbFlagsAndPassDoorsWhenAsked)
    {
        auto* pathfinding = world->FindSubsystem<Game::PathfindingSubsystem>(true);
        Game::BlockType* granite = Game::BlockRegistry::Block(GameTests::Granite);
        Game::BlockType* slab = Game::BlockRegistry::FindByName("HalfBlock24Slot3Content", true);
        Game::BlockType* door = Game::BlockRegistry::FindByName("HingedDoorABlock", true);
        // The door's turn whose panel stands across a walk along x.
        int doorValue = -1;
        for (int data = 0; data < 16 && doorValue < 0; ++data)
        {
            int value = Game::CellValue::Make(door->BlockIndex, 0, data);
            auto boxes = door->GetCollisionBoxes(nullptr, value);
            if (boxes.size() == 1 && boxes[0].Max.X - boxes[0].Min.X < 0.5f && boxes[0].Max.Z - boxes[0].Min.Z > 0.9f)
                doorValue = value;
        }
        ASSERT_GE(doorValue, 0);

        // A wall across the whole floor at x = 3, one cell high (or a slab), or two high with a door.
        struct Case
        {
            const char* Name;
            int Wall;
            bool NoClimb;
            bool Door;
            bool IgnoreDoors;
            bool Reached;
        };
        const Case cases[] = {
            {"a slab is always climbed", slab->BlockIndex, true, false, false, true},
            {"a block is climbed", GameTests::Granite, false, false, false, true},
            {"not with a no-climb flag", GameTests::Granite, true, false, false, false},
            {"a closed door blocks", GameTests::Granite, false, true, false, false},
            {"unless doors are ignored", GameTests::Granite, false, true, true, true},
        };
        for (const Case& c : cases)
        {
            Fill(3, 5, -32, 3, c.Door ? 7 : 5, 31, c.Wall);
            if (c.Door)
            {
                Fill(3, 5, 0, 3, 5, 0, doorValue);
                Fill(3, 6, 0, 3, 6, 0, doorValue);
            }
            granite->NoClimbFlagB = c.NoClimb;
            slab->NoClimbFlagA = c.NoClimb;
            auto result = std::make_shared<Game::PathfindingResult>();
            Vector3 end(6.5f, 5.0f, 0.5f);
            pathfinding->ProcessRequest(Game::PathRequest{result, Vector3(0.5f, 5.0f, 0.5f), end, 0.5f,
                                                          Vector3(0.6f, 1.0f, 0.6f), c.IgnoreDoors, 400});
            granite->NoClimbFlagB = false;
            slab->NoClimbFlagA = false;
            Fill(3, 5, -32, 3, 7, 31, 0);
            EXPECT_TRUE(result->IsCompleted.load()) << c.Name;
            bool reached = !result->Path.empty() && Vector3::Distance(result->Path.front(), end) <= 0.5f;
            EXPECT_EQ(reached, c.Reached) << c.Name;
            // Every position the search closed is counted; a failed search closes its whole budget.
            EXPECT_GT(result->PositionsChecked, 0) << c.Name;
            if (!c.Reached)
            {
                EXPECT_EQ(result->PositionsChecked, 400) << c.Name;
            }
        }
    }
} // namespace MovementTests
