#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Contents drawn as a plain cube, or a cut-out cube, with nothing of their own beyond their row
    // of the property table.
    template <int ContentIndex> class CubeContentBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = ContentIndex;
    };

    template <int ContentIndex> class CutoutCubeContentBlock final : public CutoutCubeBlock
    {
    public:
        static constexpr int Index = ContentIndex;
    };

    // Content 127: the cactus, a cut-out cube whose handler hears of every body that touches it.
    class CactusBlock final : public CutoutCubeBlock
    {
    public:
        static constexpr int Index = Contents::Cactus;

        CactusBlock() { IsBodyFlag = true; }
    };
} // namespace Game
