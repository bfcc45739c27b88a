#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"

namespace Game
{
    // A pool of arrays of one element type, sorted into buckets by capacity. It lends arrays out and
    // takes them back, counting the elements lying in the buckets (cached) and lent out (used), and
    // empties itself when the usage ratio used / (used + cached) stays below a minimum for a period
    // (two such rules), checked periodically on the main thread, or when the system is low on memory.
    // Every operation is safe from any thread.
    template <typename T>
    class ArrayCache
    {
    public:
        ArrayCache(std::span<const int> capacities, float firstMinimumUsage, float firstPeriod, float secondMinimumUsage,
                   float secondPeriod)
            : state(std::make_shared<State>())
        {
            State& s = *state;
            std::vector<int> sorted(capacities.begin(), capacities.end());
            std::sort(sorted.begin(), sorted.end());
            for (int capacity : sorted)
                s.Buckets.push_back(Bucket{{}, capacity});
            s.FirstMinimumUsage = firstMinimumUsage;
            s.FirstPeriod = firstPeriod;
            s.SecondMinimumUsage = secondMinimumUsage;
            s.SecondPeriod = secondPeriod;
            s.FirstHighTime = s.SecondHighTime = Engine::Time::RealTime();

            std::weak_ptr<State> weak = state;
            lowMemoryToken = Engine::Window::LowMemory.Add([weak] {
                if (auto s = weak.lock())
                {
                    std::lock_guard lock(s->Mutex);
                    s->Clear();
                }
            });
            // The delayed-execution queue belongs to the main thread; a cache made on another thread
            // starts its checks from there. Without a main thread (tools, tests) no frame loop would
            // run the checks, and the cache is only emptied on request.
            try
            {
                Engine::Dispatcher::Dispatch([weak] { ScheduleTrim(weak, 0.0); });
            }
            catch (const Engine::InvalidOperationException&)
            {
            }
        }

        ~ArrayCache() { Engine::Window::LowMemory.Remove(lowMemoryToken); }
        ArrayCache(const ArrayCache&) = delete;
        ArrayCache& operator=(const ArrayCache&) = delete;

        // An array of the smallest bucket capacity that holds size elements, all default values when
        // clear is set (a fresh array always is); an array of exactly size elements, not counted, when
        // size exceeds every capacity.
        std::vector<T> Rent(int size, bool clear)
        {
            State& s = *state;
            std::unique_lock lock(s.Mutex);
            Bucket* bucket = s.FindBucket(size);
            if (!bucket)
            {
                lock.unlock();
                return std::vector<T>(static_cast<std::size_t>(std::max(size, 0)));
            }
            if (bucket->Free.empty())
            {
                s.Used += bucket->Capacity;
                int capacity = bucket->Capacity;
                lock.unlock();
                return std::vector<T>(static_cast<std::size_t>(capacity));
            }
            std::vector<T> array = std::move(bucket->Free.back());
            bucket->Free.pop_back();
            auto length = static_cast<std::int64_t>(array.size());
            s.Cached -= length;
            s.Used += length;
            lock.unlock();
            if (clear)
                std::fill(array.begin(), array.end(), T{});
            return array;
        }

        // Takes back an array that Rent gave out; one longer than every capacity is dropped.
        void Return(std::vector<T>&& array)
        {
            State& s = *state;
            std::lock_guard lock(s.Mutex);
            Bucket* bucket = s.FindBucket(static_cast<int>(array.size()));
            if (bucket && static_cast<int>(array.size()) == bucket->Capacity)
            {
                auto length = static_cast<std::int64_t>(array.size());
                bucket->Free.push_back(std::move(array));
                s.Cached += length;
                s.Used -= length;
            }
            double now = Engine::Time::RealTime();
            float ratio = s.UsageRatio();
            if (ratio >= s.FirstMinimumUsage)
                s.FirstHighTime = now;
            if (ratio >= s.SecondMinimumUsage)
                s.SecondHighTime = now;
        }

        void Clear()
        {
            std::lock_guard lock(state->Mutex);
            state->Clear();
        }

        // The periodic check: empties the cache when one of the two rules holds.
        void Trim() { TrimState(*state); }

        float UsageRatio() const
        {
            std::lock_guard lock(state->Mutex);
            return state->UsageRatio();
        }
        std::int64_t CachedCount() const
        {
            std::lock_guard lock(state->Mutex);
            return state->Cached;
        }
        std::int64_t UsedCount() const
        {
            std::lock_guard lock(state->Mutex);
            return state->Used;
        }

    private:
        struct Bucket
        {
            std::vector<std::vector<T>> Free;
            int Capacity = 0;
        };

        struct State
        {
            mutable std::mutex Mutex;
            std::vector<Bucket> Buckets;
            std::int64_t Cached = 0;
            std::int64_t Used = 0;
            float FirstMinimumUsage = 0.0f;
            float FirstPeriod = 0.0f;
            double FirstHighTime = 0.0;
            float SecondMinimumUsage = 0.0f;
            float SecondPeriod = 0.0f;
            double SecondHighTime = 0.0;

            Bucket* FindBucket(int size)
            {
                for (Bucket& bucket : Buckets)
                    if (bucket.Capacity >= size)
                        return &bucket;
                return nullptr;
            }
            float UsageRatio() const
            {
                if (Cached < 1)
                    return 1.0f;
                return static_cast<float>(static_cast<double>(Used) / static_cast<double>(Used + Cached));
            }
            void Clear()
            {
                for (Bucket& bucket : Buckets)
                    bucket.Free.clear();
                Cached = 0;
                FirstHighTime = SecondHighTime = Engine::Time::RealTime();
            }
        };

        static void TrimState(State& s)
        {
            std::lock_guard lock(s.Mutex);
            double now = Engine::Time::RealTime();
            float ratio = s.UsageRatio();
            if ((ratio < s.FirstMinimumUsage && now - s.FirstHighTime > s.FirstPeriod) ||
                (ratio < s.SecondMinimumUsage && now - s.SecondHighTime > s.SecondPeriod))
                s.Clear();
        }

        static void ScheduleTrim(std::weak_ptr<State> weak, double time)
        {
            Engine::Time::QueueTimeDelayedExecution(time, [weak] {
                auto s = weak.lock();
                if (!s)
                    return;
                TrimState(*s);
                double interval = std::min(s->FirstPeriod, s->SecondPeriod) / 5.0;
                ScheduleTrim(weak, Engine::Time::RealTime() + interval);
            });
        }

        std::shared_ptr<State> state;
        std::uint64_t lowMemoryToken = 0;
    };
}
