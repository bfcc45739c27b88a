#include "game/generation/ContentGenerator.h"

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
} // namespace Game
