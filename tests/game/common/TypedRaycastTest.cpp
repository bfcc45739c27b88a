/*
 * Checks that TypedRaycast hands its arguments on to an untyped raycaster and unwraps the std::any
 * that comes back only when it holds the requested type. A fake raycaster records what it was
 * given and returns a preset answer, so one stored hit can be asked for under two types.
 */
#include "game/common/TypedRaycast.h"

#include <gtest/gtest.h>

namespace TypedRaycastTests
{
    namespace
    {
        struct TerrainHit
        {
            int X, Y, Z;
        };
        struct BodyHit
        {
            float Distance;
        };

        class FakeRaycaster : public Game::IUntypedRaycaster
        {
        public:
            std::any Answer;
            int Calls = 0;
            Engine::Ray3 LastRay;
            // The tests pass modes 0 and 2, so a mode that was never handed on would still show as
            // -1.
            int32_t LastMode = -1;
            bool Flags[3] = {};

            std::any UntypedRaycast(Engine::Ray3 ray, int32_t mode, bool a, bool b, bool c) override
            {
                ++Calls;
                LastRay = ray;
                LastMode = mode;
                Flags[0] = a, Flags[1] = b, Flags[2] = c;
                return Answer;
            }
        };
    } // namespace

    TEST(TypedRaycast, GivesTheHitOfTheRequestedKindOnly)
    {
        FakeRaycaster owner;
        Engine::Ray3 ray(Engine::Vector3(1, 2, 3), Engine::Vector3(0, -1, 0));
        // Answer is still an empty std::any, which must count as no hit. The arguments have to
        // arrive even so.
        EXPECT_FALSE(Game::TypedRaycast<TerrainHit>(owner, ray, 2, true, false, true).has_value());
        EXPECT_EQ(owner.LastMode, 2);
        EXPECT_EQ(owner.LastRay.Position, ray.Position);
        // Only the middle flag is false in that call, so swapping it with either neighbour would
        // make this true.
        EXPECT_FALSE(owner.Flags[1]);

        owner.Answer = TerrainHit{4, 5, 6};
        auto terrain = Game::TypedRaycast<TerrainHit>(owner, ray, 0, true, true, true);
        ASSERT_TRUE(terrain.has_value());
        EXPECT_EQ(terrain->Y, 5);
        // The stored answer is still a TerrainHit. Asking for a BodyHit must give an empty
        // optional rather than let a failed any_cast escape.
        EXPECT_FALSE(Game::TypedRaycast<BodyHit>(owner, ray, 0, true, true, true).has_value());
        EXPECT_EQ(owner.Calls, 3); // one cast per call, never retried
    }
} // namespace TypedRaycastTests
