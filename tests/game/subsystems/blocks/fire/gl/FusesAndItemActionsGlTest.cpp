// Fuses and the items that act when used or thrown, in a world of real cells: how long each family of
// fuse burns, what lights one (fire clinging to it, a nearby blast, a fire starter), what happens when
// it runs out or its block goes, fuses kept across saving; the fire starter on blocks and creatures,
// items that explode where they hit, and the chisel that strikes a cell from a distance.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundBuffer.h"
#include "engine/math/Ray3.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/cubes/FusedCubeBlocks.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/world/DesignDialog.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/designs/CellStrikeBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/ExplodeOnHitBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireStarterBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/particles/FuseSparksParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/player/gl/MinerWorld.h"
#include "tests/game/support/PlayerInterface.h"

namespace FusesAndItemActionsGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Dirt = 2;
        const int Keg = CellValue::Make(PowderKegBlock::Index, 0, 0);
        const int Charge = CellValue::Make(BlastChargeBlock::Index, 0, 0);
        const int FireStarter = CellValue::Make(FireStarterBehaviourSubsystem::FireStarterContent, 0, 0);

        // The player of MinerWorld.h (with a miner and an inventory) and a creature template.
        class FusesAndItemActionsGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                for (const char* name :
                     {"FuseBehaviourSubsystem", "FireStarterBehaviourSubsystem", "CellStrikeBehaviourSubsystem"})
                    names.push_back(name);
                return names;
            }

            std::string MoreTemplates() const override
            {
                return MinerWorldTest::MoreTemplates() + GameTests::CreatureTemplate("Beast", 0x500);
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                // The chisel's design dialog is built from its shipped layout, which names display texts.
                GameTests::EnsureInterfaceTexts();
                fuses = world->FindSubsystem<FuseBehaviourSubsystem>(true);
                explosions = world->FindSubsystem<ExplosionSubsystem>(true);
                particles = world->FindSubsystem<ParticleSubsystem>(true);
                fire = world->FindSubsystem<FireBehaviourSubsystem>(true);
                fuses->Random = Engine::RandomGenerator(11);
                settings->GameMode = GameMode::Normal;
            }

            int Cell(int x, int y, int z) const { return terrain->ReadCell(x, y, z); }
            void Change(int x, int y, int z, int value) { terrainSubsystem->ChangeCell(x, y, z, value); }

            // Seconds from now until the fuse at the cell asks for its explosion, in steps of dt.
            float BurnTime(const Point3& cell, float dt = 0.01f)
            {
                float time = 0.0f;
                while (explosions->Requests().empty() && time < 20.0f)
                {
                    fuses->Update(dt);
                    time += dt;
                }
                EXPECT_FALSE(explosions->Requests().empty());
                if (!explosions->Requests().empty())
                {
                    EXPECT_EQ(explosions->Requests()[0].X, cell.X);
                    EXPECT_EQ(explosions->Requests()[0].Y, cell.Y);
                    EXPECT_EQ(explosions->Requests()[0].Z, cell.Z);
                }
                return time;
            }

            FuseBehaviourSubsystem* fuses = nullptr;
            ExplosionSubsystem* explosions = nullptr;
            ParticleSubsystem* particles = nullptr;
            FireBehaviourSubsystem* fire = nullptr;
        };
    } // namespace

    TEST_F(FusesAndItemActionsGlTest, TheFuseAndFireStarterSoundsAreShipped)
    {
        for (const char* name : {FuseBehaviourSubsystem::FuseSoundName, FireStarterBehaviourSubsystem::StrikeSoundName})
            EXPECT_NO_THROW(Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(name)) << name;
    }

    TEST_F(FusesAndItemActionsGlTest, EachFamilyOfFuseBurnsForItsOwnTime)
    {
        // Rows: the block, and the shortest and longest time its fuse burns.
        struct Row
        {
            int Value;
            float Shortest;
            float Longest;
        };
        for (const Row& row : {Row{Keg, 6.0f, 7.0f}, Row{Charge, 0.8f, 1.2f}})
        {
            for (int trial = 0; trial < 4; ++trial)
            {
                Change(3, 5, 3, row.Value);
                ASSERT_TRUE(fuses->Ignite(3, 5, 3));
                float time = BurnTime(Point3(3, 5, 3));
                EXPECT_GE(time, row.Shortest - 0.011f);
                EXPECT_LE(time, row.Longest + 0.011f);
                // The fuse stays until its block goes; the explosion takes the block.
                EXPECT_EQ(fuses->Fuses().size(), 1u);
                explosions->Update(1.0f / 60.0f);
                EXPECT_EQ(CellValue::Content(Cell(3, 5, 3)), 0);
                EXPECT_TRUE(fuses->Fuses().empty());
                Fill(-8, 0, -8, 8, 4, 8, GameTests::Granite);
                Fill(-8, 5, -8, 8, 12, 8, 0);
            }
        }
        // Blocks that are not fused light nothing.
        Change(3, 5, 3, Dirt);
        EXPECT_FALSE(fuses->Ignite(3, 5, 3));
        EXPECT_TRUE(fuses->Fuses().empty());
    }

    TEST_F(FusesAndItemActionsGlTest, AFuseThatRanOutAsksForOneBlastWhileOthersHoldTheQueue)
    {
        // A blast far away waits first in the queue; the keg's fuse runs out behind it.
        explosions->AddExplosion(-20, 10, -20, 1.0f, false, true);
        Change(3, 5, 3, Charge);
        ASSERT_TRUE(fuses->Ignite(3, 5, 3));
        for (int i = 0; i < 200; ++i)
            fuses->Update(0.01f);
        ASSERT_EQ(explosions->Requests().size(), 2u);
        EXPECT_EQ(explosions->Requests()[1].X, 3);
        // The far blast goes first, then the keg's, once; the fuse goes with its block.
        explosions->Update(1.0f / 60.0f);
        fuses->Update(0.01f);
        ASSERT_EQ(explosions->Requests().size(), 1u);
        explosions->Update(1.0f / 60.0f);
        EXPECT_TRUE(explosions->Requests().empty());
        EXPECT_TRUE(fuses->Fuses().empty());
    }

    TEST_F(FusesAndItemActionsGlTest, ALitFuseKeepsItsTimeWhenLitAgain)
    {
        Change(3, 5, 3, Keg);
        ASSERT_TRUE(fuses->Ignite(3, 5, 3));
        fuses->Update(2.0f);
        float left = fuses->Fuses().at(Point3(3, 5, 3)).TimeLeft;
        EXPECT_TRUE(fuses->Ignite(3, 5, 3));
        EXPECT_FLOAT_EQ(fuses->Fuses().at(Point3(3, 5, 3)).TimeLeft, left);
    }

    TEST_F(FusesAndItemActionsGlTest, FireClingingToAKegLightsItsFuseAtTheNextChangeAround)
    {
        Change(3, 5, 3, Keg);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_TRUE(fuses->Fuses().empty());
        ASSERT_TRUE(fire->SetCellOnFire(3, 5, 3, 1.0f));
        EXPECT_EQ(CellValue::Content(Cell(4, 5, 3)), FireBehaviourSubsystem::FireContent);
        EXPECT_TRUE(fire->IsCellBurning(3, 5, 3));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(fuses->Fuses().size(), 1u);
        // Granite does not burn: nothing is set on fire around it.
        EXPECT_FALSE(fire->SetCellOnFire(3, 4, 8, 1.0f));
        EXPECT_EQ(CellValue::Content(Cell(3, 5, 8)), 0);
    }

    TEST_F(FusesAndItemActionsGlTest, ABlastLightsANearbyKegAboutHalfTheTime)
    {
        Change(3, 5, 3, Keg);
        int lit = 0;
        for (int i = 0; i < 400; ++i)
        {
            fuses->OnExplosion(Keg, 3, 5, 3, 1.0f);
            if (!fuses->Fuses().empty())
                ++lit;
            fuses->RemoveFuse(Point3(3, 5, 3));
        }
        EXPECT_GT(lit, 150);
        EXPECT_LT(lit, 250);
        // A pressure of a hundredth of the keg's resilience or less never lights it; a block that is not
        // explosive never lights either.
        float faint = 0.01f * BlockRegistry::Block(Keg)->ExplosionResilience;
        Change(4, 5, 3, Dirt);
        for (int i = 0; i < 100; ++i)
        {
            fuses->OnExplosion(Keg, 3, 5, 3, faint);
            fuses->OnExplosion(Dirt, 4, 5, 3, 100.0f);
        }
        EXPECT_TRUE(fuses->Fuses().empty());
    }

    TEST_F(FusesAndItemActionsGlTest, ASlowFuseSparksUntilItsBlockIsRemoved)
    {
        Change(3, 5, 3, Keg);
        Change(5, 5, 3, Charge);
        ASSERT_TRUE(fuses->Ignite(3, 5, 3));
        ASSERT_TRUE(fuses->Ignite(5, 5, 3));
        fuses->Update(0.1f);
        FuseSparksParticleSystem* sparks = fuses->Fuses().at(Point3(3, 5, 3)).Sparks;
        ASSERT_NE(sparks, nullptr);
        EXPECT_TRUE(particles->ContainsParticleSystem(sparks));
        // At the keg's lid.
        EXPECT_NEAR(sparks->Position().Y, 6.05f, 1e-4f);
        EXPECT_EQ(fuses->Fuses().at(Point3(5, 5, 3)).Sparks, nullptr);
        // Dug away: the fuse and its sparks go at once.
        Change(3, 5, 3, 0);
        EXPECT_EQ(fuses->Fuses().count(Point3(3, 5, 3)), 0u);
        bool stillThere = false;
        for (const auto& system : particles->ParticleSystems())
            stillThere = stillThere || system.get() == sparks;
        EXPECT_FALSE(stillThere);
        EXPECT_EQ(fuses->Fuses().size(), 1u);
    }

    TEST_F(FusesAndItemActionsGlTest, BurningFusesAreKeptWithTheWorld)
    {
        Change(3, 5, 3, Keg);
        Change(5, 5, 3, Charge);
        fuses->AddFuse(Point3(3, 5, 3), 4.25f);
        fuses->AddFuse(Point3(5, 5, 3), 0.5f);
        Entities::ValueTree saved;
        fuses->Save(saved);
        fuses->RemoveFuse(Point3(3, 5, 3));
        fuses->RemoveFuse(Point3(5, 5, 3));
        fuses->Load(saved);
        ASSERT_EQ(fuses->Fuses().size(), 2u);
        EXPECT_FLOAT_EQ(fuses->Fuses().at(Point3(3, 5, 3)).TimeLeft, 4.25f);
        EXPECT_FLOAT_EQ(fuses->Fuses().at(Point3(5, 5, 3)).TimeLeft, 0.5f);
        // Sparks come back with the first update.
        EXPECT_EQ(fuses->Fuses().at(Point3(3, 5, 3)).Sparks, nullptr);
        fuses->Update(0.01f);
        EXPECT_NE(fuses->Fuses().at(Point3(3, 5, 3)).Sparks, nullptr);
    }

    TEST_F(FusesAndItemActionsGlTest, TheFireStarterLightsFusesAndWearsOutOnlyWhenItDoesSomething)
    {
        inventory->AddSlotItems(0, FireStarter, 3);
        // Granite ahead: nothing burns, nothing is used up.
        Fill(-2, 5, 3, 2, 8, 3, GameTests::Granite);
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 0, 1))));
        EXPECT_EQ(inventory->GetSlotCount(0), 3);
        // A keg ahead: its fuse is lit and one fire starter is gone.
        Change(0, 6, 3, Keg);
        EXPECT_TRUE(miner->Use(Ray3(eye, Vector3(0, 0, 1))));
        EXPECT_EQ(fuses->Fuses().count(Point3(0, 6, 3)), 1u);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
    }

    TEST_F(FusesAndItemActionsGlTest, TheFireStarterSetsCreaturesAlightAlwaysInEasyModesAndSometimesInHardOnes)
    {
        Fill(-2, 5, 3, 2, 8, 3, 0);
        auto entity = GameTests::CreateEntity(*world, "Beast");
        auto* beast = entity->FindComponent<CreatureHub>(true);
        beast->Body()->Position(Vector3(0.5f, 5.0f, 2.5f));
        world->AddEntity(entity);
        entities.push_back(entity);
        auto* burning = entity->FindComponent<BurningComponent>(true);
        inventory->AddSlotItems(0, FireStarter, 40);
        const Ray3 ahead(Vector3(0.5f, 5.8f, 0.5f), Vector3(0, 0, 1));
        ASSERT_TRUE(miner->Use(ahead));
        EXPECT_TRUE(burning->IsBurning());
        EXPECT_EQ(inventory->GetSlotCount(0), 39);

        settings->GameMode = GameMode::Hard;
        world->FindSubsystem<FireStarterBehaviourSubsystem>(true)->Random = Engine::RandomGenerator(3);
        int set = 0;
        for (int i = 0; i < 30; ++i)
        {
            burning->Extinguish();
            ASSERT_TRUE(miner->Use(ahead));
            set += burning->IsBurning() ? 1 : 0;
        }
        // About a third of the strikes, and every strike costs one.
        EXPECT_GE(set, 4);
        EXPECT_LE(set, 18);
        EXPECT_EQ(inventory->GetSlotCount(0), 9);
    }

    TEST_F(FusesAndItemActionsGlTest, AnItemThatExplodesOnHitGoesOffWhereItIsOrFliesOn)
    {
        auto* handler = world->FindSubsystem<ExplodeOnHitBehaviourSubsystem>(true);
        DroppedItem item;
        item.Value = Keg;
        item.Position = Vector3(4.7f, 6.2f, -1.5f);
        EXPECT_TRUE(handler->OnHitAsProjectile(std::nullopt, nullptr, item));
        ASSERT_EQ(explosions->Requests().size(), 1u);
        EXPECT_EQ(explosions->Requests()[0].X, 4);
        EXPECT_EQ(explosions->Requests()[0].Y, 6);
        EXPECT_EQ(explosions->Requests()[0].Z, -2);
        // Not explosive, or nowhere: it stays in flight and nothing queues.
        item.Value = Dirt;
        EXPECT_FALSE(handler->OnHitAsProjectile(std::nullopt, nullptr, item));
        item.Value = Keg;
        item.Position = Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
        EXPECT_FALSE(handler->OnHitAsProjectile(std::nullopt, nullptr, item));
        EXPECT_EQ(explosions->Requests().size(), 1u);
    }

    TEST_F(FusesAndItemActionsGlTest, TheChiselStrikesTheCellItPointsAtAndTheDesignsTakeItsStructure)
    {
        const auto& chiselHandlers =
            world->FindSubsystem<BlockBehaviourRegistry>(true)->HandlersOf(ChiselItemBlock::Index);
        ASSERT_EQ(chiselHandlers.size(), 1u);
        EXPECT_NE(dynamic_cast<CellStrikeBehaviourSubsystem*>(chiselHandlers[0]), nullptr);
        inventory->AddSlotItems(0, CellValue::Make(ChiselItemBlock::Index, 0, 0), 1);
        std::shared_ptr<DesignDialog> shown;
        VoxelDesignSubsystem::CaptureDialogPresenter = [&shown](const std::shared_ptr<DesignDialog>& d) { shown = d; };
        // Nothing within reach: not this handler's use.
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 0, 1))));
        EXPECT_EQ(shown, nullptr);
        // A granite cell standing alone ahead: its design is offered.
        Change(0, 6, 3, CellValue::Make(GameTests::Granite, 0, 0));
        EXPECT_TRUE(miner->Use(Ray3(eye, Vector3(0, 0, 1))));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Design()->Resolution(), 2);
        shown->Answer(false);
        VoxelDesignSubsystem::CaptureDialogPresenter = nullptr;
        EXPECT_EQ(inventory->GetSlotCount(0), 1) << "the chisel is not used up";
    }
} // namespace FusesAndItemActionsGlTests
