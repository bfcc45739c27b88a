/*
 * Digs hidden pits into level ground. DigCoveredPits seeds a random sequence from the generator's
 * seed and the chunk's coordinates and hands it to Dig, which picks up to two rectangles, asks
 * LevelOf whether the ground there is even, and then rewrites the cells. That sequence is the only
 * source of chance, so an equal chunk under the same generator and version gets equal pits.
 * Rectangles are kept far enough from the chunk's edge that no neighbouring chunk is read or
 * written.
 */
#include "game/generation/CoveredPits.h"

#include <algorithm>
#include <optional>

#include "game/blocks/Contents.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        // The common height of the content-8 cells of the area, found at most 20 cells below each
        // column's top (and not below 5); none when a column has none or the columns disagree.
        std::optional<int> LevelOf(const TerrainChunk& chunk, int x0, int z0, int x1, int z1)
        {
            std::optional<int> level;
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z)
                {
                    int y = chunk.ScanTopHeight(x, z);
                    int ymin = std::max(y - 20, 5);
                    while (y >= ymin && chunk.ReadCellContentLocal(x, y, z) != Contents::Grass)
                        --y;
                    // The first column sets the height and each later one must match it, so a
                    // single step in the ground rejects the whole area.
                    if (level && *level != y)
                        return std::nullopt;
                    level = y;
                    if (chunk.ReadCellContentLocal(x, y, z) != Contents::Grass)
                        return std::nullopt;
                }
            return level;
        }

        template <typename Random> void Dig(const NoiseTerrainGenerator& generator, Random& random, TerrainChunk& chunk)
        {
            if (!random.Bool(0.15f))
                return;
            if (!(generator.ShoreDistance(static_cast<float>(chunk.Origin.X), static_cast<float>(chunk.Origin.Y)) >
                  50.0f))
                return;
            int pits = random.Int(0, 2);
            for (int pit = 0; pit < pits; ++pit)
            {
                int a = random.Int(2, 5);
                int b = random.Int(2, 5);
                // Leaves room for a rim of one column: with a = 5, x0 is 1 to 9, so the columns
                // tested below stay within 0 to 14.
                int x0 = random.Int(1, 14 - a);
                int z0 = random.Int(1, 14 - b);
                bool bottom = random.Float(0.0f, 1.0f) < 0.5f;
                int n = random.Int(3, 5);
                std::optional<int> level = LevelOf(chunk, x0 - 1, z0 - 1, x0 + a, z0 + b);
                // The lowest emptied cell is l - n + 1: level 10 with n = 5 is accepted and
                // empties down to 6, while level 9 is refused. A refused rectangle is not replaced
                // by another try.
                if (!level || *level - n < 5)
                    continue;
                int l = *level;
                for (int x = x0; x < x0 + a; ++x)
                    for (int z = z0; z < z0 + b; ++z)
                    {
                        for (int y = l - 1; y >= l - n + 1; --y)
                            chunk.WriteCellLocal(x, y, z, 0);
                        chunk.WriteCellLocal(x, l, z, 87);
                        if (bottom)
                        {
                            int bit = random.Float(0.0f, 1.0f) < 0.33f ? 0 : 1;
                            chunk.WriteCellLocal(x, l - n + 1, z, CellValue::Make(Contents::Spikes, 0, bit));
                        }
                    }
            }
        }
    } // namespace

    void CoveredPits::DigCoveredPits(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                     TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        int seed = ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, 2113);
        WithStepRandom(version, seed, [&](auto& random) { Dig(generator, random, chunk); });
    }
} // namespace Game
