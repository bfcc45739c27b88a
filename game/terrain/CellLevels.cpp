/*
 * Holds a locked table of cell levels shared between the thread that writes them and the one that
 * reads them. The attached flag and the table sit under one mutex, so a reader never sees one
 * changed without the other.
 */
#include "game/terrain/CellLevels.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace Game
{
    namespace
    {
        struct CellHash
        {
            std::size_t operator()(const Engine::Point3& p) const
            {
                return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
            }
        };
    } // namespace

    struct CellLevels::State
    {
        mutable std::mutex lock;
        bool attached = false;
        std::unordered_map<Engine::Point3, int, CellHash> levels;
    };

    CellLevels::CellLevels() : state(std::make_unique<State>()) {}

    // Defined here because the unique_ptr needs the complete State to delete it.
    CellLevels::~CellLevels() = default;

    void CellLevels::Attach()
    {
        std::lock_guard guard(state->lock);
        state->attached = true;
    }

    void CellLevels::Detach()
    {
        std::lock_guard guard(state->lock);
        state->attached = false;
        // Clearing under the same lock means the next keeper starts empty, as Set adds nothing
        // while detached.
        state->levels.clear();
    }

    bool CellLevels::IsAttached() const
    {
        std::lock_guard guard(state->lock);
        return state->attached;
    }

    void CellLevels::Set(const Engine::Point3& cell, int level)
    {
        std::lock_guard guard(state->lock);
        if (state->attached)
            state->levels[cell] = level;
    }

    void CellLevels::Erase(const Engine::Point3& cell)
    {
        std::lock_guard guard(state->lock);
        state->levels.erase(cell);
    }

    std::optional<int> CellLevels::Get(const Engine::Point3& cell) const
    {
        std::lock_guard guard(state->lock);
        if (!state->attached)
            return std::nullopt;
        auto it = state->levels.find(cell);
        // Looks up with find rather than operator[], so reading an unknown cell does not add an
        // entry.
        return it != state->levels.end() ? it->second : 0;
    }
} // namespace Game
