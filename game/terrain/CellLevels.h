#pragma once

#include <memory>
#include <optional>

#include "engine/math/Point3.h"

namespace Game
{
    // Levels of single cells that the world keeps on its main thread and the mesher reads while it
    // builds chunk geometry on the terrain updater's thread: the readings of the thermometers, which
    // the column gauge shows. A keeper attaches itself; until then there are no levels. Each call takes
    // a lock, so the keeper writes a level before it asks for the cell's chunk to be meshed again.
    class CellLevels
    {
    public:
        CellLevels();
        ~CellLevels();
        CellLevels(const CellLevels&) = delete;
        CellLevels& operator=(const CellLevels&) = delete;

        // A keeper takes charge; detaching forgets every level.
        void Attach();
        void Detach();
        bool IsAttached() const;

        // Ignored while no keeper is attached.
        void Set(const Engine::Point3& cell, int level);
        void Erase(const Engine::Point3& cell);
        // None while no keeper is attached; 0 for a cell the keeper has no level of.
        std::optional<int> Get(const Engine::Point3& cell) const;

    private:
        struct State;
        std::unique_ptr<State> state;
    };
} // namespace Game
