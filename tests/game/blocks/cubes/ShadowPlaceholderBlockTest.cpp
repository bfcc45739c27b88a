// The placeholder that stands for the world's cells around a moving set while the set is meshed:
// what it keeps of a shadow strength in its data, that it is nothing in the world (no faces, no
// collision, no drops, no item), and that the mesher shades a cube beside it as beside the block it
// stands for while still drawing the face towards it.

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "game/blocks/cubes/ShadowPlaceholderBlock.h"
#include "tests/game/blocks/BlockTerrainTest.h"

namespace ShadowPlaceholderBlockTests
{
    namespace
    {
        using Game::CellValue;
        using Game::ShadowPlaceholderBlock;

        constexpr int Granite = 3;
        constexpr int Sand = 7;

        class ShadowPlaceholderBlockTest : public BlockTests::BlockTerrainTest
        {
        protected:
            Game::BlockType& Placeholder() { return *Game::BlockRegistry::Block(ShadowPlaceholderBlock::Index); }

            // A placeholder standing for the value's block, with the value's light.
            static int StandIn(int value)
            {
                int shade =
                    CellValue::Content(value) != 0 ? Game::BlockRegistry::Block(value)->GetShadowStrength(value) : 0;
                return CellValue::Make(ShadowPlaceholderBlock::Index, CellValue::Light(value),
                                       ShadowPlaceholderBlock::SetShadowStrength(0, shade));
            }

            // The cube's vertices (position and colour) by subset: the sides +z, +x, -z, -x, then the
            // top and bottom together.
            using Vertex = std::tuple<float, float, float, std::uint32_t>;
            std::map<int, std::vector<Vertex>> CubeVertices()
            {
                std::map<int, std::vector<Vertex>> faces;
                for (int s = 0; s <= 4; ++s)
                    for (const Game::TerrainVertex& v : *geometry.Subsets[static_cast<std::size_t>(s)]->Vertices)
                        faces[s].emplace_back(v.X, v.Y, v.Z, v.Color);
                return faces;
            }

            void Remesh()
            {
                for (auto& subset : geometry.Subsets)
                    subset->Clear();
                mesher.ResetCornerLightCache();
            }
        };
    } // namespace

    TEST_F(ShadowPlaceholderBlockTest, ItsDataKeepsASignedShadowStrengthBesideOtherBits)
    {
        const struct
        {
            int Strength;
            int Kept;
        } cases[]{{0, 0}, {8, 8}, {1, 1}, {-99, -99}, {-150, -150}, {40000, 32767}, {-40000, -32768}};
        for (const auto& c : cases)
        {
            int data = ShadowPlaceholderBlock::SetShadowStrength(0x30000, c.Strength);
            EXPECT_EQ(ShadowPlaceholderBlock::GetShadowStrengthOfData(data), c.Kept) << c.Strength;
            EXPECT_EQ(data & ~0xFFFF, 0x30000) << "the bits above stay";
            EXPECT_EQ(Placeholder().GetShadowStrength(CellValue::Make(ShadowPlaceholderBlock::Index, 7, data)), c.Kept);
        }
    }

    TEST_F(ShadowPlaceholderBlockTest, ItIsNothingInTheWorld)
    {
        Game::BlockType& block = Placeholder();
        const int value =
            CellValue::Make(ShadowPlaceholderBlock::Index, 15, ShadowPlaceholderBlock::SetShadowStrength(0, 8));
        EXPECT_EQ(block.BlockIndex, ShadowPlaceholderBlock::Index);
        EXPECT_FALSE(block.GetIsCollidable(value));
        EXPECT_TRUE(block.GetCollisionBoxes(nullptr, value).empty());
        EXPECT_TRUE(block.GetInteractionBoxes(nullptr, value).empty());
        EXPECT_FALSE(block.IsPlaceable);
        EXPECT_FALSE(block.IsFluidBlocker);
        EXPECT_TRUE(block.IsTransparent);
        EXPECT_EQ(block.LightAttenuation, 0);
        EXPECT_EQ(block.GetEmittedLight(value), 0);
        EXPECT_TRUE(block.EnumerateCatalogValues().empty()) << "no item of it is ever listed";
        for (int toolLevel : {0, 5})
        {
            Engine::GrowableList<Game::BlockDropEntry> drops;
            bool debris = true;
            block.CollectDrops(nullptr, value, 0, toolLevel, drops, debris);
            EXPECT_EQ(drops.Count(), 0) << toolLevel;
            EXPECT_FALSE(debris) << toolLevel;
        }
        for (int face = 0; face < 6; ++face)
            EXPECT_TRUE(block.SeeThroughFace(&mesher, face, value)) << face;
        terrain.WriteCellUnchecked(0, 10, 0, value);
        Emit(0, 10, 0);
        for (const auto& subset : geometry.Subsets)
            EXPECT_EQ(subset->Vertices->Count(), 0);
    }

    TEST_F(ShadowPlaceholderBlockTest, ACubeBesideItIsShadedAsBesideTheBlockItStandsForAndShowsThatFace)
    {
        // A granite wall on the +x side of a sand cube, its cells dark; in the open, full light.
        auto wall = [this](bool standIns)
        {
            for (int y = 9; y <= 11; ++y)
                for (int z = -1; z <= 1; ++z)
                {
                    int granite = CellValue::Make(Granite, 0, 0);
                    terrain.WriteCellUnchecked(1, y, z, standIns ? StandIn(granite) : granite);
                }
        };
        Set(0, 10, 0, Sand);
        wall(false);
        Emit(0, 10, 0);
        auto inPlace = CubeVertices();
        Remesh();
        wall(true);
        Emit(0, 10, 0);
        auto beside = CubeVertices();
        ASSERT_TRUE(inPlace[1].empty()) << "in place the wall hides the +x face";
        EXPECT_EQ(beside[1].size(), 4u) << "a placeholder hides nothing";
        for (int s : {0, 2, 3, 4})
            EXPECT_EQ(beside[s], inPlace[s]) << "subset " << s;

        // Placeholders of empty lit cells change nothing at all.
        Remesh();
        for (int y = 9; y <= 11; ++y)
            for (int z = -1; z <= 1; ++z)
                Set(1, y, z, 0);
        Emit(0, 10, 0);
        auto open = CubeVertices();
        Remesh();
        for (int y = 9; y <= 11; ++y)
            for (int z = -1; z <= 1; ++z)
                terrain.WriteCellUnchecked(1, y, z, StandIn(CellValue::Make(0, 15, 0)));
        Emit(0, 10, 0);
        EXPECT_EQ(CubeVertices(), open);
        // The wall's shade darkens the top beside it: its +x corners are dimmer than in the open.
        auto brightness = [](const std::vector<Vertex>& faces, float x)
        {
            int sum = 0;
            for (const Vertex& v : faces)
                if (std::get<0>(v) == x && std::get<1>(v) == 11.0f)
                    sum += static_cast<int>(std::get<3>(v) & 0xFF);
            return sum;
        };
        EXPECT_LT(brightness(beside[4], 1.0f), brightness(open[4], 1.0f));
        EXPECT_EQ(brightness(beside[4], 0.0f), brightness(open[4], 0.0f));
    }
} // namespace ShadowPlaceholderBlockTests
