#pragma once

#include <array>

#include "engine/math/Vector3.h"

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;

    // The handler of the boat item: used on the top of water or of the ground, it sets a boat there,
    // turned the way the player looks and moved out along the look until its whole hull is clear of
    // the shore, and the item is used up. Where no room is found within a few cells, it says so.
    class BoatItemBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = 520;
        static constexpr const char* TemplateName = "Boat";
        static constexpr const char* PlaceSound = "Audio/Splashes/BodySplash";
        static constexpr const char* NoRoomText = "There is no room for the boat here";
        // The hull the boat's model draws, and how far the boat may be moved out to clear it.
        static constexpr float HullLength = 2.0f;
        static constexpr float HullWidth = 1.0f;
        static constexpr float MaxShift = 3.0f;

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        // False when the ray meets no top face of water or ground, so that another handler may act.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

        // The hull at the point (the middle of its bottom), its bow turned to the yaw, meets nothing
        // solid and lies in loaded chunks.
        bool Fits(const Engine::Vector3& point, float yaw) const;

    private:
        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
    };
} // namespace Game
