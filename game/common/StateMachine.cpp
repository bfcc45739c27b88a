/*
 * Switches between named states and runs the current one's actions. TransitionTo looks up the
 * target, runs the old state's leave action, swaps the pointers, then runs the new state's enter
 * action. Update calls a cached copy of the current update action, and the updating count and
 * stale flag keep that copy from being replaced while it runs.
 */
#include "game/common/StateMachine.h"

#include "engine/core/Exceptions.h"

namespace Game
{
    namespace
    {
        // The name getters return references, so "no state" needs a string that outlives the call.
        const std::string EmptyName;
    }

    void StateMachine::AddState(const std::string& name, std::function<void()> enter, std::function<void()> update,
                                std::function<void()> leave)
    {
        if (name.empty())
            throw Engine::Exception("State name must not be empty.");
        if (states.count(name) != 0)
            throw Engine::ArgumentException("A state with the same name has already been added: " + name);
        states.emplace(
            name, std::make_unique<StateMachineState>(name, std::move(enter), std::move(update), std::move(leave)));
    }

    StateMachineState* StateMachine::FindState(const std::string& name)
    {
        if (name.empty())
            return nullptr;
        auto it = states.find(name);
        if (it == states.end())
            throw Engine::InvalidOperationException("State machine has no state named " + name);
        return it->second.get();
    }

    void StateMachine::TransitionTo(const std::string& name)
    {
        // The current state again (the idle state asked for in every update, say): nothing to look up.
        if (current != nullptr && current->Name == name)
            return;
        // Looked up before anything changes, so an unknown name throws with the current state
        // still in place and its leave action not run.
        StateMachineState* next = FindState(name);
        if (next == current)
            return;
        if (current != nullptr && current->Leave)
            current->Leave();
        previous = current;
        current = next;
        currentConstant = nullptr;
        // Assigning currentUpdate now would destroy the function that is still executing.
        if (updating > 0)
            updateStale = true;
        else
            currentUpdate = current != nullptr ? current->Update : nullptr;
        // Runs last, so the action already sees the new current and previous states and may itself
        // start another transition.
        if (current != nullptr && current->Enter)
            current->Enter();
    }

    void StateMachine::TransitionTo(const char* name)
    {
        // Compares addresses, not text; equal text at another address takes the slower path below,
        // with the same outcome.
        if (current != nullptr && name == currentConstant)
            return;
        TransitionTo(std::string(name));
        // Unless the state's enter action went on to another state.
        if (current != nullptr && current->Name == name)
            currentConstant = name;
    }

    void StateMachine::Update()
    {
        // Called again from inside an action after a transition: the new state's own action.
        if (updateStale)
        {
            if (current != nullptr && current->Update)
                current->Update();
            return;
        }
        if (!currentUpdate)
            return;
        struct Running
        {
            StateMachine& machine;
            explicit Running(StateMachine& m) : machine(m) { ++machine.updating; }
            // Also runs when the action throws, so the count stays balanced. Only the outermost
            // call refreshes the copy: if A's update moves to B, B's enter action runs at once,
            // A's update finishes, and then B's update is cached for the next call.
            ~Running()
            {
                if (--machine.updating == 0 && machine.updateStale)
                {
                    machine.updateStale = false;
                    machine.currentUpdate = machine.current != nullptr ? machine.current->Update : nullptr;
                }
            }
        } running(*this);
        currentUpdate();
    }

    const std::string& StateMachine::CurrentStateName() const
    {
        return current != nullptr ? current->Name : EmptyName;
    }

    const std::string& StateMachine::PreviousStateName() const
    {
        return previous != nullptr ? previous->Name : EmptyName;
    }
} // namespace Game
