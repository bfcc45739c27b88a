#include "game/view/PaletteSubsystem.h"

#include "engine/core/Exceptions.h"
#include "game/terrain/TerrainMesher.h"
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

    PaletteSubsystem::PaletteSubsystem() : colors(WorldPalette::DefaultColors) {}

    Engine::Color PaletteSubsystem::GetColor(int index) const
    {
        CheckIndex(index);
        return colors[static_cast<std::size_t>(index)];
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
