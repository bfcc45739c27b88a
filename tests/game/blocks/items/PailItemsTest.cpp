// The pails built from the shipped pail models: where each fill's texture lies, what a worn pail
// becomes, the soup's and the paint's own recipes, and every pail drawn as an icon.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/blocks/models/PaintFilledShellBlock.h"
#include "game/terrain/CellValue.h"
#include "game/shell/LightingTables.h"
#include "game/view/PaletteSubsystem.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/items/IconGrid.h"

namespace PailItemsTests
{
    namespace
    {
        using Engine::Color;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::PaintFilledShellBlock;

        class PailItemsTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[T::Index]); }
        };

        int VertexCount(const char* model, const char* mesh)
        {
            Game::BlockMesh scratch;
            Game::ModelBlockRecipe::AddPart(scratch, Game::ModelBlockRecipe::GetMesh(model, mesh),
                                            Engine::Matrix::Identity);
            return scratch.Vertices.Count();
        }

        bool InTile(const Engine::Vector2& uv, int slot)
        {
            const float u0 = static_cast<float>(slot % 16) / 16.0f, v0 = static_cast<float>(slot / 16) / 16.0f;
            return uv.X >= u0 - 1e-5f && uv.X <= u0 + 1.0f / 16.0f + 1e-5f && uv.Y >= v0 - 1e-5f &&
                   uv.Y <= v0 + 1.0f / 16.0f + 1e-5f;
        }
    } // namespace

    // Each filled pail's mesh holds its fill first, on the fill's tile and in the fill's tint, then the
    // shell on the tin's tile as the model authors it.
    TEST_F(PailItemsTest, FillsLieOnTheirOwnTilesAndTheShellKeepsItsTexture)
    {
        struct Case
        {
            int Content;
            int FillSlot;
            Color Tint;
        };
        const Case cases[] = {
            {91, 222, Color(32, 80, 224)}, {93, 141, Color::White},         {110, 15, Color::White},
            {245, 160, Color::White},      {251, 223, Color(200, 130, 35)}, {252, 160, Color(255, 160, 64)},
            {128, 222, Color::White},
        };
        const int fillCount = VertexCount(Game::PailModel::ModelName, Game::PailModel::FillMeshName);
        const int shellCount = VertexCount(Game::PailModel::ModelName, Game::PailModel::ShellMeshName);
        ASSERT_GT(fillCount, 0);
        for (const Case& c : cases)
        {
            const auto& pail = dynamic_cast<const Game::FilledShellBlockBase&>(*BlockRegistry::Block(c.Content));
            EXPECT_EQ(pail.FillSlot, c.FillSlot) << c.Content;
            ASSERT_EQ(pail.ItemMesh.Vertices.Count(), fillCount + shellCount) << c.Content;
            for (int i = 0; i < fillCount; ++i)
            {
                EXPECT_TRUE(InTile(pail.ItemMesh.Vertices[i].TextureCoordinates, c.FillSlot)) << c.Content;
                // The fill is a top face: lit fully, so its colour is the tint itself.
                EXPECT_EQ(pail.ItemMesh.Vertices[i].Color, c.Tint) << c.Content;
            }
            for (int i = fillCount; i < fillCount + shellCount; ++i)
                EXPECT_TRUE(InTile(pail.ItemMesh.Vertices[i].TextureCoordinates, 205)) << c.Content;
        }
        // The empty pail is the shell alone; the paint pail keeps shell and paint apart, the paint on
        // the pale tile.
        const auto& empty = Block<Game::EmptyShellItemBlock>();
        EXPECT_EQ(empty.ItemMesh.Vertices.Count(),
                  VertexCount(Game::PailModel::EmptyModelName, Game::PailModel::ShellMeshName));
        const auto& paint = Block<PaintFilledShellBlock>();
        EXPECT_EQ(paint.ItemMesh.Vertices.Count(), shellCount);
        ASSERT_EQ(paint.PaintMesh.Vertices.Count(), fillCount);
        for (int i = 0; i < fillCount; ++i)
            EXPECT_TRUE(InTile(paint.PaintMesh.Vertices[i].TextureCoordinates, 15));
        // The pail sits about the item origin: turned half round and lowered by 0.3.
        Engine::BoundingBox box = empty.ItemMesh.CalculateBoundingBox();
        EXPECT_NEAR(box.Min.Y, -0.3f, 1e-5f);
        EXPECT_LT(box.Max.Y, 0.5f);
    }

    // A pail worn past its durability becomes its worn-out value, whatever its data; pails without one
    // become nothing.
    // The hand holds a pail in front of the eye, which looks along -Z: every filled pail is tipped so that
    // its opening (the model's +Y) turns toward the eye and the fill shows over the rim.
    TEST_F(PailItemsTest, AFilledPailInTheHandShowsItsFill)
    {
        int checked = 0;
        for (Game::BlockType* block : BlockRegistry::GetBlocks())
        {
            if (dynamic_cast<Game::FilledShellBlockBase*>(block) == nullptr &&
                dynamic_cast<PaintFilledShellBlock*>(block) == nullptr)
                continue;
            ++checked;
            const Engine::Vector3 r = block->FirstPersonRotation * (3.14159265f / 180.0f);
            const Engine::Matrix hand = Engine::Matrix::CreateFromYawPitchRoll(r.Y, r.X, r.Z);
            EXPECT_GT(Engine::Vector3::TransformNormal(Engine::Vector3::UnitY, hand).Z, 0.5f)
                << block->GetDisplayName(nullptr, CellValue::Make(block->BlockIndex, 0, 0));
        }
        EXPECT_GE(checked, 7);
    }

    TEST_F(PailItemsTest, WornPailsBecomeTheirWornOutValues)
    {
        const std::pair<int, int> cases[] = {{90, 0},    {91, 0},  {93, 0},   {110, 245}, {245, 0},
                                             {251, 252}, {252, 0}, {128, 90}, {129, 90}};
        for (auto [content, wornOut] : cases)
            for (int data : {0, 5, 0x3FFFF})
                EXPECT_EQ(BlockRegistry::Block(content)->GetDamageDestructionValue(CellValue::Make(content, 0, data)),
                          wornOut)
                    << content << " " << data;
        // The cleaner lasts 12 uses of wear: one more wear empties it.
        const int cleaner = CellValue::Make(128, 0, 0);
        const int worn = BlockRegistry::DamageItem(cleaner, 12);
        EXPECT_EQ(BlockRegistry::Block(128)->GetDataCounter(worn), 12);
        EXPECT_EQ(BlockRegistry::DamageItem(worn, 1), 90);
        EXPECT_EQ(BlockRegistry::DamageItem(CellValue::Make(129, 0, 7), 13), 90);
    }

    // A gourd, whole or cut and fresh or once worn, cooked with a pail of water gives a pail of soup.
    TEST_F(PailItemsTest, SoupIsCookedFromAGourdAndAPailOfWater)
    {
        const auto& soup = Block<Game::FilledShell113TintedBlock>();
        const std::string gourd = BlockRegistry::Block(131)->CraftingId;
        ASSERT_FALSE(gourd.empty());
        auto first = soup.EnumerateOwnRecipes();
        auto second = soup.EnumerateOwnRecipes();
        ASSERT_EQ(first.size(), 4u);
        ASSERT_EQ(second.size(), 4u);
        const int datas[] = {0, 16, 8, 24};
        std::set<const Game::CraftingRecipe*> objects;
        for (std::size_t i = 0; i < 4; ++i)
            for (const auto& list : {first, second})
            {
                const Game::CraftingRecipe& r = *list[i];
                objects.insert(&r);
                EXPECT_EQ(r.Ingredients[0], gourd + ":" + std::to_string(datas[i]));
                EXPECT_EQ(r.Ingredients[1], "waterpail");
                EXPECT_EQ(BlockRegistry::FindByCraftingId("waterpail").front()->BlockIndex, 91);
                for (std::size_t k = 2; k < 9; ++k)
                    EXPECT_TRUE(r.Ingredients[k].empty());
                EXPECT_EQ(r.ResultValue, CellValue::Make(251, 0, 0));
                EXPECT_EQ(r.ResultCount, 1);
                EXPECT_EQ(r.RemainsValue, 0);
                EXPECT_EQ(r.RequiredHeatLevel, 1.0f);
                EXPECT_FALSE(r.Description.empty());
            }
        EXPECT_EQ(objects.size(), 8u);
        // The other pails have no recipes of their own.
        EXPECT_TRUE(BlockRegistry::Block(91)->EnumerateOwnRecipes().empty());
    }

    TEST_F(PailItemsTest, PaintPailsComeInSixteenColoursNamedByTheirColour)
    {
        const auto& paint = Block<PaintFilledShellBlock>();
        std::vector<int> catalogue = paint.EnumerateCatalogValues();
        ASSERT_EQ(catalogue.size(), 16u);
        for (int c = 0; c < 16; ++c)
        {
            EXPECT_EQ(catalogue[static_cast<std::size_t>(c)], CellValue::Make(129, 0, c));
            const std::string name = paint.GetDisplayName(nullptr, catalogue[static_cast<std::size_t>(c)]);
            EXPECT_EQ(name, Game::PaletteSubsystem::PaintedDisplayName(nullptr, c, "Paint Pail"));
            // The colour is data bits 0-3 alone: wear above them does not change the name.
            EXPECT_EQ(paint.GetDisplayName(nullptr, CellValue::Make(129, 0, c | (5 << 4))), name);
        }
        EXPECT_NE(paint.GetDisplayName(nullptr, catalogue[3]), paint.GetDisplayName(nullptr, catalogue[4]));
    }

    // A pail of colour c with a pigment that adds a bit it lacks (or, for pigment 3, any colour that
    // already has it) gives the mixed colour; nothing turns colour 15 and no recipe keeps its colour.
    TEST_F(PailItemsTest, PigmentsMixIntoThePaint)
    {
        const auto& paint = Block<PaintFilledShellBlock>();
        std::vector<std::string> pigments;
        for (int content : PaintFilledShellBlock::PigmentContents)
            pigments.push_back(BlockRegistry::Block(content)->CraftingId);
        auto recipes = paint.EnumerateOwnRecipes();
        std::size_t expected = 0;
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 4; ++k)
                if (PaintFilledShellBlock::MixColours(c, 1 << k) != c && !pigments[static_cast<std::size_t>(k)].empty())
                    ++expected;
        EXPECT_EQ(recipes.size(), expected);
        for (const auto& r : recipes)
        {
            std::string name;
            std::optional<int> data;
            Game::CraftingRecipeBook::SplitIngredientStringName(r->Ingredients[0], name, data);
            ASSERT_TRUE(data);
            EXPECT_EQ(name, "paint");
            const int from = *data, to = CellValue::Data(r->ResultValue);
            EXPECT_NE(from, 15);
            EXPECT_NE(from, to);
            const auto k = static_cast<std::size_t>(std::find(pigments.begin(), pigments.end(), r->Ingredients[1]) -
                                                    pigments.begin());
            ASSERT_LT(k, 4u) << r->Ingredients[1];
            EXPECT_FALSE(r->Ingredients[1].empty());
            EXPECT_EQ(to, PaintFilledShellBlock::MixColours(from, 1 << k));
            EXPECT_EQ(CellValue::Content(r->ResultValue), 129);
            EXPECT_EQ(r->RequiredHeatLevel, 1.0f);
            EXPECT_NE(r->Description.find(Game::PaletteSubsystem::PaintedDisplayName(nullptr, to, "")),
                      std::string::npos);
        }
    }

    namespace
    {
        class PailIconsGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                Game::LightingTables::Initialize();
                BlockTests::LoadShippedBlocks();
            }
        };

        // The mean colour of an icon's cell, and how many of its pixels differ from the background.
        struct IconLook
        {
            double R = 0, G = 0, B = 0;
            int Drawn = 0;
        };
    } // namespace

    // Every pail drawn as an icon in a grid, as the inventory shows it: each icon is drawn, and differs
    // from the icons beside it. The fills tell the pails apart: blue water, glowing magma, white milk,
    // curdled sour milk, orange soup, the paints in their colours.
    TEST_F(PailIconsGlTest, EveryPailIsDrawnAndToldApartFromItsNeighbours)
    {
        const std::vector<int> values{
            CellValue::Make(90, 0, 0),   CellValue::Make(91, 0, 0),  CellValue::Make(93, 0, 0),
            CellValue::Make(110, 0, 0),  CellValue::Make(245, 0, 0), CellValue::Make(251, 0, 0),
            CellValue::Make(252, 0, 0),  CellValue::Make(128, 0, 0), CellValue::Make(129, 0, 0),
            CellValue::Make(129, 0, 3),  CellValue::Make(129, 0, 6), CellValue::Make(129, 0, 9),
            CellValue::Make(129, 0, 12), CellValue::Make(129, 0, 15)};
        constexpr int cell = 64, columns = 7;
        // Seen from a little above, so the fill inside the pail shows.
        Engine::Matrix turn = Engine::Matrix::CreateRotationY(0.6f) * Engine::Matrix::CreateRotationX(0.7f);
        const GameTests::IconGrid grid = GameTests::DrawIconGrid(values, turn, 34.0f, cell, columns, "CW_PAIL_ICONS");
        const int width = grid.Width;
        const Color background = grid.Background;
        const std::vector<Color>& pixels = grid.Pixels;

        std::vector<IconLook> looks(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            const int x0 = static_cast<int>(i % columns) * cell, y0 = static_cast<int>(i / columns) * cell;
            IconLook& look = looks[i];
            for (int y = y0; y < y0 + cell; ++y)
                for (int x = x0; x < x0 + cell; ++x)
                {
                    Color c = pixels[static_cast<std::size_t>(y * width + x)];
                    if (c == background)
                        continue;
                    ++look.Drawn;
                    look.R += c.R();
                    look.G += c.G();
                    look.B += c.B();
                }
            ASSERT_GT(look.Drawn, cell * cell / 10) << "value " << values[i];
            look.R /= look.Drawn;
            look.G /= look.Drawn;
            look.B /= look.Drawn;
        }
        auto differ = [&](std::size_t a, std::size_t b)
        {
            const IconLook &p = looks[a], &q = looks[b];
            return std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B) > 6.0;
        };
        for (std::size_t i = 0; i + 1 < values.size(); ++i)
            EXPECT_TRUE(differ(i, i + 1)) << "values " << values[i] << " and " << values[i + 1];
        // The water is bluer than the magma, and the magma redder than the milk.
        EXPECT_GT(looks[1].B - looks[1].R, looks[2].B - looks[2].R + 20.0);
        EXPECT_GT(looks[2].R - looks[2].B, looks[3].R - looks[3].B + 20.0);
    }
} // namespace PailItemsTests
