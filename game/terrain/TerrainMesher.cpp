/*
 * Turns terrain cells into vertices and 16-bit indices appended to a slice's subsets: cubes,
 * crossed sprites, block meshes and wires. Emitters read neighbouring cells to find which faces
 * show and how bright their corners are, then grow the lists in place. Between BeginMergedSlice
 * and FinishMergedSlice, level faces of adjoining cells join into larger quads, and triangles of
 * subsets 4 and 5 gather in lists by facing group. FinishMergedSlice closes the open quads, sorts
 * in the triangles that went straight to a subset and fills FacingEnds. Runs, corner lights, face
 * flags and shadow strengths live in the mesher between calls.
 */
#include "game/terrain/TerrainMesher.h"
#include "game/blocks/Contents.h"
#include "game/terrain/CellLevels.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/AtlasTileTrims.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    // The cell arrays of the 3 x 3 chunks around one cell, looked up once per emit call: every cell
    // an emitter reads lies within one column of the emitted cell in x and z.
    struct TerrainMesher::Neighbourhood
    {
        const Game::Terrain* terrain;
        int cx;
        int cz;
        const int* cells[3][3];

        Neighbourhood(const Game::Terrain& terrain, int x, int z) : terrain(&terrain), cx(x >> 4), cz(z >> 4)
        {
            // Shift and mask agree on negative coordinates: x = -1 lies in chunk -1 at column 15.
            const int lx = x & 15;
            const int lz = z & 15;
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    cells[i][k] = nullptr;
            // Only the chunks that a cell this close to a side can reach.
            const int fromI = lx == 0 ? 0 : 1, toI = lx == 15 ? 2 : 1;
            const int fromK = lz == 0 ? 0 : 1, toK = lz == 15 ? 2 : 1;
            for (int i = fromI; i <= toI; ++i)
            {
                for (int k = fromK; k <= toK; ++k)
                {
                    // Entry [1][1] is the emitted cell's own chunk. For x = 31 the column is 15,
                    // so i takes 1 and 2, which stand for chunks 1 and 2. Entries not visited stay
                    // null, and so do those of chunks that are not loaded.
                    const TerrainChunk* chunk = terrain.ChunkAtCoords(cx + i - 1, cz + k - 1);
                    cells[i][k] = chunk ? chunk->Cells.data() : nullptr;
                }
            }
        }

        int Read(int x, int y, int z) const
        {
            // Chunk offsets -1, 0 and 1 become 0, 1 and 2, and the unsigned cast turns anything
            // lower into a large number, so one comparison covers both ends. A chunk further off
            // goes through Far. A cell in an adjoining chunk that the constructor did not look up
            // finds null and throws even when that chunk is loaded, hence the rule that reads stay
            // within one column of the emitted cell.
            const unsigned i = static_cast<unsigned>((x >> 4) - cx + 1);
            const unsigned k = static_cast<unsigned>((z >> 4) - cz + 1);
            const int* c = i < 3 && k < 3 ? cells[i][k] : Far(x, z);
            if (!c)
                throw Engine::InvalidOperationException("The mesher read a cell of a chunk that is not loaded.");
            // Catches negative layers too, since they turn into large unsigned numbers.
            if (static_cast<unsigned>(y) > 255u)
                throw Engine::IndexOutOfRangeException("");
            return c[TerrainChunk::CellIndex(x & 15, y, z & 15)];
        }

        const int* Far(int x, int z) const
        {
            const TerrainChunk* chunk = terrain->ChunkAtCell(x, z);
            return chunk ? chunk->Cells.data() : nullptr;
        }
    };

    // The cells around a cell whose neighbours (x and z within one, y within one) all lie in its own
    // loaded chunk and within the world's layers: read straight from that chunk, with no checks.
    struct TerrainMesher::ChunkCells
    {
        const int* cells;

        int Read(int x, int y, int z) const { return cells[TerrainChunk::CellIndex(x & 15, y, z & 15)]; }
    };

    namespace
    {
        // The four corners come twice, so that a corner (0 to 3) plus a rotation (0 to 4) can
        // index the table without wrapping: corner 3 turned by 2 is entry 5, the same as corner 1.
        // The inset of 0.001 keeps the coordinates off the tile's very edge.
        const std::array<Engine::Vector2, 8> textureCorners = {
            Engine::Vector2(0.001f, 0.999f), Engine::Vector2(0.999f, 0.999f), Engine::Vector2(0.999f, 0.001f),
            Engine::Vector2(0.001f, 0.001f), Engine::Vector2(0.001f, 0.999f), Engine::Vector2(0.999f, 0.999f),
            Engine::Vector2(0.999f, 0.001f), Engine::Vector2(0.001f, 0.001f)};

        // Fixes the face numbering: +Z, +X, -Z, -X, +Y, -Y. The cube table, the light samples, the
        // lighting table's rows and FacingGroupOfFace all count on this order, so it cannot change
        // alone.
        const int faceDirections[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

        // The unit cube: per face, four corners relative to the cell and their base texture corners,
        // then the six indices relative to the face's first vertex (clockwise seen from outside).
        struct CubeFace
        {
            int Position[4][3];
            int Corner[4];
            std::uint16_t Indices[6];
        };
        const CubeFace cubeFaces[6] = {
            {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {0, 1, 2, 3}, {0, 2, 1, 2, 0, 3}},
            {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {1, 2, 3, 0}, {0, 2, 1, 2, 0, 3}},
            {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, 0, 3, 2}, {0, 1, 2, 2, 3, 0}},
            {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {0, 3, 2, 1}, {0, 1, 2, 2, 3, 0}},
            {{{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, {3, 2, 1, 0}, {0, 1, 2, 2, 3, 0}},
            {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 1, 2, 3}, {0, 2, 1, 2, 0, 3}},
        };

        inline std::uint8_t ScaleChannel(std::uint8_t channel, float factor)
        {
            // The detour over unsigned keeps the low eight bits of a product above 255 instead of
            // clamping it: 255 times 1.01 gives 257 and then 1. Factors above 1 therefore darken
            // bright channels rather than saturate them.
            return static_cast<std::uint8_t>(static_cast<unsigned>(static_cast<float>(channel) * factor));
        }

        // Red, green and blue times the factor, truncated; alpha kept.
        inline Engine::Color ScaleRgb(Engine::Color color, float factor)
        {
            return Engine::Color(ScaleChannel(color.R(), factor), ScaleChannel(color.G(), factor),
                                 ScaleChannel(color.B(), factor), color.A());
        }

        // Doubles a list's room (at least to the needed count), kept out of the appends' way.
        template <typename T> [[gnu::noinline]] void GrowRoom(Engine::GrowableList<T>& list, int needed)
        {
            // The needed count wins when one append is larger than the doubled room. An empty list
            // asked for 4 gets 64, a list of 64 asked for 65 gets 128, and one of 64 asked for 200
            // gets 200.
            list.Capacity(std::max({needed, list.Capacity() * 2, 64}));
        }

        // Grows a list by n elements in place (with doubling, so that a slice's many small appends
        // stay linear) and returns the first new element.
        template <typename T> inline T* Grow(Engine::GrowableList<T>& list, int n, int& first)
        {
            // The new elements hold no defined values, so the caller must write all n of them or
            // cut the count back. The returned pointer lasts until the same list grows again,
            // because growing can move the storage; callers that need earlier elements later keep
            // their position, not their address.
            first = list.Count();
            const int needed = first + n;
            if (needed > list.Capacity())
                GrowRoom(list, needed);
            list.Count(needed);
            return list.Array() + first;
        }

        inline void AppendQuadIndices(Engine::GrowableList<std::uint16_t>& list, int first,
                                      const std::uint16_t (&indices)[6])
        {
            // Indices are relative to the quad's first vertex and are shifted here: with first 8,
            // {0, 2, 1, 2, 0, 3} becomes 8, 10, 9, 10, 8, 11. The sum is cut to sixteen bits, so a
            // subset can address at most 65536 vertices.
            int unused;
            std::uint16_t* out = Grow(list, 6, unused);
            for (int i = 0; i < 6; ++i)
                out[i] = static_cast<std::uint16_t>(first + indices[i]);
        }

        static_assert(TerrainGeometry::FacingCount == 9 && TerrainGeometry::TwoSidedGroup == 7 &&
                      TerrainGeometry::OtherDiagonalGroup == 8 && TerrainGeometry::FirstSortedSubset == 4);

        // The facing group of a cube face (TerrainGeometry::FacingEnds): +Y, -Y, +Z, +X, -Z, -X are 1..6.
        constexpr int FacingGroupOfFace(int face)
        {
            // Groups put the vertical faces first and keep 0 for triangles in no cell plane: face
            // 4 (+Y) becomes 1, face 5 becomes 2, and faces 0 to 3 become 3 to 6.
            return face < 4 ? face + 3 : face - 3;
        }

        // The facing group of a triangle: others, or the cell plane it lies in by the side its front
        // shows (clockwise seen from the front).
        int FacingGroup(const TerrainVertex& a, const TerrainVertex& b, const TerrainVertex& c)
        {
            // Exact float comparison is wanted here: a triangle tilted by the smallest amount lies
            // in no cell plane and belongs to group 0, which is not bound to one facing direction.
            const float ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
            const float vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
            if (a.Y == b.Y && b.Y == c.Y)
            {
                // One component of the normal is enough once the plane is known, and its sign
                // tells the front side. For (0, 1, 0), (1, 1, 0), (1, 1, 1) it is 1 * 1 - 0 * 1 =
                // 1, so the triangle looks up. Zero means that the points lie on a line, and such
                // a triangle counts as group 0. The two cases below work alike for x and z.
                const float n = ux * vz - uz * vx;
                return n > 0.0f ? 1 : n < 0.0f ? 2 : 0;
            }
            if (a.X == b.X && b.X == c.X)
            {
                const float n = vy * uz - uy * vz;
                return n > 0.0f ? 4 : n < 0.0f ? 6 : 0;
            }
            if (a.Z == b.Z && b.Z == c.Z)
            {
                const float n = uy * vx - ux * vy;
                return n > 0.0f ? 3 : n < 0.0f ? 5 : 0;
            }
            return 0;
        }
    }

    TerrainMesher::TerrainMesher(Game::Terrain* terrain, TerrainSubsystem* terrainSubsystem,
                                 CircuitSubsystem* circuitSubsystem, void* a, void* b,
                                 PaletteSubsystem* paletteSubsystem)
        : terrain(terrain), terrainSubsystem(terrainSubsystem), circuitSubsystem(circuitSubsystem), a(a), b(b),
          paletteSubsystem(paletteSubsystem), levels(std::make_unique<CellLevels>()),
          shadowCache(std::make_unique<ShadowEntry[]>(ShadowCacheSize))
    {
        // Both caches start out so that their first lookup misses. Each shadow slot gets a key
        // whose content bits are the slot number with the lowest bit flipped; a lookup in that
        // slot has the slot number itself as content, so the two cannot match until
        // LearnShadowStrength fills the slot.
        ResetCornerLightCache();
        static_assert(ShadowCacheSize - 1 == CellValue::ContentMask);
        for (int slot = 0; slot < ShadowCacheSize; ++slot)
            shadowCache[static_cast<std::size_t>(slot)] = ShadowEntry{static_cast<std::uint32_t>(slot) ^ 1u, 0};
    }

    TerrainMesher::~TerrainMesher() = default;

    void TerrainMesher::ResetCornerLightCache()
    {
        // The cache is keyed by cell position alone and does not notice that cells or their light
        // have changed. Setting the key to a far-off position makes the next PrepareCornerLights
        // compute anew, which is needed before a cell is emitted again after such a change.
        cornerLightCacheKey = Engine::Point3(2147483647);
    }

    int TerrainMesher::LearnShadowStrength(int value)
    {
        // The slot comes from the content, so two cells of the same content with different data
        // share one slot and replace each other; the full key tells them apart. The key leaves out
        // the light bits, so the cached answer relies on a block's shadow strength not depending
        // on the cell's light.
        const int shadow = BlockRegistry::Block(value)->GetShadowStrength(value);
        const auto key = CellValue::WithoutLight(value);
        shadowCache[key & static_cast<std::uint32_t>(CellValue::ContentMask)] = ShadowEntry{key, shadow};
        return shadow;
    }

    const std::array<Engine::Vector2, 8>& TerrainMesher::TextureCornerTable()
    {
        return textureCorners;
    }

    TerrainVertex* TerrainMesher::AppendVertices(TerrainGeometrySubset& subset, int n, int& first)
    {
        // The caller must fill all n vertices before appending to this list again, since a later
        // append can move them. The value in first is what the matching indices have to be based
        // on.
        return Grow(*subset.Vertices, n, first);
    }

    std::uint16_t* TerrainMesher::AppendIndices(TerrainGeometrySubset& subset, int n)
    {
        // The caller adds the first vertex to what it writes, as nothing is shifted here. These
        // indices go to the subset's own list even while a slice is merged; in subsets 4 and 5
        // FinishMergedSlice then sorts them as loose triangles.
        int unused;
        return Grow(*subset.Indices, n, unused);
    }

    void TerrainMesher::SetupVertex(float x, float y, float z, Engine::Color color, float tx, float ty,
                                    TerrainVertex& vertex)
    {
        vertex.X = x;
        vertex.Y = y;
        vertex.Z = z;
        // Coordinates from 0 to 1 are stored as 0 to 32767. They must not be negative: negative
        // numbers are what MergedCoordinate stores for quads that repeat their tile.
        vertex.Tx = static_cast<std::int16_t>(tx * 32767.0f);
        vertex.Ty = static_cast<std::int16_t>(ty * 32767.0f);
        vertex.Color = color.PackedValue;
    }

    void TerrainMesher::SetupCornerVertex(float x, float y, float z, Engine::Color color, int slot, int corner,
                                          TerrainVertex& vertex)
    {
        const Engine::Vector2& c = textureCorners.at(static_cast<std::size_t>(corner));
        // The atlas is 16 tiles by 16, and the slot counts along rows: slot 35 is column 3 of row
        // 2, so corner 0 lands at (3.001 / 16, 2.999 / 16). A corner outside 0 to 7 has already
        // thrown in the lookup above.
        float tx = (c.X + static_cast<float>(slot % 16)) / 16.0f;
        float ty = (c.Y + static_cast<float>(slot / 16)) / 16.0f;
        SetupVertex(x, y, z, color, tx, ty, vertex);
    }

    int TerrainMesher::CalculateVertexLight(const Neighbourhood& cells, int face, int vx, int vy, int vz)
    {
        // A vertex of a face touches four cells in the layer that the face looks into. The
        // coordinates are those of the grid point, not of a cell, so faces towards +X, +Y and +Z
        // read the layer at the point's own coordinate and the opposite ones the layer one below.
        // For the +Z face of cell z the outer points have vz = z + 1, which is the layer in front
        // of it.
        int samples[4];
        switch (face)
        {
        case 0:
            samples[0] = cells.Read(vx - 1, vy - 1, vz);
            samples[1] = cells.Read(vx - 1, vy, vz);
            samples[2] = cells.Read(vx, vy - 1, vz);
            samples[3] = cells.Read(vx, vy, vz);
            break;
        case 1:
            samples[0] = cells.Read(vx, vy - 1, vz - 1);
            samples[1] = cells.Read(vx, vy, vz - 1);
            samples[2] = cells.Read(vx, vy - 1, vz);
            samples[3] = cells.Read(vx, vy, vz);
            break;
        case 2:
            samples[0] = cells.Read(vx - 1, vy - 1, vz - 1);
            samples[1] = cells.Read(vx - 1, vy, vz - 1);
            samples[2] = cells.Read(vx, vy - 1, vz - 1);
            samples[3] = cells.Read(vx, vy, vz - 1);
            break;
        case 3:
            samples[0] = cells.Read(vx - 1, vy - 1, vz - 1);
            samples[1] = cells.Read(vx - 1, vy, vz - 1);
            samples[2] = cells.Read(vx - 1, vy - 1, vz);
            samples[3] = cells.Read(vx - 1, vy, vz);
            break;
        case 4:
            samples[0] = cells.Read(vx - 1, vy, vz - 1);
            samples[1] = cells.Read(vx, vy, vz - 1);
            samples[2] = cells.Read(vx - 1, vy, vz);
            samples[3] = cells.Read(vx, vy, vz);
            break;
        case 5:
            samples[0] = cells.Read(vx - 1, vy - 1, vz - 1);
            samples[1] = cells.Read(vx, vy - 1, vz - 1);
            samples[2] = cells.Read(vx - 1, vy - 1, vz);
            samples[3] = cells.Read(vx, vy - 1, vz);
            break;
        default:
            throw Engine::IndexOutOfRangeException("");
        }
        // AccumulateLightAndShadow over the four, then CombineLightAndShadow.
        int maxLight = 0;
        int shadow = 0;
        for (int v : samples)
        {
            maxLight = std::max(maxLight, CellValue::Light(v));
            if (CellValue::Content(v) != Contents::Air)
                shadow += BlockRegistry::Block(v)->GetShadowStrength(v);
        }
        // The brightest of the four cells counts, less a sixth of their summed shadow strength in
        // whole numbers: light 15 with a sum of 20 gives 15 - 3 = 12. A negative sum cannot
        // brighten the vertex, and the result does not fall below 0. FaceSamples::VertexLight has
        // to keep the same rule, or cubes and shaded meshes side by side would differ.
        return std::max(0, maxLight - std::max(0, shadow / 6));
    }

    // The 3 x 3 cells of the layer in front of a cell face, around the cell's neighbour across it:
    // every vertex of the face samples four of them, so each is read once per face.
    template <typename Cells> struct TerrainMesher::FaceSamples
    {
        // Both arrays are indexed by the step along U, then along V; [1][1] is the neighbour
        // straight across the face.
        int Light[3][3];
        int Shadow[3][3];
        // The face's in-plane axes as component indices (0 x, 1 y, 2 z).
        int U;
        int V;

        FaceSamples(TerrainMesher& mesher, const Cells& cells, int face, int x, int y, int z)
        {
            // Off the merging thread the mesher's entries are not this thread's to write.
            const ShadowEntry* shadows = mergingMesher == &mesher ? mesher.shadowCache.get() : nullptr;
            // In-plane axes per face: x and y for the faces along z, y and z for those along x, x
            // and z for top and bottom.
            static const int axes[6][2] = {{0, 1}, {1, 2}, {0, 1}, {1, 2}, {0, 2}, {0, 2}};
            U = axes[face][0];
            V = axes[face][1];
            const int* d = faceDirections[face];
            // One step along each in-plane axis.
            const int ux = U == 0, uy = U == 1, uz = U == 2;
            const int vx = V == 0, vy = V == 1, vz = V == 2;
            // Start one step back along both in-plane axes in the layer across the face. For face
            // 4 of cell (5, 10, 7) that is (4, 11, 6), and the loops then cover x 4 to 6 and z 6
            // to 8 at layer 11.
            const int x0 = x + d[0] - ux - vx, y0 = y + d[1] - uy - vy, z0 = z + d[2] - uz - vz;
            for (int i = 0; i < 3; ++i)
            {
                for (int j = 0; j < 3; ++j)
                {
                    const int value = cells.Read(x0 + i * ux + j * vx, y0 + i * uy + j * vy, z0 + i * uz + j * vz);
                    Light[i][j] = CellValue::Light(value);
                    if (CellValue::Content(value) == Contents::Air)
                        Shadow[i][j] = 0;
                    else if (!shadows)
                        Shadow[i][j] = BlockRegistry::Block(value)->GetShadowStrength(value);
                    else
                    {
                        const auto key = CellValue::WithoutLight(value);
                        // The slot follows from the content, and the key must match in full, since
                        // another cell of the same content may have different data. On a mismatch
                        // LearnShadowStrength asks the block and overwrites the slot.
                        const ShadowEntry& entry = shadows[key & static_cast<std::uint32_t>(CellValue::ContentMask)];
                        Shadow[i][j] = entry.Key == key ? entry.Shadow : mesher.LearnShadowStrength(value);
                    }
                }
            }
        }

        // The light of the face vertex at corner offset p (each 0 or 1) from the cell.
        int VertexLight(const int* p) const
        {
            // A corner offset picks the 2 x 2 block of samples around that vertex. For face 4 and
            // p = (1, 1, 0), i is 1 and j is 0, so the samples are one step to either side of the
            // corner: the cell across, the next one in +x, and the two beside them in -z. With
            // lights 15, 12, 15, 10 and shadows adding up to 12 the vertex gets 15 - 2 = 13.
            const int i = p[U], j = p[V];
            const int maxLight =
                std::max(std::max(Light[i][j], Light[i + 1][j]), std::max(Light[i][j + 1], Light[i + 1][j + 1]));
            const int shadow = Shadow[i][j] + Shadow[i + 1][j] + Shadow[i][j + 1] + Shadow[i + 1][j + 1];
            return std::max(0, maxLight - std::max(0, shadow / 6));
        }
    };

    namespace
    {
        // A face's colour at a light level, packed as TerrainVertex keeps it.
        inline std::uint32_t LitColour(int face, Engine::Color color, int light)
        {
            // The lighting table holds sixteen light levels per face: face 4 at light 15 is entry
            // 79. The light must therefore lie in 0 to 15, or it would read another face's row.
            return ScaleRgb(color, LightingTables::FaceLightBrightness(16 * face + light)).PackedValue;
        }
    } // namespace

    inline void TerrainMesher::SetupLitCornerVertex(int face, int vx, int vy, int vz, float height, int corner,
                                                    int slot, std::uint32_t lit, TerrainVertex& vertex)
    {
        // The corner is a table corner plus a rotation, so rotations above 4 can run past the
        // eight entries; the unsigned cast also stops negative ones.
        if (static_cast<unsigned>(corner) >= textureCorners.size())
            throw Engine::IndexOutOfRangeException("");
        const Engine::Vector2& c = textureCorners[static_cast<std::size_t>(corner)];
        const float u = (c.X + static_cast<float>(slot % 16)) / 16.0f;
        // A lowered side face shows the lower part of its texture instead of a squeezed one.
        const float v = face < 4 ? (c.Y + (1.0f - height) + static_cast<float>(slot / 16)) / 16.0f
                                 : (c.Y + static_cast<float>(slot / 16)) / 16.0f;
        // The grid point is given as if the cell were full, and the height lowers it: the top of
        // cell y = 10 has vy = 11, and with height 0.5 it ends at 11 + 0.5 - 1 = 10.5. Bottom
        // corners pass height 1 and stay where they are. On a side face the same 0.5 moves the
        // upper texture edge from 0.001 to 0.501 of the tile.
        vertex.X = static_cast<float>(vx);
        vertex.Y = static_cast<float>(vy) + height - 1.0f;
        vertex.Z = static_cast<float>(vz);
        vertex.Tx = static_cast<std::int16_t>(u * 32767.0f);
        vertex.Ty = static_cast<std::int16_t>(v * 32767.0f);
        vertex.Color = lit;
    }

    void TerrainMesher::GenerateCube(const BlockType& block, int value, int x, int y, int z, const float* heights,
                                     const Engine::Color* colors, int topSlot, const int* rotations,
                                     const SubsetsByFace& subsetsByFace)
    {
        // Most cells of a chunk lie away from its sides: their neighbours are read from the chunk
        // directly, and a cell buried in its own content (no face can show) is done at once.
        const int lx = x & 15, lz = z & 15;
        // Inside these bounds the six neighbours and the samples around the faces lie in one
        // chunk, so reads need no lookup and no check. If the chunk is not loaded, control falls
        // through to Neighbourhood below, whose first read throws.
        if (lx > 0 && lx < 15 && lz > 0 && lz < 15 && y > 0 && y < 255)
        {
            if (const TerrainChunk* chunk = terrain->ChunkAtCoords(x >> 4, z >> 4))
            {
                const ChunkCells cells{chunk->Cells.data()};
                // A lowered top shows even under the same content.
                const bool lowered =
                    heights && (heights[0] < 1.0f || heights[1] < 1.0f || heights[2] < 1.0f || heights[3] < 1.0f);
                if (!block.ShowsFacesToSameContent && !lowered)
                {
                    // Neighbours are found by fixed steps from the cell's own index: 1 for the
                    // layer above and the index of a single step for x and z. This holds as long
                    // as CellIndex is linear with layers next to each other.
                    const int* c = cells.cells + TerrainChunk::CellIndex(lx, y, lz);
                    constexpr int dx = TerrainChunk::CellIndex(1, 0, 0), dz = TerrainChunk::CellIndex(0, 0, 1);
                    const int own = block.BlockIndex;
                    if (CellValue::Content(c[1]) == own && CellValue::Content(c[-1]) == own &&
                        CellValue::Content(c[dx]) == own && CellValue::Content(c[-dx]) == own &&
                        CellValue::Content(c[dz]) == own && CellValue::Content(c[-dz]) == own)
                        return;
                }
                GenerateCubeFaces(cells, block, value, x, y, z, heights, colors, topSlot, rotations, subsetsByFace);
                return;
            }
        }
        // The same face code is built for both kinds of reader; this one checks chunk and layer on
        // every read and serves the cells at a chunk's sides.
        GenerateCubeFaces(Neighbourhood(*terrain, x, z), block, value, x, y, z, heights, colors, topSlot, rotations,
                          subsetsByFace);
    }

    template <typename Cells>
    void TerrainMesher::GenerateCubeFaces(const Cells& cells, const BlockType& block, int value, int x, int y, int z,
                                          const float* heights, const Engine::Color* colors, int topSlot,
                                          const int* rotations, const SubsetsByFace& subsetsByFace)
    {
        for (int face = 0; face < 6; ++face)
        {
            const int* d = faceDirections[face];
            // The six neighbours are read whatever the block is, so the cell must lie in layers 1
            // to 254: at layer 0 the bottom face would ask for layer -1 and throw.
            const int neighbour = cells.Read(x + d[0], y + d[1], z + d[2]);
            // FaceShows is asked about a neighbour of the same content only if the block wants
            // such faces. Equal content otherwise hides the face without the virtual call.
            bool shows = (block.ShowsFacesToSameContent || CellValue::Content(neighbour) != block.BlockIndex) &&
                         block.FaceShows(this, face, value, neighbour, x, y, z);
            // A lowered top shows even under a block that would hide a full one.
            if (!shows && face == 4 && heights &&
                (heights[0] < 1.0f || heights[1] < 1.0f || heights[2] < 1.0f || heights[3] < 1.0f))
                shows = true;
            if (!shows)
                continue;

            // A negative topSlot means that the block's own slot is used on top as well.
            const int slot = face == 4 && topSlot >= 0 ? topSlot : block.GetAtlasSlotOfFace(face, value);
            const int rotation = rotations ? rotations[face] : 0;
            const FaceSamples<Cells> samples(*this, cells, face, x, y, z);
            TerrainGeometrySubset& subset = *subsetsByFace[static_cast<std::size_t>(face)];
            const CubeFace& cubeFace = cubeFaces[face];
            // Colours and heights are worked out before anything is appended, because a face that
            // continues a run adds no vertices.
            std::uint32_t lit[4];
            float cornerHeights[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (int i = 0; i < 4; ++i)
            {
                const int* p = cubeFace.Position[i];
                // Without heights, colors may point to a single colour, so entries 1 to 4 are read
                // only inside the branch below.
                Engine::Color color = colors[0];
                if (heights)
                {
                    // Corners (0, 0), (1, 0), (1, 1), (0, 1) of the top carry their own height; the
                    // top face has a colour per corner.
                    const int cornerIndex = p[0] == 0 ? (p[2] == 0 ? 0 : 3) : (p[2] == 0 ? 1 : 2);
                    // Bottom corners keep height 1, which leaves them at the cell's floor when the
                    // vertex is set up.
                    if (p[1] == 1)
                        cornerHeights[i] = heights[cornerIndex];
                    if (face == 4)
                        color = colors[1 + cornerIndex];
                }
                lit[i] = LitColour(face, color, samples.VertexLight(p));
            }
            // Side faces keep a quad per cell: merged, they changed the picture beyond the tolerance the
            // compact geometry keeps to. A bottom lies in its layer whatever the cell's heights, and a top
            // whose corners lie at one height (a full cube, still water, a level layer) lies in the plane
            // of that height, which a run keeps to: then only its colours decide whether it continues one.
            // Of the lowered level tops only those of the transparent pass (still water) merge: the layers
            // (snow) among the opaque and cut-out faces, merged, also left that tolerance.
            const bool full =
                !heights || (heights[0] == 1.0f && heights[1] == 1.0f && heights[2] == 1.0f && heights[3] == 1.0f);
            const bool level =
                !heights || (heights[0] == heights[1] && heights[1] == heights[2] && heights[2] == heights[3]);
            const bool sorted = &subset == sortedSubsets[0] || &subset == sortedSubsets[1];
            // Bottoms are compared at height 1, since the cell's heights do not move them.
            const float runHeight = face == 4 && heights ? heights[0] : 1.0f;
            // A level top at 0.875 is not full, so it can merge in the transparent subset but not
            // in subsets 4 and 5, where sorted is true. A full top or a bottom can merge in any of
            // them. Outside a merged slice, or when the colours change along the run, the face
            // stays a quad of its own.
            const bool mergeable = (face == 5 || (face == 4 && (full || (level && !sorted)))) &&
                                   mergingMesher == this && ConstantAlongRun(face, lit);
            // On success the quad before it stands for this cell too, and its vertices are
            // stretched later in CloseRun.
            if (mergeable && ExtendRun(face, x, y, z, slot, rotation, runHeight, lit, subset))
                continue;
            int first;
            TerrainVertex* out = Grow(*subset.Vertices, 4, first);
            for (int i = 0; i < 4; ++i)
            {
                const int* p = cubeFace.Position[i];
                SetupLitCornerVertex(face, x + p[0], y + p[1], z + p[2], cornerHeights[i],
                                     cubeFace.Corner[i] + rotation, slot, lit[i], out[i]);
            }
            // A top whose corners differ in height lies in no cell plane: its triangles go by their own.
            const bool planar = face != 4 || full || level;
            // IndicesOf gives the facing group's list for subsets 4 and 5 while merging, and the
            // subset's own list otherwise. An uneven top goes to the subset's own list, where
            // FinishMergedSlice finds a group for its two triangles one by one.
            Engine::GrowableList<std::uint16_t>& indices =
                planar ? IndicesOf(subset, FacingGroupOfFace(face)) : *subset.Indices;
            AppendQuadIndices(indices, first, cubeFace.Indices);
            // Must come after the indices are appended, because the run notes their place as the
            // last six of the list.
            if (mergeable)
                StartRun(face, x, y, z, slot, rotation, runHeight, first, subset, indices);
        }
    }

    namespace
    {
        // The axis along which the runs of a face grow: x for the faces looking along z, z for the rest.
        constexpr int RunAxis(int face)
        {
            return face == 0 || face == 2 ? 0 : 2;
        }

        // Per face: for each vertex on the far side of the cell along the run's axis, the vertex on the
        // near side across from it; -1 for the near vertices.
        struct RunPartners
        {
            // For face 4 the run goes along z, so the entry is {-1, -1, 1, 0}: vertex 2 lies
            // across from vertex 1 and vertex 3 across from vertex 0. The -1 entries thus mark the
            // near side, which stays put when a quad is stretched.
            int Near[6][4];

            RunPartners()
            {
                for (int face = 0; face < 6; ++face)
                {
                    const int a = RunAxis(face);
                    for (int i = 0; i < 4; ++i)
                    {
                        Near[face][i] = -1;
                        const int* p = cubeFaces[face].Position[i];
                        if (p[a] == 0)
                            continue;
                        for (int j = 0; j < 4; ++j)
                        {
                            const int* q = cubeFaces[face].Position[j];
                            bool across = q[a] == 0;
                            for (int c = 0; c < 3; ++c)
                                across = across && (c == a || q[c] == p[c]);
                            if (across)
                                Near[face][i] = j;
                        }
                    }
                }
            }
        };
        const RunPartners runPartners;

        int RunKey(int face, int y, int z)
        {
            // There is one place per layer for runs along z, without the x column, so a top in the
            // next column closes the run before it. Runs along x have a place per layer and row.
            // Layers 16 apart share a key, which does no harm within a slice of 16 layers. Face 4
            // at y = 37 gives 16 * 5 = 80.
            return 16 * (y & 15) + (RunAxis(face) == 0 ? (z & 15) : 0);
        }

        // A texture coordinate of a merged face, as TerrainVertex stores it: the coordinate from the
        // quad's corner in tiles (0 or the quad's length on that axis, at most 16) with that length, so
        // that the shaders repeat the tile within the quad and not past its ends.
        std::int16_t MergedCoordinate(int tile, int coordinate, int length)
        {
            // Packs three numbers into one: the coordinate takes 17 values, the length 16, and the
            // tile steps by 2048. Tile 3, coordinate 5 and length 5 make 6144 + 68 + 5 = 6217,
            // stored as -6218; dividing back gives 3, then 73 = 4 * 17 + 5. The largest sum, 15 *
            // 2048 + 17 * 15 + 16 = 30991, still fits sixteen bits. The result is at most -1, so
            // it cannot be mistaken for a plain coordinate, which is 0 or more.
            return static_cast<std::int16_t>(-1 - (tile * 2048 + 17 * (length - 1) + coordinate));
        }
    }

    bool TerrainMesher::ConstantAlongRun(int face, const std::uint32_t* colours)
    {
        // Colours that change along the axis would interpolate otherwise over a longer quad.
        const int* partners = runPartners.Near[face];
        // Only pairs across the run's axis are compared. A top may still differ in colour from one
        // x side to the other, since stretching along z leaves that blend as it is.
        for (int i = 0; i < 4; ++i)
        {
            const int j = partners[i];
            if (j >= 0 && colours[i] != colours[j])
                return false;
        }
        return true;
    }

    void TerrainMesher::BeginMergedSlice(TerrainGeometry& slice)
    {
        // From here on IndicesOf, the run code and the shadow cache work for this mesher, until
        // EndMergedSlice resets the pointer.
        mergingMesher = this;
        for (int k = 0; k < 2; ++k)
        {
            // The group lists are emptied in case an earlier slice was ended without being
            // finished. The subset's own lists are not touched: indices already in subsets 4 and 5
            // would be taken as loose triangles of this slice.
            sortedSubsets[static_cast<std::size_t>(k)] =
                slice.Subsets[static_cast<std::size_t>(TerrainGeometry::FirstSortedSubset + k)].get();
            for (auto& list : groupIndices[static_cast<std::size_t>(k)])
                list.Count(0);
        }
        // Runs of earlier slices are left behind by their stamp.
        if (++mergeStamp == 0)
        {
            // Stamp 0 marks a closed run, so the counter must skip it. Once it has wrapped, stamps
            // left from old slices could equal new ones and revive runs whose vertices are gone;
            // hence they are wiped and counting starts again at 1.
            for (auto& face : runs)
                for (MergeRun& run : face)
                    run.Stamp = 0;
            for (MergedQuad& quad : mergedQuads)
                quad.Run.Stamp = 0;
            mergeStamp = 1;
        }
        openRuns.clear();
        listsWithQuadsLeftOut.clear();
    }

    void TerrainMesher::EndMergedSlice()
    {
        if (mergingMesher == this)
        {
            // After FinishMergedSlice the list is empty and nothing happens here. When a slice is
            // given up instead, its open runs are still stretched to the length that the skipped
            // cells counted on, so the slice's subsets must still exist. Quads taken into wider
            // ones then stay in their lists as triangles of a single point.
            for (MergeRun* run : openRuns)
                if (run->Stamp == mergeStamp)
                    CloseRun(*run);
            openRuns.clear();
        }
        mergingMesher = nullptr;
        sortedSubsets = {};
    }

    Engine::GrowableList<std::uint16_t>& TerrainMesher::IndicesOf(TerrainGeometrySubset& subset, int group)
    {
        // The group matters just for the two sorted subsets; for others it is ignored. Since
        // EndMergedSlice sets sortedSubsets back to null, the same call outside a slice gives the
        // subset's own list.
        if (mergingMesher == this)
        {
            if (&subset == sortedSubsets[0])
                return groupIndices[0][static_cast<std::size_t>(group)];
            if (&subset == sortedSubsets[1])
                return groupIndices[1][static_cast<std::size_t>(group)];
        }
        return *subset.Indices;
    }

    void TerrainMesher::FinishMergedSlice(TerrainGeometry& slice)
    {
        static_assert(FacingGroups == TerrainGeometry::FacingCount);
        // The runs still open may widen or be taken into others, before the groups are written; the
        // quads a wider one took in are left out (their indices were made a single point).
        for (MergeRun* run : openRuns)
            if (run->Stamp == mergeStamp)
                CloseRun(*run);
        openRuns.clear();
        for (Engine::GrowableList<std::uint16_t>* list : listsWithQuadsLeftOut)
        {
            // Packs the list in place: kept does not pass i, so nothing is overwritten before it
            // is read. A triangle is dropped when its three indices are equal, the mark left by
            // CloseRun. This must wait until the runs are closed, as their IndexAt places would no
            // longer fit a packed list.
            std::uint16_t* indices = list->Array();
            int kept = 0;
            for (int i = 0; i + 2 < list->Count(); i += 3)
                if (indices[i] != indices[i + 1] || indices[i] != indices[i + 2])
                {
                    indices[kept] = indices[i];
                    indices[kept + 1] = indices[i + 1];
                    indices[kept + 2] = indices[i + 2];
                    kept += 3;
                }
            list->Count(kept);
        }
        listsWithQuadsLeftOut.clear();
        for (std::size_t k = 0; k < 2; ++k)
        {
            TerrainGeometrySubset& subset = *slice.Subsets[TerrainGeometry::FirstSortedSubset + k];
            // The group lists hold indices into the subsets given to BeginMergedSlice, so writing
            // them into another slice would point at the wrong vertices.
            if (&subset != sortedSubsets[k])
                throw Engine::InvalidOperationException("A merged slice was finished into another slice.");
            auto& groups = groupIndices[k];
            // The triangles added straight to the subset, each with the group of the plane it lies in.
            const int loose = subset.Indices->Count() / 3 * 3;
            int sizes[FacingGroups];
            // Sizes count indices, not triangles, and include both the group's own list and the
            // loose triangles added below.
            for (int g = 0; g < FacingGroups; ++g)
                sizes[g] = groups[static_cast<std::size_t>(g)].Count();
            if (loose > 0)
            {
                const std::uint16_t* indices = subset.Indices->Array();
                const TerrainVertex* vertices = subset.Vertices->Array();
                const int vertexCount = subset.Vertices->Count();
                // The loose indices are copied out first, because the sorted result is written
                // over the same list.
                looseIndices.assign(indices, indices + loose);
                looseGroups.resize(static_cast<std::size_t>(loose / 3));
                for (int t = 0; t < loose / 3; ++t)
                {
                    const std::uint16_t* i = indices + 3 * t;
                    int g = 0;
                    // A triangle that points past the vertices goes to group 0, so that its
                    // positions are not read.
                    if (i[0] < vertexCount && i[1] < vertexCount && i[2] < vertexCount)
                        g = FacingGroup(vertices[i[0]], vertices[i[1]], vertices[i[2]]);
                    looseGroups[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(g);
                    sizes[g] += 3;
                }
            }
            int at[FacingGroups];
            int end = 0;
            auto& ends = slice.FacingEnds[k];
            for (int g = 0; g < FacingGroups; ++g)
            {
                // Running sums give each group's first place and its end. Sizes of 3, 12 and 0
                // give starts 0, 3, 15 and ends 3, 15, 15, so an empty group has the same end as
                // the one before. The last end equals the index count, which is how a reader knows
                // the subset is sorted.
                at[g] = end;
                end += sizes[g];
                ends[static_cast<std::size_t>(g)] = end;
            }
            // Each group: its kept indices in the order emitted, then its loose triangles in theirs.
            subset.Indices->Count(end);
            // Fetched after the resize, which can move the array.
            std::uint16_t* out = subset.Indices->Array();
            for (int g = 0; g < FacingGroups; ++g)
            {
                Engine::GrowableList<std::uint16_t>& list = groups[static_cast<std::size_t>(g)];
                std::copy(list.Array(), list.Array() + list.Count(), out + at[g]);
                // Moves on to where the group's loose triangles begin; the list is emptied but
                // keeps its room for the next slice.
                at[g] += list.Count();
                list.Count(0);
            }
            for (int t = 0; t < loose / 3; ++t)
            {
                // A reference, so that the group's next loose triangle lands behind this one.
                int& to = at[looseGroups[static_cast<std::size_t>(t)]];
                std::copy(looseIndices.begin() + 3 * t, looseIndices.begin() + 3 * t + 3, out + to);
                to += 3;
            }
        }
        EndMergedSlice();
    }

    bool TerrainMesher::ExtendRun(int face, int x, int y, int z, int slot, int rotation, float height,
                                  const std::uint32_t* colours, TerrainGeometrySubset& subset)
    {
        MergeRun& run = runs[static_cast<std::size_t>(face)][static_cast<std::size_t>(RunKey(face, y, z))];
        const bool alongX = RunAxis(face) == 0;
        // The cell must be the very next one on the axis in the same row or column, and look the
        // same: one quad has one tile, one rotation and one plane. The layer is not compared,
        // because it is part of the run's key. A closed run has stamp 0 and a run of an earlier
        // slice an older stamp, so neither can be continued.
        if (run.Stamp != mergeStamp || run.Subset != &subset || run.Next != (alongX ? x : z) ||
            run.Across != (alongX ? z : x) || run.Slot != slot || run.Rotation != rotation || run.Height != height ||
            run.Length >= MaxRunLength)
            return false;
        const int* partners = runPartners.Near[face];
        // Found again from FirstVertex, as the list may have moved since the run began. Comparing
        // the near vertices is enough: the caller has made sure through ConstantAlongRun that the
        // far ones have the same colours.
        const TerrainVertex* vertices = subset.Vertices->Array() + run.FirstVertex;
        for (int j = 0; j < 4; ++j)
            if (partners[j] < 0 && vertices[j].Color != colours[j])
                return false;
        // The quad's far side and texture follow when the run closes (CloseRun).
        ++run.Length;
        // No vertex changes here, so until CloseRun the quad in the list covers just its first
        // cell.
        ++run.Next;
        return true;
    }

    void TerrainMesher::StartRun(int face, int x, int y, int z, int slot, int rotation, float height, int first,
                                 TerrainGeometrySubset& subset, Engine::GrowableList<std::uint16_t>& indices)
    {
        MergeRun& run = runs[static_cast<std::size_t>(face)][static_cast<std::size_t>(RunKey(face, y, z))];
        // The place may hold a run that this cell did not continue. It has to be closed before its
        // record is overwritten, or its quad would never be stretched over the cells it had taken
        // in. A run closed this way is already in openRuns, so each place is entered once per
        // slice.
        if (run.Stamp == mergeStamp)
            CloseRun(run);
        else
            openRuns.push_back(&run);
        const bool alongX = RunAxis(face) == 0;
        run.Face = face;
        run.Subset = &subset;
        run.Stamp = mergeStamp;
        run.FirstVertex = first;
        run.Next = (alongX ? x : z) + 1;
        run.Across = alongX ? z : x;
        run.Slot = slot;
        run.Rotation = rotation;
        run.Height = height;
        run.Length = 1;
        run.Y = y;
        run.Indices = &indices;
        // The quad's six indices were the last appended; CloseRun finds them here if a wider quad
        // takes this one in.
        run.IndexAt = indices.Count() - 6;
    }

    void TerrainMesher::WriteMergedCoordinates(TerrainVertex* vertices, int face, int rotation, int slot, int length,
                                               int rows)
    {
        // Per vertex the corner of the tile it shows, and the axis of the face along which the tile's
        // u runs: the run's when a vertex and the one across the run's axis from it differ in u.
        int u[4], v[4];
        for (int i = 0; i < 4; ++i)
        {
            // The corner was range-checked by SetupLitCornerVertex when the quad was written, so
            // the table is read directly. Halves are told apart by 0.5, which turns the inset
            // corners into plain 0 and 1.
            const Engine::Vector2& c = textureCorners[static_cast<std::size_t>(cubeFaces[face].Corner[i] + rotation)];
            u[i] = c.X > 0.5f ? 1 : 0;
            v[i] = c.Y > 0.5f ? 1 : 0;
        }
        const int* partners = runPartners.Near[face];
        bool alongU = false;
        for (int i = 0; i < 4; ++i)
            alongU = alongU || (partners[i] >= 0 && u[i] != u[partners[i]]);
        // With face 4 unrotated, u is the same on both ends of the z axis, so u spans the rows and
        // v the length. For length 5, 2 rows and slot 35, vertex 2 gets Tx from tile 3, coordinate
        // 2, length 2, which is -6164, and Ty from tile 2, coordinate 5, length 5, which is -4170.
        // A quarter turn swaps the two.
        const int lengthU = alongU ? length : rows, lengthV = alongU ? rows : length;
        for (int i = 0; i < 4; ++i)
        {
            vertices[i].Tx = MergedCoordinate(slot % 16, u[i] * lengthU, lengthU);
            vertices[i].Ty = MergedCoordinate(slot / 16, v[i] * lengthV, lengthV);
        }
    }

    void TerrainMesher::CloseRun(MergeRun& run)
    {
        const int face = run.Face;
        // Marks the run closed, so that ExtendRun no longer continues it and the loops over
        // openRuns skip it.
        run.Stamp = 0;
        const int* partners = runPartners.Near[face];
        TerrainVertex* vertices = run.Subset->Vertices->Array() + run.FirstVertex;
        const bool alongX = RunAxis(face) == 0;
        if (run.Length >= 2)
        {
            // The far side lies the run's length from the near one.
            const int grown = run.Length - 1;
            for (int i = 0; i < 4; ++i)
            {
                if (partners[i] < 0)
                    continue;
                if (alongX)
                    vertices[i].X += static_cast<float>(grown);
                else
                    vertices[i].Z += static_cast<float>(grown);
            }
            WriteMergedCoordinates(vertices, face, run.Rotation, run.Slot, run.Length, 1);
        }
        // Only the runs along z (tops and bottoms) widen across x.
        if (alongX || !run.Indices)
            return;
        // Widening needs one colour over the whole quad, as a change across x would be blended
        // over the wider face.
        const std::uint32_t colour = vertices[0].Color;
        if (vertices[1].Color != colour || vertices[2].Color != colour || vertices[3].Color != colour)
            return;
        const int z0 = run.Next - run.Length;
        // Finished quads wait here by layer and first z, with bottoms in the upper half: a bottom
        // at y = 37 starting at z = 3 is entry 256 + 80 + 3 = 339. Two runs can join only if they
        // start at the same z, so this is where a partner would be.
        MergedQuad& quad = mergedQuads[static_cast<std::size_t>((face == 4 ? 0 : 256) + 16 * (run.Y & 15) + (z0 & 15))];
        MergeRun& last = quad.Run;
        // The waiting quad must end in the column just before this one, so widening relies on
        // columns coming with x rising. Runs of 5 cells at x = 4 and x = 5 with equal looks become
        // one quad of 5 by 2; runs of unequal length stay apart.
        if (last.Stamp == mergeStamp && last.Subset == run.Subset && last.Across == run.Across - 1 &&
            last.Length == run.Length && last.Slot == run.Slot && last.Rotation == run.Rotation &&
            last.Height == run.Height && quad.Colour == colour && quad.Rows < MaxRunLength)
        {
            // The earlier quad grows by one column and this run's quad is given up. Its vertices
            // stay in the list unused, because removing them would shift the vertices that later
            // indices point to.
            TerrainVertex* wide = run.Subset->Vertices->Array() + last.FirstVertex;
            for (int i = 0; i < 4; ++i)
                if (cubeFaces[face].Position[i][0] == 1)
                    wide[i].X += 1.0f;
            ++quad.Rows;
            last.Across = run.Across;
            // Rewritten after each widening, since the stored coordinates contain the quad's size.
            // This also turns a single cell's plain coordinates into merged ones.
            WriteMergedCoordinates(wide, face, last.Rotation, last.Slot, last.Length, quad.Rows);
            std::uint16_t* indices = run.Indices->Array() + run.IndexAt;
            // The six indices become one point and draw nothing. They are not removed yet, because
            // that would move the indices of runs behind them, which are remembered by position;
            // FinishMergedSlice drops them.
            std::fill(indices + 1, indices + 6, indices[0]);
            if (std::find(listsWithQuadsLeftOut.begin(), listsWithQuadsLeftOut.end(), run.Indices) ==
                listsWithQuadsLeftOut.end())
                listsWithQuadsLeftOut.push_back(run.Indices);
            return;
        }
        // Takes the place as the quad that the next column may widen. The copy came over with
        // stamp 0, so it needs the slice's stamp again to count as waiting.
        last = run;
        last.Stamp = mergeStamp;
        quad.Rows = 1;
        quad.Colour = colour;
    }

    void TerrainMesher::GenerateCubeVertices(const BlockType& block, int value, int x, int y, int z,
                                             Engine::Color color, const SubsetsByFace& subsetsByFace)
    {
        // One colour is enough here, because without heights GenerateCube does not read beyond the
        // first.
        GenerateCube(block, value, x, y, z, nullptr, &color, -1, nullptr, subsetsByFace);
    }

    void TerrainMesher::GenerateCubeVerticesWithHeights(const BlockType& block, int value, int x, int y, int z,
                                                        float height00, float height10, float height11, float height01,
                                                        Engine::Color sideColor, Engine::Color topColor00,
                                                        Engine::Color topColor10, Engine::Color topColor11,
                                                        Engine::Color topColor01, int topSlot,
                                                        const SubsetsByFace& subsetsByFace)
    {
        // The order (0, 0), (1, 0), (1, 1), (0, 1) in x and z is the one GenerateCubeFaces uses
        // for its corner index; the top colours follow it, shifted by one behind the side colour.
        const float heights[4] = {height00, height10, height11, height01};
        const Engine::Color colors[5] = {sideColor, topColor00, topColor10, topColor11, topColor01};
        GenerateCube(block, value, x, y, z, heights, colors, topSlot, nullptr, subsetsByFace);
    }

    void TerrainMesher::GenerateRotatedCubeVertices(const BlockType& block, int value, int x, int y, int z,
                                                    int rotationX, int rotationY, int rotationZ, Engine::Color color,
                                                    const SubsetsByFace& subsetsByFace)
    {
        // Each rotation serves the two faces that look along its axis, in face order. It is added
        // to a texture corner, so it must lie in 0 to 4.
        const int rotations[6] = {rotationZ, rotationX, rotationZ, rotationX, rotationY, rotationY};
        GenerateCube(block, value, x, y, z, nullptr, &color, -1, rotations, subsetsByFace);
    }

    void TerrainMesher::GenerateFloorQuadVertices(const BlockType& block, int value, int x, int y, int z, int rotation,
                                                  Engine::Color color, const SubsetsByFace& subsetsByFace)
    {
        const Neighbourhood cells(*terrain, x, z);
        const int slot = block.GetAtlasSlotOfFace(4, value);
        TerrainGeometrySubset& subset = *subsetsByFace[4];
        int first;
        TerrainVertex* out = Grow(*subset.Vertices, 4, first);
        // Height 0: the quad lies on the cell's floor, lit like the cell's top face.
        const FaceSamples<Neighbourhood> samples(*this, cells, 4, x, y, z);
        static const int corners[4][3] = {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            const int* p = corners[i];
            SetupLitCornerVertex(4, x + p[0], y + 1, z + p[2], 0.0f, rotation + 3 - i, slot,
                                 LitColour(4, color, samples.VertexLight(p)), out[i]);
        }
        // Goes to the subset's own list, so in a sorted subset FinishMergedSlice finds the group:
        // the quad's points share one Y and it looks up, which is group 1.
        AppendQuadIndices(*subset.Indices, first, {0, 1, 2, 2, 3, 0});
    }

    void TerrainMesher::GenerateCrossfaceVertices(int value, int x, int y, int z, Engine::Color color, int atlasSlot,
                                                  TerrainGeometrySubset& subset)
    {
        // The sprite takes the light of its own cell and the brightness row of the top face (16 *
        // 4 = 64), without looking at neighbours.
        const Engine::Color lit = ScaleRgb(color, LightingTables::FaceLightBrightness(64 + CellValue::Light(value)));
        const float x0 = static_cast<float>(x), x1 = static_cast<float>(x + 1);
        const float y0 = static_cast<float>(y), y1 = static_cast<float>(y + 1);
        const float z0 = static_cast<float>(z), z1 = static_cast<float>(z + 1);
        // Odd coordinates mirror the texture, so that rows of plants do not repeat exactly.
        static const int straight[4] = {0, 1, 2, 3};
        // Swaps left and right within the bottom and the top pair, so the picture is flipped but
        // stays upright.
        static const int mirrored[4] = {1, 0, 3, 2};
        const int* cornersA = (x & 1) ? mirrored : straight;
        const int* cornersB = (z & 1) ? mirrored : straight;
        int first;
        // Only the merging thread reads the trims (the main thread's emitters share this mesher).
        const bool trimmed = mergingMesher == this && spriteTrims != nullptr && atlasSlot >= 0 &&
                             atlasSlot < AtlasTileTrims::TileCount;
        if (trimmed)
        {
            // A trim gives the part of the tile that is drawn, as fractions of the cell and as
            // ready atlas coordinates. An empty tile returns before anything is appended.
            const AtlasTileTrims::Trim& trim = spriteTrims->Tile(atlasSlot);
            if (trim.Empty)
                return;
            TerrainVertex* out = Grow(*subset.Vertices, 8, first);
            const float yb = y0 + trim.Bottom, yt = y0 + trim.Top;
            const std::uint32_t colour = lit.PackedValue;
            // Quad A runs from (x0, z0) to (x1, z1), quad B from (x0, z1) to (x1, z0); each along its
            // diagonal from the fraction p0 (atlas u0) to p1 (u1), mirrored from the far end.
            auto quad = [&](TerrainVertex* q, bool mirror, float zStart, float zStep)
            {
                // Mirroring measures the fractions from the other end and swaps the texture edges
                // with them. A tile drawn from 0.2 to 0.7 covers 0.3 to 0.8 of the diagonal when
                // mirrored, with its right edge at 0.3, so the trimmed picture sits where the full
                // one would show it.
                const float p0 = mirror ? 1.0f - trim.Right : trim.Left;
                const float p1 = mirror ? 1.0f - trim.Left : trim.Right;
                const std::int16_t u0 = mirror ? trim.URight : trim.ULeft;
                const std::int16_t u1 = mirror ? trim.ULeft : trim.URight;
                const float xa = x0 + p0, xb = x0 + p1;
                const float za = zStart + zStep * p0, zb = zStart + zStep * p1;
                q[0] = TerrainVertex{xa, yb, za, u0, trim.VBottom, colour};
                q[1] = TerrainVertex{xb, yb, zb, u1, trim.VBottom, colour};
                q[2] = TerrainVertex{xb, yt, zb, u1, trim.VTop, colour};
                q[3] = TerrainVertex{xa, yt, za, u0, trim.VTop, colour};
            };
            quad(out, (x & 1) != 0, z0, 1.0f);
            // The second quad starts at z1 and steps back along z, while x still runs forwards;
            // its mirroring follows z instead of x.
            quad(out + 4, (z & 1) != 0, z1, -1.0f);
        }
        else
        {
            TerrainVertex* out = Grow(*subset.Vertices, 8, first);
            // Vertex order must match the trimmed branch: four for the first diagonal and then
            // four for the other, both as bottom, bottom, top, top, since the index tables below
            // serve both.
            SetupCornerVertex(x0, y0, z0, lit, atlasSlot, cornersA[0], out[0]);
            SetupCornerVertex(x1, y0, z1, lit, atlasSlot, cornersA[1], out[1]);
            SetupCornerVertex(x1, y1, z1, lit, atlasSlot, cornersA[2], out[2]);
            SetupCornerVertex(x0, y1, z0, lit, atlasSlot, cornersA[3], out[3]);
            SetupCornerVertex(x0, y0, z1, lit, atlasSlot, cornersB[0], out[4]);
            SetupCornerVertex(x1, y0, z0, lit, atlasSlot, cornersB[1], out[5]);
            SetupCornerVertex(x1, y1, z0, lit, atlasSlot, cornersB[2], out[6]);
            SetupCornerVertex(x0, y1, z1, lit, atlasSlot, cornersB[3], out[7]);
        }
        // The sprite shows from both sides: in a sorted subset each of its quads goes once to the
        // two-sided group of its diagonal, which is drawn without culling; elsewhere every triangle
        // comes in both windings.
        static const std::uint16_t bothWindings[24] = {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2,
                                                       4, 5, 6, 6, 5, 4, 6, 7, 4, 4, 7, 6};
        // Relative to a quad's first vertex, whereas the table above covers both quads with its
        // entries up to 7.
        static const std::uint16_t oneWinding[6] = {0, 1, 2, 2, 3, 0};
        const bool sorted = mergingMesher == this && (&subset == sortedSubsets[0] || &subset == sortedSubsets[1]);
        int unused;
        if (sorted)
        {
            // The first quad lies over the diagonal from (x, z) to (x + 1, z + 1), the second over the
            // other one.
            std::uint16_t* along = Grow(IndicesOf(subset, TerrainGeometry::TwoSidedGroup), 6, unused);
            std::uint16_t* across = Grow(IndicesOf(subset, TerrainGeometry::OtherDiagonalGroup), 6, unused);
            for (int i = 0; i < 6; ++i)
            {
                // The second quad's vertices begin four after the first one's.
                along[i] = static_cast<std::uint16_t>(first + oneWinding[i]);
                across[i] = static_cast<std::uint16_t>(first + 4 + oneWinding[i]);
            }
            return;
        }
        // Two quads of two triangles, each in two windings, make 8 triangles or 24 indices.
        std::uint16_t* outIndices = Grow(*subset.Indices, 24, unused);
        for (int i = 0; i < 24; ++i)
            outIndices[i] = static_cast<std::uint16_t>(first + bothWindings[i]);
    }

    void TerrainMesher::PrepareCornerLights(int x, int y, int z)
    {
        // Several meshes in one cell share the lights, so only the first pays for the samples.
        if (cornerLightCacheKey == Engine::Point3(x, y, z))
            return;
        cornerLightCacheKey = Engine::Point3(x, y, z);
        const Neighbourhood cells(*terrain, x, z);
        for (int face = 0; face < 6; ++face)
        {
            // A corner's place is 4 dx + 2 dy + dz, so corner (1, 0, 1) is entry 5. Each face has
            // its own eight, because the side looked from decides which layer is sampled: for the
            // +Z face the corners at dz = 1 see the layer in front and those at dz = 0 the cell's
            // own layer. The layers above and below are read, so the cell must lie in layers 1 to
            // 254.
            auto& lights = cornerLights[static_cast<std::size_t>(face)].Light;
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    for (int dz = 0; dz < 2; ++dz)
                        lights[static_cast<std::size_t>(4 * dx + 2 * dy + dz)] =
                            LightingTables::LightIntensity(CalculateVertexLight(cells, face, x + dx, y + dy, z + dz));
        }
    }

    float TerrainMesher::InterpolateCornerLight(int face, const Engine::Vector3& position) const
    {
        // PrepareCornerLights must have run for the same cell first. The position is relative to
        // the cell. At (0.5, 1, 0.25) the four upper corners count with 0.375, 0.125, 0.375 and
        // 0.125, and the lower ones with 0. The weights add up to 1 also outside the cell, where
        // some turn negative and the light is extrapolated.
        const auto& lights = cornerLights.at(static_cast<std::size_t>(face)).Light;
        const float wx[2] = {1.0f - position.X, position.X};
        const float wy[2] = {1.0f - position.Y, position.Y};
        const float wz[2] = {1.0f - position.Z, position.Z};
        float sum = 0.0f;
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy)
                for (int dz = 0; dz < 2; ++dz)
                    sum += lights[static_cast<std::size_t>(4 * dx + 2 * dy + dz)] * wx[dx] * wy[dy] * wz[dz];
        return sum;
    }

    Engine::Vector3 TerrainMesher::RandomOffset(const Engine::Vector3& position, const Engine::Vector3& mask)
    {
        // The position is doubled before it becomes whole numbers, so points are told apart by
        // half cells. The same point gives the same offset each time, which keeps the picture
        // unchanged when a slice is rebuilt.
        const Engine::Point3 q(2.0f * position.X, 2.0f * position.Y, 2.0f * position.Z);
        const int h = q.GetHashCode();
        const float m[3] = {mask.X, mask.Y, mask.Z};
        float result[3];
        for (int i = 0; i < 3; ++i)
        {
            // An axis gets an offset where the mask is zero. With a face's normal as mask, the
            // shift thus stays in the plane of the face.
            if (m[i] == 0.0f)
            {
                // The axis number is added as unsigned, since a signed sum could overflow; it
                // makes the axes differ from one another.
                auto hashed = static_cast<std::uint32_t>(Engine::MathHelpers::Hash(
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(h) + static_cast<std::uint32_t>(i))));
                // The remainder runs from 0 to 254, so the offset lies from -0.5 to just under
                // 0.5: a remainder of 51 gives 0.2 - 0.5 = -0.3.
                result[i] = static_cast<float>(hashed % 255u) / 255.0f - 0.5f;
            }
            else
            {
                result[i] = 0.0f;
            }
        }
        return Engine::Vector3(result[0], result[1], result[2]);
    }

    void TerrainMesher::PrepareFaceFlags(int x, int y, int z)
    {
        const Neighbourhood cells(*terrain, x, z);
        for (int face = 0; face < 6; ++face)
        {
            const int* d = faceDirections[face];
            const int neighbour = cells.Read(x + d[0], y + d[1], z + d[2]);
            // The neighbour is asked about the face it turns to this cell. True means that a
            // triangle on this side of the cell can be seen and stays.
            faceFlags[static_cast<std::size_t>(face)] =
                BlockRegistry::Block(neighbour)->SeeThroughFace(this, CellFace::OppositeFace(face), neighbour);
        }
    }

    void TerrainMesher::AppendMesh(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                   const std::optional<Engine::Matrix>& transform, const int* faceMap, bool shaded,
                                   TerrainGeometrySubset& subset)
    {
        // Unshaded meshes use one brightness, that of the cell itself; shaded ones blend the
        // corner lights per vertex and so need the neighbouring cells.
        float brightness = 0.0f;
        if (shaded)
            PrepareCornerLights(x, y, z);
        else
            brightness = LightingTables::LightIntensity(terrain->ReadCellLight(x, y, z));
        auto mapFace = [faceMap](int face)
        {
            if (static_cast<unsigned>(face) > 5u)
                throw Engine::IndexOutOfRangeException("");
            // The map leads from the mesh's face to the cell's face it points to once the
            // transform has turned the mesh. Without a map the faces are taken as they are.
            return faceMap ? faceMap[face] : face;
        };

        const int vertexCount = mesh.Vertices.Count();
        int first;
        // The pointer stays good through the loop, as nothing else is appended to the vertex list
        // until the vertices are written.
        TerrainVertex* out = Grow(*subset.Vertices, vertexCount, first);
        const BlockMeshVertex* source = mesh.Vertices.Array();
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        for (int k = 0; k < vertexCount; ++k)
        {
            const BlockMeshVertex& v = source[k];
            const Engine::Vector3 p = transform ? Engine::Vector3::Transform(v.Position, *transform) : v.Position;
            std::uint8_t channels[3];
            const std::uint8_t own[3] = {color.R(), color.G(), color.B()};
            const std::uint8_t vertex[3] = {v.Color.R(), v.Color.G(), v.Color.B()};
            if (v.IsEmissive)
            {
                // Its own light: no shading at all.
                for (int c = 0; c < 3; ++c)
                    channels[c] = static_cast<std::uint8_t>(own[c] * vertex[c] / 255);
            }
            else
            {
                const float b = shaded ? InterpolateCornerLight(mapFace(v.Face), p) : brightness;
                // Two channels of up to 255 are multiplied, so one division by 255 brings the
                // product back: 200 * 255 at intensity 0.5 comes to about 100. The result is
                // truncated, and alpha is set to 255 below whatever the given colour has.
                const float factor = b / 255.0f;
                for (int c = 0; c < 3; ++c)
                    channels[c] = static_cast<std::uint8_t>(
                        static_cast<unsigned>(static_cast<float>(own[c] * vertex[c]) * factor));
            }
            TerrainVertex& target = out[k];
            target.X = fx + p.X;
            target.Y = fy + p.Y;
            target.Z = fz + p.Z;
            target.Tx = static_cast<std::int16_t>(v.TextureCoordinates.X * 32767.0f);
            target.Ty = static_cast<std::int16_t>(v.TextureCoordinates.Y * 32767.0f);
            target.Color = Engine::Color(channels[0], channels[1], channels[2], std::uint8_t{255}).PackedValue;
        }

        const int indexCount = mesh.Indices.Count();
        const std::uint16_t* indices = mesh.Indices.Array();
        auto& targetIndices = *subset.Indices;
        if (!mesh.Sides)
        {
            int unused;
            // Without side information nothing can be hidden, so the index list is copied whole
            // and the neighbours are not read for it.
            std::uint16_t* outIndices = Grow(targetIndices, indexCount, unused);
            for (int i = 0; i < indexCount; ++i)
                outIndices[i] = static_cast<std::uint16_t>(indices[i] + first);
            return;
        }
        // Triangles lying on a cell face are dropped where the neighbour hides that face.
        PrepareFaceFlags(x, y, z);
        const auto& sides = *mesh.Sides;
        const int triangles = indexCount / 3;
        // The sides hold one entry per triangle; fewer would be read past their end in the loop.
        if (sides.Count() < triangles)
            throw Engine::IndexOutOfRangeException("");
        int start = targetIndices.Count();
        int unused;
        // Room is made for the whole mesh and the count is cut back at the end to what was
        // written, so the loop need not grow the list.
        Grow(targetIndices, indexCount, unused);
        std::uint16_t* outIndices = targetIndices.Array();
        int n = start;
        for (int t = 0; t < triangles; ++t)
        {
            // A negative side means that the triangle lies on no cell face and is kept. Others are
            // kept if the flag of the mapped face is set.
            const int side = static_cast<std::int8_t>(sides.Array()[t]);
            if (side >= 0 && !faceFlags[static_cast<std::size_t>(mapFace(side))])
                continue;
            outIndices[n++] = static_cast<std::uint16_t>(indices[3 * t] + first);
            outIndices[n++] = static_cast<std::uint16_t>(indices[3 * t + 1] + first);
            outIndices[n++] = static_cast<std::uint16_t>(indices[3 * t + 2] + first);
        }
        // Gives up the places of the dropped triangles, which hold no defined indices. Their
        // vertices stay in the vertex list.
        targetIndices.Count(n);
    }

    void TerrainMesher::GenerateMeshVertices(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                             const std::optional<Engine::Matrix>& transform,
                                             TerrainGeometrySubset& subset)
    {
        // With no face map, a mesh that has sides is culled by those sides as stored, whatever the
        // transform does to its positions.
        AppendMesh(x, y, z, mesh, color, transform, nullptr, false, subset);
    }

    void TerrainMesher::GenerateShadedMeshVertices(int x, int y, int z, const BlockMesh& mesh, Engine::Color color,
                                                   const std::optional<Engine::Matrix>& transform, const int* faceMap,
                                                   TerrainGeometrySubset& subset)
    {
        // The face map has to describe the same turn as the transform, as it decides both which
        // corner lights a vertex blends and which neighbour can hide a triangle.
        AppendMesh(x, y, z, mesh, color, transform, faceMap, true, subset);
    }

    namespace
    {
        // Wires are drawn from one small strip of the atlas.
        const Engine::Vector2 wireTextureOrigin(0.9376f, 0.0001f);
        const Engine::Vector2 wireTextureSize(0.03125f, 0.0055078124f);
        constexpr float wireHalfWidth = 1.0f / 32.0f;

        bool IsScatterSupport(int content)
        {
            return content == Contents::Dirt || content == Contents::Gravel || content == Contents::Sand ||
                   content == Contents::Grass || content == Contents::Ice || content == Contents::Mud;
        }

        void SetupWireVertex(const Engine::Vector3& p, float u, float v, Engine::Color colour, float factor,
                             TerrainVertex& vertex)
        {
            // Brightness scales the colour and alpha is set to 255 regardless. The u and v given
            // are fractions of the wire's strip, not of the atlas.
            TerrainMesher::SetupVertex(p.X, p.Y, p.Z, Engine::Color(ScaleRgb(colour, factor), std::uint8_t{255}),
                                       wireTextureOrigin.X + wireTextureSize.X * u,
                                       wireTextureOrigin.Y + wireTextureSize.Y * v, vertex);
        }
    }

    void TerrainMesher::GenerateWireVertices(int value, int x, int y, int z, int mountingFace, float centreSize,
                                             const Engine::Vector2& centreOffset, TerrainGeometrySubset& subset)
    {
        // Without circuits there are no connections to follow, so nothing is drawn.
        if (!circuitSubsystem)
            return;
        const int m = mountingFace;
        if (static_cast<unsigned>(m) > 5u)
            throw Engine::IndexOutOfRangeException("");
        // Zero stands for a plain wire that meets in the middle; a larger size leaves room for a
        // block's body there.
        const float s = centreSize;
        const int content = CellValue::Content(value);
        const bool isWire = content == FaceConductorBlock::Index;

        Engine::Color baseColour = FaceConductorBlock::UnpaintedColour;
        if (isWire)
        {
            if (auto paint = FaceConductorBlock::GetColour(CellValue::Data(value)))
                baseColour = PaletteSubsystem::WorldPaletteColourColourIndex(*this, paint);
        }
        const float ownIntensity = LightingTables::LightIntensity(CellValue::Light(value));

        // The wire lies on the face of the cell that rests on its support.
        const Engine::Vector3 n = CellFace::FaceToVector3(m);
        // The point lies half a cell from the centre against the mounting normal. With normal (0,
        // 1, 0) it is the middle of the cell's floor, and the support is the cell below.
        const Engine::Vector3 p =
            Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(z) + 0.5f) -
            0.5f * n;
        const Engine::Point3 d = CellFace::FaceToPoint3(m);
        const bool scatter = IsScatterSupport(terrain->ReadCellContent(x - d.X, y - d.Y, z - d.Z));
        const Engine::Vector3 u =
            CellFace::FaceToVector3(CircuitSubsystem::ConnectorFaceTable[static_cast<std::size_t>(5 * m + 1)]);
        const Engine::Vector3 v =
            CellFace::FaceToVector3(CircuitSubsystem::ConnectorFaceTable[static_cast<std::size_t>(5 * m)]);
        // The centre is moved within the mounting plane, along two connector directions taken from
        // the table for this face.
        const Engine::Vector3 offset = centreOffset.X * u + centreOffset.Y * v;
        const bool noOffset = centreOffset.X == 0.0f && centreOffset.Y == 0.0f;

        // The list is a member reused between calls, so leftovers of the previous wire are cleared
        // first.
        connections.clear();
        circuitSubsystem->FindPaths(x, y, z, m, connections);
        bool drawn[6] = {false, false, false, false, false, false};
        bool anyDrawn = false;
        for (const CircuitPath& c : connections)
        {
            const int f = c.ConnectorFace;
            // Several paths can leave through one connector; the first one draws the piece and
            // decides its colour and end.
            if (drawn[f])
                continue;
            const auto direction = CircuitSubsystem::GetConnectorDirection(m, 0, f);
            const bool inward = direction == ConnectorDirection::In;
            // An inward piece runs from the shifted centre back to the middle of the face. Without
            // a shift it has no length, and the zero offset could not be normalized below.
            if (noOffset && inward)
                continue;

            // A wire running into a painted wire from another circuit block takes that wire's colour.
            const int nx = x + c.DX, ny = y + c.DY, nz = z + c.DZ;
            Engine::Color colour = baseColour;
            if (!isWire)
            {
                const int neighbour = terrain->ReadCell(nx, ny, nz);
                if (CellValue::Content(neighbour) == FaceConductorBlock::Index)
                {
                    if (auto paint = FaceConductorBlock::GetColour(CellValue::Data(neighbour)))
                        colour = PaletteSubsystem::WorldPaletteColourColourIndex(*this, paint);
                }
            }

            const Engine::Vector3 dir = inward ? -Engine::Vector3::Normalize(offset) : CellFace::FaceToVector3(f);
            // The sideways direction in the mounting plane; dividing by 32 gives half the wire's
            // width.
            const Engine::Vector3 w = Engine::Vector3::Cross(n, dir);
            // The piece starts at the rim of the centre: size 0.25 starts at 0.125, and size 0 at
            // 1/32, where the sides of crossing wires meet. A negative size is taken as it is and
            // starts behind the centre.
            const float start = s >= 0.0f ? std::max(wireHalfWidth, s / 2.0f) : s / 2.0f;
            const float length = inward ? wireHalfWidth : 0.5f;
            // The ridge is raised by 1/32 along the mounting normal, so wires on two planes meet
            // off the cell's border. If the neighbour's normal equals the direction of travel, the
            // wire turns over an outer edge and the ridge runs on to 0.53125; if it is the
            // opposite, the wire climbs an inner corner and the ridge stops at 0.46875. In one
            // plane it ends at 0.5.
            float end = length;
            if (inward)
                end = 0.0f;
            else if (c.NeighborFace == f)
                end = length + wireHalfWidth;
            else if (CellFace::OppositeFace(c.NeighborFace) == f)
                end = length - wireHalfWidth;

            // v0 to v3 are the strip's four base corners on the support, v4 and v5 the near and
            // far end of the raised ridge between them.
            Engine::Vector3 v0 = p - w / 32.0f + start * dir + offset;
            const Engine::Vector3 v1 = p - w / 32.0f + length * dir;
            const Engine::Vector3 v2 = p + w / 32.0f + length * dir;
            Engine::Vector3 v3 = p + w / 32.0f + start * dir + offset;
            Engine::Vector3 v4 = p + n / 32.0f + (s / 2.0f) * dir + offset;
            const Engine::Vector3 v5 = p + n / 32.0f + end * dir;
            if (scatter && s == 0.0f)
            {
                // On loose ground the near end is shifted by up to 0.125 in the plane, so wires
                // look less straight. The far end stays, because it has to meet the piece drawn in
                // the neighbouring cell.
                const Engine::Vector3 j = 0.25f * RandomOffset(0.5f * (v0 + v3), n);
                v0 = v0 + j;
                v3 = v3 + j;
                v4 = v4 + j;
            }

            const float neighbourIntensity = LightingTables::LightIntensity(terrain->ReadCellLight(nx, ny, nz));
            // The far end uses the mean of both cells' light. The neighbour computes the same mean
            // from its side, so no step in brightness shows at the border.
            const float averageIntensity = 0.5f * (ownIntensity + neighbourIntensity);
            const float shadeLeft = LightingTables::CalculateLighting(-w);
            const float shadeRight = LightingTables::CalculateLighting(w);
            const float shadeTop = LightingTables::CalculateLighting(n);
            // Texture u is twice the distance from the centre: the start at 1/32 has u = 1/16, a
            // start at s / 2 has u = s, and the border at 0.5 has u = 1.
            const float wide = std::max(1.0f / 16.0f, s);

            int first;
            TerrainVertex* out = Grow(*subset.Vertices, 6, first);
            SetupWireVertex(v0, wide, 0.0f, colour, shadeLeft * ownIntensity, out[0]);
            SetupWireVertex(v1, 2.0f * length, 0.0f, colour, shadeLeft * averageIntensity, out[1]);
            SetupWireVertex(v2, 2.0f * length, 1.0f, colour, shadeRight * averageIntensity, out[2]);
            SetupWireVertex(v3, wide, 1.0f, colour, shadeRight * ownIntensity, out[3]);
            SetupWireVertex(v4, s, 0.5f, colour, shadeTop * ownIntensity, out[4]);
            SetupWireVertex(v5, 2.0f * end, 0.5f, colour, shadeTop * averageIntensity, out[5]);
            static const std::uint16_t pieceIndices[15] = {0, 5, 1, 5, 0, 4, 4, 2, 5, 2, 4, 3, 2, 1, 5};
            // The last triangle closes the far end. An inward piece ends openly at the middle of
            // the face and needs it; the others run on to the neighbour.
            const int indexCount = inward ? 15 : 12;
            int unused;
            std::uint16_t* outIndices = Grow(*subset.Indices, indexCount, unused);
            for (int i = 0; i < indexCount; ++i)
                outIndices[i] = static_cast<std::uint16_t>(first + pieceIndices[i]);
            drawn[f] = true;
            anyDrawn = true;
        }

        // Caps close a plain wire's ridge at the centre towards the sides without a connection.
        if (s != 0.0f || (!anyDrawn && !isWire))
            return;
        // Reached by a plain wire even with no connection at all: it then gets four caps, which
        // form a small pyramid 1/16 wide and 1/32 high. Another block gets caps only if a piece
        // was drawn.
        const int opposite = CellFace::OppositeFace(m);
        for (int i = 0; i < 6; ++i)
        {
            if (i == m || i == opposite || drawn[i])
                continue;
            const Engine::Vector3 di = CellFace::FaceToVector3(i);
            const Engine::Vector3 wi = Engine::Vector3::Cross(n, di);
            // The cap's base lies where a piece in this direction would start, and its tip is the
            // ridge's height over the centre, so it fits against the pieces beside it.
            Engine::Vector3 q0 = p - wi / 32.0f + di / 32.0f;
            Engine::Vector3 q1 = p + wi / 32.0f + di / 32.0f;
            Engine::Vector3 q2 = p + n / 32.0f;
            if (scatter)
            {
                const Engine::Vector3 j = 0.25f * RandomOffset(0.5f * (q0 + q1), n);
                q0 = q0 + j;
                q1 = q1 + j;
                q2 = q2 + j;
            }
            // The base takes the shade of the side it looks to and the tip that of the mounting
            // normal, as on the pieces' sides and ridge. Caps stay inside the cell, so the
            // neighbour's light plays no part.
            const float sideShade = LightingTables::CalculateLighting(di) * ownIntensity;
            int first;
            TerrainVertex* out = Grow(*subset.Vertices, 3, first);
            SetupWireVertex(q0, 1.0f / 16.0f, 0.0f, baseColour, sideShade, out[0]);
            SetupWireVertex(q1, 1.0f / 16.0f, 1.0f, baseColour, sideShade, out[1]);
            SetupWireVertex(q2, 0.0f, 0.5f, baseColour, LightingTables::CalculateLighting(n) * ownIntensity, out[2]);
            int unused;
            std::uint16_t* outIndices = Grow(*subset.Indices, 3, unused);
            // Base corner, tip, other base corner: the order decides which side is the front, so
            // it must turn the cap outwards like the pieces' triangles.
            outIndices[0] = static_cast<std::uint16_t>(first);
            outIndices[1] = static_cast<std::uint16_t>(first + 2);
            outIndices[2] = static_cast<std::uint16_t>(first + 1);
        }
    }
}
