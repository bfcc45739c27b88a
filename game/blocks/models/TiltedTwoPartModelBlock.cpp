/*
 * Builds the wild hive from two mesh parts, stands them upright in the middle of the cell, and
 * supplies the meshes, the collision box and the drops. Initialize has to run first, because it
 * fills TerrainMesh, ItemMesh and Boxes, which the drawing and collision methods only read. The
 * data word affects nothing here but the drops, so a full hive looks and collides like an empty
 * one.
 */
#include "game/blocks/models/TiltedTwoPartModelBlock.h"

#include <cstdint>

#include "game/blocks/Contents.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        constexpr int flintContent = Contents::Flint;
        constexpr int experienceContent = Contents::Spark;
        constexpr int honeycombContent = Contents::Honeycomb;
        constexpr int twigContent = Contents::Twig;

        void AddOnes(Engine::GrowableList<BlockDropEntry>& drops, int content, std::uint32_t count)
        {
            // Adds one entry of count 1 per item, so 3 flints become three separate entries; a
            // count of 0 adds nothing.
            for (std::uint32_t i = 0; i < count; ++i)
                drops.Add(BlockDropEntry{CellValue::Make(content, 0, 0), 1});
        }
    } // namespace

    Engine::Matrix TiltedTwoPartModelBlock::Tilt()
    {
        return Engine::Matrix::CreateRotationX(-QuarterTurn);
    }

    void TiltedTwoPartModelBlock::Initialize()
    {
        const ModelMeshSource first = ModelBlockRecipe::GetMesh(ModelName, FirstMeshName);
        const ModelMeshSource second = ModelBlockRecipe::GetMesh(ModelName, SecondMeshName);
        // Both parts hang on the first part's bone.
        const Engine::Matrix bone = first.BoneTransform;
        // The factors apply from left to right: bone, tilt, then shift. Tilting after the shift
        // would swing the model about the cell's corner instead of its own origin.
        const Engine::Matrix terrain = bone * Tilt() * Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
        // The parts are built apart before they are joined, since the collision box below is
        // measured from the first part alone.
        BlockMesh firstPart, secondPart;
        firstPart.AppendModelMeshPart(*first.Part, terrain, false, false, false, false, Engine::Color::White);
        secondPart.AppendModelMeshPart(*second.Part, terrain, false, false, false, false, Engine::Color::White);
        TerrainMesh.AppendBlockMesh(firstPart);
        TerrainMesh.AppendBlockMesh(secondPart);
        ModelBlockRecipe::DrawnWhole(TerrainMesh);
        // The item gets no half-cell shift: it stays about its own origin, 1.3 times as large.
        const Engine::Matrix item = bone * Engine::Matrix::CreateScale(1.3f) * Tilt();
        ItemMesh.AppendModelMeshPart(*first.Part, item, false, false, true, false, Engine::Color::White);
        ItemMesh.AppendModelMeshPart(*second.Part, item, false, false, true, false, Engine::Color::White);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        Boxes[0] = firstPart.CalculateBoundingBox();
        BlockType::Initialize();
    }

    void TiltedTwoPartModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int, int x,
                                                      int y, int z) const
    {
        generator.GenerateMeshVertices(x, y, z, TerrainMesh, Engine::Color::White, std::nullopt,
                                       *geometry.SubsetOpaque);
    }

    void TiltedTwoPartModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                             const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    std::span<const Engine::BoundingBox> TiltedTwoPartModelBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        // The span points into this block's own array, so it must not outlive the block.
        return Boxes;
    }

    void TiltedTwoPartModelBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                               Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        const std::uint32_t d = static_cast<std::uint32_t>(CellValue::Data(oldValue));
        AddOnes(drops, flintContent, 3);
        // Data 0 gives 10 and data 3 gives 4 * 3 + 10 = 22; 3 is also the lowest value that adds a
        // honeycomb.
        AddOnes(drops, experienceContent, 4 * d + 10);
        if (d > 2)
            AddOnes(drops, honeycombContent, 1);
        AddOnes(drops, twigContent, 2);
        showDebris = false;
    }
} // namespace Game
