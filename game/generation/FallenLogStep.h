#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // The last step of the third pass: in chunks dense with trees, one or two fallen trunks lie on the
    // ground with leaves and stubs along their outer half. The two oldest versions also plant the
    // chunk's standing trees here (only the parts inside the chunk).
    class FallenLogStep
    {
    public:
        static void PlaceFallenLogs(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                    TerrainChunk& chunk);
    };
} // namespace Game
