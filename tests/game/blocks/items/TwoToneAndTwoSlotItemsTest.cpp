// The thin two-tone items, the flat items and the fitted items shown in several materials, built
// from the shipped models: their meshes, colours, tiles, sizes and content indices.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/TwoSlotItemBlocks.h"
#include "game/blocks/items/TwoToneItemBlocks.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace TwoToneAndTwoSlotItemsTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Vector2;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::ModelBlockRecipe;

        // The registry's blocks are shared by all tests of the suite, so a test may read and draw
        // them but must not alter them. Tests that call Initialize do so on blocks they build
        // themselves.
        class TwoToneAndTwoSlotItemsTest : public ::testing::Test
        {
        protected:
            // Runs once, before the first test of the suite, so the lookups through
            // BlockRegistry::Block in the test bodies find the blocks already loaded.
            static void SetUpTestSuite() { BlockTests::SharedShippedBlocks::Load(); }
            // Runs after each test, even one that an ASSERT ended early, so a change to a shared
            // block is reported at the test that made it and not at a later one.
            void TearDown() override { BlockTests::SharedShippedBlocks::ExpectUnchanged(); }
        };

        // The mesh part of a model as authored, under its bone and the item's placement.
        void Authored(BlockMesh& mesh, const char* model, const char* meshName, const Engine::Matrix& placement)
        {
            // AddPart appends, so the caller passes an empty mesh when its counts are to be those
            // of this part alone. No colour or slot is given, which makes the result the untinted,
            // unmoved reference for the item meshes.
            ModelBlockRecipe::AddPart(mesh, ModelBlockRecipe::GetMesh(model, meshName), placement);
        }

        // firstIndex is a position in Indices, not a vertex number, and must be the start of a
        // triangle: the two entries after it are read as well.
        Vector3 TriangleNormal(const BlockMesh& mesh, int firstIndex)
        {
            const Vector3& a = mesh.Vertices[mesh.Indices[firstIndex]].Position;
            const Vector3& b = mesh.Vertices[mesh.Indices[firstIndex + 1]].Position;
            const Vector3& c = mesh.Vertices[mesh.Indices[firstIndex + 2]].Position;
            // Left unnormalised, its length is twice the triangle's area and its sign follows the
            // order of the corners. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1); with the last two
            // swapped it is (0,0,-1). The twin check relies on both properties.
            return Vector3::Cross(b - a, c - a);
        }

        // Every class of the fitted items, built on its own, and the content the game gives it.
        struct TwoSlotCase
        {
            const char* Name;
            // A factory instead of a block: each use gets a fresh block that is not yet
            // initialised, and rows of unrelated concrete classes fit in one table.
            std::function<std::unique_ptr<Game::TwoSlotModelBlockBase>()> Make;
            const char* Model;
            int FirstSlot;
            // -1 marks an item without a second mesh. Tests must check for >= 0 before they use it
            // as a slot.
            int SecondSlot;
            // The index under which the registry holds the shipped block of the same class.
            int Content;
        };

        // T can't be deduced and has to be named by the caller. The lambda returns a
        // unique_ptr<T>, which std::function converts to the base pointer, so T must derive from
        // TwoSlotModelBlockBase.
        template <typename T> std::function<std::unique_ptr<Game::TwoSlotModelBlockBase>()> Maker()
        {
            return [] { return std::make_unique<T>(); };
        }

        // The contents cover 428 to 439 and 461 to 473 without a repeat, though not in row order.
        // A new fitted item needs a row here and one in the table of names and tiles, where its
        // slot is SecondSlot, or FirstSlot for the item with one mesh.
        std::vector<TwoSlotCase> TwoSlotCases()
        {
            using namespace Game;
            // A braced list copies its rows into the vector, so each member of the row has to be
            // copyable. A std::function is; a unique_ptr to a finished block would not compile
            // here.
            return {
                {"A79", Maker<TwoSlotModelA79Block>(), "Models/Amulet", 47, 79, 428},
                {"A63", Maker<TwoSlotModelA63Block>(), "Models/Amulet", 47, 63, 461},
                {"A182", Maker<TwoSlotModelA182Block>(), "Models/Amulet", 47, 182, 429},
                {"B79", Maker<TwoSlotModelB79Block>(), "Models/Ring", 47, 79, 462},
                {"B63", Maker<TwoSlotModelB63Block>(), "Models/Ring", 47, 63, 430},
                {"B182", Maker<TwoSlotModelB182Block>(), "Models/Ring", 47, 182, 463},
                {"C79", Maker<TwoSlotModelC79Block>(), "Models/Brooch", 47, 79, 464},
                {"C63", Maker<TwoSlotModelC63Block>(), "Models/Brooch", 47, 63, 465},
                {"C182", Maker<TwoSlotModelC182Block>(), "Models/Brooch", 47, 182, 431},
                {"D4", Maker<TwoSlotModelD4Block>(), "Models/Casket", 47, 4, 432},
                {"D79", Maker<TwoSlotModelD79Block>(), "Models/Casket", 47, 79, 466},
                {"D63", Maker<TwoSlotModelD63Block>(), "Models/Casket", 47, 63, 467},
                {"D182", Maker<TwoSlotModelD182Block>(), "Models/Casket", 47, 182, 468},
                {"E63", Maker<TwoSlotModelE63Block>(), "Models/Tablet", 47, 63, 433},
                {"F", Maker<TwoSlotModelFBlock>(), "Models/Grindstone", 47, 1, 437},
                {"G4", Maker<TwoSlotModelG4Block>(), "Models/Figurine", 47, 4, 435},
                {"G1", Maker<TwoSlotModelG1Block>(), "Models/Figurine", 47, 1, 434},
                {"G79", Maker<TwoSlotModelG79Block>(), "Models/Figurine", 47, 79, 469},
                {"G63", Maker<TwoSlotModelG63Block>(), "Models/Figurine", 47, 63, 470},
                {"G182", Maker<TwoSlotModelG182Block>(), "Models/Figurine", 47, 182, 471},
                {"H79", Maker<TwoSlotModelH79Block>(), "Models/Bracelet", 47, 79, 436},
                {"H63", Maker<TwoSlotModelH63Block>(), "Models/Bracelet", 47, 63, 472},
                {"H182", Maker<TwoSlotModelH182Block>(), "Models/Bracelet", 47, 182, 473},
                {"I", Maker<TwoSlotModelIBlock>(), "Models/Seal", 47, 1, 438},
                {"OneSlot", Maker<OneSlotModelBlock>(), "Models/Key", 47, -1, 439},
            };
        }

        // The texture move of a slot: column / 16 across, row / 16 down.
        Vector2 SlotMove(int slot)
        {
            // The row needs the integer division before the cast: slot 47 gives 47 % 16 = 15 and
            // 47 / 16 = 2, so (0.9375, 0.125), where a float division would leave 2.9375 rows.
            // Sixteenths are exact in a float, which lets tests compare moves with EXPECT_EQ. The
            // slot must not be negative.
            return Vector2(static_cast<float>(slot % 16) / 16.0f, static_cast<float>(slot / 16) / 16.0f);
        }
    } // namespace

    // Needs no blocks, so it does without the fixture. It holds both AtlasTranslation and the
    // local SlotMove to written-out numbers, and the later tests can then use SlotMove for their
    // expected values.
    TEST(TwoSlotItemSlotsTest, SlotsMoveTheTextureByTheirColumnAndRow)
    {
        struct Case
        {
            int Slot;
            Vector2 Move;
        };
        for (const Case& c :
             {Case{47, Vector2(0.9375f, 0.125f)}, Case{182, Vector2(0.375f, 0.6875f)}, Case{4, Vector2(0.25f, 0.0f)},
              Case{63, Vector2(0.9375f, 0.1875f)}, Case{79, Vector2(0.9375f, 0.25f)}, Case{1, Vector2(0.0625f, 0.0f)}})
        {
            Engine::Matrix m = ModelBlockRecipe::AtlasTranslation(c.Slot);
            // The matrices keep their translation in the fourth row, so M41 and M42 are the moves
            // across and down, and M43 must stay zero for a move within the texture plane.
            EXPECT_FLOAT_EQ(m.M41, c.Move.X) << c.Slot;
            EXPECT_FLOAT_EQ(m.M42, c.Move.Y) << c.Slot;
            EXPECT_FLOAT_EQ(m.M43, 0.0f) << c.Slot;
            EXPECT_EQ(SlotMove(c.Slot), c.Move) << c.Slot;
        }
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, TwoToneItemsAddTheirMeshTwiceTheSecondTimeTurnedRoundInTheBackColour)
    {
        struct Case
        {
            int Content;
            const char* Model;
            const char* Mesh;
            // Height added to the authored part before it goes into the item mesh; negative values
            // lower it.
            float Offset;
            Color Front;
            Color Back;
            float Scale;
        };
        const Case cases[] = {
            {420, "Models/Parchment", "Parchment", 0.0f, Color(255, 255, 255), Color(128, 128, 160), 2.0f},
            {421, "Models/FoldedLetter", "FoldedLetter", 0.0f, Color(255, 255, 255), Color(128, 128, 160), 2.0f},
            {422, "Models/BroadLeaf", "BroadLeaf", -0.2f, Color(224, 224, 224), Color(96, 96, 96), 2.0f},
            {423, "Models/Pennant", "Panel", -0.4f, Color(96, 96, 96), Color(255, 255, 255), 1.0f},
            {424, "Models/PlayingCard", "PlayingCard", -0.04f, Color(255, 255, 255), Color(64, 64, 64), 9.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Model);
            // The cast gives null for a block of another class as well as for a null block, so the
            // one assertion below covers both.
            auto* block = dynamic_cast<Game::TwoToneModelItemBlockBase*>(BlockRegistry::Block(c.Content));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->BlockIndex, c.Content);
            EXPECT_EQ(block->FrontColor, c.Front);
            EXPECT_EQ(block->BackColor, c.Back);
            EXPECT_EQ(block->ItemScale, c.Scale);
            // The authored part in white under the offset: the shading of each vertex by its normal.
            BlockMesh authored;
            Authored(authored, c.Model, c.Mesh, Engine::Matrix::CreateTranslation(0.0f, c.Offset, 0.0f));
            const BlockMesh& mesh = block->ItemMesh;
            // n counts vertices and t counts indices, so t is three times the number of triangles.
            // The second copy starts at vertex n and at index t.
            const int n = authored.Vertices.Count(), t = authored.Indices.Count();
            // With an empty part the doubled counts would match as 0 = 0 and the loops would check
            // nothing.
            ASSERT_GT(t, 0);
            // The vertices are doubled as well as the indices because colour is stored per vertex:
            // two copies sharing vertices could not differ in colour.
            ASSERT_EQ(mesh.Vertices.Count(), 2 * n);
            ASSERT_EQ(mesh.Indices.Count(), 2 * t);
            EXPECT_EQ(mesh.Sides, nullptr);
            for (int i = 0; i < n; ++i)
            {
                // Both copies are compared with the same authored vertex, shade included. The
                // turned-round copy keeps the shading of the front and differs only in tint and in
                // the order of its corners.
                const auto& white = authored.Vertices[i];
                for (int copy = 0; copy < 2; ++copy)
                {
                    const auto& v = mesh.Vertices[copy * n + i];
                    const Color colour = copy == 0 ? c.Front : c.Back;
                    EXPECT_EQ(v.Position, white.Position);
                    // Used as authored: not moved onto a tile.
                    EXPECT_EQ(v.TextureCoordinates, white.TextureCoordinates);
                    // Tint times shade over 255, with a tolerance of one step because the stored
                    // channel is a whole number. A back tint of 128 on a shade of 200 gives
                    // 100.39, so 100 and 101 both pass.
                    EXPECT_NEAR(v.Color.R(), colour.R() * white.Color.R() / 255.0f, 1.0f) << copy;
                    EXPECT_NEAR(v.Color.G(), colour.G() * white.Color.G() / 255.0f, 1.0f) << copy;
                    EXPECT_NEAR(v.Color.B(), colour.B() * white.Color.B() / 255.0f, 1.0f) << copy;
                }
            }
            // Each front triangle has a twin over the same corners facing the other way.
            for (int k = 0; k < t; k += 3)
            {
                // The twin of the triangle at k sits at t + k, so the second copy must keep the
                // order of the triangles and change only the corners within each one.
                Vector3 front = TriangleNormal(mesh, k), back = TriangleNormal(mesh, t + k);
                // Strictly negative, so a triangle without area fails here; the sum below would
                // accept it, since two zero normals add up to zero.
                EXPECT_LT(Vector3::Dot(front, back), 0.0f) << k;
                // A zero sum asks for more than opposite directions: the two areas must be equal
                // too.
                EXPECT_NEAR((front + back).Length(), 0.0f, 1e-6f) << k;
            }
            // No terrain geometry, whatever the data.
            EXPECT_TRUE(block->IsTransparent);
        }
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, TwoToneItemsDrawOneSidedAtTheirScale)
    {
        struct Case
        {
            int Content;
            // Drawn is Size times the item's scale: 0.5 for the leaf of scale 2 gives 1.0.
            float Size;
            float Drawn;
        };
        // The card at size 0.1 is drawn at 0.9; the pennant at the size asked for; the others twice it.
        for (const Case& c :
             {Case{424, 0.1f, 0.9f}, Case{423, 1.0f, 1.0f}, Case{420, 1.0f, 2.0f}, Case{422, 0.5f, 1.0f}})
        {
            auto& block = dynamic_cast<Game::TwoToneModelItemBlockBase&>(*BlockRegistry::Block(c.Content));
            // A new renderer for each case, so its batches hold this item's geometry and nothing
            // from the case before.
            Engine::BatchRenderer3D renderer;
            block.DrawAsItem(renderer, CellValue::Make(c.Content, 0, 0), Color::White, c.Size, Engine::Matrix::Identity,
                             nullptr);
            // Both copies must land in one batch. Its vertices then match ItemMesh index by index,
            // which the loop below depends on.
            ASSERT_EQ(renderer.TexturedBatches().size(), 1u);
            const auto& batch = *renderer.TexturedBatches().front();
            ASSERT_EQ(batch.TriangleVertices.Count(), block.ItemMesh.Vertices.Count());
            for (int i = 0; i < batch.TriangleVertices.Count(); ++i)
            {
                // The item is drawn under the identity matrix, so scale is the only difference
                // left between mesh and batch.
                Vector3 expected = block.ItemMesh.Vertices[i].Position * c.Drawn;
                EXPECT_NEAR((batch.TriangleVertices[i].Position - expected).Length(), 0.0f, 1e-5f) << c.Content;
            }
            // Only the side facing the viewer is drawn, so the turned-round copy shows from behind.
            ASSERT_NE(batch.RasterizerState, nullptr);
            // The two copies lie on the same surface with opposite winding. Culling leaves one of
            // each pair; without it both would compete for the same pixels and the side facing the
            // viewer could show the wrong colour.
            EXPECT_EQ(batch.RasterizerState->CullMode(), Engine::CullMode::CullCounterClockwise) << c.Content;
        }
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, FittedItemsMoveEachMeshOntoItsOwnTile)
    {
        for (const TwoSlotCase& c : TwoSlotCases())
        {
            SCOPED_TRACE(c.Name);
            // Built outside the registry, so Initialize below works on this block and leaves the
            // shared one alone.
            auto block = c.Make();
            EXPECT_EQ(block->FirstSlot, c.FirstSlot);
            // Wrapping the expected name in a std::string makes this a comparison of characters,
            // not of pointers.
            EXPECT_EQ(block->ModelName, std::string(c.Model));
            if (c.SecondSlot >= 0)
            {
                EXPECT_EQ(block->SecondSlot, c.SecondSlot);
            }
            // The slots and the model name are set by the constructor and were checked above; the
            // mesh must not be read before this call.
            block->Initialize();
            const BlockMesh& mesh = block->ItemMesh;
            EXPECT_EQ(mesh.Sides, nullptr);
            // The first mesh, then the second, each under its bone and half a cell lower, white.
            BlockMesh first, second;
            Authored(first, c.Model, Game::TwoSlotModelBlockBase::FirstMeshName, ModelBlockRecipe::Item());
            if (c.SecondSlot >= 0)
                Authored(second, c.Model, block->SecondMesh, ModelBlockRecipe::Item());
            else
                EXPECT_EQ(block->SecondMesh, nullptr);
            // For the item with one mesh, second stays empty and adds zero to both sums.
            ASSERT_EQ(mesh.Vertices.Count(), first.Vertices.Count() + second.Vertices.Count());
            ASSERT_EQ(mesh.Indices.Count(), first.Indices.Count() + second.Indices.Count());
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                // Vertices of the first mesh come first, so the index alone tells which mesh a
                // vertex belongs to. With one mesh this is true throughout, and the slot -1 never
                // reaches SlotMove.
                const bool isFirst = i < first.Vertices.Count();
                const auto& authored = isFirst ? first.Vertices[i] : second.Vertices[i - first.Vertices.Count()];
                const auto& v = mesh.Vertices[i];
                EXPECT_EQ(v.Position, authored.Position) << i;
                EXPECT_EQ(v.Color, authored.Color) << i;
                Vector2 move = SlotMove(isFirst ? c.FirstSlot : c.SecondSlot);
                EXPECT_NEAR(v.TextureCoordinates.X, authored.TextureCoordinates.X + move.X, 1e-6f) << i;
                EXPECT_NEAR(v.TextureCoordinates.Y, authored.TextureCoordinates.Y + move.Y, 1e-6f) << i;
                // Authored on the tile at the atlas origin, the texture lands inside the slot's tile.
                EXPECT_GE(v.TextureCoordinates.X, move.X) << i;
                // A tile is a sixteenth of the atlas wide: for slot 47 the texture must stay
                // within 0.9375 to 1.0 across and 0.125 to 0.1875 down, edges included.
                EXPECT_LE(v.TextureCoordinates.X, move.X + 1.0f / 16.0f) << i;
                EXPECT_GE(v.TextureCoordinates.Y, move.Y) << i;
                EXPECT_LE(v.TextureCoordinates.Y, move.Y + 1.0f / 16.0f) << i;
            }
            // Every class is an item of the game at its content.
            Game::BlockType* shipped = BlockRegistry::Block(c.Content);
            ASSERT_NE(shipped, nullptr);
            const Game::BlockType& shippedType = *shipped;
            const Game::BlockType& builtType = *block;
            // typeid gives the class of the object itself only through a reference to it; on the
            // pointers it would compare the declared types, which say nothing about the concrete
            // block.
            EXPECT_EQ(typeid(shippedType), typeid(builtType));
            EXPECT_EQ(shipped->BlockIndex, c.Content);
        }
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, MembersOfOneModelDifferOnlyInTheTileOfTheirSecondMesh)
    {
        Game::TwoSlotModelG4Block wood;
        Game::TwoSlotModelG182Block silver;
        wood.Initialize();
        silver.Initialize();
        ASSERT_EQ(wood.ItemMesh.Vertices.Count(), silver.ItemMesh.Vertices.Count());
        // Only its vertex count is used, to tell where the first mesh ends and the second begins.
        BlockMesh first;
        Authored(first, "Models/Figurine", "Fitting", ModelBlockRecipe::Item());
        // From slot 4 at (0.25, 0) to slot 182 at (0.375, 0.6875) the shift is (0.125, 0.6875).
        // First-mesh vertices must not move at all, second-mesh ones by exactly this much.
        const Vector2 shift = SlotMove(182) - SlotMove(4);
        for (int i = 0; i < wood.ItemMesh.Vertices.Count(); ++i)
        {
            const auto& a = wood.ItemMesh.Vertices[i];
            const auto& b = silver.ItemMesh.Vertices[i];
            EXPECT_EQ(a.Position, b.Position);
            EXPECT_EQ(a.Color, b.Color);
            if (i < first.Vertices.Count())
                EXPECT_EQ(a.TextureCoordinates, b.TextureCoordinates) << i;
            else
                EXPECT_NEAR((b.TextureCoordinates - a.TextureCoordinates - shift).Length(), 0.0f, 1e-6f) << i;
        }
        // The same indices in the same order mean the same triangles with the same winding.
        for (int i = 0; i < wood.ItemMesh.Indices.Count(); ++i)
            EXPECT_EQ(wood.ItemMesh.Indices[i], silver.ItemMesh.Indices[i]);
        // The G1 member shows its second mesh in the tile of column 1, row 0; G182 in column 6, row 11.
        EXPECT_EQ(SlotMove(1), Vector2(1.0f / 16.0f, 0.0f));
        EXPECT_EQ(SlotMove(182), Vector2(6.0f / 16.0f, 11.0f / 16.0f));
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, FittedItemsDrawTwiceTheSizeWhateverTheirData)
    {
        // A sample of five models; 439 is the one with a single mesh.
        for (int content : {428, 433, 437, 438, 439})
        {
            auto& block = dynamic_cast<Game::TwoSlotModelBlockBase&>(*BlockRegistry::Block(content));
            std::vector<Vector3> drawn[2];
            int i = 0;
            // The two extremes, no data bit set and the low 18 bits all set. i takes the positions
            // of the first to drawn[0] and of the second to drawn[1].
            for (int data : {0, 0x3FFFF})
            {
                Engine::BatchRenderer3D renderer;
                block.DrawAsItem(renderer, CellValue::Make(content, 0, data), Color::White, 1.0f,
                                 Engine::Matrix::Identity, nullptr);
                ASSERT_EQ(renderer.TexturedBatches().size(), 1u);
                const auto& batch = *renderer.TexturedBatches().front();
                for (int k = 0; k < batch.TriangleVertices.Count(); ++k)
                    drawn[i].push_back(batch.TriangleVertices[k].Position);
                ++i;
            }
            // Must hold before the last loop, which uses one index for both the drawn positions
            // and the mesh.
            ASSERT_EQ(drawn[0].size(), static_cast<std::size_t>(block.ItemMesh.Vertices.Count()));
            // Compared exactly: data must not enter the calculation at all. This also lets the
            // size check below look at drawn[0] alone.
            EXPECT_EQ(drawn[0], drawn[1]) << content;
            for (std::size_t k = 0; k < drawn[0].size(); ++k)
                EXPECT_NEAR((drawn[0][k] - block.ItemMesh.Vertices[static_cast<int>(k)].Position * 2.0f).Length(), 0.0f,
                            1e-5f)
                    << content;
        }
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, AMissingModelOrMeshFailsAtStartUp)
    {
        // The key's model has no inlay, and there is no model of this name.
        class KeyWithInlay final : public Game::TwoSlotModelBlockBase
        {
        public:
            // The model exists and OneSlotModelBlock uses it with a single mesh; asking for a
            // second one is what has to fail.
            KeyWithInlay() : TwoSlotModelBlockBase("Models/Key", FittingSlot, 4) {}
        };
        class NoModel final : public Game::TwoSlotModelBlockBase
        {
        public:
            NoModel() : TwoSlotModelBlockBase("Models/NoSuchItem", FittingSlot, 4) {}
        };
        class NoMesh final : public Game::TwoToneModelItemBlockBase
        {
        public:
            // Here the model is found and the mesh name is not, the counterpart of NoModel for the
            // two-tone base.
            NoMesh() : TwoToneModelItemBlockBase("Models/Parchment", "Leaf", 0.0f, Color::White, Color::White, 2.0f) {}
        };
        // Constructed outside the expectation: a wrong name is accepted by the constructor and
        // only Initialize, which looks up the model, throws.
        KeyWithInlay key;
        EXPECT_ANY_THROW(key.Initialize());
        NoModel none;
        EXPECT_ANY_THROW(none.Initialize());
        NoMesh noMesh;
        EXPECT_ANY_THROW(noMesh.Initialize());
        // The lookup has to fail before anything is added, so no half-built mesh is left behind.
        EXPECT_EQ(noMesh.ItemMesh.Vertices.Count(), 0);
    }

    TEST_F(TwoToneAndTwoSlotItemsTest, EachItemHasItsContentNameAndTile)
    {
        struct Case
        {
            int Content;
            const char* Name;
            // The tile the block itself reports. For a fitted item it is the slot of its second
            // mesh, as in 428 with 79; the key has no second mesh and reports its first slot, 47.
            int Slot;
        };
        const Case cases[] = {
            {420, "Parchment", 32},
            {421, "Folded Letter", 32},
            {422, "Broad Leaf", 82},
            {423, "Pennant", 83},
            {424, "Playing Card", 32},
            {425, "Candle", 126},
            {426, "Pouch", 130},
            {427, "Bandage", 131},
            {428, "Reed Amulet", 79},
            {429, "Silver Ore Amulet", 182},
            {430, "Slate Ring", 63},
            {431, "Silver Ore Brooch", 182},
            {432, "Wooden Casket", 4},
            {433, "Slate Tablet", 63},
            {434, "Granite Figurine", 1},
            {435, "Wooden Figurine", 4},
            {436, "Reed Bracelet", 79},
            {437, "Grindstone", 1},
            {438, "Seal", 1},
            {439, "Iron Key", 47},
            {461, "Slate Amulet", 63},
            {462, "Reed Ring", 79},
            {463, "Silver Ore Ring", 182},
            {464, "Reed Brooch", 79},
            {465, "Slate Brooch", 63},
            {466, "Reed Casket", 79},
            {467, "Slate Casket", 63},
            {468, "Silver Ore Casket", 182},
            {469, "Reed Figurine", 79},
            {470, "Slate Figurine", 63},
            {471, "Silver Ore Figurine", 182},
            {472, "Slate Bracelet", 63},
            {473, "Silver Ore Bracelet", 182},
        };
        for (const Case& c : cases)
        {
            Game::BlockType* block = BlockRegistry::Block(c.Content);
            // Stops the whole test at the first missing item, since each check below reads through
            // the pointer.
            ASSERT_NE(block, nullptr) << c.Content;
            EXPECT_EQ(block->BlockIndex, c.Content);
            EXPECT_EQ(block->DisplayName, c.Name);
            EXPECT_EQ(block->AtlasSlot, c.Slot) << c.Name;
            EXPECT_EQ(block->Category, "Items") << c.Name;
            EXPECT_FALSE(block->IsPlaceable) << c.Name;
            EXPECT_FALSE(block->IsCollidable) << c.Name;
            // Items only: one catalogue value with data 0.
            EXPECT_EQ(block->EnumerateCatalogValues(), std::vector<int>{CellValue::Make(c.Content, 0, 0)}) << c.Name;
        }
        // The flat items are pictures of their tiles.
        for (int content : {425, 426, 427})
            EXPECT_NE(dynamic_cast<Game::FlatItemBlock*>(BlockRegistry::Block(content)), nullptr) << content;
    }
} // namespace TwoToneAndTwoSlotItemsTests
