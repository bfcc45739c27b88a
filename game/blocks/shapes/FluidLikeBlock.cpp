/*
 * Turns a fluid's level, held in the cell's data, into collision boxes and a sloped surface. The
 * constructor tabulates height and box per level, and Initialize tabulates which contents count as
 * the same fluid. Meshing and face tests read that second table, so Initialize must run before
 * them and after the registry has its blocks. EmitFluid does the shared meshing; the two derived
 * kinds hand it their colours and either the transparent or the opaque subsets.
 */
#include "game/blocks/shapes/FluidLikeBlock.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/Contents.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    FluidLikeBlock::FluidLikeBlock(int maxLevel) : MaxLevel(maxLevel)
    {
        for (int i = 0; i < 16; ++i)
        {
            // Level 0 is the fullest, 0.875 of a cell, and the height falls evenly to nothing at
            // MaxLevel: with a MaxLevel of 4, level 2 stands 0.4375 high. The clamp covers the
            // table entries past MaxLevel, which would otherwise be negative. MaxLevel is a
            // divisor and must not be 0.
            float fill = std::clamp(1.0f - static_cast<float>(i) / static_cast<float>(MaxLevel), 0.0f, 1.0f);
            LevelHeights[static_cast<std::size_t>(i)] = 0.875f * fill;
            LevelCollisionBoxes[static_cast<std::size_t>(i)][0] =
                Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, LevelHeights[static_cast<std::size_t>(i)], 1.0f);
        }
    }

    bool FluidLikeBlock::IsSameFluid(int content) const
    {
        // The cast turns a negative content into a huge index, so one comparison rejects both
        // ends. Until Initialize has filled the table, nothing matches.
        return static_cast<std::size_t>(content) < SameFluidByContent.size() &&
               SameFluidByContent[static_cast<std::size_t>(content)] != 0;
    }

    float FluidLikeBlock::GetNeighbourHeight(int value) const
    {
        int content = CellValue::Content(value);
        if (IsSameFluid(content))
        {
            int data = CellValue::Data(value);
            // A cell of the fluid that is not a top one is full to its ceiling, whatever its
            // level.
            return GetIsTop(data) == 0 ? 1.0f : GetLevelHeight(GetLevel(data));
        }
        // 0.01 is a marker for air that CornerHeight looks for, not a real height; 0 stands for
        // any other block.
        return content == Contents::Air ? 0.01f : 0.0f;
    }

    float FluidLikeBlock::CornerHeight(float a, float b, float c, float d)
    {
        // The four cells around a corner all compute it from the same four heights, and their
        // order does not matter, so neighbouring surfaces meet without a gap.
        float m = std::max(std::max(a, b), std::max(c, d));
        if (m >= 1.0f)
            return 1.0f;
        // A corner touching air drops to the floor, but only after the test for a full cell, which
        // wins. The exact comparison works because the marker arrives unchanged, so both places
        // must use the same literal. Heights 0.875, 0.4375, 0, 0 give 0.875; with one 0 replaced
        // by 0.01 they give 0.
        if (a == 0.01f || b == 0.01f || c == 0.01f || d == 0.01f)
            return 0.0f;
        return m;
    }

    void FluidLikeBlock::EmitFluid(TerrainMesher& generator, int value, int x, int y, int z, Engine::Color sideColor,
                                   Engine::Color topColor, const std::array<TerrainGeometrySubset*, 6>& subsetsByFace) const
    {
        int data = CellValue::Data(value);
        if (GetIsTop(data) == 0)
        {
            generator.GenerateCubeVertices(*this, value, x, y, z, sideColor, subsetsByFace);
            return;
        }
        const Terrain& terrain = *generator.Terrain();
        auto at = [&](int dx, int dz) { return GetNeighbourHeight(terrain.ReadCell(x + dx, y, z + dz)); };
        float n = at(0, -1), s = at(0, 1), w = at(-1, 0), e = at(1, 0);
        float nw = at(-1, -1), ne = at(1, -1), sw = at(-1, 1), se = at(1, 1);
        float c = GetLevelHeight(GetLevel(data));
        // Each corner takes the cells that meet there; in the names the first digit is the x side
        // and the second the z side.
        float h00 = CornerHeight(nw, n, w, c);
        float h10 = CornerHeight(n, ne, c, e);
        float h11 = CornerHeight(c, e, s, se);
        float h01 = CornerHeight(w, c, sw, s);
        // The slope between opposite neighbours; a neighbour of no height counts as level with the cell.
        auto level = [c](float h) { return h == 0.0f ? c : h; };
        float dx = level(e) - level(w), dz = level(s) - level(n);
        auto sign = [](float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); };
        // Picks the tile for the direction of fall, 16 slots making a row. With 0.875 to the west,
        // 0.4375 to the east and solid blocks north and south, dx is negative and dz is 0, giving
        // AtlasSlot + 1. The slots around AtlasSlot must therefore hold the matching tiles.
        int topSlot = AtlasSlot - sign(dx) - 16 * sign(dz);
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, h00, h10, h11, h01, sideColor, topColor,
                                                  topColor, topColor, topColor, topSlot, subsetsByFace);
    }

    bool FluidLikeBlock::GetExplosionIncendiary(int) const
    {
        return true;
    }

    std::span<const Engine::BoundingBox> FluidLikeBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The box follows the cell's own level only, not the sloped corners or the full height
        // drawn for a cell that is not a top one.
        return LevelCollisionBoxes[static_cast<std::size_t>(GetLevel(CellValue::Data(value)))];
    }

    BlockPlacement FluidLikeBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                const TerrainRaycastHit& hit) const
    {
        // The given value is ignored, so no level or other data it holds reaches the placed cell.
        return BlockPlacement{CellValue::Make(BlockIndex, 0, 0), hit.CellFace};
    }

    int FluidLikeBlock::GetAtlasSlotOfFace(int face, int) const
    {
        return face >= 0 && face <= 3 ? AtlasSlot + 16 : AtlasSlot;
    }

    bool FluidLikeBlock::FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                                   int z) const
    {
        // No face is drawn inside one body of fluid, even between cells of different levels.
        if (IsSameFluid(CellValue::Content(neighbourValue)))
            return false;
        return BlockType::FaceShows(context, face, value, neighbourValue, x, y, z);
    }

    void FluidLikeBlock::Initialize()
    {
        BlockType::Initialize();
        // The fluid kind is the ancestor that derives directly from this class; every block of that
        // kind or of a class below it counts as the same fluid.
        Engine::Type fluidLike = Engine::TypeCache::FindType(std::type_index(typeid(FluidLikeBlock)));
        Engine::Type kind = Engine::TypeCache::FindType(std::type_index(typeid(*this)));
        // Climbs the base classes until the next step up would be FluidLikeBlock, so a class
        // several steps below a kind still ends at that kind.
        while (kind && kind->BaseType != fluidLike)
            kind = kind->BaseType;
        // Both need testing: if fluidLike were null, the climb would stop at a root class, whose
        // base is null too, and leave kind set.
        if (!kind || !fluidLike)
            throw Engine::InvalidOperationException("A fluid block must belong to one fluid kind.");
        std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
        SameFluidByContent.assign(blocks.size(), 0);
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            const BlockType& block = *blocks[i];
            Engine::Type type = Engine::TypeCache::FindType(std::type_index(typeid(block)));
            SameFluidByContent[i] = type && (type == kind || type->IsSubclassOf(kind)) ? 1 : 0;
        }
    }

    TintedFluidBlock::TintedFluidBlock() : FluidLikeBlock(MaxLevelOfKind) {}

    void TintedFluidBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // An item stands in no cell, so the tint comes from the draw context instead of a terrain
        // position.
        Engine::Color tinted = color * BlockTintMap::FluidTintMap.LookupForDrawContext(context);
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, tinted, tinted, context);
    }

    void TintedFluidBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        // The top keeps full alpha too: the terrain shader scales a vertex's colour by its alpha.
        Engine::Color tint = BlockTintMap::FluidTintMap.Lookup(*generator.Terrain(), x, y, z);
        tint = Engine::Color(tint, 255);
        EmitFluid(generator, value, x, y, z, tint, tint, geometry.TransparentSubsetsByFace);
    }

    OpaqueFluidBlock::OpaqueFluidBlock() : FluidLikeBlock(MaxLevelOfKind) {}

    bool OpaqueFluidBlock::ShouldAvoid(int) const
    {
        return true;
    }

    bool OpaqueFluidBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        // A cell that is not a top one is drawn as a whole cube and hides what adjoins it. A top
        // cell leaves room above its surface, yet still covers its floor, face 5.
        return face != 5 && GetIsTop(CellValue::Data(value)) != 0;
    }

    void OpaqueFluidBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        EmitFluid(generator, value, x, y, z, Engine::Color::White, Engine::Color::White, geometry.OpaqueSubsetsByFace);
    }
} // namespace Game
