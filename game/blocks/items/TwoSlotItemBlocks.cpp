/*
 * Joins up to two meshes of a model into one item mesh, giving each its own atlas tile, and draws
 * the result for every data value. The constructor only records names and slots; Initialize does
 * the loading and must run before DrawAsItem has anything to show.
 */
#include "game/blocks/items/TwoSlotItemBlocks.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"

namespace Game
{
    // The name pointers are kept, not the text, so the strings must live until Initialize reads
    // them; string literals do.
    TwoSlotModelBlockBase::TwoSlotModelBlockBase(const char* modelName, int firstSlot, int secondSlot,
                                                 const char* secondMeshName)
        : FirstSlot(firstSlot), SecondSlot(secondSlot), ModelName(modelName), SecondMesh(secondMeshName)
    {
    }

    void TwoSlotModelBlockBase::Initialize()
    {
        // Each part is moved onto its tile in a mesh of its own, so that one move never touches the
        // other part.
        auto part = [&](const char* meshName, int slot)
        {
            BlockMesh scratch;
            ModelBlockRecipe::AddPart(scratch, ModelBlockRecipe::GetMesh(ModelName, meshName),
                                      ModelBlockRecipe::Item());
            scratch.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(slot), -1);
            ItemMesh.AppendBlockMesh(scratch);
        };
        part(FirstMeshName, FirstSlot);
        // Without a second mesh SecondSlot is never read, which is why the key can pass -1 for it.
        if (SecondMesh != nullptr)
            part(SecondMesh, SecondSlot);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        BlockType::Initialize();
    }

    void TwoSlotModelBlockBase::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void TwoSlotModelBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                           const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }
} // namespace Game
