#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "engine/math/Vector3.h"

namespace Game
{
    class Terrain;

    // Turns cell light levels 0..15 into brightness factors for drawing: one table by level, one by
    // face and level, and a directional shade for any surface normal. The tables follow the player's
    // brightness setting; they are rebuilt in place on the main thread while the terrain worker reads
    // them, so every entry is a relaxed atomic (a reader sees either the old or the new value).
    class LightingTables
    {
    public:
        static constexpr float Ambient = 0.5f;
        static inline const Engine::Vector3 FirstLightDirection{0.12f, 0.25f, 0.34f};
        static inline const Engine::Vector3 SecondLightDirection{-0.12f, 0.25f, -0.34f};

        // Brightness of light levels 0..15.
        static inline std::array<std::atomic<float>, 16> LightIntensityByLightValue{};
        // Entry 16 x face + level: the brightness of a level on a cube face 0..5.
        static inline std::array<std::atomic<float>, 96> LightIntensityByLightValueAndFace{};

        static float LightIntensity(int level) { return LightIntensityByLightValue[level].load(std::memory_order_relaxed); }
        static float FaceLightBrightness(int index)
        {
            return LightIntensityByLightValueAndFace[index].load(std::memory_order_relaxed);
        }

        // Subscribes (once per process) to brightness changes and fills the tables. Reads the
        // brightness setting, so the settings come first.
        static void Initialize();
        // Ambient plus the two directional terms.
        static float CalculateLighting(const Engine::Vector3& normal);
        // The brightness at a point, interpolated from the light of the eight nearest cell centres;
        // no value above or below the world or where a chunk involved is missing or not yet lit.
        static std::optional<float> CalculateSmoothLight(const Terrain& terrain, const Engine::Vector3& position);

    private:
        static void Build();
    };
}
