#pragma once

#include <condition_variable>
#include <mutex>

namespace Engine
{
    // An event that threads wait on: an auto-reset handle lets one waiter through per Set and resets
    // itself; a manual-reset handle stays set until Reset.
    class WaitHandle
    {
    public:
        WaitHandle(bool autoReset, bool initialState) : autoReset(autoReset), state(initialState) {}
        WaitHandle(const WaitHandle&) = delete;
        WaitHandle& operator=(const WaitHandle&) = delete;

        void Set()
        {
            {
                std::lock_guard lock(mutex);
                state = true;
            }
            if (autoReset)
                condition.notify_one();
            else
                condition.notify_all();
        }
        void Reset()
        {
            std::lock_guard lock(mutex);
            state = false;
        }
        void Wait()
        {
            std::unique_lock lock(mutex);
            condition.wait(lock, [this] { return state; });
            if (autoReset)
                state = false;
        }
        // Takes the handle only when it is set now.
        bool TryWait()
        {
            std::lock_guard lock(mutex);
            if (!state)
                return false;
            if (autoReset)
                state = false;
            return true;
        }

        // An auto-reset handle serves as a lock that any thread may give back; these three make it
        // usable with std::lock_guard and std::unique_lock, so that an exception never leaves it taken.
        void lock() { Wait(); }
        void unlock() { Set(); }
        bool try_lock() { return TryWait(); }

    private:
        std::mutex mutex;
        std::condition_variable condition;
        bool autoReset;
        bool state;
    };
}
