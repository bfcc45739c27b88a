// The newcomer's arrival (the way out to sea; a player whose arrival is no longer due, or who has no
// view to fly in, changes nothing) and the sheet of water over the view as the eye enters or leaves a fluid.

#include <functional>
#include <limits>

#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"

namespace IntroSequenceTests
{
    using Engine::Vector2;
    using Game::IntroSequenceComponent;

    namespace
    {
        // Shore distances from a rule; no terrain.
        class RuleGenerator final : public Game::ContentGenerator
        {
        public:
            // The rule is taken by value and moved into the member; in the initialiser the outer
            // name is the member and the inner one the parameter. It must hold a callable, since
            // calling an empty std::function throws.
            explicit RuleGenerator(std::function<float(float, float)> shore) : shore(std::move(shore)) {}
            int SeaLevel() const override { return 64; }
            Engine::Vector3 FindSpawnPosition() const override { return Engine::Vector3(0.0f); }
            void GenerateChunkPass1(Game::TerrainChunk&) const override {}
            void GenerateChunkPass2(Game::TerrainChunk&) const override {}
            void GenerateChunkPass3(Game::TerrainChunk&) const override {}
            void GenerateChunkPass4(Game::TerrainChunk&) const override {}
            // The one answer that varies between cases. Lower means farther out to sea, so a rule
            // that returns x puts the deepest sea towards -x.
            float ShoreDistance(float x, float z) const override { return shore(x, z); }
            float SurfaceHeight(float, float) const override { return 64.0f; }
            int Temperature(float, float) const override { return 8; }
            int Humidity(float, float) const override { return 8; }
            float MountainFactor(float, float) const override { return 0.0f; }

        private:
            std::function<float(float, float)> shore;
        };

        class IntroSequenceTest : public GameTests::SurvivalWorldTest
        {
        protected:
            IntroSequenceComponent* Intro() { return player->Entity()->FindComponent<IntroSequenceComponent>(true); }

            // Cast to int so that counts taken before and after compare without mixing signed and
            // unsigned.
            int Entities() const { return static_cast<int>(world->Entities().Count()); }
        };
    } // namespace

    TEST_F(IntroSequenceTest, TheWayOutToSeaIsTheDirectionWhoseFarPointLiesDeepestAtSea)
    {
        // Rebuilds the i-th of 36 candidate directions, 0.01 radians past each tenth of a right
        // angle's 90 degrees. For i = 9 the angle is about 1.581, which points almost along -x.
        // The small offset has to be here too: without it the Y component would be off by about
        // 0.01, far beyond the tolerance of 1e-6 below.
        auto direction = [](int i)
        { return Vector2::FromAngle(static_cast<float>(i) / 36.0f * 2.0f * 3.14159265f + 0.01f); };
        struct Case
        {
            const char* Name;
            std::function<float(float, float)> Shore;
            Vector2 Expected;
        };
        // Vector2's Y stands for the world's z, so a sea deepening towards -z expects the half
        // turn, i = 18. The last rule never gives a distance below the largest float, so no
        // direction is chosen and the result is zero.
        const Case cases[] = {
            // The sea deepens towards -x: the direction nearest -x, the tenth of the 36 (a quarter turn).
            {"sea to the west", [](float x, float) { return x; }, direction(9)},
            {"sea to the north", [](float, float z) { return z; }, direction(18)},
            // Everywhere alike: the first direction wins.
            {"a flat sea", [](float, float) { return -20.0f; }, direction(0)},
            {"no answer below the largest float", [](float, float) { return std::numeric_limits<float>::max(); },
             Vector2::Zero},
        };
        for (const Case& c : cases)
        {
            RuleGenerator generator(c.Shore);
            // The starting point shifts the distances of all directions alike under these linear
            // rules, so it does not alter which one wins.
            Vector2 d = IntroSequenceComponent::FindOceanDirection(generator, Vector2(10.0f, -30.0f));
            EXPECT_NEAR(d.X, c.Expected.X, 1e-6f) << c.Name;
            EXPECT_NEAR(d.Y, c.Expected.Y, 1e-6f) << c.Name;
        }
    }

    TEST_F(IntroSequenceTest, AnArrivalNoLongerDueOrWithoutAViewChangesNothingAndIsSavedAsDone)
    {
        IntroSequenceComponent* intro = Intro();
        EXPECT_FALSE(intro->IntroPending()) << "the template's player has arrived already";
        // The world already holds entities, so the test compares with this count and not with
        // zero.
        int before = Entities();
        for (int i = 0; i < 10; ++i)
            Frame(1.0f / 60.0f, intro);
        EXPECT_FALSE(intro->IsRunning());
        EXPECT_EQ(Entities(), before) << "no raft";

        // Due, but the player has no view to fly in: no longer due, and over at once.
        intro->IntroPending(true);
        // One frame is enough to give the arrival up: the flag set just above is cleared without
        // the sequence running or an entity being added.
        Frame(1.0f / 60.0f, intro);
        EXPECT_FALSE(intro->IntroPending());
        EXPECT_FALSE(intro->IsRunning());
        EXPECT_EQ(Entities(), before);
        // A name before :: is looked up among namespaces and types only, so the fixture's
        // Entities() method does not hide the namespace here.
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        // Saved after that frame, so the tree receives the cleared flag and not the true set
        // earlier.
        intro->Save(saved, ids);
        EXPECT_FALSE(saved.GetValue<bool>(IntroSequenceComponent::PendingKey));
    }

    TEST_F(IntroSequenceTest, AVignetteHidesTheViewOnlyWhileItIsWhollyOpaque)
    {
        struct Case
        {
            float Centre;
            float Edge;
            bool Opaque;
        };
        // Both factors must be practically 1: a centre of 0.999 still passes while 0.99 fails, and
        // an edge of 0.99 fails even with a full centre. Values above 1 count as opaque.
        for (Case c : {Case{1.0f, 1.0f, true}, Case{0.999f, 1.0f, true}, Case{0.99f, 1.0f, false},
                       Case{1.0f, 0.99f, false}, Case{0.0f, 1.0f, false}, Case{2.0f, 1.5f, true}})
            EXPECT_EQ(Game::ViewOverlaysComponent::IsVignetteOpaque(c.Centre, c.Edge), c.Opaque)
                << c.Centre << " " << c.Edge;
        // A dark vignette's centre is wholly dark only at the full order.
        EXPECT_TRUE(Game::ViewOverlaysComponent::IsVignetteOpaque(
            Game::ViewOverlaysComponent::VignetteCentreFactor(1.0f), 1.0f));
        EXPECT_FALSE(Game::ViewOverlaysComponent::IsVignetteOpaque(
            Game::ViewOverlaysComponent::VignetteCentreFactor(0.99f), 0.99f));
    }

    TEST_F(IntroSequenceTest, TheWaterSheetFollowsTheEyeIntoAndOutOfAFluidAndThins)
    {
        struct Case
        {
            float Seconds;
            float Alpha;
        };
        // The expected values follow 0.66 * (1 - 0.75 t) squared: at half a second the bracket is
        // 0.625, and at 4/3 seconds it reaches zero. It must stay there, for at 5 seconds the bare
        // square would climb again to nearly 5.
        for (Case c :
             {Case{0.0f, 0.66f}, Case{0.5f, 0.66f * 0.625f * 0.625f}, Case{4.0f / 3.0f, 0.0f}, Case{5.0f, 0.0f}})
            EXPECT_NEAR(Game::ViewOverlaysComponent::FluidSurfaceAlpha(c.Seconds), c.Alpha, 1e-6f) << c.Seconds;

        auto* sky = world->FindSubsystem<Game::SkySubsystem>(true);
        // Both depths start at zero and one frame runs, so the overlay has a dry state to compare
        // the next frame with.
        sky->ViewUnderWaterDepth(0.0f);
        sky->ViewUnderMagmaDepth(0.0f);
        Frame(1.0f / 60.0f, overlays);
        EXPECT_FALSE(overlays->FluidChangeTime().has_value()) << "never in a fluid yet";
        sky->ViewUnderWaterDepth(0.4f);
        Frame(1.0f / 60.0f, overlays);
        // Asserted, not merely expected, because the optional is dereferenced below.
        ASSERT_TRUE(overlays->FluidChangeTime().has_value());
        EXPECT_TRUE(overlays->IsInFluid());
        double wentIn = *overlays->FluidChangeTime();
        // Exact equality holds because the change is stamped with the game time of the very frame
        // that noticed it.
        EXPECT_EQ(wentIn, clock->GameTime());
        Frame(1.0f / 60.0f, overlays);
        EXPECT_EQ(*overlays->FluidChangeTime(), wentIn) << "still in: no new change";
        sky->ViewUnderWaterDepth(0.0f);
        // Both depths change before the next frame, so no frame sees the eye out of every fluid;
        // one in between would have counted as leaving.
        sky->ViewUnderMagmaDepth(0.2f);
        Frame(1.0f / 60.0f, overlays);
        EXPECT_EQ(*overlays->FluidChangeTime(), wentIn) << "water to magma is still a fluid";
        sky->ViewUnderMagmaDepth(0.0f);
        Frame(1.0f / 60.0f, overlays);
        EXPECT_FALSE(overlays->IsInFluid());
        // The same time field records leaving as well as entering; here it moves on to the frame
        // in which the eye came out, three frames after it went in.
        EXPECT_GT(*overlays->FluidChangeTime(), wentIn);
    }
} // namespace IntroSequenceTests
