#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/blocks/BlockTintMap.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/blocks/BlockTerrainTest.h"

namespace TintedCubeBlockTests
{
    namespace
    {
        using Game::CellValue;
        using Game::SeasonalTintedCubeBlock;

        int Seasonal(int state, int progress, bool shaken = false)
        {
            return SeasonalTintedCubeBlock::SetShaken(SeasonalTintedCubeBlock::SetState(progress, state), shaken);
        }

        class TintedCubeBlockTest : public BlockTests::BlockTerrainTest
        {
        protected:
            SeasonalTintedCubeBlock& Leaves(int content)
            {
                return dynamic_cast<SeasonalTintedCubeBlock&>(*Game::BlockRegistry::Block(content));
            }
        };
    } // namespace

    TEST(SeasonalDataTest, SeasonTimeGivesStateAndProgress)
    {
        Game::OakLeavesBlock oak;     // states begin at 0, 0.25, 0.54, 0.85
        Game::BirchLeavesBlock birch; // 0.95 (wrapping), 0.1, 0.5, 0.83
        struct Case
        {
            const SeasonalTintedCubeBlock* Block;
            float T;
            int State, Progress;
        };
        const Case cases[]{
            {&oak, 0.6f, 2, 1},                                                // (0.06 / 0.31) x 8 = 1.5
            {&oak, 0.0f, 0, 0},                                                // the very start of state 0
            {&oak, 0.1f, 0, 3},                                                // 0.4 x 8
            {&oak, 0.9f, 3, 2},                                                // (0.05 / 0.15) x 8
            {&oak, 0.999f, 3, 7},                                              // the end of the cycle stays in state 3
            {&birch, 0.02f, 0, 3},                                             // 0.07 of 0.15 past 0.95
            {&birch, 0.96f, 0, 0}, {&birch, 0.5f, 2, 0}, {&birch, 0.9f, 3, 4}, // (0.07 / 0.12) x 8
        };
        for (const Case& c : cases)
        {
            int data = c.Block->GetSeasonalData(0x40, c.T);
            EXPECT_EQ(SeasonalTintedCubeBlock::GetState(data), c.State) << c.T;
            EXPECT_EQ(data & 7, c.Progress) << c.T;
            EXPECT_EQ(data & ~0x1F, 0x40) << "unused bits stay";
        }
        EXPECT_EQ(SeasonalTintedCubeBlock::SetProgress(0, 1.5f), 7);
        EXPECT_EQ(SeasonalTintedCubeBlock::SetProgress(0x3F, -1.0f), 0x38);
        EXPECT_FLOAT_EQ(oak.StateDurations[3], 0.15f);
        EXPECT_FLOAT_EQ(birch.StateDurations[0], 0.15f);
    }

    TEST_F(TintedCubeBlockTest, AShakenCellStaysBareUntilTheSeasonMovesOn)
    {
        SeasonalTintedCubeBlock& oak = Leaves(Game::OakLeavesBlock::Index);
        const int content = Game::OakLeavesBlock::Index;
        Game::TerrainRaycastHit hit;
        hit.CellFace = Game::CellFace(4, 10, 6, 1);

        // Turned less than half way: removed as usual.
        Game::BlockPlacement removed =
            oak.GetRemovalResult(nullptr, nullptr, CellValue::Make(content, 0, Seasonal(1, 3)), 0, hit);
        EXPECT_EQ(removed.Value, 0);
        // Half way or more: shaken bare, the cell stays.
        int turned = CellValue::Make(content, 5, Seasonal(1, 4) | 0x100);
        Game::BlockPlacement shaken = oak.GetRemovalResult(nullptr, nullptr, turned, 0, hit);
        EXPECT_EQ(shaken.Value, CellValue::Make(content, 5, Seasonal(2, 4, true) | 0x100));
        EXPECT_EQ(shaken.CellFace.X, 4);

        int data = CellValue::Data(shaken.Value);
        // Still turning: nothing changes.
        EXPECT_EQ(oak.GetSeasonalData(data, 0.4f), data);
        // Bare season: bare, still marked.
        int bare = oak.GetSeasonalData(data, 0.6f);
        EXPECT_EQ(SeasonalTintedCubeBlock::GetState(bare), 2);
        EXPECT_TRUE(SeasonalTintedCubeBlock::IsShaken(bare));
        // Budding and green again: the mark goes.
        for (float t : {0.9f, 0.1f})
        {
            int later = oak.GetSeasonalData(data, t);
            EXPECT_FALSE(SeasonalTintedCubeBlock::IsShaken(later)) << t;
            EXPECT_NE(SeasonalTintedCubeBlock::GetState(later), 2) << t;
        }

        // Shaking yields nothing and no debris; breaking yields the leaves (a turned cell fully turned)
        // or now and then a twig.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = true;
        oak.CollectDrops(nullptr, turned, shaken.Value, 0, drops, debris);
        EXPECT_EQ(drops.Count(), 0);
        EXPECT_FALSE(debris);
        std::set<int> values;
        for (int i = 0; i < 200; ++i)
        {
            drops.Clear();
            oak.CollectDrops(nullptr, turned, 0, 0, drops, debris);
            ASSERT_EQ(drops.Count(), 1);
            EXPECT_TRUE(debris);
            values.insert(drops[0].Value);
        }
        EXPECT_EQ(values, (std::set<int>{Game::TwigBlock::Index, CellValue::Make(content, 0, Seasonal(1, 7) | 0x100)}));
    }

    TEST_F(TintedCubeBlockTest, SeasonalLooks)
    {
        SeasonalTintedCubeBlock& oak = Leaves(Game::OakLeavesBlock::Index);
        SeasonalTintedCubeBlock& birch = Leaves(Game::BirchLeavesBlock::Index);
        const int content = Game::OakLeavesBlock::Index;
        auto value = [](int data) { return CellValue::Make(content, 0, data); };

        // Slots: bare and budding tiles of their own (birch buds in its own tile).
        EXPECT_EQ(oak.GetAtlasSlotOfFace(0, value(Seasonal(2, 3))), 106);
        EXPECT_EQ(oak.GetAtlasSlotOfFace(4, value(Seasonal(3, 0))), 107);
        EXPECT_EQ(oak.GetAtlasSlotOfFace(4, value(Seasonal(1, 5))), oak.AtlasSlot);
        EXPECT_EQ(birch.GetAtlasSlotOfFace(4, value(Seasonal(3, 0))), birch.AtlasSlot);

        // Colours at a cell: the climate's tint in state 0, the turned colour at the end of state 1, white
        // when bare, the budding colour at the start of state 3.
        terrain.SetTemperature(3, 4, 12);
        terrain.SetHumidity(3, 4, 9);
        const Engine::Color tint = Game::BlockTintMap::TintMap2.Lookup(terrain, 3, 20, 4);
        EXPECT_EQ(oak.GetTerrainColor(value(Seasonal(0, 5)), &terrain, 3, 20, 4), tint);
        Engine::Color turned = oak.GetTerrainColor(value(Seasonal(1, 7)), &terrain, 3, 20, 4);
        EXPECT_GE(turned.R(), 230);
        EXPECT_GE(turned.G(), 80);
        EXPECT_LE(turned.G(), 130);
        EXPECT_LE(turned.B(), 20);
        EXPECT_EQ(oak.GetTerrainColor(value(Seasonal(2, 0)), &terrain, 3, 20, 4), Engine::Color::White);
        EXPECT_EQ(oak.GetTerrainColor(value(Seasonal(3, 0)), &terrain, 3, 20, 4), Engine::Color(160, 255, 90));
        // Half way through turning the colour is brightened (oak: up to twice).
        Engine::Color halfway = oak.GetItemColor(value(Seasonal(1, 3)), nullptr);
        Engine::Color start = oak.GetItemColor(value(Seasonal(0, 0)), nullptr);
        EXPECT_GT(halfway.R(), start.R());

        // Shadows thin out when bare and budding; particles fall while green and turning.
        EXPECT_EQ(oak.GetShadowStrength(value(Seasonal(2, 0))), oak.ShadowStrength / 3);
        EXPECT_EQ(oak.GetShadowStrength(value(Seasonal(3, 0))), oak.ShadowStrength / 2);
        EXPECT_EQ(oak.GetShadowStrength(value(Seasonal(0, 0))), oak.ShadowStrength);
        EXPECT_FLOAT_EQ(oak.GetParticleProbability(value(Seasonal(0, 6))), 0.015f);
        EXPECT_FLOAT_EQ(oak.GetParticleProbability(value(Seasonal(1, 7))), 0.16f);
        EXPECT_FLOAT_EQ(oak.GetParticleProbability(value(Seasonal(2, 7))), 0.0f);

        // The catalogue: budding, green, turned, bare; each named by its state.
        std::vector<int> catalogue = oak.EnumerateCatalogValues();
        EXPECT_EQ(catalogue, (std::vector<int>{value(Seasonal(3, 0)), value(Seasonal(0, 0)), value(Seasonal(1, 7)),
                                               value(Seasonal(2, 0))}));
        std::set<std::string> names;
        for (int v : catalogue)
            names.insert(oak.GetDisplayName(nullptr, v));
        EXPECT_EQ(names.size(), 4u);

        // Between two cells of the same leaves only the face between a bare and a leafy one shows.
        EXPECT_FALSE(oak.FaceShows(nullptr, 0, value(Seasonal(0, 0)), value(Seasonal(1, 3)), 0, 0, 0));
        EXPECT_TRUE(oak.FaceShows(nullptr, 0, value(Seasonal(0, 0)), value(Seasonal(2, 3)), 0, 0, 0));
        EXPECT_FALSE(oak.FaceShows(nullptr, 0, value(Seasonal(2, 0)), value(Seasonal(2, 3)), 0, 0, 0));
        EXPECT_TRUE(oak.FaceShows(nullptr, 0, value(Seasonal(0, 0)), 0, 0, 0, 0));
    }

    TEST_F(TintedCubeBlockTest, LeavesAreDrawnCutOutInTheirColour)
    {
        const int oak = Game::OakLeavesBlock::Index, spruce = Game::SpruceLeavesBlock::Index;
        terrain.SetTemperature(5, 5, 15);
        terrain.SetHumidity(5, 5, 15);
        Set(5, 10, 5, oak, Seasonal(2, 0));
        Set(5, 10, 8, spruce);
        Emit(5, 10, 5);
        EXPECT_EQ(Count(geometry.SubsetOpaque), 0);
        ASSERT_GT(Count(geometry.SubsetAlphaTest), 0);
        // The bare crown is white at full light (top face first among the faces of the alpha-tested pass).
        const int bareVertices = Count(geometry.SubsetAlphaTest);
        Emit(5, 10, 8);
        EXPECT_EQ(Count(geometry.SubsetOpaque), 0);
        const Engine::Color needles = Game::BlockTintMap::TintMap7.Lookup(terrain, 5, 10, 8);
        bool sawTop = false;
        for (int i = bareVertices; i < Count(geometry.SubsetAlphaTest); ++i)
        {
            const Game::TerrainVertex& v = (*geometry.SubsetAlphaTest->Vertices)[i];
            if (v.Y == 11.0f && Engine::Color(v.Color) == needles)
                sawTop = true;
        }
        EXPECT_TRUE(sawTop);

        // Spruce needles drop themselves, or a twig one time in four.
        auto& needlesBlock = *Game::BlockRegistry::Block(spruce);
        std::set<int> values;
        for (int i = 0; i < 200; ++i)
        {
            Engine::GrowableList<Game::BlockDropEntry> drops;
            bool debris = false;
            needlesBlock.CollectDrops(nullptr, spruce, 0, 0, drops, debris);
            for (int k = 0; k < drops.Count(); ++k)
                values.insert(drops[k].Value);
        }
        EXPECT_TRUE(values.count(Game::TwigBlock::Index));
        EXPECT_TRUE(values.count(spruce));
        EXPECT_EQ(needlesBlock.EnumerateCatalogValues(), (std::vector<int>{spruce}));
    }

    TEST_F(TintedCubeBlockTest, CompactSlicesJoinTheKindsOfLeavesAndShowWhatADugCellUncovers)
    {
        // Spruce and pine needles side by side, green oak leaves beside the spruce and bare oak twigs
        // beside the pine and the green oak; and across the chunk's +X edge spruce beside pine.
        const int spruce = Game::SpruceLeavesBlock::Index, pine = Game::PineLeavesBlock::Index;
        const int oak = Game::OakLeavesBlock::Index;
        Set(5, 10, 5, spruce);
        Set(6, 10, 5, pine);
        Set(5, 10, 6, oak, Seasonal(0, 0));
        Set(6, 10, 6, oak, Seasonal(2, 0));
        Set(15, 10, 9, spruce);
        Set(16, 10, 9, pine);
        Game::ChunkLightPass light(terrain);
        Game::ChunkGeometryPass pass(terrain, mesher);
        Game::TerrainChunk& chunk = *terrain.ChunkAtCoords(0, 0);
        auto build = [&]
        {
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                    light.GenerateChunkSunLightAndHeight(*terrain.ChunkAtCoords(cx, cz), 15);
            pass.CalculateChunkSliceContentsHashes(chunk);
            pass.GenerateChunkVertices(chunk, 0);
            pass.GenerateChunkVertices(chunk, 1);
        };
        // The cut-out faces of the chunk lying in the plane x = at (axis 0) or z = at (axis 2) over the
        // layer y 10 and the cell of the other axis from low to low + 1.
        auto faces = [&](int axis, float at, float low)
        {
            const Game::TerrainGeometrySubset& subset = *chunk.Geometry->Slices[0]->SubsetAlphaTest;
            int triangles = 0;
            for (int i = 0; i + 2 < subset.Indices->Count(); i += 3)
            {
                bool in = true;
                for (int k = 0; k < 3; ++k)
                {
                    const Game::TerrainVertex& v = (*subset.Vertices)[(*subset.Indices)[i + k]];
                    const float a = axis == 0 ? v.X : v.Z, b = axis == 0 ? v.Z : v.X;
                    in = in && a == at && v.Y >= 10.0f && v.Y <= 11.0f && b >= low && b <= low + 1.0f;
                }
                triangles += in ? 1 : 0;
            }
            return triangles / 2;
        };
        struct Restore
        {
            ~Restore() { Game::ChunkGeometryPass::JoinedLeavesAllowed = true; }
        } restore;
        struct Case
        {
            const char* Between;
            int Axis;
            float At, Low;
            int Joined, Apart, Dug;
        };
        // Dug: the pines gone; the faces they hid show from the cells left.
        const Case cases[] = {
            {"spruce and pine", 0, 6.0f, 5.0f, 0, 2, 1},
            {"spruce and green oak", 2, 6.0f, 5.0f, 0, 2, 0},
            {"pine and bare oak", 2, 6.0f, 6.0f, 2, 2, 1},
            {"green and bare oak", 0, 6.0f, 6.0f, 2, 2, 2},
            {"spruce and pine across the chunk's edge", 0, 16.0f, 9.0f, 0, 1, 1},
        };
        build();
        for (const Case& c : cases)
            EXPECT_EQ(faces(c.Axis, c.At, c.Low), c.Joined) << c.Between;
        // Not joined, and in slices of a quad per cell face: every kind shows its faces to the others.
        Game::ChunkGeometryPass::JoinedLeavesAllowed = false;
        build();
        for (const Case& c : cases)
            EXPECT_EQ(faces(c.Axis, c.At, c.Low), c.Apart) << c.Between << ", not joined";
        Game::ChunkGeometryPass::JoinedLeavesAllowed = true;
        pass.Compact = false;
        build();
        for (const Case& c : cases)
            EXPECT_EQ(faces(c.Axis, c.At, c.Low), c.Apart) << c.Between << ", a quad per cell face";
        pass.Compact = true;
        build();
        for (const Case& c : cases)
            EXPECT_EQ(faces(c.Axis, c.At, c.Low), c.Joined) << c.Between << ", joined again";
        Set(6, 10, 5, Game::Contents::Air);
        Set(16, 10, 9, Game::Contents::Air);
        build();
        for (const Case& c : cases)
            EXPECT_EQ(faces(c.Axis, c.At, c.Low), c.Dug) << c.Between << ", the pines dug out";
    }

    TEST_F(TintedCubeBlockTest, GrassTopCornersTakeTheClimateOfTheirCells)
    {
        const int grass = Game::CornerTintedCubeBlock::Index;
        // A warm, humid column beside a cold, dry one.
        for (int x = 4; x <= 7; ++x)
            for (int z = 4; z <= 7; ++z)
            {
                terrain.SetTemperature(x, z, x >= 6 ? 15 : 0);
                terrain.SetHumidity(x, z, x >= 6 ? 15 : 0);
            }
        Set(5, 10, 5, grass);
        Emit(5, 10, 5);
        const Engine::Color cold = Game::CornerTintedCubeBlock::TintMap.Lookup(terrain, 5, 10, 5);
        const Engine::Color warm = Game::CornerTintedCubeBlock::TintMap.Lookup(terrain, 6, 10, 5);
        ASSERT_NE(cold, warm);
        int seen = 0;
        for (const Game::TerrainVertex& v : *geometry.SubsetOpaque->Vertices)
            if (v.Y == 11.0f)
            {
                ++seen;
                EXPECT_EQ(Engine::Color(v.Color), v.X == 6.0f ? warm : cold) << v.X << ", " << v.Z;
            }
        EXPECT_EQ(seen, 4);
        // Item: the top in the tint of the draw context's climate.
        EXPECT_EQ(Game::CornerTintedCubeBlock::TintMap.Lookup(Game::BlockRegistry::DefaultDrawContext),
                  Game::BlockTintMap::TintMap1.Lookup(8, 15));
    }
} // namespace TintedCubeBlockTests
