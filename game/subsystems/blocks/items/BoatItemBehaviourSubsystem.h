#pragma once

#include <array>
#include <optional>

#include "engine/math/Vector3.h"

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class Fluid18BehaviourSubsystem;

    // The handler of the boat item: used on water (from above, from its side or from within while
    // swimming) it sets a boat on the water's surface; used on the top of the ground at a shore, with
    // the water a hull's length ahead at the ground's height or a cell below, on that water; used on
    // other ground, there (where it rests and cannot be rowed). It is turned the way the player looks
    // and moved out along the look until its whole hull is clear of the shore, and the item is used
    // up. Where no room is found within a few cells, it says so.
    class BoatItemBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::Boat;
        static constexpr const char* TemplateName = "Boat";
        static constexpr const char* PlaceSound = "Audio/Splashes/BodySplash";
        static constexpr const char* NoRoomText = "There is no room for the boat here";
        // The hull the boat's model draws, and how far the boat may be moved out to clear it.
        static constexpr float HullLength = 2.0f;
        static constexpr float HullWidth = 1.0f;
        static constexpr float MaxShift = 3.0f;

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        // False when the ray meets neither water nor the top face of the ground, so that another
        // handler may act.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

        // The hull at the point (the middle of its bottom), its bow turned to the yaw, meets nothing
        // solid and lies in loaded chunks; set on water, it lies over water all along.
        bool Fits(const Engine::Vector3& point, float yaw, bool onWater) const;

    private:
        // The height of the water's surface over the cell, when the cell holds water.
        std::optional<float> WaterSurfaceAt(int x, int y, int z) const;

        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
        Fluid18BehaviourSubsystem* water = nullptr;
    };
} // namespace Game
