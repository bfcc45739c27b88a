/*
 * Answers which colour or name a paint index stands for, in plain and in fabric shades. An
 * instance holds copies taken from the world's settings on load, with the fabric shades derived
 * from them. The static functions serve callers that have only a terrain, a draw context or a
 * mesher: they look for the world's instance and fall back to the default palette when there is
 * none. Indices are checked on both paths, so a bad one throws the same error with or without a
 * world.
 */
#include "game/view/PaletteSubsystem.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldPalette.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // Guards the 16-entry arrays. It has to run before the cast to an unsigned size, which
        // would turn -1 into a huge index.
        void CheckIndex(int index)
        {
            if (index < 0 || index > 15)
                throw Engine::IndexOutOfRangeException("");
        }
    }

    // Filled with the defaults at once, so the getters give usable answers before Load.
    PaletteSubsystem::PaletteSubsystem()
        : colors(WorldPalette::DefaultColors), names(WorldPalette::DefaultNames), fabricColors(DefaultFabricColors())
    {
    }

    void PaletteSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        const WorldPalette& palette = Container()->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->Palette;
        colors = palette.Colors;
        names = palette.Names;
        // Derived from the member just assigned, so this has to follow the copy of the colours;
        // otherwise the fabric would keep the shades of the earlier palette.
        fabricColors = CreateFabricColors(colors);
    }

    Engine::Color PaletteSubsystem::GetFabricColor(int index) const
    {
        CheckIndex(index);
        return fabricColors[static_cast<std::size_t>(index)];
    }

    std::array<Engine::Color, 16> PaletteSubsystem::CreateFabricColors(const std::array<Engine::Color, 16>& colors)
    {
        std::array<Engine::Color, 16> fabric;
        for (std::size_t i = 0; i < colors.size(); ++i)
        {
            Engine::Vector3 hsv = Engine::Color::RgbToHsv(Engine::Vector3(colors[i]));
            // Y holds the saturation: 0.8 becomes 0.68, while a grey with saturation 0 keeps its
            // look. Hue and brightness are left alone.
            hsv.Y *= 0.85f;
            fabric[i] = Engine::Color(Engine::Color::HsvToRgb(hsv));
        }
        return fabric;
    }

    const std::array<Engine::Color, 16>& PaletteSubsystem::DefaultFabricColors()
    {
        // Computed on the first call and kept for the rest of the program, so the returned
        // reference stays valid and later calls convert nothing.
        static const std::array<Engine::Color, 16> fabric = CreateFabricColors(WorldPalette::DefaultColors);
        return fabric;
    }

    Engine::Color PaletteSubsystem::FabricColourFromTerrain(const TerrainSubsystem* terrain, std::optional<int> index)
    {
        // No index means unpainted, which is settled before a palette is looked for; white leaves
        // a colour it is multiplied with unchanged.
        if (!index)
            return Engine::Color::White;
        if (const PaletteSubsystem* palette = Of(terrain))
            return palette->GetFabricColor(*index);
        // Needed only on this path, since GetFabricColor does its own check.
        CheckIndex(*index);
        return DefaultFabricColors()[static_cast<std::size_t>(*index)];
    }

    Engine::Color PaletteSubsystem::GetColor(int index) const
    {
        CheckIndex(index);
        return colors[static_cast<std::size_t>(index)];
    }

    // The reference points into this subsystem's own array: it must not outlive the subsystem, and
    // a later Load changes the text behind it.
    const std::string& PaletteSubsystem::GetName(int index) const
    {
        CheckIndex(index);
        return names[static_cast<std::size_t>(index)];
    }

    // Null when there is no terrain, when the terrain has no container, or when the optional
    // lookup finds no palette. Callers take null as the sign to use the defaults.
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
        // A null context is passed on as a null terrain, which ends at the default palette.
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
        // Colour "Red" and block "Fence" give "Red Fence"; the empty case avoids a trailing space.
        return displayName.empty() ? colourName : colourName + " " + displayName;
    }

    Engine::Color PaletteSubsystem::WorldPaletteColourColourIndex(const TerrainMesher& mesher, std::optional<int> index)
    {
        if (!index)
            return Engine::Color::White;
        // The mesher hands over its palette directly, so no search through a terrain's container
        // is made here.
        if (const PaletteSubsystem* palette = mesher.GetPaletteSubsystem())
            return palette->GetColor(*index);
        CheckIndex(*index);
        return WorldPalette::DefaultColors[static_cast<std::size_t>(*index)];
    }
}
