#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Game
{
    class TerrainChunk;
    class WorldSettings;

    // The generator classes a world can be extended with: the flat generator, or one of the four
    // noise generators from the oldest (A) to the newest (D).
    enum class ContentGeneratorKind
    {
        Flat,
        A,
        B,
        C,
        D,
    };

    // What every content generator of a world offers: the contents of new chunks, made in four passes
    // that the terrain updater calls once each, in order, on its worker thread; and answers about the
    // untouched world at any column, which the main thread may ask at the same time. A generator is
    // fixed when constructed: every operation only reads it and writes nothing but the chunk it is
    // given, so no lock is needed anywhere.
    class ContentGenerator
    {
    public:
        virtual ~ContentGenerator() = default;

        // The generator that keeps a world's terrain as it was made: flat worlds get the flat
        // generator; the noise terrain is that of the world format the world was created in.
        static ContentGeneratorKind SelectKind(const WorldSettings& settings);

        // The y of the sea surface.
        virtual int SeaLevel() const = 0;
        // A good position on the surface for a new player.
        virtual Engine::Vector3 FindSpawnPosition() const = 0;
        virtual void GenerateChunkPass1(TerrainChunk& chunk) const = 0;
        virtual void GenerateChunkPass2(TerrainChunk& chunk) const = 0;
        virtual void GenerateChunkPass3(TerrainChunk& chunk) const = 0;
        virtual void GenerateChunkPass4(TerrainChunk& chunk) const = 0;
        // Signed distance from the shore in cells: negative at sea, positive inland.
        virtual float ShoreDistance(float x, float z) const = 0;
        // Height of the untouched ground.
        virtual float SurfaceHeight(float x, float z) const = 0;
        // Climate levels 0..15.
        virtual int Temperature(float x, float z) const = 0;
        virtual int Humidity(float x, float z) const = 0;
        // How mountainous the region is, 0..1.
        virtual float MountainFactor(float x, float z) const = 0;
        // The unit direction (x, z) in which a player placed at the column should look: the one of
        // sixteen around it over which the untouched ground rises least within 32 cells, so that the
        // player looks out over open land or the sea rather than into a slope. Ties keep the earlier
        // direction, counted from +X towards +Z.
        virtual Engine::Vector2 ViewDirection(float x, float z) const;
    };
} // namespace Game
