#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Game
{
    class TerrainSubsystem;

    // What the particle systems that fly through the terrain share: the light they are lit by, taken
    // once where they start, and the cell tests of their rays.
    namespace TerrainParticles
    {
        // The brightness of the brightest of the six cells beside the one holding position (the cell
        // itself is not read); full brightness without a terrain.
        float StartingBrightness(const TerrainSubsystem* terrain, const Engine::Vector3& position);
        // color's red, green and blue times brightness, with the given alpha.
        Engine::Color LitColor(Engine::Color color, float brightness, std::uint8_t alpha);

        // Ray tests: every collidable cell, or the collidable cells but foliage (debris falls through
        // leaves). Made once, so that a step allocates nothing.
        const std::function<bool(int, float)>& CollidablePredicate();
        const std::function<bool(int, float)>& DebrisPredicate();
    }
} // namespace Game
