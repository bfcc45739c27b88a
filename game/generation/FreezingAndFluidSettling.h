#pragma once

namespace Game
{
    class ContentGenerator;
    class TerrainChunk;

    // The last three steps of every noise version's last pass: cold surfaces freeze (open water near
    // land turns to ice one to three cells deep, snow settles where it can lie, grass takes its frosty
    // look), fluids fall into the air gaps below them, and the top cell of every fluid body is marked.
    class FreezingAndFluidSettling
    {
    public:
        // Asks the generator's shore distance; ice forms only within 20 cells of the shore.
        static void FreezeSurfaces(const ContentGenerator& generator, TerrainChunk& chunk);
        static void LetFluidsFall(TerrainChunk& chunk);
        static void MarkFluidSurfaces(TerrainChunk& chunk);
    };
} // namespace Game
