#include <memory>
#include <typeinfo>

#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystemState.h"
#include "game/subsystems/circuits/WireElement.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    bool CircuitSubsystem::IsWireElement(const CircuitElement& element)
    {
        // The wire element is final: its type alone answers, without a cast's search.
        return typeid(element) == typeid(WireElement);
    }

    void CircuitSubsystem::RemoveWireElements()
    {
        for (const auto& [p, unused] : state->WireCells.Entries())
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        for (int face = 0; face < 6; ++face)
                        {
                            // Removing a domain frees all its faces at once, so it goes only once.
                            CircuitElement* element = GetElement(p.X + dx, p.Y + dy, p.Z + dz, face);
                            if (element && IsWireElement(*element))
                                RemoveElement(*element);
                        }
    }

    void CircuitSubsystem::CreateWireElements()
    {
        State& s = *state;
        if (s.WireCells.Empty())
            return;
        // Cleared once per rebuild, so that no face joins two domains.
        s.WireVisited.clear();
        std::vector<CellFace> group;
        for (const auto& [p, unused] : s.WireCells.Entries())
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        for (int face = 0; face < 6; ++face)
                        {
                            group.clear();
                            FindWireDomain(CellFace(p.X + dx, p.Y + dy, p.Z + dz, face), group);
                            if (!group.empty())
                                AddElement(std::make_unique<WireElement>(*this, group));
                        }
    }

    void CircuitSubsystem::FindWireDomain(const CellFace& start, std::vector<CellFace>& group)
    {
        State& s = *state;
        if (!WorldCells)
            return;
        std::vector<CellFace>& stack = s.WireStack;
        stack.assign(1, start);
        while (!stack.empty())
        {
            const CellFace cf = stack.back();
            stack.pop_back();
            if (s.WireVisited.count(cf))
                continue;
            // A domain ends at a chunk that is absent or whose cells the circuits have not been told of
            // yet; its cells are queued when they arrive, and the domain grows then.
            const TerrainChunk* chunk = WorldCells->ChunkAtCell(cf.X, cf.Z);
            if (!chunk || !chunk->AreBehavioursNotified)
                continue;
            const int value = WorldCells->ReadCell(cf.X, cf.Y, cf.Z);
            const WireBlockInterface* wire = s.InterfacesOf(value).Wire;
            if (!wire)
                continue;
            const int mask = wire->GetConnectedWireFaces(value, cf.Face);
            for (int i = 0; i < 6; ++i)
            {
                if ((mask & (1 << i)) == 0)
                    continue;
                const CellFace f(cf.X, cf.Y, cf.Z, i);
                // A face belongs to one element only: one visited already, or still held by a domain
                // that this rebuild did not take down, stays where it is.
                if (!s.WireVisited.insert(f).second || s.ElementsByCellFace.count(f))
                    continue;
                group.push_back(f);
                s.PathBuffer.clear();
                FindPaths(f.X, f.Y, f.Z, i, s.PathBuffer);
                for (const CircuitPath& p : s.PathBuffer)
                {
                    const CellFace next(f.X + p.DX, f.Y + p.DY, f.Z + p.DZ, p.NeighborFace);
                    if (!s.WireVisited.count(next))
                        stack.push_back(next);
                }
            }
        }
    }
} // namespace Game
