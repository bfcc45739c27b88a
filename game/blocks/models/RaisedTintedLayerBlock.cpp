/*
 * Draws a thin layer high in the cell, tinted through one shared tint map. The terrain mesh is
 * stored untinted and coloured cell by cell when emitted, while the item mesh has a fixed tint
 * baked in by Initialize. Debris looks its colour up through the same map at the cell it starts
 * in, so it matches the layer there.
 */
#include "game/blocks/models/RaisedTintedLayerBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    const BlockTintMap& RaisedTintedLayerBlock::TintMap()
    {
        return BlockTintMap::TintMap1;
    }

    void RaisedTintedLayerBlock::Initialize()
    {
        // The model keeps its own atlas coordinates, and the mesh has no sides: nothing of it is
        // culled against the neighbours.
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        ModelBlockRecipe::AddPart(TerrainMesh, source, ModelBlockRecipe::Raised(Height));
        // The tint goes into the vertices here because DrawAsItem passes on only the caller's
        // colour. The terrain mesh above keeps the default white, as its tint arrives with each
        // cell.
        ModelBlockRecipe::AddPart(ItemMesh, source, Engine::Matrix::Identity, false, TintMap().Lookup(8, 15));
        TerrainMesh.Sides.reset();
        ItemMesh.Sides.reset();
        TerrainMesh.Trim();
        ItemMesh.Trim();
        // Spans the full cell width from y = 0.75 to 0.95. The top is a fixed number, so a change
        // of Height moves the underside alone, and Height must stay below 0.95.
        LayerBoxes[0] = Engine::BoundingBox(Engine::Vector3(0.0f, Height, 0.0f), Engine::Vector3(1.0f, 0.95f, 1.0f));
        BlockType::Initialize();
    }

    void RaisedTintedLayerBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int, int x,
                                                     int y, int z) const
    {
        const Engine::Color colour = TintMap().LookupAtCell(generator.Terrain(), x, y, z);
        generator.GenerateShadedMeshVertices(x, y, z, TerrainMesh, colour, std::nullopt, nullptr,
                                             *geometry.SubsetAlphaTest);
    }

    void RaisedTintedLayerBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                            const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    std::unique_ptr<ParticleSystemBase> RaisedTintedLayerBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                      const Engine::Vector3& position,
                                                                                      int value, float strength) const
    {
        // The position is in world units and the tint map works by cell, hence the conversion
        // first.
        const Engine::Point3 cell = Terrain::ToCell(position.X, position.Y, position.Z);
        const Engine::Color colour =
            TintMap().LookupAtCell(terrain ? terrain->Terrain() : nullptr, cell.X, cell.Y, cell.Z);
        // Takes the atlas slot of face 4, whichever side of the block was struck.
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, colour,
                                                           GetAtlasSlotOfFace(4, value));
    }

    std::span<const Engine::BoundingBox> RaisedTintedLayerBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        // The span refers to the member array that Initialize fills; before that it holds a
        // default box.
        return LayerBoxes;
    }
} // namespace Game
