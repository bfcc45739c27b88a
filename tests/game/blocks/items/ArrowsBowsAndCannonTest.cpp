// The arrows and bolts, the bow and the crossbow, and the hand cannon, built from the shipped models:
// their data bits, meshes, drawing, names, catalogue and when a change of the held value is shown
// with the swap.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/LevelMorphItemBlocks.h"
#include "game/blocks/items/TwoPoseItemBlock.h"
#include "game/blocks/items/VariantTableModelItemBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace ArrowsBowsAndCannonTests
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
        using Game::LevelMorphItemBlockBase;
        using Game::ModelBlockRecipe;
        using Game::TwoPoseItemBlock212;
        using Game::VariantTableModelItemBlock;

        // Gives the tests their blocks from the shared registry, by mutable reference. A test must
        // leave those blocks as it found them, since the tests after it read the same objects.
        // Cases that call only static bit functions use plain TEST and need no loaded blocks.
        class ArrowsBowsAndCannonTest : public ::testing::Test
        {
        protected:
            // Loading happens once for the whole suite, while the check for changes in TearDown
            // runs after each test, so an altered block is reported against the test that has just
            // ended.
            static void SetUpTestSuite() { BlockTests::SharedShippedBlocks::Load(); }
            void TearDown() override { BlockTests::SharedShippedBlocks::ExpectUnchanged(); }

            static VariantTableModelItemBlock& Arrows()
            {
                // The cast is to a reference, so a block of another class registered under this
                // index throws std::bad_cast instead of handing the test a null pointer.
                return dynamic_cast<VariantTableModelItemBlock&>(
                    *BlockRegistry::Block(VariantTableModelItemBlock::Index));
            }
            // Takes 191 for the bow or 200 for the crossbow. Both are reached through their common
            // base, so one test body can run over the two.
            static LevelMorphItemBlockBase& Bow(int content)
            {
                return dynamic_cast<LevelMorphItemBlockBase&>(*BlockRegistry::Block(content));
            }
            static TwoPoseItemBlock212& Cannon()
            {
                return dynamic_cast<TwoPoseItemBlock212&>(*BlockRegistry::Block(TwoPoseItemBlock212::Index));
            }
        };

        // The positions a drawing put into the renderer, in order.
        std::vector<Vector3> Drawn(const Game::BlockType& block, int value, float size, const Matrix& matrix)
        {
            // A new renderer for each call means the batches hold this one drawing and nothing
            // left from an earlier one.
            Engine::BatchRenderer3D renderer;
            block.DrawAsItem(renderer, value, Color::White, size, matrix, nullptr);
            std::vector<Vector3> positions;
            // Positions are gathered batch by batch and in vertex order within a batch. The tests
            // compare by index, so they depend on this order, for example on a bow's vertices
            // coming ahead of its arrow's.
            for (const auto& batch : renderer.TexturedBatches())
                for (int i = 0; i < batch->TriangleVertices.Count(); ++i)
                    positions.push_back(batch->TriangleVertices[i].Position);
            return positions;
        }

        // Compares by the length of the difference, not by component. The tolerance of 1e-4
        // absorbs rounding where the test and the block multiply their matrices in a different
        // order.
        void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what)
        {
            EXPECT_NEAR((a - b).Length(), 0.0f, 1e-4f) << what << " (" << a.X << ", " << a.Y << ", " << a.Z << ") vs ("
                                                       << b.X << ", " << b.Y << ", " << b.Z << ")";
        }

        // The mesh's positions scaled and moved as an item drawing places them.
        std::vector<Vector3> Placed(const BlockMesh& mesh, float scale, const Matrix& matrix)
        {
            // The scale is applied before the matrix, so the matrix's translation is not scaled. A
            // vertex at (0, 1, 0) with scale 1.5 and a move of (1, 2, 3) ends at (1, 3.5, 3).
            std::vector<Vector3> positions;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
                positions.push_back(Vector3::Transform(mesh.Vertices[i].Position * scale, matrix));
            return positions;
        }

        // Turns an atlas slot into the texture offset of its tile, on a grid of 16 by 16. The
        // remainder gives the column and the integer division the row: slot 239 is column 15, row
        // 14, so the offset is (0.9375, 0.875).
        Vector2 SlotMove(int slot)
        {
            return Vector2(static_cast<float>(slot % 16) / 16.0f, static_cast<float>(slot / 16) / 16.0f);
        }
    } // namespace

    TEST(ArrowDataTest, TheKindIsTheLowFourBitsAndSettingItKeepsTheOthers)
    {
        // Variant is what is read from Data, and Result is the data after Set has been written
        // into it.
        struct Case
        {
            int Data;
            int Variant;
            int Set;
            int Result;
        };
        // 0x17 reads as kind 7, and writing 3 gives 0x13 because bit 4 stays. In the last case
        // 0x12 does not fit in four bits: it is masked to 2 rather than refused, giving 0x3FFF2,
        // so a kind that is too large cannot spill into the bits above.
        for (const Case& c : {Case{0, 0, 7, 7}, Case{7, 7, 0, 0}, Case{0x17, 7, 3, 0x13}, Case{0x3FFF8, 8, 15, 0x3FFFF},
                              Case{0x3FFFF, 15, 0x12, 0x3FFF2}})
        {
            EXPECT_EQ(VariantTableModelItemBlock::GetVariant(c.Data), c.Variant) << c.Data;
            EXPECT_EQ(VariantTableModelItemBlock::SetVariant(c.Data, c.Set), c.Result) << c.Data;
        }
    }

    TEST_F(ArrowsBowsAndCannonTest, EachArrowKindHasItsNamePowerBlastAndIconScale)
    {
        // One row per data value. IconScale is 1.3 for the three bolts and 1 for the rest,
        // including the kinds that have no record.
        struct Case
        {
            int Data;
            const char* Name;
            float Power;
            float Blast;
            float IconScale;
        };
        // Bits above the kind change nothing; kinds 9..15 have nothing of their own.
        const Case cases[] = {
            {0, "Flint Arrow", 5.0f, 0.0f, 1.0f},
            {1, "Copper Arrow", 7.0f, 0.0f, 1.0f},
            {2, "Iron Arrow", 10.0f, 0.0f, 1.0f},
            {3, "Obsidian Arrow", 12.0f, 0.0f, 1.0f},
            {4, "Fire Arrow", 4.0f, 0.0f, 1.0f},
            {5, "Iron Bolt", 16.0f, 0.0f, 1.3f},
            {6, "Copper Bolt", 12.0f, 0.0f, 1.3f},
            {7, "Blast Bolt", 8.0f, 40.0f, 1.3f},
            {8, "Bone Arrow", 6.0f, 0.0f, 1.0f},
            {0x17, "Blast Bolt", 8.0f, 40.0f, 1.3f},
            {0x3FFF0, "Flint Arrow", 5.0f, 0.0f, 1.0f},
            {9, "", 0.0f, 0.0f, 1.0f},
            {15, "", 0.0f, 0.0f, 1.0f},
            {0x1F, "", 0.0f, 0.0f, 1.0f},
        };
        VariantTableModelItemBlock& arrows = Arrows();
        for (const Case& c : cases)
        {
            // The lookups take a whole cell value, not bare data, so the data is packed with the
            // block's content and light 0 first.
            const int value = CellValue::Make(VariantTableModelItemBlock::Index, 0, c.Data);
            // A kind outside the table must give an empty name and zeros here instead of reading
            // past the end of the records. Data 0x1F masks to 15 and so takes that path too.
            EXPECT_EQ(arrows.GetDisplayName(nullptr, value), c.Name) << c.Data;
            EXPECT_EQ(arrows.GetProjectilePower(value), c.Power) << c.Data;
            EXPECT_EQ(arrows.GetExplosionPressure(value), c.Blast) << c.Data;
            EXPECT_EQ(arrows.GetIconViewScale(value, nullptr), c.IconScale) << c.Data;
        }
        // Every kind has a name of its own.
        std::set<std::string> names;
        // The set drops repeats, so a size of nine shows that no two kinds share a name. The count
        // also ties VariantCount to the table above.
        for (int v = 0; v < VariantTableModelItemBlock::VariantCount; ++v)
            names.insert(arrows.GetDisplayName(nullptr, CellValue::Make(VariantTableModelItemBlock::Index, 0, v)));
        EXPECT_EQ(names.size(), 9u);
    }

    TEST_F(ArrowsBowsAndCannonTest, TheCatalogueListsEveryKindOnceInTableOrder)
    {
        const std::vector<int> values = Arrows().EnumerateCatalogValues();
        // Fatal on purpose: the loop below indexes the variant table with the same i, so a longer
        // list would read past its end.
        ASSERT_EQ(values.size(), 9u);
        std::set<int> kinds;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            // A catalogue value carries the arrow's content and its kind, with light 0, so that
            // equal items have equal values.
            EXPECT_EQ(CellValue::Content(values[i]), 192);
            EXPECT_EQ(CellValue::Light(values[i]), 0);
            EXPECT_EQ(CellValue::Data(values[i]), VariantTableModelItemBlock::Variants()[i].CatalogData);
            kinds.insert(CellValue::Data(values[i]));
        }
        // Nine values that give nine different kinds leave no room for a duplicate, which the
        // comparison by position alone would not show if the table itself held one.
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        // Each enumeration starts over.
        EXPECT_EQ(Arrows().EnumerateCatalogValues(), values);
    }

    // Rebuilds each part from the model by the same recipe and compares it with the matching
    // stretch of the block's joined mesh, so a wrong part, height, order or tile is reported with
    // the name of the part.
    TEST_F(ArrowsBowsAndCannonTest, EachKindJoinsItsHeadShaftAndFletchingEachOnItsOwnTile)
    {
        VariantTableModelItemBlock& arrows = Arrows();
        // The meshes are indexed 0 to 8 below and again after the loop, so a wrong count has to
        // stop the test here.
        ASSERT_EQ(arrows.VariantMeshes.Count(), 9);
        for (int v = 0; v < 9; ++v)
        {
            const auto& record = VariantTableModelItemBlock::Variants()[static_cast<std::size_t>(v)];
            SCOPED_TRACE(record.DisplayName);
            const BlockMesh& mesh = *arrows.VariantMeshes[v];
            EXPECT_EQ(mesh.Sides, nullptr);
            // Index in the joined mesh where the current part begins. The parts lie one after
            // another in the order first, second, third, and each pass moves this on by the part's
            // vertex count.
            int at = 0;
            for (auto [name, slot] : {std::pair{record.FirstPartMeshName, record.FirstPartSlot},
                                      std::pair{record.SecondPartMeshName, record.SecondPartSlot},
                                      std::pair{record.ThirdPartMeshName, record.ThirdPartSlot}})
            {
                // Built with only the height applied, so its texture coordinates are still those
                // of the model. The difference from the joined mesh must then be exactly the
                // tile's offset.
                BlockMesh part;
                ModelBlockRecipe::AddPart(part, ModelBlockRecipe::GetMesh(VariantTableModelItemBlock::ModelName, name),
                                          Matrix::CreateTranslation(0.0f, record.PartHeight, 0.0f));
                // An empty part would make the comparison loop run zero times and pass without
                // checking anything.
                ASSERT_GT(part.Vertices.Count(), 0) << name;
                // Guards the reads at index at + i, which would leave the joined mesh if it were
                // shorter than its parts.
                ASSERT_LE(at + part.Vertices.Count(), mesh.Vertices.Count()) << name;
                const Vector2 move = SlotMove(slot);
                for (int i = 0; i < part.Vertices.Count(); ++i)
                {
                    const auto& built = mesh.Vertices[at + i];
                    EXPECT_EQ(built.Position, part.Vertices[i].Position) << name << " " << i;
                    EXPECT_EQ(built.Color, part.Vertices[i].Color) << name << " " << i;
                    EXPECT_NEAR((built.TextureCoordinates - part.Vertices[i].TextureCoordinates - move).Length(), 0.0f,
                                1e-6f)
                        << name << " " << i;
                    // Authored on the tile at the atlas origin, the texture lands inside the part's tile.
                    EXPECT_GE(built.TextureCoordinates.X, move.X - 1e-6f) << name;
                    // A tile is 1/16 of the atlas wide. For slot 239 the X coordinate may run from
                    // 0.9375 to 1.0, and anything beyond would show a neighbouring tile or wrap
                    // round.
                    EXPECT_LE(built.TextureCoordinates.X, move.X + 1.0f / 16.0f + 1e-6f) << name;
                    EXPECT_GE(built.TextureCoordinates.Y, move.Y - 1e-6f) << name;
                    EXPECT_LE(built.TextureCoordinates.Y, move.Y + 1.0f / 16.0f + 1e-6f) << name;
                }
                at += part.Vertices.Count();
            }
            // The three parts must account for the whole mesh, so a vertex added after the
            // fletching would be caught here.
            EXPECT_EQ(at, mesh.Vertices.Count());
        }
        // The blast bolt's head is a charge, not a point: it differs from the iron bolt's in shape.
        EXPECT_NE(arrows.VariantMeshes[7]->Vertices.Count(), arrows.VariantMeshes[5]->Vertices.Count());
    }

    TEST_F(ArrowsBowsAndCannonTest, AnArrowIsDrawnAtTwiceTheSizeAndAKindOutsideTheTableNotAtAll)
    {
        VariantTableModelItemBlock& arrows = Arrows();
        // The left factor acts first: the item is turned about its own origin and then moved. With
        // both a turn and a move, a drawing that scales after the matrix or ignores it cannot
        // match.
        const Matrix matrix = Matrix::CreateRotationY(0.4f) * Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
        struct Case
        {
            int Data;
            int Variant; // -1: nothing drawn
        };
        // 0x17 is drawn as kind 7, since only the low four bits choose the mesh. Kinds 9 and 15
        // have no mesh and must draw nothing rather than index past the nine.
        for (const Case& c : {Case{0, 0}, Case{7, 7}, Case{0x17, 7}, Case{8, 8}, Case{9, -1}, Case{15, -1}})
        {
            const std::vector<Vector3> drawn =
                Drawn(arrows, CellValue::Make(VariantTableModelItemBlock::Index, 0, c.Data), 0.75f, matrix);
            if (c.Variant < 0)
            {
                EXPECT_TRUE(drawn.empty()) << c.Data;
                continue;
            }
            // The requested size is 0.75 and items are drawn at twice their size, hence the scale
            // of 1.5.
            const std::vector<Vector3> expected = Placed(*arrows.VariantMeshes[c.Variant], 1.5f, matrix);
            ASSERT_EQ(drawn.size(), expected.size()) << c.Data;
            for (std::size_t i = 0; i < drawn.size(); ++i)
                ExpectNear(drawn[i], expected[i], "data " + std::to_string(c.Data));
        }
    }

    TEST(LoadedItemDataTest, TheLoadedArrowIsStoredPlusOneInBitsFourToSeven)
    {
        // Attachment is the arrow number, or nullopt for none. The field holds the number plus
        // one, which leaves 0 free to mean that nothing is loaded.
        struct Case
        {
            int Data;
            std::optional<int> Attachment;
            int Result;
        };
        // Setting keeps the other bits; none clears the field.
        for (const Case& c : {Case{0, 14, 0xF0}, Case{0, 0, 0x10}, Case{0x3FF0F, 3, 0x3FF4F},
                              Case{0xF5, std::nullopt, 0x05}, Case{0x3FFFF, std::nullopt, 0x3FF0F}})
        {
            // Arrow 14 is stored as 15, so data 0 becomes 0xF0. Arrow 3 written into 0x3FF0F is
            // stored as 4 and gives 0x3FF4F, with the low four bits and the high ones as they
            // were.
            const int set = Game::LoadedItemBlockBase::SetAttachment(c.Data, c.Attachment);
            EXPECT_EQ(set, c.Result) << c.Data;
            EXPECT_EQ(Game::LoadedItemBlockBase::GetAttachment(set), c.Attachment) << c.Data;
            // The bows and the cannon must agree with the shared base on where the arrow sits,
            // whichever class the function is called through.
            EXPECT_EQ(LevelMorphItemBlockBase::SetAttachment(c.Data, c.Attachment), c.Result);
            EXPECT_EQ(TwoPoseItemBlock212::SetAttachment(c.Data, c.Attachment), c.Result);
        }
        EXPECT_EQ(TwoPoseItemBlock212::GetAttachment(0xF0), 14);
        EXPECT_EQ(TwoPoseItemBlock212::GetAttachment(0), std::nullopt);
        // Bits 4 to 7 hold 2, which is arrow 1. The F below them belongs to the level and must not
        // leak into the answer.
        EXPECT_EQ(LevelMorphItemBlockBase::GetAttachment(0x3FF2F), 1);
    }

    // Checks that the setter throws instead of masking, unlike the setters for the kind and the
    // stage. The largest number that fits is 14.
    TEST(LoadedItemDataTest, AnArrowNumberTheFieldCannotHoldIsRefused)
    {
        // 15 would be stored as none and 16 as arrow 0: a loaded arrow would vanish or change.
        for (int attachment : {15, 16, -1, 1000})
        {
            // The starting data 0x2A3 already holds arrow 9. The number -1 plus one would be 0,
            // the mark for none, so it is refused as well: nullopt is the way to unload.
            EXPECT_THROW(Game::LoadedItemBlockBase::SetAttachment(0x2A3, attachment),
                         Engine::ArgumentOutOfRangeException)
                << attachment;
            EXPECT_THROW(TwoPoseItemBlock212::SetAttachment(0x2A3, attachment), Engine::ArgumentOutOfRangeException);
            EXPECT_THROW(LevelMorphItemBlockBase::SetAttachment(0x2A3, attachment),
                         Engine::ArgumentOutOfRangeException);
        }
    }

    // The counter sits in bits 8 to 15 of the data. Data begins at bit 14 of the cell value, so in
    // the whole value the counter fills bits 22 to 29, which is where the shifts by 22 come from.
    TEST_F(ArrowsBowsAndCannonTest, TheWearCounterIsEightBitsClampedAndKeepsEveryOtherBit)
    {
        struct Case
        {
            int N;
            int Stored;
        };
        // Content, light, level or stage, pose, arrow and the two unused top bits all kept.
        const int otherBits = CellValue::Make(0, 9, 0x30000 | 0xF7);
        // All three weapons are run through the same cases, because they share the counter's place
        // and limits.
        for (Game::BlockType* block :
             {static_cast<Game::BlockType*>(&Bow(191)), static_cast<Game::BlockType*>(&Bow(200)),
              static_cast<Game::BlockType*>(&Cannon())})
            for (const Case& c : {Case{300, 255}, Case{-5, 0}, Case{0, 0}, Case{171, 171}, Case{255, 255}})
            {
                // The other bits leave content and counter at zero, so both can be added with a
                // plain OR. The counter starts at 0x5A, not 0, so a setter that failed to clear
                // the old count before writing would be noticed.
                const int value = otherBits | block->BlockIndex | (0x5A << 22);
                // Out of range counts are clamped, not wrapped: 300 is stored as 255, where
                // keeping its low eight bits would give 44, and -5 is stored as 0.
                const int set = block->SetDataCounter(value, c.N);
                EXPECT_EQ(block->GetDataCounter(set), c.Stored) << block->DisplayName << " " << c.N;
                // Both sides have the counter masked out, so what remains must match bit for bit.
                EXPECT_EQ(set & ~(0xFF << 22), value & ~(0xFF << 22)) << block->DisplayName << " " << c.N;
            }
        // Reads the counter from data packed by hand, which fixes its place independently of the
        // setter.
        EXPECT_EQ(Bow(191).GetDataCounter(CellValue::Make(191, 0, 0xAB00)), 0xAB);
        EXPECT_EQ(Cannon().GetDataCounter(CellValue::Make(212, 0, 0xAB00)), 0xAB);
    }

    // Builds the two end poses from the model's parts and checks the block's stored level meshes
    // against a straight blend between them, vertex by vertex.
    TEST_F(ArrowsBowsAndCannonTest, EachBowLevelBlendsTheRestMeshTowardsTheDrawnOne)
    {
        struct Case
        {
            int Content;
            const char* Model;
            bool Stock;
            float Offset;
        };
        // The bow's parts are lowered by 0.5 and it has no stock. The crossbow's parts stay where
        // the model puts them, and its stock is the same in both poses.
        for (const Case& c : {Case{191, "Models/Bow", false, -0.5f}, Case{200, "Models/Crossbow", true, 0.0f}})
        {
            SCOPED_TRACE(c.Model);
            LevelMorphItemBlockBase& bow = Bow(c.Content);
            const Matrix offset = Matrix::CreateTranslation(0.0f, c.Offset, 0.0f);
            BlockMesh rest, drawn;
            auto add = [&](BlockMesh& mesh, const char* name)
            { ModelBlockRecipe::AddPart(mesh, ModelBlockRecipe::GetMesh(c.Model, name), offset); };
            // The stock goes in first in both meshes, so it has the same vertex indices in each
            // and the blend leaves it where it is.
            if (c.Stock)
            {
                add(rest, "Stock");
                add(drawn, "Stock");
            }
            add(rest, "Limbs");
            add(rest, "String");
            add(drawn, "LimbsDrawn");
            add(drawn, "StringDrawn");
            // The blend pairs vertices by index, so the drawn parts must have as many vertices as
            // the parts at rest.
            ASSERT_EQ(rest.Vertices.Count(), drawn.Vertices.Count());
            // The draw pulls the string back.
            BlockMesh restString, drawnString;
            add(restString, "String");
            add(drawnString, "StringDrawn");
            // This also shows that the two poses really differ. If they were alike, the blend
            // checks below would pass for any fraction.
            EXPECT_GT(drawnString.CalculateBoundingBox().Max.Z, restString.CalculateBoundingBox().Max.Z + 0.2f);
            struct Level
            {
                int Level;
                float Fraction;
            };
            // The fraction is the level divided by 15, the largest value of the four bits: level 5
            // gives 1/3 and level 9 gives 0.6.
            for (const Level& l : {Level{0, 0.0f}, Level{5, 1.0f / 3.0f}, Level{15, 1.0f}, Level{9, 0.6f}})
            {
                const BlockMesh& mesh = bow.VariantMeshes[static_cast<std::size_t>(l.Level)];
                ASSERT_EQ(mesh.Vertices.Count(), rest.Vertices.Count()) << l.Level;
                ASSERT_EQ(mesh.Indices.Count(), rest.Indices.Count()) << l.Level;
                for (int i = 0; i < mesh.Vertices.Count(); ++i)
                {
                    // For a vertex whose Z goes from 0 at rest to 0.3 fully drawn, level 5 puts it
                    // at 0.1.
                    const Vector3 expected = rest.Vertices[i].Position +
                                             (drawn.Vertices[i].Position - rest.Vertices[i].Position) * l.Fraction;
                    ExpectNear(mesh.Vertices[i].Position, expected, "level " + std::to_string(l.Level));
                    // Everything but the position stays the rest mesh's.
                    EXPECT_EQ(mesh.Vertices[i].TextureCoordinates, rest.Vertices[i].TextureCoordinates);
                    EXPECT_EQ(mesh.Vertices[i].Color, rest.Vertices[i].Color);
                }
            }
            // Level 0 is the rest mesh itself.
            for (int i = 0; i < rest.Vertices.Count(); ++i)
                EXPECT_EQ(bow.VariantMeshes[0].Vertices[i].Position, rest.Vertices[i].Position);
        }
    }

    // Checks one drawing that holds two meshes: the bow first, then the loaded arrow laid down and
    // moved to the place its level gives.
    TEST_F(ArrowsBowsAndCannonTest, ALoadedArrowIsDrawnWithTheBowWhereTheLevelPutsIt)
    {
        const float size = 0.5f;
        const Matrix matrix = Matrix::CreateTranslation(2.0f, 1.0f, -3.0f);
        // A quarter turn about X. It takes the arrow model's up direction to -Z, so an arrow
        // modelled upright lies along the bow's Z axis.
        const Matrix laid = Matrix::CreateRotationX(-1.5707964f);
        struct Case
        {
            int Content;
            int Level;
            int Arrow;
            float Up;      // times the size
            float Forward; // z, times the size
        };
        // The bow's arrow moves with the draw: at level 5 its Z factor is 2 * 0.32 - 1 = -0.36, a
        // third of the way from -0.72 to 0.36. The crossbow's arrow stays at -0.09 at both ends.
        const Case cases[] = {
            {191, 0, 0, 0.4f, -0.72f},  {191, 15, 0, 0.4f, 0.36f}, {191, 5, 8, 0.4f, 2.0f * 0.32f - 1.0f},
            {191, 15, 14, 0.4f, 0.36f}, {200, 0, 5, 0.2f, -0.09f}, {200, 15, 7, 0.2f, -0.09f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.Content) + " level " + std::to_string(c.Level) + " arrow " +
                         std::to_string(c.Arrow));
            LevelMorphItemBlockBase& bow = Bow(c.Content);
            // The level is the low four bits of the data, so it can be passed as the starting data
            // into which the arrow is written.
            const int data = LevelMorphItemBlockBase::SetAttachment(c.Level, c.Arrow);
            const std::vector<Vector3> drawn = Drawn(bow, CellValue::Make(c.Content, 0, data), size, matrix);
            // The bow at its level, then the arrow of content 192 with the arrow's data.
            const std::vector<Vector3> bowPart =
                Placed(bow.VariantMeshes[static_cast<std::size_t>(c.Level)], 2.0f * size, matrix);
            // The order matters: lay the arrow down, shift it in the bow's own frame, then apply
            // the item's matrix. At size 0.5 the bow at level 0 shifts it by 0.2 up and -0.36
            // along Z.
            const Matrix arrowMatrix = laid * Matrix::CreateTranslation(0.0f, c.Up * size, c.Forward * size) * matrix;
            std::vector<Vector3> arrowPart;
            // The field can hold arrows up to 14 but there are meshes only for 0 to 8. With arrow
            // 14 the expected arrow part stays empty, and the bow alone must be drawn.
            if (c.Arrow < 9)
                arrowPart = Placed(*Arrows().VariantMeshes[c.Arrow], 2.0f * size, arrowMatrix);
            // Fatal, because the loops below index the drawn positions by both parts, with the
            // arrow's starting where the bow's end.
            ASSERT_EQ(drawn.size(), bowPart.size() + arrowPart.size());
            for (std::size_t i = 0; i < bowPart.size(); ++i)
                ExpectNear(drawn[i], bowPart[i], "bow");
            for (std::size_t i = 0; i < arrowPart.size(); ++i)
                ExpectNear(drawn[bowPart.size() + i], arrowPart[i], "arrow");
            // Its place, whether or not the arrow number has a kind to draw.
            EXPECT_NEAR(bow.AttachmentMatrix(c.Level, size).M43, c.Forward * size, 1e-6f);
        }
        // The bow's arrow sits at -0.72 x size unloosed and +0.36 x size fully drawn, 0.4 x size up.
        const Matrix atRest = Bow(191).AttachmentMatrix(0, 1.0f), fullyDrawn = Bow(191).AttachmentMatrix(15, 1.0f);
        // M42 and M43 are the translation's Y and Z. At size 1 they are the bare factors.
        EXPECT_NEAR(atRest.M42, 0.4f, 1e-6f);
        EXPECT_NEAR(atRest.M43, -0.72f, 1e-6f);
        EXPECT_NEAR(fullyDrawn.M43, 0.36f, 1e-6f);
    }

    TEST_F(ArrowsBowsAndCannonTest, ABowWithoutAnArrowDrawsOnlyItsLevelMesh)
    {
        for (int content : {191, 200})
            for (int level : {0, 7, 15})
            {
                // Counter and unused bits set, no arrow.
                const int data = 0x3AB00 | level;
                // With bits 4 to 7 at zero no arrow is loaded. A drawing that took the counter
                // 0xAB for one would add vertices and fail the size check.
                const std::vector<Vector3> drawn =
                    Drawn(Bow(content), CellValue::Make(content, 0, data), 1.0f, Matrix::Identity);
                const std::vector<Vector3> expected =
                    Placed(Bow(content).VariantMeshes[static_cast<std::size_t>(level)], 2.0f, Matrix::Identity);
                ASSERT_EQ(drawn.size(), expected.size()) << content << " " << level;
                for (std::size_t i = 0; i < drawn.size(); ++i)
                    ExpectNear(drawn[i], expected[i], std::to_string(content));
            }
    }

    TEST_F(ArrowsBowsAndCannonTest, DrawingABowOrLooseningItIsShownAtOnceLoadingOrShootingWithTheSwap)
    {
        struct Case
        {
            int OldValue;
            int NewData;
            bool Swap;
        };
        // The rule holds for both bows: the swap is skipped only if the content is the same and
        // the arrow field in bits 4 to 7 has not changed.
        for (int content : {191, 200})
        {
            const int other = content == 191 ? 200 : 191;
            const Case cases[] = {
                // Level 3 to level 9 with the same arrow, and a change of wear alone: at once.
                {CellValue::Make(content, 0, 0x23), 0x29, false},
                {CellValue::Make(content, 0, 0x23), 0x7723, false},
                {CellValue::Make(content, 0, 0x0), 0xF, false},
                // Shooting (the arrow goes), loading, or another arrow: the swap.
                {CellValue::Make(content, 0, 0x2F), 0x00, true},
                {CellValue::Make(content, 0, 0x00), 0x10, true},
                {CellValue::Make(content, 0, 0x23), 0x33, true},
                // Taken up from another item, even the other bow with the same data.
                {CellValue::Make(other, 0, 0x23), 0x23, true},
                {CellValue::Make(192, 0, 0), 0x00, true},
            };
            // In 0x23 the level is 3 and the field holds 2, so arrow 1 is loaded. Going to 0x29
            // changes only the level and to 0x7723 only the counter, while 0x33 loads arrow 2 and
            // so needs the swap.
            for (const Case& c : cases)
                EXPECT_EQ(Bow(content).IsSwapAnimationNeeded(c.OldValue, CellValue::Make(content, 0, c.NewData)),
                          c.Swap)
                    << content << " from " << c.OldValue << " to data " << c.NewData;
        }
    }

    // Bits 0 and 1 are the stage, from 0 to 3, and bit 2 is the cocked pose.
    TEST(TwoPoseDataTest, StageAndPoseAreTheLowThreeBits)
    {
        struct Case
        {
            int Data;
            int Stage;
            bool Cocked;
        };
        // Data 7 is stage 3 and cocked. 0x3FFFB has each of the 18 data bits set but bit 2, so it
        // reads as stage 3 and not cocked, whatever lies above.
        for (const Case& c :
             {Case{0, 0, false}, Case{3, 3, false}, Case{4, 0, true}, Case{7, 3, true}, Case{0x3FFFB, 3, false}})
        {
            EXPECT_EQ(TwoPoseItemBlock212::GetSelector(c.Data), c.Stage) << c.Data;
            EXPECT_EQ(TwoPoseItemBlock212::GetPose(c.Data), c.Cocked) << c.Data;
        }
        EXPECT_EQ(TwoPoseItemBlock212::SetSelector(0x3FFFF, 0), 0x3FFFC);
        // A stage that does not fit is masked to two bits: 6 becomes 2, and the pose bit is left
        // alone.
        EXPECT_EQ(TwoPoseItemBlock212::SetSelector(0, 6), 2);
        EXPECT_EQ(TwoPoseItemBlock212::SetPose(0x3FFFF, false), 0x3FFFB);
        EXPECT_EQ(TwoPoseItemBlock212::SetPose(0xF0, true), 0xF4);
    }

    // Rebuilds the cannon in both poses and checks that only the hammer moves, that it moves far
    // enough to be seen, and that it turns about its own bone.
    TEST_F(ArrowsBowsAndCannonTest, TheCannonsHammerTurnsInItsOwnFrameAndTheBarrelStays)
    {
        TwoPoseItemBlock212& cannon = Cannon();
        const Game::ModelMeshSource barrel = ModelBlockRecipe::GetMesh(TwoPoseItemBlock212::ModelName, "Barrel");
        const Game::ModelMeshSource hammer = ModelBlockRecipe::GetMesh(TwoPoseItemBlock212::ModelName, "Hammer");
        BlockMesh rest, turned;
        ModelBlockRecipe::AddPart(rest, barrel, Matrix::Identity);
        ModelBlockRecipe::AddPart(rest, hammer, Matrix::Identity);
        ModelBlockRecipe::AddPart(turned, barrel, Matrix::Identity);
        // The turn stands to the left of the bone's transform, so it acts on the hammer while it
        // is still in its own frame, and the bone then puts the turned hammer in place.
        turned.AppendModelMeshPart(*hammer.Part, Matrix::CreateRotationX(0.7f) * hammer.BoneTransform, false, false,
                                   false, false, Color::White);
        ASSERT_EQ(cannon.RestMesh.Vertices.Count(), rest.Vertices.Count());
        ASSERT_EQ(cannon.TurnedMesh.Vertices.Count(), turned.Vertices.Count());
        BlockMesh barrelOnly;
        ModelBlockRecipe::AddPart(barrelOnly, barrel, Matrix::Identity);
        // The barrel is added first in both poses, so its vertices fill the indices below this
        // count and the hammer begins at it.
        const int barrelCount = barrelOnly.Vertices.Count();
        float hammerMoved = 0.0f;
        for (int i = 0; i < rest.Vertices.Count(); ++i)
        {
            EXPECT_EQ(cannon.RestMesh.Vertices[i].Position, rest.Vertices[i].Position) << i;
            ExpectNear(cannon.TurnedMesh.Vertices[i].Position, turned.Vertices[i].Position,
                       "turned " + std::to_string(i));
            // The barrel must match exactly, without a tolerance, since it is built the same way
            // in both meshes. For the hammer the largest shift is kept instead, as vertices close
            // to the axis hardly move.
            if (i < barrelCount)
                EXPECT_EQ(cannon.TurnedMesh.Vertices[i].Position, cannon.RestMesh.Vertices[i].Position) << i;
            else
                hammerMoved =
                    std::max(hammerMoved,
                             (cannon.TurnedMesh.Vertices[i].Position - cannon.RestMesh.Vertices[i].Position).Length());
        }
        // The hammer's bone is not at the model's origin, so turning about the bone differs from turning
        // about the origin, and the cocked hammer leans back (towards +Z).
        EXPECT_NE(hammer.BoneTransform.M42, 0.0f);
        EXPECT_GT(hammerMoved, 0.05f);
        // Finds how far back the hammer reaches in each pose. The distance above has no sign, so a
        // hammer turned the wrong way would pass it but not this.
        float restBack = -1.0f, turnedBack = -1.0f;
        for (int i = barrelCount; i < rest.Vertices.Count(); ++i)
        {
            restBack = std::max(restBack, cannon.RestMesh.Vertices[i].Position.Z);
            turnedBack = std::max(turnedBack, cannon.TurnedMesh.Vertices[i].Position.Z);
        }
        EXPECT_GT(turnedBack, restBack + 0.03f);
        // The same turn with the factors exchanged swings the hammer about the model's origin. Its
        // first vertex must land elsewhere than the block's, or the test could not tell the two
        // orders apart.
        BlockMesh aboutOrigin;
        aboutOrigin.AppendModelMeshPart(*hammer.Part, hammer.BoneTransform * Matrix::CreateRotationX(0.7f), false,
                                        false, false, false, Color::White);
        EXPECT_GT((aboutOrigin.Vertices[0].Position - cannon.TurnedMesh.Vertices[barrelCount].Position).Length(),
                  0.01f);
    }

    TEST_F(ArrowsBowsAndCannonTest, TheCannonDrawsTheCockedPoseOnlyWhenItsPoseBitIsSet)
    {
        TwoPoseItemBlock212& cannon = Cannon();
        const Matrix matrix = Matrix::CreateRotationY(1.0f) * Matrix::CreateTranslation(0.0f, 4.0f, 0.0f);
        // Bit 2 alone decides the pose: 4, 5 and 0xFFF4 are cocked, while 8 and 0x3FFFB, with many
        // other bits set, are not.
        for (int data : {0, 1, 2, 3, 8, 4, 5, 0xFFF4, 0x3FFFB})
        {
            const bool cocked = (data & 4) != 0;
            const std::vector<Vector3> drawn = Drawn(cannon, CellValue::Make(212, 0, data), 0.6f, matrix);
            // Size 0.6 doubled, as for the other items. The whole drawing must be the one mesh,
            // even for 0xFFF4, whose arrow field is not empty.
            const std::vector<Vector3> expected = Placed(cocked ? cannon.TurnedMesh : cannon.RestMesh, 1.2f, matrix);
            ASSERT_EQ(drawn.size(), expected.size()) << data;
            for (std::size_t i = 0; i < drawn.size(); ++i)
                ExpectNear(drawn[i], expected[i], "data " + std::to_string(data));
        }
    }

    TEST_F(ArrowsBowsAndCannonTest, CockingTheCannonIsShownAtOnceEveryOtherChangeWithTheSwap)
    {
        // The new value is always built with the cannon's own content, so a row gives only its
        // data.
        struct Case
        {
            int OldValue;
            int NewData;
            bool Swap;
        };
        // The swap is skipped only when the two values differ in bit 2 and nowhere else, as from
        // 0x3F3 to 0x3F7. This is stricter than for the bows: a change of the counter alone, from
        // 0 to 0x100, still needs the swap, and so does a change of stage.
        const Case cases[] = {
            {CellValue::Make(212, 0, 0), 4, false},         {CellValue::Make(212, 0, 4), 0, false},
            {CellValue::Make(212, 0, 0x3F3), 0x3F7, false}, {CellValue::Make(212, 0, 0), 1, true},
            {CellValue::Make(212, 0, 0), 0x10, true},       {CellValue::Make(212, 0, 4), 0x105, true},
            {CellValue::Make(212, 0, 0), 0x100, true},      {CellValue::Make(212, 0, 0), 0x8, true},
            {CellValue::Make(191, 0, 4), 4, true},          {CellValue::Make(0, 0, 0), 0, true},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Cannon().IsSwapAnimationNeeded(c.OldValue, CellValue::Make(212, 0, c.NewData)), c.Swap)
                << c.OldValue << " to data " << c.NewData;
    }

    TEST_F(ArrowsBowsAndCannonTest, EachItemHasItsRowOfTheTable)
    {
        // The bow and the crossbow are expected to share slot 249.
        struct Case
        {
            int Content;
            const char* Class;
            const char* Name;
            int Slot;
        };
        const Case cases[] = {
            {192, "VariantTableModelItemBlock", "Arrow", 239},
            {191, "LevelMorphItemBlock191", "Bow", 249},
            {200, "LevelMorphItemBlock200", "Crossbow", 249},
            {212, "TwoPoseItemBlock212", "Hand Cannon", 172},
        };
        for (const Case& c : cases)
        {
            Game::BlockType* block = BlockRegistry::Block(c.Content);
            EXPECT_EQ(block->BlockIndex, c.Content);
            // The class name is part of what is checked, so renaming one of these classes makes
            // this test fail.
            EXPECT_EQ(BlockRegistry::ClassName(*block), c.Class);
            EXPECT_EQ(block->DisplayName, c.Name);
            EXPECT_EQ(block->AtlasSlot, c.Slot) << c.Name;
            EXPECT_EQ(block->Category, "Weapons") << c.Name;
            EXPECT_FALSE(block->Description.empty()) << c.Name;
            // Items only: never placed, nothing to bump into, and no terrain geometry.
            EXPECT_FALSE(block->IsPlaceable) << c.Name;
            EXPECT_FALSE(block->IsCollidable) << c.Name;
            EXPECT_TRUE(block->IsTransparent) << c.Name;
            BlockTests::MeshedCells cells;
            // Places the item in a cell as if it were terrain, with level and arrow bits set, and
            // meshes that cell. Each subset has to come out without indices, so an item that ends
            // up in the terrain adds nothing to it.
            cells.Set(1, 10, 1, CellValue::Make(c.Content, 0, 0x25));
            auto geometry = cells.Emit(1, 10, 1);
            for (const auto& subset : geometry->Subsets)
                EXPECT_EQ(subset->Indices->Count(), 0) << c.Name;
        }
        // The bows and the cannon are listed once each with data 0.
        for (int content : {191, 200, 212})
            EXPECT_EQ(BlockRegistry::Block(content)->EnumerateCatalogValues(),
                      std::vector<int>{CellValue::Make(content, 0, 0)});
    }
} // namespace ArrowsBowsAndCannonTests
