// The handlers of used and thrown items in a whole world, through the digger's own miner: pails
// scoop still water and magma and pour it elsewhere, paint and cleaner colour blocks; the cow charm
// puts a cow where it is used; thrown eggs hatch; a firework bursts only with free air below it;
// spikes move and hurt; cacti stand on sand, grow to three cells and prick; the growths that hang in the water break when their carrier goes; and a
// dispenser throws out its items one at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/fluids/BucketBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/CactusBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/EggBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireworksBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/SpawnItemBehaviourSubsystem.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/DispenserComponent.h"
#include "game/subsystems/blocks/mechanisms/SpikesBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/AttachedBlockBehaviourSubsystem.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/terrain/TerrainChunk.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/player/gl/MinerWorld.h"

namespace ItemBehavioursGlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Magma = 92;
        using GameTests::Granite;
        using GameTests::Water;

        constexpr int EggTemplateGuid = 0x600;

        class ItemBehavioursGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                for (const char* name :
                     {"EntityStorageSubsystem", "CreatureSpawnSubsystem", "BucketBehaviourSubsystem",
                      "SpawnItemBehaviourSubsystem", "EggBehaviourSubsystem", "FireworksBehaviourSubsystem",
                      "SpikesBehaviourSubsystem", "CactusBehaviourSubsystem"})
                    names.push_back(name);
                return names;
            }

            // The charm's cow, and the creature that hatches from the first kind of egg.
            std::string MoreTemplates() const override
            {
                std::string templates = MinerWorldTest::MoreTemplates() +
                                        GameTests::CreatureTemplate(SpawnItemBehaviourSubsystem::TemplateName, 0x500);
                std::string hatchling = EggTemplate();
                if (!hatchling.empty() && hatchling != SpawnItemBehaviourSubsystem::TemplateName)
                    templates += GameTests::CreatureTemplate(hatchling, EggTemplateGuid);
                // A dispenser's entity: the block's cell and nine slots.
                templates +=
                    "<EntityTemplate Name=\"Dispenser\" Guid=\"" + GameTests::TemplateId(0x700) + "\">" +
                    GameTests::ComponentTemplate("Block", 0x701, "Game::BlockEntityComponent", 0,
                                                 GameTests::TemplateParameter("Coordinates", "Point3", "0, 0, 0")) +
                    GameTests::ComponentTemplate("Inventory", 0x702, "Game::DispenserComponent", 1,
                                                 GameTests::TemplateParameter("SlotsCount", "int", "9") +
                                                     GameTests::TemplateSlots(0x703)) +
                    "</EntityTemplate>";
                return templates;
            }

            static const TemplateDefinedItemBlock& Eggs()
            {
                return *static_cast<const TemplateDefinedItemBlock*>(
                    BlockRegistry::Block(TemplateDefinedItemBlock::Index));
            }
            static std::string EggTemplate()
            {
                return Eggs().Entries().Count() > 0 ? Eggs().Entries()[0]->TemplateName : std::string();
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                settings->GameMode = GameMode::Normal;
                // Let the digger settle on the granite, so that it may place blocks.
                Steps(3);
            }

            void Hold(int value, int count)
            {
                inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
                if (count > 0)
                    inventory->AddSlotItems(0, value, count);
            }
            int HeldValue() const { return inventory->GetSlotValue(0); }
            int HeldCount() const { return inventory->GetSlotCount(0); }

            // The ray from the eyes to the middle of the top face of the cell.
            Ray3 RayTo(int x, int y, int z, float height = 1.0f) const
            {
                Vector3 target(static_cast<float>(x) + 0.5f, static_cast<float>(y) + height,
                               static_cast<float>(z) + 0.5f);
                return Ray3(eye, Vector3::Normalize(target - eye));
            }

            int Sounds(const std::string& name) const
            {
                auto* audio = world->FindSubsystem<AudioSubsystem>(true);
                return static_cast<int>(std::count_if(audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                                                      [&](const auto& s) { return s.Name.rfind(name, 0) == 0; }));
            }

            int Cows() const
            {
                int count = 0;
                for (const auto& entity : world->Entities())
                    if (const auto* object = entity->Values().Template();
                        object != nullptr && object->Name() == SpawnItemBehaviourSubsystem::TemplateName)
                        ++count;
                return count;
            }
        };
    } // namespace

    TEST_F(ItemBehavioursGlTest, EachItemAndBlockReachesItsHandlerThroughTheRegistry)
    {
        struct Case
        {
            int Content;
            BlockBehaviourSubsystem* Handler;
        };
        auto* bucket = world->FindSubsystem<BucketBehaviourSubsystem>(true);
        const Case cases[] = {
            {BucketBehaviourSubsystem::EmptyContent, bucket},
            {BucketBehaviourSubsystem::WaterContent, bucket},
            {BucketBehaviourSubsystem::MagmaContent, bucket},
            {BucketBehaviourSubsystem::PaintContent, bucket},
            {SpawnItemBehaviourSubsystem::Index, world->FindSubsystem<SpawnItemBehaviourSubsystem>(true)},
            {EggBehaviourSubsystem::Index, world->FindSubsystem<EggBehaviourSubsystem>(true)},
            {FireworksBehaviourSubsystem::Index, world->FindSubsystem<FireworksBehaviourSubsystem>(true)},
            {SpikesBehaviourSubsystem::Index, world->FindSubsystem<SpikesBehaviourSubsystem>(true)},
            {CactusBehaviourSubsystem::Index, world->FindSubsystem<CactusBehaviourSubsystem>(true)},
            {AttachedBlockBehaviourSubsystem::SpinyContent,
             world->FindSubsystem<AttachedBlockBehaviourSubsystem>(true)},
        };
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        for (const Case& c : cases)
        {
            const auto& handlers = registry->GetBlockBehaviors(c.Content);
            EXPECT_NE(std::find(handlers.begin(), handlers.end(), c.Handler), handlers.end())
                << "content " << c.Content;
        }
    }

    TEST_F(ItemBehavioursGlTest, AStackOfEmptyPailsScoopsAStillSourceIntoOneFullPail)
    {
        struct Case
        {
            int Fluid;
            int Full;
        };
        for (Case c :
             {Case{Water, BucketBehaviourSubsystem::WaterContent}, Case{Magma, BucketBehaviourSubsystem::MagmaContent}})
        {
            terrain->WriteCellUnchecked(0, 5, 2, CellValue::Make(c.Fluid, 0, 0));
            // The pail's data bits stay with it when it fills.
            Hold(CellValue::Make(BucketBehaviourSubsystem::EmptyContent, 0, 5), 3);
            EXPECT_TRUE(miner->Use(RayTo(0, 5, 2, 0.6f)));
            EXPECT_EQ(HeldValue(), CellValue::Make(c.Full, 0, 5));
            EXPECT_EQ(HeldCount(), 1);
            EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 0);
        }

        // A flowing cell (level above 0) is no source: the pail stays empty and another handler may act.
        terrain->WriteCellUnchecked(0, 5, 2, CellValue::Make(Water, 0, 3));
        Hold(CellValue::Make(BucketBehaviourSubsystem::EmptyContent, 0, 0), 1);
        EXPECT_FALSE(miner->Use(RayTo(0, 5, 2, 0.6f)));
        EXPECT_EQ(HeldValue(), CellValue::Make(BucketBehaviourSubsystem::EmptyContent, 0, 0));
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(0, 5, 2)), 3);

        // Nothing but air and granite ahead: nothing to scoop.
        terrain->WriteCellUnchecked(0, 5, 2, 0);
        EXPECT_FALSE(miner->Use(RayTo(0, 4, 2)));
        EXPECT_EQ(HeldValue(), CellValue::Make(BucketBehaviourSubsystem::EmptyContent, 0, 0));
    }

    TEST_F(ItemBehavioursGlTest, AFullPailPoursItsFluidOntoTheCellPointedAtAndEmpties)
    {
        for (int content : {BucketBehaviourSubsystem::WaterContent, BucketBehaviourSubsystem::MagmaContent})
        {
            int fluid = content == BucketBehaviourSubsystem::WaterContent ? Water : Magma;
            Hold(CellValue::Make(content, 0, 2), 1);
            EXPECT_TRUE(miner->Use(RayTo(0, 4, 2)));
            EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), fluid);
            EXPECT_EQ(CellValue::Data(terrain->ReadCell(0, 5, 2)) & 0xF, 0);
            EXPECT_EQ(HeldValue(), CellValue::Make(BucketBehaviourSubsystem::EmptyContent, 0, 2));
            EXPECT_EQ(HeldCount(), 1);
            terrainSubsystem->ChangeCell(0, 5, 2, 0);
        }
        // Of two full pails one is poured and one stays full.
        Hold(CellValue::Make(BucketBehaviourSubsystem::WaterContent, 0, 0), 2);
        EXPECT_TRUE(miner->Use(RayTo(0, 4, 2)));
        EXPECT_EQ(HeldValue(), CellValue::Make(BucketBehaviourSubsystem::WaterContent, 0, 0));
        EXPECT_EQ(HeldCount(), 1);
        // Pointing at the sky pours nothing.
        terrainSubsystem->ChangeCell(0, 5, 2, 0);
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 1, 0))));
        EXPECT_EQ(HeldCount(), 1);
        // The other filled pails are used without doing anything.
        for (int content : {BucketBehaviourSubsystem::MilkContent, 245, 251, 252})
        {
            Hold(CellValue::Make(content, 0, 0), 1);
            EXPECT_TRUE(miner->Use(RayTo(0, 4, 2)));
            EXPECT_EQ(HeldValue(), CellValue::Make(content, 0, 0));
            EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 0);
        }
    }

    TEST_F(ItemBehavioursGlTest, PaintColoursABlockOnceAndTheCleanerTakesItOff)
    {
        const auto* paintable = dynamic_cast<const PaintableBlockInterface*>(BlockRegistry::Block(Granite));
        ASSERT_NE(paintable, nullptr);
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        const int pail = CellValue::Make(BucketBehaviourSubsystem::PaintContent, 0, 5);
        Hold(pail, 1);
        std::size_t systems = particles->ParticleSystems().size();
        EXPECT_TRUE(miner->Use(RayTo(0, 4, 2)));
        EXPECT_EQ(paintable->GetPaintColor(terrain->ReadCell(0, 4, 2)), 5);
        const int worn = HeldValue();
        EXPECT_NE(worn, pail);
        EXPECT_EQ(Sounds(BucketBehaviourSubsystem::PaintSoundDirectory), 1);
        EXPECT_EQ(particles->ParticleSystems().size(), systems + 1);

        // The same colour again: handled, but no change, no wear, no sound.
        EXPECT_TRUE(miner->Use(RayTo(0, 4, 2)));
        EXPECT_EQ(HeldValue(), worn);
        EXPECT_EQ(Sounds(BucketBehaviourSubsystem::PaintSoundDirectory), 1);

        Hold(CellValue::Make(BucketBehaviourSubsystem::PaintRemoverContent, 0, 0), 1);
        EXPECT_TRUE(miner->Use(RayTo(0, 4, 2)));
        EXPECT_EQ(paintable->GetPaintColor(terrain->ReadCell(0, 4, 2)), std::nullopt);
        EXPECT_EQ(Sounds(BucketBehaviourSubsystem::PaintSoundDirectory), 2);
        // Pointing at nothing paints nothing.
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 1, 0))));
    }

    TEST_F(ItemBehavioursGlTest, TheCowCharmPutsACowWhereItIsUsedUnlessSixAreNear)
    {
        Hold(CellValue::Make(SpawnItemBehaviourSubsystem::Index, 0, 0), 2);
        ASSERT_TRUE(miner->Use(RayTo(0, 4, 3)));
        ASSERT_EQ(Cows(), 1);
        Entities::Entity* cow = nullptr;
        for (const auto& entity : world->Entities())
            if (const auto* object = entity->Values().Template();
                object != nullptr && object->Name() == SpawnItemBehaviourSubsystem::TemplateName)
                cow = entity.get();
        ASSERT_NE(cow, nullptr);
        Vector3 at = cow->FindComponent<FrameComponent>(true)->Position();
        EXPECT_NEAR(at.X, 0.5f, 1e-4f);
        EXPECT_NEAR(at.Y, 5.0f, 1e-4f);
        EXPECT_NEAR(at.Z, 3.5f, 1e-4f);
        // It is there at once, not fading in.
        EXPECT_EQ(cow->FindComponent<SpawnComponent>(true)->SpawnDuration(), 0.0f);
        EXPECT_EQ(HeldCount(), 1);
        EXPECT_EQ(Sounds(SpawnItemBehaviourSubsystem::PlaceSound), 1);

        // With six cows within the square of 8 around the point, the charm only shows a message.
        for (int i = 0; i < 5; ++i)
            AddBody(SpawnItemBehaviourSubsystem::TemplateName, Vector3(-3.0f + i, 5.0f, 6.0f));
        ASSERT_EQ(Cows(), 6);
        // (Not at the first cow's cell: its body would stand in the way of the ray.)
        EXPECT_TRUE(miner->Use(RayTo(1, 4, 2)));
        EXPECT_EQ(Cows(), 6);
        EXPECT_EQ(HeldCount(), 1);

        // Aiming at nothing: not used, so that another handler may act.
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 1, 0))));
        EXPECT_EQ(HeldCount(), 1);
    }

    TEST_F(ItemBehavioursGlTest, ThrownEggsHatchByTheirKindAndTheGameMode)
    {
        ASSERT_FALSE(EggTemplate().empty());
        auto* eggs = world->FindSubsystem<EggBehaviourSubsystem>(true);
        auto hatchlings = [&]
        {
            int count = 0;
            for (const auto& entity : world->Entities())
                if (const auto* object = entity->Values().Template();
                    object != nullptr && object->Name() == EggTemplate())
                    ++count;
            return count;
        };
        auto throwEgg = [&](int data)
        {
            DroppedItem egg;
            egg.Value = CellValue::Make(TemplateDefinedItemBlock::Index, 0, data);
            egg.Position = Vector3(2.5f, 5.2f, 2.5f);
            return eggs->OnHitAsProjectile(std::nullopt, nullptr, egg);
        };
        const int laid = TemplateDefinedItemBlock::SetStateB(0, true);
        const int boiled = TemplateDefinedItemBlock::SetStateA(0, true);

        // Boiled eggs never hatch; in the creative mode every other egg does.
        settings->GameMode = GameMode::Creative;
        EXPECT_TRUE(throwEgg(boiled));
        EXPECT_EQ(hatchlings(), 0);
        EXPECT_TRUE(throwEgg(laid));
        EXPECT_TRUE(throwEgg(0));
        ASSERT_EQ(hatchlings(), 2);
        for (const auto& entity : world->Entities())
            if (const auto* object = entity->Values().Template(); object != nullptr && object->Name() == EggTemplate())
            {
                EXPECT_EQ(entity->FindComponent<FrameComponent>(true)->Position(), Vector3(2.5f, 5.2f, 2.5f));
                EXPECT_EQ(entity->FindComponent<SpawnComponent>(true)->SpawnDuration(),
                          EggBehaviourSubsystem::HatchFadeIn);
            }

        // An egg of a kind nobody knows is used up without hatching and without an error.
        int known = hatchlings();
        EXPECT_TRUE(throwEgg(TemplateDefinedItemBlock::SetIndex(0, 4000)));
        EXPECT_EQ(hatchlings(), known);

        // Outside it, a laid egg hatches about 15 times in 100, any other always.
        settings->GameMode = GameMode::Normal;
        int before = hatchlings();
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(throwEgg(0));
        EXPECT_EQ(hatchlings(), before + 10);
        before = hatchlings();
        for (int i = 0; i < 200; ++i)
            throwEgg(laid);
        int hatched = hatchlings() - before;
        EXPECT_GT(hatched, 10);
        EXPECT_LT(hatched, 55);

        // With 45 creatures in the world no egg hatches.
        auto* spawn = world->FindSubsystem<CreatureSpawnSubsystem>(true);
        for (int i = 0; static_cast<int>(spawn->Creatures().size()) < EggBehaviourSubsystem::CreatureLimit; ++i)
            AddBody(EggTemplate(),
                    Vector3(-10.0f + static_cast<float>(i % 20), 5.0f, -10.0f + static_cast<float>(i / 20)));
        before = hatchlings();
        EXPECT_TRUE(throwEgg(0));
        EXPECT_EQ(hatchlings(), before);
    }

    TEST_F(ItemBehavioursGlTest, AnEggThrownFromTheHandFliesAndHatchesWhereItLands)
    {
        ASSERT_FALSE(EggTemplate().empty());
        // The egg names the throwing handler in the block table, and its own hatching handler serves it.
        const auto& handlers =
            world->FindSubsystem<BlockBehaviourRegistry>(true)->HandlersOf(TemplateDefinedItemBlock::Index);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(),
                            world->FindSubsystem<BlockBehaviourSubsystem>("ThrowingBehaviourSubsystem", true)),
                  handlers.end());
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), world->FindSubsystem<EggBehaviourSubsystem>(true)),
                  handlers.end());
        auto hatchlings = [&]
        {
            return std::count_if(world->Entities().begin(), world->Entities().end(),
                                 [&](const auto& entity)
                                 {
                                     const auto* object = entity->Values().Template();
                                     return object != nullptr && object->Name() == EggTemplate();
                                 });
        };
        auto* projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
        // A fresh egg of the first kind, thrown a few cells ahead onto the granite.
        Hold(CellValue::Make(TemplateDefinedItemBlock::Index, 0, 0), 2);
        const Ray3 aim = RayTo(0, 4, 6);
        EXPECT_FALSE(miner->Aim(aim, static_cast<int>(AimState::InProgress)));
        Step();
        EXPECT_FALSE(miner->Aim(aim, static_cast<int>(AimState::Completed)));
        EXPECT_EQ(HeldCount(), 1);
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        const long before = hatchlings();
        for (int i = 0; i < 180 && !projectiles->Projectiles().empty(); ++i)
        {
            Step();
            projectiles->Update(1.0f / 60.0f);
        }
        EXPECT_TRUE(projectiles->Projectiles().empty()) << "the egg broke where it landed";
        EXPECT_EQ(hatchlings(), before + 1);
    }

    TEST_F(ItemBehavioursGlTest, AFireworkBurstsInItsColourOnlyHighAboveTheGround)
    {
        auto* fireworks = world->FindSubsystem<FireworksBehaviourSubsystem>(true);
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        // Shape 4, high, flickering, colour 2.
        const int data = 4 | 8 | 16 | (2 << 5);
        EXPECT_FLOAT_EQ(FireworksBehaviourSubsystem::FuseTime(data), 1.3f);
        EXPECT_FLOAT_EQ(FireworksBehaviourSubsystem::FuseTime(0), 0.8f);

        // Ten cells above the granite: too low, nothing bursts.
        std::size_t systems = particles->ParticleSystems().size();
        EXPECT_FALSE(fireworks->Explode(data, Vector3(0.5f, 15.0f, 0.5f)));
        EXPECT_EQ(particles->ParticleSystems().size(), systems);

        ASSERT_TRUE(fireworks->Explode(data, Vector3(0.5f, 40.0f, 0.5f)));
        ASSERT_EQ(particles->ParticleSystems().size(), systems + 1);
        auto* burst = dynamic_cast<FireworkParticleSystem*>(particles->ParticleSystems().back().get());
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->Color, FireworksBehaviourSubsystem::BurstColor(data));
        EXPECT_FLOAT_EQ(burst->FlickerProbability, 0.66f);
        EXPECT_EQ(burst->NextParticleIndex(), 182);
        EXPECT_FLOAT_EQ(burst->Particles()[0].Size.X, 0.2f * 1.1f);
        EXPECT_EQ(Sounds(FireworksBehaviourSubsystem::BurstSoundDirectory), 1);

        // A firework that hits a cell or a body is removed without bursting.
        DroppedItem rocket;
        rocket.Value = CellValue::Make(FireworksBehaviourSubsystem::Index, 0, data);
        EXPECT_TRUE(fireworks->OnHitAsProjectile(CellFace(0, 4, 0, 4), nullptr, rocket));
        EXPECT_EQ(particles->ParticleSystems().size(), systems + 1);
    }

    TEST_F(ItemBehavioursGlTest, SpikesMoveWithOneSoundAFrameAndHurtOnlyOnTheirSpikedFace)
    {
        auto* spikes = world->FindSubsystem<SpikesBehaviourSubsystem>(true);
        auto* audio = world->FindSubsystem<AudioSubsystem>(true);
        // d = 0: spikes out on the top face (4); d = 1: on face 5.
        terrain->WriteCellUnchecked(4, 5, 4, CellValue::Make(SpikesBehaviourSubsystem::Index, 0, 1));
        terrain->WriteCellUnchecked(6, 5, 4, CellValue::Make(SpikesBehaviourSubsystem::Index, 0, 0));
        terrain->WriteCellUnchecked(8, 5, 4, CellValue::Make(SpikesBehaviourSubsystem::Index, 0, 1));
        EXPECT_EQ(SpikesBehaviourSubsystem::SpikedFace(CellValue::Make(86, 0, 0)), 4);
        EXPECT_EQ(SpikesBehaviourSubsystem::SpikedFace(CellValue::Make(86, 0, 2)), 5);
        EXPECT_EQ(SpikesBehaviourSubsystem::SpikedFace(CellValue::Make(86, 0, 5 << 1)), 3);

        // Three spikes moved in one frame: one sound at the next update.
        EXPECT_TRUE(spikes->SetExtended(4, 5, 4, true));
        EXPECT_TRUE(spikes->SetExtended(6, 5, 4, false));
        EXPECT_TRUE(spikes->SetExtended(8, 5, 4, true));
        EXPECT_FALSE(spikes->SetExtended(5, 5, 4, true)) << "no spikes there";
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(4, 5, 4)), 0);
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(6, 5, 4)), 1);
        const std::size_t sounds = audio->QueuedSounds().size();
        spikes->Update(0.0f);
        spikes->Update(0.0f);
        EXPECT_EQ(audio->QueuedSounds().size(), sounds + 1);
        EXPECT_EQ(Sounds(SpikesBehaviourSubsystem::Sound), 1);

        // A cow on the spikes that stick up is hurt at once and then each time more than a second has
        // passed; the retracted spikes and the other faces do nothing, nor does a body without a hub.
        BodyComponent& cow = AddBody(SpawnItemBehaviourSubsystem::TemplateName, Vector3(4.5f, 6.0f, 4.5f));
        HealthComponent* health = cow.Entity()->FindComponent<CreatureHub>(true)->Health();
        ASSERT_NE(health, nullptr);
        Steps(90);
        ASSERT_GT(clock->GameTime(), 1.0);
        float full = health->Health();
        int hurts = 0;
        for (int frame = 0; frame < 150; ++frame)
        {
            float before = health->Health();
            spikes->OnCollide(CellFace(4, 5, 4, 4), -2.0f, cow);
            spikes->OnCollide(CellFace(4, 5, 4, 2), -2.0f, cow);
            spikes->OnCollide(CellFace(6, 5, 4, 4), -2.0f, cow);
            if (health->Health() < before)
            {
                ++hurts;
                EXPECT_NEAR(before - health->Health(), SpikesBehaviourSubsystem::Damage, 1e-5f);
            }
            Step();
        }
        // 150 frames are 2.5 seconds: hurt at once, then after each full second.
        EXPECT_EQ(hurts, 3);
        EXPECT_NEAR(full - health->Health(), 0.3f, 1e-4f);
        BodyComponent& crate = AddBody("Crate", Vector3(4.5f, 6.0f, 4.5f));
        spikes->OnCollide(CellFace(4, 5, 4, 4), -2.0f, crate);
    }

    TEST_F(ItemBehavioursGlTest, APlayerDrawsSpikesInAndPushesThemOutAgain)
    {
        auto* spikes = world->FindSubsystem<SpikesBehaviourSubsystem>(true);
        terrain->WriteCellUnchecked(3, 5, 0, CellValue::Make(SpikesBehaviourSubsystem::Index, 0, 0));
        const BlockType& block = *BlockRegistry::Block(SpikesBehaviourSubsystem::Index);
        auto interact = [&]
        {
            std::optional<TerrainRaycastHit> hit = miner->RaycastTerrain(RayTo(3, 5, 0, 0.03f), 1);
            ASSERT_TRUE(hit.has_value());
            ASSERT_EQ(hit->CellFace.X, 3);
            EXPECT_TRUE(miner->Interact(*hit));
        };
        // Out, they stand half a cell high; the player's interaction draws them in to their plate and
        // moves them once, with one sound.
        EXPECT_TRUE(block.IsInteractive(terrainSubsystem, terrain->ReadCell(3, 5, 0)));
        interact();
        int value = terrain->ReadCell(3, 5, 0);
        EXPECT_FALSE(SpikesBehaviourSubsystem::IsExtended(value));
        EXPECT_NEAR(block.GetCollisionBoxes(terrainSubsystem, value)[0].Max.Y, 0.0625f, 1e-6f);
        EXPECT_TRUE(spikes->PendingSound().has_value());
        spikes->Update(0.0f);
        EXPECT_EQ(Sounds(SpikesBehaviourSubsystem::Sound), 1);
        // Drawn in they hurt nobody.
        BodyComponent& cow = AddBody(SpawnItemBehaviourSubsystem::TemplateName, Vector3(10.5f, 5.0f, 10.5f));
        HealthComponent* health = cow.Entity()->FindComponent<CreatureHub>(true)->Health();
        Steps(90);
        const float full = health->Health();
        spikes->OnCollide(CellFace(3, 5, 0, 4), -2.0f, cow);
        EXPECT_EQ(health->Health(), full);
        // Once more, and they are out and sharp again.
        interact();
        value = terrain->ReadCell(3, 5, 0);
        EXPECT_TRUE(SpikesBehaviourSubsystem::IsExtended(value));
        EXPECT_NEAR(block.GetCollisionBoxes(terrainSubsystem, value)[0].Max.Y, 0.5f, 1e-6f);
        spikes->OnCollide(CellFace(3, 5, 0, 4), -2.0f, cow);
        EXPECT_LT(health->Health(), full);
    }

    TEST_F(ItemBehavioursGlTest, AHangingGrowthBreaksWhenItsCarrierGoesAndLeavesItsWater)
    {
        // A sea urchin on a granite block (its face 4 turned away from the carrier), in water of level 2.
        const int urchin = CellValue::Make(AttachedBlockBehaviourSubsystem::SpinyContent, 0, 2 | (4 << 8));
        auto* attached = world->FindSubsystem<AttachedBlockBehaviourSubsystem>(true);
        EXPECT_TRUE(attached->IsCarriedBy(CellValue::Make(Granite, 0, 0), 4));
        EXPECT_FALSE(attached->IsCarriedBy(CellValue::Make(Water, 0, 0), 4));
        EXPECT_FALSE(attached->IsCarriedBy(0, 4));
        for (int carrier : {0, CellValue::Make(Water, 0, 0)})
        {
            terrain->WriteCellUnchecked(3, 6, 3, CellValue::Make(Granite, 0, 0));
            terrainSubsystem->ChangeCell(3, 7, 3, urchin);
            terrainSubsystem->ProcessModifiedCells();
            ASSERT_EQ(terrain->ReadCell(3, 7, 3), urchin) << "carried by the granite";
            // The carrier replaced: the urchin breaks at the next notification, leaving the water of
            // its level rather than a hole of air in the sea.
            terrainSubsystem->ChangeCell(3, 6, 3, carrier);
            terrainSubsystem->ProcessModifiedCells();
            // (the water's handler may mark it as the top of its column besides: only its level counts)
            const int left = terrain->ReadCell(3, 7, 3);
            EXPECT_EQ(CellValue::Content(left), Water);
            EXPECT_EQ(FluidLikeBlock::GetLevel(CellValue::Data(left)), 2);
        }

        // Running into the spines at speed 5 costs 0.05 of health.
        BodyComponent& cow = AddBody(SpawnItemBehaviourSubsystem::TemplateName, Vector3(3.5f, 5.0f, 6.5f));
        HealthComponent* health = cow.Entity()->FindComponent<CreatureHub>(true)->Health();
        terrain->WriteCellUnchecked(3, 5, 7, urchin);
        float before = health->Health();
        attached->OnCollide(CellFace(3, 5, 7, 2), 5.0f, cow);
        EXPECT_NEAR(before - health->Health(), 0.05f, 1e-5f);
    }

    TEST_F(ItemBehavioursGlTest, ADispenserThrowsOneItemOfItsFirstFilledSlotOutOfItsFront)
    {
        auto* dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
        auto entity = GameTests::CreateEntity(*world, "Dispenser");
        entity->FindComponent<BlockEntityComponent>(true)->Coordinates(Engine::Point3(2, 6, 2));
        world->AddEntity(entity);
        entities.push_back(entity);
        auto* dispenser = entity->FindComponent<DispenserComponent>(true);
        // A block facing +X (face 1), dropping.
        terrain->WriteCellUnchecked(2, 6, 2, CellValue::Make(Granite, 0, 1));

        // Empty: nothing, and no sound.
        std::size_t items = dropped->DroppedItems().size();
        std::size_t sounds = world->FindSubsystem<AudioSubsystem>(true)->QueuedSounds().size();
        dispenser->DispenseNext();
        EXPECT_EQ(dropped->DroppedItems().size(), items);
        EXPECT_EQ(world->FindSubsystem<AudioSubsystem>(true)->QueuedSounds().size(), sounds);

        // The first filled slot gives the item, whatever slot comes first otherwise.
        dispenser->AddSlotItems(4, CellValue::Make(Granite, 0, 0), 3);
        dispenser->AddSlotItems(7, CellValue::Make(SpawnItemBehaviourSubsystem::Index, 0, 0), 1);
        dispenser->ActiveSlotIndex(7);
        dispenser->DispenseNext();
        ASSERT_EQ(dropped->DroppedItems().size(), items + 1);
        const DroppedItem& item = *dropped->DroppedItems().back();
        EXPECT_EQ(item.Value, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(item.Count, 1);
        EXPECT_NEAR(item.Position.X, 2.5f + 0.6f, 1e-4f);
        EXPECT_NEAR(item.Position.Y, 6.5f, 1e-4f);
        // Thrown out along +X at 1.8 cells a second, give or take a fifth of that.
        EXPECT_GT(item.Velocity.X, 1.8f * 0.8f - 1e-4f);
        EXPECT_LT(std::abs(item.Velocity.Y), 1.8f * 0.2f + 1e-4f);
        EXPECT_EQ(dispenser->GetSlotCount(4), 2);
        EXPECT_EQ(dispenser->GetSlotCount(7), 1);
        EXPECT_EQ(Sounds(DispenserComponent::DropSound), 1);

        // Asked to fire: the item flies out at about 40 cells a second with the firing sound.
        auto* projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
        terrain->WriteCellUnchecked(2, 6, 2, CellValue::Make(Granite, 0, 1 | 8));
        dispenser->DispenseNext();
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        const Projectile& shot = *projectiles->Projectiles().back();
        EXPECT_EQ(shot.Value, CellValue::Make(Granite, 0, 0));
        EXPECT_GT(shot.Velocity.X, 38.0f);
        EXPECT_LT(shot.Velocity.X, 42.0f);
        EXPECT_EQ(Sounds(DispenserComponent::FireSound), 1);
        EXPECT_EQ(dropped->DroppedItems().size(), items + 1);
        // With a wall right in front the item cannot be fired: it is dropped instead.
        terrain->WriteCellUnchecked(3, 6, 2, CellValue::Make(Granite, 0, 0));
        dispenser->AddSlotItems(4, CellValue::Make(Granite, 0, 0), 1);
        dispenser->DispenseNext();
        EXPECT_EQ(projectiles->Projectiles().size(), 1u);
        EXPECT_EQ(dropped->DroppedItems().size(), items + 2);
        EXPECT_EQ(Sounds(DispenserComponent::DropSound), 2);

        // Faces 6 and 7 name no direction: the items stay where they are.
        terrain->WriteCellUnchecked(2, 6, 2, CellValue::Make(Granite, 0, 6));
        dispenser->DispenseNext();
        EXPECT_EQ(dispenser->GetSlotCount(4), 1);
        EXPECT_FALSE(dispenser->DispenseItem(Engine::Point3(2, 6, 2), 6, CellValue::Make(Granite, 0, 0), 0));
        EXPECT_EQ(dropped->DroppedItems().size(), items + 2);
    }

    TEST_F(ItemBehavioursGlTest, ACactusStandsOnSandGrowsToThreeInTheLightAndPricks)
    {
        constexpr int Cactus = CactusBehaviourSubsystem::Index;
        constexpr int Dirt = 2;
        auto* cactus = world->FindSubsystem<CactusBehaviourSubsystem>(true);
        // On dirt it falls at the next notification; on sand it stays.
        for (int ground : {Dirt, CactusBehaviourSubsystem::SandContent})
        {
            terrain->WriteCellUnchecked(3, 4, 3, CellValue::Make(ground, 0, 0));
            terrainSubsystem->ChangeCell(3, 5, 3, CellValue::Make(Cactus, 0, 0));
            terrainSubsystem->ProcessModifiedCells();
            EXPECT_EQ(terrain->ReadCellContent(3, 5, 3), ground == Dirt ? 0 : Cactus) << "on " << ground;
        }

        // A column of two grows into the lit air above it in about a quarter of the polls, once.
        terrain->WriteCellUnchecked(3, 6, 3, CellValue::Make(Cactus, 0, 0));
        terrain->WriteCellUnchecked(3, 7, 3, CellValue::Make(0, 15, 0));
        int polls = 0;
        while (terrain->ReadCellContent(3, 7, 3) == 0 && polls < 200)
        {
            cactus->OnPoll(terrain->ReadCell(3, 6, 3), 3, 6, 3, 0);
            ++polls;
        }
        EXPECT_EQ(terrain->ReadCellContent(3, 7, 3), Cactus);
        EXPECT_LT(polls, 60);
        // Three high: never more.
        terrain->WriteCellUnchecked(3, 8, 3, CellValue::Make(0, 15, 0));
        for (int i = 0; i < 100; ++i)
            cactus->OnPoll(terrain->ReadCell(3, 7, 3), 3, 7, 3, 0);
        EXPECT_EQ(terrain->ReadCellContent(3, 8, 3), 0);
        // In the dark, or in a static world, a short cactus does not grow either.
        terrain->WriteCellUnchecked(6, 4, 6, CellValue::Make(CactusBehaviourSubsystem::SandContent, 0, 0));
        terrain->WriteCellUnchecked(6, 5, 6, CellValue::Make(Cactus, 0, 0));
        terrain->WriteCellUnchecked(6, 6, 6, CellValue::Make(0, 11, 0));
        for (int i = 0; i < 100; ++i)
            cactus->OnPoll(terrain->ReadCell(6, 5, 6), 6, 5, 6, 0);
        EXPECT_EQ(terrain->ReadCellContent(6, 6, 6), 0);
        terrain->WriteCellUnchecked(6, 6, 6, CellValue::Make(0, 15, 0));
        settings->ModeSetting1 = EnvironmentBehaviour::Static;
        for (int i = 0; i < 100; ++i)
            cactus->OnPoll(terrain->ReadCell(6, 5, 6), 6, 5, 6, 0);
        EXPECT_EQ(terrain->ReadCellContent(6, 6, 6), 0);

        // Running into it at speed 5 costs 0.05 of health.
        BodyComponent& cow = AddBody(SpawnItemBehaviourSubsystem::TemplateName, Vector3(4.5f, 5.0f, 3.5f));
        HealthComponent* health = cow.Entity()->FindComponent<CreatureHub>(true)->Health();
        float before = health->Health();
        cactus->OnCollide(CellFace(3, 5, 3, 1), -5.0f, cow);
        EXPECT_NEAR(before - health->Health(), 0.05f, 1e-5f);
    }

    TEST_F(ItemBehavioursGlTest, ALaunchedFireworkBurstsWhenItsFuseBurnsDownUnlessItHitSomethingFirst)
    {
        auto* projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        auto bursts = [&]
        {
            return std::count_if(particles->ParticleSystems().begin(), particles->ParticleSystems().end(),
                                 [](const auto& system)
                                 { return dynamic_cast<FireworkParticleSystem*>(system.get()) != nullptr; });
        };
        auto fly = [&](float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            {
                Step();
                projectiles->Update(1.0f / 60.0f);
                particles->Update(1.0f / 60.0f);
            }
        };
        // Shot straight up from the open ground: a trail, a hiss, and a burst after its fuse of 0.8 s.
        const int rocket = CellValue::Make(FireworksBehaviourSubsystem::Index, 0, 2 << 5);
        Projectile* up = projectiles->FireProjectile(rocket, Vector3(10.5f, 6.0f, 10.5f), Vector3(0.0f, 45.0f, 0.0f),
                                                     Vector3(0.0f), nullptr);
        ASSERT_NE(up, nullptr);
        EXPECT_NE(up->Trail, nullptr);
        EXPECT_EQ(Sounds(FireworksBehaviourSubsystem::LaunchSoundDirectory), 1);
        fly(0.7f);
        EXPECT_EQ(bursts(), 0);
        fly(0.2f);
        EXPECT_EQ(bursts(), 1);
        EXPECT_EQ(Sounds(FireworksBehaviourSubsystem::BurstSoundDirectory), 1);
        fly(0.1f);
        EXPECT_TRUE(projectiles->Projectiles().empty()) << "the rocket is gone with its burst";

        // Under a granite roof the rocket hits it first: removed, and its fuse later finds nothing.
        Fill(-12, 12, -12, -8, 12, -8, Granite);
        ASSERT_NE(projectiles->FireProjectile(rocket, Vector3(-9.5f, 6.0f, -9.5f), Vector3(0.0f, 45.0f, 0.0f),
                                              Vector3(0.0f), nullptr),
                  nullptr);
        fly(2.0f);
        EXPECT_TRUE(projectiles->Projectiles().empty());
        // No second bang (the first burst's sparks have died out by now).
        EXPECT_EQ(Sounds(FireworksBehaviourSubsystem::BurstSoundDirectory), 1);
    }

    TEST_F(ItemBehavioursGlTest, TheNewYearShowStartsInTheFirstHourOfTheYearAndEndsInAFinale)
    {
        struct Case
        {
            int Year, Month, Day, Hour, Minute, LastShowYear;
            bool Show;
        };
        for (Case c :
             {Case{2027, 1, 1, 0, 58, 0, true}, Case{2027, 1, 1, 0, 59, 0, false}, Case{2027, 1, 1, 1, 0, 0, false},
              Case{2027, 1, 2, 0, 10, 0, false}, Case{2027, 12, 1, 0, 10, 0, false},
              Case{2027, 1, 1, 0, 10, 2027, false}, Case{2028, 1, 1, 0, 10, 2027, true}})
            EXPECT_EQ(FireworksBehaviourSubsystem::IsShowTime(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.LastShowYear),
                      c.Show)
                << c.Year << "-" << c.Month << "-" << c.Day << " " << c.Hour << ":" << c.Minute;
        // Between 1 and 7 a second, and 20 a second in the last ten seconds.
        for (float left = 10.5f; left < 180.0f; left += 0.5f)
        {
            EXPECT_GE(FireworksBehaviourSubsystem::ShowRate(left), 1.0f);
            EXPECT_LE(FireworksBehaviourSubsystem::ShowRate(left), 7.0f);
        }
        EXPECT_EQ(FireworksBehaviourSubsystem::ShowRate(10.0f), 20.0f);
        EXPECT_EQ(FireworksBehaviourSubsystem::ShowRate(0.5f), 20.0f);
    }

    TEST_F(ItemBehavioursGlTest, BodiesThatComeDownOnSpikesOrRunIntoCactiAndUrchinsArePricked)
    {
        constexpr int Spikes = SpikesBehaviourSubsystem::Index;
        constexpr int Cactus = CactusBehaviourSubsystem::Index;
        constexpr int Urchin = 226;
        // Spikes out and drawn in, a cactus, and an urchin lying on the granite (mounted on its top face).
        terrain->WriteCellUnchecked(4, 5, 4, CellValue::Make(Spikes, 0, 0));
        terrain->WriteCellUnchecked(8, 5, 4, CellValue::Make(Spikes, 0, 1));
        terrain->WriteCellUnchecked(4, 5, 10, CellValue::Make(Cactus, 0, 0));
        terrain->WriteCellUnchecked(8, 5, 10, CellValue::Make(Urchin, 0, 4 << 8));
        // Bodies collide with all three; for the world's other rules the urchin's cell is water.
        for (int content : {Spikes, Cactus, Urchin})
            EXPECT_TRUE(BlockRegistry::Block(content)->GetIsCollidable(CellValue::Make(content, 0, 0))) << content;
        EXPECT_FALSE(BlockRegistry::Block(Urchin)->IsCollidable);

        auto cowAt = [&](const Vector3& position) -> HealthComponent&
        {
            return *AddBody(SpawnItemBehaviourSubsystem::TemplateName, position)
                        .Entity()
                        ->FindComponent<CreatureHub>(true)
                        ->Health();
        };
        HealthComponent& onSpikes = cowAt(Vector3(4.5f, 7.0f, 4.5f));
        HealthComponent& onDrawnIn = cowAt(Vector3(8.5f, 7.0f, 4.5f));
        HealthComponent& onUrchin = cowAt(Vector3(8.5f, 7.0f, 10.5f));
        // A cow half a cell short of the cactus, running at it at 5 cells a second.
        HealthComponent& intoCactus = cowAt(Vector3(4.5f, 5.0f, 9.45f));
        BodyComponent& runner = *intoCactus.Entity()->FindComponent<BodyComponent>(true);
        const float full = onSpikes.Health();
        // Past the first second of game time, so that the spikes' first touch counts.
        while (clock->GameTime() <= 1.0)
            Step();
        runner.Velocity(Vector3(0.0f, 0.0f, 5.0f));
        for (int frame = 0; frame < 90; ++frame)
            Step();
        // The cow among the stakes stands half a cell up and has been pricked once a second.
        BodyComponent& impaled = *onSpikes.Entity()->FindComponent<BodyComponent>(true);
        EXPECT_NEAR(impaled.Position().Y, 5.5f, 0.05f);
        float spiked = full - onSpikes.Health();
        EXPECT_GT(spiked, 0.5f * SpikesBehaviourSubsystem::Damage);
        EXPECT_LE(spiked, 2.0f * SpikesBehaviourSubsystem::Damage + 1e-4f);
        EXPECT_EQ(onDrawnIn.Health(), full) << "the stakes drawn in do not prick";
        EXPECT_LT(onUrchin.Health(), full) << "the urchin's spines prick";
        // A hundredth for each unit of speed when it runs into the cactus, and no more once it stands.
        EXPECT_LT(intoCactus.Health(), full - 0.01f) << "the cactus pricks whoever runs into it";
        EXPECT_GT(intoCactus.Health(), full - 0.06f);
        EXPECT_LT(runner.Position().Z, 10.0f) << "the cactus stops the runner";
    }
} // namespace ItemBehavioursGlTests
