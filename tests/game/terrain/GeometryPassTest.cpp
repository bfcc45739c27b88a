#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/SliceVisibility.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "tests/game/terrain/support/TestBlocks.h"

namespace GeometryPassTests
{
    using namespace Game;
    using Game::Testing::TestBlock;
    using Game::Testing::TestBlockTable;

    namespace
    {
        constexpr int Stone = 1;
        constexpr int Marker = 2;

        class GeometryPassTest : public ::testing::Test
        {
        protected:
            GeometryPassTest()
            {
                SettingsManager::ResetToDefaults();
                LightingTables::Initialize();
                // A quad per cell face, so that faces can be counted.
                geometry.Compact = false;
                blocks.Add(Stone);
                TestBlock& marker = blocks.Add(Marker);
                marker.Emit = [this](const TestBlock&, TerrainMesher&, TerrainGeometry& slice, int, int x, int y, int z)
                {
                    emitted.insert({x, y, z});
                    lastSlice = &slice;
                };
            }

            // Stone from y 0 up to groundTop (none when it is negative).
            TerrainChunk* Chunk(int cx, int cz, int groundTop)
            {
                TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        for (int y = 0; y <= groundTop; ++y)
                            chunk->WriteCellLocal(x, y, z, Stone);
                return chunk;
            }
            // 3 x 3 chunks of the same ground; the middle one.
            TerrainChunk* MiddleOfNine(int groundTop)
            {
                for (int cx = -1; cx <= 1; ++cx)
                    for (int cz = -1; cz <= 1; ++cz)
                        Chunk(cx, cz, groundTop);
                return terrain.ChunkAtCoords(0, 0);
            }
            // Light and heights, hashes, both stages: what the updater does from state 5 to 9.
            void Build(TerrainChunk& chunk)
            {
                light.GenerateChunkSunLightAndHeight(chunk, 15);
                geometry.CalculateChunkSliceContentsHashes(chunk);
                geometry.GenerateChunkVertices(chunk, 0);
                geometry.GenerateChunkVertices(chunk, 1);
            }
            void Relight()
            {
                for (TerrainChunk* chunk : *terrain.AllChunks())
                    light.GenerateChunkSunLightAndHeight(*chunk, 15);
            }
            std::array<int, 16> Hashes(const TerrainChunk& chunk) const
            {
                std::array<int, 16> hashes;
                for (int s = 0; s < 16; ++s)
                    hashes[static_cast<std::size_t>(s)] =
                        chunk.Geometry->Slices[static_cast<std::size_t>(s)]->ContentsHash;
                return hashes;
            }
            static std::set<int> ChangedSlices(const std::array<int, 16>& a, const std::array<int, 16>& b)
            {
                std::set<int> changed;
                for (int s = 0; s < 16; ++s)
                    if (a[static_cast<std::size_t>(s)] != b[static_cast<std::size_t>(s)])
                        changed.insert(s);
                return changed;
            }
            static int TopFaces(const TerrainChunk& chunk, int slice)
            {
                return chunk.Geometry->Slices[static_cast<std::size_t>(slice)]->SubsetOpaque->Vertices->Count() / 4;
            }

            TestBlockTable blocks;
            Terrain terrain;
            TerrainMesher mesher{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
            ChunkLightPass light{terrain};
            ChunkGeometryPass geometry{terrain, mesher};
            std::set<std::tuple<int, int, int>> emitted;
            TerrainGeometry* lastSlice = nullptr;
        };
    } // namespace

    TEST_F(GeometryPassTest, SliceHashCoversOneLayerAboveAndBelow)
    {
        // Empty chunks with a stone roof at y 100: every column is hashed from y 0 to 101.
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz)
            {
                TerrainChunk* c = Chunk(cx, cz, -1);
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        c->WriteCellLocal(x, 100, z, Stone);
            }
        TerrainChunk* chunk = terrain.ChunkAtCoords(0, 0);
        Relight();
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        const auto before = Hashes(*chunk);

        struct Case
        {
            int x, y, z;
            std::set<int> slices;
        };
        const Case cases[] = {
            {5, 40, 5, {2}},
            {5, 47, 5, {2, 3}},
            {5, 48, 5, {2, 3}},
            {5, 15, 5, {0, 1}},
            {5, 63, 5, {3, 4}},
            // A neighbour's border column counts; the next column in does not.
            {16, 40, 5, {2}},
            {-1, 40, 15, {2}},
            {17, 40, 5, {}},
            // The corner column of a diagonal neighbour is in the border too.
            {16, 40, 16, {2}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
            int old = terrain.ReadCell(c.x, c.y, c.z);
            // Light and data count as well as content.
            terrain.WriteCellUnchecked(c.x, c.y, c.z, CellValue::WithLight(old, (CellValue::Light(old) + 1) & 15));
            geometry.CalculateChunkSliceContentsHashes(*chunk);
            EXPECT_EQ(ChangedSlices(before, Hashes(*chunk)), c.slices);
            terrain.WriteCellUnchecked(c.x, c.y, c.z, old);
            geometry.CalculateChunkSliceContentsHashes(*chunk);
            EXPECT_EQ(Hashes(*chunk), before);
        }

        // Above top + 1 nothing counts.
        terrain.WriteCellUnchecked(5, 102, 5, CellValue::Make(0, 3, 0));
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        EXPECT_EQ(Hashes(*chunk), before);

        // Season offsets and column climate change every hash of the slices they reach.
        terrain.TemperatureOffset = 2;
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        EXPECT_EQ(ChangedSlices(before, Hashes(*chunk)).size(), 16u);
        terrain.TemperatureOffset = 0;
        chunk->SetHumidityLocal(5, 5, 9);
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        EXPECT_EQ(ChangedSlices(before, Hashes(*chunk)), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
        chunk->SetHumidityLocal(5, 5, 0);

        // A column solid up to its top still counts from y 0 when open columns stand beside it.
        for (int y = 0; y < 100; ++y)
            chunk->WriteCellLocal(5, y, 5, Stone);
        Relight();
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        const auto solid = Hashes(*chunk);
        chunk->WriteCellLocal(5, 10, 5, CellValue::Make(Stone, 0, 1));
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        EXPECT_EQ(ChangedSlices(solid, Hashes(*chunk)), (std::set<int>{0}));
    }

    TEST_F(GeometryPassTest, BorderColumnsWaitForTheirNeighbours)
    {
        TerrainChunk* chunk = Chunk(0, 0, 10);
        Build(*chunk);
        // Alone: columns 1..14 in x and z, one top face each at y 10 (slice 0).
        EXPECT_EQ(TopFaces(*chunk, 0), 14 * 14);
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ(chunk->Geometry->Slices[static_cast<std::size_t>(s)]->GeneratedHash,
                      chunk->Geometry->Slices[static_cast<std::size_t>(s)]->ContentsHash);

        // A second pass over unchanged cells skips every slice.
        long long generated = geometry.SlicesGenerated;
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        geometry.GenerateChunkVertices(*chunk, 0);
        geometry.GenerateChunkVertices(*chunk, 1);
        EXPECT_EQ(geometry.SlicesGenerated, generated);
        EXPECT_EQ(TopFaces(*chunk, 0), 14 * 14);

        // The +X neighbour arrives: its border column enters the hashes and column 15 is meshed.
        TerrainChunk* plusX = Chunk(1, 0, 10);
        light.GenerateChunkSunLightAndHeight(*plusX, 15);
        Build(*chunk);
        EXPECT_EQ(TopFaces(*chunk, 0), 15 * 14);
        // Then the diagonal chunks: the corner columns need them as well.
        Chunk(0, 1, 10);
        Build(*chunk);
        EXPECT_EQ(TopFaces(*chunk, 0), 15 * 15 - 1);
        Chunk(1, 1, 10);
        Build(*chunk);
        EXPECT_EQ(TopFaces(*chunk, 0), 15 * 15);
    }

    TEST_F(GeometryPassTest, StagesTakeAlternateSlicesAndSkipUnchangedOnes)
    {
        TerrainChunk* chunk = MiddleOfNine(20);
        chunk->WriteCellLocal(3, 21, 3, Marker);
        chunk->WriteCellLocal(3, 40, 3, Marker);
        Relight();
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        geometry.GenerateChunkVertices(*chunk, 1);
        // Slice 1 holds y 21; slice 2 (y 40) is even.
        EXPECT_EQ(emitted, (std::set<std::tuple<int, int, int>>{{3, 21, 3}}));
        EXPECT_EQ(lastSlice, chunk->Geometry->Slices[1].get());
        EXPECT_EQ(geometry.SlicesGenerated, 8);
        emitted.clear();
        geometry.GenerateChunkVertices(*chunk, 0);
        EXPECT_EQ(emitted, (std::set<std::tuple<int, int, int>>{{3, 40, 3}}));
        EXPECT_EQ(lastSlice, chunk->Geometry->Slices[2].get());

        // A change in slice 1 rebuilds only slice 1, emptied first: the ground's top faces are there once.
        emitted.clear();
        chunk->WriteCellLocal(3, 21, 3, CellValue::WithData(chunk->ReadCellLocal(3, 21, 3), 5));
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        long long skipped = geometry.SlicesSkipped;
        geometry.GenerateChunkVertices(*chunk, 0);
        geometry.GenerateChunkVertices(*chunk, 1);
        EXPECT_EQ(geometry.SlicesSkipped - skipped, 15);
        EXPECT_EQ(emitted, (std::set<std::tuple<int, int, int>>{{3, 21, 3}}));
        EXPECT_EQ(TopFaces(*chunk, 1), 16 * 16 - 1);

        // A forced invalidation rebuilds everything without a change.
        emitted.clear();
        chunk->Geometry->InvalidateSliceContentsHashes();
        geometry.GenerateChunkVertices(*chunk, 0);
        geometry.GenerateChunkVertices(*chunk, 1);
        EXPECT_EQ(emitted, (std::set<std::tuple<int, int, int>>{{3, 21, 3}, {3, 40, 3}}));
        EXPECT_EQ(TopFaces(*chunk, 1), 16 * 16 - 1);
    }

    TEST_F(GeometryPassTest, WorldTopAndBottomLayersAreNeverMeshed)
    {
        TerrainChunk* chunk = MiddleOfNine(0);
        chunk->WriteCellLocal(4, 0, 4, Marker);
        chunk->WriteCellLocal(4, 1, 4, Marker);
        chunk->WriteCellLocal(6, 254, 6, Marker);
        chunk->WriteCellLocal(6, 255, 6, Marker);
        Build(*chunk);
        EXPECT_EQ(emitted, (std::set<std::tuple<int, int, int>>{{4, 1, 4}, {6, 254, 6}}));
    }

    TEST_F(GeometryPassTest, CellsBelowTheLowestOpeningAreSkipped)
    {
        TerrainChunk* chunk = MiddleOfNine(30);
        // A shaft down to y 12 in solid ground, with markers on its floor, in its wall and buried.
        for (int y = 12; y <= 30; ++y)
            chunk->WriteCellLocal(8, y, 8, 0);
        chunk->WriteCellLocal(8, 11, 8, Marker);
        chunk->WriteCellLocal(8, 12, 9, Marker);
        chunk->WriteCellLocal(8, 11, 9, Marker);
        chunk->WriteCellLocal(8, 5, 8, Marker);
        Relight();
        Build(*chunk);
        // The shaft column starts one layer below its lowest opening, its side columns at it.
        EXPECT_EQ(emitted, (std::set<std::tuple<int, int, int>>{{8, 11, 8}, {8, 12, 9}}));
    }

    TEST_F(GeometryPassTest, FailedSliceIsRebuiltInFull)
    {
        TerrainChunk* chunk = MiddleOfNine(20);
        chunk->WriteCellLocal(3, 21, 3, Marker);
        Relight();
        bool fail = true;
        blocks.Add(Marker).Emit = [&](const TestBlock&, TerrainMesher&, TerrainGeometry&, int, int, int, int)
        {
            if (fail)
                throw std::runtime_error("emit failed");
        };
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        EXPECT_THROW(geometry.GenerateChunkVertices(*chunk, 1), std::runtime_error);
        EXPECT_EQ(chunk->Geometry->Slices[1]->GeneratedHash, 0);
        fail = false;
        geometry.GenerateChunkVertices(*chunk, 1);
        EXPECT_EQ(chunk->Geometry->Slices[1]->GeneratedHash, chunk->Geometry->Slices[1]->ContentsHash);
        EXPECT_EQ(TopFaces(*chunk, 1), 16 * 16 - 1);
    }

    namespace
    {
        // A quad of a subset (a pair of triangles, as the mesher emits them): the extent of its corners
        // on x and z, its height and whether its texture coordinates are wrapped ones (negative).
        struct Quad
        {
            float X0, Z0, X1, Z1, Y;
            bool Wrapped;
        };

        std::vector<Quad> Quads(const TerrainGeometrySubset& subset)
        {
            std::vector<Quad> quads;
            const auto& vertices = *subset.Vertices;
            const auto& indices = *subset.Indices;
            for (int i = 0; i + 5 < indices.Count(); i += 6)
            {
                const TerrainVertex& first = vertices[indices[i]];
                Quad quad{first.X, first.Z, first.X, first.Z, first.Y, first.Tx < 0};
                for (int k = 1; k < 6; ++k)
                {
                    const TerrainVertex& v = vertices[indices[i + k]];
                    quad.X0 = std::min(quad.X0, v.X), quad.X1 = std::max(quad.X1, v.X);
                    quad.Z0 = std::min(quad.Z0, v.Z), quad.Z1 = std::max(quad.Z1, v.Z);
                }
                quads.push_back(quad);
            }
            return quads;
        }
    } // namespace

    TEST_F(GeometryPassTest, CompactSlicesMergeTopFacesIntoRectanglesAndSortTrianglesByFacing)
    {
        // Flat ground under open sky, lit alike all over: the 16 by 16 tops become one quad whose
        // texture repeats over it.
        TerrainChunk* chunk = MiddleOfNine(20);
        Relight();
        geometry.Compact = true;
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        geometry.GenerateChunkVertices(*chunk, 0);
        geometry.GenerateChunkVertices(*chunk, 1);
        const TerrainGeometry& slice = *chunk->Geometry->Slices[1];
        std::vector<Quad> quads = Quads(*slice.SubsetOpaque);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].X1 - quads[0].X0, 16.0f);
        EXPECT_EQ(quads[0].Z1 - quads[0].Z0, 16.0f);
        EXPECT_TRUE(quads[0].Wrapped);
        // Every triangle of the ground's tops faces up: all of them lie in the +Y group.
        const auto& ends = slice.FacingEnds[0];
        EXPECT_EQ(ends[0], 0);
        EXPECT_EQ(ends[1], slice.SubsetOpaque->Indices->Count());
        EXPECT_EQ(ends[TerrainGeometry::FacingCount - 1], slice.SubsetOpaque->Indices->Count());

        // A stone on the ground hides one top: the ground's quads then cover every other cell of the
        // chunk once and that one not, none longer than a run on either axis, and the stone's column
        // breaks into the cells before it and the cells after it.
        chunk->WriteCellLocal(5, 21, 7, Stone);
        Relight();
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        geometry.GenerateChunkVertices(*chunk, 1);
        int covered[16][16] = {};
        std::set<std::pair<float, float>> column;
        for (const Quad& quad : Quads(*slice.SubsetOpaque))
        {
            // A merged quad's coordinates are wrapped ones, a single cell's plain ones.
            EXPECT_EQ(quad.Wrapped, quad.X1 - quad.X0 > 1.0f || quad.Z1 - quad.Z0 > 1.0f);
            if (quad.Y != 21.0f)
                continue;
            EXPECT_LE(quad.X1 - quad.X0, static_cast<float>(TerrainMesher::MaxRunLength));
            EXPECT_LE(quad.Z1 - quad.Z0, static_cast<float>(TerrainMesher::MaxRunLength));
            for (int x = static_cast<int>(quad.X0); x < static_cast<int>(quad.X1); ++x)
                for (int z = static_cast<int>(quad.Z0); z < static_cast<int>(quad.Z1); ++z)
                    ++covered[x & 15][z & 15];
            if (quad.X0 <= 5.0f && quad.X1 > 5.0f)
                column.insert({quad.Z0, quad.Z1});
        }
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                EXPECT_EQ(covered[x][z], x == 5 && z == 7 ? 0 : 1) << x << ", " << z;
        EXPECT_EQ(column, (std::set<std::pair<float, float>>{{0.0f, 7.0f}, {8.0f, 16.0f}}));
    }

    namespace
    {
        // A triangle of a subset by its corners' positions, the first corner the least, so that the same
        // triangle compares equal wherever its vertices lie in the list.
        using Corner = std::tuple<float, float, float>;
        using Triangle = std::array<Corner, 3>;

        Triangle TriangleAt(const TerrainGeometrySubset& subset, int t)
        {
            Triangle corners;
            for (int k = 0; k < 3; ++k)
            {
                const TerrainVertex& v = (*subset.Vertices)[(*subset.Indices)[3 * t + k]];
                corners[static_cast<std::size_t>(k)] = {v.X, v.Y, v.Z};
            }
            std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
            return corners;
        }

        std::multiset<Triangle> Triangles(const TerrainGeometrySubset& subset)
        {
            std::multiset<Triangle> triangles;
            for (int t = 0; t < subset.Indices->Count() / 3; ++t)
                triangles.insert(TriangleAt(subset, t));
            return triangles;
        }

        // The facing group a triangle belongs in: the axis whose coordinate its corners share and the side
        // its front (clockwise seen from it) looks to; 0 when it lies in no such plane or has no area.
        int FacingOf(const Triangle& t)
        {
            float p[3][3];
            for (int k = 0; k < 3; ++k)
                std::tie(p[k][0], p[k][1], p[k][2]) = t[static_cast<std::size_t>(k)];
            const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const float v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            // Groups by axis: +Y 1, -Y 2; +Z 3, -Z 5; +X 4, -X 6. A clockwise front has the normal of the
            // corners' cross product pointing behind it.
            const int towards[3][2] = {{4, 6}, {1, 2}, {3, 5}};
            for (int a = 0; a < 3; ++a)
            {
                if (p[0][a] == p[1][a] && p[1][a] == p[2][a])
                    return n[a] < 0.0f ? towards[a][0] : n[a] > 0.0f ? towards[a][1] : 0;
            }
            return 0;
        }
    } // namespace

    // A see-through block whose shadow grows with its data, three steps a data value.
    class ShadeBlock final : public TestBlock
    {
    public:
        int GetShadowStrength(int value) const override { return 3 * CellValue::Data(value); }
    };

    // The compact build learns the shadow strengths of the values it meets: cells of one content whose
    // data cast different shadows darken the faces beside them each by its own, as in the build of a
    // quad per cell face.
    TEST_F(GeometryPassTest, CompactSlicesShadeFacesByEachValuesOwnShadow)
    {
        constexpr int Shade = 6;
        ShadeBlock& shade = blocks.Add<ShadeBlock>(Shade);
        shade.IsTransparent = true;
        shade.Emit = nullptr;
        TerrainChunk* chunk = MiddleOfNine(10);
        // A wall of stone along x with shade cells of data 0 to 4 in front of it, two layers high.
        for (int x = 1; x < 15; ++x)
            for (int y = 11; y <= 13; ++y)
            {
                chunk->WriteCellLocal(x, y, 5, Stone);
                if (y < 13)
                    chunk->WriteCellLocal(x, y, 6, CellValue::Make(Shade, 0, (x + y) % 5));
            }
        Relight();
        // The wall's side faces keep a quad per cell in both builds: their corners by position and colour.
        auto sideCorners = [&]
        {
            std::multiset<std::tuple<float, float, float, std::uint32_t>> corners;
            const TerrainGeometry& slice = *chunk->Geometry->Slices[0];
            for (int s = 0; s < 4; ++s)
            {
                const TerrainGeometrySubset& subset = *slice.Subsets[static_cast<std::size_t>(s)];
                for (int i = 0; i < subset.Indices->Count(); ++i)
                {
                    const TerrainVertex& v = (*subset.Vertices)[(*subset.Indices)[i]];
                    corners.insert({v.X, v.Y, v.Z, v.Color});
                }
            }
            return corners;
        };
        geometry.Compact = true;
        Build(*chunk);
        const auto compact = sideCorners();
        geometry.Compact = false;
        Build(*chunk);
        const auto perCell = sideCorners();
        EXPECT_EQ(compact, perCell);
        // The shadows differ along the wall, so that one value's shadow taken for another's shows.
        std::set<std::uint32_t> colours;
        for (const auto& corner : perCell)
            if (std::get<2>(corner) == 6.0f)
                colours.insert(std::get<3>(corner));
        EXPECT_GE(colours.size(), 3u);
    }

    TEST_F(GeometryPassTest, CompactSlicesKeepEveryTriangleInTheGroupOfTheWayItFaces)
    {
        // Lone cubes in the air, none touching another, so that nothing merges: an opaque one, a cut-out
        // one (leaves), crossed sprites, and a block writing its own triangles into the opaque subset, one
        // half-way up the cell facing up and one standing across the cell's diagonal.
        constexpr int Leaves = 3, Sprite = 4, Slab = 5;
        blocks.Add(Leaves).Emit =
            [](const TestBlock& block, TerrainMesher& mesher, TerrainGeometry& slice, int value, int x, int y, int z)
        { mesher.GenerateCubeVertices(block, value, x, y, z, Engine::Color::White, slice.AlphaTestSubsetsByFace); };
        blocks.Add(Sprite).Emit =
            [](const TestBlock&, TerrainMesher& mesher, TerrainGeometry& slice, int value, int x, int y, int z)
        { mesher.GenerateCrossfaceVertices(value, x, y, z, Engine::Color::White, 7, *slice.SubsetAlphaTest); };
        blocks.Add(Slab).Emit = [](const TestBlock&, TerrainMesher&, TerrainGeometry& slice, int, int x, int y, int z)
        {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
            int first;
            TerrainVertex* v = TerrainMesher::AppendVertices(*slice.SubsetOpaque, 7, first);
            const float corners[7][3] = {{0, 0.5f, 0}, {1, 0.5f, 0}, {1, 0.5f, 1}, {0, 0.5f, 1},
                                         {0, 0, 0},    {1, 1, 1},    {1, 0, 1}};
            for (int i = 0; i < 7; ++i)
                TerrainMesher::SetupVertex(fx + corners[i][0], fy + corners[i][1], fz + corners[i][2],
                                           Engine::Color::White, 0.0f, 0.0f, v[i]);
            const std::uint16_t indices[9] = {0, 1, 2, 2, 3, 0, 4, 5, 6};
            std::uint16_t* out = TerrainMesher::AppendIndices(*slice.SubsetOpaque, 9);
            for (int i = 0; i < 9; ++i)
                out[i] = static_cast<std::uint16_t>(first + indices[i]);
        };
        TerrainChunk* chunk = MiddleOfNine(-1);
        const int kinds[4] = {Stone, Leaves, Sprite, Slab};
        for (int i = 0; i < 12; ++i)
            chunk->WriteCellLocal(1 + 3 * (i % 4), 20 + 2 * (i / 4), 2 + 4 * (i % 3), kinds[i % 4]);
        Relight();

        geometry.Compact = true;
        Build(*chunk);
        const TerrainGeometry& slice = *chunk->Geometry->Slices[1];
        std::multiset<Triangle> compact[2];
        for (int k = 0; k < 2; ++k)
        {
            SCOPED_TRACE(k);
            const TerrainGeometrySubset& subset = *slice.Subsets[static_cast<std::size_t>(4 + k)];
            const auto& ends = slice.FacingEnds[static_cast<std::size_t>(k)];
            ASSERT_EQ(ends[TerrainGeometry::FacingCount - 1], subset.Indices->Count());
            int begin = 0;
            for (int g = 0; g < TerrainGeometry::FacingCount; ++g)
            {
                SCOPED_TRACE(g);
                const int end = ends[static_cast<std::size_t>(g)];
                EXPECT_EQ(begin % 3, 0);
                EXPECT_LE(begin, end);
                // The two-sided triangles lie in no cell plane: those of the first two-sided group over
                // the cells' diagonals from (x, z) to (x + 1, z + 1), where x - z stays the same, those
                // of the other over the other diagonals, where x + z does.
                for (int t = begin / 3; t < end / 3; ++t)
                {
                    const Triangle triangle = TriangleAt(subset, t);
                    EXPECT_EQ(FacingOf(triangle), g >= TerrainGeometry::TwoSidedGroup ? 0 : g);
                    const float sign = g == TerrainGeometry::TwoSidedGroup ? -1.0f : 1.0f;
                    auto along = [sign](const Corner& c) { return std::get<0>(c) + sign * std::get<2>(c); };
                    if (g >= TerrainGeometry::TwoSidedGroup)
                        for (const Corner& corner : triangle)
                            EXPECT_FLOAT_EQ(along(corner), along(triangle[0]));
                }
                begin = end;
            }
            compact[k] = Triangles(subset);
        }
        // The opaque subset: the slabs' diagonal triangles as others, the tops of the cubes and the slabs
        // facing up, the bottoms of the cubes down; the cut-out one the leaves' faces in every direction
        // and the sprites' crossed quads as two-sided, each triangle once, a quad of each sprite in
        // each of the two groups.
        EXPECT_EQ(slice.FacingEnds[0][0], 3 * 3);
        EXPECT_EQ(slice.FacingEnds[0][1] - slice.FacingEnds[0][0], 3 * (2 * 3 + 2 * 3));
        EXPECT_EQ(slice.FacingEnds[0][2] - slice.FacingEnds[0][1], 3 * 2 * 3);
        EXPECT_EQ(slice.FacingEnds[0][TerrainGeometry::OtherDiagonalGroup], slice.FacingEnds[0][2]);
        EXPECT_EQ(slice.FacingEnds[1][0], 0);
        for (int g = 1; g < TerrainGeometry::TwoSidedGroup; ++g)
            EXPECT_EQ(slice.FacingEnds[1][static_cast<std::size_t>(g)] -
                          slice.FacingEnds[1][static_cast<std::size_t>(g - 1)],
                      3 * 2 * 3);
        EXPECT_EQ(slice.FacingEnds[1][7] - slice.FacingEnds[1][6], 3 * 3 * 2);
        EXPECT_EQ(slice.FacingEnds[1][8] - slice.FacingEnds[1][7], 3 * 3 * 2);
        // With the other winding of each two-sided triangle, the triangles a slice built a quad per cell
        // face has, face by face: there every sprite's triangle comes in both windings.
        {
            const TerrainGeometrySubset& cutOut = *slice.Subsets[5];
            for (int t = slice.FacingEnds[1][6] / 3; t < slice.FacingEnds[1][8] / 3; ++t)
            {
                Triangle back = TriangleAt(cutOut, t);
                std::swap(back[1], back[2]);
                compact[1].insert(back);
            }
        }
        geometry.Compact = false;
        Build(*chunk);
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ(slice.FacingEnds[static_cast<std::size_t>(k)], (std::array<int, TerrainGeometry::FacingCount>{}));
            EXPECT_EQ(Triangles(*slice.Subsets[static_cast<std::size_t>(4 + k)]), compact[k]);
        }
    }

    TEST_F(GeometryPassTest, EachSliceRecordsWhichOfItsSidesMeetThroughCellsThatDoNotBlockSight)
    {
        // A stone block that shows what lies above it: it does not block sight.
        struct OpenTopStone : TestBlock
        {
            bool SeeThroughFace(TerrainMesher*, int face, int) const override { return face == 4; }
        };
        constexpr int OpenTop = 3;
        blocks.Add<OpenTopStone>(OpenTop);
        TerrainChunk* chunk = MiddleOfNine(100);
        // Slice 3: a room sealed in the stone. Slice 4: a tunnel along x. Slice 5: a shaft of the open-topped
        // stone from an air cell at the top of slice 4 up into the open air above the ground.
        for (int x = 2; x <= 5; ++x)
            for (int y = 52; y <= 56; ++y)
                for (int z = 2; z <= 5; ++z)
                    chunk->WriteCellLocal(x, y, z, 0);
        for (int x = 0; x < 16; ++x)
            chunk->WriteCellLocal(x, 70, 8, 0);
        chunk->WriteCellLocal(12, 79, 12, 0);
        for (int y = 80; y <= 95; ++y)
            chunk->WriteCellLocal(12, y, 12, OpenTop);
        for (int y = 96; y <= 100; ++y)
            chunk->WriteCellLocal(12, y, 12, 0);
        Relight();
        Build(*chunk);

        auto pair = [](int a, int b) { return static_cast<std::uint16_t>(1u << SliceVisibility::PairBit(a, b)); };
        // Sides: 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z.
        // Slice 6 holds the ground's top and the open air above; the shaft's air links its bottom too.
        const std::uint16_t expected[16] = {0,
                                            0,
                                            0,
                                            0,
                                            pair(0, 1),
                                            pair(2, 3),
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked,
                                            SliceVisibility::AllLinked};
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ(chunk->Geometry->Slices[static_cast<std::size_t>(s)]->SideLinks, expected[s]) << s;

        // The shaft's middle becomes plain stone: the slice no longer links its top and bottom, and the
        // rebuild finds it.
        chunk->WriteCellLocal(12, 88, 12, Stone);
        geometry.CalculateChunkSliceContentsHashes(*chunk);
        geometry.GenerateChunkVertices(*chunk, 0);
        geometry.GenerateChunkVertices(*chunk, 1);
        EXPECT_EQ(chunk->Geometry->Slices[5]->SideLinks, 0);
    }
} // namespace GeometryPassTests
