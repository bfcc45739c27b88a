#pragma once

#include <optional>

namespace Game
{
    class TerrainSubsystem;

    // What block types offer whose values may carry one of the 16 colours of the world palette: code
    // that paints cells or merges pieces of a block into another asks a block type for it with a
    // cast.
    class PaintableBlockInterface
    {
    public:
        virtual ~PaintableBlockInterface() = default;

        // The palette colour index 0..15 of the value, none when unpainted.
        virtual std::optional<int> GetPaintColor(int value) const = 0;
        // The value with that paint (none: unpainted); the rest of the value as the block keeps it.
        virtual int Paint(TerrainSubsystem* terrain, int value, std::optional<int> color) const = 0;
    };
} // namespace Game
