/*
 * Registers named states whose enter, update and leave actions write to a log, then compares that
 * log with the expected order of calls. Control goes from TransitionTo or Update into the machine
 * and back out through the callbacks, some of which call TransitionTo again from inside an action.
 * The current and previous state names are checked beside the log, since a wrong name can hide
 * behind a right order of calls. Each test builds its own machine, so the tests share no state and
 * can run in any order.
 */
#include "game/common/StateMachine.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StateMachineTests
{
    namespace
    {
        // The actions capture this, so a Recorder must stay at one address for as long as the
        // machine may still run them. Moving or copying it after Add would leave the actions
        // writing to the old object.
        struct Recorder
        {
            std::vector<std::string> log;
            void Add(Game::StateMachine& machine, const std::string& name)
            {
                // Each lambda takes its own copy of name, because the reference may be bound to a
                // temporary made from a literal, which is gone once Add returns.
                machine.AddState(
                    name, [this, name] { log.push_back("enter " + name); },
                    [this, name] { log.push_back("update " + name); },
                    [this, name] { log.push_back("leave " + name); });
            }
        };
    } // namespace

    TEST(StateMachine, TransitionsRunLeaveThenEnterAndKeepThePreviousState)
    {
        Game::StateMachine machine;
        Recorder r;
        r.Add(machine, "Idle");
        r.Add(machine, "Walk");
        r.Add(machine, "walk");

        // No state has been entered yet, so Update has no action to run and both the log and the
        // name stay empty.
        machine.Update();
        EXPECT_TRUE(r.log.empty());
        EXPECT_EQ(machine.CurrentStateName(), "");

        machine.TransitionTo("Idle");
        EXPECT_EQ(r.log, (std::vector<std::string>{"enter Idle"}));
        EXPECT_EQ(machine.CurrentStateName(), "Idle");
        EXPECT_EQ(machine.PreviousStateName(), "");

        machine.TransitionTo("Walk");
        machine.Update();
        // The log has not been cleared since the first transition, so "enter Idle" is still at its
        // head. The update line comes from Walk alone, as Idle was left before Update ran.
        EXPECT_EQ(r.log, (std::vector<std::string>{"enter Idle", "leave Idle", "enter Walk", "update Walk"}));
        EXPECT_EQ(machine.PreviousStateName(), "Idle");

        // The current state again: nothing runs, the previous state stays.
        r.log.clear();
        machine.TransitionTo("Walk");
        EXPECT_TRUE(r.log.empty());
        EXPECT_EQ(machine.PreviousStateName(), "Idle");

        // Names are case-sensitive.
        machine.TransitionTo("walk");
        EXPECT_EQ(r.log, (std::vector<std::string>{"leave Walk", "enter walk"}));

        // An empty name leaves no state; a second one does nothing.
        r.log.clear();
        machine.TransitionTo("");
        EXPECT_EQ(r.log, (std::vector<std::string>{"leave walk"}));
        EXPECT_EQ(machine.CurrentStateName(), "");
        EXPECT_EQ(machine.PreviousStateName(), "walk");
        machine.TransitionTo("");
        // The one entry is the "leave walk" of the first empty transition. The previous name must
        // also survive the second one rather than turn into the empty current name.
        EXPECT_EQ(r.log.size(), 1u);
        EXPECT_EQ(machine.PreviousStateName(), "walk");
    }

    // A constant asked for again returns at once only while its state is still the current one: a
    // transition by another name, or by the state's own enter action, ends that.
    TEST(StateMachine, AConstantNameReturnsAtOnceOnlyWhileItsStateIsCurrent)
    {
        // These constants hand the machine the same pointer on every call, while the std::string
        // used further down carries the same characters at another address. The test needs both
        // forms.
        static constexpr const char* Idle = "Idle";
        static constexpr const char* Walk = "Walk";
        static constexpr const char* Hop = "Hop";
        Game::StateMachine machine;
        Recorder r;
        r.Add(machine, Idle);
        r.Add(machine, Walk);
        machine.AddState(Hop, [&] { machine.TransitionTo(Idle); });

        machine.TransitionTo(Idle);
        machine.TransitionTo(Idle);
        // Leaves Idle through a name that is not the constant. If the machine still took the Idle
        // constant for the current state after this, the next line would return early and "leave
        // Walk" and "enter Idle" would be missing.
        machine.TransitionTo(std::string(Walk));
        machine.TransitionTo(Idle);
        EXPECT_EQ(r.log,
                  (std::vector<std::string>{"enter Idle", "leave Idle", "enter Walk", "leave Walk", "enter Idle"}));

        // Hop's enter goes on to Idle: asking for Hop again must hop again.
        r.log.clear();
        machine.TransitionTo(Hop);
        EXPECT_EQ(machine.CurrentStateName(), "Idle");
        machine.TransitionTo(Hop);
        EXPECT_EQ(machine.CurrentStateName(), "Idle");
        // Hop's enter action logs nothing, so one hop shows up as "leave Idle" followed by "enter
        // Idle". Two hops give four entries; a second request cut short would give two.
        EXPECT_EQ(r.log, (std::vector<std::string>{"leave Idle", "enter Idle", "leave Idle", "enter Idle"}));
        machine.TransitionTo(Idle);
        EXPECT_EQ(r.log.size(), 4u);
    }

    TEST(StateMachine, UnknownAndEmptyNamesAreErrors)
    {
        Game::StateMachine machine;
        machine.AddState("A");
        machine.TransitionTo("A");
        try
        {
            machine.TransitionTo("B");
            // Reached only if nothing was thrown. The exception route is used instead of
            // EXPECT_THROW so that the message can be searched for the missing name.
            FAIL() << "no error for an unknown state";
        }
        catch (const Engine::InvalidOperationException& e)
        {
            EXPECT_NE(std::string(e.what()).find("B"), std::string::npos);
        }
        // The failed lookup must come before A is left, or the machine would end up without its
        // current state.
        EXPECT_EQ(machine.CurrentStateName(), "A");
        EXPECT_EQ(machine.FindState(""), nullptr);
        EXPECT_THROW(machine.AddState(""), Engine::Exception);
        EXPECT_THROW(machine.AddState("A"), Engine::ArgumentException);

        // A state with no actions can be entered, updated and left.
        machine.AddState("C");
        machine.TransitionTo("C");
        machine.Update();
        machine.TransitionTo("A");
        EXPECT_EQ(machine.PreviousStateName(), "C");
    }

    TEST(StateMachine, AnActionMayTransition)
    {
        Game::StateMachine machine;
        int landed = 0;
        // The null enter action leaves the transition to the update action, so entering Jump alone
        // does not yet lead to Land.
        machine.AddState("Jump", nullptr, [&] { machine.TransitionTo("Land"); });
        machine.AddState("Land", [&] { ++landed; });
        machine.TransitionTo("Jump");
        machine.Update();
        EXPECT_EQ(machine.CurrentStateName(), "Land");
        EXPECT_EQ(machine.PreviousStateName(), "Jump");
        EXPECT_EQ(landed, 1);
    }

    TEST(StateMachine, AnUpdateThatTransitionsFinishesWithItsOwnStateAndTheNextUpdateRunsTheNewOne)
    {
        Game::StateMachine machine;
        std::vector<std::string> log;
        // The walk text is longer than the in-place buffer of the common string implementations,
        // so it lives on the heap. If a transition destroyed the running action, a memory checker
        // would catch the read of the captured text.
        std::string walk = "walking on after the turn", rest = "resting";
        machine.AddState("Walk", nullptr,
                         [&log, &machine, walk]
                         {
                             machine.TransitionTo("Rest");
                             // Still this action's own captures, though the machine has moved on.
                             log.push_back(walk);
                         });
        machine.AddState("Rest", nullptr,
                         [&log, &machine, rest]
                         {
                             log.push_back(rest);
                             // The size already includes the entry just added, so only the second
                             // entry of the log throws. When the same state is retried the size is
                             // 3 and the action goes on to Walk.
                             if (log.size() == 2)
                                 throw Engine::InvalidOperationException("a failing update");
                             machine.TransitionTo("Walk");
                         });
        machine.TransitionTo("Walk");
        machine.Update();
        EXPECT_THROW(machine.Update(), Engine::InvalidOperationException);
        // A failed update leaves the machine as it was: the next one runs the same state.
        machine.Update();
        machine.Update();
        // Update 1 logs walk and ends in Rest, update 2 logs rest and throws, update 3 logs rest
        // again and moves to Walk, and update 4 logs walk and ends in Rest.
        EXPECT_EQ(log, (std::vector<std::string>{walk, rest, rest, walk}));
        EXPECT_EQ(machine.CurrentStateName(), "Rest");
    }
} // namespace StateMachineTests
