#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Game
{
    // One named state of a StateMachine with its three optional actions.
    class StateMachineState
    {
    public:
        StateMachineState(std::string name, std::function<void()> enter, std::function<void()> update,
                          std::function<void()> leave)
            : Name(std::move(name)), Enter(std::move(enter)), Update(std::move(update)), Leave(std::move(leave))
        {
        }

        std::string Name;
        std::function<void()> Enter;
        std::function<void()> Update;
        std::function<void()> Leave;
    };

    // Named states with enter, update and leave actions. A transition to the current state does
    // nothing; an empty name means "no state". Names are compared case-sensitively. A name that was
    // never added is an InvalidOperationException; adding a name twice is an ArgumentException.
    class StateMachine
    {
    public:
        StateMachine() = default;
        StateMachine(const StateMachine&) = delete;
        StateMachine& operator=(const StateMachine&) = delete;

        void AddState(const std::string& name, std::function<void()> enter = nullptr,
                      std::function<void()> update = nullptr, std::function<void()> leave = nullptr);
        void TransitionTo(const std::string& name);
        // The same for a name the caller keeps for good (a constant): asked again with the same
        // pointer while its state is current, it returns at once. Behaviours ask for their current
        // state in every update, and the state's own name lies apart from the machine in memory.
        void TransitionTo(const char* name);
        void Update();

        // The state of that name, or null for an empty name.
        StateMachineState* FindState(const std::string& name);

        // The name of the current / previous state, empty when there is none.
        const std::string& CurrentStateName() const;
        const std::string& PreviousStateName() const;

        StateMachineState* CurrentState() const { return current; }
        StateMachineState* PreviousState() const { return previous; }

    private:
        std::unordered_map<std::string, std::unique_ptr<StateMachineState>> states;
        StateMachineState* current = nullptr;
        StateMachineState* previous = nullptr;
        // The constant the current state was last asked for by, or null.
        const char* currentConstant = nullptr;
        // A copy of the current state's update action, kept beside the machine: machines update
        // every frame, and the states live apart from them in memory. While it runs, a transition
        // only marks it stale, and it is replaced once it has returned.
        std::function<void()> currentUpdate;
        int updating = 0;
        bool updateStale = false;
    };
} // namespace Game
