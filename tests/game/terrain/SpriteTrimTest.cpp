// Crossed sprites trimmed to the texels of their atlas tiles: the table read from an atlas image and
// the quads the mesher makes of it in a merged slice.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/media/data/Image.h"
#include "game/terrain/AtlasTileTrims.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace SpriteTrimTests
{
    using namespace Game;
    using Game::Testing::MesherTest;

    namespace
    {
        // A texel rectangle of a tile [left, right) x [top, bottom), rows counted from the tile's top.
        struct TexelBox
        {
            int Slot, Left, Top, Right, Bottom;
        };

        // An atlas of 16 x 16 tiles of the given texel size, clear but for the boxes, each opaque at
        // its four corners only (its inside clear, so that the rectangle is found from its edges).
        Engine::Image AtlasWith(int tile, const std::vector<TexelBox>& boxes)
        {
            Engine::Image image(16 * tile, 16 * tile);
            for (const TexelBox& b : boxes)
            {
                const int x0 = (b.Slot % 16) * tile, y0 = (b.Slot / 16) * tile;
                for (int x : {b.Left, b.Right - 1})
                    for (int y : {b.Top, b.Bottom - 1})
                        image.SetPixel(x0 + x, y0 + y, Engine::Color(10, 200, 30, 255));
            }
            return image;
        }

        // The atlas coordinate (times 32767) of texel edge k of a tile's column or row.
        double Edge(int tileIndex, int tile, int k)
        {
            return static_cast<double>(tileIndex * tile + k) * 32767.0 / static_cast<double>(16 * tile);
        }
    } // namespace

    TEST(AtlasTileTrimsTest, EachTileKeepsTheRectangleOfItsTexelsOnTheWholeQuadsMapping)
    {
        const AtlasTileTrims whole;
        const std::vector<TexelBox> boxes = {
            {0, 0, 0, 16, 16},  // every edge reached: whole
            {17, 4, 4, 14, 16}, // standing on the floor, narrower than the tile
            {33, 5, 7, 6, 8},   // a single texel
            {255, 0, 12, 16, 13}, // one row across the last tile
        };
        for (int tile : {16, 32})
        {
            // The boxes are given in sixteenths of a tile.
            std::vector<TexelBox> scaled;
            const int k = tile / 16;
            for (const TexelBox& b : boxes)
                scaled.push_back({b.Slot, b.Left * k, b.Top * k, b.Right * k, b.Bottom * k});
            const AtlasTileTrims trims(AtlasWith(tile, scaled));
            SCOPED_TRACE(tile);
            // Every other tile is clear.
            EXPECT_EQ(trims.TrimmedCount(), 255);
            EXPECT_TRUE(trims.Tile(1).Empty);
            EXPECT_FALSE(trims.Tile(0).Empty);
            EXPECT_EQ(trims.Tile(0).Left, 0.0f);
            EXPECT_EQ(trims.Tile(0).Right, 1.0f);
            EXPECT_EQ(trims.Tile(0).ULeft, whole.Tile(0).ULeft);
            EXPECT_EQ(trims.Tile(0).VTop, whole.Tile(0).VTop);
            for (const TexelBox& texels : scaled)
            {
                SCOPED_TRACE(texels.Slot);
                // The box widened to whole blocks of the first mipmap levels.
                const int g = AtlasTileTrims::MipBlock;
                const TexelBox b{texels.Slot, texels.Left / g * g, texels.Top / g * g,
                                 (texels.Right + g - 1) / g * g, (texels.Bottom + g - 1) / g * g};
                const AtlasTileTrims::Trim& t = trims.Tile(b.Slot);
                const AtlasTileTrims::Trim& w = whole.Tile(b.Slot);
                ASSERT_FALSE(t.Empty);
                // The trimmed corners lie where the whole quad has the same coordinates.
                auto uAt = [&](float p) { return w.ULeft + p * static_cast<float>(w.URight - w.ULeft); };
                auto vAt = [&](float p) { return w.VBottom + p * static_cast<float>(w.VTop - w.VBottom); };
                EXPECT_NEAR(uAt(t.Left), t.ULeft, 0.02);
                EXPECT_NEAR(uAt(t.Right), t.URight, 0.02);
                EXPECT_NEAR(vAt(t.Bottom), t.VBottom, 0.02);
                EXPECT_NEAR(vAt(t.Top), t.VTop, 0.02);
                // They take in the kept texels with the margin to spare, inside the whole quad, and no
                // more of the clear texels around.
                const int column = b.Slot % 16, row = b.Slot / 16;
                const double m = AtlasTileTrims::Margin * 32767.0 / (16.0 * tile);
                EXPECT_NEAR(t.ULeft, std::max<double>(w.ULeft, Edge(column, tile, b.Left) - m), 1.0);
                EXPECT_NEAR(t.URight, std::min<double>(w.URight, Edge(column, tile, b.Right) + m), 1.0);
                EXPECT_NEAR(t.VTop, std::max<double>(w.VTop, Edge(row, tile, b.Top) - m), 1.0);
                EXPECT_NEAR(t.VBottom, std::min<double>(w.VBottom, Edge(row, tile, b.Bottom) + m), 1.0);
                EXPECT_GE(t.ULeft, w.ULeft);
                EXPECT_LE(t.URight, w.URight);
                EXPECT_GE(t.VTop, w.VTop);
                EXPECT_LE(t.VBottom, w.VBottom);
            }
        }
    }

    TEST(AtlasTileTrimsTest, AnAtlasThatIsNotSixteenTilesASideKeepsEveryQuadWhole)
    {
        for (auto [w, h] : {std::pair{250, 256}, std::pair{256, 8}, std::pair{0, 0}})
        {
            const AtlasTileTrims trims{Engine::Image(w, h)};
            EXPECT_EQ(trims.TrimmedCount(), 0) << w << " x " << h;
            EXPECT_EQ(trims.Hash(), AtlasTileTrims().Hash());
        }
        // Two atlases with different shapes differ in their hash.
        EXPECT_NE(AtlasTileTrims(AtlasWith(16, {{5, 1, 1, 3, 3}})).Hash(),
                  AtlasTileTrims(AtlasWith(16, {{5, 1, 1, 3, 6}})).Hash());
    }

    TEST_F(MesherTest, CrossedSpritesOfAMergedSliceCoverOnlyTheirTexels)
    {
        // Tile 5 holds texels 4..13 across and 4..15 down (kept as 4..15 both ways, whole blocks of
        // four), tile 6 nothing.
        const AtlasTileTrims trims(AtlasWith(16, {{5, 4, 4, 14, 16}}));
        TerrainGeometry slice;
        const float grass[2][3] = {{3, 10, 6}, {4, 10, 7}}; // even and odd: straight and mirrored
        for (const auto& p : grass)
            Set(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]), 0, 12);
        auto emit = [&](TerrainGeometrySubset& subset, int slot, const float* p)
        {
            const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]), z = static_cast<int>(p[2]);
            mesher.GenerateCrossfaceVertices(Cell(x, y, z), x, y, z, Engine::Color::White, slot, subset);
        };
        // Outside a merged slice the trims do nothing: the reference quads.
        mesher.SpriteTrims(&trims);
        for (const auto& p : grass)
            emit(Face(0), 5, p);
        mesher.BeginMergedSlice(slice);
        for (const auto& p : grass)
            emit(*slice.SubsetAlphaTest, 5, p);
        emit(*slice.SubsetAlphaTest, 6, grass[0]);
        const int trimmedCount = slice.SubsetAlphaTest->Vertices->Count();
        std::vector<TerrainVertex> trimmed(slice.SubsetAlphaTest->Vertices->begin(),
                                           slice.SubsetAlphaTest->Vertices->end());
        mesher.FinishMergedSlice(slice);
        mesher.SpriteTrims(nullptr);
        const auto& reference = *Face(0).Vertices;
        ASSERT_EQ(reference.Count(), 16);
        // The clear tile adds nothing; the others a quad pair each.
        ASSERT_EQ(trimmedCount, 16);
        EXPECT_EQ(slice.SubsetAlphaTest->Indices->Count(), 24);
        for (int q = 0; q < 4; ++q)
        {
            // Whole quad q: corners 0 and 1 along the bottom, 3 above 0.
            const TerrainVertex* w = &reference[4 * q];
            const TerrainVertex* t = &trimmed[static_cast<std::size_t>(4 * q)];
            const float dx = w[1].X - w[0].X;
            for (int i = 0; i < 4; ++i)
            {
                SCOPED_TRACE(4 * q + i);
                // The position along the diagonal and up, as fractions of the whole quad ...
                const float s = (t[i].X - w[0].X) / dx;
                const float h = t[i].Y - w[0].Y;
                EXPECT_NEAR(t[i].Z, w[0].Z + s * (w[1].Z - w[0].Z), 1e-5f);
                EXPECT_GE(s, -1e-6f);
                EXPECT_LE(s, 1.0f + 1e-6f);
                // ... where the whole quad has the coordinates the trimmed one holds.
                EXPECT_NEAR(static_cast<float>(w[0].Tx) + s * static_cast<float>(w[1].Tx - w[0].Tx), t[i].Tx,
                            0.05f);
                EXPECT_NEAR(static_cast<float>(w[0].Ty) + h * static_cast<float>(w[3].Ty - w[0].Ty), t[i].Ty,
                            0.05f);
                EXPECT_EQ(t[i].Color, w[i].Color);
            }
            // Narrower than the cell, and standing on its floor, up to three quarters of it (and the
            // margin).
            EXPECT_NEAR(std::abs(t[1].X - t[0].X), 12.25f / 16.0f, 0.01f);
            EXPECT_EQ(t[0].Y, 10.0f);
            EXPECT_NEAR(t[3].Y, 10.75f + 0.25f / 16.0f, 0.01f);
        }
    }
} // namespace SpriteTrimTests
