// Campfires in a whole world with a player who uses its hands: a fed fire grows, burns down a level
// every 30 s and faster in the rain unless a roof covers it, water puts it out a level at a time,
// its flame, light and heat follow its level, a discarded chunk puts it out, and it falls apart when
// its floor goes; a burnt-out one smoulders on in a wisp of smoke until it goes. A campfire at three
// sizes is drawn and saved as campfires.png in the working folder, a smouldering one as
// campfire_wisp.png.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/blocks/models/PlainModelBlocks.h"
#include "game/subsystems/blocks/fire/CampfireBehaviourSubsystem.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/SmokeParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "tests/game/components/player/gl/MinerWorld.h"
#include "tests/game/support/TestCamera.h"

namespace CampfireBehaviourGlTests
{
    using Engine::Point3;
    using Engine::Vector3;
    using Game::CampfireBehaviourSubsystem;
    using Game::CellValue;

    namespace
    {
        constexpr int Campfire = Game::ScaledVariantModelBlock::Index;
        constexpr int Stick = Game::SingleMeshItemABlock::Index;
        constexpr int Planks = 5;
        constexpr int Y = 5;

        class CampfireBehaviourGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                names.push_back("CampfireBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                campfires = world->FindSubsystem<CampfireBehaviourSubsystem>(true);
                particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
                weather = world->FindSubsystem<Game::WeatherSubsystem>(true);
            }

            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
            }

            int Level(int x, int y, int z) const { return CellValue::Data(terrain->ReadCell(x, y, z)); }

            const Game::FlameParticleSystem* FlameAt(int x, int y, int z) const
            {
                auto found = campfires->Flames().find(Point3(x, y, z));
                return found == campfires->Flames().end() ? nullptr : found->second;
            }

            Game::WispParticleSystem* WispAt(int x, int y, int z) const
            {
                auto found = campfires->Wisps().find(Point3(x, y, z));
                return found == campfires->Wisps().end() ? nullptr : found->second;
            }

            // Game time passes in tenths of a second (the clock's longest step), the handler updating
            // after the clock in each.
            void Burn(float seconds)
            {
                const int steps = static_cast<int>(std::lround(seconds * 10.0f));
                for (int i = 0; i < steps; ++i)
                {
                    Step(0.1f);
                    campfires->Update(0.1f);
                    terrainSubsystem->ProcessModifiedCells();
                }
            }

            // The clear colour of the pictures: a night sky.
            static constexpr Engine::Color Clear = Engine::Color(30, 30, 50, 255);

            // A target to draw the particles on, with no fog or haze over the dark.
            std::shared_ptr<Engine::RenderTarget> DarkTarget(int width, int height) const
            {
                auto* sky = world->FindSubsystem<Game::SkySubsystem>(true);
                sky->ViewFogColor(Clear);
                sky->FogYMultiplier(1.0f);
                sky->ViewHazeStart(1000.0f);
                sky->ViewHazeDensity(0.001f);
                sky->ViewFogDensity(0.0f);
                return std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                              Engine::DepthFormat::Depth16);
            }

            static void Save(const Engine::Image& image, const char* name)
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
            }

            CampfireBehaviourSubsystem* campfires = nullptr;
            Game::ParticleSubsystem* particles = nullptr;
            Game::WeatherSubsystem* weather = nullptr;
        };
    } // namespace

    TEST_F(CampfireBehaviourGlTest, FuelRaisesTheLevelByItsBurningTimeAndTheFlameLightAndHeatFollow)
    {
        Change(0, Y, 0, CellValue::Make(Campfire, 0, 3));
        ASSERT_NE(FlameAt(0, Y, 0), nullptr);
        EXPECT_NEAR(FlameAt(0, Y, 0)->Size(), 0.2f + 0.3f * 3.0f / 15.0f, 1e-6f);
        EXPECT_EQ(FlameAt(0, Y, 0)->Position(), Vector3(0.5f, Y + 0.15f, 0.5f));
        // Three sticks of 10 s: 3 x 10 / 5 = 6 levels.
        EXPECT_TRUE(campfires->AddFuel(0, Y, 0, CellValue::Make(Stick, 0, 0), 3));
        EXPECT_EQ(Level(0, Y, 0), 9);
        EXPECT_NEAR(FlameAt(0, Y, 0)->Size(), 0.2f + 0.3f * 9.0f / 15.0f, 1e-6f);
        // Planks of 15 s: three more levels each; the fire holds at 15.
        EXPECT_TRUE(campfires->AddFuel(0, Y, 0, CellValue::Make(Planks, 0, 0), 1));
        EXPECT_EQ(Level(0, Y, 0), 12);
        EXPECT_TRUE(campfires->AddFuel(0, Y, 0, CellValue::Make(Planks, 0, 0), 4));
        EXPECT_EQ(Level(0, Y, 0), 15);
        EXPECT_FALSE(campfires->AddFuel(0, Y, 0, CellValue::Make(Stick, 0, 0), 1)) << "nothing more to raise";
        // Granite is no fuel.
        EXPECT_FALSE(campfires->AddFuel(0, Y, 0, CellValue::Make(GameTests::Granite, 0, 0), 1));
        // Light and heat grow with the level; a fire that is out gives neither.
        const Game::BlockType* block = Game::BlockRegistry::Block(Campfire);
        struct Case
        {
            int Level;
            int Light;
            bool Hot;
        };
        for (Case c : {Case{0, 0, false}, Case{1, 8, true}, Case{8, 12, true}, Case{15, 15, true}})
        {
            int value = CellValue::Make(Campfire, 0, c.Level);
            EXPECT_EQ(block->GetEmittedLight(value), c.Light) << c.Level;
            EXPECT_EQ(block->GetHeatLevel(value) > 0.0f, c.Hot) << c.Level;
        }
        // A campfire set down cold has no flame and takes no fuel.
        Change(3, Y, 0, CellValue::Make(Campfire, 0, 0));
        EXPECT_EQ(FlameAt(3, Y, 0), nullptr);
        EXPECT_FALSE(campfires->AddFuel(3, Y, 0, CellValue::Make(Stick, 0, 0), 3));
        EXPECT_EQ(Level(3, Y, 0), 0);
    }

    TEST_F(CampfireBehaviourGlTest, ItBurnsDownALevelEveryThirtySecondsAndGoesOutAtLast)
    {
        // Every 5 s of game time is one tick, whatever the clock read at the start; every sixth tick
        // burns a level down.
        Change(0, Y, 0, CellValue::Make(Campfire, 0, 2));
        // Smoke rises above the burning fire.
        ASSERT_EQ(campfires->Smokes().count(Point3(0, Y, 0)), 1u);
        Game::SmokeColumnParticleSystem* smoke = campfires->Smokes().at(Point3(0, Y, 0));
        EXPECT_GT(smoke->Position.Y, Y + 0.5f);
        EXPECT_FALSE(smoke->IsStopped);
        Burn(25.0f);
        EXPECT_EQ(campfires->TickCount(), 5);
        EXPECT_EQ(Level(0, Y, 0), 2);
        Burn(5.0f);
        EXPECT_EQ(campfires->TickCount(), 6);
        EXPECT_EQ(Level(0, Y, 0), 1);
        Burn(30.0f);
        EXPECT_EQ(Level(0, Y, 0), 0);
        EXPECT_EQ(FlameAt(0, Y, 0), nullptr) << "a fire that is out has no flame";
        EXPECT_TRUE(campfires->Smokes().empty()) << "nor smoke";
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(0, Y, 0)), Campfire) << "the cold logs stay";
    }

    TEST_F(CampfireBehaviourGlTest, ABurntOutFireSmouldersInAWispUntilItGoes)
    {
        constexpr int Width = 160;
        constexpr int Height = 160;
        Change(0, Y, 0, CellValue::Make(Campfire, 0, 1));
        EXPECT_EQ(WispAt(0, Y, 0), nullptr) << "a burning fire does not smoulder";
        Burn(30.0f);
        ASSERT_EQ(Level(0, Y, 0), 0);
        Game::WispParticleSystem* wisp = WispAt(0, Y, 0);
        ASSERT_NE(wisp, nullptr);
        EXPECT_TRUE(particles->HoldsParticleSystem(wisp));
        EXPECT_EQ(wisp->Position, Vector3(0.5f, Y + 0.15f, 0.5f)) << "from the ashes";
        EXPECT_EQ(campfires->Wisps().size(), 1u);

        // Seen, it rises for as long as it is looked at; what it draws lies above the ashes.
        auto target = DarkTarget(Width, Height);
        GameTests::TestCamera camera(0, Vector3(0.5f, Y + 0.9f, 2.0f), Vector3(0.5f, Y + 0.6f, 0.5f), Vector3(0, 1, 0),
                                     1.0f, static_cast<float>(Width) / Height);
        Engine::GraphicsDevice::RenderTarget(target);
        for (int i = 0; i < 240; ++i)
        {
            Engine::GraphicsDevice::Clear(Clear, 1.0f);
            particles->Draw(camera, 300);
            Step(0.05f);
            particles->Update(0.05f);
        }
        Engine::GraphicsDevice::Clear(Clear, 1.0f);
        particles->Draw(camera, 300);
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        Save(*image, "campfire_wisp.png");
        EXPECT_TRUE(particles->HoldsParticleSystem(wisp)) << "it never ends by itself";
        int active = 0;
        for (const auto& puff : wisp->Particles())
            if (puff.IsActive)
            {
                ++active;
                EXPECT_GE(puff.Position.Y, wisp->Position.Y - 0.02f);
            }
        EXPECT_GT(active, 5) << "15 wisps a second, each living 0.3 to 1 s";
        // Pale puffs over the dark, in the picture's middle column and none at its sides.
        int drawn = 0, aside = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Engine::Color c = image->GetPixel(x, y); c != Clear)
                    ++(std::abs(x - Width / 2) < Width / 4 ? drawn : aside);
        EXPECT_GT(drawn, 20);
        EXPECT_EQ(aside, 0);

        // Dug away, the campfire takes its wisp with it.
        Change(0, Y, 0, 0);
        EXPECT_EQ(WispAt(0, Y, 0), nullptr);
        EXPECT_FALSE(particles->HoldsParticleSystem(wisp));
        for (const auto& system : particles->ParticleSystems())
            EXPECT_EQ(dynamic_cast<const Game::WispParticleSystem*>(system.get()), nullptr);
    }

    TEST_F(CampfireBehaviourGlTest, RainPutsOutAnOpenFireWithinFifteenTicksButNotOneUnderARoof)
    {
        // The open fire's column is topped by the fire itself; the covered one has a roof at y 8.
        Change(0, Y, 0, CellValue::Make(Campfire, 0, 15));
        terrain->SetTopHeight(0, 0, Y);
        Change(4, Y, 0, CellValue::Make(Campfire, 0, 15));
        Change(4, 8, 0, CellValue::Make(GameTests::Granite, 0, 0));
        terrain->SetTopHeight(4, 0, 8);
        weather->PrecipitationIntensity(1.0f);
        ASSERT_GT(weather->GetPrecipitationShaftInfo(0, 0).Intensity, 0.0f) << "a cool column: rain, not too dry";
        EXPECT_EQ(weather->GetPrecipitationShaftInfo(4, 0).YLimit, 9);
        // Rained on, it loses a level every tick (the sixth and twelfth tick take no second one).
        Burn(5.0f * 14.0f);
        EXPECT_EQ(Level(0, Y, 0), 1);
        EXPECT_EQ(Level(4, Y, 0), 13) << "under the roof only the burning down counts";
        Burn(5.0f);
        EXPECT_EQ(Level(0, Y, 0), 0) << "out after 15 rainy ticks";
        EXPECT_EQ(FlameAt(0, Y, 0), nullptr);
        // Rain over: the open fire stays out; the covered one burns on.
        weather->PrecipitationIntensity(0.0f);
        Burn(30.0f);
        EXPECT_EQ(Level(0, Y, 0), 0);
        EXPECT_EQ(Level(4, Y, 0), 12);
    }

    TEST_F(CampfireBehaviourGlTest, WaterThrownInPutsItOutALevelAtATimeAndIsOnlyUsedOnABurningFire)
    {
        Change(0, Y, 0, CellValue::Make(Campfire, 0, 2));
        Game::DroppedItem water;
        water.Value = CellValue::Make(GameTests::Water, 0, 0);
        water.Count = 1;
        campfires->OnHitByProjectile(Game::CellFace(0, Y, 0, 4), water);
        EXPECT_TRUE(water.ToRemove);
        EXPECT_EQ(Level(0, Y, 0), 1);
        // An item already on its way out is not taken twice.
        campfires->OnHitByProjectile(Game::CellFace(0, Y, 0, 4), water);
        EXPECT_EQ(Level(0, Y, 0), 1);
        // Snow puts out the last level; then a pail of water is not used up.
        EXPECT_TRUE(campfires->AddFuel(0, Y, 0, CellValue::Make(GameTests::Snow, 0, 0), 1));
        EXPECT_EQ(Level(0, Y, 0), 0);
        Game::DroppedItem pail;
        pail.Value = CellValue::Make(91, 0, 0);
        pail.Count = 1;
        campfires->OnHitByProjectile(Game::CellFace(0, Y, 0, 4), pail);
        EXPECT_FALSE(pail.ToRemove);
        // Two sticks thrown as one stack of two: 2 x 10 / 5 = 4 levels into a burning fire.
        Change(3, Y, 0, CellValue::Make(Campfire, 0, 1));
        Game::DroppedItem sticks;
        sticks.Value = CellValue::Make(Stick, 0, 0);
        sticks.Count = 2;
        campfires->OnHitByProjectile(Game::CellFace(3, Y, 0, 4), sticks);
        EXPECT_TRUE(sticks.ToRemove);
        EXPECT_EQ(Level(3, Y, 0), 5);
    }

    TEST_F(CampfireBehaviourGlTest, UsingAnItemOnItAlwaysAnswersAndTakesOnlyWhatBurns)
    {
        Change(1, Y, 0, CellValue::Make(Campfire, 0, 3));
        Game::TerrainRaycastHit hit;
        hit.Value = terrain->ReadCell(1, Y, 0);
        hit.CellFace = Game::CellFace(1, Y, 0, 4);
        inventory->AddSlotItems(0, CellValue::Make(Stick, 0, 0), 3);
        EXPECT_TRUE(campfires->OnInteract(hit, *miner));
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        EXPECT_EQ(Level(1, Y, 0), 5);
        // Granite does not burn: answered, nothing taken, nothing changed.
        inventory->RemoveSlotItems(0, 2);
        inventory->AddSlotItems(0, CellValue::Make(GameTests::Granite, 0, 0), 4);
        EXPECT_TRUE(campfires->OnInteract(hit, *miner));
        EXPECT_EQ(inventory->GetSlotCount(0), 4);
        EXPECT_EQ(Level(1, Y, 0), 5);
        // Empty hands too.
        inventory->RemoveSlotItems(0, 4);
        EXPECT_TRUE(campfires->OnInteract(hit, *miner));
    }

    TEST_F(CampfireBehaviourGlTest, ADiscardedChunkPutsItsFiresOutAndAFireFallsApartWithoutItsFloor)
    {
        Change(2, Y, 2, CellValue::Make(Campfire, 0, 7));
        Change(-3, Y, 2, CellValue::Make(Campfire, 0, 7));
        ASSERT_EQ(campfires->Flames().size(), 2u);
        // A burnt-out one smoulders in the same chunk.
        Change(5, Y, 2, CellValue::Make(Campfire, 0, 0));
        ASSERT_NE(WispAt(5, Y, 2), nullptr);
        campfires->OnChunkDiscarding(*terrain->ChunkAtCell(2, 2));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(Level(2, Y, 2), 0);
        EXPECT_EQ(FlameAt(2, Y, 2), nullptr);
        EXPECT_TRUE(campfires->Wisps().empty()) << "the fires of a chunk that goes leave no wisp behind";
        for (const auto& system : particles->ParticleSystems())
            EXPECT_EQ(dynamic_cast<const Game::WispParticleSystem*>(system.get()), nullptr);
        EXPECT_EQ(Level(-3, Y, 2), 7) << "the fire of another chunk burns on";
        ASSERT_NE(FlameAt(-3, Y, 2), nullptr);
        // Its floor dug away, the other fire is destroyed.
        Change(-3, Y - 1, 2, 0);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(-3, Y, 2)), 0);
        EXPECT_EQ(FlameAt(-3, Y, 2), nullptr);
    }

    TEST_F(CampfireBehaviourGlTest, ACampfireTakenUpAgainKeepsOneFlame)
    {
        // A loaded chunk reports its campfire once more: the first flame is stopped, not left burning
        // beside the new one.
        Change(1, Y, 1, CellValue::Make(Campfire, 0, 5));
        const Game::FlameParticleSystem* first = FlameAt(1, Y, 1);
        ASSERT_NE(first, nullptr);
        campfires->OnBlockGenerated(terrain->ReadCell(1, Y, 1), 1, Y, 1, true);
        const Game::FlameParticleSystem* second = FlameAt(1, Y, 1);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        EXPECT_TRUE(first->IsStopped());
        EXPECT_FALSE(second->IsStopped());
        int burning = 0;
        for (const auto& system : particles->ParticleSystems())
            if (auto* flame = dynamic_cast<const Game::FlameParticleSystem*>(system.get());
                flame && !flame->IsStopped())
                ++burning;
        EXPECT_EQ(burning, 1);
    }

    TEST_F(CampfireBehaviourGlTest, TheFlamesOfSmallAndLargeFiresAreDrawn)
    {
        constexpr int Width = 240;
        constexpr int Height = 160;
        auto target = DarkTarget(Width, Height);
        Change(1, Y, 0, CellValue::Make(Campfire, 0, 1));
        Change(4, Y, 0, CellValue::Make(Campfire, 0, 8));
        Change(7, Y, 0, CellValue::Make(Campfire, 0, 15));
        for (int i = 0; i < 10; ++i)
        {
            Step(0.05f);
            particles->Update(0.05f);
        }
        GameTests::TestCamera camera(0, Vector3(4.5f, Y + 1.5f, 5.0f), Vector3(4.5f, Y + 0.4f, 0.5f), Vector3(0, 1, 0),
                                     1.0f, static_cast<float>(Width) / Height);
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(Clear, 1.0f);
        particles->Draw(camera, 300);
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        Save(*image, "campfires.png");
        // Counted in three thirds of the picture: the largest fire covers the most.
        int drawn[3] = {0, 0, 0};
        int warm = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                Engine::Color c = image->GetPixel(x, y);
                if (c != Clear)
                {
                    ++drawn[std::min(2, x * 3 / Width)];
                    warm += c.R() > c.B() + 40 ? 1 : 0;
                }
            }
        EXPECT_GT(drawn[0], 10);
        EXPECT_GT(drawn[1], drawn[0]);
        EXPECT_GT(drawn[2], drawn[1]);
        EXPECT_GT(warm, (drawn[0] + drawn[1] + drawn[2]) / 2);
    }
} // namespace CampfireBehaviourGlTests
