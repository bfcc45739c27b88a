/*
 * Refreshes the combined matrices of the first count instances from the public World, View and
 * Projection, which may be changed freely between calls; results stay stale until Update runs
 * again.
 */
#include "engine/graphics/ShaderTransforms.h"

#include "engine/core/Exceptions.h"

namespace Engine
{
    // A negative capacity becomes 0, after which Update rejects every count. World is declared
    // before the other vectors, so its size is known when they are built.
    ShaderTransforms::ShaderTransforms(int maxInstancesCount)
        : World(static_cast<size_t>(maxInstancesCount < 0 ? 0 : maxInstancesCount), Matrix::Identity),
          WorldView(World.size(), Matrix::Identity), WorldViewProjection(World.size(), Matrix::Identity),
          maxInstancesCount(maxInstancesCount < 0 ? 0 : maxInstancesCount)
    {
    }

    void ShaderTransforms::Update(int count, bool computeWorldView, bool computeViewProjection, bool computeWorldViewProjection)
    {
        if (count < 1 || count > maxInstancesCount)
            throw ArgumentOutOfRangeException("count: the instance count lies outside 1..MaxInstancesCount.");
        size_t n = static_cast<size_t>(count);
        if (computeWorldView)
            for (size_t i = 0; i < n; i++)
                WorldView[i] = World[i] * View;
        if (computeViewProjection)
            viewProjection = View * Projection;
        if (computeWorldViewProjection)
        {
            if (computeWorldView)
            {
                for (size_t i = 0; i < n; i++)
                    WorldViewProjection[i] = WorldView[i] * Projection;
            }
            else
            {
                // Forming view x projection once leaves one product per instance; ViewProjection()
                // then changes too, although it was not asked for.
                if (!computeViewProjection)
                    viewProjection = View * Projection;
                for (size_t i = 0; i < n; i++)
                    WorldViewProjection[i] = World[i] * viewProjection;
            }
        }
    }
}
