/*
 * Visits the loaded terrain a few columns per update and calls OnPoll on the pollable handlers of
 * the cells it meets. Update turns elapsed time into a budget of columns and spends it from the
 * cursors onwards, so a walk cut short goes on at the same column in the next update, or after a
 * save and load. Load prepares the handler lists and flags that VisitColumn relies on, so it must
 * run after the behaviour registry has built its own table.
 */
#include "game/subsystems/blocks/BlockPollSubsystem.h"

#include <algorithm>

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr const char* chunkCursorKey = "ChunkCursor";
        constexpr const char* columnCursorKey = "ColumnCursor";
        constexpr const char* pollPassKey = "PollPass";
        // A chunk of this state or lower is not ready to be visited.
        constexpr int lastUnreadyState = 4;
    } // namespace

    void BlockPollSubsystem::Load(Entities::ValueTree& values)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        registry = Container()->FindSubsystem<BlockBehaviourRegistry>(true);
        chunkCursor = values.GetValue<Engine::Point2>(chunkCursorKey, Engine::Point2(0, 0));
        columnCursor = values.GetValue<Engine::Point2>(columnCursorKey, Engine::Point2(0, 0));
        // A cursor from elsewhere that lies outside a chunk starts at its first column.
        if (columnCursor.X < 0 || columnCursor.X > 15 || columnCursor.Y < 0 || columnCursor.Y > 15)
            columnCursor = Engine::Point2(0, 0);
        pollPass = values.GetValue<int>(pollPassKey, 0);
        budget = 0.0f;
        pollableByContent.assign(BlockRegistry::GetBlocks().size(), {});
        // The casts are done once here, so the walk over the cells needs none.
        for (std::size_t content = 0; content < pollableByContent.size(); ++content)
            for (BlockBehaviourSubsystem* handler : registry->HandlersOf(static_cast<int>(content)))
                if (auto* pollable = dynamic_cast<PollableBlockBehaviourSubsystem*>(handler))
                    pollableByContent[content].push_back(pollable);
        polledContents.assign(pollableByContent.size(), 0);
        // Air stays at 0 even if a pollable handler serves it, and VisitColumn tests this flag
        // before it looks at the handlers.
        for (std::size_t content = 0; content < pollableByContent.size(); ++content)
            polledContents[content] = content != static_cast<std::size_t>(Contents::Air) &&
                                      !pollableByContent[content].empty();
    }

    void BlockPollSubsystem::Save(Entities::ValueTree& values)
    {
        values.SetValue(chunkCursorKey, chunkCursor);
        values.SetValue(columnCursorKey, columnCursor);
        values.SetValue(pollPassKey, pollPass);
    }

    void BlockPollSubsystem::Update(float dt)
    {
        const Terrain& terrain = *terrainSubsystem->Terrain();
        // Each chunk has 16 x 16 = 256 columns, and the whole terrain is due once per
        // PassDuration. With 100 chunks and a dt of a hundredth of PassDuration, the budget grows
        // by 256, one chunk's worth.
        budget += static_cast<float>(terrain.ChunkCount()) * 256.0f * dt / PassDuration;
        // The cap keeps a long frame from piling up work for later updates. When time runs faster
        // than normal it is left out, so the visits owed are kept.
        if (gameClock->TimeSpeed() <= 1.0f)
            budget = std::clamp(budget, 0.0f, MaxBudget);
        TerrainChunk* chunk = terrain.GetNextChunk(chunkCursor.X, chunkCursor.Y, false);
        if (!chunk)
            return;
        chunkCursor = chunk->Coords;
        while (budget >= 1.0f)
        {
            // A chunk that is passed over still costs budget, so the loop comes to an end even
            // when no chunk is ready.
            if (chunk->State <= lastUnreadyState)
                budget -= UnreadyChunkCost;
            else
            {
                // Both loops run on the saved cursor and set no start value, which is what lets
                // them resume: after a return at column (3, 7), the next update begins at (3, 7).
                for (; columnCursor.X < 16; ++columnCursor.X)
                {
                    for (; columnCursor.Y < 16; ++columnCursor.Y)
                    {
                        if (budget < 1.0f)
                            return;
                        budget -= 1.0f;
                        VisitColumn(*chunk, columnCursor.X, columnCursor.Y);
                    }
                    // Reset after the row and not before it, or a resumed row would start over and
                    // visit its first columns twice.
                    columnCursor.Y = 0;
                }
                columnCursor.X = 0;
            }
            // Raised when the walk is done with a chunk, including one skipped as unready, but not
            // when the budget runs out midway.
            ChunkPolled.Raise(*chunk);
            bool wrapped = false;
            TerrainChunk* next = terrain.GetNextChunk(chunk->Coords.X, chunk->Coords.Y, true, wrapped);
            if (!next)
                return;
            // Counted before the next chunk is visited, so all its cells already get the new pass
            // number.
            if (wrapped)
                ++pollPass;
            chunkCursor = next->Coords;
            chunk = next;
        }
    }

    void BlockPollSubsystem::VisitColumn(TerrainChunk& chunk, int cx, int cz)
    {
        // A column's cells lie one after the other from the bottom up, and its top height (a byte) lies
        // within it: the walk reads them in place, and most of them, whose content has no handler, with
        // a look at one byte (a pass visits every cell under the tops of the loaded terrain).
        int top = ColumnValue::TopHeight(chunk.ReadColumnLocal(cx, cz));
        const int* column = chunk.Cells.data() + TerrainChunk::CellIndex(cx, 0, cz);
        const unsigned char* polled = polledContents.data();
        const std::size_t contents = polledContents.size();
        for (int y = 0; y <= top; ++y)
        {
            int value = column[y];
            auto content = static_cast<std::size_t>(CellValue::Content(value));
            // The range test comes first, since a stored content beyond the block table has no
            // flag to read.
            if (content >= contents || polled[content] == 0)
                continue;
            // Every handler gets the value read before the first one ran, even if that one changed
            // the cell. The chunk's origin is two-dimensional, its Y being the world's Z: with
            // origin (32, -16), local column (3, 5) is polled at x 35, z -11.
            for (PollableBlockBehaviourSubsystem* handler : pollableByContent[content])
                handler->OnPoll(value, chunk.Origin.X + cx, y, chunk.Origin.Y + cz, pollPass);
        }
    }
} // namespace Game
