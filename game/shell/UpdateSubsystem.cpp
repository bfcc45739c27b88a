/*
 * Drives the updatable subsystems and components of a world. Additions and removals go into a
 * queue; each pass steps the clock, applies the queue, refreshes the update orders, sorts again if
 * something changed, and then calls the objects in turn. Because only the start of a pass alters
 * the sorted list, an object's update may add or remove others freely. Load must come first, as it
 * finds the clock and sets the pass count to 1.
 */
#include "game/shell/UpdateSubsystem.h"

#include <algorithm>
#include <cstdint>

#include "entity/Component.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"

namespace Game
{
    const UpdateOrderComparer UpdateOrderComparer::Default;

    int UpdateOrderComparer::Compare(const Updatable& a, const Updatable& b) const
    {
        int orderA = a.UpdateOrder();
        int orderB = b.UpdateOrder();
        // Compared rather than subtracted, so that extreme orders cannot overflow.
        if (orderA != orderB)
            return orderA < orderB ? -1 : 1;
        // An object's address is its identity for as long as it lives.
        auto idA = reinterpret_cast<std::uintptr_t>(&a);
        // The tie-break matters because the sort's input comes from an unordered map: without it,
        // objects of equal order could change places whenever the list is rebuilt.
        auto idB = reinterpret_cast<std::uintptr_t>(&b);
        return idA < idB ? -1 : idA > idB ? 1 : 0;
    }

    void UpdateSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        // These calls only queue, so Count stays 0 until the first pass applies them.
        for (const auto& subsystem : Container()->Subsystems())
            if (auto* updatable = dynamic_cast<Updatable*>(subsystem.get()))
                AddUpdatable(updatable);
        passCount = 1;
    }

    void UpdateSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        for (const auto& component : entity.Components())
            if (auto* updatable = dynamic_cast<Updatable*>(component.get()))
                AddUpdatable(updatable);
    }

    void UpdateSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        for (const auto& component : entity.Components())
            if (auto* updatable = dynamic_cast<Updatable*>(component.get()))
                RemoveUpdatable(updatable);
    }

    void UpdateSubsystem::AddUpdatable(Updatable* updatable)
    {
        Queue(updatable, true);
    }

    void UpdateSubsystem::RemoveUpdatable(Updatable* updatable)
    {
        Queue(updatable, false);
    }

    void UpdateSubsystem::Queue(Updatable* updatable, bool add)
    {
        // Each object has at most one entry. A repeated request overwrites the flag in place and
        // keeps the first request's position: add followed by remove leaves a single removal.
        auto [it, added] = pendingIndex.emplace(updatable, pending.size());
        if (added)
            pending.emplace_back(updatable, add);
        else
            pending[it->second].second = add;
    }

    void UpdateSubsystem::ApplyPending(bool& changed)
    {
        // Taken out first: an UpdateOrder getter may queue more, which waits for the next pass.
        std::vector<std::pair<Updatable*, bool>> changes;
        // The index holds positions in the queue, so both must be emptied together.
        changes.swap(pending);
        pendingIndex.clear();
        for (const auto& [updatable, add] : changes)
        {
            // Adding calls into the object, which must therefore still be alive. Removing uses
            // only its address, so the object may already be destroyed, and removing one that was
            // never registered does nothing.
            if (add)
                registered[updatable] = updatable->UpdateOrder();
            else
                registered.erase(updatable);
            changed = true;
        }
    }

    void UpdateSubsystem::Update()
    {
        // The count is read again before every pass, so a change made during a pass already
        // affects this frame.
        for (int pass = 0; pass < passCount; ++pass)
        {
            // Runs before the queue is applied, so objects queued by the clock's step join this
            // same pass.
            gameClock->Update();
            bool changed = false;
            ApplyPending(changed);
            for (auto& [updatable, order] : registered)
            {
                // Orders may change while an object is registered. Comparing with the stored value
                // means the list is rebuilt only when an order or the registrations changed.
                int current = updatable->UpdateOrder();
                if (current != order)
                {
                    order = current;
                    changed = true;
                }
            }
            if (changed)
            {
                sorted.clear();
                sorted.reserve(registered.size());
                for (const auto& entry : registered)
                    sorted.push_back(entry.first);
                std::sort(sorted.begin(), sorted.end(), UpdateOrderComparer::Default);
            }
            // Read once after the clock's step, so every object in the pass gets the same time
            // step.
            float dt = gameClock->FrameDelta();
            // The list changes only at the start of a pass. An object whose removal was asked for
            // during this pass is skipped for the rest of it: its entity may already be gone.
            for (std::size_t i = 0; i < sorted.size(); ++i)
            {
                Updatable* updatable = sorted[i];
                // With 20 objects, index 3 prefetches index 11, and from index 12 on nothing is
                // left to prefetch.
                if (i + UpdatablePrefetchDistance < sorted.size())
                    PrefetchUpdatable(sorted[i + UpdatablePrefetchDistance]);
                if (!pending.empty())
                {
                    auto it = pendingIndex.find(updatable);
                    // Only a queued removal skips the object. One removed and added again within
                    // the pass has its flag back at true and still runs.
                    if (it != pendingIndex.end() && !pending[it->second].second)
                        continue;
                }
                try
                {
                    updatable->Update(dt);
                }
                catch (...)
                {
                    // One object's failure must not stop the world: the rest still update.
                }
            }
        }
    }
} // namespace Game
