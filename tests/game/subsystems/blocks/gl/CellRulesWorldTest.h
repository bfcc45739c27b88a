#pragma once

// The fixture of the tests of block rules on terrain written cell by cell over a granite floor up to
// y 4 (the terrain needs a GL context): the chunks tell their handlers of changes, and game time
// runs in tenths of a second with the handlers' updates.

#include <vector>

#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace GameTests
{
    class CellRulesWorldTest : public BodyWorldTest
    {
    protected:
        void SetUp() override
        {
            BodyWorldTest::SetUp();
            for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                chunk->AreBehavioursNotified = true;
        }

        int Content(int x, int y, int z) const { return terrain->ReadCellContent(x, y, z); }
        // A cell written as it stands, nobody told.
        void Put(int x, int y, int z, int content, int data = 0, int light = 0)
        {
            terrain->WriteCellUnchecked(x, y, z, Game::CellValue::Make(content, light, data));
        }
        // A change through the terrain, with its neighbours told.
        void Change(int x, int y, int z, int value)
        {
            terrainSubsystem->ChangeCell(x, y, z, value);
            terrainSubsystem->ProcessModifiedCells();
        }
        // Game time in the clock's longest steps at normal speed, a tenth of a second, the handlers'
        // updates with it.
        template <typename... THandler> void Seconds(double seconds, THandler*... handlers)
        {
            const int steps = static_cast<int>(seconds * 10.0 + 0.5);
            for (int i = 0; i < steps; ++i)
            {
                Step(0.1f);
                (handlers->Update(0.1f), ...);
            }
        }
    };
} // namespace GameTests
