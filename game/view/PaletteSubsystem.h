#pragma once

#include <array>
#include <optional>

#include "engine/math/Color.h"
#include "entity/Subsystem.h"

namespace Game
{
    class TerrainMesher;

    // The paint colours of the loaded world, for the code that draws and meshes painted blocks. Until
    // it copies a world's palette it holds the default one.
    class PaletteSubsystem : public Entities::Subsystem
    {
    public:
        PaletteSubsystem();

        // Index 0..15; an index-out-of-range error otherwise.
        Engine::Color GetColor(int index) const;

        // The colour of a paint index as the mesher's world shows it: white without an index, the
        // mesher's palette colour when it has a palette, else the default palette colour.
        static Engine::Color WorldPaletteColourColourIndex(const TerrainMesher& mesher, std::optional<int> index);

    private:
        std::array<Engine::Color, 16> colors;
    };
}
