// A generated world end to end: the updater allocates the chunks around a camera, generates, lights
// and meshes them, the renderer draws them, cell changes reach the handlers and the chunk store, and
// the world comes back from its files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/FlatTerrainGenerator.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/PlantGenerationData.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainRenderer.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/TestWorld.h"
#include "tests/game/support/WorldGlTest.h"
#include "tests/support/TempFolder.h"

namespace TerrainWorldGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Width = 192;
        constexpr int Height = 128;
        const Color SkyColor(120, 170, 230, 255);

        bool IsSky(Color c)
        {
            return std::abs(c.R() - SkyColor.R()) <= 2 && std::abs(c.G() - SkyColor.G()) <= 2 &&
                   std::abs(c.B() - SkyColor.B()) <= 2;
        }

        class TerrainWorldGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
                Open();
            }

            void TearDown() override
            {
                Close();
                target->Dispose();
                WorldGlTest::TearDown();
            }

            void Open()
            {
                OpenWorld("data:Worlds/Test");
                subsystem = terrainSubsystem;
                auto* sky = world->FindSubsystem<SkySubsystem>(true);
                sky->SkyLightValue(15);
                sky->VisibilityRange(40.0f);
                sky->ViewFogColor(SkyColor);
                sky->FogYMultiplier(1.0f);
                sky->ViewHazeStart(1000.0f);
                sky->ViewHazeDensity(0.001f);
            }

            void Close() { CloseWorld(); }

            // One frame: the terrain's update, then both its draw orders into the target.
            std::shared_ptr<Engine::Image> Frame(Camera& camera) { return TerrainFrame(camera, target, SkyColor); }

            // Frames until every chunk within the visibility range is complete, then two seconds more so
            // that they have faded in, of which only the last is drawn; the frame count stays bounded.
            std::shared_ptr<Engine::Image> FramesUntilComplete(Camera& camera)
            {
                for (int frame = 0; frame < 5000; ++frame)
                {
                    TerrainStep(camera);
                    if (frame > 0 && AllVisibleChunksComplete(camera))
                    {
                        for (int more = 1; more < 120; ++more)
                            TerrainStep(camera);
                        return Frame(camera);
                    }
                }
                ADD_FAILURE() << "the chunks around the camera never completed";
                return Frame(camera);
            }

            // Every chunk whose centre lies within the visibility range of the camera exists and is complete.
            bool AllVisibleChunksComplete(Camera& camera) const
            {
                Vector3 p = camera.ViewPosition();
                float range = world->FindSubsystem<SkySubsystem>(true)->VisibilityRange();
                for (int cx = -8; cx <= 8; ++cx)
                    for (int cz = -8; cz <= 8; ++cz)
                    {
                        Engine::Point2 c = Terrain::ToChunk(static_cast<int>(p.X), static_cast<int>(p.Z));
                        TerrainChunk* chunk = terrain->ChunkAtCoords(c.X + cx, c.Y + cz);
                        float dx = static_cast<float>((c.X + cx) * 16 + 8) - p.X,
                              dz = static_cast<float>((c.Y + cz) * 16 + 8) - p.Z;
                        if (dx * dx + dz * dz <= range * range && (!chunk || chunk->State < 9))
                            return false;
                    }
                return true;
            }

            static void Save(const Engine::Image& image, const char* name)
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
            }

            std::shared_ptr<Engine::RenderTarget> target;
            TerrainSubsystem* subsystem = nullptr;
        };
    } // namespace

    TEST_F(TerrainWorldGlTest, GeneratedChunksAroundTheCameraAreDrawnWithoutGaps)
    {
        // A place of gentle land: the one, of a coarse grid, whose highest ground within sight is lowest
        // while staying above the sea.
        GameTests::GentleLand land = GameTests::FindGentleLand(*subsystem->ContentGenerator(), -48, 48, -48, 48);
        Engine::Vector2 place(static_cast<float>(land.X + 8), static_cast<float>(land.Z + 8));
        float placeHighest = land.Highest;
        ASSERT_LT(placeHighest, 1000.0f);

        // The camera stands 10 cells above that highest ground, looking ahead and 25 degrees down: the
        // ground in the lower part of the picture lies well within the visibility range.
        float eye = placeHighest + 10.0f;
        Vector3 position(place.X, eye, place.Y);
        GameTests::TestCamera camera(0, position, position + Vector3(0, -0.4663f, 1), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        auto image = FramesUntilComplete(camera);
        Save(*image, "terrain_world.png");

        // The chunks within the visibility range are complete, those within the content distance exist.
        int complete = 0;
        for (TerrainChunk* chunk : *terrain->AllChunks())
        {
            float dx = chunk->Center.X - position.X, dz = chunk->Center.Y - position.Z;
            if (dx * dx + dz * dz <= 40.0f * 40.0f)
            {
                EXPECT_EQ(chunk->State, 9) << chunk->Coords.X << ", " << chunk->Coords.Y;
            }
            complete += chunk->State == 9;
        }
        EXPECT_GE(complete, 21) << "the chunk centres within 40 cells";

        // Sky above the horizon (but for the crowns of the trees that stand taller than the camera),
        // terrain below, and no sky showing through the ground at chunk seams.
        int topSky = 0;
        for (int x = 0; x < Width; x += 8)
            topSky += IsSky(image->GetPixel(x, 2));
        EXPECT_GT(topSky, 0) << "the top row shows sky between the crowns";
        // (The lower corners may look past the range, down a slope; the middle of the lower third lies
        // within it.)
        int skyInGround = 0;
        for (int y = Height * 2 / 3; y < Height; ++y)
            for (int x = Width / 8; x < Width * 7 / 8; ++x)
                skyInGround += IsSky(image->GetPixel(x, y));
        EXPECT_EQ(skyInGround, 0);
        // The ground is lit terrain: not black.
        Color a = image->GetPixel(Width / 4, Height - 4);
        EXPECT_GT(a.R() + a.G() + a.B(), 60);
        EXPECT_GT(TerrainRenderer::ChunksDrawn, 4);
    }

    TEST_F(TerrainWorldGlTest, RaycastCellChangesAndReopeningTheWorld)
    {
        GameTests::TestCamera camera(0, Vector3(8, 110, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        FramesUntilComplete(camera);

        // A ray straight down from the sky finds the surface's top face.
        auto hit = subsystem->Raycast(Vector3(8.5f, 250.0f, 8.5f), Vector3(8.5f, 1.0f, 8.5f), false, true, nullptr);
        ASSERT_TRUE(hit);
        int surface = hit->CellFace.Y;
        EXPECT_EQ(hit->CellFace.Face, 4);
        EXPECT_EQ(hit->CellFace.X, 8);
        EXPECT_EQ(terrain->ReadCellContent(8, surface + 1, 8), 0);
        EXPECT_NE(terrain->ReadCellContent(8, surface, 8), 0);
        EXPECT_FLOAT_EQ(hit->Distance, 250.0f - static_cast<float>(surface + 1));
        // A predicate that refuses every hit walks to the end and finds nothing.
        int asked = 0;
        EXPECT_FALSE(subsystem->Raycast(Vector3(8.5f, 250.0f, 8.5f), Vector3(8.5f, 1.0f, 8.5f), false, true,
                                        [&](int, float) { return ++asked, false; }));
        EXPECT_GT(asked, 1);

        // Destroying the surface cell drops its item at the cell's centre and sends the chunk and its
        // neighbours back to relighting.
        int surfaceValue = terrain->ReadCell(8, surface, 8);
        auto* items = world->FindSubsystem<DroppedItemSubsystem>(true);
        subsystem->DestroyCell(10, 8, surface, 8, 0, false, true);
        EXPECT_EQ(terrain->ReadCellContent(8, surface, 8), 0);
        TerrainChunk* chunk = terrain->ChunkAtCell(8, 8);
        EXPECT_EQ(chunk->State, 5);
        EXPECT_EQ(chunk->ModificationCounter, 1);
        BlockType* block = BlockRegistry::Block(surfaceValue);
        if (block->DropContent != 0)
        {
            ASSERT_FALSE(items->DroppedItems().empty());
            EXPECT_EQ(items->DroppedItems().back()->Position, Vector3(8.5f, static_cast<float>(surface) + 0.5f, 8.5f));
        }
        // A light-only change is no change; placing a block writes it with light 0.
        subsystem->ChangeCell(8, surface, 8, CellValue::Make(0, 9, 0));
        EXPECT_EQ(chunk->ModificationCounter, 1);
        subsystem->ChangeCell(8, surface + 5, 8, CellValue::Make(1, 12, 0));
        EXPECT_EQ(terrain->ReadCell(8, surface + 5, 8), CellValue::Make(1, 0, 0));
        subsystem->ChangeCell(8, 256, 8, 1);
        EXPECT_EQ(chunk->ModificationCounter, 2);

        // The change is relit and meshed again; then the world is saved, closed and opened again.
        FramesUntilComplete(camera);
        EXPECT_GT(terrain->ReadCellLight(8, surface, 8), 0) << "the dug cell lies open to the sky";
        int before = terrain->ReadCell(20, 40, 20);
        (void)world->Save();
        Close();
        Open();
        FramesUntilComplete(camera);
        EXPECT_EQ(terrain->ReadCellContent(8, surface, 8), 0);
        EXPECT_EQ(terrain->ReadCellContent(8, surface + 5, 8), 1);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(20, 40, 20)), CellValue::Content(before));
        EXPECT_TRUE(terrain->ChunkAtCell(8, 8)->IsLoaded);
    }

    namespace
    {
        // Records the events it receives for contents 2 and 3 (dirt and granite).
        class RecordingHandler : public Game::BlockBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {2, 3};
                return contents;
            }
            void OnNeighborBlockChanged(int x, int y, int z, int cx, int cy, int cz) override
            {
                Events.push_back("neighbour " + Text(x, y, z) + " of " + Text(cx, cy, cz));
            }
            void OnBlockModified(int value, int oldValue, int, int, int) override
            {
                Events.push_back("modified " + std::to_string(value) + " from " + std::to_string(oldValue));
            }
            void OnBlockRemoved(int value, int newValue, int, int, int) override
            {
                Events.push_back("removed " + std::to_string(value) + " for " + std::to_string(newValue));
            }
            void OnBlockAdded(int value, int oldValue, int, int, int) override
            {
                Events.push_back("added " + std::to_string(value) + " over " + std::to_string(oldValue));
            }
            void OnItemHarvested(int, int, int, int, Game::BlockDropEntry& drop, int& newValue) override
            {
                Events.push_back("harvested " + std::to_string(drop.Value));
                drop.Count = 0;
                newValue = 3;
            }
            void OnBlockGenerated(int, int, int, int, bool) override { ++Generated; }
            void OnChunkInitialized(Game::TerrainChunk&) override { ++Initialized; }

            static std::string Text(int x, int y, int z)
            {
                return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
            }
            std::vector<std::string> Events;
            int Generated = 0;
            int Initialized = 0;
        };

        std::unique_ptr<Entities::EntityContainer> WorldWithRecorder()
        {
            static bool registered = []
            {
                Game::RegisterGameTypes();
                Entities::EntityTypes::RegisterSubsystem<RecordingHandler>("TerrainWorldTest::RecordingHandler");
                return true;
            }();
            (void)registered;
            std::vector<std::string> names = GameTests::AllWorldSubsystems();
            names.insert(names.end() - 1, "TerrainWorldTest::RecordingHandler");
            return GameTests::BuildWorld(names, "data:Worlds/Recorder");
        }
    } // namespace

    TEST_F(TerrainWorldGlTest, HandlersHearOfChangesAndNeighboursOncePerFrame)
    {
        Close();
        world = WorldWithRecorder();
        subsystem = world->FindSubsystem<TerrainSubsystem>(true);
        terrainSubsystem = subsystem;
        terrain = subsystem->Terrain();
        world->FindSubsystem<SkySubsystem>(true)->VisibilityRange(16.0f);
        auto* recorder = world->FindSubsystem<RecordingHandler>(true);
        GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        FramesUntilComplete(camera);
        EXPECT_GT(recorder->Initialized, 0) << "every handler hears of every initialised chunk";
        EXPECT_GT(recorder->Generated, 0) << "the granite and dirt of new chunks are reported";

        recorder->Events.clear();
        // Dirt to granite and back to dirt with other data, twice at one cell: one neighbour pass.
        subsystem->ChangeCell(4, 250, 4, 2);
        subsystem->ChangeCell(4, 250, 4, CellValue::Make(2, 0, 5));
        subsystem->ChangeCell(4, 250, 4, CellValue::Make(2, 7, 5)); // light only: nothing
        ASSERT_EQ(recorder->Events.size(), 2u);
        EXPECT_EQ(recorder->Events[0], "added 2 over 0");
        EXPECT_EQ(recorder->Events[1], "modified " + std::to_string(CellValue::Make(2, 0, 5)) + " from 2");
        recorder->Events.clear();
        subsystem->Update(0.0f);
        // The cell itself first, then -X, +X, -Y, +Y, -Z, +Z; only the dirt cell itself is a handled
        // content here, the others are air.
        ASSERT_EQ(recorder->Events.size(), 1u);
        EXPECT_EQ(recorder->Events[0], "neighbour 4,250,4 of 4,250,4");
        recorder->Events.clear();
        subsystem->Update(0.0f);
        EXPECT_TRUE(recorder->Events.empty());

        // Harvest: the handler of the drop's content may cancel the drop and change what the cell
        // becomes; the cell change follows.
        auto* items = world->FindSubsystem<DroppedItemSubsystem>(true);
        std::size_t itemsBefore = items->DroppedItems().size();
        subsystem->DestroyCell(10, 4, 250, 4, 0, false, true);
        ASSERT_GE(recorder->Events.size(), 2u);
        EXPECT_EQ(recorder->Events[0], "harvested 2");
        EXPECT_EQ(terrain->ReadCellContent(4, 250, 4), 3);
        EXPECT_EQ(items->DroppedItems().size(), itemsBefore);
    }

    TEST_F(TerrainWorldGlTest, TheUpdaterWorkerCompletesTheChunksAndStopsWhenAsked)
    {
        SettingsManager::TerrainUpdateSwitch(true);
        world->FindSubsystem<SkySubsystem>(true)->VisibilityRange(24.0f);
        GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        bool complete = false;
        for (int frame = 0; frame < 6000 && !complete; ++frame)
        {
            Frame(camera);
            complete = subsystem->Updater()->GetUpdateProgress(0, 24.0f, 64.0f) >= 1.0f;
            if (!complete)
                Engine::Time::Sleep(0.005);
        }
        EXPECT_TRUE(complete);
        EXPECT_EQ(subsystem->Updater()->GetUpdateProgress(5, 24.0f, 64.0f), 0.0f) << "an unknown viewer";
        // Turning the setting off stops the worker at the next update; the main thread goes on alone.
        SettingsManager::TerrainUpdateSwitch(false);
        Frame(camera);
        TerrainChunk* chunk = terrain->ChunkAtCell(8, 8);
        subsystem->ChangeCell(8, 250, 8, 1);
        for (int frame = 0; frame < 200 && chunk->State < 9; ++frame)
            Frame(camera);
        EXPECT_EQ(chunk->State, 9);
    }

    TEST_F(TerrainWorldGlTest, TheWorldsModeAndVersionChooseItsGenerator)
    {
        WorldSettings& settings = *subsystem->GameInfo()->WorldSettings;
        EXPECT_NE(dynamic_cast<TerrainGeneratorD*>(subsystem->ContentGenerator()), nullptr);
        settings.TerrainGenerationMode = TerrainGenerationMode::FlatIsland;
        EXPECT_NE(dynamic_cast<FlatTerrainGenerator*>(TerrainSubsystem::CreateContentGenerator(*subsystem).get()),
                  nullptr);
        settings.TerrainGenerationMode = TerrainGenerationMode::Continent;
        struct Case
        {
            int Format;
            ContentGeneratorKind Kind;
        };
        for (const Case& c : {Case{29, ContentGeneratorKind::A}, Case{30, ContentGeneratorKind::B},
                              Case{31, ContentGeneratorKind::C}, Case{32, ContentGeneratorKind::D}})
        {
            settings.CreationFormatVersion = WorldFormatVersions::Text(c.Format);
            auto generator = TerrainSubsystem::CreateContentGenerator(*subsystem);
            auto* noise = dynamic_cast<NoiseTerrainGenerator*>(generator.get());
            ASSERT_NE(noise, nullptr);
            EXPECT_EQ(noise->Version(), c.Kind) << c.Format;
        }
        settings.CreationFormatVersion = "2.00";
        EXPECT_NE(dynamic_cast<TerrainGeneratorD*>(TerrainSubsystem::CreateContentGenerator(*subsystem).get()),
                  nullptr);
    }

    TEST_F(TerrainWorldGlTest, ALandscapeWithTreesByTheWaterShowsSkyWaterAndFoliage)
    {
        // Draw with the shipped atlas as it is, without the animated copy that the game's draw loop would
        // refresh.
        world->FindSubsystem<AnimatedBlockTextures>(true)->IsDisabled = true;
        // A mild, humid place dense with trees, 12 to 30 cells from the shore, with the sea 30 cells
        // towards -x (the sea side of the first shore line).
        const auto& generator = dynamic_cast<const TerrainGeneratorD&>(*subsystem->ContentGenerator());
        std::optional<Engine::Vector2> place;
        for (int px = -2048; px <= 2048 && !place; px += 16)
            for (int pz = -1024; pz <= 1024 && !place; pz += 16)
            {
                float x = static_cast<float>(px), z = static_cast<float>(pz);
                int t = generator.Temperature(x, z), h = generator.Humidity(x, z);
                float d = generator.ShoreDistance(x, z);
                if (d > 12.0f && d < 30.0f && t >= 6 && t <= 12 && h >= 8 && generator.PatchDensity(x, z) > 0.6f &&
                    generator.ShoreDistance(x - 30.0f, z) < -4.0f && generator.SurfaceHeight(x, z) < 75.0f)
                    place = Engine::Vector2(x + 8.0f, z + 8.0f);
            }
        ASSERT_TRUE(place);
        float eye = generator.SurfaceHeight(place->X, place->Y) + 12.0f;
        Vector3 position(place->X + 6.0f, eye, place->Y);
        GameTests::TestCamera camera(0, position, position + Vector3(-1, -0.35f, 0), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        auto image = FramesUntilComplete(camera);
        Save(*image, "terrain_trees_water.png");

        // The world around the camera holds leaves and water.
        int leafCells = 0, waterCells = 0;
        std::set<int> leafContents;
        for (int kind = 0; kind < 6; ++kind)
            leafContents.insert(Game::CellValue::Content(PlantGenerationData::LeafValue(kind)));
        for (TerrainChunk* chunk : *terrain->AllChunks())
            if (chunk->State == 9)
                for (int value : chunk->Cells)
                {
                    leafCells += leafContents.count(Game::CellValue::Content(value)) > 0;
                    waterCells += Game::CellValue::Content(value) == 18;
                }
        EXPECT_GT(leafCells, 100);
        EXPECT_GT(waterCells, 100);

        // Sky in the top rows, water (blue to blue-green as its climate colours it, not the sky's colour)
        // and foliage (green) below.
        int sky = 0, water = 0, green = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                Color c = image->GetPixel(x, y);
                if (IsSky(c))
                    sky += y < Height / 4;
                else if (c.B() > c.R() + 20 && c.B() + 24 >= c.G())
                    ++water;
                else if (c.G() > c.R() + 12 && c.G() > c.B() + 12)
                    ++green;
            }
        EXPECT_GT(sky, Width);
        EXPECT_GT(water, 100);
        EXPECT_GT(green, 200);
    }

    TEST_F(TerrainWorldGlTest, ATreeStandingByAChunkEdgeIsWholeOnBothSides)
    {
        world->FindSubsystem<AnimatedBlockTextures>(true)->IsDisabled = true;
        world->FindSubsystem<SkySubsystem>(true)->VisibilityRange(24.0f);
        // A tree of the world, near the origin, whose crown reaches at least six cells across the +x
        // edge of its chunk (found on chunks made apart from the terrain).
        const ContentGenerator& generator = *subsystem->ContentGenerator();
        std::optional<BrushPaint> tree;
        for (int n = 0; n < 400 && !tree; ++n)
        {
            int cx = n % 20 - 10, cz = n / 20 - 10;
            TerrainChunk probe(nullptr, cx, cz);
            generator.GenerateChunkPass1(probe);
            generator.GenerateChunkPass2(probe);
            generator.GenerateChunkPass3(probe);
            generator.GenerateChunkPass4(probe);
            for (const BrushPaint& paint : probe.BrushPaints)
            {
                int across = 0;
                for (const TerrainBrush::Cell& cell : *paint.Brush->Cells())
                    across += (paint.Position.X + cell.X) >> 4 == cx + 1;
                if (across >= 6)
                {
                    tree = paint;
                    break;
                }
            }
        }
        ASSERT_TRUE(tree);

        // Seen from the side, 14 cells towards -z, with the edge in the middle of the picture.
        Vector3 base(static_cast<float>(tree->Position.X), static_cast<float>(tree->Position.Y),
                     static_cast<float>(tree->Position.Z));
        float edge = static_cast<float>(((tree->Position.X >> 4) + 1) * 16);
        Vector3 target(edge, base.Y + 4.0f, base.Z + 0.5f);
        Vector3 position = target + Vector3(0.0f, 3.0f, -14.0f);
        GameTests::TestCamera camera(0, position, target, Vector3(0, 1, 0), 1.0f, static_cast<float>(Width) / Height);
        auto image = FramesUntilComplete(camera);
        Save(*image, "terrain_tree_edge.png");

        // The cells of the tree are there on both sides of the edge (but for the few that a crown
        // painted later may cover).
        int beyond = 0, wholeBeyond = 0, inside = 0, wholeInside = 0;
        for (const TerrainBrush::Cell& cell : *tree->Brush->Cells())
        {
            int x = tree->Position.X + cell.X, y = tree->Position.Y + cell.Y, z = tree->Position.Z + cell.Z;
            bool same = terrain->ReadCell(x, y, z) == CellValue::WithLight(cell.Value, terrain->ReadCellLight(x, y, z));
            if (x >> 4 == tree->Position.X >> 4)
                ++inside, wholeInside += same;
            else
                ++beyond, wholeBeyond += same;
        }
        EXPECT_GE(beyond, 6);
        EXPECT_GE(wholeInside * 10, inside * 9) << wholeInside << " of " << inside << " inside its chunk";
        EXPECT_GE(wholeBeyond * 10, beyond * 9) << wholeBeyond << " of " << beyond << " beyond the chunk's edge";
    }
} // namespace TerrainWorldGlTests
