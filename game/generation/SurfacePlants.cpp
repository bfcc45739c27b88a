/*
 * Walks the 256 columns of a chunk, lets the ground value and climate choose a plant for the cell
 * above the top, then converts bare dirt tops. One random source serves all columns in turn, so
 * the order of the loops and of the skips decides which plant each column gets.
 */
#include "game/generation/SurfacePlants.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/GameRandom.h"
#include "game/generation/FinishingPass.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/PlantGenerationData.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    void SurfacePlants::PlaceSurfacePlants(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        // The source is the same for every version, as no version is passed in. Coords.Y is the
        // chunk's z coordinate.
        GameRandom random(ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, 3943));
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int y = FinishingPass::TopBelowWorldTop(chunk, x, z);
                if (y < 0)
                    continue;
                int value = chunk.ReadCellLocal(x, y, z);
                int content = CellValue::Content(value);
                // Skipped before the plant is chosen, so fluid columns take nothing from the
                // random sequence.
                if (BlockRegistry::FluidLike(content))
                    continue;
                // Chosen from the value read before the conversion below, so a dirt top is judged
                // as dirt and not as content 8.
                int plant = PlantGenerationData::ChoosePlantValue(random, value, chunk.TemperatureLocal(x, z),
                                                                  chunk.HumidityLocal(x, z), y + 1);
                if (plant != 0)
                    chunk.WriteCellLocal(x, y + 1, z, plant);
                if (content == Contents::Dirt)
                    chunk.WriteCellLocal(x, y, z, 8);
            }
    }
} // namespace Game
