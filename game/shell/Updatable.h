#pragma once

#include <cstddef>

namespace Game
{
    // A component or subsystem that takes part in the per-frame update: lower orders run earlier.
    class Updatable
    {
    public:
        virtual ~Updatable() = default;
        virtual int UpdateOrder() const = 0;
        virtual void Update(float dt) = 0;
    };

    // Asks for the first two cache lines of an updatable a few places ahead in an update pass: the
    // objects of a pass lie apart in memory, and each one's update would otherwise begin by waiting
    // for them.
    inline void PrefetchUpdatable(const Updatable* updatable)
    {
        const char* at = reinterpret_cast<const char*>(updatable);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
    }

    // How many places ahead a pass asks for an updatable.
    constexpr std::size_t UpdatablePrefetchDistance = 8;
}
