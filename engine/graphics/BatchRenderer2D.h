#pragma once

#include "engine/graphics/BatchRenderer.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/graphics/TextBatch2D.h"
#include "engine/graphics/TexturedBatch2D.h"

namespace Engine
{
    // Screen-space renderer: null states get the 2-D defaults (no depth, no culling with scissor,
    // premultiplied alpha, linear clamp) and its flush maps viewport pixels to clip space itself.
    class BatchRenderer2D : public BatchRenderer<SolidBatch2D, TexturedBatch2D, TextBatch2D>
    {
    public:
        using Base = BatchRenderer<SolidBatch2D, TexturedBatch2D, TextBatch2D>;

        BatchRenderer2D();

        void Flush(bool clearAfterFlush = true, int maxLayer = INT_MAX);
        void Flush(bool clearAfterFlush, int maxLayer, const Vector4& color);
        using Base::Flush;

        // Maps pixels of the device's current viewport (origin top left, y down) to clip space and
        // passes Z through; the viewport's position does not matter.
        static Matrix ViewportMatrix();
        static Matrix ViewportMatrix(int width, int height);
    };
}
