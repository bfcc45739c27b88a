/*
 * Checks the vertices and indices that TerrainMesher builds for cubes, cubes with lowered corners,
 * rotated cubes, floor quads and crossed sprites. A fixture test registers its blocks, writes
 * cells, calls the mesher with a cell's value and position, then reads the geometry back through
 * Face(f), the buffers behind byFace. Mesher calls append, so a test that calls twice must clear a
 * face before counting on it afresh. Faces are numbered 0 +Z, 1 +X, 2 -Z, 3 -X, 4 up and 5 down,
 * and expected brightness is looked up at 16 * face + light. RandomOffset is tested without the
 * fixture, as it needs no terrain.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace MesherCubeTests
{
    using namespace Game;
    using Game::Testing::MesherTest;
    using Game::Testing::TestBlock;

    namespace
    {
        constexpr int Stone = 1;
        // LoweredCornersMoveVerticesAndTexture registers this same content as its fluid.
        constexpr int Glass = 2;
        // The digit in these three names is the ShadowStrength the light test gives the block, not
        // its content number: Shade6 is content 3 with strength 6.
        constexpr int Shade6 = 3;
        constexpr int Shade2 = 4;
        constexpr int Shade3 = 5;

        Engine::Vector3 Position(const TerrainVertex& v)
        {
            return Engine::Vector3(v.X, v.Y, v.Z);
        }

        // A block that counts the FaceShows questions it is asked.
        class CountingBlock : public TestBlock
        {
        public:
            // Mutable because FaceShows is const. The override only counts and then passes the
            // question on, so the geometry is the same as with a plain TestBlock.
            mutable int FaceShowsCalls = 0;
            bool FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                           int z) const override
            {
                ++FaceShowsCalls;
                return TestBlock::FaceShows(context, face, value, neighbourValue, x, y, z);
            }
        };
    } // namespace

    TEST_F(MesherTest, LoneCubeHasSixCulledFacesWoundClockwise)
    {
        TestBlock& stone = blocks.Add(Stone);
        stone.AtlasSlot = 35;
        Set(5, 10, 6, Stone);
        mesher.GenerateCubeVertices(stone, Cell(5, 10, 6), 5, 10, 6, Engine::Color::White, byFace);

        // Six faces of four vertices. Corners are not shared between faces, since a corner needs
        // another shade and other texture coordinates on each face it belongs to.
        EXPECT_EQ(TotalVertices(), 24);
        const Engine::Vector3 cell(5.0f, 10.0f, 6.0f);
        const Engine::Vector3 centre = cell + Engine::Vector3(0.5f);
        for (int f = 0; f < 6; ++f)
        {
            SCOPED_TRACE(f);
            const auto& vertices = *Face(f).Vertices;
            const auto& indices = *Face(f).Indices;
            ASSERT_EQ(vertices.Count(), 4);
            ASSERT_EQ(indices.Count(), 6);
            const Engine::Vector3 normal = CellFace::FaceToVector3(f);
            for (const TerrainVertex& v : vertices)
            {
                // Every corner lies on the face's plane of the unit cell.
                Engine::Vector3 p = Position(v) - cell;
                EXPECT_TRUE(p.X == 0.0f || p.X == 1.0f);
                EXPECT_TRUE(p.Y == 0.0f || p.Y == 1.0f);
                // Exact comparison is sound here: all the coordinates are multiples of 0.5, which
                // a float holds without rounding.
                EXPECT_EQ(Engine::Vector3::Dot(Position(v) - centre, normal), 0.5f);
                // Full light everywhere: the face's own shade.
                Engine::Color c(v.Color);
                EXPECT_EQ(c.R(), Lit(f, 15));
                EXPECT_EQ(c.G(), Lit(f, 15));
                EXPECT_EQ(c.A(), 255);
                // Slot 35: column 3, row 2, inset by a thousandth of a slot.
                EXPECT_TRUE(v.Tx == Tex(3.001f / 16.0f) || v.Tx == Tex(3.999f / 16.0f)) << v.Tx;
                EXPECT_TRUE(v.Ty == Tex(2.001f / 16.0f) || v.Ty == Tex(2.999f / 16.0f)) << v.Ty;
            }
            // Three indices make a triangle. A top triangle running (0, 0), (1, 0), (1, 1) in x
            // and z, for example, has the cross product (0, -1, 0); its dot product with the up
            // normal is -1, so it counts as clockwise from above.
            for (int t = 0; t < 6; t += 3)
            {
                Engine::Vector3 a = Position(vertices[indices[t]]);
                Engine::Vector3 b = Position(vertices[indices[t + 1]]);
                Engine::Vector3 c = Position(vertices[indices[t + 2]]);
                // Clockwise seen from outside: the right-handed normal points into the cell.
                EXPECT_LT(Engine::Vector3::Dot(Engine::Vector3::Cross(b - a, c - a), normal), 0.0f);
            }
        }
        // Face shades: top 1, bottom 0.5, x sides 0.62, z sides 0.84.
        EXPECT_EQ(Lit(4, 15), 255);
        // Channels are cut down to whole numbers, not rounded: 255 * 0.5 = 127.5 gives 127, 255 *
        // 0.62 = 158.1 gives 158 and 255 * 0.84 = 214.2 gives 214.
        EXPECT_EQ(Lit(5, 15), 127);
        EXPECT_EQ(Lit(1, 15), 158);
        EXPECT_EQ(Lit(0, 15), 214);

        // Upright textures: the top face has the slot's upper edge towards -Z, a side face its upper
        // edge at the top.
        for (const TerrainVertex& v : *Face(4).Vertices)
            EXPECT_EQ(v.Ty, Tex(v.Z == 6.0f ? 2.001f / 16.0f : 2.999f / 16.0f));
        for (const TerrainVertex& v : *Face(0).Vertices)
        {
            EXPECT_EQ(v.Ty, Tex(v.Y == 11.0f ? 2.001f / 16.0f : 2.999f / 16.0f));
            // Seen from outside the +Z face, +X is to the right, so the texture's left edge
            // belongs at the smaller x.
            EXPECT_EQ(v.Tx, Tex(v.X == 5.0f ? 3.001f / 16.0f : 3.999f / 16.0f));
        }
        // Looking at the +X face from outside, +Z is to the left.
        for (const TerrainVertex& v : *Face(1).Vertices)
            EXPECT_EQ(v.Tx, Tex(v.Z == 7.0f ? 3.001f / 16.0f : 3.999f / 16.0f));
    }

    TEST_F(MesherTest, FacesTowardsTheSameContentAndOpaqueNeighbours)
    {
        auto& stone = blocks.Add<CountingBlock>(Stone);
        Set(5, 10, 5, Stone);
        Set(6, 10, 5, Stone);
        mesher.GenerateCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, Engine::Color::White, byFace);
        // No face towards +X, and FaceShows was not even asked for it.
        EXPECT_EQ(VertexCount(1), 0);
        EXPECT_EQ(TotalVertices(), 20);
        // Five and not six: a neighbour of the same content is ruled out before the virtual call
        // while ShowsFacesToSameContent is false. Asking for all six faces would still give the
        // right picture, so only the counter can show this shortcut.
        EXPECT_EQ(stone.FaceShowsCalls, 5);

        // With the flag set the neighbour's SeeThroughFace decides: an opaque one hides the face...
        stone.ShowsFacesToSameContent = true;
        // The counter and the buffers both carry over from the first call, so both are reset
        // before the second one is judged.
        stone.FaceShowsCalls = 0;
        for (int f = 0; f < 6; ++f)
            Face(f).Clear();
        mesher.GenerateCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, Engine::Color::White, byFace);
        EXPECT_EQ(stone.FaceShowsCalls, 6);
        EXPECT_EQ(VertexCount(1), 0);

        // ...a transparent one of the same content shows it (glass towards glass).
        TestBlock& glass = blocks.Add(Glass);
        glass.IsTransparent = true;
        Set(5, 20, 5, Glass);
        Set(5, 21, 5, Glass);
        for (int f = 0; f < 6; ++f)
            Face(f).Clear();
        mesher.GenerateCubeVertices(glass, Cell(5, 20, 5), 5, 20, 5, Engine::Color::White, byFace);
        EXPECT_EQ(VertexCount(4), 0);
        glass.ShowsFacesToSameContent = true;
        // No clearing is needed before this call: the one above put nothing in face 4, so the four
        // vertices counted next come from this call alone. The other faces now hold two sets.
        mesher.GenerateCubeVertices(glass, Cell(5, 20, 5), 5, 20, 5, Engine::Color::White, byFace);
        EXPECT_EQ(VertexCount(4), 4);
    }

    TEST_F(MesherTest, VertexLightIsTheBrightestSampleLessShadow)
    {
        blocks.Add(Stone);
        blocks.Add(Shade6).ShadowStrength = 6;
        blocks.Add(Shade2).ShadowStrength = 2;
        blocks.Add(Shade3).ShadowStrength = 3;
        const BlockType& stone = *BlockRegistry::Block(Stone);
        // The vertex at (5, 11, 5) touches four cells of the layer above the block: x 4 and 5 by z
        // 4 and 5. Its light is the brightest of the four, less a loss that grows with their
        // summed ShadowStrength.
        struct Case
        {
            const char* name;
            std::vector<std::array<int, 5>> cells; // x, y, z, content, light
            int expected;                          // light of the top face's first vertex, at (5, 11, 5)
        };
        // The shadow sums show the steps: 2 + 3 = 5 costs nothing, 6 costs one level (15 to 14)
        // and 6 + 6 = 12 costs two (15 to 13). In "darker samples" the cell (5, 11, 5) is left at
        // 15 and wins. In the last case the brightest light is 1 and the shadow takes 1, leaving
        // 0.
        const Case cases[] = {
            {"all air at 15", {}, 15},
            {"shadow 6", {{4, 11, 4, Shade6, 0}}, 14},
            {"shadows 2 and 3", {{4, 11, 4, Shade2, 0}, {5, 11, 4, Shade3, 0}}, 15},
            {"shadows 6 and 6", {{4, 11, 4, Shade6, 0}, {5, 11, 4, Shade6, 0}}, 13},
            {"darker samples", {{4, 11, 4, 0, 3}, {5, 11, 4, 0, 9}, {4, 11, 5, 0, 2}}, 15},
            {"all dark but one", {{4, 11, 4, 0, 3}, {5, 11, 4, 0, 9}, {4, 11, 5, 0, 2}, {5, 11, 5, 0, 7}}, 9},
            // The light bits count whatever the content.
            {"lit shadow block", {{4, 11, 4, Shade6, 15}, {5, 11, 4, 0, 0}, {4, 11, 5, 0, 0}, {5, 11, 5, 0, 0}}, 14},
            {"shadow above light", {{4, 11, 4, Shade6, 1}, {5, 11, 4, 0, 0}, {4, 11, 5, 0, 0}, {5, 11, 5, 0, 0}}, 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The cases share one terrain, so the layer is put back to air at full light first;
            // otherwise shadow blocks and dark cells of the case before would leak into this one.
            // The area covers more than the four cells sampled.
            for (int x = 3; x <= 7; ++x)
                for (int z = 3; z <= 7; ++z)
                    Set(x, 11, z, 0);
            Set(5, 10, 5, Stone);
            for (const auto& cell : c.cells)
                Set(cell[0], cell[1], cell[2], cell[3], cell[4]);
            Face(4).Clear();
            mesher.GenerateCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, Engine::Color::White, byFace);
            ASSERT_EQ(VertexCount(4), 4);
            // The expectations hold for this one corner only, so the position is asserted before
            // the colour is compared. A change in vertex order then fails here and not as a
            // puzzling light value.
            const TerrainVertex& v = (*Face(4).Vertices)[0];
            ASSERT_EQ(Position(v), Engine::Vector3(5.0f, 11.0f, 5.0f));
            EXPECT_EQ(Engine::Color(v.Color).R(), Lit(4, c.expected));
        }

        // A colour is scaled channel by channel, alpha kept.
        Face(4).Clear();
        // All four samples are 6, so the brightest is 6 whichever cell is read, and air adds no
        // shadow.
        Set(4, 11, 4, 0, 6);
        Set(5, 11, 4, 0, 6);
        Set(4, 11, 5, 0, 6);
        Set(5, 11, 5, 0, 6);
        mesher.GenerateCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, Engine::Color(200, 100, 50, 77), byFace);
        Engine::Color lit((*Face(4).Vertices)[0].Color);
        // Face 4 at light 6 is entry 70. Below, each colour channel is multiplied by this factor
        // and cut down to a byte, while alpha 77 must come through unscaled.
        float k = LightingTables::FaceLightBrightness(16 * 4 + 6);
        EXPECT_EQ(lit.R(), static_cast<std::uint8_t>(200.0f * k));
        EXPECT_EQ(lit.G(), static_cast<std::uint8_t>(100.0f * k));
        EXPECT_EQ(lit.B(), static_cast<std::uint8_t>(50.0f * k));
        EXPECT_EQ(lit.A(), 77);
    }

    TEST_F(MesherTest, LoweredCornersMoveVerticesAndTexture)
    {
        TestBlock& fluid = blocks.Add(Glass);
        fluid.IsTransparent = true;
        fluid.AtlasSlot = 17;
        blocks.Add(Stone);
        const Engine::Color side(10, 20, 30, 255), c00(200, 0, 0, 255), c10(0, 200, 0, 255), c11(0, 0, 200, 255),
            c01(200, 200, 200, 255);
        // The four heights and the four corner colours follow the same order around the top: (x,
        // z) = (0, 0), (1, 0), (1, 1), (0, 1). The single colour before them is for the sides.
        Set(5, 10, 5, Glass);
        mesher.GenerateCubeVerticesWithHeights(fluid, Cell(5, 10, 5), 5, 10, 5, 0.5f, 0.75f, 1.0f, 0.25f, side, c00,
                                               c10, c11, c01, 40, byFace);
        EXPECT_EQ(TotalVertices(), 24);
        // The top face: own heights and colours per corner, and the given slot 40 (column 8, row 2).
        for (const TerrainVertex& v : *Face(4).Vertices)
        {
            // Turns a vertex position back into its place in that order, so the check does not
            // depend on the order in which vertices are emitted. For x 6 and z 5 it gives 1:
            // height 0.75 and colour c10.
            int corner = v.X == 5.0f ? (v.Z == 5.0f ? 0 : 3) : (v.Z == 5.0f ? 1 : 2);
            const float heights[4] = {0.5f, 0.75f, 1.0f, 0.25f};
            const Engine::Color colours[4] = {c00, c10, c11, c01};
            EXPECT_EQ(v.Y, 10.0f + heights[corner]);
            EXPECT_EQ(Engine::Color(v.Color).R(),
                      static_cast<std::uint8_t>(colours[corner].R() * LightingTables::FaceLightBrightness(64 + 15)));
            EXPECT_TRUE(v.Tx == Tex(8.001f / 16.0f) || v.Tx == Tex(8.999f / 16.0f));
        }
        // The -Z side (face 2): the upper corners at their heights, showing the lower part of the slot.
        for (const TerrainVertex& v : *Face(2).Vertices)
        {
            // Bottom vertices count as height 1, which means no texture shift. An upper corner
            // lowered to 0.5 moves down half a slot: 0.001 + 0.5 + 1 = 1.501, over 16, where the
            // final 1 is the row of slot 17. The texture is thus cut off at the top and not
            // squeezed.
            float h = v.Y == 10.0f ? 1.0f : (v.X == 5.0f ? 0.5f : 0.75f);
            EXPECT_EQ(v.Y, v.Y == 10.0f ? 10.0f : 10.0f + h);
            float corner = v.Y == 10.0f ? 0.999f : 0.001f;
            EXPECT_EQ(v.Ty, Tex((corner + (1.0f - h) + 1.0f) / 16.0f));
            // Sides take the side colour, whose blue is 30, at the brightness of face 2 and light
            // 15, entry 47.
            EXPECT_EQ(Engine::Color(v.Color).B(),
                      static_cast<std::uint8_t>(30 * LightingTables::FaceLightBrightness(32 + 15)));
        }

        // Under a solid block: all heights 1 hide the top, one lowered corner shows it; without a top
        // slot the block's own slot is used.
        Set(5, 11, 5, Stone);
        for (int f = 0; f < 6; ++f)
            Face(f).Clear();
        mesher.GenerateCubeVerticesWithHeights(fluid, Cell(5, 10, 5), 5, 10, 5, 1, 1, 1, 1, side, c00, c10, c11, c01,
                                               -1, byFace);
        EXPECT_EQ(VertexCount(4), 0);
        // One corner at 0.9375 leaves a gap below the solid block, through which the top can be
        // seen. Face 4 is still empty after the call before, so exactly four vertices are
        // expected.
        mesher.GenerateCubeVerticesWithHeights(fluid, Cell(5, 10, 5), 5, 10, 5, 1, 1, 0.9375f, 1, side, c00, c10, c11,
                                               c01, -1, byFace);
        ASSERT_EQ(VertexCount(4), 4);
        EXPECT_TRUE((*Face(4).Vertices)[0].Tx == Tex(1.001f / 16.0f) ||
                    (*Face(4).Vertices)[0].Tx == Tex(1.999f / 16.0f));
    }

    TEST_F(MesherTest, RotatedCornersAndFloorQuads)
    {
        TestBlock& stone = blocks.Add(Stone);
        Set(5, 10, 5, Stone);
        mesher.GenerateCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, Engine::Color::White, byFace);
        TerrainGeometrySubset plain[6];
        SubsetsByFace plainByFace;
        for (int f = 0; f < 6; ++f)
        {
            plainByFace[static_cast<std::size_t>(f)] = &plain[f];
            // The unrotated cube is copied before the buffers are cleared, so that each rotated
            // vertex can be compared with its counterpart at the same index.
            plain[f].Vertices->AddRange(*Face(f).Vertices);
            Face(f).Clear();
        }
        mesher.GenerateRotatedCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, 1, 2, 3, Engine::Color::White, byFace);
        const auto& table = TerrainMesher::TextureCornerTable();
        // The call passes turns 1, 2 and 3 for the x, y and z axes. Faces 1 and 3 lie across x and
        // get 1, faces 4 and 5 across y get 2, and faces 0 and 2 across z get 3.
        const int rotations[6] = {3, 1, 3, 1, 2, 2};
        for (int f = 0; f < 6; ++f)
        {
            for (int i = 0; i < 4; ++i)
            {
                const TerrainVertex& rotated = (*Face(f).Vertices)[i];
                const TerrainVertex& original = (*plain[f].Vertices)[i];
                EXPECT_EQ(Position(rotated), Position(original));
                // Find the original's corner, then expect the one `rotation` steps on.
                int corner = 0;
                // The table is compared without adding a slot's column and row, so this search
                // works only for a block in the atlas's first slot, which stone keeps because its
                // AtlasSlot is left alone. The loop ends only when a corner matches.
                while (Tex(table[corner].X / 16.0f) != original.Tx || Tex(table[corner].Y / 16.0f) != original.Ty)
                    ++corner;
                // The index can reach 3 + 3 = 6, so the table repeats its corners past the first
                // four; no wrap-around is done here.
                const Engine::Vector2& expected = table[static_cast<std::size_t>(corner + rotations[f])];
                EXPECT_EQ(rotated.Tx, Tex(expected.X / 16.0f));
                EXPECT_EQ(rotated.Ty, Tex(expected.Y / 16.0f));
            }
        }
        // Turns are not reduced modulo 4: a turn of 5 is refused with an exception, not treated as
        // 1.
        EXPECT_THROW(
            mesher.GenerateRotatedCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, 0, 5, 0, Engine::Color::White, byFace),
            Engine::IndexOutOfRangeException);

        // A floor quad lies at the cell's own height, shows under a solid block, and is lit from above.
        for (int f = 0; f < 6; ++f)
            Face(f).Clear();
        Set(5, 20, 5, Glass);
        Set(5, 21, 5, Stone);
        // The quad takes its texture from the stone block passed in, though the cell itself holds
        // another content. The stone placed above would hide an ordinary top face.
        mesher.GenerateFloorQuadVertices(stone, Cell(5, 20, 5), 5, 20, 5, 1, Engine::Color::White, byFace);
        ASSERT_EQ(VertexCount(4), 4);
        EXPECT_EQ(TotalVertices(), 4);
        const auto& quad = *Face(4).Vertices;
        EXPECT_EQ(Position(quad[0]), Engine::Vector3(5.0f, 20.0f, 5.0f));
        EXPECT_EQ(Position(quad[2]), Engine::Vector3(6.0f, 20.0f, 6.0f));
        // Corner rotation + 3 = 4, the repeat of corner 0.
        EXPECT_EQ(quad[0].Tx, Tex(table[0].X / 16.0f));
        EXPECT_EQ(quad[0].Ty, Tex(table[0].Y / 16.0f));
        const auto& indices = *Face(4).Indices;
        // Two triangles share the diagonal from vertex 0 to vertex 2.
        const std::uint16_t expected[6] = {0, 1, 2, 2, 3, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(indices[i], expected[i]);
    }

    TEST_F(MesherTest, CubesAppendBehindWhatIsThere)
    {
        TestBlock& stone = blocks.Add(Stone);
        Set(5, 10, 5, Stone);
        Set(9, 10, 5, Stone);
        mesher.GenerateCubeVertices(stone, Cell(5, 10, 5), 5, 10, 5, Engine::Color::White, byFace);
        mesher.GenerateCubeVertices(stone, Cell(9, 10, 5), 9, 10, 5, Engine::Color::White, byFace);
        for (int f = 0; f < 6; ++f)
        {
            const auto& indices = *Face(f).Indices;
            ASSERT_EQ(indices.Count(), 12);
            // Indices count from the start of the face's vertex list, so the second cube's must be
            // raised by the four vertices already there. Without that its triangles would draw the
            // first cube again.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(indices[6 + i], indices[i] + 4);
            // Vertex 4 is the second cube's first; the cubes stand at x 5 and x 9, hence the
            // difference of 4.
            EXPECT_EQ((*Face(f).Vertices)[4].X - (*Face(f).Vertices)[0].X, 4.0f);
        }
    }

    TEST_F(MesherTest, MissingChunksAndWorldEdgesFailTheCall)
    {
        TestBlock& stone = blocks.Add(Stone);
        // Column x 31 borders the unloaded chunk at cx 2.
        Set(31, 10, 5, Stone);
        // The +X neighbour is at x 32, which lies in chunk 32 / 16 = 2. The call must fail instead
        // of taking the absent chunk for air and emitting a border face.
        EXPECT_THROW(mesher.GenerateCubeVertices(stone, Cell(31, 10, 5), 31, 10, 5, Engine::Color::White, byFace),
                     Engine::InvalidOperationException);
        // Here the cell above would be y 256, past the top of the world. This is a different
        // exception from the one for an absent chunk, so the two cases can be told apart.
        Set(5, 255, 5, Stone);
        EXPECT_THROW(mesher.GenerateCubeVertices(stone, Cell(5, 255, 5), 5, 255, 5, Engine::Color::White, byFace),
                     Engine::IndexOutOfRangeException);
    }

    TEST_F(MesherTest, CrossedSpritesShowFromBothSides)
    {
        Set(4, 10, 6, 0, 9);
        Set(-1, 10, 6, 0, 9);
        const Engine::Color colour(100, 200, 255, 128);
        // Sprites go into a single buffer and not one per direction. Face(0) and Face(1) serve
        // here just as two separate buffers, one for each sprite.
        mesher.GenerateCrossfaceVertices(Cell(4, 10, 6), 4, 10, 6, colour, 18, Face(0));
        mesher.GenerateCrossfaceVertices(Cell(-1, 10, 6), -1, 10, 6, colour, 18, Face(1));
        const auto& vertices = *Face(0).Vertices;
        const auto& indices = *Face(0).Indices;
        ASSERT_EQ(vertices.Count(), 8);
        // Two quads of two triangles, each in both windings: 2 * 2 * 2 * 3 = 24 indices. The eight
        // vertices are shared by both sides, so back-face culling can stay on.
        ASSERT_EQ(indices.Count(), 24);
        // Sprites are shaded like a top face, at the light of their own cell, 9, with no sampling
        // of the cells around it.
        const float k = LightingTables::FaceLightBrightness(64 + 9);
        const auto& table = TerrainMesher::TextureCornerTable();
        const Engine::Vector3 expected[8] = {{4, 10, 6}, {5, 10, 7}, {5, 11, 7}, {4, 11, 6},
                                             {4, 10, 7}, {5, 10, 6}, {5, 11, 6}, {4, 11, 7}};
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(Position(vertices[i]), expected[i]);
            Engine::Color c(vertices[i].Color);
            EXPECT_EQ(c.R(), static_cast<std::uint8_t>(100 * k));
            EXPECT_EQ(c.B(), static_cast<std::uint8_t>(255 * k));
            EXPECT_EQ(c.A(), 128);
            // Even x and z: corners 0..3 in order on both quads; slot 18 is column 2, row 1.
            EXPECT_EQ(vertices[i].Tx, Tex((table[i % 4].X + 2.0f) / 16.0f));
            EXPECT_EQ(vertices[i].Ty, Tex((table[i % 4].Y + 1.0f) / 16.0f));
        }
        // Each triangle also appears reversed.
        for (int t = 0; t < 24; t += 6)
        {
            // Indices 3 to 5 of each group are 0 to 2 read backwards, which turns the winding
            // round.
            EXPECT_EQ(indices[t], indices[t + 5]);
            EXPECT_EQ(indices[t + 1], indices[t + 4]);
            EXPECT_EQ(indices[t + 2], indices[t + 3]);
        }
        // At x = -1 the first quad is mirrored (corners 1, 0, 3, 2), the second (z even) is not.
        const auto& odd = *Face(1).Vertices;
        // Swapping corners in pairs flips the texture left to right. The cell at x -1 also covers
        // negative odd numbers: in C++ -1 % 2 is -1, so a parity check comparing the remainder
        // with 1 would miss it.
        const int mirrored[4] = {1, 0, 3, 2};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(odd[i].Tx, Tex((table[mirrored[i]].X + 2.0f) / 16.0f));
            EXPECT_EQ(odd[4 + i].Tx, Tex((table[i].X + 2.0f) / 16.0f));
        }
    }

    TEST(MesherStaticsTest, RandomOffsetIsStableAndBounded)
    {
        // The second argument works per axis: 0 lets the offset vary, 1 holds that axis at zero.
        const Engine::Vector3 none(0.0f), keepY(0.0f, 1.0f, 0.0f);
        float sum = 0.0f;
        for (int i = 0; i < 500; ++i)
        {
            // Gives 500 distinct positions, with x from -3 to 5 in steps of 0.5 and y from 0.5 to
            // 29.5, so negative coordinates are covered as well.
            Engine::Vector3 p(static_cast<float>(i % 17) * 0.5f - 3.0f, static_cast<float>(i / 17) + 0.5f, 2.5f);
            Engine::Vector3 a = TerrainMesher::RandomOffset(p, none);
            // The same position must give the same offset again, or plants would jump whenever
            // their chunk is meshed anew.
            EXPECT_EQ(a, TerrainMesher::RandomOffset(p, none));
            for (float v : {a.X, a.Y, a.Z})
            {
                EXPECT_GE(v, -0.5f);
                EXPECT_LT(v, 0.5f);
            }
            Engine::Vector3 b = TerrainMesher::RandomOffset(p, keepY);
            EXPECT_EQ(b.Y, 0.0f);
            // Holding y still must not disturb the values drawn for x and z.
            EXPECT_EQ(b.X, a.X);
            EXPECT_EQ(b.Z, a.Z);
            // For evenly spread values the mean of 500 would stray by only about 0.29 / sqrt(500)
            // = 0.013, so the bound of 0.1 below is wide. As the offsets are repeatable, the
            // outcome does not vary between runs.
            sum += a.X;
        }
        // Spread around zero rather than stuck at one value.
        EXPECT_LT(std::abs(sum / 500.0f), 0.1f);
        EXPECT_NE(TerrainMesher::RandomOffset(Engine::Vector3(0.0f), none),
                  TerrainMesher::RandomOffset(Engine::Vector3(1.0f), none));
    }
} // namespace MesherCubeTests
