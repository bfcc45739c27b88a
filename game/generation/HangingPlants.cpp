/*
 * Seeds a random source from the world seed and the chunk's coordinates, then tries up to twelve
 * sites in the chunk, each with a hundred random probes around the surface height. A probe that
 * hits a wall material looks for an open side, follows the wall down to its lower edge and hangs a
 * strand there. The version picks both the random source and the limits used, and the order of the
 * draws decides the result, so a draw added, removed or moved changes every later one.
 */
#include "game/generation/HangingPlants.h"

#include <algorithm>

#include "game/blocks/Contents.h"
#include "game/blocks/shapes/WallPlaneBlock.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        bool IsWall(int content)
        {
            switch (content)
            {
            case Contents::Dirt:
            case Contents::Granite:
            case Contents::Grass:
            case Contents::OakWood:
            case Contents::OakLeaves:
            case Contents::Clay:
            case Contents::Basalt:
                return true;
            default:
                return false;
            }
        }

        template <typename Random> void Place(Random& random, bool oldest, TerrainChunk& chunk)
        {
            int sites = random.Int(0, 12);
            for (int site = 0; site < sites; ++site)
            {
                // With the offsets of up to 3 below and one more cell for the open side,
                // coordinates stay within 0 to 15, inside this chunk.
                int x = random.Int(4, 11);
                int z = random.Int(4, 11);
                int humidity = chunk.HumidityLocal(x, z), temperature = chunk.TemperatureLocal(x, z);
                // The versions differ at the limit itself: a column with humidity 10 and
                // temperature 10 suits the later ones but not the oldest.
                bool suits = oldest ? (humidity > 10 && temperature > 10) : (humidity >= 10 && temperature >= 10);
                if (!suits)
                    continue;
                int top = chunk.ScanTopHeight(x, z);
                for (int attempt = 0; attempt < 100; ++attempt)
                {
                    int px = x + random.Int(-3, 3);
                    int py = std::clamp(top + (oldest ? random.Int(-10, 1) : random.Int(-12, 1)), 1, 255);
                    int pz = z + random.Int(-3, 3);
                    if (!IsWall(chunk.ReadCellContentLocal(px, py, pz)))
                        continue;
                    // The sides are tried in turn from a random one, so that no side is favoured:
                    // s = 2 gives 2, 3, 0, 1.
                    int s = random.Int(0, 3);
                    for (int k = 0; k < 4; ++k)
                    {
                        int f = (k + s) % 4;
                        Engine::Point3 d = CellFace::FaceToPoint3(f);
                        int ox = px + d.X, oz = pz + d.Z;
                        auto openIsEmpty = [&](int y)
                        { return chunk.ReadCellContentLocal(ox, y, oz) == Contents::Air; };
                        if (!openIsEmpty(py))
                            continue;
                        // Follow the wall down to where it ends above a gap.
                        int y = py - 1;
                        // Only the first wall cell had to be a listed material; below it anything
                        // but air continues the wall. For a wall at heights 60 to 64 probed at 62,
                        // y stops at 59.
                        while (y >= 1 && openIsEmpty(y) && chunk.ReadCellContentLocal(px, y, pz) != Contents::Air)
                            --y;
                        // If the open side is blocked at the stopping height, there is no gap and
                        // nothing is hung.
                        if (openIsEmpty(y))
                        {
                            int value = CellValue::Make(Contents::Vine, 0, CellFace::OppositeFace(f) & 3);
                            // Steps back up first, so the strand starts beside the lowest wall
                            // cell, 60 in that case, and runs down until it meets something.
                            for (++y; y >= 1 && openIsEmpty(y); --y)
                            {
                                chunk.WriteCellLocal(ox, y, oz, value);
                                if (WallPlaneBlock::IsSelectedCell(ox, y, oz))
                                    break;
                            }
                        }
                        // The first side that is open at the probed height ends the probe, even
                        // when no strand was hung.
                        break;
                    }
                }
            }
        }
    } // namespace

    void HangingPlants::PlaceHangingPlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                           TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        int seed = ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, 2191);
        bool oldest = version == ContentGeneratorKind::A;
        WithStepRandom(version, seed, [&](auto& random) { Place(random, oldest, chunk); });
    }
} // namespace Game
