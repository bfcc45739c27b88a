#pragma once

#include "engine/graphics/PrimitiveBatch.h"

#include <vector>

namespace BatchTestHelpers
{
    // The vertices the stored indices of one list address, in index order, resolving each index
    // against the base of the range it belongs to; this is what the flush draws.
    template <typename TVertex>
    std::vector<TVertex> Resolve(const Engine::GrowableList<TVertex>& vertices,
                                 const Engine::GrowableList<uint16_t>& indices, const Engine::BatchIndexRanges& ranges)
    {
        std::vector<TVertex> result;
        const auto& list = ranges.Ranges();
        size_t r = 0;
        for (int i = 0; i < indices.Count(); ++i)
        {
            while (r + 1 < list.size() && list[r + 1].IndexStart <= i)
                ++r;
            result.push_back(vertices[list[r].VertexBase + indices[i]]);
        }
        return result;
    }
}
