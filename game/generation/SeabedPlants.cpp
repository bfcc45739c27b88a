/*
 * Scatters small groups of content 233 over the floor of shallow water in one chunk. A random
 * source seeded from the world seed and the chunk coordinates picks group centres, and around each
 * centre single columns are scanned from the top down to find a floor under water. The scan itself
 * decides whether a column qualifies, so most of the work is in its exits.
 */
#include "game/generation/SeabedPlants.h"

#include <algorithm>

#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        template <typename Random>
        void Place(const NoiseTerrainGenerator& generator, Random& random, TerrainChunk& chunk)
        {
            for (int attempt = 0; attempt < 6; ++attempt)
            {
                // Centres stay in 1..14 because each plant moves up to one cell from its centre:
                // 14 + 1 = 15 is still inside the chunk.
                int x = random.Int(1, 14);
                int z = random.Int(1, 14);
                // Judged once at the centre and shared by the whole group. Origin.Y holds the
                // world z coordinate.
                bool nearShore = generator.ShoreDistance(static_cast<float>(chunk.Origin.X + x),
                                                         static_cast<float>(chunk.Origin.Y + z)) < 10.0f;
                int n = random.Int(1, 3);
                for (int i = 0; i < n; ++i)
                {
                    int px = x + random.Int(-1, 1);
                    int pz = z + random.Int(-1, 1);
                    int depth = 0;
                    for (int y = 254; y >= 0; --y)
                    {
                        int c = chunk.ReadCellContentLocal(px, y, pz);
                        if (c == 0)
                            continue;
                        // Counts water cells on the way down; a 17th ends the column as too deep.
                        if (c == 18)
                        {
                            if (++depth > 16)
                                break;
                            continue;
                        }
                        // A column that already carries a stack ends here too, since 233 is not a
                        // listed floor, so repeated picks never stack twice.
                        if (depth >= 2 && (c == 2 || c == 3 || c == 7 || c == 72))
                        {
                            int h = random.Bool(0.1f) ? 2 : 1;
                            // At depth 2 near the shore a height of 2 is cut to 1; the minimum
                            // depth of 2 keeps the result at 1 or more.
                            h = std::min(h, nearShore ? depth - 1 : depth);
                            for (int k = 1; k <= h; ++k)
                                chunk.WriteCellLocal(px, y + k, pz, 233);
                        }
                        break;
                    }
                }
            }
        }
    } // namespace

    void SeabedPlants::PlaceSeabedPlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                         TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        int seed = ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, 378);
        WithStepRandom(version, seed, [&](auto& random) { Place(generator, random, chunk); });
    }
} // namespace Game
