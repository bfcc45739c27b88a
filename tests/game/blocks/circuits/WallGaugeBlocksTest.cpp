// The wall gauges: hung on the side of the clicked block, an output on their element's face, and
// the readings that move their moving parts, also of a column gauge drawn as an item.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"

#include "game/blocks/circuits/WallGaugeBlocks.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace WallGaugeBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;
    using Engine::Vector3;

    namespace
    {
        class WallGaugeBlocksTest : public ::testing::Test
        {
        protected:
            // GoogleTest runs this once before the first test of the suite, not before each one,
            // so the tests share the loaded block objects and must leave them unchanged.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }
        };
    } // namespace

    TEST_F(WallGaugeBlocksTest, AGaugeHangsAgainstTheClickedSideWithItsOutputOnThatFace)
    {
        for (WallGaugeBlockBase* gauge : {static_cast<WallGaugeBlockBase*>(&Block<ColumnGaugeBlock>()),
                                          static_cast<WallGaugeBlockBase*>(&Block<DialGaugeBlock>())})
        {
            // The light 6 and the data 0x33 are there to be dropped: the placed value is compared
            // below with one whose light is 0 and whose data is the face alone.
            const int item = CellValue::Make(gauge->BlockIndex, 6, 0x33);
            // Faces 4 and 5 are the top and the bottom, where a gauge can't hang; the value 0
            // means that nothing is placed.
            EXPECT_EQ(gauge->GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 4)).Value, 0);
            EXPECT_EQ(gauge->GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 5)).Value, 0);
            for (int face = 0; face < 4; ++face)
            {
                const int value = gauge->GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, face)).Value;
                EXPECT_EQ(value, CellValue::Make(gauge->BlockIndex, 0, face));
                EXPECT_EQ(Connectors(*gauge, value, face), "OOOOOO");
                // The next face stands in for the others; for face 3 that is 4, the top.
                EXPECT_EQ(Connectors(*gauge, value, (face + 1) % 6), "......");
                // Against the side of the cell opposite the face, that is against the clicked block.
                auto boxes = gauge->GetCollisionBoxes(nullptr, value);
                // Stops the test here if there is no box, since boxes[0] is read next.
                ASSERT_EQ(boxes.size(), 1u);
                const Vector3 n = CellFace::FaceToVector3(face);
                // Measured from the middle of the cell, so a negative product with the face's
                // normal lies towards the clicked block. A plate 0.1 thick and flush with that
                // side would give -0.45.
                const Vector3 centre = 0.5f * (boxes[0].Min + boxes[0].Max) - Vector3(0.5f);
                EXPECT_LT(Vector3::Dot(centre, n), -0.35f) << face;
                // The normal may point along a negative axis, which makes the product negative,
                // hence the absolute value.
                EXPECT_LT(std::abs(Vector3::Dot(boxes[0].Max - boxes[0].Min, n)), 0.15f) << face;
            }
            // Data 4 names no side of a block, so a cell holding it gets no box at all.
            EXPECT_TRUE(gauge->GetCollisionBoxes(nullptr, CellValue::Make(gauge->BlockIndex, 0, 4)).empty());
            EXPECT_EQ(gauge->GetConnectionMask(0), 0x7FFFFFFF);
        }
    }

    TEST_F(WallGaugeBlocksTest, TheReadingsMoveTheMovingParts)
    {
        // Linear from 1.02 at 0 to 3.91 at 20, and held there above: a reading of 8 gives 1.02 +
        // 2.89 * 8 / 20 = 2.176.
        EXPECT_NEAR(ColumnGaugeBlock::Stretch(0.0f), 1.02f, 1e-5f);
        EXPECT_NEAR(ColumnGaugeBlock::Stretch(20.0f), 3.91f, 1e-5f);
        EXPECT_NEAR(ColumnGaugeBlock::Stretch(35.0f), 3.91f, 1e-5f);
        EXPECT_NEAR(ColumnGaugeBlock::Stretch(10.0f), 2.465f, 1e-5f);
        EXPECT_NEAR(ColumnGaugeBlock::Stretch(8.0f), 2.176f, 1e-5f);
        // The angle falls by 0.2 per unit of reading, from 1.5 at 0 through zero at 7.5 to -1.5 at
        // 15.
        EXPECT_NEAR(DialGaugeBlock::Angle(0.0f), 1.5f, 1e-5f);
        EXPECT_NEAR(DialGaugeBlock::Angle(15.0f), -1.5f, 1e-5f);
        EXPECT_NEAR(DialGaugeBlock::Angle(7.5f), 0.0f, 1e-5f);
        // The column stretches from its foot.
        const auto& column = Block<ColumnGaugeBlock>();
        float lowest = 1e9f;
        for (int i = 0; i < column.MovingMesh.Vertices.Count(); ++i)
            lowest = std::min(lowest, column.MovingMesh.Vertices[i].Position.Y);
        // Compared exactly: with a pivot above or below the lowest vertex, the foot would shift as
        // the column stretches.
        EXPECT_EQ(column.PivotHeight, lowest);
    }

    TEST_F(WallGaugeBlocksTest, AColumnGaugeItemShowsItsMovingPartOnlyWithAReading)
    {
        const auto& column = Block<ColumnGaugeBlock>();
        ASSERT_GT(column.MovingMesh.Vertices.Count(), 0);
        // The heights of the vertices drawn, in the order drawn.
        auto heights = [&](const BlockDrawContext* context)
        {
            // A new renderer for each call, so that the batches hold the vertices of this one
            // drawing.
            Engine::BatchRenderer3D renderer;
            column.DrawAsItem(renderer, CellValue::Make(ColumnGaugeBlock::Index, 0, 0), Engine::Color::White, 1.0f,
                              Engine::Matrix::Identity, context);
            std::vector<float> drawn;
            for (const auto& batch : renderer.TexturedBatches())
                for (int i = 0; i < batch->TriangleVertices.Count(); ++i)
                    drawn.push_back(batch->TriangleVertices[i].Position.Y);
            return drawn;
        };
        BlockDrawContext none;
        std::vector<float> base = heights(&none);
        ASSERT_FALSE(base.empty());
        // A null context draws as much as a context without a reading.
        EXPECT_EQ(heights(nullptr).size(), base.size());
        BlockDrawContext cold, warm;
        // Zero counts as a reading, so the moving part must still be drawn.
        cold.Reading = 0.0f;
        warm.Reading = 20.0f;
        std::vector<float> low = heights(&cold), high = heights(&warm);
        // The moving part comes after the base, and the warmer the higher it reaches.
        ASSERT_GT(low.size(), base.size());
        // A reading moves vertices but adds none. These two size checks also keep the ranges
        // searched below from being empty, where dereferencing the result would be invalid.
        ASSERT_EQ(high.size(), low.size());
        // Skips the base's vertices, whose top could otherwise hide the height of the moving part.
        float lowTop = *std::max_element(low.begin() + static_cast<std::ptrdiff_t>(base.size()), low.end());
        float highTop = *std::max_element(high.begin() + static_cast<std::ptrdiff_t>(base.size()), high.end());
        EXPECT_GT(highTop, lowTop + 0.01f);
    }
} // namespace WallGaugeBlocksTests
