// Projectiles in a whole world: their flight under gravity and drag in air and in water, skipping off
// water, hits on bodies (damage and rebound) and on cells (breaking, sticking, bouncing), rest as a
// dropped item or not, expiry and frozen chunks, firing out of the thrower's body, smoke trails, and
// saving and loading with the world; the arrow, timed explosive and ricochet handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Matrix.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/Entity.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/weapons/ProjectileItemBehaviours.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/TrailParticleSystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/TestCamera.h"

namespace ProjectilesGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        // A plain item with no handlers and no wear: the stone of the flight tests.
        constexpr int Pebble = 458;
        // Items served by the test's own timed-explosive and ricochet handlers.
        constexpr int Charge = 457;
        constexpr int Bullet = 203;
        constexpr int Arrow = 192;
        constexpr int Granite = GameTests::Granite;
        constexpr int Water = GameTests::Water;

        // It overrides nothing but the item list, so the tracking, the fuse and the explosion that
        // the tests see are all the base class's.
        class TestCharges : public TimedExplosiveBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                // The span returned below does not own its elements, so the array is static and
                // outlives the call.
                static const int contents[] = {Charge};
                return contents;
            }
        };

        class TestBullets : public RicochetBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {Bullet};
                return contents;
            }
        };

        // Sets block fields for one test and puts them back after it.
        class BlockFields
        {
        public:
            // The registry gives out a pointer to const, and the cast makes that same shared
            // object writable. A change made here is therefore seen by the whole world code, not
            // just by the test, until the destructor undoes it.
            explicit BlockFields(int content) : block(*const_cast<BlockType*>(BlockRegistry::Block(content)))
            {
                // The order matters: the destructor puts the values back by these same indices, so
                // a new field has to be added in both places.
                saved = {block.ProjectileDamping,
                         block.ProjectileBreakValue,
                         block.ProjectileStickProbability,
                         block.ProjectileTipOffset,
                         block.Density,
                         block.Flammability};
                stickable = block.ProjectileStickable;
                disintegrates = block.DisintegratesOnHit;
            }
            // As the guard is a local of the test, this also runs when a failed ASSERT returns
            // early, so changed values do not leak into the tests that follow.
            ~BlockFields()
            {
                block.ProjectileDamping = saved[0];
                block.ProjectileBreakValue = saved[1];
                block.ProjectileStickProbability = saved[2];
                block.ProjectileTipOffset = saved[3];
                block.Density = saved[4];
                block.Flammability = saved[5];
                block.ProjectileStickable = stickable;
                block.DisintegratesOnHit = disintegrates;
            }
            // Writes through this pointer land directly in the registry's block. A field that is
            // not among the saved ones would keep its changed value after the test.
            BlockType* operator->() { return &block; }

        private:
            BlockType& block;
            std::array<float, 6> saved{};
            bool stickable = false;
            bool disintegrates = false;
        };

        // Each test flies its projectiles by hand with Fly. Tests that need the particles or the
        // charges to advance must call Update on those subsystems themselves, since Fly leaves
        // them alone.
        class ProjectilesGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                // A static initialiser runs once per process while this method runs for every
                // fixture, so the two types are registered a single time, and before their names
                // are handed out below.
                static const bool registered = []
                {
                    Entities::EntityTypes::RegisterSubsystem<TestCharges>("ProjectilesTest::TestCharges");
                    Entities::EntityTypes::RegisterSubsystem<TestBullets>("ProjectilesTest::TestBullets");
                    return true;
                }();
                (void)registered;
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                // Each name goes in just before the last one, so the last entry of the standard
                // list stays last and the three keep their order: [A, Z] becomes [A, Arrow..., Z],
                // then [A, Arrow..., TestCharges, Z]. The list must not be empty, or end() - 1
                // would be invalid.
                for (const char* name :
                     {"ArrowBehaviourSubsystem", "ProjectilesTest::TestCharges", "ProjectilesTest::TestBullets"})
                    names.insert(names.end() - 1, name);
                return names;
            }

            // AddCreature asks for this template by its name, so the two must stay in step.
            std::string MoreTemplates() const override { return GameTests::CreatureTemplate("Target", 0x500); }

            void SetUp() override
            {
                // The base has to come first: the lookups below already use the world.
                BodyWorldTest::SetUp();
                projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
                info = world->FindSubsystem<WorldInfoSubsystem>(true);
                droppedItems = world->FindSubsystem<DroppedItemSubsystem>(true);
                // The clock starts well above zero, so a test can set a creation time back and
                // still get a positive one, as the charge test does with 4.95 seconds.
                info->TotalGameTime(100.0);
                // A content number that resolves to the same object as content 0 would make the
                // tests run on the wrong block. A fatal failure here keeps the test body from
                // running at all.
                ASSERT_NE(BlockRegistry::Block(Pebble), BlockRegistry::Block(0));
                ASSERT_NE(BlockRegistry::Block(Charge), BlockRegistry::Block(0));
                ASSERT_NE(BlockRegistry::Block(Bullet), BlockRegistry::Block(0));
            }

            // One frame of the projectiles (and of the world's clocks) of dt.
            void Fly(float dt = 1.0f / 60.0f)
            {
                // The order counts: both clocks move on before the projectiles do, so an age
                // worked out in this update already includes dt.
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                info->TotalGameTime(info->TotalGameTime() + dt);
                projectiles->Update(dt);
            }

            // Adds a projectile with no owner and a zero fourth vector, exactly at the given
            // place, unlike FireProjectile, which moves the start out of the thrower. A test ends
            // it by setting ToRemove and flying another frame; the returned reference must not be
            // used after that.
            Projectile& Add(int value, Vector3 position, Vector3 velocity)
            {
                return projectiles->AddProjectile(value, position, velocity, Vector3::Zero, nullptr);
            }

            // A creature standing with its feet at the position.
            Entities::Entity& AddCreature(Vector3 feet)
            {
                BodyComponent& body = AddBody("Target", feet);
                return *body.Entity();
            }

            ProjectileSubsystem* projectiles = nullptr;
            WorldInfoSubsystem* info = nullptr;
            DroppedItemSubsystem* droppedItems = nullptr;
        };

        // The tolerance holds for each axis by itself, not for the distance between the points.
        // With a tolerance of 0 the components have to be equal, which the frozen and the loading
        // tests rely on.
        void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what)
        {
            EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
            EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
            EXPECT_NEAR(actual.Z, expected.Z, tolerance) << what;
        }
    } // namespace

    TEST_F(ProjectilesGlTest, FlightFollowsGravityAndTheDragOfAirOrWater)
    {
        BlockFields pebble(Pebble);
        // Damping is the share of the speed left after one second, applied as damping to the power
        // dt. With 0.5 and dt 0.05 a frame keeps 0.5^0.05, about 0.966 of the velocity.
        pebble->ProjectileDamping = 0.5f;
        // A pool of water from y 5 to 9 at x 10..12.
        Fill(10, 5, -1, 12, 9, 1, Water);
        struct Case
        {
            const char* what;
            Vector3 position;
            Vector3 velocity;
            float damping;
        };
        // In water the block's own 0.5 gives way to 0.001, so a frame keeps only about 0.708 of
        // the velocity. Sinking slowly from y 7, the second projectile stays inside the pool for
        // all ten frames.
        const Case cases[] = {
            {"in air", Vector3(-5.5f, 20.0f, 0.5f), Vector3(3.0f, 2.0f, -1.0f), 0.5f},
            {"in water", Vector3(11.5f, 7.0f, 0.5f), Vector3(0.5f, 0.0f, 0.0f), 0.001f},
        };
        for (const Case& c : cases)
        {
            Projectile& p = Add(CellValue::Make(Pebble, 0, 0), c.position, c.velocity);
            // Checked before any frame has run: the flag is already right when the projectile is
            // added.
            EXPECT_EQ(p.IsInWater, std::string(c.what) == "in water") << c.what;
            Vector3 position = c.position;
            Vector3 velocity = c.velocity;
            const float dt = 0.05f;
            for (int frame = 0; frame < 10; ++frame)
            {
                Fly(dt);
                // This repeats the update step by step, and the order is part of what is tested:
                // move with the old velocity, then gravity, then drag. In air the first frame goes
                // from y 20 to 20.1, and the vertical speed from 2 to 1.5 and then to about 1.449.
                position = position + velocity * dt;
                velocity.Y -= 10.0f * dt;
                velocity = velocity * std::pow(c.damping, dt);
                ExpectNear(p.Position, position, 1e-4f, c.what);
                ExpectNear(p.Velocity, velocity, 1e-4f, c.what);
            }
            // The flag only marks it; the next update takes it off the list, so the check after
            // the loop finds the list empty.
            p.ToRemove = true;
            Fly(dt);
        }
        EXPECT_TRUE(projectiles->Projectiles().empty());
    }

    TEST_F(ProjectilesGlTest, EnteringWaterSlowsTheProjectileAndAFlatFastThrowSkips)
    {
        BlockFields pebble(Pebble);
        // A damping of 1 takes nothing away, which leaves gravity and the entry into the water as
        // the only causes of a change in speed.
        pebble->ProjectileDamping = 1.0f;
        Fill(-8, 5, -8, 8, 9, 8, Water);
        // Steep: a fifth of the speed is left, with a splash sound.
        Projectile& steep = Add(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 10.01f, 0.5f), Vector3(0.0f, -6.0f, 0.0f));
        // Sounds may already be queued, so the check is for growth during this one frame.
        std::size_t soundsBefore = world->FindSubsystem<AudioSubsystem>(true)->QueuedSounds().size();
        Fly(0.02f);
        EXPECT_TRUE(steep.IsInWater);
        // The water's surface is at y 10, and the frame moves the projectile from 10.01 to 9.89.
        // Gravity first makes -6 into -6.2, then the entry leaves a fifth: -1.24.
        EXPECT_NEAR(steep.Velocity.Y, (-6.0f - 0.2f) * 0.2f, 1e-4f);
        EXPECT_GT(world->FindSubsystem<AudioSubsystem>(true)->QueuedSounds().size(), soundsBefore);
        steep.ToRemove = true;

        // Flat and fast: half the speed, going up again, and still counted out of the water.
        Projectile& flat =
            Add(CellValue::Make(Pebble, 0, 0), Vector3(-4.5f, 10.01f, 0.5f), Vector3(12.0f, -2.0f, 0.0f));
        Fly(0.02f);
        EXPECT_FALSE(flat.IsInWater);
        EXPECT_NEAR(flat.Velocity.X, 6.0f, 1e-4f);
        // This one also crosses the surface, from 10.01 to 9.97. Gravity makes -2 into -2.2, and
        // the skip turns that round and halves it to 1.1, while the 12 along x becomes 6.
        EXPECT_NEAR(flat.Velocity.Y, (2.0f + 0.2f) * 0.5f, 1e-4f);
    }

    TEST_F(ProjectilesGlTest, AFastHitOnACreatureHurtsItAndTheProjectileRebounds)
    {
        struct Case
        {
            float speed;
            bool hurts;
        };
        // In 0.1 seconds the slow throw covers 0.8, from z 3.5 to 4.3, which still reaches the
        // body, whose box begins 0.3 before its middle, at 4.2. Both cases are therefore hits, and
        // only the speed decides whether they hurt.
        for (Case c : {Case{20.0f, true}, Case{8.0f, false}})
        {
            Entities::Entity& creature = AddCreature(Vector3(0.5f, 5.0f, 4.5f));
            auto* health = creature.FindComponent<HealthComponent>(true);
            // Each case adds its own creature, so the health to compare with is read afresh.
            float before = health->Health();
            Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 6.0f, 3.5f), Vector3(0.0f, 0.0f, c.speed));
            Fly(0.1f);
            if (c.hurts)
                EXPECT_LT(health->Health(), before) << c.speed;
            else
                EXPECT_EQ(health->Health(), before) << c.speed;
            // Back at a twentieth of the speed with a scatter of a third of that; not moved this frame.
            EXPECT_LT(p.Velocity.Z, 0.0f);
            EXPECT_NEAR(p.Position.Z, 3.5f, 1e-5f);
            // The projectile goes before the creature does, so the next case finds the same spot
            // clear of both.
            p.ToRemove = true;
            Fly(0.01f);
            (void)world->RemoveEntity(creature, true);
        }
    }

    TEST_F(ProjectilesGlTest, ACellBreaksOnlyAboveSpeedTenWhenTheDrawBeatsItsResilience)
    {
        BlockFields granite(Granite);
        struct Case
        {
            const char* what;
            float resilience;
            float speed;
            bool breaks;
        };
        // The values 0 and 1 are the two ends of the range, which takes the luck out of the draw.
        // The slow throw still covers 0.9, from z 2.5 to 3.4, and so does reach the face at z 3:
        // it is its speed that spares the cell, not a miss.
        const Case cases[] = {
            {"brittle and fast", 0.0f, 20.0f, true},
            {"brittle and slow", 0.0f, 9.0f, false},
            {"unbreakable", 1.0f, 30.0f, false},
        };
        int x = 0;
        for (const Case& c : cases)
        {
            granite->ProjectileBreakValue = c.resilience;
            Fill(x, 6, 3, x, 6, 3, Granite);
            Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(x + 0.5f, 6.5f, 2.5f), Vector3(0, 0, c.speed));
            Fly(0.1f);
            EXPECT_EQ(terrain->ReadCellContent(x, 6, 3), c.breaks ? 0 : Granite) << c.what;
            p.ToRemove = true;
            // A free column is left between the cases, so a block that survived does not stand
            // next to the new one.
            x += 2;
        }
    }

    TEST_F(ProjectilesGlTest, AnIncendiaryProjectileSetsTheBlockItHitsOnFire)
    {
        constexpr int FireContent = 104;
        ASSERT_NE(BlockRegistry::Block(FireContent), BlockRegistry::Block(0));
        BlockFields granite(Granite);
        // The block must outlast a hit at speed 20, or there would be nothing left to burn.
        granite->ProjectileBreakValue = 1.0f;
        struct Case
        {
            const char* what;
            float flammability;
            bool burns;
        };
        int x = 0;
        for (Case c : {Case{"flammable", 1.0f, true}, Case{"not flammable", 0.0f, false}})
        {
            granite->Flammability = c.flammability;
            Fill(x, 6, 3, x, 6, 3, Granite);
            Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(x + 0.5f, 6.5f, 2.5f), Vector3(0, 0, 20));
            p.IsIncendiary = true;
            Fly(0.1f);
            // The fire in front of the struck face clings to it (the bit of the face towards the block).
            int front = terrain->ReadCell(x, 6, 2);
            // Two cells are expected to burn, the one in front of the struck face and the one
            // above the block. With a flammability of 0 the same incendiary hit must light
            // neither.
            EXPECT_EQ(CellValue::Content(front) == FireContent, c.burns) << c.what;
            EXPECT_EQ(terrain->ReadCellContent(x, 7, 3) == FireContent, c.burns) << c.what;
            if (c.burns)
            {
                EXPECT_NE(CellValue::Data(front) & 1, 0) << c.what;
            }
            p.ToRemove = true;
            // The wider step keeps the second block away from the fire of the first, so a flame
            // found there could only come from its own hit.
            x += 4;
        }
    }

    TEST_F(ProjectilesGlTest, AFastProjectileSticksDeeperTheFasterItFlies)
    {
        BlockFields granite(Granite);
        // Breaking is ruled out and sticking is made certain, so the speed alone decides the
        // outcome in every case below.
        granite->ProjectileBreakValue = 1.0f;
        granite->ProjectileStickable = true;
        granite->ProjectileStickProbability = 1.0f;
        struct Case
        {
            float speed;
            float depth;
        };
        int x = 0;
        for (Case c : {Case{12.0f, 0.1f}, Case{25.0f, 0.15f}, Case{40.0f, 0.2f}})
        {
            Fill(x, 6, 3, x, 6, 3, Granite);
            // The list is never cleared between the cases, so the check is that it grows by one,
            // and the new item is the last in it.
            std::size_t items = droppedItems->DroppedItems().size();
            Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(x + 0.5f, 6.5f, 2.5f), Vector3(0, 0, c.speed));
            Fly(0.1f);
            EXPECT_TRUE(p.ToRemove) << c.speed;
            ASSERT_EQ(droppedItems->DroppedItems().size(), items + 1) << c.speed;
            const DroppedItem& stuck = *droppedItems->DroppedItems().back();
            // A dropped item need not have this matrix, so it has to be asserted before it is read
            // through below.
            ASSERT_TRUE(stuck.StuckMatrix) << c.speed;
            // The face is half a cell ahead; the item goes in by the depth along its flight.
            EXPECT_NEAR(stuck.StuckMatrix->Translation().Z, 3.0f + c.depth, 1e-4f) << c.speed;
            ExpectNear(stuck.StuckMatrix->Forward(), Vector3(0, 0, 1), 1e-5f, "points along the flight");
            Fly(0.01f);
            x += 2;
        }
        // Not fast enough to stick: it bounces back off the face, its speed kept.
        Fill(20, 6, 3, 20, 6, 3, Granite);
        // It covers 0.9 and so reaches the face at z 3. The chance of sticking is still 1, which
        // shows that the speed needed for it lies above 9, while the 12 of the first case was
        // enough.
        Projectile& slow = Add(CellValue::Make(Pebble, 0, 0), Vector3(20.5f, 6.5f, 2.5f), Vector3(0, 0, 9.0f));
        Fly(0.1f);
        EXPECT_FALSE(slow.ToRemove);
        EXPECT_LT(slow.Velocity.Z, 0.0f);
        // As with a hit on a body, the frame of the hit turns the velocity round but leaves the
        // projectile where it was.
        EXPECT_NEAR(slow.Position.Z, 2.5f, 1e-5f);
    }

    TEST_F(ProjectilesGlTest, WhatBecomesOfAProjectileThatComesToRest)
    {
        BlockFields pebble(Pebble);
        BlockFields granite(Granite);
        granite->ProjectileBreakValue = 1.0f;
        struct Case
        {
            const char* what;
            int32_t stoppedAction;
            bool disintegrates;
            bool removed;
            bool dropped;
        };
        // The last case uses the same action 0 as the first, which on its own would leave an item:
        // breaking up on the hit overrides the action.
        const Case cases[] = {
            {"turns into a dropped item", 0, false, true, true},
            {"disappears", 1, false, true, false},
            {"keeps flying", 2, false, false, false},
            {"breaks up", 0, true, true, false},
        };
        for (const Case& c : cases)
        {
            pebble->DisintegratesOnHit = c.disintegrates;
            std::size_t items = droppedItems->DroppedItems().size();
            std::size_t systems = world->FindSubsystem<ParticleSubsystem>(true)->ParticleSystems().size();
            // Dropped onto the ground slowly: it comes to rest at the first touch.
            Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 5.05f, 0.5f), Vector3(0, -2.0f, 0));
            p.StoppedAction = c.stoppedAction;
            Fly(0.05f);
            EXPECT_EQ(p.ToRemove, c.removed) << c.what;
            EXPECT_EQ(droppedItems->DroppedItems().size(), items + (c.dropped ? 1 : 0)) << c.what;
            if (c.disintegrates)
            {
                // The pieces show up as at least one new particle system; no item is left in this
                // case.
                EXPECT_GT(world->FindSubsystem<ParticleSubsystem>(true)->ParticleSystems().size(), systems) << c.what;
            }
            // The case that keeps flying is still on the list here and would go on into the next
            // case. For the others the flag is already set.
            p.ToRemove = true;
            Fly(0.01f);
        }
    }

    TEST_F(ProjectilesGlTest, ProjectilesExpireAfterFortySecondsAndWaitInUnreadyChunks)
    {
        BlockFields pebble(Pebble);
        pebble->ProjectileDamping = 1.0f;
        // Held in the air by a speed that the frame never changes much: it is the age that ends it.
        Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 200.0f, 0.5f), Vector3(0, 0, 0));
        // With action 2 coming to rest does not remove it either, so its age is the one thing left
        // that can.
        p.StoppedAction = 2;
        // Only the clock leaps; the projectile is not flown through this time. With the next frame
        // it is 39.95 seconds old and stays, and after the second leap and frame it is 40.1 and
        // goes.
        info->TotalGameTime(info->TotalGameTime() + 39.9);
        Fly(0.05f);
        EXPECT_FALSE(p.ToRemove);
        info->TotalGameTime(info->TotalGameTime() + 0.1);
        Fly(0.05f);
        EXPECT_TRUE(p.ToRemove);
        // Expiry only marks the projectile; it takes one more update to leave the list.
        Fly(0.05f);
        EXPECT_TRUE(projectiles->Projectiles().empty());

        // In a chunk that is not ready it keeps its place and is not drawn.
        terrain->AllocateChunk(5, 5)->State = 3;
        // The position lies inside the chunk allocated above. Its speed of 5 would carry it 0.5 in
        // the frame if it were not held.
        Projectile& waiting = Add(CellValue::Make(Pebble, 0, 0), Vector3(85.0f, 50.0f, 85.0f), Vector3(5, 0, 0));
        Fly(0.1f);
        EXPECT_TRUE(waiting.IsFrozen);
        ExpectNear(waiting.Position, Vector3(85.0f, 50.0f, 85.0f), 0.0f, "frozen");
        // Raising the state of the same chunk is enough: the next update releases the projectile,
        // which still has the velocity it was added with.
        terrain->ChunkAtCell(85, 85)->State = 9;
        Fly(0.1f);
        EXPECT_FALSE(waiting.IsFrozen);
        EXPECT_GT(waiting.Position.X, 85.0f);
    }

    TEST_F(ProjectilesGlTest, FiringStartsOutsideTheThrowersBodyAndNotThroughAWall)
    {
        Entities::Entity& thrower = AddCreature(Vector3(0.5f, 5.0f, 0.5f));
        auto* hub = thrower.FindComponent<CreatureHub>(true);
        // From the eyes, forwards: it starts 0.1 beyond the body's box grown by 0.4.
        Projectile* p = projectiles->FireProjectile(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 6.6f, 0.5f),
                                                    Vector3(0, 0, 20), Vector3::Zero, hub);
        ASSERT_NE(p, nullptr);
        // The creature stands at z 0.5 and its box reaches 0.3 further, to 0.8. With the 0.4 and
        // the 0.1 the projectile starts at 1.3, not at the eyes' 0.5.
        EXPECT_NEAR(p->Position.Z, 0.8f + 0.4f + 0.1f, 1e-4f);
        EXPECT_EQ(p->Owner, hub);
        // A wall right in front of the eyes stops the launch.
        BlockFields pebble(Pebble);
        pebble->ProjectileTipOffset = 1.0f;
        Fill(0, 6, 1, 0, 6, 1, Granite);
        // The wall's cell spans z 1 to 2, so the usual start at 1.3 would lie inside it. A refused
        // launch returns null, which callers have to check before they use the result.
        EXPECT_EQ(projectiles->FireProjectile(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 6.6f, 0.5f),
                                              Vector3(0, 0, 20), Vector3::Zero, hub),
                  nullptr);
        // The owner leaving the world is forgotten by its projectiles.
        (void)world->RemoveEntity(thrower, true);
        // No frame is flown in between, so the removal of the entity itself clears the pointer.
        // Otherwise the projectile would go on pointing at a component that is gone.
        EXPECT_EQ(p->Owner, nullptr);
    }

    TEST_F(ProjectilesGlTest, AProjectileInFlightIsSavedAndFliesOnAfterLoading)
    {
        BlockFields pebble(Pebble);
        pebble->ProjectileDamping = 0.9f;
        Projectile& p = Add(CellValue::Make(Pebble, 0, 3), Vector3(0.5f, 30.0f, 0.5f), Vector3(4, 5, -2));
        // The action and the rotation are set to something other than their defaults, or the
        // checks after loading could not tell a value that was dropped from one that was kept.
        p.StoppedAction = 1;
        p.Rotation = Vector3(0.3f, 0, 0);
        for (int i = 0; i < 5; ++i)
            Fly(0.05f);
        // Copies are taken because loading replaces the projectiles, and p must not be used after
        // it.
        Vector3 position = p.Position, velocity = p.Velocity;
        double created = p.CreationTime;

        Entities::ValueTree values;
        projectiles->Save(values);
        projectiles->Load(values);
        // Loading into the same subsystem must replace the list: one projectile, not the old one
        // plus the loaded one.
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        Projectile& loaded = *projectiles->Projectiles()[0];
        EXPECT_EQ(loaded.Value, CellValue::Make(Pebble, 0, 3));
        ExpectNear(loaded.Position, position, 0.0f, "position");
        ExpectNear(loaded.Velocity, velocity, 0.0f, "velocity");
        // The creation time is kept, so a projectile does not get a new lease of life from saving
        // and loading.
        EXPECT_EQ(loaded.CreationTime, created);
        // What is not saved comes back as a plain projectile's.
        EXPECT_EQ(loaded.StoppedAction, 0);
        EXPECT_EQ(loaded.Owner, nullptr);
        EXPECT_EQ(loaded.Trail, nullptr);
        ExpectNear(loaded.Rotation, Vector3::Zero, 0.0f, "rotation");
        Fly(0.05f);
        // The first step uses the velocity from before gravity and drag, so position plus velocity
        // times dt is the whole expected move.
        ExpectNear(loaded.Position, position + velocity * 0.05f, 1e-5f, "flies on");
    }

    TEST_F(ProjectilesGlTest, ATrailFollowsItsProjectileAndOutlivesItStopped)
    {
        BlockFields pebble(Pebble);
        pebble->ProjectileDamping = 1.0f;
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 100.0f, 0.5f), Vector3(10, 0, 0));
        auto owned = std::make_unique<TrailParticleSystem>();
        // The ownership moves away in the next call, so this plain pointer is what the test
        // watches the trail by.
        TrailParticleSystem* trail = owned.get();
        projectiles->AddTrailParticleSystem(p, Vector3(0, 1, 0), std::move(owned));
        // Adding only ties the trail to the projectile; the next projectile update hands it to the
        // particles and moves it into place.
        EXPECT_FALSE(particles->ContainsParticleSystem(trail));
        Fly(0.05f);
        EXPECT_TRUE(particles->ContainsParticleSystem(trail));
        ExpectNear(trail->Position, p.Position + Vector3(0, 1, 0), 1e-5f, "the trail rides above");
        // Taken back, then handed over again by the next frame.
        projectiles->RemoveTrailParticleSystem(p);
        EXPECT_FALSE(particles->ContainsParticleSystem(trail));
        // Taking the trail back removes it from the particles but not from the projectile, which
        // is why the next frame can hand it over again.
        EXPECT_EQ(p.Trail, trail);
        Fly(0.05f);
        EXPECT_TRUE(particles->ContainsParticleSystem(trail));
        // The projectile leaves: the trail is stopped and runs on in the particles.
        p.ToRemove = true;
        Fly(0.05f);
        EXPECT_TRUE(projectiles->Projectiles().empty());
        // Reading the trail here is valid only because the particles still hold it after the
        // projectile has gone. They are not updated in this test, so it cannot have ended in the
        // meantime.
        EXPECT_TRUE(trail->IsStopped);
        EXPECT_TRUE(particles->ContainsParticleSystem(trail));
    }

    TEST_F(ProjectilesGlTest, ATrailStoppedInWaterMayEndWhileItsProjectileFliesOn)
    {
        BlockFields pebble(Pebble);
        pebble->ProjectileDamping = 1.0f;
        Fill(-8, 5, -8, 8, 60, 8, Water);
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        Projectile& p = Add(CellValue::Make(Pebble, 0, 0), Vector3(0.5f, 50.0f, 0.5f), Vector3(0.5f, 0, 0));
        // The rest of the test depends on this: in air the trail would not be stopped. Sinking at
        // little more than one block a second, the projectile also stays in the deep pool for the
        // whole second it is flown.
        ASSERT_TRUE(p.IsInWater);
        projectiles->AddTrailParticleSystem(p, Vector3::Zero, std::make_unique<TrailParticleSystem>());
        // The trail is stopped at once and, having no puffs, ends in the particles' next update; the
        // projectile then drops it instead of moving a trail that is gone.
        for (int i = 0; i < 20; ++i)
        {
            Fly(0.05f);
            // The particles run after the projectiles, so a trail that ends here is met by the
            // projectile in its next update, the very case being tested.
            particles->Update(0.05f);
        }
        EXPECT_EQ(p.Trail, nullptr);
        EXPECT_FALSE(p.ToRemove);
    }

    TEST_F(ProjectilesGlTest, ArrowsBreakByTheChanceOfTheirKindOnlyInFastHits)
    {
        // The handler is called directly with a made-up item, with no cell and no body, so that
        // only the item's kind and speed vary between the calls.
        auto* arrows = world->FindSubsystem<ArrowBehaviourSubsystem>(true);
        struct Case
        {
            int kind;
            float probability;
        };
        for (Case c :
             {Case{0, 0.2f}, Case{1, 0.1f}, Case{3, 0.0f}, Case{4, 0.5f}, Case{5, 0.05f}, Case{6, 0.0f}, Case{8, 0.1f}})
        {
            EXPECT_EQ(ArrowBehaviourSubsystem::BreakProbability(c.kind), c.probability) << c.kind;
            WorldItem item;
            item.Value = CellValue::Make(Arrow, 0, c.kind);
            item.Velocity = Vector3(0, 0, 10.0f);
            int broken = 0;
            for (int i = 0; i < 200; ++i)
                broken += arrows->OnHitAsProjectile(std::nullopt, nullptr, item) ? 1 : 0;
            EXPECT_EQ(broken, 0) << "a hit at speed 10 never breaks kind " << c.kind;
            item.Velocity = Vector3(0, 0, 30.0f);
            broken = 0;
            for (int i = 0; i < 2000; ++i)
                broken += arrows->OnHitAsProjectile(std::nullopt, nullptr, item) ? 1 : 0;
            // For a chance of 0.5 the share of 2000 draws has a standard deviation of about 0.011,
            // so 0.04 leaves room for more than three of them. Smaller chances spread less.
            EXPECT_NEAR(broken / 2000.0f, c.probability, 0.04f) << c.kind;
            if (c.probability == 0.0f)
            {
                // The tolerance alone would let up to 80 breaks in 2000 pass, so the kinds that
                // must not break are checked exactly.
                EXPECT_EQ(broken, 0) << c.kind;
            }
        }
        // A fire arrow trails smoke, burns what it hits and vanishes when it stops.
        Projectile* fire =
            projectiles->FireProjectile(CellValue::Make(Arrow, 0, ArrowBehaviourSubsystem::FireArrowKind),
                                        Vector3(0.5f, 20.0f, 0.5f), Vector3(0, 0, 20), Vector3::Zero, nullptr);
        ASSERT_NE(fire, nullptr);
        // No frame has run yet: the arrow's handler has already set up the trail, the burning and
        // the stopped action by the time the launch returns.
        EXPECT_NE(fire->Trail, nullptr);
        EXPECT_TRUE(fire->IsIncendiary);
        EXPECT_EQ(fire->StoppedAction, 1);
    }

    TEST_F(ProjectilesGlTest, AFireArrowAndALitChargeSmokeWithPuffEmittersThatRideThemUntilTheyStop)
    {
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        // A fire arrow shot level through the air, high over the ground.
        Projectile* fire =
            projectiles->FireProjectile(CellValue::Make(Arrow, 0, ArrowBehaviourSubsystem::FireArrowKind),
                                        Vector3(0.5f, 120.0f, 0.5f), Vector3(8, 0, 0), Vector3::Zero, nullptr);
        ASSERT_NE(fire, nullptr);
        ASSERT_NE(fire->Trail, nullptr);
        // The projectile holds the trail through a more general type, so the cast both checks the
        // kind of emitter and gives access to its puffs.
        auto* smoke = dynamic_cast<PuffEmitterParticleSystem*>(&fire->Trail->TrailSystem());
        ASSERT_NE(smoke, nullptr) << "a puff emitter";
        EXPECT_EQ(smoke->Particles().size(), 20u);
        EXPECT_EQ(smoke->PuffSize(), 0.5f);
        EXPECT_EQ(smoke->Duration(), std::numeric_limits<float>::max()) << "it smokes for as long as it flies";
        EXPECT_EQ(smoke->BaseColor(), Engine::Color::White);
        const Vector3 start = fire->Position;
        // Half a second at a speed of up to 8 gives a path of nearly 4 blocks, long enough to tell
        // the puffs left behind from those at the arrow. The projectiles go first in each frame,
        // so the emitter is in its new place when the particles update.
        for (int frame = 0; frame < 30; ++frame)
        {
            Fly();
            particles->Update(1.0f / 60.0f);
        }
        ASSERT_TRUE(particles->ContainsParticleSystem(smoke));
        ExpectNear(smoke->Position, fire->Position, 1e-5f, "the emitter rides the arrow");
        // Its puffs hang in the air behind the arrow, where it went.
        int behind = 0;
        // A puff counts if it is active, at least 0.2 behind the arrow, no more than 0.5 before
        // the start of the flight, and within 0.5 of its line sideways. Puffs that merely moved
        // along with the arrow would fail the first distance.
        for (const PuffEmitterParticle& puff : smoke->Particles())
            if (puff.IsActive && puff.Position.X < fire->Position.X - 0.2f && puff.Position.X > start.X - 0.5f &&
                std::abs(puff.Position.Z - start.Z) < 0.5f)
                ++behind;
        EXPECT_GT(behind, 5);
        // Drawn side on against the sky: white smoke along the way.
        constexpr int width = 320, height = 240;
        const Engine::Color sky(110, 160, 230, 255);
        auto target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        const Vector3 middle = (start + fire->Position) * 0.5f;
        // The camera stands 5 blocks to the side of the middle of the path and looks across the
        // flight, so the trail runs over the width of the picture.
        GameTests::TestCamera camera(0, middle + Vector3(0.0f, 0.0f, 5.0f), middle, Vector3(0, 1, 0), 1.2f,
                                     static_cast<float>(width) / height);
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(sky, 1.0f);
        particles->Draw(camera, 300);
        // The pixels must be read before the target is disposed of, and the device is set back to
        // its default target first so that it no longer draws into this one.
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        target->Dispose();
        {
            // The picture is only written out, to the working directory, and is not read back. The
            // inner block closes the stream.
            std::ofstream out("projectiles_fire_arrow_smoke.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // The sky's channels add up to 500, so a pixel counts as pale from a sum of 531. White
        // smoke over this sky raises all three channels, while bare sky stays below the limit.
        int pale = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Engine::Color c = image->GetPixel(x, y); c.R() + c.G() + c.B() > sky.R() + sky.G() + sky.B() + 30)
                    ++pale;
        // The puffs are faint and their sizes and frames follow the emitter's own random numbers: some
        // hundred pixels show, never only a few.
        EXPECT_GT(pale, 20) << "the smoke shows";

        // A lit charge smokes pink from its fuse above it; both stop when their projectiles go, and the
        // emitter ends once its last puff is gone.
        Projectile& charge = Add(CellValue::Make(Charge, 0, 0), Vector3(4.5f, 200.0f, 0.5f), Vector3::Zero);
        // The handler also acts on a projectile that is simply added, not only on one that was
        // fired.
        ASSERT_NE(charge.Trail, nullptr);
        auto* fuse = dynamic_cast<PuffEmitterParticleSystem*>(&charge.Trail->TrailSystem());
        ASSERT_NE(fuse, nullptr);
        EXPECT_EQ(fuse->PuffSize(), 0.33f);
        EXPECT_EQ(fuse->Duration(), std::numeric_limits<float>::max());
        EXPECT_EQ(fuse->BaseColor(), Engine::Color::White) << "pink is for the smoke charge alone";
        Fly();
        ASSERT_TRUE(particles->ContainsParticleSystem(fuse)) << "handed to the particles in the next frame";
        fire->ToRemove = true;
        charge.ToRemove = true;
        // One update both stops the emitters and drops the projectiles, so fire and charge must
        // not be used from here on. The emitters live on in the particles and can still be read
        // just below.
        Fly();
        EXPECT_TRUE(smoke->IsStopped);
        EXPECT_TRUE(fuse->IsStopped);
        bool ended = false;
        // At most two seconds are allowed for the last puffs. Once an emitter has ended its
        // pointer is no longer valid, so the loop merely passes the pointers on for the lookup and
        // does not read through them.
        for (int frame = 0; frame < 120 && !ended; ++frame)
        {
            particles->Update(1.0f / 60.0f);
            ended = !particles->HoldsParticleSystem(smoke) && !particles->HoldsParticleSystem(fuse);
        }
        EXPECT_TRUE(ended) << "stopped emitters end after their puffs";
    }

    TEST_F(ProjectilesGlTest, AChargeGoesOffAtTheFirstTickAfterItIsFiveSecondsOld)
    {
        auto* explosions = world->FindSubsystem<ExplosionSubsystem>(true);
        auto* charges = world->FindSubsystem<TestCharges>(true);
        BlockFields pebble(Pebble);
        Projectile& charge = Add(CellValue::Make(Charge, 0, 0), Vector3(0.5f, 200.0f, 0.5f), Vector3::Zero);
        Projectile& pebbleProjectile = Add(CellValue::Make(Pebble, 0, 0), Vector3(2.5f, 200.0f, 0.5f), Vector3::Zero);
        // Being added is enough to be tracked, by pointer, and the pebble shows that only the
        // handler's own items are.
        EXPECT_TRUE(charges->Tracked.contains(&charge));
        EXPECT_FALSE(charges->Tracked.contains(&pebbleProjectile));
        EXPECT_EQ(charge.StoppedAction, 2);
        EXPECT_NE(charge.Trail, nullptr);
        // Moving the creation time back saves flying five seconds. The age passes 5.0 after about
        // 5 frames and the latest tick comes at 5.1, some 15 frames in, so the 40 frames of the
        // loop are ample.
        charge.CreationTime = info->TotalGameTime() - 4.95;
        pebbleProjectile.ToRemove = true;
        bool exploded = false;
        for (int frame = 0; frame < 40 && !exploded; ++frame)
        {
            Fly(0.01f);
            // It runs after Fly, so the handler sees the time of this frame. It marks the charge
            // when it goes off, which is how the loop notices.
            charges->Update(0.01f);
            exploded = charge.ToRemove;
            // Never while it is five seconds old or younger; at the first tick of 0.1 s after that.
            double age = info->TotalGameTime() - charge.CreationTime;
            if (exploded)
            {
                EXPECT_GT(age, 5.0);
                // Ticks come every 0.1 seconds, so the wait past the fifth second is at most one
                // tick. The small addition covers the rounding of a float step added to a double
                // clock.
                EXPECT_LE(age, 5.1 + 1e-6);
            }
        }
        EXPECT_TRUE(exploded);
        (void)explosions;
        Fly(0.01f);
        Fly(0.01f);
        // The set holds plain pointers, so a charge that leaves the projectiles has to leave it as
        // well, or the handler would later read one that no longer exists.
        EXPECT_TRUE(charges->Tracked.empty());
    }

    TEST_F(ProjectilesGlTest, FastBulletsGlanceOffDenseBlocksAndStopInBrittleOnes)
    {
        auto* bullets = world->FindSubsystem<TestBullets>(true);
        BlockFields granite(Granite);
        Fill(0, 6, 3, 0, 6, 3, Granite);
        CellFace face(0, 6, 3, 2);
        WorldItem item;
        item.Value = CellValue::Make(Bullet, 0, 0);
        // Hitting a body always ends it.
        item.Velocity = Vector3(0, 0, 50);
        // The result says whether the projectile ends: true for an end, false for glancing off.
        // That is why the loops below count the false ones.
        EXPECT_TRUE(bullets->OnHitAsProjectile(std::nullopt, nullptr, item));
        // Dense and fast: kind 0 always glances off, kind 2 a quarter of the times.
        granite->Density = 3.0f;
        int glanced = 0;
        for (int i = 0; i < 400; ++i)
            glanced += bullets->OnHitAsProjectile(face, nullptr, item) ? 0 : 1;
        // Kind 0 has no luck in it, so the count has to be exact.
        EXPECT_EQ(glanced, 400);
        item.Value = CellValue::Make(Bullet, 0, 2);
        glanced = 0;
        for (int i = 0; i < 2000; ++i)
            glanced += bullets->OnHitAsProjectile(face, nullptr, item) ? 0 : 1;
        // With a chance of a quarter the share of 2000 draws has a standard deviation of about
        // 0.0097, so the tolerance is about four of them.
        EXPECT_NEAR(glanced / 2000.0f, 0.25f, 0.04f);
        // Slow: it ends and makes no sound.
        auto* audio = world->FindSubsystem<AudioSubsystem>(true);
        // Counted after the loops above, so that whatever sounds their hits made are already
        // included. The block is still dense here, and only the speed has dropped, from 50 to 30.
        std::size_t sounds = audio->QueuedSounds().size();
        item.Velocity = Vector3(0, 0, 30);
        EXPECT_TRUE(bullets->OnHitAsProjectile(face, nullptr, item));
        EXPECT_EQ(audio->QueuedSounds().size(), sounds);
        // Brittle: it ends however fast.
        granite->Density = 1.0f;
        item.Velocity = Vector3(0, 0, 50);
        EXPECT_TRUE(bullets->OnHitAsProjectile(face, nullptr, item));
    }

    // The matrix comes from a static function and needs no world, so this is a plain test without
    // the fixture.
    TEST(ProjectileStuckMatrix, PointsAlongAnyDirectionEvenStraightUpOrDown)
    {
        // Some directions are not of unit length, so the function has to normalise them itself.
        // The last two are parallel to the Y axis, where a cross product with Y gives a zero
        // vector; a matrix built from that alone would fail the length check below.
        for (Vector3 direction :
             {Vector3(1, 0, 0), Vector3(0, 0, -3), Vector3(1, 2, 3), Vector3(0, 5, 0), Vector3(0, -1, 0)})
        {
            Engine::Matrix m = ProjectileSubsystem::CreateStuckMatrix(Vector3(1, 2, 3), direction);
            Vector3 forward = Vector3::Normalize(direction);
            ExpectNear(m.Forward(), forward, 1e-5f, "forward");
            ExpectNear(m.Translation(), Vector3(1, 2, 3), 0.0f, "translation");
            // Both side axes must be square to the flight, and the length check rules out a zero
            // Right, which would pass the dot product test without being an axis at all.
            EXPECT_NEAR(m.Right().Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(Vector3::Dot(m.Right(), forward), 0.0f, 1e-5f);
            EXPECT_NEAR(Vector3::Dot(m.Up(), forward), 0.0f, 1e-5f);
        }
    }
} // namespace ProjectilesGlTests
