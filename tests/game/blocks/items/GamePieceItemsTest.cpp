// The game pieces built from the shipped model: the data bits, the three meshes each value draws,
// their colours and sizes, the names, the catalogue of all 256 pieces and their recipes.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace GamePieceItemsTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::CellValue;
        using Game::CompositeModelItemBlock;

        // Block number of the pieces. The tests put it into cell values together with the eight
        // data bits that describe a piece.
        constexpr int Piece = CompositeModelItemBlock::Index;

        class GamePieceItemsTest : public ::testing::Test
        {
        protected:
            // Runs once for the suite, as loading the shipped blocks is needed before the registry
            // can be asked for the block. The tests then share that one block, so none of them may
            // change it.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            static CompositeModelItemBlock& Block()
            {
                // Throws std::bad_cast if the registry holds a block of another class under this
                // number.
                return dynamic_cast<CompositeModelItemBlock&>(*Game::BlockRegistry::Block(Piece));
            }
        };

        // The named mesh of the pieces' model under its bone, the placement and the colour.
        void Authored(BlockMesh& mesh, const char* name, const Engine::Matrix& placement, Color colour)
        {
            Game::ModelBlockRecipe::AddPart(mesh,
                                            Game::ModelBlockRecipe::GetMesh(CompositeModelItemBlock::ModelName, name),
                                            placement, false, colour);
        }

        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on with its next mesh.
        void ExpectSame(const BlockMesh& actual, const BlockMesh& expected)
        {
            // Two empty meshes would be equal, so an expected mesh without vertices counts as a
            // failure. The counts after it are asserted because the loops index both meshes up to
            // the actual count.
            ASSERT_GT(expected.Vertices.Count(), 0);
            ASSERT_EQ(actual.Vertices.Count(), expected.Vertices.Count());
            ASSERT_EQ(actual.Indices.Count(), expected.Indices.Count());
            for (int i = 0; i < actual.Vertices.Count(); ++i)
            {
                EXPECT_EQ(actual.Vertices[i].Position, expected.Vertices[i].Position) << i;
                EXPECT_EQ(actual.Vertices[i].Color, expected.Vertices[i].Color) << i;
                // Used as authored, in the model's own tiles.
                EXPECT_EQ(actual.Vertices[i].TextureCoordinates, expected.Vertices[i].TextureCoordinates) << i;
            }
            for (int i = 0; i < actual.Indices.Count(); ++i)
                EXPECT_EQ(actual.Indices[i], expected.Indices[i]) << i;
        }

        // All vertex positions that drawing the value puts into the renderer, in order.
        std::vector<Vector3> Drawn(const CompositeModelItemBlock& block, int data, float size)
        {
            // Drawn in white with the identity matrix, so that any scaling found in the positions
            // comes from the block and the size passed in.
            Engine::BatchRenderer3D renderer;
            block.DrawAsItem(renderer, CellValue::Make(Piece, 0, data), Color::White, size, Engine::Matrix::Identity,
                             nullptr);
            std::vector<Vector3> positions;
            for (const auto& batch : renderer.TexturedBatches())
                for (int i = 0; i < batch->TriangleVertices.Count(); ++i)
                    positions.push_back(batch->TriangleVertices[i].Position);
            return positions;
        }

        // Joins the meshes in the order given and scales each position. The result is compared
        // with Drawn index by index, so the caller must name the meshes in the order in which the
        // block draws them.
        std::vector<Vector3> Scaled(std::initializer_list<const BlockMesh*> meshes, float scale)
        {
            std::vector<Vector3> positions;
            for (const BlockMesh* mesh : meshes)
                for (int i = 0; i < mesh->Vertices.Count(); ++i)
                    positions.push_back(mesh->Vertices[i].Position * scale);
            return positions;
        }
    } // namespace

    // Pins the layout: shape in bits 0 to 2, wide in bit 3, marked in bit 4 and colour in bits 5
    // to 7. Bits above 7 are ignored when reading and kept when writing.
    TEST(GamePieceDataTest, FieldsReadAndWriteTheirOwnBitsOnly)
    {
        struct Case
        {
            int Data;
            int Shape, Wide;
            bool Marked;
            int Colour;
        };
        // 0x2A is 001 0 1 010 in binary, read from the colour down: colour 1, unmarked, wide,
        // shape 2. 0x3FF15 has the higher bits set as well, and they must not reach the colour.
        for (const Case& c : {Case{0x00, 0, 0, false, 0}, Case{0xFF, 7, 1, true, 7}, Case{0x2A, 2, 1, false, 1},
                              Case{0x3FF15, 5, 0, true, 0}, Case{0xC4, 4, 0, false, 6}})
        {
            EXPECT_EQ(CompositeModelItemBlock::GetShape(c.Data), c.Shape) << c.Data;
            EXPECT_EQ(CompositeModelItemBlock::GetWide(c.Data), c.Wide) << c.Data;
            EXPECT_EQ(CompositeModelItemBlock::GetMarked(c.Data), c.Marked) << c.Data;
            EXPECT_EQ(CompositeModelItemBlock::GetColour(c.Data), c.Colour) << c.Data;
        }
        struct Set
        {
            int Result;
            int Expected;
        };
        // Values too large for a field are cut to its width: shape 13 becomes 5, wide 3 becomes 1
        // (written as 8) and colour 9 becomes 1. Starting from 0x3FFFF shows that clearing a field
        // leaves its neighbours set.
        for (const Set& s : {Set{CompositeModelItemBlock::SetShape(0x3FFFF, 2), 0x3FFFA},
                             Set{CompositeModelItemBlock::SetShape(0, 13), 5},
                             Set{CompositeModelItemBlock::SetWide(0x3FFFF, 0), 0x3FFF7},
                             Set{CompositeModelItemBlock::SetWide(0, 3), 8},
                             Set{CompositeModelItemBlock::SetMarked(0x3FFFF, false), 0x3FFEF},
                             Set{CompositeModelItemBlock::SetMarked(0x100, true), 0x110},
                             Set{CompositeModelItemBlock::SetColour(0x3FFFF, 2), 0x3FF5F},
                             Set{CompositeModelItemBlock::SetColour(0x1F, 9), 0x3F}})
            EXPECT_EQ(s.Result, s.Expected);
    }

    TEST_F(GamePieceItemsTest, BodiesAreTintedAndLoweredBasesScaledAcrossAndBandsWhiteOrRed)
    {
        CompositeModelItemBlock& block = Block();
        // Body, base and band are all moved down by the same quarter, so the three parts keep
        // fitting together.
        const Engine::Matrix lowered = Engine::Matrix::CreateTranslation(0.0f, -0.25f, 0.0f);
        struct Body
        {
            int Index;
            const char* Mesh;
            Color Tint;
        };
        // Three quarters of the table's colour, opaque.
        for (const Body& b : {Body{0, "Ball", Color(191, 191, 191)}, Body{63, "Crown", Color(191, 63, 191)},
                              Body{13, "Cube", Color(63, 191, 63)}, Body{38, "Star", Color(191, 127, 0)},
                              Body{42, "Ring", Color(191, 63, 63)}, Body{17, "Column", Color(63, 191, 191)},
                              Body{27, "Pyramid", Color(63, 63, 191)}, Body{52, "Cross", Color(191, 191, 63)}})
        {
            SCOPED_TRACE(b.Mesh);
            BlockMesh expected;
            Authored(expected, b.Mesh, lowered, b.Tint);
            ExpectSame(block.BodyMeshes[static_cast<std::size_t>(b.Index)], expected);
        }
        for (int wide = 0; wide < 2; ++wide)
        {
            BlockMesh expected;
            // The wide base has the authored breadth and the narrow one half of it. The scale
            // leaves the height alone and the move changes nothing but the height, so the two
            // could be applied in either order.
            const float x = wide == 0 ? 0.5f : 1.0f;
            Authored(expected, CompositeModelItemBlock::BaseMeshName, Engine::Matrix::CreateScale(x, 1.0f, x) * lowered,
                     Color::White);
            ExpectSame(block.WidthMeshes[static_cast<std::size_t>(wide)], expected);
        }
        // The wide base is twice as broad as the narrow one, as high.
        const Engine::BoundingBox narrow = block.WidthMeshes[0].CalculateBoundingBox();
        const Engine::BoundingBox wide = block.WidthMeshes[1].CalculateBoundingBox();
        // Compares the built meshes with each other, which holds whatever the size of the authored
        // base. The equal tops mean that the body above needs no placement of its own for each
        // base.
        EXPECT_FLOAT_EQ(wide.Max.X - wide.Min.X, 2.0f * (narrow.Max.X - narrow.Min.X));
        EXPECT_FLOAT_EQ(wide.Max.Z - wide.Min.Z, 2.0f * (narrow.Max.Z - narrow.Min.Z));
        EXPECT_FLOAT_EQ(wide.Max.Y, narrow.Max.Y);
        // The band is built once for each marked state. It has no version for the wide base, so
        // both bases share the same band.
        for (int marked = 0; marked < 2; ++marked)
        {
            BlockMesh expected;
            Authored(expected, CompositeModelItemBlock::BandMeshName, lowered,
                     marked == 0 ? Color::White : Color(224, 0, 0));
            ExpectSame(block.MarkMeshes[static_cast<std::size_t>(marked)], expected);
        }
        // Every body of one shape has the same corners, and differs from the other shapes.
        for (int shape = 0; shape < 8; ++shape)
            for (int colour = 1; colour < 8; ++colour)
                EXPECT_EQ(block.BodyMeshes[static_cast<std::size_t>(shape * 8 + colour)].Vertices.Count(),
                          block.BodyMeshes[static_cast<std::size_t>(shape * 8)].Vertices.Count());
        // A shape is told apart by its vertex count together with its top. Two shapes may agree in
        // one of them, but eight different pairs are required.
        std::set<std::pair<int, float>> shapes;
        for (int shape = 0; shape < 8; ++shape)
        {
            const BlockMesh& body = block.BodyMeshes[static_cast<std::size_t>(shape * 8)];
            shapes.insert({body.Vertices.Count(), body.CalculateBoundingBox().Max.Y});
        }
        EXPECT_EQ(shapes.size(), 8u);
    }

    // The data number is not the body's index, because base and band lie between shape and colour.
    // 0x59 has shape 1, colour 2 and both flags, so its body is 1 * 8 + 2 = 10. 0xA6 has shape 6
    // and colour 5, which gives 53.
    TEST_F(GamePieceItemsTest, AValueDrawsItsBodyItsBaseAndItsBandAtTwiceTheSize)
    {
        const CompositeModelItemBlock& block = Block();
        struct Case
        {
            int Data;
            int Body, Wide, Marked;
        };
        for (const Case& c : {Case{0x00, 0, 0, 0}, Case{0xFF, 63, 1, 1}, Case{0x3FF00, 0, 0, 0}, Case{0x59, 10, 1, 1},
                              Case{0xA6, 53, 0, 0}})
        {
            // Drawn at size 1.5 and expected at scale 3.0, since the block doubles the size it is
            // given. The expected list also fixes the order: body, base, band.
            const std::vector<Vector3> drawn = Drawn(block, c.Data, 1.5f);
            const std::vector<Vector3> expected = Scaled({&block.BodyMeshes[static_cast<std::size_t>(c.Body)],
                                                          &block.WidthMeshes[static_cast<std::size_t>(c.Wide)],
                                                          &block.MarkMeshes[static_cast<std::size_t>(c.Marked)]},
                                                         3.0f);
            // Asserted, since the loop reads both lists up to the length of the drawn one.
            ASSERT_EQ(drawn.size(), expected.size()) << c.Data;
            for (std::size_t i = 0; i < drawn.size(); ++i)
                EXPECT_NEAR((drawn[i] - expected[i]).Length(), 0.0f, 1e-5f) << c.Data << " " << i;
        }
        // Nothing of a piece stands in the terrain.
        EXPECT_TRUE(block.IsTransparent);
        EXPECT_FALSE(block.IsPlaceable);
        EXPECT_FALSE(block.IsCollidable);
    }

    TEST_F(GamePieceItemsTest, NamesTellColourBandShapeAndBase)
    {
        struct Case
        {
            int Data;
            const char* Name;
        };
        // The marked bit adds "Flickering", and the wide bit turns "Low" into "High". 0x4B is
        // colour 2, unmarked, wide and shape 3, which is called Cone here although its mesh is
        // named Pyramid. 0x3FFC2 shows that the bits above 7 do not alter the name.
        for (const Case& c : {Case{0x00, "White Ball Firework, Low"}, Case{0x10, "White Flickering Ball Firework, Low"},
                              Case{0xFF, "Magenta Flickering Crown Firework, High"},
                              Case{0x4B, "Red Cone Firework, High"}, Case{0x3FFC2, "Orange Column Firework, Low"}})
            EXPECT_EQ(Block().GetDisplayName(nullptr, CellValue::Make(Piece, 0, c.Data)), c.Name) << c.Data;
    }

    TEST_F(GamePieceItemsTest, TheCatalogueListsAllPiecesColourByColour)
    {
        // The position is colour * 32 + wide * 16 + marked * 8 + shape, so the shape changes
        // fastest. This is not the order of the data bits: the marked pieces come at 8 and the
        // wide ones at 16, though their bits are 0x10 and 0x08.
        const std::vector<int> values = Block().EnumerateCatalogValues();
        ASSERT_EQ(values.size(), 256u);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(values[static_cast<std::size_t>(i)], CellValue::Make(Piece, 0, i));
        EXPECT_EQ(values[8], CellValue::Make(Piece, 0, 0x10));
        EXPECT_EQ(values[16], CellValue::Make(Piece, 0, 0x08));
        EXPECT_EQ(values[32], CellValue::Make(Piece, 0, 0x20));
        EXPECT_EQ(values.back(), CellValue::Make(Piece, 0, 0xFF));
        // A set drops repeats, so its size shows that the 256 values are all different.
        EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), 256u);
    }

    TEST_F(GamePieceItemsTest, EachPieceHasARecipeOfItsShapeBandBaseAndPaint)
    {
        const auto recipes = Block().EnumerateOwnRecipes();
        ASSERT_EQ(recipes.size(), 256u);
        // The last name, _, is left without a value and stands for an empty cell, which keeps the
        // grids below readable.
        const std::string A = CompositeModelItemBlock::IngredientA, B = CompositeModelItemBlock::IngredientB,
                          C = CompositeModelItemBlock::IngredientC, D = CompositeModelItemBlock::IngredientD,
                          E = CompositeModelItemBlock::IngredientE, _;
        struct Case
        {
            // shape outermost, then wide, marked and colour
            int Recipe;
            int Data;
            std::array<std::string, 9> Grid;
        };
        // The top row depends on the shape. Beside the paint stands D for a plain piece and E for
        // a marked one, and a wide piece has an E in the middle of the bottom row. Recipe 45 is 32
        // + 8 + 5, that is shape 1, marked, colour 5. The paint's number equals the colour in
        // these rows, except that colour 7 takes paint 10.
        const Case cases[] = {
            {0, 0x00, {_, A, _, D, "paint:0", D, E, _, E}},   {255, 0xFF, {B, C, B, E, "paint:10", E, E, E, E}},
            {1, 0x20, {_, A, _, D, "paint:1", D, E, _, E}},   {6, 0xC0, {_, A, _, D, "paint:6", D, E, _, E}},
            {45, 0xB1, {A, B, A, E, "paint:5", E, E, _, E}},  {48, 0x09, {A, B, A, D, "paint:0", D, E, E, E}},
            {64, 0x02, {A, _, A, D, "paint:0", D, E, _, E}},  {103, 0xE3, {A, A, A, D, "paint:10", D, E, _, E}},
            {128, 0x04, {B, B, B, D, "paint:0", D, E, _, E}}, {170, 0x55, {_, C, _, E, "paint:2", E, E, _, E}},
            {204, 0x96, {A, C, A, E, "paint:4", E, E, _, E}},
        };
        for (const Case& c : cases)
        {
            const Game::CraftingRecipe& recipe = *recipes[static_cast<std::size_t>(c.Recipe)];
            SCOPED_TRACE(c.Recipe);
            EXPECT_EQ(recipe.ResultValue, CellValue::Make(Piece, 0, c.Data));
            EXPECT_EQ(recipe.Ingredients, c.Grid);
        }
        std::set<int> results;
        std::set<std::string> names;
        for (const auto& recipe : recipes)
        {
            results.insert(recipe->ResultValue);
            EXPECT_EQ(recipe->ResultCount, 20);
            EXPECT_EQ(recipe->RemainsValue, 90);
            EXPECT_EQ(recipe->RemainsCount, 1);
            EXPECT_EQ(recipe->RequiredHeatLevel, 0.0f);
            EXPECT_EQ(recipe->RequiredPlayerLevel, 1.0f);
            EXPECT_EQ(recipe->Description, CompositeModelItemBlock::RecipeDescription);
            // Cuts the data off, so "paint:0" and "paint:10" both count as paint. For an
            // ingredient without a colon, find gives npos and substr keeps the whole name.
            for (const std::string& ingredient : recipe->Ingredients)
                if (!ingredient.empty())
                    names.insert(ingredient.substr(0, ingredient.find(':')));
        }
        // One recipe for each piece of the catalogue, and every ingredient is something of the game; the
        // paint is the paint pail, left empty.
        const std::vector<int> catalogue = Block().EnumerateCatalogValues();
        // There are 256 recipes, so results equal to the 256 values of the catalogue mean that no
        // piece is made by two recipes and none lacks one.
        EXPECT_EQ(results, std::set<int>(catalogue.begin(), catalogue.end()));
        // The five ingredients A to E and the paint.
        EXPECT_EQ(names.size(), 6u);
        for (const std::string& name : names)
            EXPECT_FALSE(Game::BlockRegistry::FindByCraftingId(name).empty()) << name;
        // Exactly one block may answer to the paint's id, as the next line reads the first one
        // found. The remains value 90 checked above is the block with the id emptypail.
        ASSERT_EQ(Game::BlockRegistry::FindByCraftingId("paint").size(), 1u);
        EXPECT_EQ(Game::BlockRegistry::FindByCraftingId("paint")[0]->BlockIndex, 129);
        EXPECT_EQ(Game::BlockRegistry::Block(90)->CraftingId, "emptypail");
    }
} // namespace GamePieceItemsTests
