/*
 * Checks how the batch renderers hand out, order and flush batches, and how the 2D viewport matrix
 * is built. A renderer looks a batch up by its layer and state objects and keeps it for later
 * requests, so a test can ask twice and compare pointers. GraphicsDevice state is static, so what
 * one test sets there outlives its renderer.
 */
#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"

#include <gtest/gtest.h>

#include <climits>

namespace BatchRendererTests
{
    using namespace Engine;

    TEST(BatchRendererTest, SameKeySameBatchAndStatesCompareByIdentity)
    {
        BatchRenderer2D renderer;
        SolidBatch2D* a = renderer.GetSolidBatch(3);
        EXPECT_EQ(renderer.GetSolidBatch(3, DepthStencilState::None(), RasterizerState::CullNoneScissor(),
                                         BlendState::PremultipliedAlpha()),
                  a);
        EXPECT_EQ(a->Layer, 3);
        EXPECT_EQ(a->BlendState, BlendState::PremultipliedAlpha());
        auto ownBlend = std::make_shared<BlendState>();
        SolidBatch2D* b = renderer.GetSolidBatch(3, nullptr, nullptr, ownBlend);
        EXPECT_NE(a, b);
        // A second default-constructed blend state holds equal settings but is another object, so
        // it gets a batch of its own.
        EXPECT_NE(renderer.GetSolidBatch(3, nullptr, nullptr, std::make_shared<BlendState>()), b);
        EXPECT_EQ(renderer.SolidBatches().front(), renderer.GetSolidBatch(3, nullptr, nullptr, ownBlend));
        // Three keys have been asked for: the 2D defaults, ownBlend and the temporary blend state.
        // Repeated requests add nothing.
        EXPECT_EQ(renderer.Batches().size(), 3u);

        EXPECT_THROW(renderer.GetTexturedBatch(nullptr), ArgumentNullException);
        BatchRenderer3D renderer3D;
        EXPECT_EQ(renderer3D.GetSolidBatch()->DepthStencilState, DepthStencilState::Default());
    }

    TEST(BatchRendererTest, OutOfOrderLayersAreSortedAtTheNextFlush)
    {
        BatchRenderer2D inOrder;
        // A fresh blend state for each layer 2 request makes two separate batches with equal
        // layers; equal neighbours count as in order.
        for (int layer : {1, 2, 2, 3})
            inOrder.GetSolidBatch(layer, nullptr, nullptr, layer == 2 ? std::make_shared<BlendState>() : nullptr);
        EXPECT_FALSE(inOrder.NeedsSort());

        BatchRenderer2D renderer;
        // Asking for 2 after 5 breaks the ascending order and raises the flag; 7 is above both and
        // would not.
        renderer.GetSolidBatch(5);
        renderer.GetSolidBatch(2);
        renderer.GetSolidBatch(7);
        EXPECT_TRUE(renderer.NeedsSort());
        // Every batch is empty, so the flush draws nothing and touches no device state.
        renderer.Base::Flush(Matrix::Identity, true, INT_MAX);
        EXPECT_FALSE(renderer.NeedsSort());
        std::vector<int> layers;
        for (const auto& batch : renderer.Batches())
            layers.push_back(batch->Layer);
        EXPECT_EQ(layers, (std::vector<int>{2, 5, 7}));

        // The skipped empty batches left the device's blend state alone.
        GraphicsDevice::BlendState(BlendState::Opaque());
        renderer.GetSolidBatch(9, nullptr, nullptr, BlendState::Additive());
        renderer.Flush(true, INT_MAX);
        EXPECT_EQ(GraphicsDevice::BlendState(), BlendState::Opaque());
    }

    TEST(BatchRendererTest, ViewportMatrixMapsPixelsToClipSpace)
    {
        Viewport saved = GraphicsDevice::Viewport();
        GraphicsDevice::Viewport(Viewport(0, 0, 1024, 768, 0.0f, 1.0f));
        Matrix m = BatchRenderer2D::ViewportMatrix();
        // With x mapped as 2x / 1024 - 1 and y as 1 - 2y / 768, pixel (512, 384) lands on the
        // origin; z passes through unchanged.
        EXPECT_EQ(Vector3::Transform(Vector3(512, 384, 0), m), Vector3(0, 0, 0));
        EXPECT_EQ(Vector3::Transform(Vector3(0, 768, 0.5f), m), Vector3(-1, -1, 0.5f));
        EXPECT_EQ(Vector3::Transform(Vector3(0, 0, 0), m), Vector3(-1, 1, 0));
        EXPECT_EQ(Vector3::Transform(Vector3(1024, 768, 0), m), Vector3(1, -1, 0));
        GraphicsDevice::Viewport(Viewport(100, 50, 1024, 768, 0.0f, 1.0f));
        EXPECT_FALSE(BatchRenderer2D::ViewportMatrix() != m) << "the viewport's position does not matter";
        GraphicsDevice::Viewport(saved);
    }
} // namespace BatchRendererTests
