// The compact chunk geometry (cube faces merged into runs, the still water's tops among them, crossed
// sprites once in a two-sided group) against the face-per-cell geometry it replaces, in four fixed
// scenes of a generated world at a still midday without weather: the benchmark's spawn view (over the
// sea, whose transparent triangles must fall to under a third), a forest, a cave mouth and a slope of
// tall grass. Each scene is drawn whole (sky, terrain, water) with the face-per-cell geometry, then with
// the compact one, then with the face-per-cell one again; the compact frame may differ from the first
// by more than 2 % of full scale in a channel in at most 0.5 % of the pixels beyond those where the two
// face-per-cell frames differ, and its PSNR over the pixels where those two agree must be at least
// 40 dB.
// The crossed sprites of the compact geometry cover only their tiles' texels that can show; drawn with
// whole quads instead, every scene must come out the same but for the odd silhouette pixel of a sprite
// so far off or seen so nearly edge-on that the atlas's small mipmap levels draw it (at most 0.05 % of
// the pixels; the terrain samples the nearest level, and those blocks reach past the trimmed quad).
// The compact geometry also leaves out the faces between leaves of two kinds, as between two cells of
// one kind: against the compact geometry that keeps them, every scene must keep to the same tolerance,
// with no more triangles. A leaf dug out in the game shows the faces of the other leaves behind it.
// Far off, each crossed sprite shows only its quad that faces the eye more: against both quads
// everywhere, every scene keeps to the same tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/PlantGenerationData.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/AtlasTileTrims.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainRenderer.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/view/DrawSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/ImageDifference.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace CompactGeometryPictureGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Width = 480;
        constexpr int Height = 270;
        constexpr float Range = 64.0f;

        class CompactGeometryPictureGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                savedVisibilityRange = SettingsManager::VisibilityRange();
                savedSkyMode = SettingsManager::SkyRenderingMode();
                SettingsManager::VisibilityRange(static_cast<int>(Range));
                SettingsManager::SkyRenderingMode(0);
                // The benchmark's world: a new one of the seed "bench" with the default options.
                WorldSettings settings;
                settings.Seed = "bench";
                settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
                settings.ResetOptions(nullptr);
                auto info = std::make_shared<Entities::ValueTree>();
                settings.Save(*info, false);
                Entities::ValueTree overrides;
                overrides.SetValue("WorldInfoSubsystem", info);
                OpenWorld("data:Worlds/CompactPictures", &overrides);
                sky = world->FindSubsystem<SkySubsystem>(true);
                drawing = world->FindSubsystem<DrawSubsystem>(true);
                // The shipped atlas as it is: the animated copy would move with the clock.
                world->FindSubsystem<AnimatedBlockTextures>(true)->IsDisabled = true;
                world->FindSubsystem<WorldInfoSubsystem>(true)->TotalGameTime(0.0);
                world->FindSubsystem<TimeOfDaySubsystem>(true)->TimeOfDayOffset(0.5 - 0.3);
                target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth24Stencil8);
            }

            void TearDown() override
            {
                ChunkGeometryPass::CompactAllowed = true;
                ChunkGeometryPass::TrimsAllowed = true;
                ChunkGeometryPass::JoinedLeavesAllowed = true;
                TerrainRenderer::LeaveOutHiddenSlices = true;
                TerrainRenderer::SingleQuadSpritesFrom = TerrainRenderer::DefaultSingleQuadSpritesFrom;
                CloseWorld();
                target->Dispose();
                SettingsManager::VisibilityRange(savedVisibilityRange);
                SettingsManager::SkyRenderingMode(savedSkyMode);
                WorldGlTest::TearDown();
            }

            // One frame of the world as a view draws it: the terrain's update, then every drawable; the
            // picture is read back when asked for. A frame that is not drawn does all the same but the
            // drawing itself: the terrain's preparation for the view, which sets where the updater
            // works, builds the chunks nearest the view, hands new geometry to its buffers and moves
            // the fade-in along.
            std::shared_ptr<Engine::Image> Frame(Camera& camera, bool readBack, float duration = 1.0f / 60.0f,
                                                 bool drawn = true)
            {
                ++Engine::Time::FrameIndex;
                Engine::Time::FrameDuration = duration;
                sky->Update(0.0f);
                terrainSubsystem->Update(0.016f);
                camera.PrepareForDrawing(std::nullopt);
                if (!drawn)
                {
                    terrainSubsystem->Updater()->PrepareForDrawing(camera);
                    terrainSubsystem->Renderer()->PrepareForDrawing(camera);
                    return nullptr;
                }
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Color(255, 0, 255, 255), 1.0f, 0);
                drawing->Draw(camera);
                std::shared_ptr<Engine::Image> image = readBack ? target->GetImage() : nullptr;
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            bool ChunksInRangeComplete(const Vector3& p) const
            {
                Engine::Point2 c =
                    Terrain::ToChunk(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Z)));
                for (int cx = -5; cx <= 5; ++cx)
                    for (int cz = -5; cz <= 5; ++cz)
                    {
                        TerrainChunk* chunk = terrain->ChunkAtCoords(c.X + cx, c.Y + cz);
                        float dx = static_cast<float>((c.X + cx) * 16 + 8) - p.X;
                        float dz = static_cast<float>((c.Y + cz) * 16 + 8) - p.Z;
                        if (dx * dx + dz * dz <= Range * Range && (!chunk || chunk->State < 9))
                            return false;
                    }
                return true;
            }

            // Whether every chunk the view has started to fade in is fully shown (the renderer marks one
            // fully shown with the largest float, and one out of its range with 0).
            bool ChunksFadedIn() const
            {
                for (TerrainChunk* chunk : *terrain->AllChunks())
                {
                    float fade = chunk->FadeByView[0];
                    if (fade != 0.0f && fade != std::numeric_limits<float>::max())
                        return false;
                }
                return true;
            }

            // The scene drawn with the geometry of the given kind: frames until every chunk in range has
            // been built that way (the updater rebuilds them when the kind changes), then until all have
            // faded in (at most 2.5 s, in which the fade front passes the whole range), and the one after
            // that, which is the only one drawn and is returned.
            std::shared_ptr<Engine::Image> Draw(Camera& camera, bool compact)
            {
                ChunkGeometryPass::CompactAllowed = compact;
                for (int frame = 0; frame < 6000; ++frame)
                {
                    Frame(camera, false, 1.0f / 60.0f, false);
                    if (frame > 2 && ChunksInRangeComplete(camera.ViewPosition()))
                    {
                        // The fade is waited out in frames of a tenth of a second, the game clock's longest
                        // step: a sixth of the frames for the same 2.5 s.
                        for (int more = 1; more < 25 && !ChunksFadedIn(); ++more)
                            Frame(camera, false, 0.1f, false);
                        return Frame(camera, true);
                    }
                }
                ADD_FAILURE() << "the chunks around the camera never completed";
                return nullptr;
            }

            // The area of the cut-out triangles of every chunk, in square cells.
            double CutOutArea() const
            {
                double area = 0.0;
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    for (const auto& slice : chunk->Geometry->Slices)
                    {
                        const TerrainGeometrySubset& subset = *slice->SubsetAlphaTest;
                        const auto& v = *subset.Vertices;
                        const auto& ix = *subset.Indices;
                        for (int i = 0; i + 2 < ix.Count(); i += 3)
                        {
                            const TerrainVertex& a = v[ix[i]];
                            const TerrainVertex& b = v[ix[i + 1]];
                            const TerrainVertex& c = v[ix[i + 2]];
                            const Vector3 ab(b.X - a.X, b.Y - a.Y, b.Z - a.Z), ac(c.X - a.X, c.Y - a.Y, c.Z - a.Z);
                            area += 0.5 * static_cast<double>(Vector3::Cross(ab, ac).Length());
                        }
                    }
                return area;
            }

            // The triangles of the transparent subsets of every chunk (water, ice, glass).
            int TransparentTriangles() const
            {
                int triangles = 0;
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    for (const auto& slice : chunk->Geometry->Slices)
                        triangles += slice->SubsetTransparent->Indices->Count() / 3;
                return triangles;
            }

            static void Save(const Engine::Image& image, const std::string& name)
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
            }

            // The pixels where the two frames differ at all.
            static int PixelsThatDiffer(const Engine::Image& a, const Engine::Image& b)
            {
                int changed = 0;
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x)
                        changed += GameTests::ChannelDistance(a.GetPixel(x, y), b.GetPixel(x, y)) > 0;
                return changed;
            }

            // The scene both ways, compared; the three frames are saved as NAME_cell.png, NAME_compact.png
            // and NAME_cell_again.png. Returns the compact frame.
            std::shared_ptr<Engine::Image> CheckScene(const std::string& name, const Vector3& eye,
                                                      const Vector3& target)
            {
                GameTests::TestCamera camera(0, eye, target, Vector3(0, 1, 0), 1.0f,
                                             static_cast<float>(Width) / static_cast<float>(Height));
                auto before = Draw(camera, false);
                int trianglesBefore = TerrainRenderer::ChunkTrianglesDrawn;
                TransparentPerCell = TransparentTriangles();
                auto compact = Draw(camera, true);
                int trianglesCompact = TerrainRenderer::ChunkTrianglesDrawn;
                TransparentCompact = TransparentTriangles();
                const double trimmedArea = CutOutArea();
                // The same with the crossed sprites' whole quads.
                ChunkGeometryPass::TrimsAllowed = false;
                auto whole = Draw(camera, true);
                const double wholeArea = CutOutArea();
                ChunkGeometryPass::TrimsAllowed = true;
                // The same geometry with every slice in the frustum drawn: leaving out the slices that no
                // ray from the eye reaches must not change a single pixel.
                TerrainRenderer::LeaveOutHiddenSlices = false;
                auto unwalked = Draw(camera, true);
                int trianglesUnwalked = TerrainRenderer::ChunkTrianglesDrawn;
                TerrainRenderer::LeaveOutHiddenSlices = true;
                // The same with the faces between leaves of two kinds kept (the still scene draws the
                // same frame again, as the face-per-cell frames show, so that one frame serves as both
                // references).
                ChunkGeometryPass::JoinedLeavesAllowed = false;
                auto apart = Draw(camera, true);
                int trianglesApart = TerrainRenderer::ChunkTrianglesDrawn;
                ChunkGeometryPass::JoinedLeavesAllowed = true;
                // The crossed sprites far off with one quad each, from the game's distance on, against
                // both quads everywhere.
                TerrainRenderer::SingleQuadSpritesFrom = TerrainRenderer::DefaultSingleQuadSpritesFrom;
                auto single = Draw(camera, true);
                int trianglesSingle = TerrainRenderer::ChunkTrianglesDrawn;
                TerrainRenderer::SingleQuadSpritesFrom = std::numeric_limits<float>::infinity();
                auto bothQuads = Draw(camera, true);
                int trianglesBothQuads = TerrainRenderer::ChunkTrianglesDrawn;
                TerrainRenderer::SingleQuadSpritesFrom = TerrainRenderer::DefaultSingleQuadSpritesFrom;
                auto again = Draw(camera, false);
                if (!before || !compact || !whole || !unwalked || !apart || !single || !bothQuads || !again)
                    return nullptr;
                {
                    GameTests::PictureDifference d = GameTests::ComparePictures(*bothQuads, *single, *bothQuads);
                    const int changed = PixelsThatDiffer(*single, *bothQuads);
                    Save(*bothQuads, name + "_both_quad_sprites.png");
                    std::printf("%s: crossed sprites with one quad from %.0f cells: %.3f %% of the pixels changed (%d "
                                "differ at all), PSNR %.2f dB; terrain triangles %d with both quads everywhere, %d "
                                "with one\n",
                                name.c_str(), TerrainRenderer::DefaultSingleQuadSpritesFrom, 100.0 * d.ChangedShare,
                                changed, d.StablePsnr, trianglesBothQuads, trianglesSingle);
                    EXPECT_LE(d.ChangedShare, 0.005) << name;
                    EXPECT_GE(d.StablePsnr, 40.0) << name;
                    EXPECT_LE(trianglesSingle, trianglesBothQuads) << name;
                    SingleQuadTrianglesSaved += trianglesBothQuads - trianglesSingle;
                }
                {
                    GameTests::PictureDifference d = GameTests::ComparePictures(*apart, *compact, *apart);
                    const int changed = PixelsThatDiffer(*compact, *apart);
                    Save(*apart, name + "_leaves_apart.png");
                    std::printf("%s: leaves of two kinds joined: %.3f %% of the pixels changed (%d differ at all), "
                                "PSNR %.2f dB; terrain triangles %d with their faces between, %d "
                                "without\n",
                                name.c_str(), 100.0 * d.ChangedShare, changed, d.StablePsnr, trianglesApart,
                                trianglesCompact);
                    EXPECT_LE(d.ChangedShare, 0.005) << name;
                    EXPECT_GE(d.StablePsnr, 40.0) << name;
                    EXPECT_LE(trianglesCompact, trianglesApart) << name;
                }
                const int trimChanged = PixelsThatDiffer(*compact, *whole);
                if (trimChanged > 0)
                    Save(*whole, name + "_whole_sprites.png");
                std::printf("%s: cut-out area %.1f square cells with the sprites trimmed to their texels, %.1f with "
                            "whole quads; %d pixels differ\n",
                            name.c_str(), trimmedArea, wholeArea, trimChanged);
                EXPECT_LE(trimChanged, Width * Height / 2000) << name;
                EXPECT_LE(trimmedArea, wholeArea) << name;
                const int walkChanged = PixelsThatDiffer(*compact, *unwalked);
                if (walkChanged > 0)
                    Save(*unwalked, name + "_all_slices.png");
                std::printf("%s: %d terrain triangles with every slice in the frustum, %d without those no ray "
                            "reaches; %d pixels differ\n",
                            name.c_str(), trianglesUnwalked, trianglesCompact, walkChanged);
                EXPECT_EQ(walkChanged, 0) << name;
                EXPECT_LE(trianglesCompact, trianglesUnwalked) << name;
                Save(*before, name + "_cell.png");
                Save(*compact, name + "_compact.png");
                Save(*again, name + "_cell_again.png");
                // The changed pixels in red over the first frame, dimmed.
                Engine::Image marked = *before;
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x)
                    {
                        Color c = before->GetPixel(x, y);
                        bool changed = GameTests::ChannelDistance(compact->GetPixel(x, y), c) > 5;
                        marked.SetPixel(x, y,
                                        changed ? Color(255, 0, 0, 255) : Color(c.R() / 3, c.G() / 3, c.B() / 3, 255));
                    }
                Save(marked, name + "_changed.png");
                GameTests::PictureDifference d = GameTests::ComparePictures(*before, *compact, *again);
                std::printf("%s: %.3f %% of the pixels changed, %d unstable, PSNR %.2f dB over the stable ones; "
                            "terrain triangles %d with a face per cell face, %d compact; transparent triangles "
                            "of the chunks %d and %d\n",
                            name.c_str(), 100.0 * d.ChangedShare, d.Unstable, d.StablePsnr, trianglesBefore,
                            trianglesCompact, TransparentPerCell, TransparentCompact);
                // Still, without weather or moving textures, the two face-per-cell frames are one picture:
                // a rebuild back to a face per cell leaves nothing of the compact build behind.
                EXPECT_EQ(d.Unstable, 0) << name;
                EXPECT_LE(d.ChangedShare, 0.005) << name;
                EXPECT_GE(d.StablePsnr, 40.0) << name;
                // The compact geometry is smaller, and the scene is one the checks can see into.
                EXPECT_LT(trianglesCompact, trianglesBefore) << name;
                EXPECT_LE(TransparentCompact, TransparentPerCell) << name;
                return compact;
            }

            // The triangles the sprites' single quads left out, over the scenes checked.
            int SingleQuadTrianglesSaved = 0;
            // The transparent triangles of the chunks of the last scene, a face per cell face and compact.
            int TransparentPerCell = 0;
            int TransparentCompact = 0;
            SkySubsystem* sky = nullptr;
            DrawSubsystem* drawing = nullptr;
            std::shared_ptr<Engine::RenderTarget> target;
            int savedVisibilityRange = 0;
            int savedSkyMode = 0;
        };
    } // namespace

    TEST_F(CompactGeometryPictureGlTest, MergedFacesKeepTheSpawnViewAForestACaveMouthAndTallGrassWithinTheTolerance)
    {
        // The world's atlas keeps its image, from which the sprites are trimmed: the tall grass's tile
        // among them.
        const auto& atlas = world->FindSubsystem<BlocksTextureSubsystem>(true)->AtlasTexture();
        ASSERT_TRUE(atlas && atlas->Tag);
        const AtlasTileTrims trims(*std::static_pointer_cast<const Engine::Image>(atlas->Tag));
        const AtlasTileTrims::Trim& grassTile = trims.Tile(85);
        EXPECT_LT(grassTile.Right - grassTile.Left, 1.0f);
        EXPECT_LT(grassTile.Top - grassTile.Bottom, 1.0f);

        // The benchmark's spawn view: the new world's first player at its spawn point, looking along +X
        // over the sea and a snowy shore.
        Vector3 spawn(-121.5f, 66.585f, -91.5f);
        CheckScene("compact_spawn", spawn, spawn + Vector3(1, 0, 0));
        // Most of its transparent faces are the still sea's tops, merged in runs along z.
        EXPECT_LT(3 * TransparentCompact, TransparentPerCell);

        // A cave mouth in a grassy hillside near the spawn, seen from the slope below it.
        CheckScene("compact_cave", Vector3(-139.5f, 83.0f, -44.5f), Vector3(-126.0f, 79.5f, -44.5f));

        // The first chunk on a grid around the spawn whose own cells, generated apart, hold at least
        // the given number of cells of the given contents; its origin.
        const ContentGenerator& generator = *terrainSubsystem->ContentGenerator();
        // Each chunk's cells are generated once for both searches, which walk the same grid.
        std::map<std::pair<int, int>, std::array<int, CellValue::ContentMask + 1>> generated;
        auto findChunk =
            [&generator, &generated](const std::array<bool, CellValue::ContentMask + 1>& contents, int least)
        {
            for (int r = 0; r <= 24; ++r)
                for (int i = -r; i <= r; ++i)
                    for (Engine::Point2 c :
                         {Engine::Point2(i, -r), Engine::Point2(i, r), Engine::Point2(-r, i), Engine::Point2(r, i)})
                    {
                        const Engine::Point2 coords(c.X * 4 - 8, c.Y * 4 - 6);
                        auto [at, fresh] = generated.try_emplace({coords.X, coords.Y});
                        if (fresh)
                        {
                            Terrain scratch;
                            TerrainChunk* chunk = scratch.AllocateChunk(coords.X, coords.Y);
                            generator.GenerateChunkPass1(*chunk);
                            generator.GenerateChunkPass2(*chunk);
                            generator.GenerateChunkPass3(*chunk);
                            generator.GenerateChunkPass4(*chunk);
                            at->second.fill(0);
                            for (int value : chunk->Cells)
                                ++at->second[static_cast<std::size_t>(CellValue::Content(value))];
                        }
                        int count = 0;
                        for (std::size_t content = 0; content < contents.size(); ++content)
                            count += contents[content] ? at->second[content] : 0;
                        if (count >= least)
                            return std::optional<Engine::Point2>(Engine::Point2(coords.X * 16, coords.Y * 16));
                    }
            return std::optional<Engine::Point2>();
        };

        // A forest: the first such chunk holding 400 leaves or more, seen from 22 cells to its -X side,
        // 10 cells above the ground there.
        std::array<bool, CellValue::ContentMask + 1> leaves{};
        for (int kind = 0; kind < 6; ++kind)
            leaves[static_cast<std::size_t>(CellValue::Content(PlantGenerationData::LeafValue(kind)))] = true;
        std::optional<Engine::Point2> found = findChunk(leaves, 400);
        ASSERT_TRUE(found);
        const float cx = static_cast<float>(found->X) + 8.0f, cz = static_cast<float>(found->Y) + 8.0f;
        const float ground = generator.SurfaceHeight(cx - 22.0f, cz);
        Vector3 forest(cx - 22.0f, ground + 10.0f, cz);
        CheckScene("compact_forest", forest, Vector3(cx, ground + 6.0f, cz));

        // A slope of tall grass, for the crossed sprites, drawn from both sides: the first such chunk
        // holding 40 tall grass plants or more, its middle seen from 8 cells to its -X side, 4 cells
        // above the ground there or at the middle, whichever is higher.
        std::array<bool, CellValue::ContentMask + 1> grass{};
        grass[static_cast<std::size_t>(Contents::TallGrass)] = true;
        std::optional<Engine::Point2> grassChunk = findChunk(grass, 40);
        ASSERT_TRUE(grassChunk);
        const float mx = static_cast<float>(grassChunk->X) + 8.0f, mz = static_cast<float>(grassChunk->Y) + 8.0f;
        const float grassGround = generator.SurfaceHeight(mx, mz);
        const float eyeGround = std::max(grassGround, generator.SurfaceHeight(mx - 8.0f, mz));
        CheckScene("compact_grass", Vector3(mx - 8.0f, eyeGround + 4.0f, mz), Vector3(mx, grassGround + 0.5f, mz));
        // Some scene has sprites far enough off to be drawn with one quad.
        EXPECT_GT(SingleQuadTrianglesSaved, 0);
    }
} // namespace CompactGeometryPictureGlTests

namespace CompactGeometryPictureGlTests
{
    TEST_F(CompactGeometryPictureGlTest, TheSpritesFollowTheAtlasInUse)
    {
        // The spawn view, whose meadow holds tall grass and flowers.
        Vector3 spawn(-121.5f, 66.585f, -91.5f);
        GameTests::TestCamera camera(0, spawn, spawn + Vector3(1, 0, 0), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / static_cast<float>(Height));
        ASSERT_TRUE(Draw(camera, true));
        const double shipped = CutOutArea();

        // An atlas of the same tiles with every texel opaque, as a texture pack could have it: every
        // sprite comes back whole.
        auto* blocksTexture = world->FindSubsystem<BlocksTextureSubsystem>(true);
        const std::shared_ptr<Engine::Texture> original = blocksTexture->AtlasTexture();
        auto opaque = std::make_shared<Engine::Image>(*std::static_pointer_cast<const Engine::Image>(original->Tag));
        for (Color& c : opaque->Pixels)
            c.A(255);
        auto packTexture = Engine::Texture::FromImage(opaque, 1);
        packTexture->Tag = opaque;
        blocksTexture->AtlasTexture(packTexture);
        ASSERT_TRUE(Draw(camera, true));
        const double whole = CutOutArea();
        ChunkGeometryPass::TrimsAllowed = false;
        ASSERT_TRUE(Draw(camera, true));
        EXPECT_DOUBLE_EQ(whole, CutOutArea());
        ChunkGeometryPass::TrimsAllowed = true;

        // The shipped atlas again: trimmed as before.
        blocksTexture->AtlasTexture(original);
        ASSERT_TRUE(Draw(camera, true));
        EXPECT_DOUBLE_EQ(shipped, CutOutArea());
        EXPECT_LT(shipped, whole);
        packTexture->Dispose();
    }
} // namespace CompactGeometryPictureGlTests

namespace CompactGeometryPictureGlTests
{
    TEST_F(CompactGeometryPictureGlTest, ALeafDugOutShowsTheLeavesOfAnotherKindBehindIt)
    {
        // Two green leaves of two kinds set side by side across the +X edge of a chunk, in the air over
        // the spawn's shore in front of the view: the faces between them are left out, and digging the
        // second out shows the first one's face towards it.
        const int first = PlantGenerationData::LeafValue(0), second = PlantGenerationData::LeafValue(1);
        ASSERT_NE(CellValue::Content(first), CellValue::Content(second));
        for (int value : {first, second})
        {
            const auto* seasonal = dynamic_cast<const SeasonalTintedCubeBlock*>(BlockRegistry::Block(value));
            ASSERT_TRUE(!seasonal || !seasonal->IsBare(value)) << "green leaves";
        }
        const Vector3 spawn(-121.5f, 66.585f, -91.5f);
        const int z = static_cast<int>(std::floor(spawn.Z));
        const int x = Terrain::ToChunk(static_cast<int>(std::floor(spawn.X)) + 12, z).X * 16 + 15;
        const int y = 80;
        GameTests::TestCamera camera(0, Vector3(static_cast<float>(x) - 6.0f, 84.0f, spawn.Z),
                                     Vector3(static_cast<float>(x) + 1.0f, 80.5f, spawn.Z), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / static_cast<float>(Height));
        ASSERT_TRUE(Draw(camera, true));
        for (int cx : {x - 1, x, x + 1, x + 2})
            ASSERT_EQ(CellValue::Content(terrain->ReadCell(cx, y, z)), Contents::Air) << cx << " is open sky";
        terrainSubsystem->ChangeCell(x, y, z, first);
        terrainSubsystem->ChangeCell(x + 1, y, z, second);
        ASSERT_TRUE(Draw(camera, true));
        ASSERT_NE(terrain->ChunkAtCell(x, z), terrain->ChunkAtCell(x + 1, z)) << "the pair crosses a chunk's edge";
        // The cut-out faces of the first cell's chunk in the plane between the two cells.
        auto faces = [&]
        {
            const TerrainChunk* chunk = terrain->ChunkAtCell(x, z);
            const TerrainGeometrySubset& subset =
                *chunk->Geometry->Slices[static_cast<std::size_t>(y / 16)]->SubsetAlphaTest;
            int triangles = 0;
            for (int i = 0; i + 2 < subset.Indices->Count(); i += 3)
            {
                bool in = true;
                for (int k = 0; k < 3; ++k)
                {
                    const TerrainVertex& v = (*subset.Vertices)[(*subset.Indices)[i + k]];
                    const float vx = v.X, vz = v.Z;
                    in = in && vx == static_cast<float>(x + 1) && v.Y >= static_cast<float>(y) &&
                         v.Y <= static_cast<float>(y + 1) && vz >= static_cast<float>(z) &&
                         vz <= static_cast<float>(z + 1);
                }
                triangles += in ? 1 : 0;
            }
            return triangles / 2;
        };
        EXPECT_EQ(faces(), 0);
        terrainSubsystem->ChangeCell(x + 1, y, z, CellValue::Make(Contents::Air, 0, 0));
        ASSERT_TRUE(Draw(camera, true));
        EXPECT_EQ(faces(), 1);
    }
} // namespace CompactGeometryPictureGlTests
