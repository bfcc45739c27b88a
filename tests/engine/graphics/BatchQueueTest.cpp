#include "BatchTestHelpers.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/graphics/SolidBatch3D.h"
#include "engine/graphics/TexturedBatch2D.h"

#include <gtest/gtest.h>

namespace BatchQueueTests
{
    using namespace Engine;
    using BatchTestHelpers::Resolve;

    namespace
    {
        const Color Red(255, 0, 0);

        std::vector<int> Indices(const GrowableList<uint16_t>& list)
        {
            return std::vector<int>(list.Array(), list.Array() + list.Count());
        }

        std::vector<Vector3> Positions(const GrowableList<ColorVertex>& list)
        {
            std::vector<Vector3> result;
            for (int i = 0; i < list.Count(); ++i)
                result.push_back(list[i].Position);
            return result;
        }
    } // namespace

    TEST(BatchQueueTest, RectangleAndQuadShareCornerOrder)
    {
        SolidBatch2D batch;
        batch.QueueRectangle(Vector2(10, 20), Vector2(30, 40), 0.5f, Red);
        batch.QueueQuad(Vector2(10, 20), Vector2(30, 40), 0.5f, Red);
        std::vector<Vector3> corners{{10, 20, 0.5f}, {10, 40, 0.5f}, {30, 40, 0.5f}, {30, 20, 0.5f}};
        EXPECT_EQ(Positions(batch.LineVertices), corners);
        EXPECT_EQ(Positions(batch.TriangleVertices), corners);
        EXPECT_EQ(Indices(batch.LineIndices), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
        EXPECT_EQ(Indices(batch.TriangleIndices), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    }

    TEST(BatchQueueTest, LineStripsAndEmptiness)
    {
        SolidBatch2D batch;
        Vector2 one[] = {{1, 1}};
        batch.QueueLineStrip(one, 0.0f, Red);
        EXPECT_EQ(batch.LineVertices.Count(), 1);
        EXPECT_TRUE(batch.IsEmpty()) << "vertices without indices are empty";
        batch.Clear();
        Vector2 points[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
        batch.QueueLineStrip(points, 0.0f, Red);
        EXPECT_EQ(batch.LineVertices.Count(), 5);
        EXPECT_EQ(Indices(batch.LineIndices), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
        EXPECT_FALSE(batch.IsEmpty());
        int capacity = batch.LineVertices.Capacity();
        batch.Clear();
        EXPECT_TRUE(batch.IsEmpty());
        EXPECT_EQ(batch.LineVertices.Count(), 0);
        EXPECT_EQ(batch.LineVertices.Capacity(), capacity);
    }

    TEST(BatchQueueTest, TransformsCoverTheRangeAndCheckTheCapacity)
    {
        SolidBatch2D batch;
        for (int i = 0; i < 8; ++i)
            batch.QueueLine(Vector2(static_cast<float>(i), 0), Vector2(static_cast<float>(i), 1), 0.0f, Color::White);
        Matrix shift = Matrix::CreateTranslation(100, 0, 0);
        batch.TransformLines(shift, 5, -1);
        EXPECT_EQ(batch.LineVertices[4].Position.X, 2.0f);
        EXPECT_EQ(batch.LineVertices[5].Position.X, 102.0f);
        EXPECT_EQ(batch.LineVertices[15].Position.X, 107.0f);
        batch.TransformLines(shift, 0, 0);
        EXPECT_EQ(batch.LineVertices[0].Position.X, 0.0f);
        batch.TransformLinesColors(Color(255, 0, 255, 255), 0, 2);
        EXPECT_EQ(batch.LineVertices[1].Color, Color(255, 0, 255, 255));
        EXPECT_EQ(batch.LineVertices[2].Color, Color::White);
        EXPECT_THROW(batch.TransformLines(shift, 0, batch.LineVertices.Capacity() + 1), IndexOutOfRangeException);
        EXPECT_THROW(batch.TransformLines(shift, -1, 2), IndexOutOfRangeException);
    }

    TEST(BatchQueueTest, QueueBatchRebasesTransformsAndRecolours)
    {
        SolidBatch2D source;
        source.QueueTriangle(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), 0.0f, Color::White);
        source.QueueLine(Vector2(0, 0), Vector2(1, 1), 0.0f, Color::White);
        SolidBatch2D target;
        target.QueueTriangle(Vector2(5, 5), Vector2(6, 5), Vector2(5, 6), 0.0f, Red);
        target.QueueBatch(source);
        EXPECT_EQ(Indices(target.TriangleIndices), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(target.TriangleVertices[3].Position, Vector3(0, 0, 0));
        target.QueueBatch(source, Matrix::CreateTranslation(10, 0, 0), Color(0, 0, 0, 255));
        EXPECT_EQ(target.TriangleVertices[6].Position, Vector3(10, 0, 0));
        EXPECT_EQ(target.TriangleVertices[6].Color, Color(0, 0, 0, 255));
        EXPECT_EQ(Indices(target.LineIndices), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(target.LineVertices[3].Position, Vector3(11, 1, 0));
        EXPECT_EQ(source.TriangleVertices.Count(), 3) << "the source stays as it was";
    }

    TEST(BatchQueueTest, BoundingBoxAndFrustumOutlines)
    {
        SolidBatch3D batch;
        batch.QueueBoundingBox(BoundingBox(0, 0, 0, 1, 2, 3), Red);
        ASSERT_EQ(batch.LineVertices.Count(), 24);
        EXPECT_EQ(batch.LineIndices.Count(), 24);
        EXPECT_EQ(batch.LineVertices[0].Position, Vector3(0, 0, 0));
        EXPECT_EQ(batch.LineVertices[1].Position, Vector3(1, 0, 0));
        EXPECT_EQ(batch.LineVertices[22].Position, Vector3(1, 0, 0));
        EXPECT_EQ(batch.LineVertices[23].Position, Vector3(1, 0, 3));
        batch.QueueQuad(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Red);
        EXPECT_EQ(Indices(batch.TriangleIndices), (std::vector<int>{0, 1, 2, 2, 3, 0}));

        batch.Clear();
        Frustum frustum(Matrix::Identity);
        auto corners = frustum.Corners();
        batch.QueueFrustum(frustum, Red);
        ASSERT_EQ(batch.LineVertices.Count(), 24);
        const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (int k = 0; k < 12; ++k)
        {
            EXPECT_EQ(batch.LineVertices[2 * k].Position, corners[static_cast<size_t>(pairs[k][0])]) << k;
            EXPECT_EQ(batch.LineVertices[2 * k + 1].Position, corners[static_cast<size_t>(pairs[k][1])]) << k;
        }
        EXPECT_EQ(batch.DepthStencilState, DepthStencilState::Default());
        EXPECT_EQ(SolidBatch2D().DepthStencilState, DepthStencilState::None());
    }

    TEST(BatchQueueTest, TexturedQuadCornersMixTextureCoordinates)
    {
        TexturedBatch2D batch;
        batch.QueueQuad(Vector2(0, 0), Vector2(16, 16), 0.0f, Vector2(0, 0), Vector2(1, 1), Color::White);
        ASSERT_EQ(batch.TriangleVertices.Count(), 4);
        EXPECT_EQ(batch.TriangleVertices[1].Position, Vector3(0, 16, 0));
        EXPECT_EQ(batch.TriangleVertices[1].TextureCoordinate, Vector2(0, 1));
        EXPECT_EQ(batch.TriangleVertices[3].Position, Vector3(16, 0, 0));
        EXPECT_EQ(batch.TriangleVertices[3].TextureCoordinate, Vector2(1, 0));
        EXPECT_EQ(Indices(batch.TriangleIndices), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    }

    // Lists past 65,536 vertices start a new index range instead of wrapping their 16-bit indices.
    TEST(BatchQueueTest, IndicesPastSixteenBitsStartANewRange)
    {
        SolidBatch2D batch;
        const int triangles = 30000;
        for (int k = 0; k < triangles; ++k)
        {
            float x = static_cast<float>(k);
            batch.QueueTriangle(Vector2(x, 0), Vector2(x, 1), Vector2(x, 2), 0.0f, Color::White);
        }
        const auto& ranges = batch.TriangleRanges().Ranges();
        ASSERT_EQ(ranges.size(), 2u);
        // Triangle 21,845 would use vertices 65,535 .. 65,537: it opens the second range.
        EXPECT_EQ(ranges[1].VertexBase, 65535);
        EXPECT_EQ(ranges[1].IndexStart, 65535);
        auto resolved = Resolve(batch.TriangleVertices, batch.TriangleIndices, batch.TriangleRanges());
        ASSERT_EQ(resolved.size(), static_cast<size_t>(3 * triangles));
        for (int k = 0; k < triangles; ++k)
            for (int j = 0; j < 3; ++j)
                ASSERT_EQ(resolved[static_cast<size_t>(3 * k + j)].Position,
                          Vector3(static_cast<float>(k), static_cast<float>(j), 0))
                    << "triangle " << k;

        // Appending the long batch to a non-empty one keeps every triangle on its own vertices.
        SolidBatch2D target;
        target.QueueQuad(Vector2(-1, -1), Vector2(-2, -2), 0.0f, Color::White);
        target.QueueBatch(batch);
        auto appended = Resolve(target.TriangleVertices, target.TriangleIndices, target.TriangleRanges());
        ASSERT_EQ(appended.size(), 6 + resolved.size());
        for (size_t i = 0; i < resolved.size(); ++i)
            ASSERT_EQ(appended[6 + i].Position, resolved[i].Position) << "index " << i;

        batch.Clear();
        EXPECT_EQ(batch.TriangleRanges().Ranges().size(), 1u);
    }

    TEST(BatchQueueTest, LineStripAcrossTheSixteenBitLimitKeepsItsLines)
    {
        SolidBatch3D batch;
        std::vector<Vector3> points;
        for (int i = 0; i < 70000; ++i)
            points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        batch.QueueLineStrip(points, Color::White);
        auto resolved = Resolve(batch.LineVertices, batch.LineIndices, batch.LineRanges());
        ASSERT_EQ(resolved.size(), 2u * 69999u);
        for (size_t j = 0; j < 69999; ++j)
        {
            ASSERT_EQ(resolved[2 * j].Position.X, static_cast<float>(j));
            ASSERT_EQ(resolved[2 * j + 1].Position.X, static_cast<float>(j + 1));
        }
    }

    TEST(BatchQueueTest, ClearingForgetsEveryIndexRange)
    {
        SolidBatch3D batch;
        for (int i = 0; i < 70000; ++i)
            batch.LineVertices.Add(ColorVertex(Vector3(-1, -1, -1), Color::White));
        batch.QueueLine(Vector3(1, 0, 0), Vector3(2, 0, 0), Red);
        EXPECT_EQ(batch.LineRanges().Base(), 70000) << "the line's indices count from its own vertices";
        EXPECT_EQ(Resolve(batch.LineVertices, batch.LineIndices, batch.LineRanges())[1].Position, Vector3(2, 0, 0));
        batch.Clear();
        batch.QueueLine(Vector3(3, 0, 0), Vector3(4, 0, 0), Red);
        auto resolved = Resolve(batch.LineVertices, batch.LineIndices, batch.LineRanges());
        ASSERT_EQ(resolved.size(), 2u);
        EXPECT_EQ(resolved[0].Position, Vector3(3, 0, 0));
        EXPECT_EQ(resolved[1].Position, Vector3(4, 0, 0));
    }

    TEST(BatchQueueTest, TriangleIndexGroupsKeepToOneRangeAndTheirVertices)
    {
        SolidBatch2D batch;
        for (int i = 0; i < 65534; ++i)
            batch.TriangleVertices.Add(ColorVertex(Vector3(-1, -1, 0), Color::White));
        int first = batch.TriangleVertices.Count();
        for (int i = 0; i < 4; ++i)
            batch.TriangleVertices.Add(ColorVertex(Vector3(static_cast<float>(i), 0, 0), Color::White));
        const uint16_t quad[] = {0, 1, 2, 2, 3, 0};
        batch.AddTriangleIndices(first, quad);
        // The group would reach vertex 65,537: it starts a range at its lowest vertex.
        EXPECT_EQ(batch.TriangleRanges().Base(), first);
        auto resolved = Resolve(batch.TriangleVertices, batch.TriangleIndices, batch.TriangleRanges());
        ASSERT_EQ(resolved.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(resolved[i].Position.X, static_cast<float>(quad[i]));

        const uint16_t two[] = {0, 1};
        const uint16_t beyond[] = {0, 1, 4};
        EXPECT_THROW(batch.AddTriangleIndices(first, two), ArgumentException);
        EXPECT_THROW(batch.AddTriangleIndices(first, beyond), ArgumentOutOfRangeException);
        EXPECT_THROW(batch.AddTriangleIndices(-1, quad), ArgumentOutOfRangeException);
        EXPECT_EQ(batch.TriangleIndices.Count(), 6) << "a refused group adds nothing";
    }
} // namespace BatchQueueTests
