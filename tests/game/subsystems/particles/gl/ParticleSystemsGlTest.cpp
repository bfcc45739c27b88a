// The particle systems in a whole test world: the billboard geometry that a system queues, the
// particle subsystem's ownership and stepping, and the debris, puff and splatter effects flying
// against real cells; and a burst of debris drawn through the particles' fog pass (saved as
// particles_debris.png in the working folder, with a floating damage text).

#include <gtest/gtest.h>

#include "game/blocks/Contents.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"
#include "game/subsystems/particles/FloatingTextParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SplatterParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace ParticleSystemsGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int Granite = 3;

        // A system of plain records that never ends by itself, counting its steps.
        class PlainSystem : public ParticleSystem<Particle>
        {
        public:
            explicit PlainSystem(int count, bool finishAtOnce = false)
                : ParticleSystem(count), finishAtOnce(finishAtOnce)
            {
                TextureSlotsCount(2);
            }
            bool Simulate(float dt) override
            {
                ++Steps;
                LastStep = dt;
                return finishAtOnce;
            }
            void Draw(Camera& camera) override
            {
                ++Draws;
                ParticleSystem::Draw(camera);
            }
            int Steps = 0;
            int Draws = 0;
            float LastStep = -1.0f;

        private:
            bool finishAtOnce;
        };

        class ParticleSystemsGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                OpenWorld("data:Worlds/Particles");
                particles = world->FindSubsystem<ParticleSubsystem>(true);
                // The systems that live as long as the world (the smoke of explosions).
                lasting = particles->ParticleSystems().size();
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                sky = world->FindSubsystem<SkySubsystem>(true);
                // A flat granite floor at y 10 over the chunks around the origin, lit by full daylight
                // above it.
                for (int cx = -1; cx <= 0; ++cx)
                    for (int cz = -1; cz <= 0; ++cz)
                        terrain->AllocateChunk(cx, cz);
                for (int x = -16; x < 16; ++x)
                    for (int z = -16; z < 16; ++z)
                    {
                        terrain->WriteCellUnchecked(x, 10, z, CellValue::Make(Granite, 0, 0));
                        for (int y = 11; y < 40; ++y)
                            terrain->WriteCellUnchecked(x, y, z, CellValue::Make(0, 15, 0));
                    }
            }

            // One update of the world's clock with a frame of dt seconds at the given speed (a world
            // without players pauses itself after every update), then of the particles.
            void Step(float dt, float speed = 1.0f)
            {
                Engine::Time::FrameDuration = dt;
                clock->TimeSpeed(speed);
                clock->Update();
                particles->Update(0.0f);
            }

            void Wall(int x, int y0, int y1, int z0, int z1)
            {
                for (int y = y0; y <= y1; ++y)
                    for (int z = z0; z <= z1; ++z)
                        terrain->WriteCellUnchecked(x, y, z, CellValue::Make(Granite, 0, 0));
            }

            Engine::TexturedBatch3D* OnlyBatch() const
            {
                EXPECT_EQ(particles->BatchRenderer().TexturedBatches().size(), 1u);
                return particles->BatchRenderer().TexturedBatches().empty()
                           ? nullptr
                           : particles->BatchRenderer().TexturedBatches().front();
            }

            ParticleSubsystem* particles = nullptr;
            std::size_t lasting = 0;
            GameClockSubsystem* clock = nullptr;
            SkySubsystem* sky = nullptr;
        };

        void ExpectNear(const Vector3& a, const Vector3& b)
        {
            EXPECT_NEAR(a.X, b.X, 1e-5f);
            EXPECT_NEAR(a.Y, b.Y, 1e-5f);
            EXPECT_NEAR(a.Z, b.Z, 1e-5f);
        }
    } // namespace

    TEST_F(ParticleSystemsGlTest, BillboardsAreQueuedPerModeWithTheirTextureCells)
    {
        GameTests::TestCamera camera(0, Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
        auto owned = std::make_unique<PlainSystem>(4);
        PlainSystem* system = owned.get();
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName);
        system->Texture(texture);
        particles->AddParticleSystem(std::move(owned));

        // All records inactive: nothing is queued, but the batch exists from the first draw.
        system->Draw(camera);
        Engine::TexturedBatch3D* batch = OnlyBatch();
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->TriangleVertices.Count(), 0);
        EXPECT_EQ(batch->Texture, texture);

        auto& records = system->Particles();
        // Flat on the ground, unrotated, at the origin.
        records[0].IsActive = true;
        records[0].Billboarding = ParticleBillboarding::Horizontal;
        records[0].Size = Vector2(1.0f, 1.0f);
        records[0].TextureSlot = 3;
        records[0].Color = Color::White;
        // Explicit axes: size and rotation are ignored.
        records[1].IsActive = true;
        records[1].Billboarding = ParticleBillboarding::Explicit;
        records[1].Position = Vector3(10, 0, 0);
        records[1].AxisA = Vector3(0, 2, 0);
        records[1].AxisB = Vector3(0, 0, 3);
        records[1].Size = Vector2(9.0f, 9.0f);
        records[1].Rotation = 1.0f;
        // Facing the camera, which looks along -Z: first axis +X, second +Y; flipped in both directions.
        records[2].IsActive = true;
        records[2].Size = Vector2(0.5f, 0.25f);
        records[2].FlipX = true;
        records[2].FlipY = true;
        system->Draw(camera);
        ASSERT_EQ(batch->TriangleVertices.Count(), 12);
        const auto* v = batch->TriangleVertices.Array();
        ExpectNear(v[0].Position, Vector3(-1, 0, -1));
        ExpectNear(v[1].Position, Vector3(1, 0, -1));
        ExpectNear(v[2].Position, Vector3(1, 0, 1));
        ExpectNear(v[3].Position, Vector3(-1, 0, 1));
        // Slot 3 of a 2 x 2 sheet is column 1, row 1.
        EXPECT_EQ(v[0].TextureCoordinate, Vector2(0.5f, 1.0f));
        EXPECT_EQ(v[1].TextureCoordinate, Vector2(1.0f, 1.0f));
        EXPECT_EQ(v[2].TextureCoordinate, Vector2(1.0f, 0.5f));
        EXPECT_EQ(v[3].TextureCoordinate, Vector2(0.5f, 0.5f));
        ExpectNear(v[4].Position, Vector3(10, -2, -3));
        ExpectNear(v[6].Position, Vector3(10, 2, 3));
        ExpectNear(v[8].Position, Vector3(-0.5f, -0.25f, 0));
        ExpectNear(v[10].Position, Vector3(0.5f, 0.25f, 0));
        EXPECT_EQ(v[8].TextureCoordinate, Vector2(0.5f, 0.0f));
        EXPECT_EQ(v[10].TextureCoordinate, Vector2(0.0f, 0.5f));

        // The same texture keeps the batch; another one makes the next draw use another batch.
        batch->Clear();
        system->Texture(texture);
        system->Draw(camera);
        EXPECT_EQ(batch->TriangleVertices.Count(), 12);
        system->Texture(world->FindSubsystem<TerrainSubsystem>(true)->BlockTextures()->Texture());
        system->Draw(camera);
        EXPECT_EQ(particles->BatchRenderer().TexturedBatches().size(), 2u);
    }

    TEST_F(ParticleSystemsGlTest, TheSubsystemOwnsStepsAndDropsItsSystems)
    {
        GameTests::TestCamera camera(0, Vector3(0, 20, 5), Vector3(0, 20, 0), Vector3(0, 1, 0));
        auto owned = std::make_unique<PlainSystem>(1);
        PlainSystem* system = owned.get();
        particles->AddParticleSystem(std::move(owned));
        EXPECT_TRUE(particles->ContainsParticleSystem(system));
        EXPECT_EQ(system->Owner, particles);

        // A system that already has an owner is refused and stays added once.
        std::unique_ptr<ParticleSystemBase> again(system);
        EXPECT_THROW(particles->AddParticleSystem(std::move(again)), Engine::InvalidOperationException);
        EXPECT_EQ(particles->ParticleSystems().size(), lasting + 1);

        // A system owned elsewhere, or nowhere, cannot be removed here.
        ParticleSubsystem other;
        auto foreign = std::make_unique<PlainSystem>(1);
        foreign->Owner = &other;
        EXPECT_THROW(particles->RemoveParticleSystem(foreign.get()), Engine::InvalidOperationException);
        foreign->Owner = nullptr;
        EXPECT_THROW(particles->RemoveParticleSystem(foreign.get()), Engine::InvalidOperationException);

        // Steps run on the clock's frame delta, also when it is 0; switched off, nothing advances.
        Step(0.05f);
        EXPECT_EQ(system->Steps, 1);
        EXPECT_FLOAT_EQ(system->LastStep, 0.05f);
        Step(0.05f, 0.0f);
        EXPECT_EQ(system->Steps, 2);
        EXPECT_EQ(system->LastStep, 0.0f);
        particles->IsUpdatingEnabled = false;
        Step(0.05f);
        EXPECT_EQ(system->Steps, 2);
        particles->IsUpdatingEnabled = true;

        // A system that finishes at its first step is gone in that update and never drawn.
        auto brief = std::make_unique<PlainSystem>(1, true);
        PlainSystem* briefSystem = brief.get();
        particles->AddParticleSystem(std::move(brief));
        EXPECT_TRUE(particles->HoldsParticleSystem(briefSystem));
        Step(0.05f);
        EXPECT_EQ(particles->ParticleSystems().size(), lasting + 1);
        // Gone and destroyed: its address alone answers that it is no longer held.
        EXPECT_FALSE(particles->HoldsParticleSystem(briefSystem));
        EXPECT_TRUE(particles->HoldsParticleSystem(system));
        EXPECT_FALSE(particles->HoldsParticleSystem(nullptr));
        particles->IsDrawingEnabled = false;
        particles->Draw(camera, 300);
        EXPECT_EQ(system->Draws, 0);
        particles->IsDrawingEnabled = true;
        (void)briefSystem;

        // Removed by its creator: handed back without an owner.
        std::unique_ptr<ParticleSystemBase> back = particles->RemoveParticleSystem(system);
        EXPECT_EQ(back.get(), system);
        EXPECT_EQ(system->Owner, nullptr);
        EXPECT_EQ(particles->ParticleSystems().size(), lasting);
        // No short-lived systems: the pass still sets up its shader and flushes.
        EXPECT_NO_THROW(particles->Draw(camera, 300));
    }

    TEST_F(ParticleSystemsGlTest, DebrisFragmentsAreMadeFromTheBlocksTileAndBounceOffCells)
    {
        BlockDebrisParticleSystem debris(terrainSubsystem, Vector3(0.5f, 12.5f, 0.5f), 1.0f, 1.0f, Color::White, 17);
        ASSERT_EQ(debris.Particles().size(), 50u);
        std::set<int> slots;
        for (const auto& p : debris.Particles())
        {
            EXPECT_TRUE(p.IsActive);
            slots.insert(p.TextureSlot);
            EXPECT_GE(p.Size.X, 0.05f);
            EXPECT_LT(p.Size.X, 0.06f + 1e-6f);
            EXPECT_GE(p.TimeToLive, 1.0f);
            EXPECT_LT(p.TimeToLive, 3.0f);
            // Mostly upwards: 2 (d.Y + 0.6) with d.Y in [-1, 1).
            EXPECT_GE(p.Velocity.Y, -0.8f - 1e-5f);
            EXPECT_LT(p.Velocity.Y, 3.2f);
            EXPECT_EQ(p.Color.A(), 255);
        }
        for (int slot : slots)
            EXPECT_TRUE(slot == 66 || slot == 67 || slot == 98 || slot == 99) << slot;
        EXPECT_EQ(debris.TextureSlotsCount(), 32);

        // Strength below 1/50 gives no fragments and ends at its first step.
        BlockDebrisParticleSystem none(terrainSubsystem, Vector3(0.5f, 12.5f, 0.5f), 0.01f, 1.0f, Color::White, 1);
        EXPECT_TRUE(none.Particles().empty());
        EXPECT_TRUE(none.Simulate(0.05f));

        // A fragment flying at a wall at x = 3 stays put in the step that would enter it, its X velocity
        // reversed and all of it scaled by 0.25 (then dragged and pulled down).
        Wall(3, 11, 14, -2, 2);
        BlockDebrisParticleSystem one(terrainSubsystem, Vector3(2.9f, 12.5f, 0.5f), 0.02f, 1.0f, Color::White, 1);
        ASSERT_EQ(one.Particles().size(), 1u);
        auto& f = one.Particles()[0];
        f.Position = Vector3(2.9f, 12.5f, 0.5f);
        f.Velocity = Vector3(4.0f, 0.0f, 2.0f);
        f.TimeToLive = 2.0f;
        EXPECT_FALSE(one.Simulate(0.05f));
        ExpectNear(f.Position, Vector3(2.9f, 12.5f, 0.5f));
        float drag = std::pow(0.1f, 0.05f);
        EXPECT_NEAR(f.Velocity.X, -1.0f * drag, 1e-5f);
        EXPECT_NEAR(f.Velocity.Z, 0.5f * drag, 1e-5f);
        EXPECT_NEAR(f.Velocity.Y, -9.81f * 0.05f * drag, 1e-5f);
        // Leaves do not stop it: a fragment flying into a wall of oak leaves goes on into it unbounced.
        for (int y = 11; y <= 14; ++y)
            for (int z = -2; z <= 2; ++z)
                terrain->WriteCellUnchecked(-3, y, z, CellValue::Make(Game::Contents::OakLeaves, 0, 0));
        f.Position = Vector3(-2.1f, 12.5f, 0.5f);
        f.Velocity = Vector3(-4.0f, 0.0f, 0.0f);
        EXPECT_FALSE(one.Simulate(0.05f));
        EXPECT_NEAR(f.Position.X, -2.3f, 1e-5f);
        EXPECT_LT(f.Velocity.X, 0.0f);
        f.Position = Vector3(2.9f, 12.5f, 0.5f);
        f.TimeToLive = 1.95f;
        // Steps above 0.1 s advance by 0.1 only; the colour does not fade while a second or more is left.
        f.Velocity = Vector3(-1.0f, 0.0f, 0.0f);
        one.Simulate(5.0f);
        EXPECT_NEAR(f.Position.X, 2.8f, 1e-5f);
        EXPECT_NEAR(f.TimeToLive, 1.85f, 1e-5f);
        EXPECT_EQ(f.Color, one.Particles()[0].Color);

        // Left alone in the world the fragments settle on the floor and the system ends by itself.
        auto owned = std::make_unique<BlockDebrisParticleSystem>(terrainSubsystem, Vector3(0.5f, 11.5f, 0.5f), 1.0f,
                                                                 1.0f, Color::White, 1);
        BlockDebrisParticleSystem* live = owned.get();
        particles->AddParticleSystem(std::move(owned));
        float lowest = 100.0f;
        for (int frame = 0; frame < 30 && particles->ContainsParticleSystem(live); ++frame)
        {
            Step(0.05f);
            for (const auto& p : live->Particles())
                if (p.IsActive)
                    lowest = std::min(lowest, p.Position.Y);
        }
        EXPECT_GE(lowest, 11.0f - 1e-4f);
        for (int frame = 0; frame < 100 && particles->ParticleSystems().size() > lasting; ++frame)
            Step(0.05f);
        EXPECT_EQ(particles->ParticleSystems().size(), lasting);
    }

    TEST_F(ParticleSystemsGlTest, PuffsStartAroundTheirCellAndPlayTheirFramesAsTheyAge)
    {
        CellPuffParticleSystem puff(terrainSubsystem, 3, 64, -2);
        ASSERT_EQ(puff.Particles().size(), 15u);
        EXPECT_EQ(puff.TextureSlotsCount(), 3);
        for (const auto& p : puff.Particles())
        {
            EXPECT_LE(std::abs(p.Position.X - 3.5f), 0.5f);
            EXPECT_LE(std::abs(p.Position.Y - 64.5f), 0.5f);
            EXPECT_LE(std::abs(p.Position.Z + 1.5f), 0.5f);
            EXPECT_EQ(p.TextureSlot, 8);
        }
        auto& p = puff.Particles()[0];
        p.TimeToLive = 1.5f + 0.05f;
        puff.Simulate(0.05f);
        EXPECT_EQ(p.TextureSlot, 4);
    }

    TEST_F(ParticleSystemsGlTest, SplatterSticksToFloorsAndCreepsDownWalls)
    {
        // Thrown down at the floor: every fleck comes to rest just above it and stays there.
        SplatterParticleSystem floor(terrainSubsystem, Vector3(0.5f, 11.0f, 0.5f), Vector3(0, 1, 0),
                                     Color(200, 30, 30, 255));
        for (auto& p : floor.Particles())
        {
            p.Velocity = Vector3(0.0f, -3.0f, 0.0f);
            p.TimeToLive = 10.0f;
        }
        for (int i = 0; i < 10; ++i)
            floor.Simulate(0.05f);
        for (const auto& p : floor.Particles())
        {
            EXPECT_TRUE(p.IsOnHorizontalFace);
            EXPECT_NEAR(p.Position.Y, 11.03f, 1e-4f);
            EXPECT_EQ(p.Velocity, Vector3(0, 0, 0));
        }

        // Thrown at a wall: the flecks stick to it and then only creep down.
        Wall(3, 11, 20, -2, 2);
        SplatterParticleSystem wall(terrainSubsystem, Vector3(2.9f, 15.0f, 0.5f), Vector3(-1, 0, 0),
                                    Color(30, 30, 200, 255));
        for (auto& p : wall.Particles())
        {
            p.Position = Vector3(2.9f, 15.0f, 0.5f);
            p.Velocity = Vector3(3.0f, 0.0f, 0.0f);
            p.TimeToLive = 10.0f;
        }
        wall.Simulate(0.05f);
        for (int i = 0; i < 20; ++i)
            wall.Simulate(0.05f);
        for (const auto& p : wall.Particles())
        {
            EXPECT_FALSE(p.IsOnHorizontalFace);
            EXPECT_GT(p.Stickiness, 0.0f);
            EXPECT_NEAR(p.Position.X, 2.97f, 1e-4f);
            // Free fall would have taken it 4 m down in this second; stuck, it creeps well under one.
            EXPECT_LT(p.Position.Y, 15.0f);
            EXPECT_GT(p.Position.Y, 14.4f);
        }
    }

    TEST_F(ParticleSystemsGlTest, DebrisIsDrawnThroughTheFogPass)
    {
        constexpr int Width = 320;
        constexpr int Height = 240;
        auto target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        const Color clear(120, 170, 230, 255);
        sky->ViewFogColor(clear);
        sky->FogYMultiplier(1.0f);
        sky->ViewHazeStart(1000.0f);
        sky->ViewHazeDensity(0.001f);
        sky->ViewFogDensity(0.0f);
        // Grass debris (its top tile) and a puff, a few frames into their flight.
        particles->AddParticleSystem(std::make_unique<BlockDebrisParticleSystem>(
            terrainSubsystem, Vector3(0.5f, 12.0f, 0.5f), 1.0f, 1.0f, Color::White, 0));
        particles->AddParticleSystem(std::make_unique<BlockDebrisParticleSystem>(
            terrainSubsystem, Vector3(-1.0f, 12.0f, 0.0f), 1.0f, 1.5f, Color::White, 1));
        particles->AddParticleSystem(
            std::make_unique<CellPuffParticleSystem>(terrainSubsystem, Vector3(1.8f, 12.5f, 0.0f)));
        // And a blow's damage floating up in front of them.
        particles->AddParticleSystem(
            std::make_unique<FloatingTextParticleSystem>(Vector3(-0.6f, 12.9f, 1.0f), Vector3(0), Color::White, "-12"));
        for (int i = 0; i < 3; ++i)
            Step(0.05f);
        GameTests::TestCamera camera(0, Vector3(0.2f, 12.8f, 3.0f), Vector3(0.2f, 12.3f, 0.0f), Vector3(0, 1, 0), 1.2f,
                                     static_cast<float>(Width) / Height);
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(clear, 1.0f);
        particles->Draw(camera, 300);
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        {
            std::ofstream out("particles_debris.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        int drawn = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (image->GetPixel(x, y) != clear)
                    ++drawn;
        // Many small fragments and a few puffs cover part of the view, not all of it.
        EXPECT_GT(drawn, 800);
        EXPECT_LT(drawn, Width * Height / 2);
        // Flushed: the batches are empty after the pass.
        for (auto* batch : particles->BatchRenderer().TexturedBatches())
            EXPECT_EQ(batch->TriangleVertices.Count(), 0);
        target->Dispose();
    }

    TEST_F(ParticleSystemsGlTest, AFloatingTextRisesFadesAndStaysReadableWithDistance)
    {
        auto owned = std::make_unique<FloatingTextParticleSystem>(Vector3(0, 20, 0), Vector3(0), Color::White, "-7");
        FloatingTextParticleSystem* text = owned.get();
        particles->AddParticleSystem(std::move(owned));
        const FloatingTextParticle& record = text->Particles().front();
        // From rest it rises at 0.5 m/s and drifts sideways at 0.75 m/s; a step adds lift, then drags.
        Vector3 start = record.Velocity;
        EXPECT_LE(std::hypot(start.X, start.Z), 0.75f + 1e-5f);
        EXPECT_EQ(start.Y, 0.5f);
        EXPECT_FALSE(text->Simulate(0.1f));
        float drag = std::pow(0.1f, 0.1f);
        EXPECT_NEAR(record.Velocity.Y, 0.55f * drag, 1e-6f);
        EXPECT_NEAR(record.Velocity.X, start.X * drag, 1e-6f);
        EXPECT_NEAR(record.Position.Y, 20.0f + 0.55f * drag * 0.1f, 1e-5f);
        // Full colour while 0.5 s or more are left (longer steps count as 0.1 s), then fading.
        EXPECT_FALSE(text->Simulate(0.5f));
        EXPECT_FALSE(text->Simulate(0.1f));
        EXPECT_EQ(record.Color, Color::White);
        EXPECT_FALSE(text->Simulate(0.1f));
        EXPECT_FALSE(text->Simulate(0.1f));
        EXPECT_NEAR(record.Color.A(), 204, 1);

        // Distance: hidden up close and far away, fully shown in between, glyphs growing with the root.
        struct Case
        {
            float Distance;
            float Fade;
        };
        for (Case c : {Case{0.1f, 0.0f}, Case{0.2f, 0.0f}, Case{0.3f, 0.3f}, Case{10.0f, 1.0f}, Case{17.5f, 0.5f},
                       Case{20.0f, 0.0f}})
            EXPECT_NEAR(FloatingTextParticleSystem::DistanceFade(c.Distance), c.Fade, 1e-5f) << c.Distance;
        EXPECT_NEAR(FloatingTextParticleSystem::GlyphScale(10.0f), 0.018974f, 1e-5f);

        // Drawn as text in the world font at 10 m; nothing is queued from 0.15 m.
        Vector3 at = record.Position;
        GameTests::TestCamera far(0, at + Vector3(0, 0, 10), at, Vector3(0, 1, 0));
        text->Draw(far);
        ASSERT_NE(text->TextBatch(), nullptr);
        int queued = text->TextBatch()->TriangleVertices.Count();
        EXPECT_GE(queued, 8);
        float width = 0.0f;
        for (int i = 0; i < queued; ++i)
            width = std::max(width, std::fabs(text->TextBatch()->TriangleVertices[i].Position.X - at.X));
        // Two glyphs a few texels wide, centred on the text's position.
        EXPECT_GT(width, 0.02f);
        EXPECT_LT(width, 0.5f);
        GameTests::TestCamera close(0, at + Vector3(0, 0, 0.15f), at, Vector3(0, 1, 0));
        text->Draw(close);
        EXPECT_EQ(text->TextBatch()->TriangleVertices.Count(), queued);

        // Gone from the subsystem one step after its time ran out.
        auto present = [&]
        {
            for (const auto& system : particles->ParticleSystems())
                if (system.get() == text)
                    return true;
            return false;
        };
        int steps = 0;
        while (present() && steps < 20)
        {
            Step(0.1f);
            ++steps;
        }
        EXPECT_FALSE(present());
        EXPECT_GE(steps, 3);
        EXPECT_LE(steps, 5);
    }
} // namespace ParticleSystemsGlTests
