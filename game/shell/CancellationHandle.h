#pragma once

#include "engine/core/Event.h"

#include <atomic>
#include <memory>

namespace Game
{
    // What background work polls to learn that it should stop.
    class CancellationToken
    {
    public:
        CancellationToken() = default;
        explicit CancellationToken(std::shared_ptr<const std::atomic<bool>> flag) : flag(std::move(flag)) {}
        bool IsCancellationRequested() const { return flag && flag->load(std::memory_order_relaxed); }

    private:
        std::shared_ptr<const std::atomic<bool>> flag;
    };

    // Lets a running background operation be cancelled and tells listeners when that happens.
    // Cancel may run on the main thread while background work polls the token.
    class CancellationHandle
    {
    public:
        CancellationHandle() = default;

        // Raised by Cancel when it has listeners.
        Engine::Event<> Cancelled;

        // A new source; the token taken from it is the one background work polls from now on.
        void Reset();
        // Cancels the current source (after Reset), then raises Cancelled.
        void Cancel();
        const CancellationToken& Token() const { return token; }

    private:
        std::shared_ptr<std::atomic<bool>> source;
        CancellationToken token;
    };
} // namespace Game
