#include "game/shell/FrameTaskQueue.h"

#include <list>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "game/online/DiagnosticsReport.h"
#include "game/shell/ExceptionReporter.h"

#include <cstdio>

namespace Game
{
    namespace
    {
        struct FrameTask
        {
            FrameTask* Parent = nullptr;
            std::string Name;
            std::function<void()> Action;
            std::list<std::unique_ptr<FrameTask>> Children;
        };

        struct Queue
        {
            std::unique_ptr<FrameTask> Root = std::make_unique<FrameTask>();
            FrameTask* Current = Root.get();
            // While a failure waits for the player's answer.
            bool Paused = false;
            bool FailuresIgnored = false;
        };

        Queue& TaskQueue()
        {
            static Queue queue;
            return queue;
        }

        // A task that is slow but works is only reported: a new exception without a message goes
        // with the report, as nothing failed.
        void ReportSlowTask(const FrameTask& task, double duration)
        {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f", duration);
            std::string text = "Start-up task \"" + task.Name + "\" took " + seconds + " s.";
            Engine::Log::Warning(text);
            Engine::Exception none("");
            DiagnosticsReport::Send(text, &none);
        }

        void RunAction(Queue& queue, FrameTask& task)
        {
            double start = Engine::Time::RealTime();
            try
            {
                if (task.Action)
                    task.Action();
                double duration = Engine::Time::RealTime() - start;
                if (duration > FrameTaskQueue::SlowTaskDuration)
                    ReportSlowTask(task, duration);
            }
            catch (const std::exception& e)
            {
                Engine::Log::Error(std::string("Start-up task \"") + task.Name + "\" failed: " + e.what());
                if (!queue.FailuresIgnored && FrameTaskQueue::FailureDialog)
                {
                    queue.Paused = true;
                    // The answer may come in a later frame; the queue it resumes is the one current
                    // when the failure happened.
                    FrameTaskQueue::FailureDialog(ExceptionReporter::MakeFullErrorMessage(e),
                                                  [&queue](bool ignoreLater)
                                                  {
                                                      if (ignoreLater)
                                                          queue.FailuresIgnored = true;
                                                      queue.Paused = false;
                                                  });
                }
            }
        }
    } // namespace

    void FrameTaskQueue::Add(std::string name, std::function<void()> action)
    {
        Queue& queue = TaskQueue();
        if (!queue.Current)
            throw Engine::InvalidOperationException("All start-up tasks have run.");
        auto task = std::make_unique<FrameTask>();
        task->Parent = queue.Current;
        task->Name = std::move(name);
        task->Action = std::move(action);
        queue.Current->Children.push_back(std::move(task));
    }

    bool FrameTaskQueue::Run()
    {
        Queue& queue = TaskQueue();
        double start = Engine::Time::RealTime();
        while (queue.Current && !queue.Paused)
        {
            FrameTask* task = queue.Current;
            RunAction(queue, *task);
            task->Action = nullptr;
            // Depth first: a node's children (with what they add) run before its next sibling; a
            // finished node leaves its parent, which is then entered again.
            if (!task->Children.empty())
                queue.Current = task->Children.front().get();
            else
            {
                FrameTask* parent = task->Parent;
                if (parent)
                    parent->Children.pop_front();
                queue.Current = parent;
            }
            if (Engine::Time::RealTime() > start + FrameBudget)
                break;
        }
        return queue.Current != nullptr;
    }

    void FrameTaskQueue::Reset()
    {
        TaskQueue() = Queue();
    }
} // namespace Game
