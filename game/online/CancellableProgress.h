#pragma once

#include "engine/core/Exceptions.h"
#include "game/shell/CancellationHandle.h"

#include <atomic>
#include <exception>

namespace Game
{
    // A transfer that stopped because its requester cancelled it.
    class OperationCancelledException : public Engine::Exception
    {
    public:
        OperationCancelledException() : Engine::Exception("The transfer was cancelled.") {}
    };

    // Whether the error is a transfer the player cancelled, which failed at nothing.
    inline bool IsCancellation(const std::exception_ptr& error)
    {
        try
        {
            if (error)
                std::rethrow_exception(error);
        }
        catch (const OperationCancelledException&)
        {
            return true;
        }
        catch (...)
        {
        }
        return false;
    }

    // What a long transfer reports to, and what its requester cancels it through: the units done so
    // far and in all (bytes, here), written by the transfer's thread and read by the screens.
    class CancellableProgress
    {
    public:
        CancellableProgress() { Cancellation.Reset(); }

        float Completed() const { return completed.load(std::memory_order_relaxed); }
        void Completed(float value) { completed.store(value, std::memory_order_relaxed); }
        float Total() const { return total.load(std::memory_order_relaxed); }
        void Total(float value) { total.store(value, std::memory_order_relaxed); }
        const CancellationToken& Token() const { return Cancellation.Token(); }

        CancellationHandle Cancellation;

    private:
        std::atomic<float> completed{0.0f};
        std::atomic<float> total{0.0f};
    };
} // namespace Game
