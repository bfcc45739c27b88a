/*
 * Exercises the physics body in a small test world: a fixture puts bodies from templates on
 * granite whose top is at y = 5, a test sets speeds, factors or terrain by hand, and steps of the
 * world then move the bodies. Results are read from the body itself: its box, velocity, what it
 * stands on, its time stuck. Most walking tests give the horizontal speed again before each step
 * and pass the present vertical speed through, so gravity goes on acting. Two tests at the start
 * need no world, since they check plain calculations, and one near the end checks the position and
 * rotation component alone. The last tests feed in numbers and box sizes that are infinite,
 * undefined, negative or zero.
 */
#include <cmath>
#include <limits>
#include <set>

#include "entity/EntityIdIndex.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SplashBurstParticleSystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace BodyComponentTests
{
    using Engine::BoundingBox;
    using Engine::Vector3;
    using Game::BodyComponent;
    using GameTests::BodyWorldTest;

    // The result is the signed distance the first box must move along the given axis to leave the
    // second. A from 0 to 1 and B from 0.8 to 2 overlap by 0.2; A lies on the lower side, so it
    // moves by -0.2, and with the boxes swapped by +0.2. Without an overlap on all three axes the
    // answer is 0.
    TEST(BodyComponent, AxisSeparationMovesTheFirstBoxOutTowardsItsOwnSide)
    {
        struct Case
        {
            BoundingBox A, B;
            // 0, 1 and 2 stand for X, Y and Z. The fourth case asks about Z for boxes that touch
            // on Y: they share the whole range 0 to 1 on Z, yet the answer is 0.
            int Axis;
            float Expected;
        } cases[] = {
            {BoundingBox(Vector3(0.0f), Vector3(1.0f)), BoundingBox(Vector3(0.8f), Vector3(2.0f)), 0, -0.2f},
            {BoundingBox(Vector3(0.8f), Vector3(2.0f)), BoundingBox(Vector3(0.0f), Vector3(1.0f)), 1, 0.2f},
            // Faces that only touch do not overlap, on any axis.
            {BoundingBox(Vector3(0.0f), Vector3(1.0f)),
             BoundingBox(Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 1.0f, 1.0f)), 0, 0.0f},
            {BoundingBox(Vector3(0.0f), Vector3(1.0f)),
             BoundingBox(Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 1.0f)), 2, 0.0f},
            // Apart on Z: nothing on X either.
            {BoundingBox(Vector3(0.0f), Vector3(1.0f)),
             BoundingBox(Vector3(0.5f, 0.5f, 3.0f), Vector3(2.0f, 2.0f, 4.0f)), 0, 0.0f},
        };
        // The tolerance is needed because 0.8 has no exact binary form, so 1 - 0.8 is not exactly
        // 0.2.
        for (const Case& c : cases)
            EXPECT_NEAR(BodyComponent::CalculateAxisSeparation(c.A, c.B, c.Axis), c.Expected, 1e-6f) << c.Axis;
    }

    // The offsets are ordered by length, so going through them from the front tries staying in
    // place first and then ever larger shifts. A new offset must go in at its place by length.
    TEST(BodyComponent, FreeingOffsetsStartAtTheBodyAndEndAtTheCorners)
    {
        const auto& offsets = BodyComponent::FreeingOffsets();
        EXPECT_EQ(offsets.front(), Vector3(0.0f));
        // Neighbours may be equally long, as mirrored offsets are, hence less or equal.
        for (std::size_t i = 1; i < offsets.size(); ++i)
            EXPECT_LE(offsets[i - 1].LengthSquared(), offsets[i].LengthSquared());
        // A corner is half a cell away on each axis: 3 x 0.5 x 0.5 = 0.75.
        EXPECT_FLOAT_EQ(offsets.back().LengthSquared(), 0.75f);
    }

    // A velocity above 25 units a second is scaled as a whole, so its direction stays: (30, 40, 0)
    // has length 50 and is halved to (15, 20, 0).
    TEST_F(BodyWorldTest, SettersClampTheVelocityAndCrouchOnlyWhereAllowed)
    {
        BodyComponent& walker = AddBody("Walker", Vector3(0.5f, 5.0f, 0.5f));
        BodyComponent& crate = AddBody("Crate", Vector3(3.5f, 5.0f, 0.5f));
        walker.Velocity(Vector3(30.0f, 40.0f, 0.0f));
        EXPECT_EQ(walker.Velocity(), Vector3(15.0f, 20.0f, 0.0f));
        walker.Velocity(Vector3(3.0f, 4.0f, 0.0f));
        EXPECT_EQ(walker.Velocity(), Vector3(3.0f, 4.0f, 0.0f));
        // Exactly at the limit of 25: the value must come back unchanged, without rounding from a
        // needless scaling.
        walker.Velocity(Vector3(15.0f, 20.0f, 0.0f));
        EXPECT_EQ(walker.Velocity(), Vector3(15.0f, 20.0f, 0.0f));

        // The crate is a body that may not crouch, so the setter leaves its factor at 0.
        crate.CrouchFactor(1.0f);
        EXPECT_EQ(crate.CrouchFactor(), 0.0f);
        // The box height does not follow the factor smoothly. Below 0.8 the box keeps its full 1.8
        // (5 to 6.8); from 0.8 on it is 0.9 high (5 to 5.9).
        walker.CrouchFactor(0.79f);
        EXPECT_FLOAT_EQ(walker.BoundingBox().Max.Y, 6.8f);
        walker.CrouchFactor(0.8f);
        EXPECT_FLOAT_EQ(walker.BoundingBox().Max.Y, 5.9f);
    }

    TEST_F(BodyWorldTest, FallsOntoTheGroundAndStandsOnIt)
    {
        BodyComponent& walker = AddBody("Walker", Vector3(0.5f, 12.0f, 0.5f));
        Steps(180);
        EXPECT_FLOAT_EQ(walker.Position().Y, 5.0f);
        // An assertion that ends the test, since the next line reads the value and an empty
        // optional must not be read.
        ASSERT_TRUE(walker.StandingOnValue().has_value());
        // The low ten bits of a cell value hold the block's number; the mask drops whatever else
        // the cell carries.
        EXPECT_EQ(*walker.StandingOnValue() & 0x3FF, GameTests::Granite);
        EXPECT_EQ(walker.Velocity().Y, 0.0f);
        // Terrain under the feet gives a cell value but no body; standing on another body is the
        // other way round, as the momentum test shows.
        EXPECT_EQ(walker.StandingOnBody(), nullptr);
    }

    // At 25 units a second a step of 0.1 s covers 2.5 units, more than the wall's thickness of one
    // cell. Checking just the end position of such a step could miss the wall, so the move has to
    // be tested along its way.
    TEST_F(BodyWorldTest, HighSpeedsNeverPassThroughAOneCellWall)
    {
        Fill(4, 5, -8, 4, 12, 8, GameTests::Granite);
        struct Case
        {
            const char* Template;
            float Dt;
        } cases[] = {{"Walker", 0.1f}, {"Crate", 0.1f}, {"Pebble", 0.1f}, {"Pebble", 0.02f}, {"Crate", 1.0f / 60.0f}};
        // Each body gets a lane of its own, 3 units from the last, so that the bodies left at the
        // wall do not meet the next one. The five lanes from -6.5 to 5.5 all lie in front of the
        // wall, which spans -8 to 9.
        float z = -6.5f;
        for (const Case& c : cases)
        {
            BodyComponent& body = AddBody(c.Template, Vector3(0.5f, 5.0f, z));
            body.IsGravityEnabled(false);
            body.Velocity(Vector3(40.0f, 0.0f, 0.0f));
            // Ten steps suffice even for the shortest one: 25 / 60 x 10 is about 4.2 units, and
            // the wall's face is 3.5 from the start.
            for (int i = 0; i < 10; ++i)
            {
                body.Velocity(Vector3(25.0f, 0.0f, 0.0f));
                Step(c.Dt);
                // Checked after each step, so a body that got into the wall and was pushed back
                // later would still be noticed.
                ASSERT_LE(body.BoundingBox().Max.X, 4.0f) << c.Template << " dt " << c.Dt;
            }
            EXPECT_FLOAT_EQ(body.BoundingBox().Max.X, 4.0f) << c.Template;
            EXPECT_FALSE(OverlapsTerrain(body)) << c.Template;
            z += 3.0f;
        }
    }

    TEST_F(BodyWorldTest, CornersStopEachAxisOnItsOwn)
    {
        // An inner corner: walls on +X and +Z. Walking into it stops both components.
        Fill(3, 5, -3, 3, 7, 3, GameTests::Granite);
        // The two walls share the column at x 3, z 3, so the corner has no gap.
        Fill(-3, 5, 3, 3, 7, 3, GameTests::Granite);
        BodyComponent& inner = AddBody("Walker", Vector3(0.5f, 5.0f, 0.5f));
        for (int i = 0; i < 60; ++i)
        {
            inner.Velocity(Vector3(4.0f, inner.Velocity().Y, 4.0f));
            Step();
        }
        EXPECT_FLOAT_EQ(inner.BoundingBox().Max.X, 3.0f);
        EXPECT_FLOAT_EQ(inner.BoundingBox().Max.Z, 3.0f);
        EXPECT_FALSE(OverlapsTerrain(inner));

        // An outer corner: a pillar met diagonally near its corner. The body slides along the face it
        // hits, then goes on past the corner.
        Fill(-10, 5, -10, -10, 7, -10, GameTests::Granite);
        // The pillar fills -10 to -9 on X and Z. The crate's centre is 1.4 short of its X face and
        // 1.0 short of its Z face; at equal speeds the crate therefore draws level with the pillar
        // on Z first and then runs into the X face.
        BodyComponent& outer = AddBody("Crate", Vector3(-11.4f, 5.0f, -11.0f));
        float slidX = 0.0f;
        for (int i = 0; i < 60; ++i)
        {
            outer.Velocity(Vector3(3.0f, outer.Velocity().Y, 3.0f));
            Step();
            ASSERT_FALSE(OverlapsTerrain(outer)) << i;
            // Taken in the middle of the slide, because at the end the body has passed the pillar
            // and its X no longer shows that it was held.
            if (i == 25)
                slidX = outer.BoundingBox().Max.X;
        }
        EXPECT_FLOAT_EQ(slidX, -10.0f);
        EXPECT_GT(outer.BoundingBox().Min.Z, -9.0f);
        EXPECT_GT(outer.Position().X, -10.0f);
    }

    TEST_F(BodyWorldTest, LowStepsAreClimbedSmoothlyAndHighOnesStop)
    {
        // A snow layer (0.125 high) is climbed by a body that rises up to 0.2; a full cell stops it.
        Fill(2, 5, -1, 6, 5, 1, GameTests::Snow);
        BodyComponent& climber = AddBody("Climber", Vector3(0.5f, 5.0f, 0.5f));
        float highest = 0.0f;
        for (int i = 0; i < 120; ++i)
        {
            climber.Velocity(Vector3(2.0f, climber.Velocity().Y, 0.0f));
            Step();
            // The highest point is kept over the whole walk, as the final height alone would not
            // show whether the body got up onto the layer.
            highest = std::max(highest, climber.Position().Y);
            // Rising is a climb at 4.5 units a second at most, never a jump.
            ASSERT_LE(climber.Position().Y - 5.0f, 0.125f + 1e-5f);
        }
        EXPECT_GT(climber.Position().X, 3.0f);
        EXPECT_FLOAT_EQ(highest, 5.125f);

        Fill(-6, 5, 4, -6, 5, 6, GameTests::Granite);
        BodyComponent& blocked = AddBody("Climber", Vector3(-3.5f, 5.0f, 5.5f));
        for (int i = 0; i < 60; ++i)
        {
            blocked.Velocity(Vector3(-2.0f, blocked.Velocity().Y, 0.0f));
            Step();
        }
        // The cell at x = -6 has its near face at -5. The height must still be 5: a body that
        // cannot climb all the way is not lifted part of it.
        EXPECT_FLOAT_EQ(blocked.BoundingBox().Min.X, -5.0f);
        EXPECT_FLOAT_EQ(blocked.Position().Y, 5.0f);
    }

    // The flag on the block type turns the same snow layer, climbed in the previous test, into an
    // obstacle met at its face x = 2.
    TEST_F(BodyWorldTest, ABlockThatForbidsRisingStopsTheBody)
    {
        // The block list is shared by the tests of this process, so the change to the block type
        // reaches beyond this world and has to be undone.
        Game::BlockType& snow = *Game::BlockRegistry::GetBlocks()[GameTests::Snow];
        snow.DroppedItemFlagB = true;
        Fill(2, 5, -1, 2, 5, 1, GameTests::Snow);
        BodyComponent& climber = AddBody("Climber", Vector3(0.5f, 5.0f, 0.5f));
        for (int i = 0; i < 60; ++i)
        {
            climber.Velocity(Vector3(2.0f, climber.Velocity().Y, 0.0f));
            Step();
        }
        // Put back before the checks, and with no assertion that could leave the test earlier, so
        // the next test finds the snow as it was.
        snow.DroppedItemFlagB = false;
        EXPECT_FLOAT_EQ(climber.BoundingBox().Max.X, 2.0f);
        EXPECT_FLOAT_EQ(climber.Position().Y, 5.0f);
    }

    // The guard lets the body lean out but not lose the ledge. With a box 0.6 deep, 0.6 - 0.08 =
    // 0.52 may hang over the edge at z = 0, so the low side of the box ends at -0.52.
    TEST_F(BodyWorldTest, AFullyCrouchingBodyKeepsToTheEdgeItStandsOn)
    {
        // A ledge: granite at z >= 0 one cell above the ground, nothing to the north of it.
        Fill(-3, 5, 0, 3, 5, 3, GameTests::Granite);
        BodyComponent& walker = AddBody("Walker", Vector3(0.5f, 6.0f, 1.5f));
        // Target and present factor are set together, so the body is fully crouched from its first
        // step and has no transition to go through.
        walker.TargetCrouchFactor(1.0f);
        walker.CrouchFactor(1.0f);
        for (int i = 0; i < 90; ++i)
        {
            walker.Velocity(Vector3(0.0f, walker.Velocity().Y, -2.0f));
            Step();
        }
        EXPECT_FLOAT_EQ(walker.Position().Y, 6.0f);
        // The box reaches past the edge by the box depth less 0.08, no further.
        EXPECT_NEAR(walker.BoundingBox().Min.Z, -0.52f, 1e-5f);

        // Not quite fully crouched: no guard, the body walks off and drops.
        BodyComponent& other = AddBody("Walker", Vector3(-2.5f, 6.0f, 1.5f));
        // At 0.99 the box is already the low one, which shows that the guard depends on the full
        // factor and not on the height of the box.
        other.TargetCrouchFactor(0.99f);
        other.CrouchFactor(0.99f);
        for (int i = 0; i < 90; ++i)
        {
            other.Velocity(Vector3(0.0f, other.Velocity().Y, -2.0f));
            Step();
        }
        EXPECT_FLOAT_EQ(other.Position().Y, 5.0f);
    }

    TEST_F(BodyWorldTest, EmbeddedBodiesGetFreeOrCountTheirTimeStuck)
    {
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        // Feet 0.05 into the ground: free, thanks to the climbable margin.
        BodyComponent& shallow = AddBody("Walker", Vector3(0.5f, 4.95f, 0.5f));
        // Called directly instead of through a step, so that gravity and the normal move have no
        // part in the result.
        shallow.HandleEmbedded(0.1f);
        EXPECT_EQ(shallow.EmbeddedTime(), 0.0f);
        EXPECT_EQ(shallow.Position(), Vector3(0.5f, 4.95f, 0.5f));

        // Half a cell into a block with air above: pushed up out of it.
        BodyComponent& crate = AddBody("Crate", Vector3(8.5f, 4.6f, 8.5f));
        crate.HandleEmbedded(0.1f);
        EXPECT_EQ(crate.EmbeddedTime(), 0.0f);
        EXPECT_NEAR(crate.Position().Y, 5.0f, 0.02f);
        // Near enough for the next move to set it on the ground.
        Step();
        EXPECT_FALSE(OverlapsTerrain(crate));

        // Deep in the rock: stuck, it does not move, and the stuck sound plays once.
        BodyComponent& buried = AddBody("Crate", Vector3(-8.5f, 1.5f, -8.5f));
        // Sounds are compared with the count before, since the queue may already hold some from
        // the bodies above.
        std::size_t before = audio->QueuedSounds().size();
        for (int i = 0; i < 3; ++i)
            Step(0.1f);
        // Three steps of 0.1 s add up; the tolerance takes up the rounding of the sum.
        EXPECT_NEAR(buried.EmbeddedTime(), 0.3f, 1e-5f);
        EXPECT_EQ(buried.Position(), Vector3(-8.5f, 1.5f, -8.5f));
        EXPECT_EQ(audio->QueuedSounds().size(), before + 1);

        // A standing body under a ceiling too low for it gets free by crouching.
        Fill(10, 6, 10, 12, 6, 12, GameTests::Granite);
        // The ceiling's underside is at 6. Upright the body reaches 6.8 and overlaps it; crouched
        // it reaches 5.9 and fits without being moved.
        BodyComponent& walker = AddBody("Walker", Vector3(11.5f, 5.0f, 11.5f));
        walker.HandleEmbedded(0.1f);
        EXPECT_EQ(walker.EmbeddedTime(), 0.0f);
        EXPECT_EQ(walker.CrouchFactor(), 1.0f);
        EXPECT_FALSE(OverlapsTerrain(walker));
    }

    // Two equal crates meeting at 2 and -2 part at -1 and 1: they bounce back with half their
    // speed, and the total momentum stays 0.
    TEST_F(BodyWorldTest, BodiesExchangeMomentumAndCanStandOnEachOther)
    {
        BodyComponent& a = AddBody("Crate", Vector3(0.0f, 10.0f, 0.5f));
        BodyComponent& b = AddBody("Crate", Vector3(0.55f, 10.0f, 0.5f));
        a.IsGravityEnabled(false);
        b.IsGravityEnabled(false);
        a.Velocity(Vector3(2.0f, 0.0f, 0.0f));
        b.Velocity(Vector3(-2.0f, 0.0f, 0.0f));
        int collisions = 0;
        // Each handler counts just the expected partner, so a total of 2 means that both bodies
        // were told once and about each other.
        a.CollidedWithBody.Add([&](BodyComponent& other) { collisions += &other == &b; });
        b.CollidedWithBody.Add([&](BodyComponent& other) { collisions += &other == &a; });
        // Each crate moves 0.1 towards the other in this step, closing 0.2 of the 0.55 between
        // their centres, enough for the boxes to meet.
        Step(0.05f);
        EXPECT_FLOAT_EQ(a.Velocity().X, -1.0f);
        EXPECT_FLOAT_EQ(b.Velocity().X, 1.0f);
        EXPECT_EQ(collisions, 2);

        // A crate dropped on a sliding crate stands on it and takes on its horizontal velocity.
        BodyComponent& base = AddBody("Crate", Vector3(-8.0f, 5.0f, -8.0f));
        BodyComponent& top = AddBody("Crate", Vector3(-8.0f, 6.0f, -8.0f));
        base.IsGroundDragEnabled(false);
        for (int i = 0; i < 60; ++i)
        {
            base.Velocity(Vector3(0.5f, base.Velocity().Y, 0.0f));
            Step();
        }
        ASSERT_TRUE(top.StandingOnValue().has_value());
        // On a body the cell value is present but 0, not empty: empty means standing on nothing at
        // all. Code that asks for the ground block must tell these two apart.
        EXPECT_EQ(*top.StandingOnValue(), 0);
        EXPECT_EQ(top.StandingOnBody(), &base);
        EXPECT_FLOAT_EQ(top.StandingOnVelocity().X, 0.5f);
        EXPECT_NEAR(top.Position().Y, 5.5f, 1e-4f);
        // The upper crate is drawn towards the speed of the lower one bit by bit, so its own speed
        // has a wider tolerance than the speed it reports to be standing on.
        EXPECT_NEAR(top.Velocity().X, 0.5f, 0.05f);
    }

    // A body in a place without ready terrain loses its velocity and is not moved, not even by
    // gravity; otherwise it would fall through ground that is still to come.
    TEST_F(BodyWorldTest, BodiesFreezeWhereTheTerrainIsNotReady)
    {
        BodyComponent& far = AddBody("Crate", Vector3(100.5f, 20.0f, 0.5f));
        far.Velocity(Vector3(1.0f, 0.0f, 0.0f));
        Step();
        EXPECT_EQ(far.Velocity(), Vector3(0.0f));
        EXPECT_EQ(far.Position(), Vector3(100.5f, 20.0f, 0.5f));

        // Here the chunk exists, but its state is set to one that does not count as ready, so the
        // existence of a chunk is not enough.
        terrain->ChunkAtCoords(0, 0)->State = 4;
        BodyComponent& waiting = AddBody("Crate", Vector3(0.5f, 20.0f, 0.5f));
        Step();
        EXPECT_EQ(waiting.Position().Y, 20.0f);
    }

    TEST_F(BodyWorldTest, IceHoldsABodyFromItsSecondContact)
    {
        Fill(-1, 5, -1, 1, 5, 1, GameTests::Ice);
        BodyComponent& crate = AddBody("Crate", Vector3(0.5f, 5.2f, 0.5f));
        crate.Velocity(Vector3(1.0f, 0.0f, 0.0f));
        Step();
        EXPECT_EQ(crate.IceContactCount(), 1);
        EXPECT_FALSE(crate.IsFrozenInIce());
        // The first step moved the crate, so it is put back into the ice with the same speed to
        // make a second contact like the first.
        crate.Position(Vector3(0.5f, 5.2f, 0.5f));
        crate.Velocity(Vector3(1.0f, 0.0f, 0.0f));
        Step();
        EXPECT_TRUE(crate.IsFrozenInIce());
        EXPECT_EQ(crate.Velocity(), Vector3(0.0f));
    }

    TEST_F(BodyWorldTest, EnteringWaterSplashesOnceUntilTheBodyLeavesAllFluids)
    {
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        // A pool of still water (level 0) two cells deep.
        Fill(-4, 3, -4, 4, 4, 4, GameTests::Water);
        BodyComponent& crate = AddBody("Crate", Vector3(0.5f, 8.0f, 0.5f));
        std::size_t sounds = audio->QueuedSounds().size();
        // A burst lives a few seconds: count each one once.
        std::set<const Game::ParticleSystemBase*> bursts;
        for (int i = 0; i < 240; ++i)
        {
            Step();
            for (const auto& system : particles->ParticleSystems())
                if (dynamic_cast<Game::SplashBurstParticleSystem*>(system.get()))
                    bursts.insert(system.get());
            particles->Update(0.0f);
        }
        int splashes = static_cast<int>(bursts.size());
        // The crate is still in the water at the end, so the single splash below covers its whole
        // stay and not just the moment of entry.
        EXPECT_GT(crate.ImmersionFactor(), 0.0f);
        EXPECT_EQ(crate.ImmersionFluidBlock(), Game::BlockRegistry::GetBlocks()[GameTests::Water]);
        EXPECT_EQ(splashes, 1);
        EXPECT_EQ(audio->QueuedSounds().size(), sounds + 1);
    }

    TEST_F(BodyWorldTest, ParentsLeadTheirChildrenAndSavingKeepsOnlyWhatChanged)
    {
        BodyComponent& mount = AddBody("Crate", Vector3(0.5f, 5.0f, 0.5f));
        BodyComponent& rider = AddBody("Crate", Vector3(0.5f, 5.5f, 0.5f));
        BodyComponent& pack = AddBody("Pebble", Vector3(0.5f, 6.0f, 0.5f));
        rider.ParentBody(&mount);
        // Setting the same parent again must not enter the child twice.
        rider.ParentBody(&mount);
        pack.ParentBody(&rider);
        EXPECT_EQ(mount.ChildBodies().size(), 1u);
        // The order grows with the depth in the chain of parents; the pack is two levels below the
        // mount.
        EXPECT_EQ(pack.UpdateOrder(), 4);
        // The relation is followed through the rider, not just to the direct parent.
        EXPECT_TRUE(pack.IsChildOf(&mount));
        rider.ParentOffset(Vector3(0.0f, 0.5f, 0.0f));
        mount.Position(Vector3(1.5f, 5.0f, 0.5f));
        Step(0.1f);
        EXPECT_NEAR(rider.Position().X, 1.5f, 1e-4f);
        // In a step without duration a speed worked out as distance over time would be undefined;
        // the rider must end with none.
        Step(0.0f);
        EXPECT_EQ(rider.Velocity(), Vector3(0.0f));

        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        BodyComponent& alone = AddBody("Crate", Vector3(-5.5f, 5.0f, -5.5f));
        alone.Save(saved, ids);
        std::vector<std::string> keys;
        for (const auto& entry : saved)
            keys.push_back(entry.Key);
        // Sorted, so that the check does not depend on the order in which the values were saved.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"IceContactCount", "Position", "Rotation"}));

        (void)world->RemoveEntity(*mount.Entity(), true);
        // Removing the mount frees its direct child, while the link further down the chain stays.
        EXPECT_EQ(rider.ParentBody(), nullptr);
        EXPECT_EQ(pack.ParentBody(), &rider);
    }

    TEST(FrameComponent, ChangesRaiseEventsAndRebuildTheMatrixOnlyWhenTheValueDiffers)
    {
        Game::FrameComponent frame;
        // The rotation starts as all zeros, which is no rotation. Setting the identity therefore
        // counts as a change and gives the one turn expected below.
        EXPECT_EQ(frame.Rotation(), Engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
        int moved = 0, turned = 0;
        frame.PositionChanged.Add([&](Game::FrameComponent&) { ++moved; });
        frame.RotationChanged.Add([&](Game::FrameComponent&) { ++turned; });
        frame.Position(Vector3(1.0f, 2.0f, 3.0f));
        frame.Position(Vector3(1.0f, 2.0f, 3.0f));
        frame.Rotation(Engine::Quaternion::Identity);
        // Equal once normalised: nothing changes.
        frame.Rotation(Engine::Quaternion(0.0f, 0.0f, 0.0f, 2.0f));
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(turned, 1);
        Engine::Matrix expected = Engine::Matrix::Identity;
        expected.SetTranslation(Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(frame.Matrix(), expected);
        // A new rotation must rebuild the matrix without losing the translation set earlier.
        frame.Rotation(Engine::Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), 1.0f));
        EXPECT_EQ(frame.Matrix().Translation(), Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_NE(frame.Matrix(), expected);
    }

    namespace
    {
        // Bodies made from outside input: a template whose box has no height, and one with no size at all.
        class OddBodyTest : public BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                return GameTests::BodyTemplate("Flat", 8, "0.5, 0, 0.5", false, 0.0f) +
                       GameTests::BodyTemplate("Point", 9, "0, 0, 0", false, 0.0f);
            }
        };

        bool IsFinite(const Vector3& v)
        {
            // All three components must be ordinary numbers; one that is undefined or infinite is
            // enough to fail.
            return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
        }
    } // namespace

    // Infinite components share the top speed and outweigh finite ones: (-inf, inf, 3) becomes 25
    // / sqrt(2), about 17.68, on two axes and 0 on the third. An undefined component becomes 0 and
    // leaves the others as they are. For 1e30 the square overflows a float, so the length cannot
    // be taken by simply squaring the components.
    TEST_F(OddBodyTest, AnInfiniteOrUndefinedSpeedBecomesTheTopSpeedOrNoneAndTheBodyMovesOn)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float diagonal = 25.0f / std::sqrt(2.0f);
        struct Case
        {
            Vector3 Given, Kept;
        } cases[] = {
            {Vector3(inf, 0.0f, 0.0f), Vector3(25.0f, 0.0f, 0.0f)},
            {Vector3(-inf, inf, 3.0f), Vector3(-diagonal, diagonal, 0.0f)},
            {Vector3(nan, 4.0f, 0.0f), Vector3(0.0f, 4.0f, 0.0f)},
            {Vector3(1.0e30f, 0.0f, -1.0e30f), Vector3(diagonal, 0.0f, -diagonal)},
        };
        BodyComponent& walker = AddBody("Walker", Vector3(0.5f, 5.0f, 0.5f));
        for (const Case& c : cases)
        {
            walker.Velocity(c.Given);
            EXPECT_NEAR(walker.Velocity().X, c.Kept.X, 1e-4f);
            EXPECT_NEAR(walker.Velocity().Y, c.Kept.Y, 1e-4f);
            EXPECT_NEAR(walker.Velocity().Z, c.Kept.Z, 1e-4f);
        }
        // Thrown up with an infinite speed the body rises at the top speed (about 5 s up and down), lands
        // and can be moved again.
        walker.Velocity(Vector3(0.0f, inf, 0.0f));
        Steps(420);
        // Checked before the height, so that an undefined position is reported as such.
        ASSERT_TRUE(IsFinite(walker.Position()));
        ASSERT_TRUE(IsFinite(walker.Velocity()));
        EXPECT_FLOAT_EQ(walker.Position().Y, 5.0f) << "back on the ground";
        walker.Velocity(Vector3(2.0f, 0.0f, 0.0f));
        Step();
        EXPECT_GT(walker.Position().X, 0.5f);
    }

    TEST_F(OddBodyTest, ABoxWithoutHeightOrSizeEndsEachStepAndFalls)
    {
        BodyComponent& flat = AddBody("Flat", Vector3(0.5f, 8.0f, 0.5f));
        BodyComponent& point = AddBody("Point", Vector3(2.5f, 8.0f, 0.5f));
        // The template's zero height must survive loading and not be replaced by a least size.
        EXPECT_EQ(flat.BoxSize(), Vector3(0.5f, 0.0f, 0.5f));
        // Before, the steps of a frame shrank to nothing and the update never returned.
        Steps(120);
        for (BodyComponent* body : {&flat, &point})
        {
            ASSERT_TRUE(IsFinite(body->Position()));
            EXPECT_NEAR(body->Position().Y, 5.0f, 1e-3f) << "it fell onto the ground";
        }
        // A size that is no number or below zero counts as none.
        flat.BoxSize(Vector3(std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()));
        // Infinity counts as no size here, unlike an infinite speed, which becomes the top speed.
        EXPECT_EQ(flat.BoxSize(), Vector3(0.0f, 0.0f, 0.0f));
    }
} // namespace BodyComponentTests
