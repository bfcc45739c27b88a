// Clothing: reading the clothing table, the values of the item (record, wear and dye), its names,
// its catalogue, dyeing and washing with the paint pails, and every piece drawn as an icon.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/view/PaletteSubsystem.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/items/IconGrid.h"

namespace ClothingItemsTests
{
    namespace
    {
        using Engine::Color;
        using Game::BlockRegistry;
        using Game::BodyTextureItemBlock;
        using Game::BodyTextureRecord;
        using Game::CellValue;

        std::vector<BodyTextureRecord> Read(const std::string& text)
        {
            Entities::XmlDocument document = Entities::XmlHelpers::LoadXmlFromString(text, false);
            return BodyTextureItemBlock::ReadRecords(document.Root());
        }

        std::string Piece(int index, const std::string& name, const std::string& slot, bool dyeable,
                          const std::string& extra = "")
        {
            return "<Piece Index=\"" + std::to_string(index) + "\" DisplayName=\"" + name + "\" Slot=\"" + slot +
                   "\" UsesSecondBodyModel=\"false\" Dyeable=\"" + (dyeable ? "true" : "false") +
                   "\" Level=\"1\" Layer=\"0\" Texture=\"Textures/Clothing/" + name +
                   "\" ExtraText=\"x\" Description=\"About " + name + "\"" + extra + " />";
        }

        class ClothingTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }
            void TearDown() override
            {
                if (saved)
                    BodyTextureItemBlock::SetRecords(*saved);
            }
            // Replaces the table for one test; the shipped table comes back afterwards.
            void UseTable(std::vector<BodyTextureRecord> records)
            {
                saved = BodyTextureItemBlock::Records();
                BodyTextureItemBlock::SetRecords(std::move(records));
            }
            static const BodyTextureItemBlock& Block()
            {
                return dynamic_cast<const BodyTextureItemBlock&>(*BlockRegistry::Block(BodyTextureItemBlock::Index));
            }
            static int Value(int index, int colour = 0, int wear = 0)
            {
                return CellValue::Make(203, 0, index | (wear << 8) | (colour << 12));
            }

            std::optional<std::vector<BodyTextureRecord>> saved;
        };
    } // namespace

    // Records are keyed by their index whatever the order of the file; the file's order is the display
    // order, the attributes fill every field and missing floats take their defaults.
    TEST_F(ClothingTest, TheTableIsKeyedByIndexAndKeepsTheFileOrderForDisplay)
    {
        auto records = Read("<Clothing>" + Piece(2, "Cap", "Head", false, " Warmth=\"0.5\" SpeedFactor=\"0.9\"") +
                            Piece(0, "Shirt", "Torso", true) + Piece(1, "Boots", "Feet", false) + "</Clothing>");
        ASSERT_EQ(records.size(), 3u);
        const std::string names[] = {"Shirt", "Boots", "Cap"};
        const int orders[] = {1, 2, 0}, slots[] = {1, 3, 0};
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(records[i].Index, static_cast<int>(i));
            EXPECT_EQ(records[i].DisplayName, names[i]);
            EXPECT_EQ(records[i].DisplayOrder, orders[i]);
            EXPECT_EQ(records[i].Slot, slots[i]);
            EXPECT_EQ(records[i].TextureName, "Textures/Clothing/" + names[i]);
            EXPECT_EQ(records[i].Description, "About " + names[i]);
        }
        EXPECT_TRUE(records[0].Dyeable);
        EXPECT_FALSE(records[1].Dyeable);
        EXPECT_EQ(records[2].FloatProperties, (std::array<float, 6>{0.0f, 0.0f, 0.5f, 0.9f, 1.0f, 0.0f}));
        EXPECT_EQ(records[0].FloatProperties, (std::array<float, 6>{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(records[0].IntProperties, (std::array<int, 2>{1, 0}));

        // The catalogue follows the file: the cap first, then the shirt in its 16 colours, then the boots.
        UseTable(records);
        std::vector<int> expected{Value(2)};
        for (int c = 0; c < 16; ++c)
            expected.push_back(Value(0, c));
        expected.push_back(Value(1));
        EXPECT_EQ(Block().EnumerateCatalogValues(), expected);
    }

    // A bad table is a clear format error naming what is wrong; nothing is half read.
    TEST_F(ClothingTest, ABadTableIsAClearError)
    {
        struct Case
        {
            std::string Table;
            std::string Message;
        };
        const std::string good = Piece(0, "Shirt", "Torso", true);
        const Case cases[] = {
            {"<Clothing>" + good + Piece(0, "Cap", "Head", false) + "</Clothing>", "repeats index 0"},
            {"<Clothing>" + good + Piece(2, "Cap", "Head", false) + "</Clothing>", "no record of index 1"},
            {"<Clothing>" + Piece(1, "Cap", "Head", false) + "</Clothing>", "no record of index 0"},
            {"<Clothing>" + Piece(300, "Cap", "Head", false) + "</Clothing>", "outside 0..255"},
            {"<Clothing>" + Piece(-1, "Cap", "Head", false) + "</Clothing>", "outside 0..255"},
            {"<Clothing>" + Piece(0, "Cap", "Hands", false) + "</Clothing>", "slot"},
            {"<Clothing><Piece Index=\"zero\" /></Clothing>", "attribute Index"},
            {"<Clothing><Piece Index=\"0\" DisplayName=\"Cap\" Slot=\"Head\" /></Clothing>",
             "no attribute UsesSecondBodyModel"},
            {"<Clothing>" + Piece(0, "Cap", "Head", false, " Warmth=\"warm\"") + "</Clothing>", "attribute Warmth"},
        };
        for (const Case& c : cases)
        {
            try
            {
                Read(c.Table);
                ADD_FAILURE() << "no error for " << c.Table;
            }
            catch (const Engine::FormatException& e)
            {
                EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
            }
        }
        // An empty table is a table of no records.
        EXPECT_TRUE(Read("<Clothing />").empty());
    }

    TEST_F(ClothingTest, WearColourAndIndexLiveInTheirOwnBits)
    {
        const auto& block = Block();
        const int value = Value(1, 5, 3) | (3 << 30);
        EXPECT_EQ(block.GetDataCounter(value), 3);
        const int worn = block.SetDataCounter(value, 17);
        EXPECT_EQ(block.GetDataCounter(worn), 1);
        EXPECT_EQ(worn, Value(1, 5, 1) | (3 << 30));
        EXPECT_EQ(BodyTextureItemBlock::GetIndex(CellValue::Data(worn)), 1);
        EXPECT_EQ(BodyTextureItemBlock::GetColour(CellValue::Data(worn)), 5);
        EXPECT_EQ(BodyTextureItemBlock::SetColour(0x1234, 7), 0x7234);
        EXPECT_EQ(BodyTextureItemBlock::SetIndex(0x1234, 0x1FF), 0x12FF);
    }

    // An undyed piece shows its own name and the block's category; a dyed one the colour's name before
    // it and the dyed clothes' category. A value whose record the table lacks keeps the block's own
    // texts and draws nothing.
    TEST_F(ClothingTest, NamesAndCategoriesFollowTheDye)
    {
        const auto& block = Block();
        const BodyTextureRecord& shirt = *BodyTextureItemBlock::GetRecord(1);
        EXPECT_EQ(block.GetDisplayName(nullptr, Value(1)), shirt.DisplayName);
        EXPECT_EQ(block.GetCategory(Value(1)), block.Category);
        EXPECT_EQ(block.GetDisplayName(nullptr, Value(1, 5)),
                  Game::PaletteSubsystem::PaintedDisplayName(nullptr, 5, "Dyed " + shirt.DisplayName));
        EXPECT_EQ(block.GetCategory(Value(1, 5)), BodyTextureItemBlock::DyedCategory);
        EXPECT_EQ(block.GetDescription(Value(1, 5)), shirt.Description);

        const int lost = Value(200);
        EXPECT_EQ(BodyTextureItemBlock::GetRecord(200), nullptr);
        EXPECT_EQ(block.GetDisplayName(nullptr, lost), block.DisplayName);
        EXPECT_EQ(block.GetDescription(lost), block.Description);
        Engine::BatchRenderer3D renderer;
        block.DrawAsItem(renderer, lost, Color::White, 1.0f, Engine::Matrix::Identity, nullptr);
        EXPECT_TRUE(renderer.TexturedBatches().empty());
        EXPECT_FALSE(block.MatchOwnRecipe(nullptr, std::vector<std::string>{"clothes:200", "paint:5"}, 1.0f, 1.0f));
    }

    TEST_F(ClothingTest, SlotMatricesMoveTheBodyDownBeforeEnlargingIt)
    {
        const float heights[4] = {-1.5f, -1.1f, -0.5f, -0.1f};
        for (std::size_t s = 0; s < 4; ++s)
        {
            Engine::Vector3 p =
                Engine::Vector3::Transform(Engine::Vector3(0.0f, 1.0f, 0.0f), BodyTextureItemBlock::SlotMatrices()[s]);
            EXPECT_NEAR(p.Y, (1.0f + heights[s]) * 2.7f, 1e-5f) << s;
            EXPECT_NEAR(p.X, 0.0f, 1e-6f);
        }
    }

    // Dyeing and washing with the paint pail (content 129, colour in data bits 0-3) and the paint
    // cleaner (content 128), each worn by a quarter of its 12 uses a time.
    TEST_F(ClothingTest, DyeingAndWashing)
    {
        const auto& block = Block();
        ASSERT_TRUE(BodyTextureItemBlock::GetRecord(1)->Dyeable);
        ASSERT_FALSE(BodyTextureItemBlock::GetRecord(29)->Dyeable);
        auto wear = [](int n) { return n << 4; };
        struct Case
        {
            std::vector<std::string> Grid;
            float Heat;
            int Result; // 0: no recipe
            int Remains;
        };
        const Case cases[] = {
            // A plain shirt, worn twice, with red paint (5): a red shirt, still worn twice; the pail loses 3.
            {{"clothes:" + std::to_string(1 | (2 << 8)), "paint:5"},
             1.0f,
             Value(1, 5, 2),
             CellValue::Make(129, 0, 5 | wear(3))},
            // The pail's own wear adds to the cost, and its colour stays.
            {{"paint:" + std::to_string(6 | wear(4)), "", "clothes:1"},
             1.0f,
             Value(1, 6),
             CellValue::Make(129, 0, 6 | wear(7))},
            // Mixing keeps both colours' pigments.
            {{"clothes:" + std::to_string(1 | (1 << 12)), "paint:2"},
             1.0f,
             Value(1, 3),
             CellValue::Make(129, 0, 2 | wear(3))},
            // Too little heat.
            {{"clothes:1", "paint:5"}, 0.5f, 0, 0},
            // Three ingredients, even with a valid pair among them.
            {{"clothes:1", "paint:5", "paint:6"}, 1.0f, 0, 0},
            {{"clothes:1", "", "paint:5", "", "stone"}, 1.0f, 0, 0},
            // Paint that changes nothing falls through to washing, which needs a cleaner.
            {{"clothes:" + std::to_string(1 | (3 << 12)), "paint:1"}, 1.0f, 0, 0},
            // Washing: nothing to wash off an undyed shirt; a dyed one comes out plain, its wear kept.
            {{"clothes:1", "cleaner:0"}, 1.0f, 0, 0},
            {{"clothes:" + std::to_string(1 | (9 << 12) | (4 << 8)), "cleaner:" + std::to_string(wear(2))},
             1.0f,
             Value(1, 0, 4),
             CellValue::Make(128, 0, wear(5))},
            // A cleaner that the wash wears out comes back as an empty pail.
            {{"clothes:" + std::to_string(1 | (9 << 12)), "cleaner:" + std::to_string(wear(11))}, 1.0f, Value(1), 90},
            // The straw hat takes no dye and is never washed.
            {{"clothes:29", "paint:5"}, 1.0f, 0, 0},
            {{"clothes:" + std::to_string(29 | (4 << 12)), "cleaner:0"}, 1.0f, 0, 0},
            // No clothes at all.
            {{"paint:5", "cleaner:0"}, 1.0f, 0, 0},
        };
        for (const Case& c : cases)
        {
            std::vector<std::string> grid(9);
            std::copy(c.Grid.begin(), c.Grid.end(), grid.begin());
            auto recipe = block.MatchOwnRecipe(nullptr, grid, c.Heat, 1.0f);
            const std::string what = c.Grid[0] + " " + c.Grid[1];
            if (c.Result == 0)
            {
                EXPECT_FALSE(recipe) << what;
                continue;
            }
            ASSERT_TRUE(recipe) << what;
            EXPECT_EQ(recipe->ResultValue, c.Result) << what;
            EXPECT_EQ(recipe->ResultCount, 1);
            EXPECT_EQ(recipe->RemainsValue, c.Remains) << what;
            EXPECT_EQ(recipe->RemainsCount, 1);
            EXPECT_EQ(recipe->RequiredHeatLevel, 1.0f);
            EXPECT_FALSE(recipe->Description.empty());
            for (std::size_t i = 0; i < 9; ++i)
                EXPECT_EQ(recipe->Ingredients[i], grid[i]);
        }
    }

    namespace
    {
        class ClothingIconsGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                Game::LightingTables::Initialize();
                BlockTests::LoadShippedBlocks();
            }
        };
    } // namespace

    // Every piece of the shipped table, and the dyeable ones dyed, drawn as icons: each is drawn and
    // differs from its neighbours.
    TEST_F(ClothingIconsGlTest, EveryPieceIsDrawnAndToldApartFromItsNeighbours)
    {
        std::vector<int> values;
        for (const BodyTextureRecord& r : BodyTextureItemBlock::Records())
            values.push_back(CellValue::Make(203, 0, r.Index));
        ASSERT_GE(values.size(), 5u);
        values.push_back(CellValue::Make(203, 0, 1 | (11 << 12)));
        values.push_back(CellValue::Make(203, 0, 2 | (6 << 12)));
        constexpr int cell = 64, columns = 7;
        Engine::Matrix turn = Engine::Matrix::CreateRotationY(0.5f) * Engine::Matrix::CreateRotationX(0.3f);
        const GameTests::IconGrid grid =
            GameTests::DrawIconGrid(values, turn, 20.0f, cell, columns, "CW_CLOTHING_ICONS");
        const int width = grid.Width;
        const Color background = grid.Background;
        const std::vector<Color>& pixels = grid.Pixels;

        std::vector<std::array<double, 4>> looks(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            const int x0 = static_cast<int>(i % columns) * cell, y0 = static_cast<int>(i / columns) * cell;
            std::array<double, 4>& look = looks[i];
            look = {0, 0, 0, 0};
            for (int y = y0; y < y0 + cell; ++y)
                for (int x = x0; x < x0 + cell; ++x)
                {
                    Color c = pixels[static_cast<std::size_t>(y * width + x)];
                    if (c == background)
                        continue;
                    look[0] += c.R();
                    look[1] += c.G();
                    look[2] += c.B();
                    look[3] += 1;
                }
            ASSERT_GT(look[3], 60.0) << "value " << values[i];
            for (int k = 0; k < 3; ++k)
                look[static_cast<std::size_t>(k)] /= look[3];
        }
        for (std::size_t i = 0; i + 1 < values.size(); ++i)
        {
            const auto &p = looks[i], &q = looks[i + 1];
            const double colour = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            const double area = std::abs(p[3] - q[3]) / std::max(p[3], q[3]);
            EXPECT_TRUE(colour > 6.0 || area > 0.1) << "values " << values[i] << " and " << values[i + 1];
        }
    }
} // namespace ClothingItemsTests
