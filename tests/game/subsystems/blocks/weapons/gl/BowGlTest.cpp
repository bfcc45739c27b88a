// The bow in a player's hands in a whole world: an arrow is put on the string in the inventory, the
// aim draws the bow step by step, the release shoots the arrow with the speed of the draw, and the
// arrow flies into a creature, which is hurt; a frame of the flight is drawn and saved. Releasing
// without an arrow, slack releases and aims held too long follow the bow's rules. The crossbow, the
// hand cannon (loaded in three steps, cocked by the aim, fired with its shot's spread and speed) and
// items thrown from the hand, a firework among them, share the aim. Editing a weapon opens its panel,
// where it is loaded by dropping items on it and where the crossbow's string is pulled.

#include "engine/audio/Mixer.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/AimedWeaponWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Ray3.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/weapons/BowBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/CrossbowBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/FirearmBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/ThrowingBehaviourSubsystem.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/weapons/ProjectileItemBehaviours.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/TrailParticleSystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "entity/EntityTypes.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/TwoPoseItemBlock.h"
#include "game/subsystems/particles/DirectionalBurstParticleSystem.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/PlayerInterface.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/game/support/TestCamera.h"

namespace BowGlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Bow = BowBehaviourSubsystem::BowContent;
        constexpr int Arrow = BowBehaviourSubsystem::ArrowContent;
        constexpr int Width = 384;
        constexpr int Height = 288;
        constexpr Engine::Color SkyColor{120, 170, 230, 255};
        constexpr int Crossbow = CrossbowBehaviourSubsystem::CrossbowContent;
        // A plain item thrown by the test's own throwing handler.
        constexpr int Stone = 458;

        class TestThrowing : public ThrowingBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {Stone};
                return contents;
            }
        };

        // An archer (the player's hub, a miner and a player inventory) on the granite at the origin,
        // looking along +Z from 1.6 above its feet, and a shipped creature to shoot at.
        class BowGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::CreatureWorldSubsystems();
                names.push_back("BowBehaviourSubsystem");
                names.push_back("ArrowBehaviourSubsystem");
                names.push_back("CrossbowBehaviourSubsystem");
                names.push_back("FirearmBehaviourSubsystem");
                names.push_back("FireworksBehaviourSubsystem");
                static const bool registered = []
                {
                    Entities::EntityTypes::RegisterSubsystem<TestThrowing>("BowTest::TestThrowing");
                    return true;
                }();
                (void)registered;
                names.push_back("BowTest::TestThrowing");
                return names;
            }

            std::string MoreTemplates() const override
            {
                return GameTests::PlayerWithMinerTemplate("Archer", 0x630, 0x623) +
                       GameTests::ShippedEntityTemplates({"Meadowbuck"});
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->GameMode = GameMode::Normal;
                BodyComponent& body = AddBody("Archer", Vector3(0.5f, 5.0f, 0.5f));
                hub = body.Entity()->FindComponent<PlayerComponent>(true);
                hub->Body(&body);
                auto* model = body.Entity()->FindComponent<CreatureModelComponent>(true);
                hub->CreatureModel(model);
                model->EyePosition(eye);
                miner = body.Entity()->FindComponent<MinerComponent>(true);
                inventory = body.Entity()->FindComponent<PlayerInventory>(true);
                inventory->VisibleSlotsCount(10);
                inventory->ActiveSlotIndex(0);
                projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
                bows = world->FindSubsystem<BowBehaviourSubsystem>(true);
                info = world->FindSubsystem<WorldInfoSubsystem>(true);
                target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
            }

            void TearDown() override
            {
                target->Dispose();
                BodyWorldTest::TearDown();
            }

            // One frame of game time: the clock, the world's time, the projectiles.
            void Frame(float dt = 1.0f / 60.0f)
            {
                ++Engine::Time::FrameIndex;
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                info->TotalGameTime(info->TotalGameTime() + dt);
                projectiles->Update(dt);
            }

            // Aims along the ray for the given game time, one aim call per frame.
            void Aim(const Ray3& ray, float seconds)
            {
                for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
                {
                    ASSERT_FALSE(miner->Aim(ray, 0));
                    Frame();
                }
            }

            // A shipped creature standing ten cells ahead of the archer.
            CreatureHub& CreatureAhead()
            {
                auto creature = GameTests::CreateEntity(*world, "Meadowbuck");
                auto* creatureHub = creature->FindComponent<CreatureHub>(true);
                creatureHub->Body()->Position(Vector3(0.5f, 5.0f, 10.5f));
                world->AddEntity(creature);
                entities.push_back(creature);
                return *creatureHub;
            }

            int Held() const { return inventory->GetSlotValue(0); }
            int Draw() const { return CellValue::Data(Held()) & 0xF; }

            std::shared_ptr<Engine::Image> Picture(Camera& camera, bool withProjectiles)
            {
                auto* models = world->FindSubsystem<ModelDrawSubsystem>(true);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(SkyColor, 1.0f);
                for (int order : models->DrawOrders())
                    models->Draw(camera, order);
                if (withProjectiles)
                    projectiles->Draw(camera, 10);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            const Vector3 eye{0.5f, 6.6f, 0.5f};
            PlayerComponent* hub = nullptr;
            MinerComponent* miner = nullptr;
            PlayerInventory* inventory = nullptr;
            ProjectileSubsystem* projectiles = nullptr;
            BowBehaviourSubsystem* bows = nullptr;
            WorldInfoSubsystem* info = nullptr;
            std::shared_ptr<Engine::RenderTarget> target;
            // The player's interface, when a test binds one; it outlives the world's player.
            std::shared_ptr<CanvasWidget> guiRoot;
        };
    } // namespace

    TEST_F(BowGlTest, ADrawnBowShootsAnArrowIntoACreatureWhichIsHurt)
    {
        world->FindSubsystem<SkySubsystem>(true)->VisibilityRange(64.0f);
        // Daylight over the ground.
        Fill(-16, 5, -16, 15, 20, 15, CellValue::Make(0, 15, 0));
        inventory->AddSlotItems(0, CellValue::Make(Bow, 0, 0), 1);
        // An arrow offered to the bow in its slot is put on the string.
        int flint = CellValue::Make(Arrow, 0, 0);
        ASSERT_EQ(bows->GetProcessInventoryItemCapacity(*inventory, 0, flint), 1);
        int value = -1, count = -1;
        bows->ProcessInventoryItem(*inventory, 0, flint, 5, 1, value, count);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())), 0);
        EXPECT_EQ(bows->GetProcessInventoryItemCapacity(*inventory, 0, flint), 0) << "one arrow at a time";

        // A creature stands ten cells ahead.
        CreatureHub* creatureHub = &CreatureAhead();
        auto* health = creatureHub->Health();
        ASSERT_NE(health, nullptr);
        float before = health->Health();

        // Drawn for 1.6 s the bow is fully drawn.
        Vector3 chest = creatureHub->Body()->Position() + Vector3(0.0f, 0.5f * creatureHub->Body()->BoxSize().Y, 0.0f);
        Ray3 ray(eye, Vector3::Normalize(chest - eye));
        Aim(ray, 1.6f);
        EXPECT_EQ(Draw(), 15);

        // Released: the arrow leaves at the full draw's speed towards the creature.
        miner->Aim(ray, 2);
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        Projectile& arrow = *projectiles->Projectiles()[0];
        EXPECT_EQ(arrow.Value, CellValue::Make(Arrow, 0, 0));
        EXPECT_EQ(arrow.Owner, hub);
        EXPECT_NEAR(arrow.Velocity.Length(), 28.0f, 1.0f);
        EXPECT_GT(arrow.Velocity.Z, 25.0f);
        EXPECT_EQ(Draw(), 0);
        EXPECT_FALSE(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())));

        // Seen from the side, the arrow is drawn in flight in front of the creature.
        Frame();
        Frame();
        GameTests::TestCamera camera(0, Vector3(4.0f, 7.0f, 2.5f), Vector3(0.5f, 6.4f, 4.5f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / static_cast<float>(Height));
        auto withArrow = Picture(camera, true);
        auto withoutArrow = Picture(camera, false);
        {
            std::ofstream out("bow_arrow_in_flight.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*withArrow, out, Engine::ImageFileFormat::Png, false);
        }
        int arrowPixels = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                arrowPixels += withArrow->GetPixel(x, y) != withoutArrow->GetPixel(x, y) ? 1 : 0;
        EXPECT_GT(arrowPixels, 8) << "the arrow at " << arrow.Position.X << ", " << arrow.Position.Y << ", "
                                  << arrow.Position.Z;

        // It flies on into the creature, which is hurt.
        for (int frame = 0; frame < 60 && health->Health() == before; ++frame)
            Frame();
        EXPECT_LT(health->Health(), before);
    }

    TEST_F(BowGlTest, ReleasesWithoutAnArrowSlackOrHeldTooLong)
    {
        Ray3 ray(eye, Vector3(0, 0, 1));
        struct Case
        {
            const char* what;
            bool loaded;
            float seconds;
            bool shoots;
            int wear;
        };
        const Case cases[] = {
            {"without an arrow, fully drawn", false, 1.6f, false, 2},
            {"loaded, slightly drawn", true, 0.25f, true, 0},
            {"loaded, half drawn", true, 0.75f, true, 1},
        };
        for (const Case& c : cases)
        {
            inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
            int data = c.loaded ? LoadedItemBlockBase::SetAttachment(0, 2) : 0;
            inventory->AddSlotItems(0, CellValue::Make(Bow, 0, data), 1);
            std::size_t flying = projectiles->Projectiles().size();
            Aim(ray, c.seconds);
            int draw = Draw();
            miner->Aim(ray, 2);
            EXPECT_EQ(projectiles->Projectiles().size(), flying + (c.shoots ? 1 : 0)) << c.what;
            if (c.shoots)
            {
                EXPECT_NEAR(projectiles->Projectiles().back()->Velocity.Length(),
                            BowBehaviourSubsystem::ShotSpeed(draw), 0.5f)
                    << c.what;
            }
            EXPECT_EQ(Draw(), 0) << c.what;
            EXPECT_EQ(Game::BlockRegistry::Block(Bow)->GetDataCounter(Held()), c.wear) << c.what;
        }
        // Held for nine seconds the aim ends by itself, without a shot.
        inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
        inventory->AddSlotItems(0, CellValue::Make(Bow, 0, LoadedItemBlockBase::SetAttachment(0, 0)), 1);
        int fired = 0;
        auto token = projectiles->ProjectileAdded.Add([&fired](Projectile&) { ++fired; });
        bool ended = false;
        for (int frame = 0; frame < 60 * 10 && !ended; ++frame)
        {
            ended = miner->Aim(ray, 0);
            Frame();
        }
        projectiles->ProjectileAdded.Remove(token);
        EXPECT_TRUE(ended);
        EXPECT_EQ(fired, 0);
        // A bolt is not an arrow for the bow.
        inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
        inventory->AddSlotItems(0, CellValue::Make(Bow, 0, 0), 1);
        EXPECT_EQ(bows->GetProcessInventoryItemCapacity(*inventory, 0, CellValue::Make(Arrow, 0, 5)), 0);
    }

    TEST_F(BowGlTest, ACrossbowTakesABoltOnlyFullyDrawnAndShootsItAtThirtyEight)
    {
        auto* crossbows = world->FindSubsystem<CrossbowBehaviourSubsystem>(true);
        Ray3 ray(eye, Vector3(0, 0, 1));
        int bolt = CellValue::Make(Arrow, 0, 5);
        // Slack: no bolt goes in; released, it says so and neither wears nor sounds.
        inventory->AddSlotItems(0, CellValue::Make(Crossbow, 0, 0), 1);
        EXPECT_EQ(crossbows->GetProcessInventoryItemCapacity(*inventory, 0, bolt), 0);
        auto* audio = world->FindSubsystem<AudioSubsystem>(true);
        // The crossbow's own sounds (the message comes with the interface's click).
        auto crossbowSounds = [audio]
        {
            return std::count_if(audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                                 [](const auto& sound) { return sound.Name != PlayerGuiComponent::MessageSoundName; });
        };
        auto sounds = crossbowSounds();
        Aim(ray, 0.2f);
        miner->Aim(ray, 2);
        EXPECT_TRUE(projectiles->Projectiles().empty());
        EXPECT_EQ(crossbowSounds(), sounds);
        EXPECT_EQ(BlockRegistry::Block(Crossbow)->GetDataCounter(Held()), 0);

        // Drawn by its widget: it takes an iron bolt but not an arrow.
        inventory->RemoveSlotItems(0, 1);
        inventory->AddSlotItems(0, CellValue::Make(Crossbow, 0, 15), 1);
        EXPECT_EQ(crossbows->GetProcessInventoryItemCapacity(*inventory, 0, CellValue::Make(Arrow, 0, 0)), 0);
        ASSERT_EQ(crossbows->GetProcessInventoryItemCapacity(*inventory, 0, bolt), 1);
        int value = -1, count = -1;
        crossbows->ProcessInventoryItem(*inventory, 0, bolt, 3, 1, value, count);
        EXPECT_EQ(crossbows->GetProcessInventoryItemCapacity(*inventory, 0, bolt), 0) << "one bolt at a time";
        Aim(ray, 0.5f);
        miner->Aim(ray, 2);
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        EXPECT_EQ(projectiles->Projectiles()[0]->Value, bolt);
        EXPECT_NEAR(projectiles->Projectiles()[0]->Velocity.Length(), 38.0f, 0.5f);
        EXPECT_EQ(CellValue::Data(Held()) & 0xF, 0);
        EXPECT_FALSE(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())));
        EXPECT_EQ(BlockRegistry::Block(Crossbow)->GetDataCounter(Held()), 1);

        // Drawn but empty: the string is loosened, the crossbow worn, the release heard.
        inventory->RemoveSlotItems(0, 1);
        inventory->AddSlotItems(0, CellValue::Make(Crossbow, 0, 15), 1);
        sounds = audio->QueuedSounds().size();
        Aim(ray, 0.2f);
        miner->Aim(ray, 2);
        EXPECT_EQ(projectiles->Projectiles().size(), 1u);
        EXPECT_EQ(CellValue::Data(Held()) & 0xF, 0);
        EXPECT_EQ(BlockRegistry::Block(Crossbow)->GetDataCounter(Held()), 1);
        EXPECT_GT(audio->QueuedSounds().size(), sounds);
    }

    TEST_F(BowGlTest, AThrownItemSpinsAwayAtItsThrowSpeedPlusTheThrowersOwn)
    {
        auto* throwing = world->FindSubsystem<TestThrowing>(true);
        inventory->AddSlotItems(0, CellValue::Make(Stone, 0, 0), 3);
        hub->Body()->Velocity(Vector3(1.0f, 0.0f, 0.0f));
        Ray3 ray(eye, Vector3(0, 0, 1));
        EXPECT_FALSE(throwing->OnAim(ray, *miner, AimState::InProgress));
        EXPECT_FALSE(throwing->OnAim(ray, *miner, AimState::Completed));
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        const Projectile& thrown = *projectiles->Projectiles()[0];
        float speed = BlockRegistry::Block(Stone)->ProjectileSpeed;
        EXPECT_NEAR(thrown.Velocity.Z, speed, 1e-3f);
        EXPECT_NEAR(thrown.Velocity.X, 1.0f, 1e-3f);
        EXPECT_GE(thrown.AngularVelocity.Length(), 5.0f - 1e-4f);
        EXPECT_LE(thrown.AngularVelocity.Length(), 10.0f + 1e-4f);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        // A wall right in front keeps the item in the hand.
        Fill(-1, 5, 1, 1, 8, 1, GameTests::Granite);
        EXPECT_FALSE(throwing->OnAim(ray, *miner, AimState::Completed));
        EXPECT_EQ(projectiles->Projectiles().size(), 1u);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
    }

    // The smoke charge names its handlers in the block table: the throwing handler sends it from the
    // hand, and the timed explosive lights it, trails pink smoke from it and sets it off five seconds
    // after the throw where it has come to rest.
    TEST_F(BowGlTest, AThrownSmokeChargeTrailsPinkSmokeAndGoesOffFiveSecondsLaterWhereItLies)
    {
        const int charge = CellValue::Make(Contents::SmokeCharge, 0, 0);
        auto* timed = world->FindSubsystem<TimedExplosiveBehaviourSubsystem>(true);
        auto* explosions = world->FindSubsystem<ExplosionSubsystem>(true);
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        // Its handlers come from the table's names, not from a list of contents of their own.
        const auto& handlers = world->FindSubsystem<BlockBehaviourRegistry>(true)->HandlersOf(Contents::SmokeCharge);
        ASSERT_EQ(handlers.size(), 2u);
        EXPECT_EQ(handlers[0], world->FindSubsystem<BlockBehaviourSubsystem>("ThrowingBehaviourSubsystem", true));
        EXPECT_EQ(dynamic_cast<TestThrowing*>(handlers[0]), nullptr);
        EXPECT_EQ(handlers[1], timed);
        EXPECT_TRUE(timed->HandledBlocks().empty());

        // Daylight over the ground; the player aims a little above level and lets go.
        Fill(-16, 5, -16, 15, 20, 15, CellValue::Make(0, 15, 0));
        inventory->AddSlotItems(0, charge, 3);
        const Ray3 ray(eye, Vector3::Normalize(Vector3(0.0f, 0.25f, 1.0f)));
        Aim(ray, 0.25f);
        EXPECT_FALSE(miner->Aim(ray, static_cast<int>(AimState::Completed)));
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        Projectile* thrown = projectiles->Projectiles()[0].get();
        EXPECT_EQ(thrown->Value, charge);
        EXPECT_NEAR(thrown->Velocity.Length(), BlockRegistry::Block(charge)->ProjectileSpeed, 0.5f);
        // Lit: followed by the timed explosive, kept in the world when it stops, smoking pink.
        EXPECT_TRUE(timed->Tracked.contains(thrown));
        EXPECT_EQ(thrown->StoppedAction, 2);
        ASSERT_NE(thrown->Trail, nullptr);
        auto* smoke = dynamic_cast<PuffEmitterParticleSystem*>(&thrown->Trail->TrailSystem());
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->BaseColor(), Engine::Color(255, 140, 192));
        const double thrownAt = thrown->CreationTime;

        // It flies, lands on the ground ahead and lies there smoking; nothing goes off before five
        // seconds have passed.
        bool pictured = false;
        Vector3 lastPosition = thrown->Position;
        int frames = 0;
        for (; frames < 60 * 6 && explosions->Requests().empty(); ++frames)
        {
            lastPosition = thrown->Position;
            Frame();
            timed->Update(1.0f / 60.0f);
            particles->Update(1.0f / 60.0f);
            if (frames == 30 && !pictured)
            {
                // Seen from the side in flight: the charge with its smoke behind it.
                GameTests::TestCamera camera(0, lastPosition + Vector3(4.0f, 0.5f, 0.0f),
                                             lastPosition - Vector3(0, 0, 0.8f), Vector3(0, 1, 0), 1.0f,
                                             static_cast<float>(Width) / static_cast<float>(Height));
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(SkyColor, 1.0f);
                projectiles->Draw(camera, 10);
                particles->Draw(camera, 300);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                {
                    std::ofstream out("bow_smoke_charge_in_flight.png", std::ios::binary | std::ios::trunc);
                    Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
                }
                int pink = 0;
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x)
                        if (Engine::Color c = image->GetPixel(x, y); c.R() > c.B() + 20 && c.R() > SkyColor.R() + 40)
                            ++pink;
                EXPECT_GT(pink, 20) << "the pink charge and its smoke show against the sky";
                pictured = true;
            }
            if (explosions->Requests().empty())
            {
                EXPECT_LE(info->TotalGameTime() - thrownAt, TimedExplosiveBehaviourSubsystem::FuseTime + 0.1 + 1e-6);
            }
        }
        EXPECT_TRUE(pictured);
        ASSERT_EQ(explosions->Requests().size(), 1u);
        const double age = info->TotalGameTime() - thrownAt;
        EXPECT_GT(age, TimedExplosiveBehaviourSubsystem::FuseTime);
        EXPECT_LE(age, TimedExplosiveBehaviourSubsystem::FuseTime + 0.1 + 1e-6);
        // At rest on the ground ahead of the thrower, in the cell it lies in, with the charge's pressure.
        const ExplosionRequest& blast = explosions->Requests()[0];
        EXPECT_EQ(blast.X, static_cast<int>(std::floor(lastPosition.X)));
        EXPECT_EQ(blast.Y, static_cast<int>(std::floor(lastPosition.Y)));
        EXPECT_EQ(blast.Z, static_cast<int>(std::floor(lastPosition.Z)));
        EXPECT_EQ(blast.Y, 5) << "on the granite";
        EXPECT_GT(blast.Z, 2);
        EXPECT_EQ(blast.Pressure, BlockRegistry::Block(charge)->ExplosionPressure);
        // The charge is gone with the blast, and the handler lets go of it.
        Frame();
        EXPECT_TRUE(projectiles->Projectiles().empty());
        EXPECT_TRUE(timed->Tracked.empty());
    }

    namespace
    {
        constexpr int Cannon = FirearmBehaviourSubsystem::FirearmContent;
        constexpr int Powder = FirearmBehaviourSubsystem::PowderContent;
        constexpr int Wad = FirearmBehaviourSubsystem::WadContent;
        constexpr int Shot = FirearmBehaviourSubsystem::ShotContent;

        // A hand cannon's data at a loading stage with a loaded kind of shot (none: -1).
        int CannonData(int stage, int kind)
        {
            int data = TwoPoseItemBlock212::SetSelector(0, stage);
            return kind < 0 ? data : LoadedItemBlockBase::SetAttachment(data, kind);
        }
    } // namespace

    TEST_F(BowGlTest, AHandCannonIsLoadedWithPowderWadAndShotInThatOrder)
    {
        auto* cannons = world->FindSubsystem<FirearmBehaviourSubsystem>(true);
        inventory->AddSlotItems(0, CellValue::Make(Cannon, 0, 0), 1);
        const int offers[] = {Powder, Wad, Shot};
        // At each stage only the next step's item goes in.
        for (int stage = 0; stage < 4; ++stage)
        {
            inventory->RemoveSlotItems(0, 1);
            inventory->AddSlotItems(0, CellValue::Make(Cannon, 0, CannonData(stage, stage == 3 ? 0 : -1)), 1);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(cannons->GetProcessInventoryItemCapacity(*inventory, 0, CellValue::Make(offers[i], 0, 0)),
                          i == stage ? 1 : 0)
                    << "stage " << stage << ", offered " << offers[i];
        }
        // Nothing is loaded into an item that is no hand cannon.
        inventory->RemoveSlotItems(0, 1);
        inventory->AddSlotItems(0, CellValue::Make(Bow, 0, 0), 1);
        EXPECT_EQ(cannons->GetProcessInventoryItemCapacity(*inventory, 0, CellValue::Make(Powder, 0, 0)), 0);

        inventory->RemoveSlotItems(0, 1);
        inventory->AddSlotItems(0, CellValue::Make(Cannon, 0, 0), 1);
        int value = -1, count = -1;
        // Offered two at once, the powder comes back and the cannon stays empty.
        cannons->ProcessInventoryItem(*inventory, 0, CellValue::Make(Powder, 0, 0), 4, 2, value, count);
        EXPECT_EQ(value, CellValue::Make(Powder, 0, 0));
        EXPECT_EQ(count, 4);
        EXPECT_EQ(CellValue::Data(Held()), 0);
        cannons->ProcessInventoryItem(*inventory, 0, CellValue::Make(Powder, 0, 0), 4, 1, value, count);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(Held())), 1);
        EXPECT_EQ(cannons->GetProcessInventoryItemCapacity(*inventory, 0, CellValue::Make(Powder, 0, 0)), 0)
            << "a second measure of powder is refused";
        cannons->ProcessInventoryItem(*inventory, 0, CellValue::Make(Wad, 0, 0), 1, 1, value, count);
        EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(Held())), 2);
        EXPECT_FALSE(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())));
        // The shot's kind (data bits 0-3) is kept; a kind the cannon cannot keep is refused.
        EXPECT_EQ(cannons->GetProcessInventoryItemCapacity(*inventory, 0, CellValue::Make(Shot, 0, 15)), 0);
        cannons->ProcessInventoryItem(*inventory, 0, CellValue::Make(Shot, 0, 0x32), 1, 1, value, count);
        EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(Held())), 3);
        EXPECT_EQ(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())), 2);
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
    }

    TEST_F(BowGlTest, ALoadedHandCannonIsCockedByTheAimAndShootsItsBallIntoACreature)
    {
        world->FindSubsystem<SkySubsystem>(true)->VisibilityRange(64.0f);
        Fill(-16, 5, -16, 15, 20, 15, CellValue::Make(0, 15, 0));
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        inventory->AddSlotItems(0, CellValue::Make(Cannon, 0, CannonData(3, 2)), 1);
        // The ball's spread (up to 0.06 across) is drawn from the handler's generator: a fixed seed keeps
        // the ball on the creature ten cells away in every run.
        world->FindSubsystem<FirearmBehaviourSubsystem>(true)->Random = Engine::RandomGenerator(3);
        CreatureHub* creatureHub = &CreatureAhead();
        HealthComponent* health = creatureHub->Health();
        float before = health->Health();
        Vector3 chest = creatureHub->Body()->Position() + Vector3(0.0f, 0.5f * creatureHub->Body()->BoxSize().Y, 0.0f);
        Ray3 ray(eye, Vector3::Normalize(chest - eye));

        // Not cocked before half a second of aiming; cocked after it.
        Aim(ray, 0.4f);
        EXPECT_FALSE(FirearmBehaviourSubsystem::IsCocked(CellValue::Data(Held())));
        Aim(ray, 0.25f);
        EXPECT_TRUE(FirearmBehaviourSubsystem::IsCocked(CellValue::Data(Held())));
        EXPECT_TRUE(TwoPoseItemBlock212::GetPose(CellValue::Data(Held())));

        std::size_t systems = particles->ParticleSystems().size();
        miner->Aim(ray, 2);
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        Projectile& ball = *projectiles->Projectiles()[0];
        EXPECT_EQ(ball.Value, CellValue::Make(Shot, 0, 2));
        EXPECT_EQ(ball.Owner, hub);
        EXPECT_EQ(ball.StoppedAction, static_cast<int32_t>(ProjectileStoppedAction::Disappear));
        EXPECT_NEAR(ball.Velocity.Length(), 60.0f, 1.0f);
        EXPECT_GT(ball.Velocity.Z, 55.0f);
        // Emptied and eased; the muzzle smokes.
        EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(Held())), 0);
        EXPECT_FALSE(FirearmBehaviourSubsystem::IsCocked(CellValue::Data(Held())));
        ASSERT_EQ(particles->ParticleSystems().size(), systems + 1);
        auto* smoke = dynamic_cast<DirectionalBurstParticleSystem*>(particles->ParticleSystems().back().get());
        ASSERT_NE(smoke, nullptr);
        EXPECT_GT(Vector3::Dot(smoke->Direction, Vector3(0, 0, 1)), 0.9f);

        for (int frame = 0; frame < 60 && health->Health() == before; ++frame)
            Frame();
        EXPECT_LT(health->Health(), before);
    }

    TEST_F(BowGlTest, AHandCannonFiresOnlyCockedDryAndFullyLoaded)
    {
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        Ray3 ray(eye, Vector3(0, 0, 1));
        struct Case
        {
            const char* what;
            int data;
            float seconds;
            float immersion;
            std::size_t shots;
            float speed;
            int stageAfter;
            bool smokes;
        };
        const Case cases[] = {
            {"let go before it is cocked", CannonData(3, 0), 0.3f, 0.0f, 0, 0.0f, 3, false},
            {"empty", CannonData(0, -1), 0.8f, 0.0f, 0, 0.0f, 0, false},
            {"powder only", CannonData(1, -1), 0.8f, 0.0f, 0, 0.0f, 0, true},
            {"powder and wad", CannonData(2, -1), 0.8f, 0.0f, 0, 0.0f, 0, true},
            {"loaded under water", CannonData(3, 0), 0.8f, 0.5f, 0, 0.0f, 0, false},
            {"loaded, just wet", CannonData(3, 0), 0.8f, 0.4f, 1, 120.0f, 0, true},
            {"loaded with buckshot", CannonData(3, 1), 0.8f, 0.0f, 8, 80.0f, 0, true},
            {"loaded with a shot of kind 5", CannonData(3, 5), 0.8f, 0.0f, 1, 120.0f, 0, true},
        };
        for (const Case& c : cases)
        {
            inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
            inventory->AddSlotItems(0, CellValue::Make(Cannon, 0, c.data), 1);
            hub->Body()->ImmersionFactor(c.immersion);
            Aim(ray, c.seconds);
            // Counted after the aim's frames, in which shots of the rows before may come down and go, and
            // the puffs and debris of where they strike may come and go with them.
            std::size_t flying = projectiles->Projectiles().size();
            std::size_t systems = particles->ParticleSystems().size();
            miner->Aim(ray, 2);
            ASSERT_EQ(projectiles->Projectiles().size(), flying + c.shots) << c.what;
            for (std::size_t i = flying; i < projectiles->Projectiles().size(); ++i)
            {
                const Projectile& p = *projectiles->Projectiles()[i];
                EXPECT_NEAR(p.Velocity.Length(), c.speed, 0.3f * c.speed) << c.what;
                EXPECT_GT(p.Velocity.Z, 0.7f * c.speed) << c.what;
            }
            if (c.what == std::string("loaded with a shot of kind 5"))
            {
                EXPECT_EQ(projectiles->Projectiles().back()->Value, CellValue::Make(Shot, 0, 5));
            }
            EXPECT_EQ(particles->ParticleSystems().size(), systems + (c.smokes ? 1 : 0)) << c.what;
            EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(Held())), c.stageAfter) << c.what;
            EXPECT_FALSE(FirearmBehaviourSubsystem::IsCocked(CellValue::Data(Held()))) << c.what;
        }
        hub->Body()->ImmersionFactor(0.0f);

        // Held ten seconds the aim is given up without a shot; cancelled, the hammer is eased.
        inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
        inventory->AddSlotItems(0, CellValue::Make(Cannon, 0, CannonData(3, 0)), 1);
        std::size_t flying = projectiles->Projectiles().size();
        float held = 0.0f;
        bool ended = false;
        for (int frame = 0; frame < 60 * 11 && !ended; ++frame)
        {
            ended = miner->Aim(ray, 0);
            Frame();
            held += 1.0f / 60.0f;
        }
        EXPECT_TRUE(ended);
        EXPECT_GE(held, 10.0f);
        EXPECT_TRUE(FirearmBehaviourSubsystem::IsCocked(CellValue::Data(Held())));
        miner->Aim(ray, 1);
        EXPECT_EQ(projectiles->Projectiles().size(), flying);
        EXPECT_FALSE(FirearmBehaviourSubsystem::IsCocked(CellValue::Data(Held())));
        EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(Held())), 3);
    }

    TEST_F(BowGlTest, AFireworkLaunchedFromTheHandBurstsHighAboveTheGround)
    {
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        // Shape 1, colour 2, a low firework (its fuse burns 0.8 s).
        int firework = CellValue::Make(ThrowingBehaviourSubsystem::FireworkContent, 0, 1 | (2 << 5));
        inventory->AddSlotItems(0, firework, 2);
        ASSERT_TRUE(BlockRegistry::Block(firework)->IsAimable);
        Ray3 up(eye, Vector3(0, 1, 0));
        Aim(up, 0.2f);
        miner->Aim(up, 2);
        ASSERT_EQ(projectiles->Projectiles().size(), 1u);
        Projectile* rocket = projectiles->Projectiles()[0].get();
        EXPECT_EQ(rocket->Value, firework);
        EXPECT_GT(rocket->Velocity.Y, 35.0f);
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
        // The fuse burns down high in the air: the firework is gone and its sparks fly.
        std::size_t systems = particles->ParticleSystems().size();
        for (int frame = 0; frame < 70; ++frame)
            Frame();
        bool burst = false;
        for (std::size_t i = systems; i < particles->ParticleSystems().size(); ++i)
            burst = burst || dynamic_cast<FireworkParticleSystem*>(particles->ParticleSystems()[i].get()) != nullptr;
        EXPECT_TRUE(burst);
        for (const auto& p : projectiles->Projectiles())
            EXPECT_TRUE(p.get() != rocket || p->ToRemove);
    }

    namespace
    {
        // The panel's line on the weapon's state, as the text table has it.
        bool StateIs(const AimedWeaponWidget& panel, const char* textName)
        {
            return panel.StateLabel().Text() == TextTable::Get(textName);
        }

        // A picture of the panel alone, laid out as the player's interface would.
        void SavePanelPicture(const std::shared_ptr<AimedWeaponWidget>& panel, const char* name)
        {
            auto root = std::make_shared<CanvasWidget>();
            root->Children().Add(panel);
            // The state line, without the pointer.
            panel->AimedWeaponWidget::Update();
            auto picture = std::make_shared<Engine::RenderTarget>(800, 400, 1, Engine::TextureFormat::Rgba8888,
                                                                  Engine::DepthFormat::Depth16);
            Engine::GraphicsDevice::RenderTarget(picture);
            Engine::GraphicsDevice::Clear(Engine::Color(30, 30, 36), 1.0f);
            WidgetBase::LayoutWidgetsHierarchy(*root, {800.0f, 400.0f});
            WidgetBase::DrawWidgetsHierarchy(*root);
            auto image = picture->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            picture->Dispose();
            root->Children().Remove(*panel);
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
    } // namespace

    TEST_F(BowGlTest, EditingAWeaponTogglesItsPanelWhereWhatIsDroppedOnItLoadsIt)
    {
        PlayerGuiComponent* gui = &GameTests::BindPlayerInterface(*hub, guiRoot);
        auto* firearms = world->FindSubsystem<FirearmBehaviourSubsystem>(true);
        for (int content : {Bow, Crossbow, FirearmBehaviourSubsystem::FirearmContent})
            EXPECT_TRUE(BlockRegistry::Block(content)->IsEditable) << content;

        // The bow's panel opens, an arrow dropped on the bow goes onto its string, and a second edit
        // closes the panel.
        inventory->AddSlotItems(0, CellValue::Make(Bow, 0, 0), 1);
        inventory->AddSlotItems(12, CellValue::Make(Arrow, 0, 1), 3);
        EXPECT_TRUE(bows->OnEditInventoryItem(*inventory, 0, *hub));
        auto* bowPanel = dynamic_cast<ItemStatusPanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(bowPanel, nullptr);
        bowPanel->Update();
        EXPECT_TRUE(StateIs(*bowPanel, "Inventory.BowEmpty"));
        EXPECT_GT(bowPanel->InventoryGrid().Children().Count(), 0) << "the backpack is beside the bow";
        EXPECT_TRUE(ItemSlotWidget::HandleDragDrop(*inventory, 12, 1, *inventory, 0, true));
        EXPECT_EQ(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())), 1);
        EXPECT_EQ(inventory->GetSlotCount(12), 2);
        bowPanel->Update();
        EXPECT_TRUE(StateIs(*bowPanel, "Inventory.BowLoaded"));
        EXPECT_FALSE(ItemSlotWidget::HandleDragDrop(*inventory, 12, 1, *inventory, 0, true)) << "one arrow at a time";
        SavePanelPicture(std::make_shared<ItemStatusPanelWidget>(*inventory, 0), "panel_item_status_bow.png");
        EXPECT_TRUE(bows->OnEditInventoryItem(*inventory, 0, *hub));
        ASSERT_TRUE(gui->Transition().has_value());
        EXPECT_EQ(gui->Transition()->NewWidget, nullptr) << "the bow's panel closes";

        // The hand cannon's loading view shows each stage as powder, a wad and shot go in.
        inventory->AddSlotItems(1, CellValue::Make(FirearmBehaviourSubsystem::FirearmContent, 0, 0), 1);
        inventory->AddSlotItems(13, CellValue::Make(FirearmBehaviourSubsystem::PowderContent, 0, 0), 1);
        inventory->AddSlotItems(14, CellValue::Make(FirearmBehaviourSubsystem::WadContent, 0, 0), 1);
        inventory->AddSlotItems(15, CellValue::Make(FirearmBehaviourSubsystem::ShotContent, 0, 2), 1);
        // A panel fading out counts as closed: the edit opens the loading view at once.
        EXPECT_TRUE(firearms->OnEditInventoryItem(*inventory, 1, *hub));
        auto* loadingView = dynamic_cast<ItemStatePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(loadingView, nullptr);
        // The backpack's tiles follow each other row by row from slot 10 on.
        WidgetList& tiles = loadingView->InventoryGrid().Children();
        ASSERT_EQ(tiles.Count(),
                  loadingView->InventoryGrid().RowsCount() * loadingView->InventoryGrid().ColumnsCount());
        for (int i = 0; i < tiles.Count(); ++i)
        {
            auto* tile = dynamic_cast<ItemSlotWidget*>(tiles[i]);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->SlotIndex(), 10 + i);
            Engine::Point2 cell = loadingView->InventoryGrid().GetWidgetCell(*tile);
            EXPECT_EQ(cell.Y * loadingView->InventoryGrid().ColumnsCount() + cell.X, i);
        }
        const char* stages[] = {"Inventory.FirearmEmpty", "Inventory.FirearmPowder", "Inventory.FirearmWadded",
                                "Inventory.FirearmLoaded"};
        for (int stage = 0; stage < 4; ++stage)
        {
            loadingView->Update();
            EXPECT_TRUE(StateIs(*loadingView, stages[stage])) << stage;
            if (stage < 3)
            {
                EXPECT_TRUE(ItemSlotWidget::HandleDragDrop(*inventory, 13 + stage, 1, *inventory, 1, true)) << stage;
            }
        }
        EXPECT_EQ(FirearmBehaviourSubsystem::LoadState(CellValue::Data(inventory->GetSlotValue(1))), 3);
        SavePanelPicture(std::make_shared<ItemStatePanelWidget>(*inventory, 1), "panel_item_state_hand_cannon.png");
        // Its edit clears whatever panel is shown, the bow's among them, rather than replacing it.
        EXPECT_TRUE(firearms->OnEditInventoryItem(*inventory, 1, *hub));
        EXPECT_EQ(gui->Transition()->NewWidget, nullptr);
        EXPECT_TRUE(bows->OnEditInventoryItem(*inventory, 0, *hub));
        ASSERT_NE(dynamic_cast<ItemStatusPanelWidget*>(gui->ModalPanelWidget()), nullptr);
        EXPECT_TRUE(firearms->OnEditInventoryItem(*inventory, 1, *hub));
        EXPECT_EQ(gui->Transition()->NewWidget, nullptr) << "the shown panel is cleared, not replaced";

        // A panel whose slot no longer holds its weapon closes itself.
        auto parent = std::make_shared<CanvasWidget>();
        auto lone = std::make_shared<ItemStatePanelWidget>(*inventory, 1);
        parent->Children().Add(lone);
        lone->Update();
        EXPECT_EQ(parent->Children().Count(), 1);
        inventory->RemoveSlotItems(1, 1);
        lone->Update();
        EXPECT_EQ(parent->Children().Count(), 0);
    }

    TEST_F(BowGlTest, TheCrossbowIsDrawnInItsPanelByPullingTheHandleOfItsStringDownAllTheWay)
    {
        WidgetTypes::EnsureRegistered();
        TextTable::Load();
        Engine::Mixer::Initialize();
        float savedVolume = SettingsManager::SoundsVolume();
        SettingsManager::SoundsVolume(1.0f);
        inventory->AddSlotItems(0, CellValue::Make(Crossbow, 0, 0), 1);
        inventory->AddSlotItems(12, CellValue::Make(Arrow, 0, 5), 2);
        auto root = std::make_shared<CanvasWidget>();
        auto input = std::make_shared<WidgetInputState>(WidgetInputDevices::None);
        root->OwnInput(input);
        auto panel = std::make_shared<ItemLevelPanelWidget>(*inventory, 0);
        root->Children().Add(panel);
        WidgetBase::LayoutWidgetsHierarchy(*root, {1280.0f, 720.0f});
        ItemSlotWidget& slot = panel->WeaponSlot();
        ASSERT_GE(slot.ActualSize().Y, ItemLevelPanelWidget::HandleTop + 15.0f * ItemLevelPanelWidget::HandleStep);
        // One frame of the pointer, at heights in the slot's coordinates: a press starting (tap) or held.
        auto at = [&](float y, float dx = 0.0f)
        { return slot.WidgetToScreen(Engine::Vector2(slot.ActualSize().X / 2.0f + dx, y)); };
        auto frame = [&](std::optional<float> tapAt, std::optional<float> pressAt, float dx = 0.0f)
        {
            SoundHelper::StopAll();
            input->Tap(tapAt ? std::optional(at(*tapAt, dx)) : std::nullopt);
            input->Press(pressAt ? std::optional(at(*pressAt, dx)) : std::nullopt);
            panel->Update();
        };
        auto handle = [](int level)
        { return ItemLevelPanelWidget::HandleTop + ItemLevelPanelWidget::HandleStep * static_cast<float>(level); };

        // The level of a height: rounded to the nearest, held to 0..15.
        struct Case
        {
            float Y;
            int Level;
        };
        for (const Case& c : {Case{0.0f, 0}, Case{85.0f, 0}, Case{87.6f, 0}, Case{87.8f, 1}, Case{123.0f, 7},
                              Case{166.0f, 15}, Case{400.0f, 15}})
            EXPECT_EQ(ItemLevelPanelWidget::LevelAt(c.Y), c.Level) << c.Y;

        panel->Update();
        EXPECT_TRUE(StateIs(*panel, "Inventory.CrossbowSlack"));
        EXPECT_FALSE(ItemSlotWidget::HandleDragDrop(*inventory, 12, 1, *inventory, 0, true)) << "no bolt while slack";
        // A press more than 25 from the handle takes nothing: below it, or beside it.
        frame(handle(0) + 26.0f, handle(0) + 26.0f);
        frame(std::nullopt, handle(10));
        EXPECT_FALSE(panel->DragOffset().has_value());
        EXPECT_EQ(Draw(), 0);
        frame(handle(0), handle(0), 26.0f);
        frame(std::nullopt, handle(10), 26.0f);
        EXPECT_EQ(Draw(), 0);
        frame(std::nullopt, std::nullopt);
        // Taken 10 below the handle, the level follows the press less that offset; past 9 it creaks once.
        frame(handle(0) + 10.0f, handle(0) + 10.0f);
        ASSERT_TRUE(panel->DragOffset().has_value());
        EXPECT_NEAR(*panel->DragOffset(), 10.0f, 1e-4f);
        EXPECT_EQ(Draw(), 0);
        frame(std::nullopt, handle(9) + 10.0f);
        EXPECT_EQ(Draw(), 9);
        EXPECT_EQ(SoundHelper::PlayingCount(), 0);
        frame(std::nullopt, handle(10) + 10.0f);
        EXPECT_EQ(Draw(), 10);
        EXPECT_EQ(SoundHelper::PlayingCount(), 1) << "crossing to 10 creaks";
        frame(std::nullopt, handle(12) + 10.0f);
        EXPECT_EQ(SoundHelper::PlayingCount(), 0) << "only the crossing creaks";
        frame(std::nullopt, handle(8) + 10.0f);
        frame(std::nullopt, handle(11) + 10.0f);
        EXPECT_EQ(SoundHelper::PlayingCount(), 1) << "every upward crossing creaks";
        frame(std::nullopt, handle(7) + 10.0f);
        EXPECT_EQ(Draw(), 7);
        // Let go short of the end it snaps back to 0, with a sound; from level 3 or less, silently.
        frame(std::nullopt, std::nullopt);
        EXPECT_EQ(Draw(), 0);
        EXPECT_EQ(SoundHelper::PlayingCount(), 1);
        EXPECT_FALSE(panel->DragOffset().has_value());
        frame(handle(0), handle(0));
        frame(std::nullopt, handle(3));
        EXPECT_EQ(Draw(), 3);
        frame(std::nullopt, std::nullopt);
        EXPECT_EQ(Draw(), 0);
        EXPECT_EQ(SoundHelper::PlayingCount(), 0) << "silent from level 3";
        // Pulled all the way (and beyond), the string is caught with a click and stays drawn.
        frame(handle(0), handle(0));
        frame(std::nullopt, handle(15) + 60.0f);
        EXPECT_EQ(Draw(), 15);
        frame(std::nullopt, std::nullopt);
        EXPECT_EQ(Draw(), 15);
        EXPECT_EQ(SoundHelper::PlayingCount(), 1);
        EXPECT_TRUE(StateIs(*panel, "Inventory.CrossbowDrawn"));
        // Now it takes a bolt; a drawn and loaded string is not taken again.
        EXPECT_TRUE(ItemSlotWidget::HandleDragDrop(*inventory, 12, 1, *inventory, 0, true));
        frame(handle(15), handle(15));
        EXPECT_FALSE(panel->DragOffset().has_value());
        frame(std::nullopt, handle(2));
        frame(std::nullopt, std::nullopt);
        EXPECT_EQ(Draw(), 15);
        EXPECT_EQ(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())), 5);
        EXPECT_TRUE(StateIs(*panel, "Inventory.CrossbowLoaded"));
        SavePanelPicture(std::make_shared<ItemLevelPanelWidget>(*inventory, 0), "panel_item_level_crossbow.png");
        // The level is set by replacing the one crossbow in the slot: nothing else of it changes.
        panel->SetLevel(4);
        EXPECT_EQ(Draw(), 4);
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
        EXPECT_EQ(LoadedItemBlockBase::GetAttachment(CellValue::Data(Held())), 5);
        SoundHelper::StopAll();
        SettingsManager::SoundsVolume(savedVolume);
        Engine::Mixer::Shutdown();
    }
} // namespace BowGlTests
