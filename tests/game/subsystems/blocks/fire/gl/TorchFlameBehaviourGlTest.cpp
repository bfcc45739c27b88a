// Torch flames in a whole world (the terrain needs a GL context): every torch gets one flame at the
// place its pose puts the burning end, a turned torch's flame moves, a removed torch's flame goes,
// a discarded chunk takes exactly its own flames along, and a torch falls when its carrier goes. The
// flames of a row of torches are drawn and saved as torch_flames.png in the working folder.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/Contents.h"
#include "game/blocks/models/FaceMountedModelBlock.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "game/subsystems/blocks/fire/TorchFlameBehaviourSubsystem.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace TorchFlameBehaviourGlTests
{
    using Engine::Point3;
    using Engine::Vector3;
    using Game::CellValue;
    using Game::TorchFlameBehaviourSubsystem;

    namespace
    {
        constexpr int Torch = Game::FaceMountedModelBlock::Index;
        constexpr int Y = 5;

        void ExpectNear(const Vector3& a, const Vector3& b)
        {
            EXPECT_NEAR(a.X, b.X, 1e-5f);
            EXPECT_NEAR(a.Y, b.Y, 1e-5f);
            EXPECT_NEAR(a.Z, b.Z, 1e-5f);
        }

        class TorchFlameBehaviourGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                names.push_back("TorchFlameBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                torches = world->FindSubsystem<TorchFlameBehaviourSubsystem>(true);
                particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
            }

            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
            }

            const Game::FlameParticleSystem* FlameAt(int x, int y, int z) const
            {
                auto found = torches->Flames().find(Point3(x, y, z));
                return found == torches->Flames().end() ? nullptr : found->second;
            }

            // Compared by address only: a removed flame is gone.
            bool Holds(const Game::FlameParticleSystem* flame) const
            {
                for (const auto& system : particles->ParticleSystems())
                    if (system.get() == flame)
                        return true;
                return false;
            }

            TorchFlameBehaviourSubsystem* torches = nullptr;
            Game::ParticleSubsystem* particles = nullptr;
        };
    } // namespace

    TEST_F(TorchFlameBehaviourGlTest, EachPoseBurnsAtItsOwnPlaceInTheCell)
    {
        struct Case
        {
            int Data;
            Vector3 Offset;
        };
        // Leaning against -Z, -X, +Z, +X, then upright (and a pose without a wall).
        for (const Case& c :
             {Case{0, {0.5f, 0.58f, 0.27f}}, Case{1, {0.27f, 0.58f, 0.5f}}, Case{2, {0.5f, 0.58f, 0.73f}},
              Case{3, {0.73f, 0.58f, 0.5f}}, Case{4, {0.5f, 0.53f, 0.5f}}, Case{6, {0.5f, 0.53f, 0.5f}}})
        {
            auto placement = TorchFlameBehaviourSubsystem::FlamePlacement(CellValue::Make(Torch, 0, c.Data));
            ExpectNear(placement.Offset, c.Offset);
            EXPECT_FLOAT_EQ(placement.Size, 0.15f);
        }
        // The offering bowl's small flame sits low in it, the fire bowl's larger one above its embers,
        // whatever their data.
        for (int data : {0, 3})
        {
            auto bowl =
                TorchFlameBehaviourSubsystem::FlamePlacement(CellValue::Make(Game::Contents::OfferingBowl, 0, data));
            ExpectNear(bowl.Offset, Vector3(0.5f, 0.1f, 0.5f));
            EXPECT_FLOAT_EQ(bowl.Size, 0.1f);
            auto fire =
                TorchFlameBehaviourSubsystem::FlamePlacement(CellValue::Make(Game::Contents::FireBowl, 0, data));
            ExpectNear(fire.Offset, Vector3(0.5f, 0.2f, 0.5f));
            EXPECT_FLOAT_EQ(fire.Size, 0.2f);
        }
    }

    TEST_F(TorchFlameBehaviourGlTest, AFlameFollowsItsTorch)
    {
        Change(3, Y, 3, CellValue::Make(Torch, 0, 4));
        const Game::FlameParticleSystem* flame = FlameAt(3, Y, 3);
        ASSERT_NE(flame, nullptr);
        EXPECT_TRUE(Holds(flame));
        ExpectNear(flame->Position(), Vector3(3.5f, Y + 0.53f, 3.5f));
        // Turned to lean against the -X wall (a granite block there): the flame moves with it.
        Change(2, Y, 3, GameTests::Granite);
        Change(3, Y, 3, CellValue::Make(Torch, 0, 1));
        flame = FlameAt(3, Y, 3);
        ASSERT_NE(flame, nullptr);
        ExpectNear(flame->Position(), Vector3(3.27f, Y + 0.58f, 3.5f));
        EXPECT_EQ(torches->Flames().size(), 1u);
        // The flame is alive and keeps burning.
        for (int i = 0; i < 100; ++i)
            particles->Update(0.05f);
        EXPECT_TRUE(Holds(flame));
        // Dug out: the flame goes.
        Change(3, Y, 3, 0);
        EXPECT_EQ(FlameAt(3, Y, 3), nullptr);
        EXPECT_FALSE(Holds(flame));
    }

    TEST_F(TorchFlameBehaviourGlTest, ATorchFallsWhenItsCarrierGoes)
    {
        // One stands on a granite post, one leans against the +Z wall of a granite block.
        Change(0, Y, 0, GameTests::Granite);
        Change(0, Y + 1, 0, CellValue::Make(Torch, 0, 4));
        Change(5, Y, 6, GameTests::Granite);
        Change(5, Y, 5, CellValue::Make(Torch, 0, 2));
        // Taking a block beside either changes nothing.
        Change(1, Y + 1, 0, GameTests::Granite);
        Change(1, Y + 1, 0, 0);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(0, Y + 1, 0)), Torch);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(5, Y, 5)), Torch);
        Change(0, Y, 0, 0);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(0, Y + 1, 0)), 0);
        EXPECT_EQ(FlameAt(0, Y + 1, 0), nullptr);
        Change(5, Y, 6, 0);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(5, Y, 5)), 0);
        EXPECT_TRUE(torches->Flames().empty());

        // The two bowls burn where they stand and fall with the block below them, not with one beside.
        for (int bowl : {Game::Contents::OfferingBowl, Game::Contents::FireBowl})
        {
            Change(8, Y, 8, GameTests::Granite);
            Change(9, Y + 1, 8, GameTests::Granite);
            Change(8, Y + 1, 8, CellValue::Make(bowl, 0, 0));
            const Game::FlameParticleSystem* flame = FlameAt(8, Y + 1, 8);
            ASSERT_NE(flame, nullptr) << bowl;
            ExpectNear(flame->Position(),
                       Vector3(8.0f, Y + 1.0f, 8.0f) +
                           TorchFlameBehaviourSubsystem::FlamePlacement(CellValue::Make(bowl, 0, 0)).Offset);
            Change(9, Y + 1, 8, 0);
            EXPECT_EQ(CellValue::Content(terrain->ReadCell(8, Y + 1, 8)), bowl);
            Change(8, Y, 8, 0);
            EXPECT_EQ(CellValue::Content(terrain->ReadCell(8, Y + 1, 8)), 0) << bowl;
            EXPECT_EQ(FlameAt(8, Y + 1, 8), nullptr);
            EXPECT_FALSE(Holds(flame));
        }
    }

    TEST_F(TorchFlameBehaviourGlTest, DiscardingAChunkTakesExactlyItsFlames)
    {
        // Chunk (0, 0) holds x and z 0..15; its neighbours lie just beyond.
        for (const Point3& p :
             {Point3(0, Y, 0), Point3(15, Y, 15), Point3(16, Y, 0), Point3(-1, Y, 0), Point3(0, Y, 16)})
            Change(p.X, p.Y, p.Z, CellValue::Make(Torch, 0, 4));
        ASSERT_EQ(torches->Flames().size(), 5u);
        torches->OnChunkDiscarding(*terrain->ChunkAtCell(0, 0));
        EXPECT_EQ(torches->Flames().size(), 3u);
        EXPECT_EQ(FlameAt(0, Y, 0), nullptr);
        EXPECT_EQ(FlameAt(15, Y, 15), nullptr);
        EXPECT_NE(FlameAt(16, Y, 0), nullptr);
        EXPECT_NE(FlameAt(-1, Y, 0), nullptr);
        EXPECT_NE(FlameAt(0, Y, 16), nullptr);
    }

    TEST_F(TorchFlameBehaviourGlTest, ATorchToldTwiceOfItsChunkStillHasOneFlame)
    {
        // A chunk's cells may be announced again (loaded once more before it was discarded): the old
        // flame is put out rather than left burning where nothing tracks it.
        Change(3, Y, 3, CellValue::Make(Torch, 0, 4));
        const size_t before = particles->ParticleSystems().size();
        torches->OnBlockGenerated(CellValue::Make(Torch, 0, 4), 3, Y, 3, true);
        EXPECT_EQ(particles->ParticleSystems().size(), before);
        EXPECT_EQ(torches->Flames().size(), 1u);
        EXPECT_TRUE(Holds(FlameAt(3, Y, 3)));
    }

    TEST_F(TorchFlameBehaviourGlTest, TheFlamesAreDrawnAsWarmTonguesAboveTheTorches)
    {
        constexpr int Width = 240;
        constexpr int Height = 160;
        auto target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        const Engine::Color clear(30, 30, 50, 255);
        auto* sky = world->FindSubsystem<Game::SkySubsystem>(true);
        sky->ViewFogColor(clear);
        sky->FogYMultiplier(1.0f);
        sky->ViewHazeStart(1000.0f);
        sky->ViewHazeDensity(0.001f);
        sky->ViewFogDensity(0.0f);
        // Upright on the floor, then leaning against a granite block behind, left and right of it.
        Change(3, Y, -1, GameTests::Granite);
        Change(5, Y, 0, GameTests::Granite);
        Change(10, Y, 0, GameTests::Granite);
        Change(0, Y, 0, CellValue::Make(Torch, 0, 4));
        Change(3, Y, 0, CellValue::Make(Torch, 0, 0));
        Change(6, Y, 0, CellValue::Make(Torch, 0, 1));
        Change(9, Y, 0, CellValue::Make(Torch, 0, 3));
        ASSERT_EQ(torches->Flames().size(), 4u);
        for (int i = 0; i < 10; ++i)
        {
            Step(0.05f);
            particles->Update(0.05f);
        }
        GameTests::TestCamera camera(0, Vector3(4.5f, Y + 1.5f, 7.0f), Vector3(4.5f, Y + 0.6f, 0.5f), Vector3(0, 1, 0),
                                     1.0f, static_cast<float>(Width) / Height);
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(clear, 1.0f);
        particles->Draw(camera, 300);
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        {
            std::ofstream out("torch_flames.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        int drawn = 0;
        int warm = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                Engine::Color c = image->GetPixel(x, y);
                if (c != clear)
                {
                    ++drawn;
                    warm += c.R() > c.B() + 40 ? 1 : 0;
                }
            }
        // Four small flames, a torch's size: tens of pixels each, most of them red to yellow.
        EXPECT_GT(drawn, 40);
        EXPECT_LT(drawn, Width * Height / 4);
        EXPECT_GT(warm, drawn / 2);
    }
} // namespace TorchFlameBehaviourGlTests
