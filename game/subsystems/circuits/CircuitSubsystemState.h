#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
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
    // live at the same address are never confused. The serials (never 0) sit in an open-addressed
    // table that keeps its storage when cleared, so that a running circuit allocates nothing per step.
    class CircuitStepSet
    {
    public:
        void Add(CircuitElement* element, std::uint64_t serial)
        {
            if ((order.size() + 1) * 2 > slots.size())
                Grow();
            if (Insert(serial))
                order.emplace_back(element, serial);
        }
        void Clear()
        {
            if (!order.empty())
                std::fill(slots.begin(), slots.end(), 0);
            order.clear();
        }
        const std::vector<std::pair<CircuitElement*, std::uint64_t>>& Order() const { return order; }

    private:
        bool Insert(std::uint64_t serial)
        {
            const std::size_t mask = slots.size() - 1;
            std::uint64_t h = serial * 0x9E3779B97F4A7C15ull;
            for (std::size_t i = static_cast<std::size_t>(h ^ (h >> 32)) & mask;; i = (i + 1) & mask)
            {
                if (slots[i] == serial)
                    return false;
                if (slots[i] == 0)
                {
                    slots[i] = serial;
                    return true;
                }
            }
        }
        void Grow()
        {
            std::vector<std::uint64_t> old(std::max<std::size_t>(slots.size() * 2, 64), 0);
            old.swap(slots);
            for (std::uint64_t serial : old)
                if (serial != 0)
                    Insert(serial);
        }

        std::vector<std::uint64_t> slots;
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
        // The circuit and wire sides of a cell value's block, looked up once per block object (a
        // block's type never changes, and the block table is checked again on every lookup).
        struct BlockInterfaces
        {
            const BlockType* Block = nullptr;
            const std::type_info* Type = nullptr;
            const CircuitBlockInterface* Circuit = nullptr;
            const WireBlockInterface* Wire = nullptr;
        };
        const BlockInterfaces& InterfacesOf(int value)
        {
            const BlockType* block = BlockRegistry::Block(value);
            BlockInterfaces& entry = Interfaces[static_cast<std::size_t>(value & 0x3FF)];
            if (!block)
                entry = BlockInterfaces{};
            else if (entry.Block != block || *entry.Type != typeid(*block))
                entry = BlockInterfaces{block, &typeid(*block), dynamic_cast<const CircuitBlockInterface*>(block),
                                        dynamic_cast<const WireBlockInterface*>(block)};
            return entry;
        }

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
        std::vector<CellFace> WireStack;
        std::array<BlockInterfaces, 1024> Interfaces{};
        std::unordered_set<CellFace, CellFaceHash> WireVisited;
        std::unordered_set<CellFace, CellFaceHash> WireGroup;
        float TimeRemainder = 0.0f;
        int FrameStartStep = 0;
        int CurrentStep = 0;
        std::uint64_t NextSerial = 1;
        // Whether the element of each serial given so far is still live (serial 0 never is).
        std::vector<bool> LiveSerials = {false};
    };
}
