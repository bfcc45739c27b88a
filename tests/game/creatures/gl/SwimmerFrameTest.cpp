// A swimmer of the shipped templates drawn in a pool of a generated world: the terrain's passes and
// the model drawing's in draw order, the fish seen through the water.

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Quaternion.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/view/ModelDrawSubsystem.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/terrain/gl/BlockWorldGlTest.h"

namespace SwimmerFrameTests
{
    using Engine::Color;
    using Engine::Point3;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int Granite = 3;
        constexpr int Water = 18;

        class SwimmerFrameTest : public GameTests::BlockWorldGlTest
        {
        protected:
            void SetUp() override
            {
                BlockWorldGlTest::SetUp();
                // The world again, with the creatures' subsystems.
                CloseWorld();
                world = GameTests::BuildWorld(GameTests::CreatureWorldSubsystems(), "data:Worlds/Swimmers",
                                              GameTests::ShippedEntityTemplates({"Bluerunner"}));
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                GameTests::PlainSky(*world->FindSubsystem<Game::SkySubsystem>(true), SkyColor);
                models = world->FindSubsystem<Game::ModelDrawSubsystem>(true);
            }

            void TearDown() override
            {
                Game::ModelDrawSubsystem::DisableDrawingModels = false;
                for (auto& entity : entities)
                    if (entity->IsAddedToContainer())
                        (void)world->RemoveEntity(*entity, true);
                entities.clear();
                BlockWorldGlTest::TearDown();
            }

            // A frame of the terrain and the models, their passes in ascending draw order.
            std::shared_ptr<Engine::Image> WorldFrame(Game::Camera& camera)
            {
                ++Engine::Time::FrameIndex;
                Engine::Time::FrameDuration = 1.0f / 60.0f;
                terrainSubsystem->Update(0.016f);
                std::vector<std::pair<int, bool>> passes{{0, true}, {100, true}};
                for (int order : models->DrawOrders())
                    passes.emplace_back(order, false);
                std::stable_sort(passes.begin(), passes.end());
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(SkyColor, 1.0f);
                for (const auto& [order, isTerrain] : passes)
                {
                    if (isTerrain)
                        terrainSubsystem->Draw(camera, order);
                    else
                        models->Draw(camera, order);
                }
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            Game::ModelDrawSubsystem* models = nullptr;
            std::vector<std::shared_ptr<Entities::Entity>> entities;
        };
    } // namespace

    TEST_F(SwimmerFrameTest, ASwimmerIsSeenThroughTheWaterOfItsPool)
    {
        // A basin of granite with three cells of water, hanging over gentle land, built once the land
        // around has been made.
        Point3 o = SceneOrigin();
        Vector3 fish(static_cast<float>(o.X) + 0.5f, static_cast<float>(o.Y) + 2.6f, static_cast<float>(o.Z) + 0.5f);
        Vector3 middle = fish + Vector3(0.0f, 0.3f, 0.0f);
        GameTests::TestCamera camera(0, middle + Vector3(0.0f, 2.6f, 3.2f), middle, Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / static_cast<float>(Height));
        FramesUntilMeshed(camera, o.X - 4, o.Z - 4, o.X + 4, o.Z + 4);
        Floor(o.X - 4, o.Z - 4, o.X + 4, o.Z + 4, o.Y, Granite);
        for (int y = o.Y + 1; y <= o.Y + 3; ++y)
            for (int x = o.X - 4; x <= o.X + 4; ++x)
                for (int z = o.Z - 4; z <= o.Z + 4; ++z)
                {
                    bool wall = x == o.X - 4 || x == o.X + 4 || z == o.Z - 4 || z == o.Z + 4;
                    Set(x, y, z, wall ? Granite : Water);
                }
        FramesUntilMeshed(camera, o.X - 4, o.Z - 4, o.X + 4, o.Z + 4);

        // The fish a little under the surface, turned a quarter to show its side to the camera.
        auto entity = GameTests::CreateEntity(*world, "Bluerunner");
        auto* hub = entity->FindComponent<Game::CreatureHub>(true);
        hub->Body()->Position(fish);
        hub->Body()->Rotation(Engine::Quaternion::CreateFromAxisAngle(Vector3(0, 1, 0), 1.5707964f));
        world->AddEntity(entity);
        entities.push_back(entity);
        // Past its two seconds of fading in.
        auto* worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
        for (int i = 0; i < 150; ++i)
            worldInfo->Update(1.0f / 60.0f);
        auto withFish = WorldFrame(camera);
        EXPECT_EQ(models->ModelsDrawn(), 1);
        {
            std::ofstream out("swimmer_in_water.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*withFish, out, Engine::ImageFileFormat::Png, false);
        }
        Game::ModelDrawSubsystem::DisableDrawingModels = true;
        auto waterOnly = WorldFrame(camera);
        EXPECT_EQ(models->ModelsDrawn(), 0);

        // The water covers the pool's middle in both frames; the fish changes the pixels where it is.
        Vector2 p = camera.ToPixel(middle, Width, Height);
        ASSERT_TRUE(p.X >= 0.0f && p.X < Width && p.Y >= 0.0f && p.Y < Height);
        int px = static_cast<int>(p.X), py = static_cast<int>(p.Y);
        EXPECT_NE(waterOnly->GetPixel(px, py), SkyColor);
        EXPECT_NE(withFish->GetPixel(px, py), waterOnly->GetPixel(px, py));
        int changed = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                changed += withFish->GetPixel(x, y) != waterOnly->GetPixel(x, y) ? 1 : 0;
        // A fish of 1.6 seen from about 4 away covers a good patch of the frame, but not the pool.
        EXPECT_GT(changed, 400);
        EXPECT_LT(changed, Width * Height / 4);
    }
} // namespace SwimmerFrameTests
