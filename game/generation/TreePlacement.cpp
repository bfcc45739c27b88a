/*
 * Decides where trees stand and paints them so that crowns crossing a chunk border match on both
 * sides. PlaceTrees stands the chunk's own trees, stores their list, gets the neighbours' lists
 * through TreesOfChunk and paints them all in one order. A list that ChunkTreeCache lacks is
 * worked out on a scratch chunk, whose cells FirstPassesCache keeps for that chunk's own
 * generation. This rests on StandTrees giving the same result for a chunk each time, so it needs
 * the cells as the third pass left them, and its random draws must keep their order.
 */
#include "game/generation/TreePlacement.h"

#include <algorithm>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/PlantGenerationData.h"
#include "game/generation/StepRandom.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    std::optional<int> TreePlacement::TreeGroundHeight(const TerrainChunk& chunk, int x, int z)
    {
        int top = chunk.ScanTopHeight(x, z);
        if (top < 66)
            return std::nullopt;
        int ground = chunk.ReadCellContentLocal(x, top, z);
        if (ground != 2 && ground != 8)
            return std::nullopt;
        return top;
    }

    bool TreePlacement::IsBlocked(const TerrainChunk& chunk, int x, int y, int z)
    {
        // Tested before the read, so ReadCellLocal gets only heights from 0 to 255.
        if (y < 0 || y > 255)
            return true;
        return BlockRegistry::Block(chunk.ReadCellLocal(x, y, z))->IsCollidable;
    }

    bool TreePlacement::IsBaseHemmedIn(const TerrainChunk& chunk, int x, int y, int z)
    {
        return IsBlocked(chunk, x + 1, y, z) || IsBlocked(chunk, x - 1, y, z) || IsBlocked(chunk, x, y, z + 1) ||
               IsBlocked(chunk, x, y, z - 1);
    }

    std::shared_ptr<const TerrainBrush> TreePlacement::PaintTree(GameRandom& random, int kind, TerrainChunk& chunk,
                                                                 int x, int y, int z)
    {
        auto shapes = PlantGenerationData::TreeShapes(kind);
        // Uses one draw, and needs a kind that has at least one shape.
        std::shared_ptr<const TerrainBrush> brush =
            shapes[static_cast<std::size_t>(random.Int(static_cast<int>(shapes.size())))];
        brush->PaintIntoChunk(chunk, x, y, z);
        return brush;
    }

    std::optional<std::vector<BrushPaint>> ChunkTreeCache::Find(int cx, int cz) const
    {
        std::lock_guard guard(lock);
        auto found = trees.find({cx, cz});
        if (found == trees.end())
            return std::nullopt;
        // The copy is made under the lock, so a later eviction cannot touch the caller's list.
        return found->second;
    }

    void ChunkTreeCache::Add(int cx, int cz, std::vector<BrushPaint> list)
    {
        std::lock_guard guard(lock);
        // A known key keeps its first list and gets no second entry in order, so both containers
        // hold the same keys.
        if (!trees.emplace(std::make_pair(cx, cz), std::move(list)).second)
            return;
        order.emplace_back(cx, cz);
        // Eviction follows insertion, not use: the 1025th chunk drops the first. The erase reads
        // the front key, so it comes before the pop.
        if (order.size() > Capacity)
        {
            trees.erase(order.front());
            order.pop_front();
        }
    }

    void FirstPassesCache::Add(const TerrainChunk& chunk)
    {
        std::pair<int, int> key(chunk.Coords.X, chunk.Coords.Y);
        std::lock_guard guard(lock);
        // Both vectors are copied, so the caller may go on changing its chunk, as TreesOfChunk
        // does.
        if (!chunks.emplace(key, Kept{chunk.Cells, chunk.Columns}).second)
            return;
        order.push_back(key);
        if (order.size() > Capacity)
        {
            chunks.erase(order.front());
            order.pop_front();
        }
    }

    bool FirstPassesCache::Take(TerrainChunk& chunk)
    {
        std::pair<int, int> key(chunk.Coords.X, chunk.Coords.Y);
        Kept kept;
        {
            std::lock_guard guard(lock);
            auto found = chunks.find(key);
            if (found == chunks.end())
            {
                // Marks are addresses. Clearing one here keeps a mark left by an earlier chunk at
                // the same address from being taken for this chunk's.
                taken.erase(&chunk);
                return false;
            }
            // Moving the vectors out lets the large copies below run without the lock.
            kept = std::move(found->second);
            chunks.erase(found);
            // The key has to leave order too; left behind, it could later evict a newer entry of
            // the same chunk.
            order.erase(std::find(order.begin(), order.end(), key));
            taken.insert(&chunk);
        }
        // The chunk's vectors must already be at least as long as the kept ones, because std::copy
        // does not grow them.
        std::copy(kept.Cells.begin(), kept.Cells.end(), chunk.Cells.begin());
        std::copy(kept.Columns.begin(), kept.Columns.end(), chunk.Columns.begin());
        return true;
    }

    bool FirstPassesCache::Taken(const TerrainChunk& chunk, bool lastPass)
    {
        std::lock_guard guard(lock);
        // The second pass only looks, while the third removes the mark, so asking again with
        // lastPass set gives false.
        return lastPass ? taken.erase(&chunk) > 0 : taken.count(&chunk) > 0;
    }

    void TreePlacement::PlaceTrees(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                   TerrainChunk& chunk)
    {
        if (!generator.FinishingStepsEnabled)
            return;
        int cx = chunk.Coords.X, cz = chunk.Coords.Y;
        // Has to run before the neighbours' trees are painted, since their crowns would change the
        // tops and blocked cells it reads.
        std::vector<BrushPaint> own = StandTrees(generator, version, chunk);
        // Only the chunk's own trees are queued here; those of the neighbours are just painted.
        for (const BrushPaint& paint : own)
            chunk.AddBrushPaint(paint.Position.X, paint.Position.Y, paint.Position.Z, paint.Brush);
        generator.TreeCache().Add(cx, cz, own);
        // The 3 x 3 chunks' trees, the chunk's own again among them, in one order (by chunk z, then
        // x): where crowns from two chunks overlap, every chunk they reach ends up with the same cells.
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
            {
                std::vector<BrushPaint> trees =
                    dx == 0 && dz == 0 ? own : TreesOfChunk(generator, version, cx + dx, cz + dz);
                for (const BrushPaint& paint : trees)
                    paint.Brush->PaintIntoChunk(chunk, paint.Position.X, paint.Position.Y, paint.Position.Z);
            }
    }

    std::vector<BrushPaint> TreePlacement::TreesOfChunk(const NoiseTerrainGenerator& generator,
                                                        ContentGeneratorKind version, int cx, int cz)
    {
        if (std::optional<std::vector<BrushPaint>> known = generator.TreeCache().Find(cx, cz))
            return *known;
        // Threads that miss the same list at once may each do this work; the cache keeps the first
        // list to arrive, and the others equal it.
        TerrainChunk scratch(nullptr, cx, cz);
        generator.GenerateChunkPass1(scratch);
        generator.GenerateChunkPass2(scratch);
        generator.GenerateChunkPass3(scratch);
        // The chunk itself, generated later, starts from these cells (before the trees stand).
        generator.FirstPasses().Add(scratch);
        std::vector<BrushPaint> trees = StandTrees(generator, version, scratch);
        generator.TreeCache().Add(cx, cz, trees);
        return trees;
    }

    std::vector<BrushPaint> TreePlacement::StandTrees(const NoiseTerrainGenerator& generator,
                                                      ContentGeneratorKind version, TerrainChunk& chunk)
    {
        std::vector<BrushPaint> trees;
        int cx = chunk.Coords.X, cz = chunk.Coords.Y;
        int ox = chunk.Origin.X, oz = chunk.Origin.Y;
        // Seeded for this chunk alone, so the trees come out the same whether the chunk or a
        // neighbour asks for them.
        GameRandom random(ChunkSeed(generator.Seed, cx, cz, 3943));
        float x0 = static_cast<float>(ox), z0 = static_cast<float>(oz);
        // One climate reading, at the chunk's corner, serves the whole chunk.
        int humidity = generator.Humidity(x0, z0);
        int temperature = generator.Temperature(x0, z0);
        int count = 0, tries = 0;
        if (version == ContentGeneratorKind::D)
        {
            const auto* d = dynamic_cast<const TerrainGeneratorD*>(&generator);
            if (!d)
                throw Engine::InvalidOperationException("The tree density of this version needs its own generator.");
            // The cast truncates: a density of 0.85 gives 5 trees, and only a density of 1 gives
            // 6.
            count = static_cast<int>(6.0f * d->PatchDensity(x0, z0));
            tries = 36;
        }
        else
        {
            float n =
                SimplexNoise::OctavedNoise2(2, static_cast<float>(cx), static_cast<float>(cz), 0.1f, 2.0f, 0.5f, false);
            float bonus = random.Bool(0.25f) ? 0.5f : 0.0f;
            // With n = 0.3 and the bonus, the density is 0.75 and the count 3.
            count = static_cast<int>(5.0f * Engine::MathHelpers::Saturate((n - 0.25f) / 0.2f + bonus));
            tries = 32;
        }

        for (int k = 0, placed = 0; k < tries && placed < count; ++k)
        {
            // The margin keeps the side neighbours that IsBaseHemmedIn reads within local cells 1
            // to 14.
            int lx = random.Int(2, 13);
            int lz = random.Int(2, 13);
            std::optional<int> ground = TreeGroundHeight(chunk, lx, lz);
            if (!ground)
                continue;
            // The tree stands in the cell above the ground; nothing stands above the top of the world.
            int y = *ground + 1;
            if (y > 255 || IsBaseHemmedIn(chunk, lx, y, lz))
                continue;
            // Counted before the kind is known, so a spot that suits no kind still uses up one of
            // the count.
            ++placed;
            std::optional<int> kind = PlantGenerationData::ChooseTreeKind(
                random, temperature + WeatherSubsystem::HeightTemperatureOffset(y), humidity, y, 1.0f);
            if (!kind)
                continue;
            // Painted at once, so later tries find this tree in the cells they check. Those checks
            // take local cells, while painting takes world cells.
            std::shared_ptr<const TerrainBrush> brush = PaintTree(random, *kind, chunk, ox + lx, y, oz + lz);
            // The list keeps the chosen shape itself, so a neighbour can paint the same tree
            // without drawing again.
            trees.push_back(BrushPaint{Engine::Point3(ox + lx, y, oz + lz), std::move(brush)});
        }
        return trees;
    }
} // namespace Game
