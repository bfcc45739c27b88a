#pragma once

#include <functional>
#include <string>

namespace Game
{
    // The game's start-up work as a tree of named tasks, worked off a little per frame so that the
    // loading screen keeps drawing. A task may add tasks; they become its children and run before
    // its later siblings (depth first, in the order added). Main thread only.
    class FrameTaskQueue
    {
    public:
        // Seconds of real time one Run may spend; checked after each task.
        static constexpr double FrameBudget = 0.05;
        // Tasks that take longer are reported.
        static constexpr double SlowTaskDuration = 3.0;

        // Shows a failed task's full message to the player and later calls the answer with true when
        // further failures shall only be logged (set by the dialogs). While it waits for the answer
        // the queue runs nothing. Without one, failures are only logged.
        using FailurePresenter =
            std::function<void(const std::string& message, std::function<void(bool ignoreLater)> answer)>;
        static inline FailurePresenter FailureDialog;

        // Appends a task as the last child of the task being worked on (the root before the first
        // Run). Invalid-operation error once every task has run.
        static void Add(std::string name, std::function<void()> action);
        // Works tasks off for about FrameBudget; true while tasks remain. A failing task is logged,
        // shown and not retried; the work goes on with the next task once the player has answered. A
        // task that takes longer than SlowTaskDuration is reported.
        static bool Run();
        // Starts a new, empty tree (a restarted start-up, tests).
        static void Reset();
    };
} // namespace Game
