#pragma once

#include "engine/graphics/BatchRenderer.h"
#include "engine/graphics/SolidBatch3D.h"
#include "engine/graphics/TextBatch2D.h"
#include "engine/graphics/TexturedBatch2D.h"

namespace Engine
{
    // World-space renderer: null states get the 3-D defaults (depth test and writes, no culling with
    // scissor, premultiplied alpha, linear clamp); every flush takes the view-projection matrix.
    class BatchRenderer3D : public BatchRenderer<SolidBatch3D, TexturedBatch3D, TextBatch3D>
    {
    public:
        using Base = BatchRenderer<SolidBatch3D, TexturedBatch3D, TextBatch3D>;

        BatchRenderer3D();
    };
}
