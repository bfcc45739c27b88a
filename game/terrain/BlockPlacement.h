#pragma once

#include "game/terrain/CellFace.h"

namespace Game
{
    // What a cell becomes when a block is placed or removed: the new cell value and the target cell
    // and face.
    struct BlockPlacement
    {
        int Value = 0;
        Game::CellFace CellFace;
    };
}
