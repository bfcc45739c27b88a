/*
 * Hands actions from other threads to the main thread through a locked queue. Initialize must come
 * first, as it records which thread is the main one. Dispatch then runs an action directly or
 * queues it, and BeforeFrame takes the whole queue at once and runs it in order.
 */
#include "engine/platform/Dispatcher.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"

namespace Engine
{
    namespace
    {
        struct DispatchRecord
        {
            std::function<void()> Action;
            // Set only when a caller waits. Shared ownership keeps the promise alive while
            // set_value runs, even if the woken caller has already returned.
            std::shared_ptr<std::promise<void>> Done;
        };

        std::atomic<bool> hasMainThread{false};
        std::thread::id mainThreadId;
        std::mutex queueLock;
        std::vector<DispatchRecord> queue;
        std::vector<DispatchRecord> runList;

        void RequireMainThread()
        {
            // The acquire pairs with the release in Initialize: whoever sees true also sees the
            // thread id stored before it.
            if (!hasMainThread.load(std::memory_order_acquire))
                throw InvalidOperationException("Dispatcher is not initialized.");
        }
    }

    std::thread::id Dispatcher::MainThreadId()
    {
        RequireMainThread();
        return mainThreadId;
    }

    void Dispatcher::Initialize()
    {
        std::lock_guard lock(queueLock);
        mainThreadId = std::this_thread::get_id();
        hasMainThread.store(true, std::memory_order_release);
    }

    void Dispatcher::Dispatch(std::function<void()> action, bool waitUntilExecuted)
    {
        RequireMainThread();
        std::thread::id main;
        {
            std::lock_guard lock(queueLock);
            main = mainThreadId;
        }
        if (std::this_thread::get_id() == main)
        {
            // An exception from a direct call reaches the caller, whereas a queued action's
            // exception is only logged.
            action();
            return;
        }
        if (waitUntilExecuted)
        {
            auto done = std::make_shared<std::promise<void>>();
            std::future<void> finished = done->get_future();
            {
                std::lock_guard lock(queueLock);
                queue.push_back({std::move(action), done});
            }
            // The wait happens outside the lock; holding it would keep BeforeFrame from ever
            // taking the queue.
            finished.wait();
            return;
        }
        std::lock_guard lock(queueLock);
        queue.push_back({std::move(action), nullptr});
    }

    void Dispatcher::BeforeFrame()
    {
        runList.clear();
        {
            std::lock_guard lock(queueLock);
            // Swapping lets the actions run without the lock, so other threads can queue more
            // meanwhile; those run next frame.
            runList.swap(queue);
        }
        for (DispatchRecord& record : runList)
        {
            try
            {
                record.Action();
            }
            catch (...)
            {
                Log::Error("Dispatched action failed: {0}", std::current_exception());
            }
            // Reached after a failure too, so a failing action still releases its waiting caller.
            if (record.Done)
                record.Done->set_value();
        }
    }

    void Dispatcher::AfterFrame()
    {
    }
}
