/*
 * Decides by chance and by distance from the shore whether a chunk gets a group of plots, then
 * scatters plots around the group's centre. Each plot takes the first of four directions in which
 * SiteFits accepts the ground, and BuildPlot then writes the marker, the strip before it and the
 * optional cover, decoration and rim. SiteFits checks the largest possible plot before BuildPlot
 * draws the real size, so BuildPlot writes without checks of its own. All choices come from one
 * random source seeded per chunk, so the order and number of draws must stay as they are.
 */
#include "game/generation/MarkerGroups.h"

#include "engine/math/MathHelpers.h"
#include "game/blocks/Contents.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        bool IsSiteGround(int content)
        {
            return content == Contents::Grass || content == Contents::Dirt || content == Contents::Sand ||
                   content == Contents::Granite || content == Contents::Sandstone;
        }

        // Whether the footprint of the largest plot of direction (dx, dz) at (px, pz) lies on the
        // listed ground up to top and is free of colliding blocks above it.
        bool SiteFits(const TerrainChunk& chunk, int px, int top, int pz, int dx, int dz)
        {
            // The range is one cell to each side and one more in the plot's direction: for (0, 1)
            // it is px - 1 to px + 1 and pz - 1 to pz + 2, twelve columns of five cells.
            for (int x = px - (dx < 0 ? 2 : 1); x <= px + (dx > 0 ? 2 : 1); ++x)
                for (int y = top - 2; y <= top + 2; ++y)
                    for (int z = pz - (dz < 0 ? 2 : 1); z <= pz + (dz > 0 ? 2 : 1); ++z)
                    {
                        int c = chunk.ReadCellContentLocal(x, y, z);
                        // Up to top every cell must be listed ground, which rules out caves and
                        // overhangs; above it anything without collision, such as air, is
                        // accepted.
                        if (y <= top ? !IsSiteGround(c) : BlockRegistry::Block(c)->IsCollidable)
                            return false;
                    }
            return true;
        }

        template <typename Random>
        void BuildPlot(Random& random, bool bare, TerrainChunk& chunk, int px, int top, int pz, int f)
        {
            Engine::Point3 d = CellFace::FaceToPoint3(f);
            // The direction turned by a quarter: it points across the plot, and the rims lie at
            // plus and minus this step.
            int sx = -d.Z, sz = d.X;
            // Adding 3 is one face back modulo 4 without going negative.
            int sideFace = (f + 3) % 4, otherSideFace = (f + 1) % 4, backFace = (f + 2) % 4;

            // One draw serves twice: it is stored in the marker's data, and only values from 4 up
            // allow a cover.
            int r = random.Int(0, 7);
            int cover = 0, rimFaced = 217, rimPlain = 136;
            if (r >= 4 && !bare)
            {
                int g = chunk.ReadCellContentLocal(px, top, pz);
                if (g == 7 || g == 4)
                {
                    cover = 4;
                    rimFaced = 51;
                    rimPlain = Contents::SandstoneRim;
                }
                else if (random.Float(0.0f, 1.0f) < 0.5f)
                    cover = 3;
                else
                {
                    cover = 67;
                    rimFaced = 96;
                    rimPlain = 95;
                }
            }
            // The draw is made only for covered plots, so plots without a cover are never raised
            // and use one step less of the random source.
            bool raised = cover != 0 ? random.Bool(0.33f) : false;
            // Both are drawn for every plot, though u matters only for raised plots and v only for
            // covered ones; drawing them on demand would shift all later draws.
            float u = random.Float(0.0f, 1.0f);
            float v = random.Float(0.0f, 1.0f);
            int t0 = random.Int(-1, 0);
            int t1 = random.Int(1, 2);
            // The cover lies at y0 - 1. It replaces the top ground cell of a level plot and lies
            // on top of the ground when the plot is raised.
            int y0 = raised ? top + 2 : top + 1;
            // The low three bits hold r and bit 3 the parity of the face, so opposite directions
            // store the same bit: f = 3 and r = 5 give 13.
            chunk.WriteCellLocal(px, y0, pz, CellValue::Make(Contents::MarkerStone, 0, ((f & 1) << 3) | r));

            // Cells 0 and 1 are always present. Cells -1 and 2 are the optional ends, which matter
            // only for the rim of a raised plot.
            for (int t = t0; t <= t1; ++t)
            {
                int x = px + d.X * t, z = pz + d.Z * t;
                bool strip = t == 0 || t == 1;
                if (strip)
                {
                    chunk.WriteCellLocal(x, y0 - 2, z, 190);
                    if (cover != 0)
                    {
                        chunk.WriteCellLocal(x, y0 - 1, z, cover);
                        if (t == 1)
                        {
                            // The limits add up: v = 0.35 gives the blue flower, v = 0.45 the
                            // torch, and from 0.6 on the place next to the marker stays empty.
                            int decoration = v < 0.2f   ? Contents::RedFlower
                                             : v < 0.3f ? Contents::YellowFlower
                                             : v < 0.4f ? Contents::BlueFlower
                                             : v < 0.5f ? CellValue::Make(Contents::Torch, 0, 4)
                                             : v < 0.6f ? CellValue::Make(Contents::OfferingBowl, 0, backFace)
                                                        : -1;
                            if (decoration >= 0)
                                chunk.WriteCellLocal(x, y0, z, decoration);
                        }
                    }
                }
                if (!raised)
                    continue;
                int y = y0 - 1;
                // One draw picks the rim: below 0.3 the faced one, below 0.4 the plain one, below
                // 0.6 torches, and otherwise none.
                if (u < 0.3f)
                {
                    chunk.WriteCellLocal(x + sx, y, z + sz, CellValue::Make(rimFaced, 0, sideFace));
                    chunk.WriteCellLocal(x - sx, y, z - sz, CellValue::Make(rimFaced, 0, otherSideFace));
                    if (t == -1)
                        chunk.WriteCellLocal(x, y, z, CellValue::Make(rimFaced, 0, backFace));
                    if (t == 2)
                        chunk.WriteCellLocal(x, y, z, CellValue::Make(rimFaced, 0, f));
                }
                else if (u < 0.4f)
                {
                    chunk.WriteCellLocal(x + sx, y, z + sz, rimPlain);
                    chunk.WriteCellLocal(x - sx, y, z - sz, rimPlain);
                    if (t == -1 || t == 2)
                        chunk.WriteCellLocal(x, y, z, rimPlain);
                }
                else if (u < 0.6f)
                {
                    // Torches go only beside the strip; at the ends the side cells are corners
                    // that touch the raised cells just diagonally.
                    if (strip)
                    {
                        chunk.WriteCellLocal(x + sx, y, z + sz, CellValue::Make(Contents::Torch, 0, sideFace));
                        chunk.WriteCellLocal(x - sx, y, z - sz, CellValue::Make(Contents::Torch, 0, otherSideFace));
                    }
                    if (t == -1)
                        chunk.WriteCellLocal(x, y, z, CellValue::Make(Contents::Torch, 0, backFace));
                    if (t == 2)
                        chunk.WriteCellLocal(x, y, z, CellValue::Make(Contents::Torch, 0, f));
                }
            }
        }

        template <typename Random>
        void Place(const NoiseTerrainGenerator& generator, Random& random, TerrainChunk& chunk)
        {
            if (!(random.Float(0.0f, 1.0f) < 0.033f))
                return;
            // Measured once, at the chunk's origin corner, for the whole chunk.
            if (!(generator.ShoreDistance(static_cast<float>(chunk.Origin.X), static_cast<float>(chunk.Origin.Y)) >
                  10.0f))
                return;
            int groups = random.Int(0, 1);
            for (int group = 0; group < groups; ++group)
            {
                int gx = random.Int(6, 9);
                int gz = random.Int(6, 9);
                // This is the number of tries, not of plots: a try without a fitting site is
                // dropped. One group in five is large.
                int m = random.Bool(0.2f) ? random.Int(6, 20) : random.Int(1, 5);
                bool bare = random.Bool(0.5f);
                for (int plot = 0; plot < m; ++plot)
                {
                    // The centre lies in 6 to 9, so px and pz lie in 2 to 13, and the two cells a
                    // plot can reach further stay within 0 to 15.
                    int px = gx + random.Int(-4, 4);
                    int pz = gz + random.Int(-4, 4);
                    // Scanned again for each try, since earlier plots may have changed the
                    // surface.
                    int top = chunk.ScanTopHeight(px, pz);
                    // Leaves room for the cells read and written from two below to two above the
                    // top.
                    if (top < 10 || top > 246)
                        continue;
                    int s = random.Int(0, 3);
                    for (int k = 0; k < 4; ++k)
                    {
                        int f = (k + s) % 4;
                        Engine::Point3 d = CellFace::FaceToPoint3(f);
                        if (SiteFits(chunk, px, top, pz, d.X, d.Z))
                        {
                            BuildPlot(random, bare, chunk, px, top, pz, f);
                            break;
                        }
                    }
                }
            }
        }
    } // namespace

    void MarkerGroups::PlaceMarkerGroups(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                         TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        int seed = Engine::MathHelpers::Hash(ChunkSeed(generator.Seed, chunk.Coords.X, chunk.Coords.Y, 10323));
        WithStepRandom(version, seed, [&](auto& random) { Place(generator, random, chunk); });
    }
} // namespace Game
