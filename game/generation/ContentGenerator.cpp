#include "game/generation/ContentGenerator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    ContentGeneratorKind ContentGenerator::SelectKind(const WorldSettings& settings)
    {
        bool flat = settings.TerrainGenerationMode == TerrainGenerationMode::FlatContinent ||
                    settings.TerrainGenerationMode == TerrainGenerationMode::FlatIsland;
        if (flat)
            return ContentGeneratorKind::Flat;
        // Worlds created up to format 29 (and those without a version) have the oldest noise
        // terrain; formats 30 and 31 each brought a newer one. Equality, not order, picks B and C:
        // any other newer text gets the newest terrain.
        std::string_view version = settings.CreationFormatVersion;
        if (version.compare(WorldFormatVersions::Text(29)) <= 0)
            return ContentGeneratorKind::A;
        if (version == WorldFormatVersions::Text(30))
            return ContentGeneratorKind::B;
        if (version == WorldFormatVersions::Text(31))
            return ContentGeneratorKind::C;
        return ContentGeneratorKind::D;
    }

    Engine::Vector2 ContentGenerator::ViewDirection(float x, float z) const
    {
        float ground = SurfaceHeight(x, z);
        Engine::Vector2 best(1.0f, 0.0f);
        float bestRise = INFINITY;
        for (int k = 0; k < 16; ++k)
        {
            float angle = static_cast<float>(k) * 3.14159265f / 8.0f;
            Engine::Vector2 d(std::cos(angle), std::sin(angle));
            float rise = 0.0f;
            for (int step = 1; step <= 4; ++step)
            {
                float distance = 8.0f * static_cast<float>(step);
                rise += std::max(0.0f, SurfaceHeight(x + d.X * distance, z + d.Y * distance) - ground);
            }
            if (rise < bestRise)
            {
                bestRise = rise;
                best = d;
            }
        }
        return best;
    }
} // namespace Game
