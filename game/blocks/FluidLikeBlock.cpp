/*
 * Gives fluid blocks their heights, collision boxes, face visibility and meshes. The constructor
 * builds tables by level, and Initialize builds a table of which contents count as the same fluid.
 * Neighbour heights and hidden faces rely on that second table, so Initialize must run before any
 * meshing. The two derived kinds differ mainly in tint and in whether they go to the transparent
 * or the opaque subsets.
 */
#include "game/blocks/FluidLikeBlock.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    FluidLikeBlock::FluidLikeBlock(int maxLevel) : MaxLevel(maxLevel)
    {
        for (int i = 0; i < 16; ++i)
        {
            // Height falls evenly from 0.875 at level 0 to 0 at MaxLevel, and the clamp keeps
            // higher levels at 0. With a MaxLevel of 4, level 2 gives 0.5 * 0.875 = 0.4375.
            // MaxLevel must not be 0, as it is the divisor.
            float fill = std::clamp(1.0f - static_cast<float>(i) / static_cast<float>(MaxLevel), 0.0f, 1.0f);
            LevelHeights[static_cast<std::size_t>(i)] = 0.875f * fill;
            LevelCollisionBoxes[static_cast<std::size_t>(i)][0] =
                Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, LevelHeights[static_cast<std::size_t>(i)], 1.0f);
        }
    }

    bool FluidLikeBlock::IsSameFluid(int content) const
    {
        // The cast turns a negative content into a huge index, so it fails the bound. Before
        // Initialize the table is empty and every content gives false.
        return static_cast<std::size_t>(content) < SameFluidByContent.size() &&
               SameFluidByContent[static_cast<std::size_t>(content)] != 0;
    }

    float FluidLikeBlock::GetNeighbourHeight(int value) const
    {
        int content = CellValue::Content(value);
        if (IsSameFluid(content))
        {
            int data = CellValue::Data(value);
            // Fluid that is not marked as top fills its whole cell; only a top cell uses the
            // height of its level.
            return GetIsTop(data) == 0 ? 1.0f : GetLevelHeight(GetLevel(data));
        }
        return content == 0 ? 0.01f : 0.0f;
    }

    std::span<const Engine::BoundingBox> FluidLikeBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The span points into this block's own table, so it stays valid as long as the block
        // does.
        return LevelCollisionBoxes[static_cast<std::size_t>(GetLevel(CellValue::Data(value)))];
    }

    BlockPlacement FluidLikeBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                const TerrainRaycastHit& hit) const
    {
        return BlockPlacement{CellValue::Make(BlockIndex, 0, 0), hit.CellFace};
    }

    int FluidLikeBlock::GetAtlasSlotOfFace(int face, int) const
    {
        return face >= 0 && face <= 3 ? AtlasSlot + 16 : AtlasSlot;
    }

    bool FluidLikeBlock::FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                                   int z) const
    {
        // Faces between cells of the same fluid are dropped, even where their levels differ.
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
        // Climbs until the direct base is this class. Running out of bases leaves kind null.
        while (kind && kind->BaseType != fluidLike)
            kind = kind->BaseType;
        // fluidLike is tested too: if it were null, the climb would stop at a root type and look
        // like a success.
        if (!kind || !fluidLike)
            throw Engine::InvalidOperationException("A fluid block must belong to one fluid kind.");
        std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
        SameFluidByContent.assign(blocks.size(), 0);
        // The position in the registry's list serves as the content index, matching the lookup in
        // IsSameFluid.
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            Engine::Type type = Engine::TypeCache::FindType(std::type_index(typeid(*blocks[i])));
            SameFluidByContent[i] = type && (type == kind || type->IsSubclassOf(kind)) ? 1 : 0;
        }
    }

    TintedFluidBlock::TintedFluidBlock() : FluidLikeBlock(MaxLevelOfKind) {}

    void TintedFluidBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        generator.GenerateCubeVertices(*this, value, x, y, z, FixedTint, geometry.TransparentSubsetsByFace);
    }

    OpaqueFluidBlock::OpaqueFluidBlock() : FluidLikeBlock(MaxLevelOfKind) {}

    bool OpaqueFluidBlock::ShouldAvoid(int) const { return true; }

    bool OpaqueFluidBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        // Only a top cell lets its faces be seen through, and face 5 never does.
        return face != 5 && GetIsTop(CellValue::Data(value)) != 0;
    }

    void OpaqueFluidBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        generator.GenerateCubeVertices(*this, value, x, y, z, Engine::Color::White, geometry.OpaqueSubsetsByFace);
    }
}
