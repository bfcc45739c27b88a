#pragma once

#include <cstdint>
#include <utility>

#include "game/common/GameRandom.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/LegacyRandom.h"

namespace Game
{
    // The seed of a generation step's random source for chunk (cx, cz): seed + cx + multiplier cz,
    // wrapping in 32 bits. Each step has its own multiplier, so that the steps of a chunk draw
    // independent sequences.
    constexpr std::int32_t ChunkSeed(int seed, int cx, int cz, int multiplier)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(cx) +
                                         static_cast<std::uint32_t>(multiplier) * static_cast<std::uint32_t>(cz));
    }

    // Runs step with the random source of the version seeded with seed: the oldest version's
    // generator for A, the game's own for the others.
    template <typename Step> void WithStepRandom(ContentGeneratorKind version, std::int32_t seed, Step&& step)
    {
        if (version == ContentGeneratorKind::A)
        {
            LegacyRandom random(seed);
            std::forward<Step>(step)(random);
        }
        else
        {
            GameRandom random(seed);
            std::forward<Step>(step)(random);
        }
    }
} // namespace Game
