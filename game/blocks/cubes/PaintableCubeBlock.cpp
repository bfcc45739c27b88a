/*
 * Carries an optional palette colour in the low five data bits through drawing, drops, naming and
 * repainting. Whole-value methods unpack the data and hand it to the static helpers, which alone
 * know the bit layout. Tile and tint hang on the same painted bit, so a cell switches to its
 * neutral tile exactly when it gets a colour.
 */
#include "game/blocks/cubes/PaintableCubeBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    std::optional<int> PaintableCubeBlock::GetDataPaintColor(int data)
    {
        if (!IsPainted(data))
            return std::nullopt;
        // Palette colour 0 is a real colour, so the absence of paint has to be told by the empty
        // optional, not by 0.
        return (data >> 1) & 15;
    }

    // Works on data only and leaves bits 5 and up alone. Colour 5 gives 1 | 10 = 11, which reads
    // back as (11 >> 1) & 15 = 5. A colour of 16 would set bit 5 and read back as 0.
    int PaintableCubeBlock::SetPaintColor(int data, std::optional<int> color)
    {
        // Clears the old colour along with the flag: without this, painting 2 over 5 would merge
        // their bits into 7, and removing paint would leave stray colour bits behind.
        data &= ~31;
        if (color)
            data |= 1 | (*color << 1);
        return data;
    }

    std::unique_ptr<ParticleSystemBase> PaintableCubeBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                  const Engine::Vector3& position,
                                                                                  int value, float strength) const
    {
        // Face 0 rather than the top: a painted cell shows its painted slot on every face anyway.
        int slot = GetAtlasSlotOfFace(0, value);
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize, GetPaintColor(value), slot,
                                                 slot);
    }

    void PaintableCubeBlock::CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        int data = CellValue::Data(oldValue);
        if (!IsPainted(data))
        {
            BlockType::CollectDrops(terrain, oldValue, newValue, toolLevel, drops, showDebris);
            return;
        }
        // Painted cells skip the base method, so the debris flag and the tool check are repeated
        // here.
        showDebris = true;
        if (toolLevel < RequiredToolLevel)
            return;
        // The data goes unchanged into an item of DropContent, so that content must use the same
        // bit layout for the paint to survive.
        drops.Add(BlockDropEntry{CellValue::Make(DropContent, 0, data), static_cast<int>(DropCount)});
    }

    void PaintableCubeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                        const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        Engine::Color tinted = color;
        if (std::optional<int> paint = GetPaintColor(value))
            tinted = color * PaletteSubsystem::PaletteColourFromDrawContext(context, *paint);
        // Calls the registry directly, since the base would draw with the untinted colour. An
        // unpainted item keeps the caller's colour.
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, tinted, tinted, context);
    }

    void PaintableCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                 int y, int z) const
    {
        // Painted and unpainted cells share this call; the empty optional is passed on to the
        // palette helper.
        generator.GenerateCubeVertices(*this, value, x, y, z,
                                       PaletteSubsystem::WorldPaletteColourColourIndex(generator, GetPaintColor(value)),
                                       geometry.OpaqueSubsetsByFace);
    }

    int PaintableCubeBlock::GetAtlasSlotOfFace(int, int value) const
    {
        return IsPainted(CellValue::Data(value)) ? PaintedAtlasSlot : AtlasSlot;
    }

    std::vector<int> PaintableCubeBlock::EnumerateCatalogValues() const
    {
        // SetPaintColor can be handed over as a plain function because it is static.
        return ModelBlockRecipe::PaintableCatalogue(BlockIndex, &SetPaintColor);
    }

    std::string PaintableCubeBlock::GetCategory(int value) const
    {
        return IsPainted(CellValue::Data(value)) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    std::string PaintableCubeBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::optional<int> PaintableCubeBlock::GetPaintColor(int value) const
    {
        return GetDataPaintColor(CellValue::Data(value));
    }

    // Returns the repainted value and writes nothing to the terrain; storing it is up to the
    // caller. An empty colour strips the paint.
    int PaintableCubeBlock::Paint(TerrainSubsystem*, int value, std::optional<int> color) const
    {
        // The mask keeps the low 14 bits, below the data, so the content is unchanged. Data 0
        // painted with colour 2 becomes 5 before the shift.
        return (value & 0x3FFF) | (SetPaintColor(CellValue::Data(value), color) << CellValue::DataShift);
    }
} // namespace Game
