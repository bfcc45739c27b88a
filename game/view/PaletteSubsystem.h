#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "entity/Subsystem.h"

namespace Game
{
    class BlockDrawContext;
    class TerrainMesher;
    class TerrainSubsystem;

    // The paint colours of the loaded world, for the code that draws and meshes painted blocks. Until
    // it copies a world's palette it holds the default one.
    class PaletteSubsystem : public Entities::Subsystem
    {
    public:
        PaletteSubsystem();

        // Index 0..15; an index-out-of-range error otherwise.
        Engine::Color GetColor(int index) const;
        const std::string& GetName(int index) const;

        // The colour of a paint index as the mesher's world shows it: white without an index, the
        // mesher's palette colour when it has a palette, else the default palette colour.
        static Engine::Color WorldPaletteColourColourIndex(const TerrainMesher& mesher, std::optional<int> index);
        // The same colour reached from the terrain subsystem (debris) and from an item's draw context;
        // the default palette where neither leads to a world's palette.
        static Engine::Color PaletteColourFromTerrain(const TerrainSubsystem* terrain, int index);
        static Engine::Color PaletteColourFromDrawContext(const BlockDrawContext* context, int index);
        // A paintable block's name as shown for a value of that paint: the colour's name before the
        // block's name; the block's name alone without paint, the colour's name alone without a name.
        static std::string PaintedDisplayName(const TerrainSubsystem* terrain, std::optional<int> index,
                                              const std::string& displayName);

    private:
        static const PaletteSubsystem* Of(const TerrainSubsystem* terrain);

        std::array<Engine::Color, 16> colors;
        std::array<std::string, 16> names;
    };
}
