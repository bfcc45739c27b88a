/*
 * Draws the batches in screen space: a flush without a matrix builds one from the current viewport
 * and hands it to the base renderer.
 */
#include "engine/graphics/BatchRenderer2D.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"

namespace Engine
{
    BatchRenderer2D::BatchRenderer2D()
        : Base(DepthStencilState::None())
    {
    }

    void BatchRenderer2D::Flush(bool clearAfterFlush, int maxLayer)
    {
        Flush(clearAfterFlush, maxLayer, Vector4::One);
    }

    void BatchRenderer2D::Flush(bool clearAfterFlush, int maxLayer, const Vector4& color)
    {
        // The viewport is read at flush time, so the one set now counts, not the one set when
        // geometry was queued.
        Base::Flush(ViewportMatrix(), clearAfterFlush, maxLayer, color);
    }

    Matrix BatchRenderer2D::ViewportMatrix()
    {
        const Viewport& viewport = GraphicsDevice::Viewport();
        return ViewportMatrix(viewport.Width, viewport.Height);
    }

    // Both sizes must be non-zero, as they are divisors.
    Matrix BatchRenderer2D::ViewportMatrix(int width, int height)
    {
        float w = static_cast<float>(width);
        float h = static_cast<float>(height);
        // The offsets sit in the last row, for row vectors. At 800 x 600, pixel (400, 300) maps to
        // (0, 0) and (800, 600) to (1, -1).
        return Matrix(2.0f / w, 0.0f, 0.0f, 0.0f,
                      0.0f, -2.0f / h, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f,
                      -1.0f, 1.0f, 0.0f, 1.0f);
    }
}
