#include "game/terrain/TerrainRenderer.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/support/ShippedAtlas.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace TerrainRendererGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 128;
        constexpr int TilePixels = 4;
        constexpr float FullyShown = std::numeric_limits<float>::max();
        // What the target is cleared to: what shows where nothing is drawn.
        const Color Background(20, 40, 60, 255);

        // Atlas tiles of the tests.
        enum Tile
        {
            RedTile = 0,
            GreenTile = 1,
            // Left half opaque white, right half fully transparent.
            CutOutTile = 2,
            // Blue at half opacity, premultiplied.
            GlassTile = 3,
            WhiteTile = 4,
        };

        std::shared_ptr<Engine::Texture> MakeAtlas()
        {
            auto image = std::make_shared<Engine::Image>(16 * TilePixels, 16 * TilePixels, Color(255, 0, 255, 255));
            auto paint = [&](int slot, auto colorAt)
            {
                for (int y = 0; y < TilePixels; ++y)
                    for (int x = 0; x < TilePixels; ++x)
                        image->SetPixel(slot % 16 * TilePixels + x, slot / 16 * TilePixels + y, colorAt(x, y));
            };
            paint(RedTile, [](int, int) { return Color(255, 0, 0, 255); });
            paint(GreenTile, [](int, int) { return Color(0, 255, 0, 255); });
            paint(CutOutTile,
                  [](int x, int) { return x < TilePixels / 2 ? Color(255, 255, 255, 255) : Color(0, 0, 0, 0); });
            paint(GlassTile, [](int, int) { return Color(0, 0, 128, 128); });
            paint(WhiteTile, [](int, int) { return Color(255, 255, 255, 255); });
            return Engine::Texture::FromImage(image, 1);
        }

        std::int16_t AtlasCoordinate(float tileUnits)
        {
            return static_cast<std::int16_t>(tileUnits / 16.0f * 32767.0f);
        }

        // Appends a quad of four corners (in the order given, clockwise as seen from its front) showing
        // the whole tile.
        void AddQuad(TerrainGeometrySubset& subset, const Vector3 (&corners)[4], int tile,
                     std::uint32_t color = 0xFFFFFFFFu)
        {
            const float inset = 0.001f;
            float u0 = static_cast<float>(tile % 16) + inset, u1 = static_cast<float>(tile % 16) + 1.0f - inset;
            float v0 = static_cast<float>(tile / 16) + inset, v1 = static_cast<float>(tile / 16) + 1.0f - inset;
            const float us[4] = {u0, u1, u1, u0};
            const float vs[4] = {v0, v0, v1, v1};
            auto base = static_cast<std::uint16_t>(subset.Vertices->Count());
            for (int i = 0; i < 4; ++i)
                subset.Vertices->Add(TerrainVertex{corners[i].X, corners[i].Y, corners[i].Z, AtlasCoordinate(us[i]),
                                                   AtlasCoordinate(vs[i]), color});
            for (int i : {0, 1, 2, 0, 2, 3})
                subset.Indices->Add(static_cast<std::uint16_t>(base + i));
        }

        // A face looking up at height y over [x0, x1] x [z0, z1]; clockwise seen from above.
        void AddTop(TerrainGeometrySubset& subset, float x0, float z0, float x1, float z1, float y, int tile)
        {
            AddQuad(subset, {Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x0, y, z1)}, tile);
        }

        // A shade of white for a face's vertex colour.
        std::uint32_t Grey(int level)
        {
            auto l = static_cast<std::uint32_t>(level);
            return l | l << 8 | l << 16 | 0xFF000000u;
        }

        // The face of the unit cube at (x, y, z) looking along face f (0 +Z, 1 +X, 2 -Z, 3 -X, 4 +Y,
        // 5 -Y), corners clockwise as seen from outside, into the slice's subset of that face.
        void AddCubeFace(TerrainGeometry& slice, int x, int y, int z, int face, int tile, std::uint32_t color)
        {
            float x0 = static_cast<float>(x), y0 = static_cast<float>(y), z0 = static_cast<float>(z);
            float x1 = x0 + 1, y1 = y0 + 1, z1 = z0 + 1;
            const Vector3 faces[6][4] = {
                {Vector3(x0, y1, z1), Vector3(x1, y1, z1), Vector3(x1, y0, z1), Vector3(x0, y0, z1)},
                {Vector3(x1, y1, z1), Vector3(x1, y1, z0), Vector3(x1, y0, z0), Vector3(x1, y0, z1)},
                {Vector3(x1, y1, z0), Vector3(x0, y1, z0), Vector3(x0, y0, z0), Vector3(x1, y0, z0)},
                {Vector3(x0, y1, z0), Vector3(x0, y1, z1), Vector3(x0, y0, z1), Vector3(x0, y0, z0)},
                {Vector3(x0, y1, z0), Vector3(x1, y1, z0), Vector3(x1, y1, z1), Vector3(x0, y1, z1)},
                {Vector3(x0, y0, z1), Vector3(x1, y0, z1), Vector3(x1, y0, z0), Vector3(x0, y0, z0)},
            };
            AddQuad(*slice.OpaqueSubsetsByFace[static_cast<std::size_t>(face)], faces[face], tile, color);
        }

        TerrainGeometrySubset& Subset(TerrainChunk& chunk, int slice, int subset)
        {
            return *chunk.Geometry->Slices[static_cast<std::size_t>(slice)]->Subsets[static_cast<std::size_t>(subset)];
        }

        // Collects the warnings written to the log.
        class WarningSink : public Engine::ILogSink
        {
        public:
            void Log(Engine::LogType type, const std::string& message) override
            {
                if (type == Engine::LogType::Warning)
                    Warnings.push_back(message);
            }
            std::vector<std::string> Warnings;
        };

        class TerrainRendererGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                savedFrameDuration = Engine::Time::FrameDuration;
                // The shipped package has an atlas of its own: register it first, then replace it.
                GameTests::AddShippedContent();
                Engine::ContentCache::Add("Textures/Blocks", MakeAtlas());
                // A world's handlers name the contents of the block table.
                GameTests::InitializeBlocks();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems());
                subsystem = world->FindSubsystem<TerrainSubsystem>(true);
                renderer = subsystem->Renderer();
                terrain = subsystem->Terrain();
                sky = world->FindSubsystem<SkySubsystem>(true);
                sky->VisibilityRange(128.0f);
                sky->FogYMultiplier(1.0f);
                sky->ViewFogColor(Color(0, 0, 255, 255));
                target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
            }

            void TearDown() override
            {
                world->Dispose();
                target->Dispose();
                Engine::Time::FrameDuration = savedFrameDuration;
                GameTests::RestoreShippedBlockAtlas();
                GraphicsGlTest::TearDown();
            }

            // A chunk that is complete and whose new geometry waits for the renderer.
            TerrainChunk& Chunk(int cx, int cz, int state = 9)
            {
                TerrainChunk* chunk = terrain->AllocateChunk(cx, cz);
                chunk->State = state;
                chunk->NewGeometryData = true;
                return *chunk;
            }

            // Both draw orders of the terrain through the camera into the target (the fixture's unless
            // another is given), cleared first.
            std::shared_ptr<Engine::Image> Draw(Camera& camera, std::shared_ptr<Engine::RenderTarget> into = nullptr,
                                                Color clear = Background)
            {
                Engine::GraphicsDevice::RenderTarget(into ? into : target);
                Engine::GraphicsDevice::Clear(clear, 1.0f);
                subsystem->Draw(camera, 0);
                subsystem->Draw(camera, 100);
                auto image = (into ? into : target)->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            static Color At(const Engine::Image& image, Engine::Vector2 pixel)
            {
                return image.GetPixel(static_cast<int>(pixel.X), static_cast<int>(pixel.Y));
            }

            // Saved beside the test binary, to be looked at.
            static void Save(const Engine::Image& image, const char* name)
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
            }

            std::unique_ptr<Entities::EntityContainer> world;
            TerrainSubsystem* subsystem = nullptr;
            TerrainRenderer* renderer = nullptr;
            Terrain* terrain = nullptr;
            SkySubsystem* sky = nullptr;
            std::shared_ptr<Engine::RenderTarget> target;
            float savedFrameDuration = 0.0f;
        };
    } // namespace

    TEST_F(TerrainRendererGlTest, DrawsOpaqueCutOutAndTransparentGeometryInTheirPasses)
    {
        // Seen from above, 20 cells over the lowest faces. Each quad sits in another slice or subset,
        // so the shared buffer's indices of all but the first are shifted.
        TerrainChunk& chunk = Chunk(0, 0);
        AddTop(Subset(chunk, 0, 4), 1, 1, 7, 7, 10, RedTile);
        AddTop(Subset(chunk, 1, 4), 9, 1, 15, 7, 18, GreenTile);
        AddTop(Subset(chunk, 0, 5), 1, 9, 7, 15, 10, CutOutTile);
        AddTop(Subset(chunk, 1, 6), 9, 1, 12, 7, 20, GlassTile);
        AddTop(Subset(chunk, 0, 6), 9, 9, 15, 15, 10, GlassTile);
        chunk.FadeByView[0] = FullyShown;
        GameTests::TestCamera camera(0, Vector3(8, 30, 8), Vector3(8, 0, 8), Vector3(0, 0, -1));

        auto image = Draw(camera);
        Save(*image, "terrain_renderer_passes.png");

        ASSERT_EQ(chunk.Geometry->Buffers.size(), 1u);
        EXPECT_FALSE(chunk.NewGeometryData);
        auto pixel = [&](float x, float y, float z)
        { return At(*image, camera.ToPixel(Vector3(x, y, z), Size, Size)); };
        EXPECT_PRED3(Near, pixel(4, 10, 4), Color(255, 0, 0, 255), 2) << "opaque";
        EXPECT_PRED3(Near, pixel(14, 18, 4), Color(0, 255, 0, 255), 2) << "opaque, second slice";
        EXPECT_PRED3(Near, pixel(10.5f, 18, 4), Color(0, 127, 128, 255), 3) << "glass blended over green";
        EXPECT_PRED3(Near, pixel(2.5f, 10, 12), Color(255, 255, 255, 255), 2) << "cut-out kept";
        EXPECT_PRED3(Near, pixel(5.5f, 10, 12), Background, 2) << "cut-out discarded";
        EXPECT_PRED3(Near, pixel(12, 10, 12), Color(10, 20, 158, 255), 3) << "glass over the background";
        EXPECT_PRED3(Near, pixel(8, 10, 8), Background, 2) << "between the quads";
        EXPECT_EQ(TerrainRenderer::ChunksDrawn, 1);
        EXPECT_EQ(TerrainRenderer::ChunkDrawCalls, 3) << "one call per pass: the two slices of a subset are one run";
        EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, 10);
    }

    TEST_F(TerrainRendererGlTest, AHillyLandscapeOfCubesLooksClosedAndFadesIntoTheFog)
    {
        // Two chunks of columns of cubes; every face that borders a lower column is drawn, shaded by
        // its direction. Seen from above one end, under a haze from 12 to 48 cells.
        const Color fog(150, 190, 230, 255);
        sky->ViewFogColor(fog);
        sky->ViewHazeStart(12);
        sky->ViewHazeDensity(1.0f / 36);
        auto height = [](int x, int z)
        { return 6 + static_cast<int>(std::lround(3 * std::sin(x * 0.35) + 2 * std::cos(z * 0.45))); };
        const int shades[6] = {200, 170, 140, 110, 255, 90};
        for (int cx = 0; cx < 2; ++cx)
        {
            TerrainChunk& chunk = Chunk(cx, 0);
            chunk.FadeByView[0] = FullyShown;
            for (int x = cx * 16; x < cx * 16 + 16; ++x)
                for (int z = 0; z < 16; ++z)
                {
                    int h = height(x, z);
                    TerrainGeometry& top = *chunk.Geometry->Slices[static_cast<std::size_t>((h - 1) / 16)];
                    AddCubeFace(top, x, h - 1, z, 4, GreenTile, Grey(shades[4]));
                    const int dx[4] = {0, 1, 0, -1}, dz[4] = {1, 0, -1, 0};
                    for (int face = 0; face < 4; ++face)
                        for (int y = height(x + dx[face], z + dz[face]); y < h; ++y)
                            AddCubeFace(*chunk.Geometry->Slices[static_cast<std::size_t>(y / 16)], x, y, z, face,
                                        RedTile, Grey(shades[face]));
                }
        }
        GameTests::TestCamera camera(0, Vector3(-3, 16, 8), Vector3(14, 3, 8), Vector3(0, 1, 0));
        auto picture = std::make_shared<Engine::RenderTarget>(256, 256, 1, Engine::TextureFormat::Rgba8888,
                                                              Engine::DepthFormat::Depth16);
        auto image = Draw(camera, picture, fog);
        picture->Dispose();
        Save(*image, "terrain_renderer_landscape.png");

        // The image's top shows the far end: row by row, the ground there lies nearer the fog colour.
        std::vector<int> rowDistances;
        int grass = 0, ground = 0;
        for (int y = 0; y < 256; ++y)
        {
            int sum = 0, count = 0;
            for (int x = 0; x < 256; ++x)
            {
                Color c = image->GetPixel(x, y);
                if (c == fog)
                    continue;
                sum += std::abs(c.R() - fog.R()) + std::abs(c.G() - fog.G()) + std::abs(c.B() - fog.B());
                ++count;
                grass += c.G() > c.R() + 40;
            }
            ground += count;
            if (count > 20)
                rowDistances.push_back(sum / count);
        }
        ASSERT_GT(rowDistances.size(), 60u);
        EXPECT_LT(rowDistances.front() + 100, rowDistances.back()) << "far rows fogged, near rows in colour";
        EXPECT_GT(ground, 256 * 256 / 4);
        EXPECT_GT(grass, ground / 3) << "the tops are grass";
    }

    TEST_F(TerrainRendererGlTest, FogMovesColourTowardsTheFogColourWithDistance)
    {
        // White quads seen from above at distances 20 and 5 under a red fog; the expected fog at a quad's
        // centre is the distance haze plus the layer crossed (the layer's density rises smoothly from
        // its bottom to its middle and falls again to its top).
        TerrainChunk& chunk = Chunk(0, 0);
        AddTop(Subset(chunk, 0, 4), 3, 3, 5, 5, 10, WhiteTile);
        AddTop(Subset(chunk, 1, 4), 11, 11, 13, 13, 25, WhiteTile);
        chunk.FadeByView[0] = FullyShown;
        sky->ViewFogColor(Color(255, 0, 0, 255));
        const Vector3 viewer(8, 30, 8);
        GameTests::TestCamera camera(0, viewer, Vector3(8, 0, 8), Vector3(0, 0, -1));

        struct Case
        {
            const char* Name;
            float HazeStart, HazeDensity, LayerBottom, LayerTop, LayerDensity;
        };
        const Case cases[] = {
            {"no fog", 0, 0, 0, 0, 0},
            {"distance haze", 10, 1.0f / 20, 0, 0, 0},
            {"fog layer", 0, 0, 0, 40, 0.02f},
            {"haze and layer", 15, 1.0f / 30, 5, 35, 0.01f},
        };
        auto expectedFog = [&](const Case& c, const Vector3& p)
        {
            float distance = Vector3::Distance(viewer, p);
            float haze = c.HazeDensity > 0 ? std::clamp((distance - c.HazeStart) * c.HazeDensity, 0.0f, 1.0f) : 0.0f;
            float thickness = std::max(c.LayerTop - c.LayerBottom, 0.001f);
            auto integral = [&](float y)
            {
                float t = std::clamp((y - c.LayerBottom) / thickness, 0.0f, 1.0f);
                return thickness * t * t * (3 - 2 * t);
            };
            float density = (integral(viewer.Y) - integral(p.Y)) / (viewer.Y - p.Y);
            return std::clamp(haze + density * c.LayerDensity * distance, 0.0f, 1.0f);
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            sky->ViewHazeStart(c.HazeStart);
            sky->ViewHazeDensity(c.HazeDensity);
            sky->ViewFogBottom(c.LayerBottom);
            sky->ViewFogTop(c.LayerTop);
            sky->ViewFogDensity(c.LayerDensity);
            auto image = Draw(camera);
            if (c.HazeDensity > 0 && c.LayerDensity > 0)
                Save(*image, "terrain_renderer_fog.png");
            for (Vector3 centre : {Vector3(4, 10, 4), Vector3(12, 25, 12)})
            {
                // White fades to red: green and blue fall by the fog.
                float fog = expectedFog(c, centre);
                int rest = static_cast<int>(std::lround(255 * (1 - fog)));
                EXPECT_PRED3(Near, At(*image, camera.ToPixel(centre, Size, Size)), Color(255, rest, rest, 255), 4)
                    << "fog " << fog << " at y " << centre.Y;
            }
        }
        EXPECT_GT(expectedFog(cases[1], Vector3(4, 10, 4)), expectedFog(cases[1], Vector3(12, 25, 12)) + 0.4f);
    }

    TEST_F(TerrainRendererGlTest, TheWaterSurfaceShowsFromBelowOnlyUnderWater)
    {
        // A transparent face looking up, seen from below: culled in the open, drawn under water.
        TerrainChunk& chunk = Chunk(0, 0);
        AddTop(Subset(chunk, 0, 6), 2, 2, 14, 14, 10, GlassTile);
        chunk.FadeByView[0] = FullyShown;
        GameTests::TestCamera camera(0, Vector3(8, 1, 8), Vector3(8, 10, 8), Vector3(0, 0, 1));
        Engine::Vector2 centre = camera.ToPixel(Vector3(8, 10, 8), Size, Size);

        EXPECT_PRED3(Near, At(*Draw(camera), centre), Background, 2);
        sky->ViewUnderWaterDepth(2);
        EXPECT_PRED3(Near, At(*Draw(camera), centre), Color(10, 20, 158, 255), 3);
    }

    TEST_F(TerrainRendererGlTest, FrustumAndDistanceCullingChooseTheChunksAndTheirFade)
    {
        // The viewer stands in chunk (0, 0) looking along +X; the range is 100 cells.
        sky->VisibilityRange(100);
        TerrainChunk& here = Chunk(0, 0);
        TerrainChunk& ahead = Chunk(3, 0);
        TerrainChunk& behind = Chunk(-3, 0);
        TerrainChunk& far = Chunk(10, 0);
        TerrainChunk& empty = Chunk(1, 1);
        TerrainChunk& unlit = Chunk(2, 0, 7);
        for (TerrainChunk* chunk : {&here, &ahead, &behind, &far, &unlit})
        {
            float x = static_cast<float>(chunk->Origin.X), z = static_cast<float>(chunk->Origin.Y);
            AddTop(Subset(*chunk, 1, 4), x + 2, z + 2, x + 6, z + 6, 17, RedTile);
        }
        far.FadeByView[1] = 5;
        GameTests::TestCamera camera(1, Vector3(8, 20, 8), Vector3(100, 20, 8), Vector3(0, 1, 0));

        renderer->PrepareForDrawing(camera);

        const auto& drawn = renderer->ChunksToDraw();
        ASSERT_EQ(drawn.Count(), 3);
        EXPECT_EQ(drawn[0], &here);
        EXPECT_EQ(drawn[1], &ahead);
        EXPECT_EQ(drawn[2], &unlit);
        EXPECT_FLOAT_EQ(here.FadeByView[1], std::sqrt(8.0f * 8 + 8 * 8)) << "nearest corner";
        EXPECT_FLOAT_EQ(ahead.FadeByView[1], std::sqrt(40.0f * 40 + 8 * 8));
        EXPECT_FLOAT_EQ(behind.FadeByView[1], std::sqrt(40.0f * 40 + 8 * 8)) << "in range but unseen still fades in";
        EXPECT_EQ(far.FadeByView[1], 0.0f) << "out of range";
        EXPECT_EQ(empty.FadeByView[1], 0.0f);
        EXPECT_TRUE(empty.Geometry->Buffers.empty()) << "no triangles, no buffer";
        EXPECT_EQ(unlit.FadeByView[1], 0.0f) << "only complete chunks fade in";
        EXPECT_EQ(here.FadeByView[0], 0.0f) << "other views keep their own fade";
    }

    TEST_F(TerrainRendererGlTest, SlicesOfAChunkOutsideTheFrustumAreLeftOut)
    {
        // A quad in slices 0, 5 and 8 of a chunk 40 to 56 cells ahead of an eye at height 140 looking
        // level along +Z with a 90-degree view: its lower edge passes 57 cells below the eye at the
        // chunk's far side, above slices 0 to 4 (a cell of margin included) but through slice 5.
        TerrainChunk& chunk = Chunk(0, 2);
        for (int slice : {0, 5, 8})
            AddTop(Subset(chunk, slice, 4), 6, 34, 10, 38, static_cast<float>(16 * slice + 5), RedTile);
        GameTests::TestCamera camera(0, Vector3(8, 140, -8), Vector3(8, 140, 40), Vector3(0, 1, 0));
        struct Case
        {
            const char* Name;
            bool Compact;
            int Triangles;
        };
        const Case cases[] = {
            {"compact: slices 5 and 8", true, 4},
            {"a face per cell: the whole column", false, 6},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            ChunkGeometryPass::CompactAllowed = c.Compact;
            renderer->PrepareForDrawing(camera);
            renderer->DrawOpaque(camera);
            EXPECT_EQ(TerrainRenderer::ChunksDrawn, 1);
            EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, c.Triangles);
        }
        ChunkGeometryPass::CompactAllowed = true;
    }

    TEST_F(TerrainRendererGlTest, FadeInGrowsAt32CellsPerSecondAndFogsTheChunkBeyondIt)
    {
        // A face looking -X at x = 12, seen from x = -10; the range is 64 cells and frames last 0.25 s.
        sky->VisibilityRange(64);
        Engine::Time::FrameDuration = 0.25f;
        TerrainChunk& chunk = Chunk(0, 0);
        AddQuad(Subset(chunk, 1, 3), {Vector3(12, 25, 3), Vector3(12, 25, 13), Vector3(12, 15, 13), Vector3(12, 15, 3)},
                RedTile);
        GameTests::TestCamera camera(0, Vector3(-10, 20, 8), Vector3(12, 20, 8), Vector3(0, 1, 0));
        Engine::Vector2 centre = camera.ToPixel(Vector3(12, 20, 8), Size, Size);

        float start = std::sqrt(10.0f * 10 + 8 * 8);
        auto image = Draw(camera);
        EXPECT_FLOAT_EQ(chunk.FadeByView[0], start);
        EXPECT_PRED3(Near, At(*image, centre), Color(0, 0, 255, 255), 2) << "beyond the fade front: fog colour";
        for (int frame = 1; frame <= 6; ++frame)
        {
            Draw(camera);
            EXPECT_FLOAT_EQ(chunk.FadeByView[0], start + 8.0f * static_cast<float>(frame));
        }
        image = Draw(camera);
        EXPECT_EQ(chunk.FadeByView[0], FullyShown) << "past the visibility range";
        EXPECT_PRED3(Near, At(*image, centre), Color(255, 0, 0, 255), 2);
        Draw(camera);
        EXPECT_EQ(chunk.FadeByView[0], FullyShown);
    }

    TEST_F(TerrainRendererGlTest, OpaqueSideFacesTurnedAwayFromTheViewerAreSkipped)
    {
        // One quad in every subset of slice 0; the counters tell which subsets each pass drew.
        TerrainChunk& chunk = Chunk(0, 0);
        for (int subset = 0; subset < TerrainGeometry::SubsetCount; ++subset)
            AddTop(Subset(chunk, 0, subset), 6, 6, 10, 10, 5, RedTile);
        struct Case
        {
            const char* Name;
            Vector3 Viewer;
            int OpaqueCalls, OpaqueTriangles;
        };
        const Case cases[] = {
            {"inside the ground square: subsets 0-4 in one call", Vector3(8, 30, 9), 1, 10},
            {"below min z: no +Z faces", Vector3(8, 20, -10), 1, 8},
            {"below min x: no +X faces, two runs", Vector3(-10, 20, 8), 2, 8},
            {"past max x and max z: subsets 0, 1 and 4", Vector3(30, 20, 30), 2, 6},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            GameTests::TestCamera camera(0, c.Viewer, Vector3(8, 5, 8), Vector3(0, 1, 0));
            renderer->PrepareForDrawing(camera);
            renderer->DrawOpaque(camera);
            EXPECT_EQ(TerrainRenderer::ChunksDrawn, 1);
            EXPECT_EQ(TerrainRenderer::ChunkDrawCalls, c.OpaqueCalls);
            EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, c.OpaqueTriangles);
            renderer->DrawAlphaTested(camera);
            renderer->DrawTransparent(camera);
            EXPECT_EQ(TerrainRenderer::ChunkDrawCalls, c.OpaqueCalls + 2);
            EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, c.OpaqueTriangles + 4);
        }
    }

    TEST_F(TerrainRendererGlTest, BuffersGroupWholeSubsetRunsOfAtMost65535Vertices)
    {
        // Pieces of 40000 and 30000 vertices (subset 0 slice 3, subset 1 slice 5), one triangle each,
        // and a small quad in subset 4: two buffers, the second starting with subset 1's slice 5.
        TerrainChunk& chunk = Chunk(0, 0);
        auto fill = [](TerrainGeometrySubset& subset, int vertices, std::initializer_list<std::uint16_t> indices)
        {
            subset.Vertices->Count(vertices);
            for (std::uint16_t i : indices)
                subset.Indices->Add(i);
        };
        fill(Subset(chunk, 3, 0), 40000, {0, 1, 39999});
        fill(Subset(chunk, 5, 1), 30000, {0, 29999, 1});
        AddTop(Subset(chunk, 2, 4), 1, 1, 3, 3, 40, RedTile);
        {
            std::lock_guard<std::mutex> lock(chunk.Geometry->Lock);
            renderer->SetupTerrainChunkGeometryVertexIndexBuffers(chunk);
        }
        const auto& buffers = chunk.Geometry->Buffers;
        ASSERT_EQ(buffers.size(), 2u);
        EXPECT_EQ(buffers[0]->VertexBuffer->VertexCount(), 40000);
        EXPECT_EQ(buffers[0]->IndexBuffer->IndexCount(), 3);
        EXPECT_EQ(buffers[0]->SubsetIndexBufferStarts[0], 0);
        EXPECT_EQ(buffers[0]->SubsetIndexBufferEnds[0], 3);
        EXPECT_EQ(buffers[0]->SubsetIndexBufferEnds[1], 3) << "subset 1's slices 0-4 are empty";
        EXPECT_EQ(buffers[0]->SubsetIndexBufferEnds[4], 0) << "subset 4 is in the next buffer";
        EXPECT_EQ(buffers[1]->VertexBuffer->VertexCount(), 30004);
        EXPECT_EQ(buffers[1]->IndexBuffer->IndexCount(), 9);
        EXPECT_EQ(buffers[1]->SubsetIndexBufferStarts[1], 0);
        EXPECT_EQ(buffers[1]->SubsetIndexBufferEnds[1], 3);
        EXPECT_EQ(buffers[1]->SubsetIndexBufferStarts[4], 3);
        EXPECT_EQ(buffers[1]->SubsetIndexBufferEnds[4], 9);
        EXPECT_EQ(buffers[1]->SubsetIndexBufferEnds[0], 0);
        EXPECT_EQ(renderer->ChunksMemoryUsage(), "Terrain chunk buffers: 1 MB");

        // The small quad follows 30000 vertices in its buffer: its indices are shifted by that much,
        // so it shows only if the shift is right.
        chunk.FadeByView[0] = FullyShown;
        GameTests::TestCamera camera(0, Vector3(8, 60, 8), Vector3(8, 0, 8), Vector3(0, 0, -1));
        chunk.NewGeometryData = true;
        auto image = Draw(camera);
        EXPECT_PRED3(Near, At(*image, camera.ToPixel(Vector3(2, 40, 2), Size, Size)), Color(255, 0, 0, 255), 2);
    }

    TEST_F(TerrainRendererGlTest, ASliceOfMoreThan65535VerticesIsSplitAcrossBuffersAndReported)
    {
        // 70000 vertices in one piece; its two triangles together reference vertices 0..65535, one
        // more than a buffer holds. The piece's own quad at its end shows that the split buffers draw.
        auto sink = std::make_shared<WarningSink>();
        Engine::Log::AddLogSink(sink);
        TerrainChunk& chunk = Chunk(0, 0);
        TerrainGeometrySubset& piece = Subset(chunk, 2, 4);
        piece.Vertices->Count(65532);
        for (std::uint16_t i : {0, 1, 2})
            piece.Indices->Add(i);
        AddTop(piece, 1, 1, 3, 3, 40, RedTile); // vertices 65532..65535
        piece.Vertices->Count(70000);
        chunk.FadeByView[0] = FullyShown;
        GameTests::TestCamera camera(0, Vector3(8, 60, 8), Vector3(8, 0, 8), Vector3(0, 0, -1));

        renderer->PrepareForDrawing(camera);
        Engine::Log::RemoveLogSink(sink);

        const auto& buffers = chunk.Geometry->Buffers;
        ASSERT_EQ(buffers.size(), 2u);
        for (const auto& buffer : buffers)
            EXPECT_LE(buffer->VertexBuffer->VertexCount(), TerrainRenderer::MaxBufferVertices);
        EXPECT_EQ(buffers[0]->SubsetIndexBufferEnds[4], 6) << "the first triangle and the quad's first";
        EXPECT_EQ(buffers[1]->SubsetIndexBufferEnds[4], 3);
        ASSERT_EQ(sink->Warnings.size(), 1u);
        EXPECT_NE(sink->Warnings[0].find("70000"), std::string::npos) << sink->Warnings[0];

        chunk.NewGeometryData = true;
        auto image = Draw(camera);
        EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, 3);
        EXPECT_PRED3(Near, At(*image, camera.ToPixel(Vector3(2.2f, 40, 2.8f), Size, Size)), Color(255, 0, 0, 255), 2);
        EXPECT_PRED3(Near, At(*image, camera.ToPixel(Vector3(2.8f, 40, 2.2f), Size, Size)), Color(255, 0, 0, 255), 2);
    }

    TEST(TerrainRendererShiftIndices, AddsTheShiftIn16Bits)
    {
        const std::uint16_t source[] = {0, 5, 65535, 40000};
        std::uint16_t shifted[4] = {};
        TerrainRenderer::ShiftIndices(source, shifted, 1, 4);
        EXPECT_EQ(std::vector<std::uint16_t>(shifted, shifted + 4), (std::vector<std::uint16_t>{1, 6, 0, 40001}));
        TerrainRenderer::ShiftIndices(source, shifted, -5, 2);
        EXPECT_EQ(shifted[0], 65531);
        EXPECT_EQ(shifted[1], 0);
    }

    TEST_F(TerrainRendererGlTest, TheTwoSidedGroupOfASortedSubsetShowsFromBothSidesAlsoWhenItsSliceIsSplit)
    {
        // Two quads of the cut-out subset facing up, sorted: the first with the others, drawn culled, the
        // second in the two-sided group, once in one winding. A slice too large for one buffer is drawn
        // culled: there the two-sided triangles take their other winding along.
        struct Case
        {
            const char* Name;
            bool Split;
            float ViewerY;
            bool OneSidedShows;
            int Triangles;
        };
        const Case cases[] = {
            {"from above", false, 30.0f, true, 4},
            {"from below", false, 2.0f, false, 4},
            {"split, from above", true, 30.0f, true, 6},
            {"split, from below", true, 2.0f, false, 6},
        };
        TerrainChunk& chunk = Chunk(0, 0);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            TerrainGeometry& slice = *chunk.Geometry->Slices[0];
            TerrainGeometrySubset& cutOut = *slice.Subsets[5];
            cutOut.Vertices->Count(0);
            cutOut.Indices->Count(0);
            AddTop(cutOut, 1, 1, 7, 7, 10, RedTile);
            AddTop(cutOut, 9, 9, 15, 15, 10, GreenTile);
            slice.FacingEnds[1] = {6, 6, 6, 6, 6, 6, 6, 12, 12};
            if (c.Split)
                cutOut.Vertices->Count(70000);
            chunk.FadeByView[0] = FullyShown;
            chunk.NewGeometryData = true;
            GameTests::TestCamera camera(0, Vector3(8, c.ViewerY, 8), Vector3(8, 10, 8), Vector3(0, 0, -1));
            auto image = Draw(camera);
            EXPECT_EQ(chunk.Geometry->Buffers.size(), 1u);
            EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, c.Triangles);
            auto pixel = [&](float x, float z) { return At(*image, camera.ToPixel(Vector3(x, 10, z), Size, Size)); };
            EXPECT_PRED3(Near, pixel(12, 12), Color(0, 255, 0, 255), 2) << "two-sided";
            EXPECT_PRED3(Near, pixel(4, 4), c.OneSidedShows ? Color(255, 0, 0, 255) : Background, 2) << "one-sided";
        }
    }

    TEST_F(TerrainRendererGlTest, FarOffACrossedSpriteIsDrawnWithItsQuadThatFacesTheEyeMore)
    {
        // A sprite of two quads in the cut-out subset's two-sided groups, two cells high and wide: red
        // over the diagonal from (x, z) to (x + 2, z + 2), green over the other one. Near the eye both
        // show (but for one seen edge-on); in a chunk all of whose columns lie at least the single-quad
        // distance off (64 cells here) only the quad lying more across the line of sight to the
        // chunk's middle.
        struct Case
        {
            const char* Name;
            int ChunkX, ChunkZ;
            Vector3 Eye;
            float SingleFrom;
            int Triangles;
            bool Red, Green;
        };
        const float infinity = std::numeric_limits<float>::infinity();
        const Case cases[] = {
            {"near", 1, 1, Vector3(8, 12, 20), 64.0f, 4, true, true},
            {"far, seen along the diagonal", 5, 5, Vector3(8, 12, 8), 64.0f, 2, false, true},
            {"far, seen along x", 5, 0, Vector3(8, 12, 20), 64.0f, 2, true, false},
            {"far, both quads asked for", 5, 0, Vector3(8, 12, 20), infinity, 4, true, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            TerrainRenderer::SingleQuadSpritesFrom = c.SingleFrom;
            const auto previous = terrain->AllChunks();
            for (TerrainChunk* other : *previous)
                terrain->FreeChunk(other);
            TerrainChunk& chunk = Chunk(c.ChunkX, c.ChunkZ);
            TerrainGeometry& slice = *chunk.Geometry->Slices[0];
            TerrainGeometrySubset& cutOut = *slice.Subsets[5];
            const float x0 = static_cast<float>(chunk.Origin.X) + 7.0f, x1 = x0 + 2.0f;
            const float z0 = static_cast<float>(chunk.Origin.Y) + 7.0f, z1 = z0 + 2.0f;
            AddQuad(cutOut, {Vector3(x0, 11, z0), Vector3(x1, 11, z1), Vector3(x1, 9, z1), Vector3(x0, 9, z0)},
                    RedTile);
            AddQuad(cutOut, {Vector3(x0, 11, z1), Vector3(x1, 11, z0), Vector3(x1, 9, z0), Vector3(x0, 9, z1)},
                    GreenTile);
            slice.FacingEnds[1] = {0, 0, 0, 0, 0, 0, 0, 6, 12};
            chunk.FadeByView[0] = FullyShown;
            const Vector3 middle(x0 + 1.0f, 10.0f, z0 + 1.0f);
            GameTests::TestCamera camera(0, c.Eye, middle, Vector3(0, 1, 0));
            auto image = Draw(camera);
            EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, c.Triangles);
            // The fog tints both towards blue; what is left of red or green tells the quads apart.
            bool red = false, green = false;
            for (int y = 0; y < Size; ++y)
                for (int x = 0; x < Size; ++x)
                {
                    const Color p = image->GetPixel(x, y);
                    red = red || p.R() > p.G() + 20;
                    green = green || p.G() > p.R() + 20;
                }
            EXPECT_EQ(red, c.Red);
            EXPECT_EQ(green, c.Green);
        }
        TerrainRenderer::SingleQuadSpritesFrom = TerrainRenderer::DefaultSingleQuadSpritesFrom;
    }

    TEST_F(TerrainRendererGlTest, FacesLookingUpAboveTheEyeAndDownBelowItAreLeftOutByTheirHeightBand)
    {
        // Slice 0 of the opaque sorted subset, in no order of height: tops at 16, 3 and 8 (bands 17, 4 and
        // 9), bottoms at 12 and 2 (bands 13 and 3), each a quad over the whole chunk.
        TerrainChunk& chunk = Chunk(0, 0);
        TerrainGeometry& slice = *chunk.Geometry->Slices[0];
        TerrainGeometrySubset& opaque = *slice.Subsets[4];
        AddTop(opaque, 0, 0, 16, 16, 16, RedTile);
        AddTop(opaque, 0, 0, 16, 16, 3, RedTile);
        AddTop(opaque, 0, 0, 16, 16, 8, GreenTile);
        for (float y : {12.0f, 2.0f})
            AddQuad(opaque, {Vector3(0, y, 16), Vector3(16, y, 16), Vector3(16, y, 0), Vector3(0, y, 0)}, WhiteTile);
        slice.FacingEnds[0] = {0, 18, 30, 30, 30, 30, 30, 30, 30};
        struct Case
        {
            const char* Name;
            float EyeY;
            int Triangles;
            Color Below;
        };
        const Case cases[] = {
            {"above the slice: every top, no bottom", 20.0f, 6, Color(255, 0, 0, 255)},
            {"between 8 and 12: the tops at 3 and 8 and the bottom at 12", 10.0f, 6, Color(0, 255, 0, 255)},
            {"in the band of the bottom at 2: both bottoms, no top", 2.5f, 4, Background},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            chunk.FadeByView[0] = FullyShown;
            GameTests::TestCamera camera(0, Vector3(8, c.EyeY, 8), Vector3(8, c.EyeY - 10.0f, 8), Vector3(0, 0, -1));
            auto image = Draw(camera);
            EXPECT_EQ(TerrainRenderer::ChunkTrianglesDrawn, c.Triangles);
            EXPECT_PRED3(Near, At(*image, camera.ToPixel(Vector3(8, 0, 8), Size, Size)), c.Below, 2);
        }
    }

    TEST_F(TerrainRendererGlTest, ADeviceResetDropsEveryChunksBuffers)
    {
        TerrainChunk& chunk = Chunk(0, 0);
        AddTop(Subset(chunk, 0, 4), 1, 1, 7, 7, 10, RedTile);
        GameTests::TestCamera camera(0, Vector3(8, 30, 8), Vector3(8, 0, 8), Vector3(0, 0, -1));
        renderer->PrepareForDrawing(camera);
        ASSERT_EQ(chunk.Geometry->Buffers.size(), 1u);

        Engine::GraphicsDevice::HandleDeviceLost();
        Engine::GraphicsDevice::HandleDeviceReset();

        EXPECT_TRUE(chunk.Geometry->Buffers.empty());
        renderer->PrepareForDrawing(camera);
        EXPECT_EQ(renderer->ChunksToDraw().Count(), 0);
        EXPECT_EQ(chunk.FadeByView[0], 0.0f);
    }

    TEST_F(TerrainRendererGlTest, AWorldWithoutSkyCannotMakeItsRenderer)
    {
        EXPECT_THROW(GameTests::BuildWorld(
                         {"GameClockSubsystem", "BlocksTextureSubsystem", "AnimatedBlockTextures", "TerrainSubsystem"}),
                     Engine::Exception);
    }
} // namespace TerrainRendererGlTests
