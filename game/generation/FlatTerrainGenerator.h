#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/math/Vector2.h"
#include "game/generation/ContentGenerator.h"

namespace Game
{
    class TerrainSubsystem;
    class WorldSettings;

    // The terrain of flat worlds: every column is the same stack (two bottom cells, the ground up to
    // the ground level, water up to the sea level). The only shape is the coast: two wandering lines
    // meeting at a corner (flat continent) or a wandering rectangle (flat island), beyond which the
    // ground is missing and the sea reaches down to the bottom cells.
    //
    // Fixed by the constructor; every operation only reads it and writes only the chunk it is given.
    class FlatTerrainGenerator : public ContentGenerator
    {
    public:
        // One flag per content index.
        using ContentFlags = std::array<bool, 1024>;

        // Finds the world information (required) in the terrain subsystem's container and fixes every
        // field from the world's settings and seed.
        explicit FlatTerrainGenerator(Game::TerrainSubsystem& terrainSubsystem);

        Game::TerrainSubsystem* TerrainSubsystem = nullptr;
        std::shared_ptr<const Game::WorldSettings> WorldSettings;
        // Added to the noise coordinate of the west, east, south and north shores.
        std::array<float, 4> ShoreNoiseOffsets{};
        // The land's west and south corner.
        Engine::Vector2 Origin;
        // Present only for a flat island.
        std::optional<Engine::Vector2> IslandExtent;
        // Noise of the shores: x for the west and east shores (varying along z), y for the south and
        // north shores (varying along x). The octave counts are whole numbers.
        Engine::Vector2 ShoreFrequency;
        Engine::Vector2 ShoreAmplitude;
        Engine::Vector2 ShoreOctaves;

        // The ground level moved by the sea-level offset.
        int SeaLevel() const override;
        // The first point of a coarse grid around the corner that lies 1 to 20 cells inland, on the
        // ground level; the corner itself when none does.
        Engine::Vector3 FindSpawnPosition() const override;
        // The climate and the whole fill of every column.
        void GenerateChunkPass1(TerrainChunk& chunk) const override;
        // Flags the top cell of every run of a fluid (see MarkFluidTops).
        void GenerateChunkPass2(TerrainChunk& chunk) const override;
        void GenerateChunkPass3(TerrainChunk& chunk) const override;
        void GenerateChunkPass4(TerrainChunk& chunk) const override;
        float ShoreDistance(float x, float z) const override;
        float SurfaceHeight(float x, float z) const override;
        int Temperature(float x, float z) const override;
        int Humidity(float x, float z) const override;
        float MountainFactor(float x, float z) const override;

        // Sets the top flag (data bit 4) of the highest cell of every vertical run of one content
        // that is a fluid in the given flags; the light of those cells becomes 0.
        static void MarkFluidTops(TerrainChunk& chunk, const ContentFlags& fluids);
        // The contents whose block type is a level-keeping fluid, from the block table.
        static ContentFlags FluidLikeContents();
    };
} // namespace Game
