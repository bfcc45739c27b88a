/*
 * Checks how a cube keeps paint in its cell data and what the paint changes: tile, tint, name,
 * category, catalogue, debris and drops. The data arithmetic and the drops are tested on blocks
 * made on the spot, while the looks use the registered granite and the terrain fixture. There a
 * cell is written first and then meshed, and its vertices are read back from the opaque subset.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/worlds/WorldPalette.h"
#include "tests/game/blocks/BlockTerrainTest.h"

namespace PaintableCubeBlockTests
{
    namespace
    {
        using Game::CellValue;
        using Game::PaintableCubeBlock;

        constexpr int Granite = Game::GraniteBlock::Index;

        class PaintableCubeBlockTest : public BlockTests::BlockTerrainTest
        {
        protected:
            PaintableCubeBlock& Block(int content)
            {
                return dynamic_cast<PaintableCubeBlock&>(*Game::BlockRegistry::Block(content));
            }
        };

        // Sums the dropped items by value, so several entries of one value count together. The new
        // value is 0, as when the cell is dug out to air.
        std::map<int, int> Drops(Game::BlockType& block, int oldValue, int toolLevel, bool& debris)
        {
            Engine::GrowableList<Game::BlockDropEntry> drops;
            // Cleared before each call, so that a true left by an earlier one cannot pass for a
            // result of this one.
            debris = false;
            block.CollectDrops(nullptr, oldValue, 0, toolLevel, drops, debris);
            std::map<int, int> counts;
            for (int i = 0; i < drops.Count(); ++i)
                counts[drops[i].Value] += drops[i].Count;
            return counts;
        }
    } // namespace

    TEST(PaintableCubeDataTest, PaintBitsAndTheRestOfTheData)
    {
        struct Case
        {
            int Data;
            std::optional<int> Color;
            int Expected;
        };
        // Bit 0 marks the paint and bits 1-4 hold the colour. Colour 9 gives 1 | (9 << 1) = 0x13,
        // which on 0x3FFE3 replaces the low five bits and makes 0x3FFF3.
        const Case cases[]{
            {0, 0, 0x01},          // colour 0 is painted, bits 1-4 clear
            {0, 15, 0x1F},         // colour 15 sets bits 0-4
            {0x1E, 0, 0x01},       // an old colour goes
            {0x3FFE3, 9, 0x3FFF3}, // bits 5-17 stay
            {0x3FFFF, std::nullopt, 0x3FFE0},
        };
        for (const Case& c : cases)
        {
            int data = PaintableCubeBlock::SetPaintColor(c.Data, c.Color);
            EXPECT_EQ(data, c.Expected) << c.Data;
            EXPECT_EQ(PaintableCubeBlock::IsPainted(data), c.Color.has_value());
            // Compares optionals, so an unpainted cell has to give no colour at all, which is
            // distinct from colour 0.
            EXPECT_EQ(PaintableCubeBlock::GetDataPaintColor(data), c.Color);
        }

        // Painting a whole value keeps its content, light and the other data bits.
        Game::GraniteBlock granite;
        // 0x2A0 has bits 0-4 clear, so taking the paint off again must give back exactly this
        // value. Painted with 6 the data becomes 0x2AD.
        int value = CellValue::Make(Granite, 11, 0x2A0);
        int painted = granite.Paint(nullptr, value, 6);
        EXPECT_EQ(painted, CellValue::Make(Granite, 11, 0x2A0 | 1 | (6 << 1)));
        EXPECT_EQ(granite.GetPaintColor(painted), 6);
        EXPECT_EQ(granite.Paint(nullptr, painted, std::nullopt), value);
        EXPECT_EQ(granite.GetPaintColor(value), std::nullopt);
    }

    TEST_F(PaintableCubeBlockTest, APaintedCellShowsItsPaintedTileOnEveryFaceAndKeepsItsPaint)
    {
        PaintableCubeBlock& granite = Block(Granite);
        const int unpainted = CellValue::Make(Granite, 0, 0);
        const int red = CellValue::Make(Granite, 0, PaintableCubeBlock::SetPaintColor(0, 14));
        for (int face = 0; face < 6; ++face)
        {
            EXPECT_EQ(granite.GetAtlasSlotOfFace(face, unpainted), granite.AtlasSlot);
            EXPECT_EQ(granite.GetAtlasSlotOfFace(face, red), granite.PaintedAtlasSlot);
        }
        // Were the two tiles the same, the checks in the loop above could not tell painted from
        // unpainted.
        EXPECT_NE(granite.PaintedAtlasSlot, granite.AtlasSlot);
        EXPECT_EQ(granite.GetCategory(red), "Painted");
        EXPECT_EQ(granite.GetCategory(unpainted), granite.Category);
        EXPECT_EQ(granite.GetDisplayName(nullptr, red),
                  Game::WorldPalette::DefaultNames[14] + " " + granite.DisplayName);
        EXPECT_EQ(granite.GetDisplayName(nullptr, unpainted), granite.DisplayName);

        // The catalogue: unpainted first, then every colour in palette order.
        std::vector<int> catalogue = granite.EnumerateCatalogValues();
        // Stops the test here on a wrong size, because the loop below reads up to index 16: one
        // unpainted value and 16 colours.
        ASSERT_EQ(catalogue.size(), 17u);
        EXPECT_EQ(catalogue[0], unpainted);
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(granite.GetPaintColor(catalogue[static_cast<std::size_t>(c + 1)]), c);

        // Debris takes the paint and the painted tile.
        auto debris = granite.CreateDebrisParticles(nullptr, Engine::Vector3(0.0f), red, 1.0f);
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*debris).AtlasSlot(), granite.PaintedAtlasSlot);

        // In the terrain: the painted cell's faces are tinted, the unpainted one's are not.
        Set(5, 10, 5, Granite, CellValue::Data(red));
        // Two empty cells lie between the cubes, so neither hides a face of the other.
        Set(8, 10, 5, Granite);
        Emit(5, 10, 5);
        // The second Emit adds to the same subset, so this count is also the index of the first
        // vertex of the unpainted cell.
        const int paintedVertices = Count(geometry.SubsetOpaque);
        ASSERT_GT(paintedVertices, 0);
        Emit(8, 10, 5);
        const Engine::Color darkRed = Game::WorldPalette::DefaultColors[14];
        const auto& top = *geometry.SubsetOpaque->Vertices;
        Engine::Color paintedTop(top[0].Color), plainTop(top[paintedVertices].Color);
        // Full light on the top face: the colour itself.
        EXPECT_EQ(paintedTop, darkRed);
        // White leaves the tile's own colours as they are, so an unpainted face carries no tint.
        EXPECT_EQ(plainTop, Engine::Color::White);
        EXPECT_EQ(SlotOf(*geometry.SubsetOpaque, 0), granite.PaintedAtlasSlot);
        EXPECT_EQ(SlotOf(*geometry.SubsetOpaque, paintedVertices), granite.AtlasSlot);
    }

    TEST(PaintableCubeDropsTest, PaintedCellsDropThemselvesWhole)
    {
        Game::GraniteBlock granite;
        // This block does not come from the registry, so the fields that the drops depend on are
        // set by hand.
        granite.BlockIndex = Granite;
        granite.DropContent = Granite;
        // The fraction tells the two kinds of drop apart: a painted cell gives 2 every time, an
        // unpainted one 2 or 3.
        granite.DropCount = 2.5f;
        granite.RequiredToolLevel = 1;
        // Bit 6 is set beside the paint, giving 0x47, to show that the whole data goes into the
        // item. The light 9 of the cell does not: the item has light 0.
        const int data = PaintableCubeBlock::SetPaintColor(0x40, 3);
        bool debris = false;
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(Drops(granite, CellValue::Make(Granite, 9, data), 1, debris),
                      (std::map<int, int>{{CellValue::Make(Granite, 0, data), 2}}));
        EXPECT_TRUE(debris);
        // Tool level 0 is below the required 1, so nothing drops, but the debris still flies.
        EXPECT_TRUE(Drops(granite, CellValue::Make(Granite, 0, data), 0, debris).empty());
        EXPECT_TRUE(debris);

        // Unpainted: the ordinary drops, whose fraction sometimes gives one more item.
        std::map<int, int> seen;
        // Counts how often each number of items came up. With 200 tries, missing either outcome by
        // chance is as good as impossible.
        for (int i = 0; i < 200; ++i)
            ++seen[Drops(granite, Granite, 1, debris)[Granite]];
        EXPECT_GT(seen[2], 0);
        EXPECT_GT(seen[3], 0);
        // Reading seen[2] and seen[3] would add them if absent, so a size of 2 proves that no
        // other count came up, 0 included.
        EXPECT_EQ(seen.size(), 2u);
    }
} // namespace PaintableCubeBlockTests
