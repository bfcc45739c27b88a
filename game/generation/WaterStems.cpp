/*
 * Raises stems from the floor of shallow water, in clusters whose number depends on a chance drawn
 * for the chunk and its eight neighbours. PlaceWaterStems supplies the random source and
 * PlaceStems reseeds it, first for each of the nine chunks and then for its own clusters. Writes
 * stay inside the given chunk.
 */
#include "game/generation/WaterStems.h"

#include <algorithm>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        template <typename Random>
        void PlaceStems(const NoiseTerrainGenerator& generator, Random& random, TerrainChunk& chunk)
        {
            int cx = chunk.Coords.X, cz = chunk.Coords.Y;
            // Every chance is drawn again from its own chunk's seed, so that neighbours agree.
            float density = 0.0f;
            for (int i = 0; i < 9; ++i)
            {
                // Maps 0..8 to offsets -1..1 on both axes; i = 4 is the chunk itself.
                int dx = i % 3 - 1, dz = i / 3 - 1;
                random.Seed(ChunkSeed(generator.Seed, cx + dx, cz + dz, 850));
                if (random.Bool(0.2f))
                {
                    density = std::max(density, 0.025f);
                    if (i == 4)
                        density = std::max(density, 0.1f);
                }
            }
            if (density == 0.0f)
                return;
            // The loop left the source on the last neighbour's sequence, so it is set back to this
            // chunk's own.
            random.Seed(ChunkSeed(generator.Seed, cx, cz, 850));
            // Up to 25 clusters at density 0.1 and up to 6 at 0.025; zero is possible in both
            // cases.
            int clusters = random.Int(0, std::max(1, static_cast<int>(256.0f * density)));
            for (int cluster = 0; cluster < clusters; ++cluster)
            {
                // The margin of 2 matches the scatter of -2..2 below, so px and pz stay within
                // 0..15.
                int x = random.Int(2, 13);
                int z = random.Int(2, 13);
                int tries = random.Int(10, 26);
                int maxDepth = 6;
                bool nearSea = true;
                if (generator.ShoreDistance(static_cast<float>(chunk.Origin.X + x),
                                            static_cast<float>(chunk.Origin.Y + z)) > 5.0f)
                {
                    maxDepth = 4;
                    nearSea = false;
                }
                for (int k = 0; k < tries; ++k)
                {
                    int px = x + random.Int(-2, 2);
                    int pz = z + random.Int(-2, 2);
                    int depth = 0;
                    for (int y = 254; y >= 0; --y)
                    {
                        int c = chunk.ReadCellContentLocal(px, y, pz);
                        if (c == 0)
                            continue;
                        if (dynamic_cast<const Fluid18Block*>(BlockRegistry::Block(c)))
                        {
                            // Water deeper than the limit ends this try before its floor is
                            // reached.
                            if (++depth > maxDepth)
                                break;
                            continue;
                        }
                        // Any other block, including one lying on top of the water, ends the try,
                        // as does water only one cell deep.
                        if ((c != 2 && c != 7 && c != 72) || depth < 2)
                            break;
                        // The water fills y + 1 to y + depth. Near the sea, depth 5 gives a stem
                        // of 3 or 4, leaving water above it; elsewhere, depth 4 gives 3 or 4,
                        // which can reach the top water cell.
                        int h = nearSea ? random.Int(depth - 2, depth - 1) : random.Int(depth - 1, depth);
                        for (int i = 1; i <= h; ++i)
                            chunk.WriteCellLocal(px, y + i, pz, 232);
                        break;
                    }
                }
            }
        }
    } // namespace

    void WaterStems::PlaceWaterStems(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                     TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        // The seed 0 has no effect on the result, since PlaceStems seeds the source before its
        // first draw.
        WithStepRandom(version, 0, [&](auto& random) { PlaceStems(generator, random, chunk); });
    }
} // namespace Game
