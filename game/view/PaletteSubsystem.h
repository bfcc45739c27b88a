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

    // The paint colours of the loaded world, for the code that draws and meshes painted blocks: the
    // world's palette as it was when the world loaded, and the same colours as fabric (their
    // saturation lowered to 85 %). Until it loads it holds the default palette.
    class PaletteSubsystem : public Entities::Subsystem
    {
    public:
        PaletteSubsystem();

        // Finds the world information (required) and copies its settings' palette.
        void Load(Entities::ValueTree& values) override;

        // Index 0..15; an index-out-of-range error otherwise.
        Engine::Color GetColor(int index) const;
        const std::string& GetName(int index) const;
        Engine::Color GetFabricColor(int index) const;

        // The colours with their saturation lowered to 85 %, as dyed cloth shows them.
        static std::array<Engine::Color, 16> CreateFabricColors(const std::array<Engine::Color, 16>& colors);
        // The fabric colours of the default palette.
        static const std::array<Engine::Color, 16>& DefaultFabricColors();
        // A paint index's fabric colour as the terrain's world shows it: white without an index, the
        // world's fabric colour when it has a palette, else the default one.
        static Engine::Color FabricColourFromTerrain(const TerrainSubsystem* terrain, std::optional<int> index);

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
        std::array<Engine::Color, 16> fabricColors;
    };
}
