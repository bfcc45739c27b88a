#include "game/view/PaletteSubsystem.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldPalette.h"

namespace Game
{
    namespace
    {
        void CheckIndex(int index)
        {
            if (index < 0 || index > 15)
                throw Engine::IndexOutOfRangeException("");
        }
    }

    PaletteSubsystem::PaletteSubsystem() : colors(WorldPalette::DefaultColors), names(WorldPalette::DefaultNames) {}

    Engine::Color PaletteSubsystem::GetColor(int index) const
    {
        CheckIndex(index);
        return colors[static_cast<std::size_t>(index)];
    }

    const std::string& PaletteSubsystem::GetName(int index) const
    {
        CheckIndex(index);
        return names[static_cast<std::size_t>(index)];
    }

    const PaletteSubsystem* PaletteSubsystem::Of(const TerrainSubsystem* terrain)
    {
        if (!terrain || !terrain->Container())
            return nullptr;
        return terrain->Container()->FindSubsystem<PaletteSubsystem>(false);
    }

    Engine::Color PaletteSubsystem::PaletteColourFromTerrain(const TerrainSubsystem* terrain, int index)
    {
        if (const PaletteSubsystem* palette = Of(terrain))
            return palette->GetColor(index);
        CheckIndex(index);
        return WorldPalette::DefaultColors[static_cast<std::size_t>(index)];
    }

    Engine::Color PaletteSubsystem::PaletteColourFromDrawContext(const BlockDrawContext* context, int index)
    {
        return PaletteColourFromTerrain(context ? context->Owner : nullptr, index);
    }

    std::string PaletteSubsystem::PaintedDisplayName(const TerrainSubsystem* terrain, std::optional<int> index,
                                                     const std::string& displayName)
    {
        if (!index)
            return displayName;
        const PaletteSubsystem* palette = Of(terrain);
        CheckIndex(*index);
        const std::string& colourName =
            palette ? palette->GetName(*index) : WorldPalette::DefaultNames[static_cast<std::size_t>(*index)];
        return displayName.empty() ? colourName : colourName + " " + displayName;
    }

    Engine::Color PaletteSubsystem::WorldPaletteColourColourIndex(const TerrainMesher& mesher, std::optional<int> index)
    {
        if (!index)
            return Engine::Color::White;
        if (const PaletteSubsystem* palette = mesher.GetPaletteSubsystem())
            return palette->GetColor(*index);
        CheckIndex(*index);
        return WorldPalette::DefaultColors[static_cast<std::size_t>(*index)];
    }
}
