/*
 * Gives three families of blocks their meshes and drawing: items without terrain geometry, models
 * centred in a cell, and models with four facings. Each family looks its mesh up by name in
 * Initialize and passes it through the shared Build helper; the emit and draw methods then only
 * pick a finished mesh. For the facing family, GetPlacement writes the rotation code into the data
 * bits, and EmitTerrainGeometry reads it back as an index into the variant meshes.
 */
#include "game/blocks/models/PlainModelBlocks.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // A mesh of the model under the placement, in the model's own atlas coordinates, drawn whole.
        void Build(BlockMesh& target, const ModelMeshSource& source, const Engine::Matrix& placement)
        {
            ModelBlockRecipe::AddPart(target, source, placement);
            // The sides are what lets the mesher drop faces hidden by neighbours; without them the
            // mesh is emitted whole.
            target.Sides.reset();
            target.Trim();
        }
    } // namespace

    // Keeps the pointers and not the text, so the names must stay alive until Initialize has read
    // them; string literals do.
    SingleMeshItemBlockBase::SingleMeshItemBlockBase(const char* modelName, const char* meshName)
        : modelName(modelName), meshName(meshName)
    {
    }

    void SingleMeshItemBlockBase::Initialize()
    {
        Build(ItemMesh, ModelBlockRecipe::GetMesh(modelName, meshName), ModelBlockRecipe::Item());
        BlockType::Initialize();
    }

    void SingleMeshItemBlockBase::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void SingleMeshItemBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                             const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The doubling is done at draw time, so ItemMesh itself stays at the model's own scale.
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    CentredModelBlockBase::CentredModelBlockBase(const char* modelName, const char* meshName)
        : modelName(modelName), meshName(meshName)
    {
    }

    void CentredModelBlockBase::Initialize()
    {
        ModelMeshSource source = ModelBlockRecipe::GetMesh(modelName, meshName);
        // Rotation code 0 is the only one used here, since this family ignores the data bits; one
        // terrain mesh is enough.
        Build(TerrainMesh, source, ModelBlockRecipe::Upright(0));
        Build(ItemMesh, source, ModelBlockRecipe::Item());
        BlockType::Initialize();
    }

    void CentredModelBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int, int x,
                                                    int y, int z) const
    {
        generator.GenerateShadedMeshVertices(x, y, z, TerrainMesh, Engine::Color::White, std::nullopt, nullptr,
                                             *geometry.SubsetOpaque);
    }

    void CentredModelBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                           const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    void FireBowlBlock::Initialize()
    {
        // The base call must come first: the box is measured from TerrainMesh, which is empty
        // until then. That mesh is already placed in the cell, so the box is in cell coordinates
        // too.
        CentredModelBlockBase::Initialize();
        BowlBoxes[0] = TerrainMesh.CalculateBoundingBox();
    }

    std::span<const Engine::BoundingBox> FireBowlBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        // The span points into this block's own array, so it is valid only as long as the block
        // object lives.
        return BowlBoxes;
    }

    FourFacingModelBlockBase::FourFacingModelBlockBase(const char* modelName, const char* meshName, int placedContent)
        : modelName(modelName), meshName(meshName), placedContent(placedContent)
    {
    }

    void FourFacingModelBlockBase::Initialize()
    {
        ModelMeshSource source = ModelBlockRecipe::GetMesh(modelName, meshName);
        // The index equals the rotation code, and EmitTerrainGeometry relies on that: data 2
        // selects the mesh built with Upright(2).
        for (int r = 0; r < 4; ++r)
            Build(VariantMeshes[static_cast<std::size_t>(r)], source, ModelBlockRecipe::Upright(r));
        Build(ItemMesh, source, ModelBlockRecipe::Item());
        BlockType::Initialize();
    }

    void FourFacingModelBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                       int x, int y, int z) const
    {
        int data = CellValue::Data(value);
        // Only codes 0 to 3 have a mesh; a larger data value would index past the array, so such a
        // cell emits nothing.
        if (data >= 4)
            return;
        generator.GenerateShadedMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)],
                                             Engine::Color::White, std::nullopt, nullptr, *geometry.SubsetAlphaTest);
    }

    void FourFacingModelBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                              const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    bool FourFacingModelBlockBase::SeeThroughFace(TerrainMesher*, int, int) const
    {
        return false;
    }

    BlockPlacement FourFacingModelBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                          const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // The content comes from the constructor, not from the value being placed. A player
        // looking along -Z has the third score as the largest, and the common table maps that to
        // code 0, which turns the model's +Z side back towards the player.
        placement.Value = CellValue::Make(placedContent, 0, ModelBlockRecipe::HorizontalFacing(miner));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    // The two furnace types each override this themselves; the shared base does not, so the
    // cabinet keeps the answer of BlockType.
    bool FourFacingModelBlock::IsInteractive(TerrainSubsystem*, int) const
    {
        return true;
    }

    bool LitFurnaceBlock::IsInteractive(TerrainSubsystem*, int) const
    {
        return true;
    }
} // namespace Game
