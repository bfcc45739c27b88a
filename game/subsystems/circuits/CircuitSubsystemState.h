#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"

namespace Game
{
    struct CellFaceHash
    {
        std::size_t operator()(const CellFace& f) const noexcept { return static_cast<std::size_t>(f.GetHashCode()); }
    };

    struct Point3Hash
    {
        std::size_t operator()(const Engine::Point3& p) const noexcept
        {
            return static_cast<std::size_t>(p.GetHashCode());
        }
    };

    // A set of elements that keeps the order in which they joined it. Elements are held with the
    // serial number they had when queued, so an element removed since and a new one that happens to
    // live at the same address are never confused.
    class CircuitStepSet
    {
    public:
        void Add(CircuitElement* element, std::uint64_t serial)
        {
            if (members.insert(serial).second)
                order.emplace_back(element, serial);
        }
        void Clear()
        {
            members.clear();
            order.clear();
        }
        const std::vector<std::pair<CircuitElement*, std::uint64_t>>& Order() const { return order; }

    private:
        std::unordered_set<std::uint64_t> members;
        std::vector<std::pair<CircuitElement*, std::uint64_t>> order;
    };

    // A map from cells that remembers the order in which its keys were first added.
    template <class T>
    class CircuitCellQueue
    {
    public:
        T& operator[](const Engine::Point3& p)
        {
            auto [it, added] = index.try_emplace(p, entries.size());
            if (added)
                entries.emplace_back(p, T{});
            return entries[it->second].second;
        }
        bool Contains(const Engine::Point3& p) const { return index.count(p) != 0; }
        void Clear()
        {
            index.clear();
            entries.clear();
        }
        bool Empty() const { return entries.empty(); }
        const std::vector<std::pair<Engine::Point3, T>>& Entries() const { return entries; }

    private:
        std::unordered_map<Engine::Point3, std::size_t, Point3Hash> index;
        std::vector<std::pair<Engine::Point3, T>> entries;
    };

    class CircuitSubsystem::State
    {
    public:
        struct LiveElement
        {
            std::unique_ptr<CircuitElement> Element;
            std::uint64_t Serial = 0;
        };

        std::map<std::tuple<int, int, int>, float> StoredElementValues;
        std::unordered_map<CircuitElement*, LiveElement> Elements;
        std::unordered_map<CellFace, CircuitElement*, CellFaceHash> ElementsByCellFace;
        CircuitCellQueue<bool> PendingCells;
        // Made during one ProcessCellChanges; added in this order.
        std::vector<std::pair<Engine::Point3, std::unique_ptr<CircuitElement>>> ElementsToAdd;
        std::vector<CircuitElement*> ElementsToRemove;
        std::unordered_set<CircuitElement*> ElementsToRemoveSet;
        CircuitCellQueue<bool> WireCells;
        std::vector<std::unique_ptr<CircuitStepSet>> StepSetPool;
        std::unordered_map<int, std::unique_ptr<CircuitStepSet>> StepSets;
        CircuitStepSet* NextStepSet = nullptr;
        std::vector<CircuitPath> PathBuffer;
        std::unordered_set<CellFace, CellFaceHash> WireVisited;
        std::unordered_set<CellFace, CellFaceHash> WireGroup;
        float TimeRemainder = 0.0f;
        int FrameStartStep = 0;
        int CurrentStep = 0;
        std::uint64_t NextSerial = 1;
    };
}
