#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "entity/Subsystem.h"

namespace Game
{
    class GameClockSubsystem;
    class Updatable;

    // Orders updatable objects: the lower update order first; equal orders by a per-object number
    // that stays the same for the object's life, so that they keep one relative order.
    class UpdateOrderComparer
    {
    public:
        static const UpdateOrderComparer Default;
        int Compare(const Updatable& a, const Updatable& b) const;
        bool operator()(const Updatable* a, const Updatable* b) const { return Compare(*a, *b) < 0; }
    };

    // Runs the per-frame update of a world: every updatable subsystem and component once per pass,
    // in update order, each pass after one step of the game clock and with the time step that the
    // step computed. Registrations and removals wait for the start of the next pass, so objects may
    // come and go from inside an update; an exception thrown by one object's update is dropped and
    // the next object runs. Main thread only.
    class UpdateSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the game clock (required) and registers the container's updatable subsystems.
        void Load(Entities::ValueTree& values) override;
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        // Queued until the next pass; a later request for the same object replaces an earlier one.
        void AddUpdatable(Updatable* updatable);
        void RemoveUpdatable(Updatable* updatable);

        // The passes of one frame.
        void Update();

        // Passes per Update: 0 until Load, then 1; the game clock raises it while it runs fast.
        int32_t PassCount() const { return passCount; }
        void PassCount(int32_t value) { passCount = value; }
        // Registered objects (queued changes not counted).
        int Count() const { return static_cast<int>(registered.size()); }

    private:
        void Queue(Updatable* updatable, bool add);
        void ApplyPending(bool& changed);

        GameClockSubsystem* gameClock = nullptr;
        // Each registered object with the update order it had at the last pass.
        std::unordered_map<Updatable*, int32_t> registered;
        // Queued changes in request order (true: register); the index finds an object's entry.
        std::vector<std::pair<Updatable*, bool>> pending;
        std::unordered_map<Updatable*, std::size_t> pendingIndex;
        std::vector<Updatable*> sorted;
        int32_t passCount = 0;
    };
} // namespace Game
