/*
 * Gives a cube a palette colour that is read out of its cell value. Drawing, debris and naming
 * each take the index from PaletteIndex and hand it to PaletteSubsystem, which supplies the colour
 * or the painted name for that setting: the terrain, a draw context or the mesher. Drops and
 * catalogue values go the other way and build cell values with the colour in the data. No method
 * keeps state, so the cell value alone decides the colour.
 */
#include "game/blocks/cubes/PaletteDataBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    std::unique_ptr<ParticleSystemBase> PaletteDataBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                const Engine::Vector3& position,
                                                                                int value, float strength) const
    {
        // The debris takes AtlasSlot directly and does not ask for the slot of a face, so a
        // subclass with different faces still sheds this one tile.
        return std::make_unique<BlockDebrisParticleSystem>(
            terrain, position, strength, DebrisSize, PaletteSubsystem::PaletteColourFromTerrain(terrain, PaletteIndex(value)),
            AtlasSlot);
    }

    void PaletteDataBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int toolLevel,
                                        Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Set before the tool check, so a tool that is too weak still raises debris although
        // nothing is added to the drops.
        showDebris = true;
        if (toolLevel < RequiredToolLevel)
            return;
        // The old value supplies the data because the cell is already being replaced; a cell with
        // data 5 drops one item with data 5, the same colour.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, CellValue::Data(oldValue)), 1});
    }

    void PaletteDataBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        const Engine::Color c = color * PaletteSubsystem::PaletteColourFromDrawContext(context, PaletteIndex(value));
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, c, c, context);
    }

    void PaletteDataBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        generator.GenerateCubeVertices(*this, value, x, y, z,
                                       PaletteSubsystem::WorldPaletteColourColourIndex(generator, PaletteIndex(value)),
                                       geometry.OpaqueSubsetsByFace);
    }

    std::vector<int> PaletteDataBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        // The bound matches the mask 15 in PaletteIndex; a value made with 16 would read back as
        // colour 0.
        for (int i = 0; i < 16; ++i)
            values.push_back(CellValue::Make(BlockIndex, 0, i));
        return values;
    }

    std::string PaletteDataBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, PaletteIndex(value), DisplayName);
    }
} // namespace Game
