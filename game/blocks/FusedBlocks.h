#pragma once

#include "engine/math/Vector3.h"

namespace Game
{
    // The two families of explosive blocks that burn a fuse before they go off; a block type joins
    // one by deriving from it besides its block base. The fuse handler tells them apart by type.

    // Burns for six to seven seconds with sparks at FuseOffset (cell units).
    class SlowFuseBlock
    {
    public:
        virtual ~SlowFuseBlock() = default;
        Engine::Vector3 FuseOffset{0.5f, 0.5f, 0.5f};
    };

    // Burns for about a second, without sparks.
    class QuickFuseBlock
    {
    public:
        virtual ~QuickFuseBlock() = default;
    };
} // namespace Game
