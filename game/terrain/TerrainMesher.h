#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/terrain/TerrainVertex.h"

namespace Game
{
    class BlockMesh;
    class BlockType;
    class Terrain;
    class TerrainGeometrySubset;
    class TerrainSubsystem;
    class CircuitSubsystem;
    class Subsystem;

    using SubsetsByFace = std::array<TerrainGeometrySubset*, 6>;

    // The brightness at the 8 corners of a cell for one face, index 4 dx + 2 dy + dz.
    struct CornerLights
    {
        std::array<float, 8> Light{};
    };

    // Turns cell values into terrain triangles. Block types call its emit operations from their
    // EmitTerrainGeometry with the subsets they choose; the updater's geometry pass walks the cells.
    // Cube faces are culled against their neighbours and lit smoothly per vertex.
    class TerrainMesher
    {
    public:
        // The circuit subsystem, b and the palette subsystem may be null.
        TerrainMesher(Game::Terrain* terrain, TerrainSubsystem* terrainSubsystem, CircuitSubsystem* circuitSubsystem,
                      void* a, void* b, void* paletteSubsystem);
        ~TerrainMesher();

        Game::Terrain* Terrain() const { return terrain; }
        TerrainSubsystem* GetTerrainSubsystem() const { return terrainSubsystem; }
        CircuitSubsystem* GetCircuitSubsystem() const { return circuitSubsystem; }
        void* PaletteSubsystem() const { return paletteSubsystem; }

        // Makes the next corner-light request recompute.
        void ResetCornerLightCache();

        void GenerateCubeVertices(const BlockType& block, int value, int x, int y, int z, Engine::Color color,
                                  const SubsetsByFace& subsetsByFace);
        // topSlot < 0: ask the block type.
        void GenerateCubeVerticesWithHeights(const BlockType& block, int value, int x, int y, int z, float height00,
                                             float height10, float height11, float height01, Engine::Color sideColor,
                                             Engine::Color topColor00, Engine::Color topColor10, Engine::Color topColor11,
                                             Engine::Color topColor01, int topSlot, const SubsetsByFace& subsetsByFace);
        void GenerateRotatedCubeVertices(const BlockType& block, int value, int x, int y, int z, int rotationX,
                                         int rotationY, int rotationZ, Engine::Color color,
                                         const SubsetsByFace& subsetsByFace);
        void GenerateFloorQuadVertices(const BlockType& block, int value, int x, int y, int z, int rotation,
                                       Engine::Color color, const SubsetsByFace& subsetsByFace);
        void GenerateCrossfaceVertices(int value, int x, int y, int z, Engine::Color color, int atlasSlot,
                                       TerrainGeometrySubset& subset);
        void GenerateMeshVertices(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                  const std::optional<Engine::Matrix>& transform, TerrainGeometrySubset& subset);
        // faceMap: 6 entries or null.
        void GenerateShadedMeshVertices(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                        const std::optional<Engine::Matrix>& transform, const int* faceMap,
                                        TerrainGeometrySubset& subset);
        void GenerateWireVertices(int value, int x, int y, int z, int mountingFace, float centreSize,
                                  const Engine::Vector2& centreOffset, TerrainGeometrySubset& subset);

        void PrepareCornerLights(int x, int y, int z);
        float InterpolateCornerLight(int face, const Engine::Vector3& position) const;

        static void SetupVertex(float x, float y, float z, Engine::Color color, float tx, float ty, TerrainVertex& vertex);
        static void SetupCornerVertex(float x, float y, float z, Engine::Color color, int slot, int corner,
                                      TerrainVertex& vertex);
        static const std::array<Engine::Vector2, 8>& TextureCornerTable();

    private:
        Game::Terrain* terrain;
        TerrainSubsystem* terrainSubsystem;
        CircuitSubsystem* circuitSubsystem;
        void* a;
        void* b;
        void* paletteSubsystem;
        std::array<CornerLights, 6> cornerLights{};
        std::array<int, 6> faceFlags{};
        Engine::Point3 cornerLightCacheKey;
    };
}
