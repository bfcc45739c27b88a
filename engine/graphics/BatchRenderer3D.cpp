/*
 * Gives the shared batch renderer the default depth state for null arguments.
 */
#include "engine/graphics/BatchRenderer3D.h"

#include "engine/graphics/RenderState.h"

namespace Engine
{
    BatchRenderer3D::BatchRenderer3D()
        : Base(DepthStencilState::Default())
    {
    }
}
