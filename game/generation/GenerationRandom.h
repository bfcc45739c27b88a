#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/common/GameRandom.h"
#include "game/generation/LegacyRandom.h"

namespace Game
{
    // The draws of the underground steps and their brush libraries over the game's random source
    // (terrains B to D): the vectors have uniformly random directions.
    struct GenerationRandom
    {
        explicit GenerationRandom(int seed) : Source(seed) {}

        int Int(int min, int max) { return Source.Int(min, max); }
        float Float(float min, float max) { return Source.Float(min, max); }
        bool Bool(float probability) { return Source.Bool(probability); }
        // A pool column's offset: length in [0, maxLength).
        Engine::Vector2 PoolOffset(float maxLength, bool /*inDisc*/) { return Source.Vector2(0.0f, maxLength); }
        Engine::Vector2 Vector2(float length) { return Source.Vector2(length); }
        Engine::Vector3 UnitVector3() { return Source.Vector3(1.0f); }
        Engine::Vector3 ForkVector3() { return Source.Vector3(1.0f, 1.0f); }

        GameRandom Source;
    };

    // The same draws over the oldest terrain's source, whose vectors are scaled first draws: only
    // some are redrawn until they fall inside the unit disc or ball.
    struct LegacyGenerationRandom
    {
        explicit LegacyGenerationRandom(int seed) : Source(seed) {}

        int Int(int min, int max) { return Source.Int(min, max); }
        float Float(float min, float max) { return Source.Float(min, max); }
        bool Bool(float probability) { return Source.Bool(probability); }
        Engine::Vector2 PoolOffset(float maxLength, bool inDisc) { return Source.Vector2(0.0f, maxLength, inDisc); }
        Engine::Vector2 Vector2(float length) { return Source.Vector2(length, false); }
        Engine::Vector3 UnitVector3() { return Source.Vector3(1.0f, true); }
        Engine::Vector3 ForkVector3() { return Source.Vector3(1.0f, 1.0f, false); }

        LegacyRandom Source;
    };
} // namespace Game
