#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine
{
    struct Point3;
}

namespace Game
{
    class MovingBlockSet;
    class MovingBlocksSubsystem;

    // An owner's subscription to the moving sets' collisions and stops, taken back by Unsubscribe
    // (which does nothing when there is none).
    class MovingBlockSetListener
    {
    public:
        void Subscribe(MovingBlocksSubsystem& movingBlocks,
                       std::function<void(MovingBlockSet&, const Engine::Point3&)> collided,
                       std::function<void(MovingBlockSet&)> stopped);
        void Unsubscribe();

    private:
        MovingBlocksSubsystem* subscribed = nullptr;
        std::optional<std::uint64_t> collidedToken;
        std::optional<std::uint64_t> stoppedToken;
    };
} // namespace Game
