#pragma once

#include <span>
#include <string_view>

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // The last pass of the noise generators: the plants, trees and marks, then the freezing and the
    // settling of fluids, in the order and selection of each version.
    class FinishingPass
    {
    public:
        struct Step
        {
            std::string_view Name;
            void (*Run)(const NoiseTerrainGenerator& generator, ContentGeneratorKind version, TerrainChunk& chunk);
            // Skipped when the generator's finishing steps are switched off.
            bool Gated;
        };

        // The steps of a noise version, in order; empty for the flat generator.
        static std::span<const Step> Steps(ContentGeneratorKind version);
        static void Run(const NoiseTerrainGenerator& generator, ContentGeneratorKind version, TerrainChunk& chunk);

        // The highest y at or below 254 whose content is not 0, -1 for none: the steps after the
        // bottom layer, which empties the top cell of every column, start below it.
        static int TopBelowWorldTop(const TerrainChunk& chunk, int x, int z);
        // The highest y at or below from (0..255) whose content is not 0 in a column's 256 cells, -1
        // for none; the air above the ground is passed over eight cells at a time.
        static int TopOfColumn(const int* column, int from);
    };
} // namespace Game
