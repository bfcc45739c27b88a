#pragma once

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
}
