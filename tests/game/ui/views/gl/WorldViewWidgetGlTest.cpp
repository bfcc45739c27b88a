// The world view as the game shows it: a world of every subsystem, the game screen's views container
// in a widget tree, the players' views over generated land; the tree is laid out and drawn offscreen
// as the screens draw it, straight or through the view's own render target.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "game/components/inventories/ActiveSlotComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/GameViewsContainerWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/DrawSubsystem.h"
#include "game/view/Drawable.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/SpawnPositionCamera.h"
#include "tests/game/support/ImageDifference.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/WorldGlTest.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

namespace WorldViewWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace WorldViewTests
    {
        constexpr int Width = 160;
        constexpr int Height = 96;
        // What the target holds where nothing is drawn.
        const Color Background(255, 0, 255, 255);

        // A player component on its own: the view only needs a player to draw for, not its parts.
        class Player : public PlayerComponent
        {
        public:
            void Load(Entities::ValueTree&, Entities::IdEntityIndex&) override {}
        };
        class Slot : public ActiveSlotComponent
        {
        };

        const std::string EntityTemplates =
            GameTests::EntityTemplateXml("Player", 0x1a0, {"WorldViewTests::Player", "WorldViewTests::Slot"});

        // A drawable of the world that notes what the world's drawers see of the camera and the device.
        class Probe : public Drawable
        {
        public:
            struct Call
            {
                Camera* DrawnWith;
                Vector2 ViewportSize;
                bool BaseProjection;
                Engine::Viewport DeviceViewport;
                std::optional<Engine::Point2> RenderTargetSize;
            };

            std::span<const int> DrawOrders() const override { return orders; }
            void Draw(Camera& camera, int) override
            {
                auto& perspective = dynamic_cast<PerspectiveCamera&>(camera);
                Calls.push_back({&camera, camera.ViewportSize(),
                                 camera.ProjectionMatrix().Equals(perspective.CalculateBaseProjection()),
                                 Engine::GraphicsDevice::Viewport(),
                                 camera.GameWidget()->ViewWidget()->RenderTargetSize()});
                if (Fail)
                    throw Engine::InvalidOperationException("The probe fails.");
            }

            std::vector<Call> Calls;
            bool Fail = false;

        private:
            int orders[1] = {50};
        };

        class WorldViewWidgetGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                static bool registered = []
                {
                    Game::RegisterGameTypes();
                    Entities::EntityTypes::RegisterComponent<Player>("WorldViewTests::Player");
                    Entities::EntityTypes::RegisterComponent<Slot>("WorldViewTests::Slot");
                    return true;
                }();
                (void)registered;
                savedVisibilityRange = SettingsManager::VisibilityRange();
                // Behind the world the sky's fog colour alone: the views' plumbing shows in plain colours.
                savedSkyMode = SettingsManager::SkyRenderingMode();
                SettingsManager::SkyRenderingMode(2);
                savedResolutionMode = SettingsManager::ResolutionMode();
                savedLayout = SettingsManager::LayoutOptionB();
                savedFrameDuration = Engine::Time::FrameDuration;
                SettingsManager::ResolutionMode(2);

                root->Children().Add(container);
                Entities::ValueTree overrides;
                GameTests::SetViewsContainer(overrides, container.get());
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/WorldView", EntityTemplates,
                                              &overrides);
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                sky = world->FindSubsystem<SkySubsystem>(true);
                views = world->FindSubsystem<GameViewsSubsystem>(true);
                drawing = world->FindSubsystem<DrawSubsystem>(true);
                drawing->AddDrawable(probe);
                target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
            }

            void TearDown() override
            {
                CloseWorld();
                players.clear();
                target->Dispose();
                SettingsManager::VisibilityRange(savedVisibilityRange);
                SettingsManager::SkyRenderingMode(savedSkyMode);
                SettingsManager::ResolutionMode(savedResolutionMode);
                SettingsManager::LayoutOptionB(savedLayout);
                Engine::Time::FrameDuration = savedFrameDuration;
                WorldGlTest::TearDown();
            }

            // A player whose creature is in the world, spawned at the place.
            std::shared_ptr<PlayerData> Join(const Vector3& place)
            {
                auto entity =
                    Entities::EntityContainer::CreateEntity(*world, GameTests::EntityValues(*world, "Player"));
                entities.push_back(entity);
                auto player = std::make_shared<PlayerData>();
                player->SpawnPosition(place);
                player->PlayerComponent(entity->FindComponent<Player>(true));
                world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(player);
                players.push_back(player);
                return player;
            }

            GameViewWidget& View(size_t i) const { return *views->GameViews()[i]; }

            // Midday of a day of the first season, as far as the sky is concerned.
            void Midday()
            {
                world->FindSubsystem<WorldInfoSubsystem>(true)->TotalGameTime(0.0);
                world->FindSubsystem<TimeOfDaySubsystem>(true)->TimeOfDayOffset(0.5 - 0.3);
                sky->Update(0.0f);
                sky->Update(0.0f);
            }

            // One frame as the game runs it: the world's updates, then the widget tree laid out to the target
            // and drawn into it.
            std::shared_ptr<Engine::Image> Frame(Vector2 size = Vector2(Width, Height))
            {
                ++Engine::Time::FrameIndex;
                Engine::Time::FrameDuration = 1.0f / 60.0f;
                sky->Update(0.016f);
                terrainSubsystem->Update(0.016f);
                views->Update(0.016f);
                probe.Calls.clear();
                return UiGlTests::DrawTree(target, *root, size, Background);
            }

            // Frames until every chunk within the visibility range of the place is complete and faded in.
            std::shared_ptr<Engine::Image> FramesUntilComplete(const Vector3& place, float range)
            {
                std::shared_ptr<Engine::Image> image;
                for (int frame = 0; frame < 3000; ++frame)
                {
                    image = Frame();
                    bool complete = true;
                    Engine::Point2 c = Terrain::ToChunk(static_cast<int>(place.X), static_cast<int>(place.Z));
                    for (int cx = -4; cx <= 4; ++cx)
                        for (int cz = -4; cz <= 4; ++cz)
                        {
                            TerrainChunk* chunk = terrain->ChunkAtCoords(c.X + cx, c.Y + cz);
                            float dx = static_cast<float>((c.X + cx) * 16 + 8) - place.X;
                            float dz = static_cast<float>((c.Y + cz) * 16 + 8) - place.Z;
                            if (dx * dx + dz * dz <= range * range && (!chunk || chunk->State < 9))
                                complete = false;
                        }
                    if (complete && frame > 200)
                        return image;
                }
                ADD_FAILURE() << "the chunks in sight never completed";
                return image;
            }

            // The mean distance of the row's pixels between x0 and x1 from the colour, over red, green, blue.
            static int RowDistance(const Engine::Image& image, int y, int x0, int x1, Color color)
            {
                int sum = 0;
                for (int x = x0; x < x1; ++x)
                {
                    Color c = image.GetPixel(x, y);
                    sum += std::abs(c.R() - color.R()) + std::abs(c.G() - color.G()) + std::abs(c.B() - color.B());
                }
                return sum / (x1 - x0);
            }

            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            std::shared_ptr<GameViewsContainerWidget> container = std::make_shared<GameViewsContainerWidget>();
            SkySubsystem* sky = nullptr;
            GameViewsSubsystem* views = nullptr;
            DrawSubsystem* drawing = nullptr;
            Probe probe;
            std::shared_ptr<Engine::RenderTarget> target;
            std::vector<std::shared_ptr<Entities::Entity>> entities;
            std::vector<std::shared_ptr<PlayerData>> players;
            int savedVisibilityRange = 0;
            int savedSkyMode = 0;
            int savedResolutionMode = 0;
            int savedLayout = 0;
            float savedFrameDuration = 0.0f;
        };
    } // namespace WorldViewTests

    using namespace WorldViewTests;

    TEST_F(WorldViewWidgetGlTest, AGeneratedWorldIsDrawnThroughThePlayersViewInTheWidgetTree)
    {
        // A place of gentle land above the sea, seen at midday from 3 above its highest ground, looking
        // along +X from the player's spawn position.
        GameTests::GentleLand land = GameTests::FindGentleLand(*terrainSubsystem->ContentGenerator(), -8, 56, -24, 24);
        // The fog over the bare ground: no trees stand between the camera and the horizon.
        dynamic_cast<Game::NoiseTerrainGenerator&>(*terrainSubsystem->ContentGenerator()).FinishingStepsEnabled = false;
        ASSERT_LT(land.Highest, 1000.0f);
        Vector3 place(static_cast<float>(land.X) + 0.5f, land.Highest + 3.0f, static_cast<float>(land.Z) + 0.5f);
        SettingsManager::VisibilityRange(48);
        Midday();
        Join(place);
        std::shared_ptr<Engine::Image> image = FramesUntilComplete(place, 48.0f);
        UiGlTests::SavePng(*image, "world_view.png");

        // The view's camera moved to the spawn position; everything drawable was drawn, the view's fog
        // first.
        EXPECT_EQ(View(0).ActiveCamera()->ViewPosition(), place);
        ASSERT_FALSE(drawing->DrawQueue().empty());
        EXPECT_EQ(drawing->DrawQueue().front(), (std::pair<int, Drawable*>(-100, sky)));
        EXPECT_EQ(std::count(drawing->DrawQueue().begin(), drawing->DrawQueue().end(),
                             std::pair<int, Drawable*>(0, terrainSubsystem)),
                  1);
        EXPECT_FALSE(View(0).ViewWidget()->RenderTargetSize());

        // Sky above the horizon, land below it, and nothing of the background anywhere.
        Color fog = sky->ViewFogColor();
        EXPECT_LE(RowDistance(*image, 1, 0, Width, fog), 6);
        int nearGround = RowDistance(*image, Height - 2, Width / 4, Width * 3 / 4, fog);
        EXPECT_GT(nearGround, 60);
        EXPECT_LT(RowDistance(*image, Height / 2 + 3, Width / 4, Width * 3 / 4, fog), nearGround);
        for (int y = 0; y < Height; y += 4)
            for (int x = 0; x < Width; x += 4)
                ASSERT_NE(image->GetPixel(x, y), Background) << x << ", " << y;

        // At half the resolution, through the view's render target stretched over it: the same picture,
        // the right way up.
        SettingsManager::ResolutionMode(0);
        std::shared_ptr<Engine::Image> coarse = Frame();
        UiGlTests::SavePng(*coarse, "world_view_half.png");
        EXPECT_EQ(View(0).ViewWidget()->RenderTargetSize(), Engine::Point2(Width / 2, Height / 2));
        EXPECT_LE(RowDistance(*coarse, 1, 0, Width, fog), 6);
        EXPECT_GT(RowDistance(*coarse, Height - 2, Width / 4, Width * 3 / 4, fog), 60);
        SettingsManager::ResolutionMode(2);

        // A second player at the same place: two views side by side, each with the world in its own half
        // and the raised bar between them.
        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::TwoSideBySide));
        Join(place);
        std::shared_ptr<Engine::Image> split;
        // Long enough for the terrain to fade in for the new view too.
        for (int frame = 0; frame < 240; ++frame)
            split = Frame();
        UiGlTests::SavePng(*split, "world_view_split.png");
        int half = Width / 2;
        for (int x0 : {0, half + 6})
        {
            SCOPED_TRACE(x0);
            EXPECT_LE(RowDistance(*split, 1, x0, x0 + half - 6, fog), 6);
            EXPECT_GT(RowDistance(*split, Height - 2, x0 + 10, x0 + half - 16, fog), 60);
        }
        // Both look from the same place: the ground below the horizon is the same picture in both halves
        // (neither view's world reaches into the other's half).
        int share = half - 6;
        for (int y = Height / 2 + 8; y < Height; y += 4)
        {
            int sum = 0;
            for (int x = 0; x < share; ++x)
            {
                Color a = split->GetPixel(x, y), b = split->GetPixel(x + half + 6, y);
                sum += std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
            }
            EXPECT_LT(sum / share, 12) << y;
        }
        // The bar's face: the panel colour in the ambient light.
        EXPECT_EQ(split->GetPixel(half, Height / 2), Color(108, 103, 92, 255));
        EXPECT_EQ(probe.Calls.size(), 2u);
        EXPECT_NE(probe.Calls[0].DrawnWith, probe.Calls[1].DrawnWith);
    }

    TEST_F(WorldViewWidgetGlTest, TheSkyLeftToTheTerrainIsThePictureTheSkyDrawnFirstGives)
    {
        // Land and sea under the whole sky (dome, sun and clouds), seen at midday along the ground so
        // that the land hides part of the sky. The sky's second pass leaves its drawing to the terrain,
        // which draws it where no cell of its own is: the same frame drawn both ways, pixel for pixel,
        // in the window and through the view's own render target at half the resolution.
        SettingsManager::SkyRenderingMode(0);
        GameTests::GentleLand land = GameTests::FindGentleLand(*terrainSubsystem->ContentGenerator(), -8, 56, -24, 24);
        ASSERT_LT(land.Highest, 1000.0f);
        Vector3 place(static_cast<float>(land.X) + 0.5f, land.Highest + 3.0f, static_cast<float>(land.Z) + 0.5f);
        SettingsManager::VisibilityRange(48);
        Midday();
        Join(place);
        FramesUntilComplete(place, 48.0f);
        for (int mode : {2, 0})
        {
            SCOPED_TRACE(mode);
            SettingsManager::ResolutionMode(mode);
            // The frame's updates once; then the same frame drawn twice.
            Frame();
            sky->SkyBehindTerrain = true;
            std::shared_ptr<Engine::Image> behind =
                UiGlTests::DrawTree(target, *root, Vector2(Width, Height), Background);
            sky->SkyBehindTerrain = false;
            std::shared_ptr<Engine::Image> first =
                UiGlTests::DrawTree(target, *root, Vector2(Width, Height), Background);
            sky->SkyBehindTerrain = true;
            UiGlTests::SavePng(*behind, mode == 2 ? "world_view_sky_behind.png" : "world_view_sky_behind_half.png");
            EXPECT_TRUE(behind->Pixels == first->Pixels);
            // The view cleared to the dome's lowest band, which the dome then leaves out, against the
            // whole dome drawn: one rounding of the same colour apart at most.
            sky->ClearsLowestBand = false;
            std::shared_ptr<Engine::Image> wholeDome =
                UiGlTests::DrawTree(target, *root, Vector2(Width, Height), Background);
            sky->ClearsLowestBand = true;
            EXPECT_LE(GameTests::MaxChannelDifference(*behind, *wholeDome), 1);
            // Both of them show land and sky: the top row is the sky's, the bottom row the land's.
            Color fog = sky->ViewFogColor();
            EXPECT_GT(RowDistance(*behind, Height - 2, Width / 4, Width * 3 / 4, fog), 60);
            EXPECT_NE(behind->GetPixel(Width / 2, 1), behind->GetPixel(Width / 2, Height - 2));
        }
        EXPECT_LT(
            std::find(drawing->DrawQueue().begin(), drawing->DrawQueue().end(), std::pair<int, Drawable*>(-90, sky)),
            std::find(drawing->DrawQueue().begin(), drawing->DrawQueue().end(),
                      std::pair<int, Drawable*>(0, terrainSubsystem)));
    }

    TEST_F(WorldViewWidgetGlTest, ALowerResolutionOrATintDrawsThroughTheViewsOwnRenderTarget)
    {
        Join(Vector3(8, 100, 8));
        struct Case
        {
            int Mode;
            Color Tint;
            std::optional<Engine::Point2> Target;
        };
        const Case cases[] = {
            // Half and three quarters of the view's 160 x 96 pixels.
            {0, Color::White, Engine::Point2(80, 48)},
            {1, Color::White, Engine::Point2(120, 72)},
            // Full resolution straight into the screen.
            {2, Color::White, std::nullopt},
            // A fading view at full resolution.
            {2, Color(128, 128, 128, 128), Engine::Point2(160, 96)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Mode);
            SettingsManager::ResolutionMode(c.Mode);
            View(0).ColorTransform(c.Tint);
            std::shared_ptr<Engine::Image> image = Frame();
            ASSERT_EQ(probe.Calls.size(), 1u);
            const Probe::Call& call = probe.Calls[0];
            EXPECT_EQ(call.RenderTargetSize, c.Target);
            EXPECT_EQ(View(0).ViewWidget()->RenderTargetSize(), c.Target);
            // The cameras project onto the target drawn into, which is the device's viewport then.
            Engine::Point2 drawn = c.Target.value_or(Engine::Point2(Width, Height));
            EXPECT_EQ(call.ViewportSize, Vector2(static_cast<float>(drawn.X), static_cast<float>(drawn.Y)));
            EXPECT_EQ(call.DeviceViewport.Width, drawn.X);
            EXPECT_EQ(call.DeviceViewport.Height, drawn.Y);
            EXPECT_EQ(call.BaseProjection, c.Target.has_value());

            // The sky's fog colour fills the view (stretched from the render target); a fading view lets
            // half of what lies beneath show through.
            Color fog = sky->ViewFogColor();
            Color expected = c.Tint.A() == 255 ? fog
                                               : Color((fog.R() + Background.R()) / 2, (fog.G() + Background.G()) / 2,
                                                       (fog.B() + Background.B()) / 2);
            for (Engine::Point2 p :
                 {Engine::Point2(0, 0), Engine::Point2(Width - 1, Height - 1), Engine::Point2(80, 48)})
                EXPECT_TRUE(Near(image->GetPixel(p.X, p.Y), expected, 3)) << p.X << ", " << p.Y;
        }

        // A view without area has no render target.
        SettingsManager::ResolutionMode(0);
        View(0).ColorTransform(Color::White);
        Frame(Vector2(0, 0));
        EXPECT_FALSE(View(0).ViewWidget()->RenderTargetSize());
    }

    TEST_F(WorldViewWidgetGlTest, TheRenderTargetViewportAndScissorComeBackEvenWhenDrawingTheWorldFails)
    {
        Join(Vector3(8, 100, 8));
        SettingsManager::ResolutionMode(0);
        probe.Fail = true;
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::Rectangle scissor(10, 5, 100, 60);
        Engine::GraphicsDevice::ScissorRectangle(scissor);
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(Width, Height));
        EXPECT_THROW(WidgetBase::DrawWidgetsHierarchy(*root), Engine::InvalidOperationException);
        EXPECT_EQ(probe.Calls.size(), 1u);
        EXPECT_EQ(Engine::GraphicsDevice::RenderTarget(), target);
        EXPECT_EQ(Engine::GraphicsDevice::ScissorRectangle(), scissor);
        EXPECT_EQ(Engine::GraphicsDevice::Viewport().Width, viewport.Width);
        EXPECT_EQ(Engine::GraphicsDevice::Viewport().Height, viewport.Height);
        Engine::GraphicsDevice::RenderTarget(nullptr);
    }

    TEST_F(WorldViewWidgetGlTest, TheWorldIsDrawnOnlyWhileThePlayerIsInItAndNothingHidesTheView)
    {
        auto player = Join(Vector3(8, 100, 8));
        Frame();
        EXPECT_EQ(probe.Calls.size(), 1u);

        // What the player holds hides the world.
        Slot* slot = entities[0]->FindComponent<Slot>(true);
        slot->BlocksView(true);
        std::shared_ptr<Engine::Image> image = Frame();
        EXPECT_TRUE(probe.Calls.empty());
        EXPECT_EQ(image->GetPixel(Width / 2, Height / 2), Background);
        slot->BlocksView(false);

        player->ViewGate(false);
        Frame();
        EXPECT_TRUE(probe.Calls.empty());
        player->ViewGate(true);

        Game::PlayerComponent* component = player->PlayerComponent();
        player->PlayerComponent(nullptr);
        Frame();
        EXPECT_TRUE(probe.Calls.empty());
        player->PlayerComponent(component);
        Frame();
        EXPECT_EQ(probe.Calls.size(), 1u);
    }

    TEST_F(WorldViewWidgetGlTest, AWorldViewLivesOnlyInsideAGameView)
    {
        Join(Vector3(8, 100, 8));
        GameViewWidget& view = View(0);
        WorldViewWidget* area = view.ViewWidget();
        EXPECT_EQ(area->Drawing(), drawing);

        // Taken out of its view, or put into anything else: refused, nothing changes.
        EXPECT_THROW(view.Children().Remove(*area), Engine::InvalidOperationException);
        EXPECT_EQ(area->ParentWidget(), &view);
        auto canvas = std::make_shared<CanvasWidget>();
        auto loose = std::make_shared<WorldViewWidget>();
        EXPECT_THROW(canvas->Children().Add(loose), Engine::InvalidOperationException);
        EXPECT_EQ(canvas->Children().Count(), 0);
        EXPECT_EQ(loose->ParentWidget(), nullptr);
        EXPECT_EQ(loose->Drawing(), nullptr);
    }
} // namespace WorldViewWidgetGlTests
