/*
 * Lays fallen trunks on the ground of a chunk and, for versions A and B, plants its standing trees
 * as well. A noise value taken per chunk becomes a density t that sets how many of each are
 * wanted; then columns are tried at random until that number is reached or the tries run out.
 * Ground heights and blocked cells come from TreePlacement, kinds and cell values from
 * PlantGenerationData. One random sequence runs through both halves, so adding or moving a draw
 * changes what is placed after it.
 */
#include "game/generation/FallenLogStep.h"

#include <algorithm>
#include <optional>

#include "engine/math/MathHelpers.h"
#include "game/blocks/WoodBlockData.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/PlantGenerationData.h"
#include "game/generation/StepRandom.h"
#include "game/generation/TreePlacement.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        // Cells above the top of the world count as blocked, so nothing is read or written there.
        bool IsBlocked(const TerrainChunk& chunk, int x, int y, int z)
        {
            return TreePlacement::IsBlocked(chunk, x, y, z);
        }
    } // namespace

    void FallenLogStep::PlaceFallenLogs(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                        TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        const bool oldest = version == ContentGeneratorKind::A;
        int cx = chunk.Coords.X, cz = chunk.Coords.Y;
        int ox = chunk.Origin.X, oz = chunk.Origin.Y;
        GameRandom random(ChunkSeed(generator.Seed, cx, cz, 3943));
        // Climate is read once at the chunk's corner and used for the whole chunk; only the height
        // offset differs from one trunk or tree to the next.
        int humidity = generator.Humidity(static_cast<float>(ox), static_cast<float>(oz));
        int temperature = generator.Temperature(static_cast<float>(ox), static_cast<float>(oz));

        float n =
            SimplexNoise::OctavedNoise2(2, static_cast<float>(cx), static_cast<float>(cz), 0.1f, 2.0f, 0.5f, false);
        // v grows from 0 at n = 0.25 to 1 at n = 0.45. A quarter of the chunks get 0.5 on top: n =
        // 0.3 gives 0.25, or 0.75 with the bonus, which is enough for a chance of a trunk in every
        // version.
        float v = (n - 0.25f) / 0.2f;
        float bonus = random.Bool(0.25f) ? 0.5f : 0.0f;
        float t = Engine::MathHelpers::Saturate(v + bonus);

        int wanted = 0;
        if (oldest)
        {
            if (t > 0.95f)
                wanted = random.Bool(0.25f) ? 2 : 1;
            else if (t > 0.5f)
                wanted = random.Bool(0.25f) ? 1 : 0;
        }
        else if (t > 0.9f)
            wanted = random.Int(1, 2);
        else if (t > (version == ContentGeneratorKind::D ? 0.5f : 0.6f))
            wanted = random.Int(0, 1);

        int limit = version == ContentGeneratorKind::D ? 16 : (oldest ? 8 : 12);
        float densityFactor = oldest ? 1.0f : 2.0f;
        float sideLeafChance = oldest ? 0.3f : 0.5f;
        float topLeafChance = oldest ? 0.1f : 0.5f;

        for (int placed = 0, tries = 0; tries < limit && placed < wanted; ++tries)
        {
            int x = ox + random.Int(0, 15);
            int z = oz + random.Int(0, 15);
            int lx = x - ox, lz = z - oz;
            std::optional<int> ground = TreePlacement::TreeGroundHeight(chunk, lx, lz);
            if (!ground)
                continue;
            int y = *ground + 1;
            int length = random.Int(3, 7);
            // At most one of the turns below takes effect: with a length of 7 or less, a run too
            // long for one side fits on the other. From lx = 3 a run of 7 towards -X would end at
            // -3, so it goes to 9 instead.
            Engine::Point3 d = CellFace::FaceToPoint3(random.Int(0, 3));
            // A run that would leave the chunk's columns turns the other way.
            if (d.X < 0 && lx - length + 1 < 0)
                d.X = -d.X;
            if (d.X > 0 && lx + length - 1 > 15)
                d.X = -d.X;
            if (d.Z < 0 && lz - length + 1 < 0)
                d.Z = -d.Z;
            if (d.Z > 0 && lz + length - 1 > 15)
                d.Z = -d.Z;

            bool ok = true, nearFoot = false, farFoot = false;
            for (int m = 0; m < length; ++m)
            {
                int px = x + m * d.X, pz = z + m * d.Z;
                // Keeping the run in columns 1 to 14 leaves a free column on both sides, so the
                // leaves and stubs written at plus or minus s stay inside the chunk.
                if (px < ox + 1 || px > ox + 14 || pz < oz + 1 || pz > oz + 14 || IsBlocked(chunk, px - ox, y, pz - oz))
                {
                    ok = false;
                    break;
                }
                if (IsBlocked(chunk, px - ox, y - 1, pz - oz))
                {
                    // The trunk needs support under both halves but may bridge gaps between: for
                    // length 7, cells 0 to 3 count as near and 4 to 6 as far; for length 3, cells
                    // 0 and 1 are near and 2 is far.
                    if (m <= length / 2)
                        nearFoot = true;
                    if (m >= std::min(length / 2 + 1, length - 1))
                        farFoot = true;
                }
            }
            if (!(ok && nearFoot && farFoot))
                continue;
            // Counted before the kind is chosen, so a spot where no kind is returned still uses up
            // one of the wanted trunks.
            ++placed;

            std::optional<int> kind = PlantGenerationData::ChooseTreeKind(
                random, temperature + WeatherSubsystem::HeightTemperatureOffset(y), humidity, y, densityFactor);
            if (!kind)
                continue;
            int trunk = PlantGenerationData::TrunkValue(*kind);
            trunk = CellValue::WithData(trunk, WoodBlockData::WithAxisFace(CellValue::Data(trunk), d.X != 0 ? 1 : 0));
            int leaf = PlantGenerationData::LeafValue(*kind);
            // Across the run.
            Engine::Point3 s = d.X == 0 ? Engine::Point3(1, 0, 0) : Engine::Point3(0, 0, 1);
            for (int i = 0; i < length; ++i)
            {
                int lcx = lx + i * d.X, lcz = lz + i * d.Z;
                chunk.WriteCellLocal(lcx, y, lcz, trunk);
                // The half at the start of the run stays bare: with length 5 only cells 3 and 4
                // can get leaves or stubs.
                if (i <= length / 2)
                    continue;
                // Each chance is drawn before its cell is tested, so the number of draws does not
                // depend on what surrounds the trunk.
                if (random.Bool(sideLeafChance) && !IsBlocked(chunk, lcx + s.X, y, lcz + s.Z))
                    chunk.WriteCellLocal(lcx + s.X, y, lcz + s.Z, leaf);
                if (random.Bool(0.05f) && !IsBlocked(chunk, lcx + s.X, y, lcz + s.Z))
                    chunk.WriteCellLocal(lcx + s.X, y, lcz + s.Z, trunk);
                if (random.Bool(sideLeafChance) && !IsBlocked(chunk, lcx - s.X, y, lcz - s.Z))
                    chunk.WriteCellLocal(lcx - s.X, y, lcz - s.Z, leaf);
                if (random.Bool(0.05f) && !IsBlocked(chunk, lcx - s.X, y, lcz - s.Z))
                    chunk.WriteCellLocal(lcx - s.X, y, lcz - s.Z, trunk);
                if (random.Bool(topLeafChance) && !IsBlocked(chunk, lcx, y + 1, lcz))
                    chunk.WriteCellLocal(lcx, y + 1, lcz, leaf);
            }
        }

        if (version != ContentGeneratorKind::A && version != ContentGeneratorKind::B)
            return;
        // The oldest versions stand their trees here, keeping only what falls inside the chunk.
        int count = static_cast<int>(5.0f * t);
        // t = 0.5 asks for 2 trees and t = 1 for 5. A hemmed-in or groundless column costs only a
        // try, while a spot without a suitable kind counts as planted.
        for (int planted = 0, tries = 0; tries < 32 && planted < count; ++tries)
        {
            int x = ox + random.Int(2, 13);
            int z = oz + random.Int(2, 13);
            int lx = x - ox, lz = z - oz;
            std::optional<int> ground = TreePlacement::TreeGroundHeight(chunk, lx, lz);
            if (!ground)
                continue;
            int y = *ground + 1;
            if (TreePlacement::IsBaseHemmedIn(chunk, lx, y, lz))
                continue;
            ++planted;
            std::optional<int> kind = PlantGenerationData::ChooseTreeKind(
                random, temperature + WeatherSubsystem::HeightTemperatureOffset(y), humidity, y, 1.0f);
            if (!kind)
                continue;
            // The ground tests above take local columns, but the tree is painted at world
            // coordinates.
            TreePlacement::PaintTree(random, *kind, chunk, x, y, z);
        }
    }
} // namespace Game
