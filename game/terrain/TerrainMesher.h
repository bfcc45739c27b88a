#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/GrowableList.h"
#include "game/terrain/TerrainVertex.h"

namespace Game
{
    class AtlasTileTrims;
    class BlockMesh;
    class BlockType;
    class CellLevels;
    class CircuitPath;
    class CircuitSubsystem;
    class PaletteSubsystem;
    class Terrain;
    class TerrainGeometry;
    class TerrainGeometrySubset;
    class TerrainSubsystem;

    using SubsetsByFace = std::array<TerrainGeometrySubset*, 6>;

    // The brightness at the 8 corners of a cell for one face, index 4 dx + 2 dy + dz.
    struct CornerLights
    {
        std::array<float, 8> Light{};
    };

    // Turns cell values into terrain triangles. Block types call its emit operations from their
    // EmitTerrainGeometry with the subsets they choose; the updater's geometry pass walks the cells.
    // Cube faces are culled against their neighbours and lit smoothly per vertex. Positions are world
    // cell coordinates as floats.
    //
    // The emitters trust the geometry pass: the cell lies in y 1..254 and the chunks of the cells
    // around it (x and z within one) are loaded. A missing chunk or a y outside the world raises an
    // error that abandons the call. One thread at a time: the corner-light cache and the scratch
    // lists are the mesher's own.
    class TerrainMesher
    {
    public:
        // The circuit subsystem, b and the palette subsystem may be null; a and b are kept for their
        // owners and not read here.
        TerrainMesher(Game::Terrain* terrain, TerrainSubsystem* terrainSubsystem, CircuitSubsystem* circuitSubsystem,
                      void* a, void* b, PaletteSubsystem* paletteSubsystem);
        ~TerrainMesher();
        TerrainMesher(const TerrainMesher&) = delete;
        TerrainMesher& operator=(const TerrainMesher&) = delete;

        Game::Terrain* Terrain() const { return terrain; }
        TerrainSubsystem* GetTerrainSubsystem() const { return terrainSubsystem; }
        CircuitSubsystem* GetCircuitSubsystem() const { return circuitSubsystem; }
        PaletteSubsystem* GetPaletteSubsystem() const { return paletteSubsystem; }
        // The levels of single cells that blocks show (the thermometers' readings), safe to read
        // from the updater's thread; without a keeper there are none.
        CellLevels& Levels() const { return *levels; }

        // Makes the next corner-light request recompute (cell light may have changed).
        void ResetCornerLightCache();

        // The bottom faces of cube cells and the tops of full cubes and of still water (transparent tops
        // whose four corners lie at one height) emitted between BeginMergedSlice and EndMergedSlice are
        // merged into runs of up to MaxRunLength cells along z: a face whose neighbour at z - 1 was
        // emitted into the same subset with the same tile, texture corners, height and vertex colours,
        // and whose colours do not change along z, widens that face's quad instead of adding one. A run
        // whose four colours are one, closed with the same extent along z, tile, texture corners, height
        // and colour as the quad of the row before it (x - 1), widens that quad across x instead, and its
        // own quad is left out (its vertices stay unused in the subset). The
        // colours of a merged quad interpolate as those of its cells did; its texture repeats per cell
        // through the wrapped coordinates of TerrainVertex, in every terrain pass, and the shader samples
        // the atlas level the unwrapped coordinate asks for, so that the seams between the copies look
        // as the edges between single faces do. (Side faces, merged along the other horizontal axis by
        // the same runs, and level layers such as snow changed the picture beyond the tolerance the
        // compact geometry keeps to, and keep a quad per cell, as do the sloping tops of flowing
        // fluids.) The cells must come in the geometry pass's order (x, then z, then y ascending); only
        // the thread that began the slice merges.
        //
        // The triangles of the slice's subsets 4 and 5 also come out sorted by the way they face
        // (TerrainGeometry::FacingEnds): cube faces and crossed sprites (two-sided, each quad in one
        // winding) are kept in their facing group as they are emitted, the triangles other emitters
        // add straight to those subsets go by the cell plane they lie in. FinishMergedSlice writes the
        // groups into the subsets and ends the slice; EndMergedSlice ends it without them (an emitter
        // failed, the slice is rebuilt).
        static constexpr int MaxRunLength = 16;
        void BeginMergedSlice(TerrainGeometry& slice);
        void FinishMergedSlice(TerrainGeometry& slice);
        void EndMergedSlice();

        void GenerateCubeVertices(const BlockType& block, int value, int x, int y, int z, Engine::Color color,
                                  const SubsetsByFace& subsetsByFace);
        // topSlot < 0: ask the block type.
        void GenerateCubeVerticesWithHeights(const BlockType& block, int value, int x, int y, int z, float height00,
                                             float height10, float height11, float height01, Engine::Color sideColor,
                                             Engine::Color topColor00, Engine::Color topColor10,
                                             Engine::Color topColor11, Engine::Color topColor01, int topSlot,
                                             const SubsetsByFace& subsetsByFace);
        void GenerateRotatedCubeVertices(const BlockType& block, int value, int x, int y, int z, int rotationX,
                                         int rotationY, int rotationZ, Engine::Color color,
                                         const SubsetsByFace& subsetsByFace);
        void GenerateFloorQuadVertices(const BlockType& block, int value, int x, int y, int z, int rotation,
                                       Engine::Color color, const SubsetsByFace& subsetsByFace);
        // Two crossed quads of the tile over the cell's diagonals. In a merged slice with sprite trims
        // set, each quad covers only the rectangle of its tile's texels that can show (none for a
        // clear tile); elsewhere the whole cell.
        void GenerateCrossfaceVertices(int value, int x, int y, int z, Engine::Color color, int atlasSlot,
                                       TerrainGeometrySubset& subset);
        // The trims of the atlas the slices are drawn with, for the crossed sprites of merged slices;
        // null: whole quads. Kept by the caller while slices are built; read only by the merging thread.
        void SpriteTrims(const AtlasTileTrims* value) { spriteTrims = value; }
        // Whether the leaves of different kinds hide the faces between them as one kind's cells do,
        // in merged slices only: set by the caller while slices are built.
        void JoinLeafKinds(bool value) { joinLeafKinds = value; }
        bool JoinsLeafKinds() const { return joinLeafKinds && mergingMesher == this; }
        void GenerateMeshVertices(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                  const std::optional<Engine::Matrix>& transform, TerrainGeometrySubset& subset);
        // faceMap: 6 entries or null.
        void GenerateShadedMeshVertices(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                        const std::optional<Engine::Matrix>& transform, const int* faceMap,
                                        TerrainGeometrySubset& subset);
        void GenerateWireVertices(int value, int x, int y, int z, int mountingFace, float centreSize,
                                  const Engine::Vector2& centreOffset, TerrainGeometrySubset& subset);

        // The six faces' corner brightnesses of a cell, kept until another cell is prepared or the
        // cache is reset.
        void PrepareCornerLights(int x, int y, int z);
        float InterpolateCornerLight(int face, const Engine::Vector3& position) const;

        static void SetupVertex(float x, float y, float z, Engine::Color color, float tx, float ty,
                                TerrainVertex& vertex);
        static void SetupCornerVertex(float x, float y, float z, Engine::Color color, int slot, int corner,
                                      TerrainVertex& vertex);
        static const std::array<Engine::Vector2, 8>& TextureCornerTable();
        // For blocks that write their own vertices: grows the subset's vertex list by n (doubling its
        // room, so that a slice's many small appends stay linear) and returns the first new vertex,
        // whose index goes to first; the same for n indices.
        static TerrainVertex* AppendVertices(TerrainGeometrySubset& subset, int n, int& first);
        static std::uint16_t* AppendIndices(TerrainGeometrySubset& subset, int n);
        // A stable pseudo-random offset in [-0.5, 0.5) on every axis whose mask component is 0 (0 on
        // the others), the same for every call with the same position.
        static Engine::Vector3 RandomOffset(const Engine::Vector3& position, const Engine::Vector3& mask);

    private:
        struct Neighbourhood;
        struct ChunkCells;
        // A quad of merged faces that the next cell along its axis may widen.
        struct MergeRun
        {
            TerrainGeometrySubset* Subset = nullptr;
            unsigned Stamp = 0;
            int Face = 0;
            int FirstVertex = 0;
            // The axis coordinate of the cell that may widen it next and the other horizontal coordinate.
            int Next = 0;
            int Across = 0;
            int Slot = 0;
            int Rotation = 0;
            // The height of a top's corners within its cell (1 for full cells and bottoms).
            float Height = 1.0f;
            int Length = 0;
            // The layer of the cells and where the quad's indices lie.
            int Y = 0;
            Engine::GrowableList<std::uint16_t>* Indices = nullptr;
            int IndexAt = 0;
        };
        // A closed run of tops or bottoms of one light all over (its Across the last row, x, it reaches
        // and its Stamp the slice's), which the run of the next row with the same extent along z may
        // widen across x; its rows across x.
        struct MergedQuad
        {
            MergeRun Run;
            int Rows = 0;
            std::uint32_t Colour = 0;
        };
        template <typename Cells> struct FaceSamples;
        // A value's shadow strength by the value without its light, one entry per content (the slot is
        // the content, so an empty slot holds a key of another content), kept for the mesher's life: a
        // block's shadow strength goes by the value alone. Only the thread merging a slice reads and
        // writes them; the emitters of other threads (see mergingMesher) ask the block.
        struct ShadowEntry
        {
            std::uint32_t Key = 0;
            int Shadow = 0;
        };
        static constexpr int ShadowCacheSize = 1024;
        int LearnShadowStrength(int value);

        // Level 0..15 of the vertex (vx, vy, vz) of a face: the brightest of the four cells touching it
        // in front of the face, darkened by their shadow strengths.
        static int CalculateVertexLight(const Neighbourhood& cells, int face, int vx, int vy, int vz);
        // A face vertex at corner (vx, vy, vz) lowered to the given height, in its lit colour.
        static void SetupLitCornerVertex(int face, int vx, int vy, int vz, float height, int corner, int slot,
                                         std::uint32_t lit, TerrainVertex& vertex);
        void GenerateCube(const BlockType& block, int value, int x, int y, int z, const float* heights,
                          const Engine::Color* colors, int topSlot, const int* rotations,
                          const SubsetsByFace& subsetsByFace);
        // The faces of a cube that show, with cells read through a Neighbourhood or ChunkCells.
        template <typename Cells>
        void GenerateCubeFaces(const Cells& cells, const BlockType& block, int value, int x, int y, int z,
                               const float* heights, const Engine::Color* colors, int topSlot, const int* rotations,
                               const SubsetsByFace& subsetsByFace);
        // Fills the face flags: whether a mesh triangle lying on each cell face may be drawn.
        void PrepareFaceFlags(int x, int y, int z);
        void AppendMesh(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                        const std::optional<Engine::Matrix>& transform, const int* faceMap, bool shaded,
                        TerrainGeometrySubset& subset);
        // Whether the colours of a full face's corners stay the same along its face's run axis.
        static bool ConstantAlongRun(int face, const std::uint32_t* colours);
        // Widens the open run of the face to the cell when the full face with these corner colours
        // (constant along the axis) continues it; false when its quad must be appended, and may then
        // start a run of its own (StartRun).
        bool ExtendRun(int face, int x, int y, int z, int slot, int rotation, float height,
                       const std::uint32_t* colours, TerrainGeometrySubset& subset);
        void StartRun(int face, int x, int y, int z, int slot, int rotation, float height, int first,
                      TerrainGeometrySubset& subset, Engine::GrowableList<std::uint16_t>& indices);
        // Moves the far side of the run's quad to its last cell and wraps its texture over its length;
        // a top or bottom of one light all over then widens the quad of the row before when that one has
        // the same extent, tile and light, and its own quad is left out.
        void CloseRun(MergeRun& run);
        // The wrapped texture coordinates of a merged quad, along lengths cells of the run's axis and
        // across rows cells of the other.
        static void WriteMergedCoordinates(TerrainVertex* vertices, int face, int rotation, int slot, int length,
                                           int rows);
        // Where the indices of triangles in the facing group go: the group's own list while a merged
        // slice is built and the subset is one of its sorted ones, else the subset's indices.
        Engine::GrowableList<std::uint16_t>& IndicesOf(TerrainGeometrySubset& subset, int group);

        Game::Terrain* terrain;
        TerrainSubsystem* terrainSubsystem;
        CircuitSubsystem* circuitSubsystem;
        [[maybe_unused]] void* a;
        [[maybe_unused]] void* b;
        PaletteSubsystem* paletteSubsystem;
        std::unique_ptr<CellLevels> levels;
        std::vector<CircuitPath> connections;
        std::array<CornerLights, 6> cornerLights{};
        std::array<bool, 6> faceFlags{};
        bool joinLeafKinds = false;
        const AtlasTileTrims* spriteTrims = nullptr;
        Engine::Point3 cornerLightCacheKey;
        std::unique_ptr<ShadowEntry[]> shadowCache;
        // The mesher that merges on this thread: the main thread's emitters (the crack overlay, the
        // target highlight) share the updater's mesher and never merge. The open runs by face and the
        // layer (and, for runs along x, the row) within the slice; runs of another stamp are closed.
        static inline thread_local const TerrainMesher* mergingMesher = nullptr;
        unsigned mergeStamp = 0;
        std::array<std::array<MergeRun, 256>, 6> runs{};
        // The last closed quad by face (top, bottom), layer and first z of the slice; the index lists
        // in which a quad was left out (its triangles are dropped from them when the slice is finished).
        std::array<MergedQuad, 2 * 16 * 16> mergedQuads{};
        std::vector<Engine::GrowableList<std::uint16_t>*> listsWithQuadsLeftOut;
        // The runs started in the slice, to be closed at its end.
        std::vector<MergeRun*> openRuns;
        // The merged slice's sorted subsets and, per subset and facing group, the indices kept for it.
        static constexpr int FacingGroups = 9;
        std::array<TerrainGeometrySubset*, 2> sortedSubsets{};
        std::array<std::array<Engine::GrowableList<std::uint16_t>, FacingGroups>, 2> groupIndices;
        std::vector<std::uint16_t> looseIndices;
        std::vector<std::uint8_t> looseGroups;
    };
}
