// What the player's drawn components show in a whole world: the cracks over the cell being dug (the
// geometry per stage, its cache and a scene saved as crack_overlay.png in the working folder), and
// the crosshair and aim marker in the player's own view only, the outlines of what the player
// aims at (target_highlight.png), what a head-mounted view's eye sees of the aim
// (head_mounted_aim.png), and the hand and held block in first person, at rest and poking
// (first_person_poke.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SolidBatch3D.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/blocks/Contents.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/CrackOverlayComponent.h"
#include "game/components/player/CrosshairComponent.h"
#include "game/components/player/FirstPersonItemComponent.h"
#include "game/components/player/HeadMountedItemComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/blocks/weapons/ThrowingBehaviourSubsystem.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/TargetHighlightComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FirstPersonCamera.h"
#include "tests/game/support/BodyTemplate.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace PlayerMarkersGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Width = 256;
        constexpr int Height = 192;
        constexpr int Granite = 3;
        constexpr int Planks = 5;
        const Color SkyColor(120, 170, 230, 255);

        // Gives a player a record of its own and full health for as long as it lives.
        struct LivingPlayer
        {
            explicit LivingPlayer(PlayerComponent& player) : Player(player)
            {
                Player.PlayerData(&Data);
                Health.Health(1.0f);
                Player.Health(&Health);
            }
            ~LivingPlayer()
            {
                Player.Health(nullptr);
                Player.PlayerData(nullptr);
            }

            PlayerComponent& Player;
            PlayerData Data;
            HealthComponent Health;
        };

        class PlayerMarkersGlTest : public GameTests::WorldGlTest
        {
        protected:
            // A player with a miner, its inventory, a rider and the first-person item.
            static std::string HolderTemplate()
            {
                std::string xml = GameTests::PlayerWithMinerTemplate("Holder", 0x1f0, 0x210);
                xml.insert(
                    xml.rfind("</EntityTemplate>"),
                    GameTests::ComponentTemplate("Rider", 0x221, "Game::RiderComponent", 13,
                                                 GameTests::TemplateParameter("RiderOffset", "Vector3", "0, 0, 0")) +
                        GameTests::ComponentTemplate(
                            "FirstPersonItem", 0x220, "Game::FirstPersonItemComponent", 20,
                            GameTests::TemplateParameter("HandModelName", "string", "Models/Players/Hand")));
                return xml;
            }
            // Two things to ride: a steed with a gait of its own, and a raft, which has none.
            static std::string MountTemplates()
            {
                auto p = [](const char* name, const char* type, const char* value)
                { return GameTests::TemplateParameter(name, type, value); };
                std::string raft = GameTests::BodyTemplate("Raft", 0x200, "1.2, 0.5, 1.2", false, 0.0f, 120.0f, 0.5f);
                raft.insert(raft.rfind("</EntityTemplate>"),
                            GameTests::ComponentTemplate("Mount", 0x602, "Game::MountComponent", 2,
                                                         p("RiderPosition", "Vector3", "0, 0.2, 0") +
                                                             p("DismountOffset", "Vector3", "1.1, 0.4, 0")));
                return GameTests::CreatureWithComponents("Steed", 0x300,
                                                         {{"Game::MountComponent",
                                                           {{"RiderPosition", "Vector3", "0, 1, 0"},
                                                            {"DismountOffset", "Vector3", "1.2, -0.9, 0"}}}}) +
                       raft;
            }
            // A player with a miner and the head-mounted view's item, whose hand is the walker's figure.
            static std::string HeadMountedTemplate()
            {
                std::string xml = GameTests::CreatureTemplate("Headset", 0x1d0, "Game::PlayerComponent", {},
                                                              {"Game::MinerComponent"});
                xml.insert(
                    xml.rfind("</EntityTemplate>"),
                    GameTests::ComponentTemplate(
                        "HeadMountedItem", 0x1ef, "Game::HeadMountedItemComponent", 20,
                        GameTests::TemplateParameter("HeadMountedHandModelName", "string", "Models/Players/Walker")));
                return xml;
            }

            void SetUp() override
            {
                WorldGlTest::SetUp();
                std::string templates =
                    GameTests::CreatureTemplate("Digger", 0x170, "Game::CreatureHub", {},
                                                {"Game::MinerComponent", "Game::CrackOverlayComponent"}) +
                    GameTests::CreatureTemplate("Player", 0x190, "Game::PlayerComponent", {},
                                                {"Game::CrosshairComponent"}) +
                    GameTests::CreatureTemplate("Aimer", 0x1b0, "Game::PlayerComponent", {},
                                                {"Game::MinerComponent", "Game::TargetHighlightComponent"}) +
                    HeadMountedTemplate() + HolderTemplate() + MountTemplates();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Markers", templates);
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                sky = world->FindSubsystem<SkySubsystem>(true);
                sky->SkyLightValue(15);
                sky->VisibilityRange(24.0f);
                sky->ViewFogColor(SkyColor);
                sky->FogYMultiplier(1.0f);
                sky->ViewHazeStart(1000.0f);
                sky->ViewHazeDensity(0.001f);
                target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
            }

            void TearDown() override
            {
                target->Dispose();
                WorldGlTest::TearDown();
            }

            Entities::Entity& Add(const char* name)
            {
                auto entity = Entities::EntityContainer::CreateEntity(*world, GameTests::EntityValues(*world, name));
                world->AddEntity(entity);
                return *entity;
            }

            // Draws one component into the target, cleared to the sky colour.
            template <typename TDraw> std::shared_ptr<Engine::Image> Render(TDraw draw)
            {
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(SkyColor, 1.0f);
                draw();
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            // A chunk of its own at the origin with a plank floor at height 100 and air above.
            void PlankFloor()
            {
                terrain->AllocateChunk(0, 0);
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        terrain->WriteCellUnchecked(x, 100, z, CellValue::Make(Planks, 0, 0));
            }

            static int Changed(const Engine::Image& image, int x0, int y0, int x1, int y1)
            {
                int n = 0;
                for (int y = std::max(0, y0); y < std::min(image.Height, y1); ++y)
                    for (int x = std::max(0, x0); x < std::min(image.Width, x1); ++x)
                        if (image.GetPixel(x, y) != SkyColor)
                            ++n;
                return n;
            }

            static void Save(const Engine::Image& image, const char* name)
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
            }

            SkySubsystem* sky = nullptr;
            std::shared_ptr<Engine::RenderTarget> target;
        };
    } // namespace

    TEST_F(PlayerMarkersGlTest, CracksFollowTheDigStagesOverTheDugCellsFaces)
    {
        Entities::Entity& digger = Add("Digger");
        auto* miner = digger.FindComponent<MinerComponent>(true);
        auto* cracks = digger.FindComponent<CrackOverlayComponent>(true);
        auto* clock = world->FindSubsystem<GameClockSubsystem>(true);
        // A granite block on a plank floor, in the air of a chunk of its own.
        PlankFloor();
        terrain->WriteCellUnchecked(4, 101, 4, CellValue::Make(Granite, 0, 0));
        terrain->WriteCellUnchecked(6, 101, 4, CellValue::Make(Granite, 0, 0));
        GameTests::TestCamera camera(0, Vector3(6.5f, 103.5f, 7.5f), Vector3(4.5f, 101.5f, 4.5f), Vector3(0, 1, 0),
                                     1.0f, static_cast<float>(Width) / Height);

        auto draw = [&] { Render([&] { cracks->Draw(camera, 1); }); };
        // Not digging, no progress, or not yet past 0.2 s: nothing.
        draw();
        EXPECT_EQ(cracks->LastStage(), -1);
        miner->DigTarget(CellFace(4, 101, 4, 4));
        miner->DigStartTime(clock->GameTime() - 0.2);
        miner->DigProgress(0.5f);
        draw();
        EXPECT_EQ(cracks->LastStage(), -1);
        miner->DigStartTime(clock->GameTime() - 0.21);
        miner->DigProgress(0.0f);
        draw();
        EXPECT_EQ(cracks->LastStage(), -1);

        struct Case
        {
            float Progress;
            int Stage;
        };
        for (Case c : {Case{0.1f, 0}, Case{0.125f, 1}, Case{0.5f, 4}, Case{0.999f, 7}, Case{1.0f, 7}, Case{3.0f, 7}})
        {
            miner->DigProgress(c.Progress);
            draw();
            EXPECT_EQ(cracks->LastStage(), c.Stage) << c.Progress;
        }
        EXPECT_EQ(cracks->BuildCount(), 1);

        // The block's five open faces (the floor hides the sixth): 20 grey half-transparent vertices whose
        // coordinates span one repetition of the cracks per face (less the atlas tiles' small inset).
        ASSERT_EQ(cracks->Vertices().Count(), 20);
        ASSERT_EQ(cracks->Indices().size(), 30u);
        for (int face = 0; face < 5; ++face)
        {
            float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
            for (int i = 0; i < 4; ++i)
            {
                const CrackOverlayVertex& v = cracks->Vertices()[face * 4 + i];
                u0 = std::min(u0, v.U), u1 = std::max(u1, v.U), v0 = std::min(v0, v.V), v1 = std::max(v1, v.V);
                EXPECT_EQ(v.Color >> 24, 128u);
                EXPECT_EQ(v.Color & 0xFFu, (v.Color >> 8) & 0xFFu);
                EXPECT_GE(v.X, 4.0f);
                EXPECT_LE(v.X, 5.0f);
            }
            EXPECT_NEAR(u1 - u0, 1.0f, 0.005f);
            EXPECT_NEAR(v1 - v0, 1.0f, 0.005f);
        }

        // The cache: the same cell is not rebuilt; another cell of the same value, or a changed value, is.
        miner->DigTarget(CellFace(6, 101, 4, 4));
        draw();
        EXPECT_EQ(cracks->BuildCount(), 2);
        terrain->WriteCellUnchecked(6, 101, 4, CellValue::Make(Planks, 0, 0));
        draw();
        EXPECT_EQ(cracks->BuildCount(), 3);
        // A cell whose block makes no faces gives an empty list and draws nothing.
        miner->DigTarget(CellFace(8, 101, 4, 4));
        auto empty = Render([&] { cracks->Draw(camera, 1); });
        EXPECT_EQ(cracks->Vertices().Count(), 0);
        EXPECT_EQ(Changed(*empty, 0, 0, Width, Height), 0);

        // Drawn over the block as the terrain draws it: the last stage covers part of the block's faces.
        miner->DigTarget(CellFace(4, 101, 4, 4));
        miner->DigProgress(0.95f);
        auto image = Render([&] { cracks->Draw(camera, 1); });
        Save(*image, "crack_overlay.png");
        Engine::Vector2 centre = camera.ToPixel(Vector3(4.5f, 101.5f, 4.5f), Width, Height);
        int covered = Changed(*image, static_cast<int>(centre.X) - 40, static_cast<int>(centre.Y) - 40,
                              static_cast<int>(centre.X) + 40, static_cast<int>(centre.Y) + 40);
        EXPECT_GT(covered, 40);
        EXPECT_LT(covered, 80 * 80 / 2);
        miner->DigProgress(0.05f);
        auto first = Render([&] { cracks->Draw(camera, 1); });
        Save(*first, "crack_overlay_first.png");
        EXPECT_LT(Changed(*first, 0, 0, Width, Height), covered);
    }

    TEST_F(PlayerMarkersGlTest, TheCrosshairShowsInThePlayersOwnViewOnly)
    {
        Entities::Entity& entity = Add("Player");
        auto* player = entity.FindComponent<PlayerComponent>(true);
        auto* crosshair = entity.FindComponent<CrosshairComponent>(true);
        LivingPlayer living(*player);
        GameTests::TestCamera camera(0, Vector3(0, 120, 0), Vector3(0, 120, -10), Vector3(0, 1, 0), 1.2f,
                                     static_cast<float>(Width) / Height);
        camera.GameWidget()->PlayerData(&living.Data);
        auto draw = [&](Camera& c) { return Render([&] { crosshair->Draw(c, 2000); }); };

        // No aim request after the update: the crosshair in the middle of the view.
        crosshair->Update(0.016f);
        auto plain = draw(camera);
        Save(*plain, "crosshair.png");
        int middle = Changed(*plain, Width / 2 - 12, Height / 2 - 12, Width / 2 + 12, Height / 2 + 12);
        EXPECT_GT(middle, 10);
        EXPECT_EQ(Changed(*plain, 0, 0, Width, Height), middle);

        // An aim request shows the marker along its ray, up and to the left here, and hides the crosshair;
        // the next update forgets it.
        Vector3 direction = Vector3::Normalize(Vector3(-0.3f, 0.2f, -1.0f));
        crosshair->ShowAimMarker(Vector3(0, 120, 0), direction);
        EXPECT_TRUE(crosshair->IsAimMarkerShown());
        auto aimed = draw(camera);
        Save(*aimed, "aim_marker.png");
        Engine::Vector2 at = camera.ToPixel(Vector3(0, 120, 0) + direction * 50.0f, Width, Height);
        EXPECT_GT(Changed(*aimed, static_cast<int>(at.X) - 20, static_cast<int>(at.Y) - 20, static_cast<int>(at.X) + 20,
                          static_cast<int>(at.Y) + 20),
                  20);
        EXPECT_EQ(Changed(*aimed, Width / 2 - 3, Height / 2 - 3, Width / 2 + 3, Height / 2 + 3), 0);
        crosshair->Update(0.016f);
        EXPECT_FALSE(crosshair->IsAimMarkerShown());

        // Another player's view, or a dead player: nothing.
        PlayerData other;
        GameTests::TestCamera otherCamera(1, Vector3(0, 120, 0), Vector3(0, 120, -10), Vector3(0, 1, 0));
        otherCamera.GameWidget()->PlayerData(&other);
        EXPECT_EQ(Changed(*draw(otherCamera), 0, 0, Width, Height), 0);
        living.Health.Health(0.0f);
        EXPECT_EQ(Changed(*draw(camera), 0, 0, Width, Height), 0);
    }

    TEST_F(PlayerMarkersGlTest, TheAimedFaceAndACloseThinPlantsWholeCellAreOutlinedInThePlayersOwnView)
    {
        Entities::Entity& entity = Add("Aimer");
        auto* player = entity.FindComponent<PlayerComponent>(true);
        auto* highlight = entity.FindComponent<TargetHighlightComponent>(true);
        auto* miner = entity.FindComponent<MinerComponent>(true);
        PlayerData data;
        player->PlayerData(&data);
        // A plank floor with a granite block, a granite slab and a red flower on it.
        const int Slab = BlockRegistry::FindByName("HalfBlock24Slot3Content", true)->BlockIndex;
        const int Flower = BlockRegistry::FindByName("RedFlowerBlock", true)->BlockIndex;
        PlankFloor();
        terrain->WriteCellUnchecked(4, 101, 4, CellValue::Make(Granite, 0, 0));
        terrain->WriteCellUnchecked(6, 101, 4, CellValue::Make(Slab, 0, 0));
        terrain->WriteCellUnchecked(8, 101, 4, CellValue::Make(Flower, 0, 0));

        // The boxes of the cells: a whole block, the slab's lower half, and the flower (no collision
        // boxes) and air as whole cells.
        struct BoxCase
        {
            int X;
            Vector3 Min, Max;
        };
        for (const BoxCase& c : {BoxCase{4, {4, 101, 4}, {5, 102, 5}}, BoxCase{6, {6, 101, 4}, {7, 101.5f, 5}},
                                 BoxCase{8, {8, 101, 4}, {9, 102, 5}}, BoxCase{10, {10, 101, 4}, {11, 102, 5}}})
        {
            Engine::BoundingBox box = highlight->GetCellBoundingBox(c.X, 101, 4);
            EXPECT_EQ(box.Min, c.Min) << c.X;
            EXPECT_EQ(box.Max, c.Max) << c.X;
        }
        // A face's outline is its four edges in the plane of that face; a face beyond 5 queues nothing.
        Engine::SolidBatch3D batch;
        for (int face = 0; face < 7; ++face)
        {
            batch.LineVertices.Clear();
            TargetHighlightComponent::DrawBoxFaceOutline(batch, face, Color::Black, Vector3(0, 0, 0), Vector3(1, 2, 3));
            ASSERT_EQ(batch.LineVertices.Count(), face < 6 ? 8 : 0) << face;
            const float plane[6] = {3, 1, 0, 0, 2, 0};
            for (int i = 0; i < batch.LineVertices.Count(); ++i)
            {
                const Vector3& p = batch.LineVertices[i].Position;
                float along = face == 0 || face == 2 ? p.Z : face == 1 || face == 3 ? p.X : p.Y;
                EXPECT_EQ(along, plane[face]) << face;
            }
        }

        // Aims from above and to the front of each cell: what is hit, and which cell gets its box.
        struct AimCase
        {
            Vector3 Eye;
            Vector3 At;
            int HitX;
            bool Boxed;
        };
        const AimCase cases[] = {
            {{4.5f, 103.0f, 2.5f}, {4.5f, 101.5f, 4.5f}, 4, false}, // a block: only its face
            {{8.5f, 103.0f, 2.5f}, {8.5f, 101.3f, 4.5f}, 8, true},  // a flower within 3: its whole cell
            {{8.5f, 104.0f, 1.2f}, {8.5f, 101.3f, 4.5f}, 8, false}, // farther: not
        };
        for (const AimCase& c : cases)
        {
            GameTests::TestCamera camera(0, c.Eye, c.At, Vector3(0, 1, 0), 1.0f, static_cast<float>(Width) / Height);
            // The miner's reach (5) counts from the player's eyes, 1.7 above its feet.
            player->Body()->Position(c.Eye - Vector3(0.0f, 1.7f, 0.0f));
            highlight->UpdateTarget(&camera);
            const auto* hit = std::any_cast<TerrainRaycastHit>(&highlight->TargetHit());
            ASSERT_NE(hit, nullptr) << c.HitX;
            EXPECT_EQ(hit->CellFace.X, c.HitX);
            EXPECT_EQ(highlight->HighlightedCell().has_value(), c.Boxed) << c.HitX << " at " << hit->Distance;
        }
        // No camera: no aim at all.
        highlight->UpdateTarget(nullptr);
        EXPECT_FALSE(highlight->TargetHit().has_value());

        // Drawn for the player's own camera: the aimed face (4 lines) and the flower's box (12 more).
        GameTests::TestCamera camera(0, Vector3(8.5f, 103.0f, 2.5f), Vector3(8.5f, 101.3f, 4.5f), Vector3(0, 1, 0),
                                     1.0f, static_cast<float>(Width) / Height);
        camera.GameWidget()->PlayerData(&data);
        HealthComponent health;
        health.Health(1.0f);
        player->Health(&health);
        player->Body()->Position(Vector3(8.5f, 101.3f, 2.5f));
        highlight->UpdateTarget(&camera);
        auto image = Render([&] { highlight->Draw(camera, 2000); });
        Save(*image, "target_highlight.png");
        EXPECT_EQ(highlight->LastOutlineLines(), 16);
        Engine::Vector2 corner = camera.ToPixel(Vector3(8.0f, 102.0f, 4.0f), Width, Height);
        EXPECT_GT(Changed(*image, static_cast<int>(corner.X) - 2, static_cast<int>(corner.Y) - 2,
                          static_cast<int>(corner.X) + 3, static_cast<int>(corner.Y) + 3),
                  0)
            << "the box's top corner is drawn";
        // While digging only the dug face, whatever is aimed at.
        miner->DigTarget(CellFace(4, 101, 4, 4));
        Render([&] { highlight->Draw(camera, 2000); });
        EXPECT_EQ(highlight->LastOutlineLines(), 4);
        miner->DigTarget(std::nullopt);
        // Nothing for another player's camera, a dead player, or at the head-mounted view's order with
        // a plain camera.
        PlayerData other;
        GameTests::TestCamera otherCamera(1, Vector3(8.5f, 103.0f, 2.5f), Vector3(8.5f, 101.3f, 4.5f),
                                          Vector3(0, 1, 0));
        otherCamera.GameWidget()->PlayerData(&other);
        EXPECT_EQ(Changed(*Render([&] { highlight->Draw(otherCamera, 2000); }), 0, 0, Width, Height), 0);
        EXPECT_EQ(Changed(*Render([&] { highlight->Draw(camera, 1); }), 0, 0, Width, Height), 0);
        health.Health(0.0f);
        EXPECT_EQ(Changed(*Render([&] { highlight->Draw(camera, 2000); }), 0, 0, Width, Height), 0);
        EXPECT_EQ(highlight->LastOutlineLines(), -1);
        player->Health(nullptr);
        player->PlayerData(nullptr);
    }

    TEST_F(PlayerMarkersGlTest, TheHeadMountedItemTakesItsOrdersForOneFrameAndDrawsNothing)
    {
        Entities::Entity& entity = Add("Headset");
        auto* item = entity.FindComponent<HeadMountedItemComponent>(true);
        ASSERT_NE(item->HandModel(), nullptr);
        EXPECT_EQ(item->UpdateOrder(), 20);
        item->InHandItemOffsetOrder(Vector3(0.1f, -0.2f, 0.3f));
        item->InHandItemRotationOrder(Vector3(0.5f, 0.0f, 0.0f));
        EXPECT_EQ(item->InHandItemOffsetOrder(), Vector3(0.1f, -0.2f, 0.3f)) << "unchanged until the update";
        item->Update(0.016f);
        EXPECT_EQ(item->InHandItemOffsetOrder(), Vector3(0, 0, 0));
        EXPECT_EQ(item->InHandItemRotationOrder(), Vector3(0, 0, 0));
        ASSERT_EQ(item->DrawOrders().size(), 1u);
        GameTests::TestCamera camera(0, Vector3(0, 120, 0), Vector3(0, 120, -10), Vector3(0, 1, 0));
        EXPECT_EQ(Changed(*Render([&] { item->Draw(camera, 1); }), 0, 0, Width, Height), 0);
    }

    TEST_F(PlayerMarkersGlTest, AThrowBeingAimedHoldsTheItemHighAndASpearPointForward)
    {
        Entities::Entity& entity = Add("Holder");
        auto* item = entity.FindComponent<FirstPersonItemComponent>(true);
        auto* miner = entity.FindComponent<MinerComponent>(true);
        auto* player = entity.FindComponent<PlayerComponent>(true);
        auto* inventory = entity.FindComponent<InventorySlots>(true);
        auto* throwing = world->FindSubsystem<Game::ThrowingBehaviourSubsystem>(true);
        const Engine::Ray3 aim(Vector3(0.0f, 121.6f, 0.0f), Vector3(0.0f, 0.0f, -1.0f));
        struct Case
        {
            int Content;
            Vector3 FirstPersonRotation;
            Vector3 ModelOffset;
            Vector3 ModelRotation;
        } cases[] = {
            // An egg only rises in the first-person view; a spear also turns point forward, there and in
            // the creature's hand.
            {Game::Contents::Egg, Vector3(0.0f), Vector3(0.0f), Vector3(0.0f)},
            {Game::Contents::StoneSpear, Vector3(-1.5f, 0.0f, 0.0f), Vector3(0.0f, -0.25f, 0.0f),
             Vector3(3.14159f, 0.0f, 0.0f)},
        };
        for (const Case& c : cases)
        {
            inventory->RemoveSlotItems(inventory->ActiveSlotIndex(),
                                       inventory->GetSlotCount(inventory->ActiveSlotIndex()));
            inventory->AddSlotItems(inventory->ActiveSlotIndex(), CellValue::Make(c.Content, 0, 0), 1);
            player->CreatureModel()->InHandItemOffsetOrder(Vector3(0.0f));
            player->CreatureModel()->InHandItemRotationOrder(Vector3(0.0f));
            EXPECT_FALSE(throwing->OnAim(aim, *miner, Game::AimState::InProgress));
            EXPECT_EQ(item->InHandItemOffsetOrder(), Vector3(0.0f, 0.7f, 0.34f)) << c.Content;
            EXPECT_EQ(item->InHandItemRotationOrder(), c.FirstPersonRotation) << c.Content;
            EXPECT_EQ(player->CreatureModel()->AimHandAngleOrder(), 3.2f) << c.Content;
            EXPECT_EQ(player->CreatureModel()->InHandItemOffsetOrder(), c.ModelOffset) << c.Content;
            EXPECT_EQ(player->CreatureModel()->InHandItemRotationOrder(), c.ModelRotation) << c.Content;
            // The view's item moves towards the orders in its update.
            item->Update(1.0f / 60.0f);
            EXPECT_GT(item->ItemOffset().Y, 0.0f) << c.Content;
        }
    }

    TEST_F(PlayerMarkersGlTest, TheFirstPersonItemSwaysWithinItsLimitsDipsToChangeAndIsNudgedByOrders)
    {
        Entities::Entity& entity = Add("Holder");
        auto* item = entity.FindComponent<FirstPersonItemComponent>(true);
        auto* player = entity.FindComponent<PlayerComponent>(true);
        Game::BodyComponent& body = *player->Body();
        // The first update only notes the eyes; however fast the view turns, the sway stays within 0.1.
        item->Update(1.0f / 60.0f);
        EXPECT_EQ(item->SwayYaw(), 0.0f);
        struct TurnCase
        {
            float Yaw;
            float Sway; // after the turn, in the update's own step
        };
        for (TurnCase c : {TurnCase{0.5f, -0.04f}, TurnCase{3.0f, -0.1f}, TurnCase{2.0f * 3.14159265f, -0.1f * 0.2f}})
        {
            Engine::Quaternion before = body.Rotation();
            body.Rotation(Engine::Quaternion::CreateFromYawPitchRoll(before.ToYawPitchRoll().X + c.Yaw, 0.0f, 0.0f));
            item->Update(1.0f);
            EXPECT_GE(item->SwayYaw(), -0.1f - 1e-5f) << c.Yaw;
            EXPECT_LE(item->SwayYaw(), 0.1f + 1e-5f) << c.Yaw;
        }
        // A full circle adds no sway: only the decay of what was there.
        EXPECT_NEAR(std::fabs(item->SwayYaw()), 0.02f, 1e-3f);
        // An order nudges the item a sixth of the way at 1/60 s, then returns to zero.
        item->InHandItemOffsetOrder(Vector3(0.6f, 0.0f, 0.0f));
        item->Update(1.0f / 60.0f);
        EXPECT_NEAR(item->ItemOffset().X, 0.1f, 1e-5f);
        EXPECT_EQ(item->InHandItemOffsetOrder(), Vector3(0, 0, 0));
        // A new item that needs the dip: shown halfway through half a second, the dip over after it.
        auto* inventory = entity.FindComponent<InventorySlots>(true);
        const int planks = CellValue::Make(Planks, 0, 0);
        inventory->AddSlotItems(inventory->ActiveSlotIndex(), planks, 1);
        bool dips = BlockRegistry::Block(planks)->IsSwapAnimationNeeded(0, planks);
        item->Update(0.1f);
        if (dips)
        {
            EXPECT_GT(item->SwapPhase(), 0.0f);
            EXPECT_EQ(item->DisplayedValue(), 0);
            for (int i = 0; i < 2; ++i)
                item->Update(0.1f);
            EXPECT_EQ(item->DisplayedValue(), planks) << "changed at the half-way point";
            for (int i = 0; i < 3; ++i)
                item->Update(0.1f);
            EXPECT_EQ(item->SwapPhase(), 0.0f);
        }
        else
            EXPECT_EQ(item->DisplayedValue(), planks);
        // A camera that does not show this player in first person: nothing drawn.
        GameTests::TestCamera camera(0, Vector3(0, 120, 0), Vector3(0, 120, -10), Vector3(0, 1, 0));
        EXPECT_EQ(Changed(*Render([&] { item->Draw(camera, 1); }), 0, 0, Width, Height), 0);
        EXPECT_FALSE(item->LastDrawn());
    }

    TEST_F(PlayerMarkersGlTest, TheFirstPersonItemPokesWithTheMinersSwingAndBobsWithTheGaitOrTheMount)
    {
        Entities::Entity& entity = Add("Holder");
        auto* item = entity.FindComponent<FirstPersonItemComponent>(true);
        auto* miner = entity.FindComponent<MinerComponent>(true);
        auto* player = entity.FindComponent<PlayerComponent>(true);
        CreatureModelComponent& gait = *player->CreatureModel();
        constexpr float Pi = 3.14159265f;
        // Where the motion takes the item's origin, and where it turns the item's forward axis.
        auto origin = [&] { return item->AnimationMatrix().Translation(); };
        auto forward = [&] { return Vector3::TransformNormal(Vector3(0, 0, -1), item->AnimationMatrix()); };

        // The poke follows the miner's arm swing: p = sin(pi sqrt(swing)); the bare hand tips forward by
        // p pi/4 and moves by p (-0.1, 0.2, -0.05), a held block tips by p pi/2 and moves by p (-0.5, 0.1, 0).
        struct PokeCase
        {
            float Swing;
            bool Block;
            float P;
        };
        const auto planks = CellValue::Make(Planks, 0, 0);
        auto* inventory = entity.FindComponent<InventorySlots>(true);
        for (PokeCase c :
             {PokeCase{0.0f, false, 0.0f}, PokeCase{0.0625f, false, 0.70710677f}, PokeCase{0.25f, false, 1.0f},
              PokeCase{1.0f, false, 0.0f}, PokeCase{0.25f, true, 1.0f}, PokeCase{0.5625f, true, 0.70710677f}})
        {
            if (c.Block && inventory->GetSlotCount(inventory->ActiveSlotIndex()) == 0)
            {
                inventory->AddSlotItems(inventory->ActiveSlotIndex(), planks, 1);
                for (int i = 0; i < 10 && item->DisplayedValue() != planks; ++i)
                    item->Update(0.1f);
                for (int i = 0; i < 10 && item->SwapPhase() > 0.0f; ++i)
                    item->Update(0.1f);
                ASSERT_EQ(item->DisplayedValue(), planks);
            }
            miner->SwingPhase(c.Swing);
            item->Update(1.0f / 60.0f);
            EXPECT_EQ(item->PokePhase(), c.Swing) << "copied from the miner in every update";
            Vector3 move = c.Block ? Vector3(-0.5f, 0.1f, 0.0f) : Vector3(-0.1f, 0.2f, -0.05f);
            float tip = (c.Block ? Pi / 2.0f : Pi / 4.0f) * c.P;
            // At rest the gait adds nothing (its phase is 0), so the motion is the poke alone.
            Vector3 at = origin();
            EXPECT_NEAR(at.X, move.X * c.P, 1e-5f) << c.Swing;
            EXPECT_NEAR(at.Y, move.Y * c.P, 1e-5f) << c.Swing;
            EXPECT_NEAR(at.Z, move.Z * c.P, 1e-5f) << c.Swing;
            // A turn of -tip about X brings the forward axis down by that angle.
            EXPECT_NEAR(std::atan2(-forward().Y, -forward().Z), tip, 1e-5f) << c.Swing;
        }
        // A swing started by the miner shows in the next update and ends at rest.
        miner->SwingPhase(0.0f);
        miner->Swing(true);
        item->Update(1.0f / 60.0f);
        EXPECT_GT(item->PokePhase(), 0.0f);
        miner->SwingPhase(0.0f);
        item->Update(1.0f / 60.0f);
        EXPECT_EQ(item->PokePhase(), 0.0f);

        // The bob: on foot with the player's own gait, riding with the steed's and not the player's,
        // and not at all on a raft (it has no gait). Phase 0.25 on foot: a = pi/2, a roll of 0.03 about
        // Z and a move of (0.03, 0, 0.02); riding at the steed's phase 0: a = 0.5, a nod of 0.05 sin 0.5
        // and a move of (0, 0.02, 0.02) sin 0.5.
        Entities::Entity& steed = Add("Steed");
        Entities::Entity& raft = Add("Raft");
        steed.FindComponent<CreatureModelComponent>(true)->MovementAnimationPhase(0.0f);
        gait.MovementAnimationPhase(0.25f);
        const float b = std::sin(0.5f);
        struct BobCase
        {
            Entities::Entity* Mount;
            Vector3 Move;
            float Roll; // about Z
            float Nod;  // about X
        };
        for (BobCase c : {BobCase{nullptr, Vector3(0.03f, 0.0f, 0.02f), 0.03f, 0.0f},
                          BobCase{&steed, Vector3(0.0f, 0.02f * b, 0.02f * b), 0.0f, 0.05f * b},
                          BobCase{&raft, Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f}})
        {
            player->Body()->ParentBody(c.Mount != nullptr ? c.Mount->FindComponent<BodyComponent>(true) : nullptr);
            ASSERT_EQ(entity.FindComponent<RiderComponent>(true)->Mount() != nullptr, c.Mount != nullptr);
            Vector3 at = origin();
            EXPECT_NEAR(at.X, c.Move.X, 1e-5f);
            EXPECT_NEAR(at.Y, c.Move.Y, 1e-5f);
            EXPECT_NEAR(at.Z, c.Move.Z, 1e-5f);
            Vector3 right = Vector3::TransformNormal(Vector3(1, 0, 0), item->AnimationMatrix());
            EXPECT_NEAR(std::atan2(right.Y, right.X), c.Roll, 1e-5f);
            EXPECT_NEAR(std::atan2(forward().Y, -forward().Z), c.Nod, 1e-5f);
        }
        player->Body()->ParentBody(nullptr);
    }

    TEST_F(PlayerMarkersGlTest, TheHandAndTheHeldBlockSwingTowardTheMiddleAsThePlayerPokes)
    {
        Entities::Entity& entity = Add("Holder");
        auto* item = entity.FindComponent<FirstPersonItemComponent>(true);
        auto* miner = entity.FindComponent<MinerComponent>(true);
        auto* player = entity.FindComponent<PlayerComponent>(true);
        player->CreatureModel()->ReplacementTexture(
            Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>("Textures/Skins/WalkerMoss"));
        player->Body()->Position(Vector3(8.5f, 120.0f, 8.5f));
        Vector3 eye = player->CreatureModel()->EyePosition();
        // The player's own view through the first-person camera, drawn from the player's eyes.
        GameTests::TestCamera camera(0, eye, eye + Vector3(0, 0, -1), Vector3(0, 1, 0), 1.2f,
                                     static_cast<float>(Width) / Height);
        GameViewWidget& view = *camera.GameWidget();
        view.Target(player);
        view.ActiveCamera(view.FindCamera<FirstPersonCamera>(true));
        ASSERT_TRUE(view.IsEntityFirstPersonTarget(entity));

        // The drawn pixels' count and their centre (in pixels, origin top left).
        struct Coverage
        {
            int Count = 0;
            float X = 0.0f, Y = 0.0f;
        };
        auto coverage = [](const Engine::Image& image)
        {
            Coverage c;
            for (int y = 0; y < image.Height; ++y)
                for (int x = 0; x < image.Width; ++x)
                    if (image.GetPixel(x, y) != SkyColor)
                        ++c.Count, c.X += static_cast<float>(x), c.Y += static_cast<float>(y);
            if (c.Count > 0)
                c.X /= static_cast<float>(c.Count), c.Y /= static_cast<float>(c.Count);
            return c;
        };
        auto frame = [&](float swing)
        {
            miner->SwingPhase(swing);
            item->Update(1.0f / 60.0f);
            auto image = Render([&] { item->Draw(camera, 1); });
            EXPECT_TRUE(item->LastDrawn());
            return image;
        };
        // One picture: the hand at rest and at the height of a poke above, the held block below.
        Engine::Image picture(2 * Width, 2 * Height);
        auto paste = [&](const Engine::Image& image, int column, int row)
        {
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    picture.SetPixel(column * Width + x, row * Height + y, image.GetPixel(x, y));
        };
        for (int row = 0; row < 2; ++row)
        {
            if (row == 1)
            {
                auto* inventory = entity.FindComponent<InventorySlots>(true);
                inventory->AddSlotItems(inventory->ActiveSlotIndex(), CellValue::Make(Planks, 0, 0), 1);
                for (int i = 0; i < 20 && (item->DisplayedValue() == 0 || item->SwapPhase() > 0.0f); ++i)
                    item->Update(0.1f);
                ASSERT_NE(item->DisplayedValue(), 0);
            }
            auto rest = frame(0.0f);
            auto poked = frame(0.25f);
            paste(*rest, 0, row);
            paste(*poked, 1, row);
            Coverage a = coverage(*rest), b = coverage(*poked);
            // At rest the item shows in the lower right of the view; at the height of the poke it has
            // moved toward the middle.
            EXPECT_GT(a.Count, 200) << row;
            EXPECT_GT(b.Count, 200) << row;
            EXPECT_GT(a.X, Width / 2.0f) << row;
            EXPECT_GT(a.Y, Height / 2.0f) << row;
            EXPECT_LT(b.X, a.X - 4.0f) << row;
        }
        Save(picture, "first_person_poke.png");
        // A dead player shows nothing.
        HealthComponent health;
        health.Health(0.0f);
        player->Health(&health);
        EXPECT_EQ(Changed(*Render([&] { item->Draw(camera, 1); }), 0, 0, Width, Height), 0);
        player->Health(nullptr);
    }

    TEST_F(PlayerMarkersGlTest, AHeadMountedEyeSeesTheFadingAimRayTheMarkerAndTheAimedBlockDrawnAgain)
    {
        Entities::Entity& entity = Add("Aimer");
        auto* player = entity.FindComponent<PlayerComponent>(true);
        auto* highlight = entity.FindComponent<TargetHighlightComponent>(true);
        LivingPlayer living(*player);
        PlankFloor();
        // Daylight in the air around the block, which its faces take when they are built.
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (int y = 101; y < 110; ++y)
                    terrain->WriteCellUnchecked(x, y, z, CellValue::Make(0, 15, 0));
        terrain->WriteCellUnchecked(4, 101, 4, CellValue::Make(Granite, 0, 0));

        // The aim comes from where the player points (here a camera in front of the block), and one
        // eye of the head-mounted view sees it from the side and above.
        const Vector3 hand(4.5f, 102.2f, 1.4f);
        auto aim = [&](const Vector3& from, const Vector3& at)
        {
            player->Body()->Position(from - Vector3(0.0f, 1.7f, 0.0f));
            GameTests::TestCamera pointer(0, from, at, Vector3(0, 1, 0));
            highlight->UpdateTarget(&pointer);
        };
        GameTests::TestCamera eye(0, Vector3(1.0f, 103.4f, 0.4f), Vector3(4.1f, 101.8f, 3.0f), Vector3(0, 1, 0), 0.75f,
                                  static_cast<float>(Width) / Height);
        eye.GameWidget()->PlayerData(&living.Data);
        auto draw = [&] { return Render([&] { highlight->Draw(eye, 1); }); };
        auto near = [](const Engine::Image& image, const Engine::Vector2& at, int r)
        {
            return Changed(image, static_cast<int>(at.X) - r, static_cast<int>(at.Y) - r,
                           static_cast<int>(at.X) + r + 1, static_cast<int>(at.Y) + r + 1);
        };

        // The ordinary view's camera draws none of it at this order, even with a terrain hit.
        aim(hand, Vector3(4.5f, 101.5f, 4.0f));
        const auto* hit = std::any_cast<TerrainRaycastHit>(&highlight->TargetHit());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->CellFace.Face, 2) << "the face toward the hand";
        EXPECT_EQ(Changed(*draw(), 0, 0, Width, Height), 0);
        EXPECT_EQ(highlight->TargetBlockBuildCount(), 0);

        // Drawn for the eye: the ray's first part, the marker where the ray meets the face and the block.
        eye.PrepareForDrawing(0);
        ASSERT_EQ(eye.Eye(), std::optional<int>(0));
        auto image = draw();
        Save(*image, "head_mounted_aim.png");
        EXPECT_EQ(highlight->TargetBlockBuildCount(), 1);
        const Engine::Ray3 ray = hit->Ray;
        EXPECT_GT(near(*image, eye.ToPixel(ray.Position + ray.Direction * 0.4f, Width, Height), 2), 0) << "the ray";
        EXPECT_GT(near(*image, eye.ToPixel(Vector3(4.5f, 102.1f, 4.5f), Width, Height), 2), 0) << "the block's top";
        EXPECT_GT(near(*image, eye.ToPixel(Vector3(4.0f, 101.5f, 4.5f), Width, Height), 2), 0) << "the block's side";
        // The marker: a quad lifted off the aimed face at the hit point, where the block's own face is
        // drawn in its granite: the marker's pixels differ from the block drawn without it.
        Engine::Vector2 marked = eye.ToPixel(hit->HitPoint(0.0f), Width, Height);
        auto blockOnly = Render([&] { highlight->DrawTargetBlock(eye); });
        int markerPixels = 0;
        for (int y = static_cast<int>(marked.Y) - 3; y <= static_cast<int>(marked.Y) + 3; ++y)
            for (int x = static_cast<int>(marked.X) - 3; x <= static_cast<int>(marked.X) + 3; ++x)
                markerPixels += image->GetPixel(x, y) != blockOnly->GetPixel(x, y) ? 1 : 0;
        EXPECT_GT(markerPixels, 0) << "the marker";
        // The same aim again builds nothing; the top face of the same cell builds the block again.
        draw();
        EXPECT_EQ(highlight->TargetBlockBuildCount(), 1);
        aim(Vector3(4.5f, 104.0f, 3.2f), Vector3(4.5f, 102.0f, 4.5f));
        hit = std::any_cast<TerrainRaycastHit>(&highlight->TargetHit());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->CellFace.Face, 4);
        draw();
        EXPECT_EQ(highlight->TargetBlockBuildCount(), 2);

        // Nothing within reach: only the ray, 2 long, from bright to gone; no marker and no block.
        aim(hand, Vector3(4.5f, 110.0f, -3.0f));
        ASSERT_NE(std::any_cast<Engine::Ray3>(&highlight->TargetHit()), nullptr);
        const Engine::Ray3 open = *std::any_cast<Engine::Ray3>(&highlight->TargetHit());
        auto sky = draw();
        EXPECT_GT(near(*sky, eye.ToPixel(open.Position + open.Direction * 0.3f, Width, Height), 2), 0);
        EXPECT_EQ(near(*sky, eye.ToPixel(Vector3(4.5f, 101.5f, 4.5f), Width, Height), 6), 0);
        EXPECT_EQ(highlight->TargetBlockBuildCount(), 2);
    }
} // namespace PlayerMarkersGlTests
