// The emitters that run for a while and then end: the jet, the box of flames, the puff emitter and
// the spray column; how many particles they start, how long those live, how the jet meets the
// ground, and that each ends only once it has stopped and its last particle is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/WorldGlTest.h"

namespace EmitterParticleSystemsGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        class EmitterParticleSystemsGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                OpenWorld("data:Worlds/Emitters");
                // Stone up to y = 10; the air above it keeps light 0 (nothing lights it).
                GameTests::FillFloor(*terrain, 1, 10, CellValue::Make(3, 0, 0));
            }

            template <typename System> static int Active(const System& system)
            {
                return static_cast<int>(std::count_if(system.Particles().begin(), system.Particles().end(),
                                                      [](const auto& p) { return p.IsActive; }));
            }
        };
    } // namespace

    TEST_F(EmitterParticleSystemsGlTest, AJetInTheDarkIsTintedByTheDarkestLightAndStopsAfterThreeAndAHalfSeconds)
    {
        JetParticleSystem jet(terrainSubsystem);
        jet.Position = Vector3(0.5f, 12.5f, 0.5f);
        jet.Direction = Vector3(1, 0, 0);
        float darkest = LightingTables::LightIntensity(0);
        int started = 0;
        float time = 0.0f;
        while (time < 3.4f)
        {
            EXPECT_FALSE(jet.Simulate(0.05f));
            time += 0.05f;
            for (const auto& p : jet.Particles())
                if (p.IsActive && p.TimeToLive == 3.0f)
                {
                    ++started;
                    // White times the darkest brightness, then times 0.7..1 per particle, opaque.
                    EXPECT_LE(p.Color.R(), static_cast<int>(std::ceil(255.0f * darkest)) + 1);
                    EXPECT_GE(p.Color.R(), static_cast<int>(std::floor(255.0f * darkest * 0.7f)) - 1);
                    EXPECT_EQ(p.Color.A(), 255);
                    EXPECT_NEAR(p.Size.X, 0.1f, 1e-6f);
                    EXPECT_LE((p.Position - jet.Position).Length(), 0.05f + 1e-5f);
                }
        }
        // At most 30 a second of flicker, never more: over 3.4 s at most 102.
        EXPECT_GT(started, 0);
        EXPECT_LE(started, 102);
        EXPECT_FALSE(jet.IsStopped);
        jet.Simulate(0.1f);
        jet.Simulate(0.1f);
        EXPECT_TRUE(jet.IsStopped) << "past 3.5 s";
        // Stopped, it ends once its particles (3 s of life) are gone, and not before.
        bool ended = false;
        float after = 0.0f;
        while (!ended && after < 4.0f)
        {
            ended = jet.Simulate(0.1f);
            after += 0.1f;
        }
        EXPECT_TRUE(ended);
        EXPECT_GT(after, 2.5f);
        EXPECT_EQ(Active(jet), 0);
    }

    TEST_F(EmitterParticleSystemsGlTest, AJetParticleThatHitsTheFloorStaysAndIsBouncedWeakly)
    {
        JetParticleSystem jet(terrainSubsystem);
        jet.Position = Vector3(0.5f, 10.05f, 0.5f);
        jet.Direction = Vector3(0, -1, 0);
        jet.IsStopped = true;
        JetParticle& p = jet.Particles()[0];
        p.IsActive = true;
        p.Position = Vector3(0.5f, 10.05f, 0.5f);
        p.Velocity = Vector3(2.0f, -4.0f, 1.0f);
        p.TimeToLive = 3.0f;
        p.Color = Engine::Color::White;
        float dt = 0.05f;
        EXPECT_FALSE(jet.Simulate(dt));
        EXPECT_EQ(p.Position, Vector3(0.5f, 10.05f, 0.5f)) << "the floor's top is at y = 10";
        float drag = std::pow(0.03f, dt);
        EXPECT_NEAR(p.Velocity.X, 0.05f * 2.0f * drag, 1e-5f);
        EXPECT_NEAR(p.Velocity.Y, (0.05f * 4.0f - 9.81f * dt) * drag, 1e-5f);
        EXPECT_NEAR(p.Velocity.Z, 0.05f * 1.0f * drag, 1e-5f);
        // First second of life: the nine frames play, then the last one holds.
        EXPECT_EQ(p.TextureSlot, static_cast<int>(8.99f * (3.0f - (3.0f - dt))));
        // In open air it flies on and falls.
        JetParticle& q = jet.Particles()[1];
        q.IsActive = true;
        q.Position = Vector3(0.5f, 15.0f, 0.5f);
        q.Velocity = Vector3(1.0f, 0.0f, 0.0f);
        q.TimeToLive = 0.5f;
        q.Color = Engine::Color::White;
        jet.Simulate(dt);
        EXPECT_NEAR(q.Position.X, 0.5f + dt, 1e-5f);
        EXPECT_LT(q.Velocity.Y, 0.0f);
        // Under a second left, its colour fades with its time.
        EXPECT_LT(q.Color.A(), 255);
    }

    TEST_F(EmitterParticleSystemsGlTest, ABoxOfFlamesRampsUpStartsOneAtATimeInsideItsBoxAndEndsWhenStopped)
    {
        BoxEmitterParticleSystem box;
        box.Box = Engine::BoundingBox(Vector3(0, 11, 0), Vector3(1, 12, 2));
        // The rate grows by 15 a second: the first whole particle is owed at about 0.37 s.
        float time = 0.0f;
        while (Active(box) == 0 && time < 1.0f)
        {
            EXPECT_FALSE(box.Simulate(0.01f));
            time += 0.01f;
        }
        EXPECT_NEAR(time, 0.37f, 0.015f);
        // Later, however long the step, a step starts at most one particle.
        for (int i = 0; i < 200; ++i)
        {
            int before = Active(box);
            box.Simulate(i % 10 == 0 ? 0.5f : 0.02f);
            EXPECT_LE(Active(box), before + 1);
            EXPECT_LT(box.EmissionAccumulator(), 1.0f);
            EXPECT_GE(box.EmissionAccumulator(), 0.0f);
            for (const auto& p : box.Particles())
                if (p.IsActive)
                {
                    EXPECT_GE(p.LifeTime, 0.75f);
                    EXPECT_LE(p.LifeTime, 1.5f);
                    EXPECT_LE(p.Age, p.LifeTime);
                    EXPECT_GE(p.Position.X, 0.0f);
                    EXPECT_LE(p.Position.X, 1.0f);
                    EXPECT_GE(p.Position.Y, 11.0f);
                    EXPECT_LE(p.Position.Z, 2.0f);
                    EXPECT_LE(p.TextureSlot, 8);
                }
        }
        EXPECT_FLOAT_EQ(box.EmissionRate(), 35.0f);
        ASSERT_GT(Active(box), 0);
        // Stopped: its owed amount is dropped and it ends with its last particle.
        box.IsStopped = true;
        EXPECT_FALSE(box.Simulate(0.01f));
        EXPECT_EQ(box.EmissionAccumulator(), 0.0f);
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i)
        {
            int before = Active(box);
            ended = box.Simulate(0.01f);
            EXPECT_LE(Active(box), before);
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(Active(box), 0);
    }

    TEST_F(EmitterParticleSystemsGlTest, PuffEmittersPuffFasterWhenSmallerAndLiveAsLongAsTheirPoolLasts)
    {
        struct Case
        {
            float PuffSize;
            float Rate;
        };
        for (Case c : {Case{5.0f, 10.0f}, Case{0.5f, 40.0f}, Case{2.0f, 25.0f}})
        {
            SCOPED_TRACE(c.PuffSize);
            PuffEmitterParticleSystem puffs(100, c.PuffSize, 10.0f, Engine::Color(200, 100, 50));
            puffs.Position = Vector3(0.5f, 15.0f, 0.5f);
            EXPECT_FLOAT_EQ(puffs.Rate(), c.Rate);
            EXPECT_GE(puffs.AnimationSpeed(), 1.1f);
            EXPECT_LT(puffs.AnimationSpeed(), 1.9f);
            EXPECT_TRUE(puffs.SlotOffset() == 0.0f || puffs.SlotOffset() == 3.0f);
            // One second in steps of 0.01 s: the rate's births (a whole pool is 100 / rate s of life).
            for (int i = 0; i < 100; ++i)
                puffs.Simulate(0.01f);
            EXPECT_NEAR(Active(puffs), c.Rate, 1.0f);
            for (const auto& p : puffs.Particles())
                if (p.IsActive)
                {
                    EXPECT_GE(p.LifeTime, 100.0f / c.Rate * 0.8f - 1e-4f);
                    EXPECT_LE(p.LifeTime, 100.0f / c.Rate * 1.05f + 1e-4f);
                    EXPECT_EQ(p.Color, Engine::Color(200, 100, 50));
                    EXPECT_GT(p.Position.Y, 14.9f) << "the puffs rise";
                    float s = c.PuffSize * (0.15f + 0.8f * p.Age / p.LifeTime);
                    EXPECT_NEAR(p.Size.X, s, 1e-4f);
                }
        }
    }

    TEST_F(EmitterParticleSystemsGlTest, APuffEmitterStopsAfterItsDurationUnlessItHasNone)
    {
        PuffEmitterParticleSystem brief(10, 1.0f, 0.5f, Engine::Color::White);
        brief.Position = Vector3(0.5f, 15.0f, 0.5f);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(brief.Simulate(0.1f));
        EXPECT_FALSE(brief.IsStopped);
        brief.Simulate(0.1f);
        EXPECT_TRUE(brief.IsStopped);
        // A pool of 10 at 40 a second lives 0.2 to 0.26 s.
        bool ended = false;
        for (int i = 0; i < 10 && !ended; ++i)
            ended = brief.Simulate(0.05f);
        EXPECT_TRUE(ended);
        // Once stopped it cannot be started again: the duration stops it every step.
        brief.IsStopped = false;
        brief.Simulate(0.05f);
        EXPECT_TRUE(brief.IsStopped);
        EXPECT_EQ(Active(brief), 0);

        PuffEmitterParticleSystem endless(10, 1.0f, FLT_MAX, Engine::Color::White);
        for (int i = 0; i < 600; ++i)
            EXPECT_FALSE(endless.Simulate(0.1f));
        EXPECT_FALSE(endless.IsStopped);
        EXPECT_GT(Active(endless), 0);
        endless.IsStopped = true;
        ended = false;
        for (int i = 0; i < 20 && !ended; ++i)
            ended = endless.Simulate(0.05f);
        EXPECT_TRUE(ended);
    }

    TEST_F(EmitterParticleSystemsGlTest, ASprayColumnThrowsSixtyASecondForItsDurationAndEndsWithItsLastDrop)
    {
        SprayColumnParticleSystem spray(1.0f, 2.0f);
        spray.Position = Vector3(0.5f, 12.0f, 0.5f);
        int started = 0;
        for (int i = 0; i < 100; ++i)
        {
            int before = Active(spray);
            spray.Simulate(0.01f);
            started += std::max(0, Active(spray) - before);
        }
        // No drop dies within its first second, so every start of the first second is still there.
        EXPECT_NEAR(started, 60, 1);
        EXPECT_EQ(Active(spray), started);
        for (const auto& p : spray.Particles())
            if (p.IsActive)
            {
                EXPECT_GE(p.LifeTime, 1.0f);
                EXPECT_LE(p.LifeTime, 3.0f);
                EXPECT_EQ(p.Color, Engine::Color(200, 220, 210, 255));
            }
        // It drifts towards +Z whatever its throw.
        float meanZ = 0.0f;
        for (int i = 0; i < 100; ++i)
            spray.Simulate(0.01f);
        for (const auto& p : spray.Particles())
            if (p.IsActive)
                meanZ += p.Position.Z - 0.5f;
        EXPECT_GT(meanZ, 0.0f);
        // Past its two seconds nothing more starts; it ends once the last drop (at most 3 s) is gone.
        bool ended = false;
        float time = 2.0f;
        while (!ended && time < 6.0f)
        {
            int before = Active(spray);
            ended = spray.Simulate(0.05f);
            time += 0.05f;
            if (time > 2.05f)
            {
                EXPECT_LE(Active(spray), before);
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_LE(time, 5.06f);
        EXPECT_EQ(Active(spray), 0);
    }

    TEST_F(EmitterParticleSystemsGlTest, APuffEmitterWithoutPuffsOrWithoutSizeIsRefused)
    {
        struct Case
        {
            int Count;
            float PuffSize;
        };
        for (Case c : {Case{0, 1.0f}, Case{-3, 1.0f}, Case{10, 0.0f}, Case{10, -2.0f}, Case{10, std::nanf("")}})
        {
            SCOPED_TRACE(testing::Message() << c.Count << " " << c.PuffSize);
            EXPECT_THROW(PuffEmitterParticleSystem(c.Count, c.PuffSize, 1.0f, Engine::Color::White),
                         Engine::ArgumentOutOfRangeException);
        }
        PuffEmitterParticleSystem one(1, 0.01f, 1.0f, Engine::Color::White);
        EXPECT_EQ(one.Particles().size(), 1u);
        EXPECT_FLOAT_EQ(one.Rate(), 40.0f);
    }

    TEST_F(EmitterParticleSystemsGlTest, TheJetAndTheBoxOfShimmersDrawFromSheetsOfTheirOwn)
    {
        // Each a sheet of 3 x 3 frames of its own, not the puffs' nor the sprites' of the interface.
        JetParticleSystem jet(terrainSubsystem);
        BoxEmitterParticleSystem box;
        PuffEmitterParticleSystem puffs(5, 1.0f, 1.0f, Engine::Color::White);
        for (const BillboardParticleSystem* system :
             {static_cast<BillboardParticleSystem*>(&jet), static_cast<BillboardParticleSystem*>(&box)})
        {
            ASSERT_NE(system->Texture(), nullptr);
            EXPECT_EQ(system->TextureSlotsCount(), 3);
            EXPECT_NE(system->Texture(), puffs.Texture());
            EXPECT_EQ(system->Texture()->Width(), system->Texture()->Height());
            EXPECT_EQ(system->Texture()->Width() % 3, 0);
        }
        EXPECT_NE(jet.Texture(), box.Texture());
    }
} // namespace EmitterParticleSystemsGlTests
