/*
 * Scatters plants over a chunk with one routine, Place, driven by two sets of rules. The public
 * methods pick the rules; PlaceWith returns early if the finishing steps are off, and otherwise
 * seeds a random source for the given version from the generator's seed, the chunk's coordinates
 * and the rules. The plants hang on the order of the draws, so a draw added, dropped or moved in
 * Place shifts the ones after it.
 */
#include "game/generation/ClimatePatchPlants.h"

#include "game/blocks/Contents.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        // What differs between the dry and the humid patches.
        struct PatchRules
        {
            // Goes into the chunk's seed, so the two steps need not share one.
            int SeedMultiplier;
            float Chance;
            // Keeps the plants, and the side cells a stack looks at, inside the chunk: dry patches
            // reach 3 - 2 - 1 = 0 and 12 + 2 + 1 = 15, humid ones 1 - 1 = 0 and 14 + 1 = 15.
            int CentreMin, CentreMax;
            bool Dry;
            int Tries;
            int Offset;
            // Leaves room above the ground for the plant: 251 + 3 = 254 for a stack, 254 + 1 = 255
            // for a single plant.
            int ScanTop;
            int Ground;
        };

        constexpr PatchRules DryRules{1991, 0.5f, 3, 12, true, 8, 2, 251, 7};
        constexpr PatchRules HumidRules{1495, 0.2f, 1, 14, false, 5, 1, 254, 8};

        template <typename Random> void Place(const PatchRules& rules, Random& random, TerrainChunk& chunk)
        {
            if (!random.Bool(rules.Chance))
                return;
            // The count can be zero, so a chunk that passed the chance may still get no patch.
            int patches = random.Int(0, 1);
            for (int patch = 0; patch < patches; ++patch)
            {
                int x = random.Int(rules.CentreMin, rules.CentreMax);
                int z = random.Int(rules.CentreMin, rules.CentreMax);
                int humidity = chunk.HumidityLocal(x, z), temperature = chunk.TemperatureLocal(x, z);
                // Only the centre's climate is tested, not that of each plant. Humidity 5 with
                // temperature 9 suits a dry patch; humidity 6 does not.
                bool suits = rules.Dry ? (humidity < 6 && temperature > 8) : (humidity >= 10 && temperature > 6);
                if (!suits)
                    continue;
                for (int k = 0; k < rules.Tries; ++k)
                {
                    int px = x + random.Int(-rules.Offset, rules.Offset);
                    int pz = z + random.Int(-rules.Offset, rules.Offset);
                    for (int y = rules.ScanTop; y >= 0; --y)
                    {
                        int c = chunk.ReadCellContentLocal(px, y, pz);
                        if (c == 0)
                            continue;
                        // The first cell that is not empty decides the try: other ground, or a
                        // plant from an earlier try, ends it.
                        if (c != rules.Ground)
                            break;
                        if (rules.Dry)
                        {
                            // A stack grows only with free cells on all four sides.
                            for (int h = y + 1; h <= y + 3; ++h)
                            {
                                // Checked level by level: with ground at 64 and a neighbour at 66,
                                // the stack is one cell, at 65.
                                if (chunk.ReadCellContentLocal(px + 1, h, pz) != Contents::Air ||
                                    chunk.ReadCellContentLocal(px - 1, h, pz) != Contents::Air ||
                                    chunk.ReadCellContentLocal(px, h, pz + 1) != Contents::Air ||
                                    chunk.ReadCellContentLocal(px, h, pz - 1) != Contents::Air)
                                    break;
                                chunk.WriteCellLocal(px, h, pz, 127);
                            }
                        }
                        else
                            chunk.WriteCellLocal(px, y + 1, pz, random.Bool(0.25f) ? 244 : 131);
                        // Ends the scan at the topmost ground cell; going on down would plant into
                        // the ground beneath it.
                        break;
                    }
                }
            }
        }

        void PlaceWith(const PatchRules& rules, const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                       TerrainChunk& chunk)
        {
            if (!generator.FinishingStepsEnabled)
                return;
            int seed = ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, rules.SeedMultiplier);
            WithStepRandom(version, seed, [&](auto& random) { Place(rules, random, chunk); });
        }
    } // namespace

    void ClimatePatchPlants::PlaceDryClimatePlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                                   TerrainChunk& chunk)
    {
        PlaceWith(DryRules, generator, version, chunk);
    }

    void ClimatePatchPlants::PlaceHumidClimatePlants(const NoiseTerrainGenerator& generator,
                                                     ContentGeneratorKind version, TerrainChunk& chunk)
    {
        PlaceWith(HumidRules, generator, version, chunk);
    }
} // namespace Game
