/*
 * Scans random columns of one chunk from top to bottom and turns some water cells into growths
 * held by a neighbouring cell. PlaceWaterGrowths seeds a random source for the chunk and hands it
 * to PlaceGrowths, which reads and writes that chunk alone. Temperature, depth and height decide
 * between the two contents and plain water.
 */
#include "game/generation/WaterGrowths.h"

#include "game/blocks/Contents.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/subsystems/blocks/support/AttachedBlockBehaviourSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        template <typename Random>
        void PlaceGrowths(const NoiseTerrainGenerator& generator, Random& random, TerrainChunk& chunk)
        {
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                {
                    // Drawn before the shore test, so the distance is computed for about a fifth
                    // of the columns only.
                    if (!random.Bool(0.2f))
                        continue;
                    int t = chunk.TemperatureLocal(x, z);
                    if (generator.ShoreDistance(static_cast<float>(chunk.Origin.X + x),
                                                static_cast<float>(chunk.Origin.Y + z)) > 10.0f)
                        continue;
                    int depth = 0;
                    for (int y = 254; y >= 0; --y)
                    {
                        if (chunk.ReadCellContentLocal(x, y, z) != Contents::Water)
                        {
                            // Depth counts unbroken water, so it starts again from 1 below an
                            // overhang.
                            depth = 0;
                            continue;
                        }
                        ++depth;
                        int dir = random.Int(0, 5);
                        Engine::Point3 d = CellFace::FaceToPoint3(dir);
                        int nx = x + d.X, ny = y + d.Y, nz = z + d.Z;
                        // A neighbour outside the chunk cannot be read here, so cells at the
                        // border attach only to neighbours inside it.
                        if (nx < 0 || nx > 15 || ny < 0 || ny > 253 || nz < 0 || nz > 15)
                            continue;
                        // dir leads from the water to the neighbour; the face that carries the
                        // growth looks the other way.
                        int face = CellFace::OppositeFace(dir);
                        if (!generator.SupportBehaviour->IsCarriedBy(chunk.ReadCellLocal(nx, ny, nz), face))
                            continue;
                        float p1 = t < 8 ? 0.9f : 0.6f;
                        float p2 = t < 8 ? 0.1f : 0.4f;
                        if (depth > 6)
                            p1 *= 0.25f;
                        if (depth > 12)
                            p2 *= 0.5f;
                        if (depth < 4)
                            p2 *= 0.5f;
                        if (y < 45)
                        {
                            p1 *= 0.1f;
                            p2 *= 0.1f;
                        }
                        // One draw covers all three outcomes: below p1 gives 226, the next p2
                        // gives 229, the rest stays water. With t = 10, depth 8 and y = 50, p1 is
                        // 0.15 and p2 is 0.4, so a draw of 0.5 gives 229.
                        float r = random.Float(0.0f, 1.0f) - p1;
                        int content = 226;
                        if (!(r < 0.0f))
                        {
                            r -= p2;
                            if (!(r < 0.0f))
                                continue;
                            content = 229;
                        }
                        int variant = random.Int(0, 3);
                        // The face takes bits 8 to 10 and the variant bits 11 and 12: face 4 with
                        // variant 2 gives 1024 + 4096 = 5120.
                        chunk.WriteCellLocal(x, y, z, CellValue::Make(content, 0, (face << 8) | (variant << 11)));
                    }
                }
        }
    } // namespace

    void WaterGrowths::PlaceWaterGrowths(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                         TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        int seed = ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, 2210);
        WithStepRandom(version, seed, [&](auto& random) { PlaceGrowths(generator, random, chunk); });
    }
} // namespace Game
