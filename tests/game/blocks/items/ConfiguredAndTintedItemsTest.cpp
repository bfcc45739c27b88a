// The configured items (lanterns, flasks, bowls, sacks and baskets), the two tinted ingots and the
// blasting charges, built from the shipped models and property table: their meshes, tints, tiles,
// sizes, worn-out values and, for the charges, everything that follows their kind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/Model.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/blocks/items/ConfiguredModelItemBlocks.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/VariantTableItemBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace ConfiguredAndTintedItemsTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Matrix;
        using Engine::Vector2;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::ModelBlockRecipe;

        // The shipped blocks are loaded once for the whole suite and shared by its tests, and
        // TearDown checks them after each one. A test that writes to a registered block, as the
        // wear test does with Durability, has to put the old value back before it ends.
        class ConfiguredAndTintedItemsTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::SharedShippedBlocks::Load(); }
            void TearDown() override { BlockTests::SharedShippedBlocks::ExpectUnchanged(); }
        };

        // Adds the authored first mesh of a model in white under its bone and the placement.
        void Authored(BlockMesh& mesh, const char* model, const Matrix& placement)
        {
            ModelBlockRecipe::AddPart(mesh, ModelBlockRecipe::FirstMesh(model), placement);
        }

        // A channel of a colour shaded like the white vertex, in the tint.
        void ExpectTinted(Color drawn, Color white, Color tint, const std::string& where)
        {
            // A baked channel is the tint times the white mesh's shade over 255, and rounding to a
            // byte may move it by up to one. A tint of 150 on a shade of 204 has to come out near
            // 120. Alpha is not compared.
            EXPECT_NEAR(drawn.R(), tint.R() * white.R() / 255.0f, 1.0f) << where;
            EXPECT_NEAR(drawn.G(), tint.G() * white.G() / 255.0f, 1.0f) << where;
            EXPECT_NEAR(drawn.B(), tint.B() * white.B() / 255.0f, 1.0f) << where;
        }

        // One row of expected values. Class may be a reference because the object that typeid
        // yields lives until the program ends, so rows can be copied into the returned vector
        // without dangling.
        struct ConfiguredCase
        {
            int Content;
            const std::type_info& Class;
            const char* Model;
            // The move of the texture coordinates.
            Vector2 Move;
            Color Tint;
            // A whole cell value, not a bare content number: the shared one carries data 2 beside
            // content 168, so it is compared without taking it apart.
            int WornOut;
            const char* Name;
        };

        // The moves are fractions of an atlas of 16 by 16 tiles, so one tile is 0.0625. The milk
        // flask's 0.5625 and -0.875 are nine columns right and fourteen rows up; the -0.375 and
        // -0.25 of the tonic and whey flasks are six left and four up. Those two share a tile and
        // differ in their tint.
        std::vector<ConfiguredCase> ConfiguredCases()
        {
            using namespace Game;
            using M = ConfiguredItemModels;
            const int shared = ConfiguredModelItemBlockBase::SharedWornOutValue;
            const Color white = Color::White;
            return {
                {440, typeid(ConfiguredItemA1Block), M::A, Vector2(0.0f, 0.0f), white, 246, "Hand Lantern"},
                {441, typeid(ConfiguredItemB1Block), M::B, Vector2(0.5625f, -0.875f), Color(241, 231, 214), 247,
                 "Milk Flask"},
                {442, typeid(ConfiguredItemB2Block), M::B, Vector2(-0.375f, -0.25f), Color(192, 255, 212), shared,
                 "Tonic Flask"},
                {443, typeid(ConfiguredItemB3Block), M::B, Vector2(0.0f, 0.0f), white, 242, "Leather Flask"},
                {444, typeid(ConfiguredItemB4Block), M::B, Vector2(-0.375f, -0.25f), white, shared, "Whey Flask"},
                {445, typeid(ConfiguredItemC1Block), M::C, Vector2(0.0f, 0.0f), Color(224, 170, 164), 239, "Rose Bowl"},
                {446, typeid(ConfiguredItemC2Block), M::C, Vector2(0.0f, 0.0f), Color(150, 69, 15), 239, "Umber Bowl"},
                {447, typeid(ConfiguredItemC3Block), M::C, Vector2(-0.9375f, 0.4375f), white, shared, "Pale Bowl"},
                {448, typeid(ConfiguredItemD1Block), M::D, Vector2(0.0f, 0.0f), white, 240, "Burlap Sack"},
                {449, typeid(ConfiguredItemD2Block), M::D, Vector2(0.0f, 0.0f), Color(155, 122, 51), 240, "Grain Sack"},
                {450, typeid(ConfiguredItemD3Block), M::D, Vector2(-0.0625f, 0.0f), white, shared, "Felt Sack"},
                {451, typeid(ConfiguredItemE1Block), M::E, Vector2(0.0f, 0.0f), white, 241, "Pale Basket"},
                {452, typeid(ConfiguredItemE2Block), M::E, Vector2(0.0f, 0.0f), Color(160, 80, 40), 241, "Dyed Basket"},
                {453, typeid(ConfiguredItemE3Block), M::E, Vector2(-0.125f, 0.125f), white, shared, "Wicker Basket"},
            };
        }

        // The texture coordinates of every vertex lie inside painted tiles: in the atlas.
        bool InAtlas(Vector2 t)
        {
            // Both ends count, since a vertex on the outer edge of the last tile has a coordinate
            // of exactly 1. A move with the wrong sign shows up here: a bowl vertex at 0.95 moved
            // right by 0.9375 would land at 1.8875.
            return t.X >= 0.0f && t.X <= 1.0f && t.Y >= 0.0f && t.Y <= 1.0f;
        }
    } // namespace

    // A plain TEST without the fixture, because it takes a constant apart with static functions
    // and needs no loaded blocks.
    TEST(ConfiguredModelItemTest, TheSharedWornOutValueIsFertilisedSoilThatIsNotMoist)
    {
        const int value = Game::ConfiguredModelItemBlockBase::SharedWornOutValue;
        EXPECT_EQ(CellValue::Content(value), Game::LowTopCubeBlock::Index);
        EXPECT_EQ(CellValue::Content(value), 168);
        EXPECT_EQ(CellValue::Light(value), 0);
        // Data 2 has to read as level 1 and not moist at once, as the last two checks spell out. A
        // change to how the soil packs its data would change what the worn-out items turn into,
        // and fails here.
        EXPECT_EQ(CellValue::Data(value), 2);
        EXPECT_EQ(Game::LowTopCubeBlock::GetLevel(CellValue::Data(value)), 1);
        EXPECT_FALSE(Game::LowTopCubeBlock::IsMoist(CellValue::Data(value)));
    }

    // The expected mesh is rebuilt here in white from the same model and compared with the block's
    // by index. This relies on both being filled in the same vertex order, so a change in how
    // parts are appended must reach both.
    TEST_F(ConfiguredAndTintedItemsTest, ConfiguredItemsShowTheFirstMeshOfTheirModelInTheirTintOnTheirTile)
    {
        for (const ConfiguredCase& c : ConfiguredCases())
        {
            SCOPED_TRACE(c.Name);
            // The pointer form of the cast gives null for a block of another family, which the
            // next line reports. An ASSERT leaves the whole test, not just this row, so the rows
            // after a failed one are not looked at.
            auto* block = dynamic_cast<Game::ConfiguredModelItemBlockBase*>(BlockRegistry::Block(c.Content));
            ASSERT_NE(block, nullptr);
            // Through a reference to a polymorphic class, typeid names the class of the object
            // itself. A content number registered with a sibling class of the same family passes
            // the cast above but fails this comparison.
            const Game::BlockType& type = *block;
            EXPECT_EQ(typeid(type), c.Class);
            EXPECT_EQ(block->BlockIndex, c.Content);
            EXPECT_EQ(block->DisplayName, c.Name);
            EXPECT_EQ(block->ModelName, c.Model);
            EXPECT_EQ(block->Tint, c.Tint);
            EXPECT_EQ(block->WornOutValue, c.WornOut);
            // The texture transform is the move alone.
            EXPECT_EQ(block->TextureTransform, Matrix::CreateTranslation(c.Move.X, c.Move.Y, 0.0f));

            // The authored mesh under its bone alone, in the tint, its texture moved.
            BlockMesh white;
            Authored(white, c.Model, Matrix::Identity);
            const BlockMesh& mesh = block->ItemMesh;
            // Without this, two empty meshes would agree on every count and the loops below would
            // check nothing. The equal counts that follow are also what keeps one index valid in
            // both meshes.
            ASSERT_GT(white.Indices.Count(), 0);
            ASSERT_EQ(mesh.Vertices.Count(), white.Vertices.Count());
            ASSERT_EQ(mesh.Indices.Count(), white.Indices.Count());
            EXPECT_EQ(mesh.Sides, nullptr);
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const auto& v = mesh.Vertices[i];
                const auto& w = white.Vertices[i];
                EXPECT_EQ(v.Position, w.Position) << i;
                ExpectTinted(v.Color, w.Color, c.Tint, std::to_string(i));
                // Without a move the coordinates must come through exactly. With one, the float
                // addition may round, so what is left after taking the move off again only has to
                // be shorter than a millionth.
                if (c.Move == Vector2(0.0f, 0.0f))
                    EXPECT_EQ(v.TextureCoordinates, w.TextureCoordinates) << i;
                else
                    EXPECT_NEAR((v.TextureCoordinates - w.TextureCoordinates - c.Move).Length(), 0.0f, 1e-6f) << i;
                EXPECT_TRUE(InAtlas(v.TextureCoordinates)) << i;
            }
            for (int i = 0; i < mesh.Indices.Count(); ++i)
                EXPECT_EQ(mesh.Indices[i], white.Indices[i]);
        }
    }

    TEST_F(ConfiguredAndTintedItemsTest, TheBowlOnAnotherTileMovesItsTextureFifteenColumnsLeftAndSevenRowsDown)
    {
        // 445 has no move of its own, so it stands for the model's authored coordinates. The
        // reference form of the cast throws on a wrong class, which ends the test as a failure
        // instead of leaving a null to check.
        auto& plain = dynamic_cast<Game::ConfiguredModelItemBlockBase&>(*BlockRegistry::Block(445));
        auto& moved = dynamic_cast<Game::ConfiguredModelItemBlockBase&>(*BlockRegistry::Block(447));
        ASSERT_EQ(plain.ItemMesh.Vertices.Count(), moved.ItemMesh.Vertices.Count());
        for (int i = 0; i < plain.ItemMesh.Vertices.Count(); ++i)
        {
            const Vector2 a = plain.ItemMesh.Vertices[i].TextureCoordinates,
                          b = moved.ItemMesh.Vertices[i].TextureCoordinates;
            EXPECT_NEAR(b.X - a.X, -0.9375f, 1e-6f) << i;
            EXPECT_NEAR(b.Y - a.Y, 0.4375f, 1e-6f) << i;
            // From the bowl's tile in the last column to the first column, seven rows down.
            EXPECT_EQ(static_cast<int>(a.X * 16.0f), 15) << i;
            // Times 16 and cut to a whole number, a coordinate becomes its tile's column. For
            // example 0.97 gives 15.52 and column 15; moved by -0.9375 it is 0.0325, which gives
            // 0.52 and column 0.
            EXPECT_EQ(static_cast<int>(b.X * 16.0f), 0) << i;
            EXPECT_EQ(static_cast<int>(b.Y * 16.0f), static_cast<int>(a.Y * 16.0f) + 7) << i;
        }
    }

    TEST_F(ConfiguredAndTintedItemsTest, ItemsOfOneModelShareNoMesh)
    {
        // The rose and the umber bowls: the same positions, each in its own mesh with its own tint.
        auto& rose = dynamic_cast<Game::ConfiguredModelItemBlockBase&>(*BlockRegistry::Block(445));
        auto& umber = dynamic_cast<Game::ConfiguredModelItemBlockBase&>(*BlockRegistry::Block(446));
        // The next line takes the address of the first vertex in each mesh, so there has to be
        // one. Different addresses show that the two blocks do not read one common vertex buffer.
        ASSERT_GT(rose.ItemMesh.Vertices.Count(), 0);
        EXPECT_NE(&rose.ItemMesh.Vertices[0], &umber.ItemMesh.Vertices[0]);
        for (int i = 0; i < rose.ItemMesh.Vertices.Count(); ++i)
        {
            EXPECT_EQ(rose.ItemMesh.Vertices[i].Position, umber.ItemMesh.Vertices[i].Position);
            // Holds only where the vertex has some light: on a fully black one, both tints would
            // come out black and be equal.
            EXPECT_NE(rose.ItemMesh.Vertices[i].Color, umber.ItemMesh.Vertices[i].Color) << i;
        }
        // A second build of the same class starts from an empty mesh of its own.
        Game::ConfiguredItemC1Block another;
        // The constructor leaves the mesh empty and Initialize fills it, so a block is not ready
        // to draw between the two.
        EXPECT_EQ(another.ItemMesh.Vertices.Count(), 0);
        another.Initialize();
        EXPECT_EQ(another.ItemMesh.Vertices.Count(), rose.ItemMesh.Vertices.Count());
        // Catches a build that adds to a mesh it does not own. If the second build had gone into
        // the rose bowl's mesh, that would now hold twice the vertices of the umber one.
        EXPECT_EQ(rose.ItemMesh.Vertices.Count(), umber.ItemMesh.Vertices.Count());
    }

    TEST_F(ConfiguredAndTintedItemsTest, AModelWithoutMeshesOrOfNoNameFailsAtStartUp)
    {
        // The cache is shared by the whole process, so the empty model goes in under a name kept
        // for tests and is unloaded at the end. The checks in between are EXPECTs, so one that
        // fails does not skip the unloading.
        Engine::ContentCache::Add("Models/Tests/NoMeshes", std::make_shared<Engine::Model>());
        // The base class takes the model's name from its constructor, so a small local class is
        // enough to point it at a model that cannot work.
        class NoMeshes final : public Game::ConfiguredModelItemBlockBase
        {
        public:
            NoMeshes() : ConfiguredModelItemBlockBase("Models/Tests/NoMeshes", Matrix::Identity, Color::White, 0) {}
        };
        class NoModel final : public Game::ConfiguredModelItemBlockBase
        {
        public:
            NoModel() : ConfiguredModelItemBlockBase("Models/Tests/NoSuchModel", Matrix::Identity, Color::White, 0) {}
        };
        NoMeshes noMeshes;
        // The block is constructed outside the check, so the error has to come from Initialize and
        // not from the constructor. Any type of exception will do.
        EXPECT_ANY_THROW(noMeshes.Initialize());
        // The failure comes before the first vertex is added, so no half-built mesh is left
        // behind.
        EXPECT_EQ(noMeshes.ItemMesh.Vertices.Count(), 0);
        NoModel noModel;
        EXPECT_ANY_THROW(noModel.Initialize());
        Engine::ContentCache::Unload("Models/Tests/NoMeshes");
    }

    TEST_F(ConfiguredAndTintedItemsTest, WornOutItemsBecomeTheirConfiguredValueWhateverTheirData)
    {
        for (const ConfiguredCase& c : ConfiguredCases())
        {
            // The result may depend on nothing in the cell but its content. The light of 5 and the
            // data, up to all 18 bits set in 0x3FFFF, must not leak into the worn-out value.
            Game::BlockType& block = *BlockRegistry::Block(c.Content);
            for (int data : {0, 7, 0x3FFFF})
                EXPECT_EQ(block.GetDamageDestructionValue(CellValue::Make(c.Content, 5, data)), c.WornOut)
                    << c.Name << " " << data;
            // Worn past a durability of 3, the item is its worn-out value; short of it, it keeps wearing.
            const int durability = block.Durability;
            // This changes the shared block itself, and TearDown compares the blocks afterwards.
            // The old durability is therefore restored below, and only EXPECTs stand in between so
            // that the restoring line is reached.
            block.Durability = 3;
            // The limit is inclusive: three points of damage bring the counter to 3, equal to the
            // durability, and the item stays. One more makes 4, which is past it, and the whole
            // value is replaced.
            const int worn = BlockRegistry::DamageItem(CellValue::Make(c.Content, 0, 0), 3);
            EXPECT_EQ(CellValue::Content(worn), c.Content) << c.Name;
            EXPECT_EQ(block.GetDataCounter(worn), 3) << c.Name;
            EXPECT_EQ(BlockRegistry::DamageItem(worn, 1), c.WornOut) << c.Name;
            block.Durability = durability;
        }
        // The shipped items never wear.
        EXPECT_EQ(BlockRegistry::DamageItem(CellValue::Make(442, 0, 0), 100), CellValue::Make(442, 0, 0));
    }

    TEST_F(ConfiguredAndTintedItemsTest, ModelItemsDrawTwiceTheSizeInTheCallersColourWhateverTheirData)
    {
        // Configured items and the two ingots alike.
        for (int content : {440, 443, 447, 453, 454, 455})
        {
            SCOPED_TRACE(content);
            Game::BlockType& block = *BlockRegistry::Block(content);
            const BlockMesh* mesh = nullptr;
            // The configured items and the ingots come from different classes that each have an
            // ItemMesh, so the mesh is found by trying one class and then the other. The second
            // cast throws if a content of neither family is added to the list.
            if (auto* configured = dynamic_cast<Game::ConfiguredModelItemBlockBase*>(&block))
                mesh = &configured->ItemMesh;
            else
                mesh = &dynamic_cast<Game::ItemModelBlock&>(block).ItemMesh;
            // Each call uses a new renderer, so one draw's vertices never mix with another's. The
            // batch belongs to that renderer, which is gone when the lambda returns, so positions
            // and colours are copied out first.
            auto draw = [&](int data, Color colour)
            {
                Engine::BatchRenderer3D renderer;
                block.DrawAsItem(renderer, CellValue::Make(content, 0, data), colour, 1.0f, Matrix::Identity, nullptr);
                EXPECT_EQ(renderer.TexturedBatches().size(), 1u);
                std::vector<std::pair<Vector3, Color>> drawn;
                const auto& batch = *renderer.TexturedBatches().front();
                for (int k = 0; k < batch.TriangleVertices.Count(); ++k)
                    drawn.emplace_back(batch.TriangleVertices[k].Position, batch.TriangleVertices[k].Color);
                return drawn;
            };
            const auto plain = draw(0, Color::White);
            ASSERT_EQ(plain.size(), static_cast<std::size_t>(mesh->Vertices.Count()));
            EXPECT_EQ(draw(0x3FFFF, Color::White), plain);
            // The three channels are chosen to tell the cases apart. 255 must leave green exactly
            // as it was, while 128 and 64 scale red and blue with rounding: a plain red of 200
            // becomes 100.4, and 100 or 101 both pass.
            const auto tinted = draw(0, Color(128, 255, 64));
            for (std::size_t k = 0; k < plain.size(); ++k)
            {
                // With a size of 1 and no transform, the factor of two is the item's own scale: a
                // vertex at 0.25 is drawn at 0.5.
                EXPECT_NEAR((plain[k].first - mesh->Vertices[static_cast<int>(k)].Position * 2.0f).Length(), 0.0f,
                            1e-5f);
                // The caller's colour multiplies the tint baked into the vertices.
                EXPECT_NEAR(tinted[k].second.R(), plain[k].second.R() * 128 / 255.0f, 1.0f) << k;
                EXPECT_EQ(tinted[k].second.G(), plain[k].second.G()) << k;
                EXPECT_NEAR(tinted[k].second.B(), plain[k].second.B() * 64 / 255.0f, 1.0f) << k;
            }
        }
    }

    TEST_F(ConfiguredAndTintedItemsTest, TintedIngotsSitAQuarterLowerThanTheirModelInTheirTint)
    {
        struct Case
        {
            int Content;
            const std::type_info& Class;
            float R, G, B;
            const char* Name;
        };
        const Case cases[] = {{454, typeid(Game::GreyTintedModelItemBlock), 0.3f, 0.3f, 0.3f, "Iron Ingot"},
                              {455, typeid(Game::ReddishTintedModelItemBlock), 0.4f, 0.2f, 0.2f, "Copper Ingot"}};
        BlockMesh white;
        // The untinted, unmoved ingot, built once, is the measure for both rows. What the blocks
        // add to it, the drop of a quarter and the tint, is checked as a difference from this
        // mesh.
        ModelBlockRecipe::AddPart(white, ModelBlockRecipe::GetMesh("Models/Ingot", "Ingot"), Matrix::Identity);
        ASSERT_GT(white.Indices.Count(), 0);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            auto& block = dynamic_cast<Game::ItemModelBlock&>(*BlockRegistry::Block(c.Content));
            const Game::BlockType& type = block;
            EXPECT_EQ(typeid(type), c.Class);
            EXPECT_EQ(block.DisplayName, c.Name);
            EXPECT_EQ(block.ItemScale, 2.0f);
            // The tint from its three float components, opaque.
            EXPECT_NEAR(block.Tint.R(), c.R * 255.0f, 0.5f);
            // The tolerance of a half accepts either way of rounding a tie: 0.3 is 76.5 of 255, so
            // 76 and 77 both pass. 0.4 and 0.2 come to 102 and 51, where only that byte will do.
            EXPECT_NEAR(block.Tint.G(), c.G * 255.0f, 0.5f);
            EXPECT_NEAR(block.Tint.B(), c.B * 255.0f, 0.5f);
            EXPECT_EQ(block.Tint.A(), 255);
            const BlockMesh& mesh = block.ItemMesh;
            ASSERT_EQ(mesh.Vertices.Count(), white.Vertices.Count());
            EXPECT_EQ(mesh.Sides, nullptr);
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const auto& v = mesh.Vertices[i];
                const auto& w = white.Vertices[i];
                EXPECT_NEAR((v.Position - (w.Position - Vector3(0.0f, 0.25f, 0.0f))).Length(), 0.0f, 1e-6f) << i;
                // The model's own texture coordinates.
                EXPECT_EQ(v.TextureCoordinates, w.TextureCoordinates) << i;
                // The expected shade starts from the block's own rounded tint, checked above,
                // rather than from the float components, so that rounding to a byte is not counted
                // twice.
                ExpectTinted(v.Color, w.Color, block.Tint, std::to_string(i));
            }
        }
        // The grey and the reddish ingot differ in their tint alone.
        auto& grey = dynamic_cast<Game::ItemModelBlock&>(*BlockRegistry::Block(454));
        auto& reddish = dynamic_cast<Game::ItemModelBlock&>(*BlockRegistry::Block(455));
        // One index is valid in both meshes because the loop above has already stopped the test
        // unless each has as many vertices as the white one.
        for (int i = 0; i < grey.ItemMesh.Vertices.Count(); ++i)
            EXPECT_EQ(grey.ItemMesh.Vertices[i].Position, reddish.ItemMesh.Vertices[i].Position);
    }

    TEST_F(ConfiguredAndTintedItemsTest, ModelItemsAreItemsOnly)
    {
        // One set of cells serves all the contents. Each pass overwrites the same cell, so an item
        // is meshed without the ones before it standing beside it.
        BlockTests::MeshedCells cells;
        // The ingots are minerals and the shot is a weapon's; the rest are things to carry.
        for (int content : {440,
                            441,
                            442,
                            443,
                            444,
                            445,
                            446,
                            447,
                            448,
                            449,
                            450,
                            451,
                            452,
                            453,
                            454,
                            455,
                            214,
                            Game::Contents::CrackedBowl,
                            Game::Contents::TornSack,
                            Game::Contents::BrokenBasket,
                            Game::Contents::DriedFlask,
                            Game::Contents::EmptyFlask})
        {
            Game::BlockType& block = *BlockRegistry::Block(content);
            EXPECT_EQ(block.BlockIndex, content);
            EXPECT_EQ(block.Category,
                      content == 454 || content == 455 ? "Minerals" : (content == 214 ? "Weapons" : "Items"))
                << content;
            EXPECT_FALSE(block.IsPlaceable) << content;
            EXPECT_FALSE(block.IsCollidable) << content;
            // No terrain geometry, whatever the data.
            for (int data : {0, 2, 0x3FFFF})
            {
                cells.Set(1, 60, 1, CellValue::Make(content, 0, data));
                auto geometry = cells.Emit(1, 60, 1);
                // Subsets may be there as long as they hold no vertices; a geometry without any
                // subset passes as well.
                for (const auto& subset : geometry->Subsets)
                    EXPECT_EQ(subset->Vertices->Count(), 0) << content << " " << data;
            }
            // One catalogue value each, but three kinds of charge.
            if (content != Game::VariantTableItemBlock::Index)
            {
                EXPECT_EQ(block.EnumerateCatalogValues(), std::vector<int>{CellValue::Make(content, 0, 0)}) << content;
            }
        }
    }

    TEST(VariantTableItemDataTest, TheKindIsDataBitsZeroToThreeAndTheOtherBitsStay)
    {
        using Game::VariantTableItemBlock;
        struct Case
        {
            int Data;
            int Variant;
            int Data2; // the data with variant 2 written
        };
        // In 0x25 the low four bits are 5 and the rest is 0x20, so writing variant 2 gives 0x22.
        // The rows with 0x3FFF0 and 0x3FFFF have every higher bit set, so a write that clears or
        // spills into them is seen.
        const Case cases[] = {
            {0, 0, 2}, {1, 1, 2}, {0x25, 5, 0x22}, {0xF, 15, 2}, {0x3FFF0, 0, 0x3FFF2}, {0x3FFFF, 15, 0x3FFF2}};
        for (const Case& c : cases)
        {
            EXPECT_EQ(VariantTableItemBlock::GetVariant(c.Data), c.Variant) << c.Data;
            EXPECT_EQ(VariantTableItemBlock::SetVariant(c.Data, 2), c.Data2) << c.Data;
        }
        // Only the four bits of the kind are written.
        EXPECT_EQ(VariantTableItemBlock::SetVariant(0x100, 17), 0x101);
        // A variant is cut to four bits before it is written: 17 is 0x11 and leaves 1, and -1
        // leaves 15. Uncut, the sign bits of -1 would spread over everything above the field.
        EXPECT_EQ(VariantTableItemBlock::SetVariant(0x3FFFF, -1), 0x3FFFF);
    }

    TEST_F(ConfiguredAndTintedItemsTest, EachKindOfShotAnswersFromItsTableAndUnknownKindsFallBack)
    {
        auto& block = dynamic_cast<Game::VariantTableItemBlock&>(*BlockRegistry::Block(214));
        // The charges must remain a kind of flat sprite item, since the quad checked further down
        // is the drawing of that family.
        EXPECT_NE(dynamic_cast<Game::FlatSpriteItemBlock*>(&block), nullptr);
        EXPECT_EQ(block.DisplayName, "Shot");
        struct Case
        {
            int Variant;
            int Slot;
            const char* Name;
            float Power;
            float Scale;
        };
        // Variants 0 to 2 have entries of their own. 3 is the first one past them and 15 the
        // largest the four bits can hold; like 5, they must give the fallback tile, an empty name,
        // no power and full scale instead of reading past the table.
        const Case cases[] = {
            {0, 236, "Musket Ball", 80.0f, 0.8f},
            {1, 237, "Buckshot", 0.0f, 0.95f},
            {2, 236, "Shot Pellet", 3.6f, 0.65f},
            {3, 229, "", 0.0f, 1.0f},
            {5, 229, "", 0.0f, 1.0f},
            {15, 229, "", 0.0f, 1.0f},
        };
        // Each kind is tried with the bits above it clear, with just the lowest of them set, and
        // with all of them set. None may change an answer, so a lookup that uses the data without
        // masking it fails.
        for (const Case& c : cases)
            for (int high : {0, 0x10, 0x3FFF0})
            {
                SCOPED_TRACE(std::to_string(c.Variant) + " " + std::to_string(high));
                const int value = CellValue::Make(214, 0, high | c.Variant);
                // Every face must give the same tile, and -1, which is not one of the six, must
                // give it too.
                for (int face = -1; face < 6; ++face)
                    EXPECT_EQ(block.GetAtlasSlotOfFace(face, value), c.Slot);
                EXPECT_EQ(block.GetDisplayName(nullptr, value), c.Name);
                EXPECT_EQ(block.GetProjectilePower(value), c.Power);
                // Shot strikes; it never blows up.
                EXPECT_EQ(block.GetExplosionPressure(value), 0.0f);
                EXPECT_EQ(block.GetNutritionalValue(value), 0.0f);
                // Drawn as a flat picture of its tile at its kind's scale: the quad reaches 0.85 of the
                // size each way from the middle.
                Engine::BatchRenderer3D renderer;
                Game::BlockDrawContext icon;
                icon.Mode = 3;
                block.DrawAsItem(renderer, value, Color::White, 1.0f, Matrix::Identity, &icon);
                ASSERT_EQ(renderer.TexturedBatches().size(), 1u);
                const auto& batch = *renderer.TexturedBatches().front();
                ASSERT_EQ(batch.TriangleVertices.Count(), 4);
                const Engine::Vector4 rect = BlockRegistry::AtlasSlotRect(c.Slot);
                for (int k = 0; k < 4; ++k)
                {
                    const auto& v = batch.TriangleVertices[k];
                    // The corners lie on both sides of the middle, hence the absolute values. A
                    // musket ball at scale 0.8 reaches 0.68 each way, a pellet at 0.65 reaches
                    // 0.5525.
                    EXPECT_NEAR(std::abs(v.Position.X), 0.85f * c.Scale, 1e-6f);
                    EXPECT_NEAR(std::abs(v.Position.Y), 0.85f * c.Scale, 1e-6f);
                    // Each corner has to lie exactly on the edge of the tile's rectangle, whose X
                    // and Z are the horizontal ends and Y and W the vertical ones. Which corner
                    // takes which end is left open.
                    EXPECT_TRUE(v.TextureCoordinate.X == rect.X || v.TextureCoordinate.X == rect.Z);
                    EXPECT_TRUE(v.TextureCoordinate.Y == rect.Y || v.TextureCoordinate.Y == rect.W);
                }
            }
        // A pellet's power is the single-precision 3.6.
        const float pellet = block.GetProjectilePower(CellValue::Make(214, 0, 2));
        // Copying the bytes is the well-defined way to see a float's bits; reading it through a
        // pointer to an integer would break the aliasing rules. 3.6 is 1.8 times 2, stored as
        // exponent 128 and fraction 0x666666, and together these make 0x40666666.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &pellet, sizeof bits);
        EXPECT_EQ(bits, 0x40666666u);
    }

    TEST_F(ConfiguredAndTintedItemsTest, TheCatalogueListsTheThreeKindsInOrderEveryTime)
    {
        Game::BlockType& block = *BlockRegistry::Block(214);
        const std::vector<int> expected{CellValue::Make(214, 0, 0), CellValue::Make(214, 0, 1),
                                        CellValue::Make(214, 0, 2)};
        EXPECT_EQ(block.EnumerateCatalogValues(), expected);
        // Asked a second time, the block must give the same three values. A list kept between
        // calls and added to would come back with six.
        EXPECT_EQ(block.EnumerateCatalogValues(), expected);
    }

    TEST_F(ConfiguredAndTintedItemsTest, BurningShotNeverBlowsUp)
    {
        // What a dropped item does when it burns: shot is lead, and no kind of it explodes.
        Game::ExplosionSubsystem explosions;
        // Besides the three kinds, the data covers kind 2 with all the higher bits set and 7, a
        // kind without an entry, so the fallback must not explode either.
        for (int data : {0, 1, 2, 0x3FFF0 | 2, 7})
            EXPECT_FALSE(explosions.TryExplodeBlock(1, 2, 3, CellValue::Make(214, 0, data))) << data;
        // The false result alone would not show that nothing was queued, so the list of requested
        // explosions is checked as well.
        EXPECT_TRUE(explosions.Requests().empty());
    }
} // namespace ConfiguredAndTintedItemsTests
