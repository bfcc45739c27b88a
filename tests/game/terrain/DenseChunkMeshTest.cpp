#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/game/terrain/support/DenseChunk.h"

namespace DenseChunkMeshTests
{
    using namespace Game;
    using Game::Testing::DenseChunkWorld;

    namespace
    {
        // FNV-1a over the subsets' vertices (each field by value) and indices, in subset order.
        struct SliceFingerprint
        {
            int Vertices = 0;
            int Indices = 0;
            std::uint64_t Hash = 14695981039346656037ull;

            void Add(std::uint32_t value)
            {
                for (int i = 0; i < 4; ++i)
                {
                    Hash ^= (value >> (8 * i)) & 0xFFu;
                    Hash *= 1099511628211ull;
                }
            }
            void Add(float value)
            {
                std::uint32_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                Add(bits);
            }

            explicit SliceFingerprint(const TerrainGeometry& slice)
            {
                for (const auto& subset : slice.Subsets)
                {
                    const int vertexCount = subset->Vertices->Count();
                    const int indexCount = subset->Indices->Count();
                    Add(static_cast<std::uint32_t>(vertexCount));
                    Add(static_cast<std::uint32_t>(indexCount));
                    for (int i = 0; i < vertexCount; ++i)
                    {
                        const TerrainVertex& v = subset->Vertices->Array()[i];
                        Add(v.X);
                        Add(v.Y);
                        Add(v.Z);
                        Add(static_cast<std::uint32_t>(static_cast<std::uint16_t>(v.Tx)));
                        Add(static_cast<std::uint32_t>(static_cast<std::uint16_t>(v.Ty)));
                        Add(v.Color);
                    }
                    for (int i = 0; i < indexCount; ++i)
                        Add(static_cast<std::uint32_t>(subset->Indices->Array()[i]));
                    Vertices += vertexCount;
                    Indices += indexCount;
                }
            }
        };

        struct PinnedSlice
        {
            int Vertices;
            int Indices;
            std::uint64_t Hash;
        };

        // The mesh of the benchmark's dense chunk as the mesher first made it: every vertex's position,
        // texture corner, light and colour, and the triangles, slice by slice.
        const PinnedSlice pinned[TerrainChunkGeometry::SliceCount] = {
            {908, 1410, 0x05a4b3aa49d8581cull},    {792, 1248, 0x6fc41a69a9ef66d4ull},
            {428, 654, 0x44c853ad2ebf93bfull},     {1220, 1902, 0x29a4ef0de348c0feull},
            {10816, 16680, 0x91e85c2c2e2467dbull}, {1672, 2508, 0xae3f8ffbb24c98a9ull},
            {0, 0, 0x8ac123d6f7dce585ull},         {0, 0, 0x8ac123d6f7dce585ull},
            {0, 0, 0x8ac123d6f7dce585ull},         {0, 0, 0x8ac123d6f7dce585ull},
            {0, 0, 0x8ac123d6f7dce585ull},         {0, 0, 0x8ac123d6f7dce585ull},
            {0, 0, 0x8ac123d6f7dce585ull},         {0, 0, 0x8ac123d6f7dce585ull},
            {0, 0, 0x8ac123d6f7dce585ull},         {0, 0, 0x8ac123d6f7dce585ull},
        };

        void ExpectPinnedMesh(const TerrainChunk& chunk)
        {
            for (int s = 0; s < TerrainChunkGeometry::SliceCount; ++s)
            {
                const SliceFingerprint got(*chunk.Geometry->Slices[static_cast<std::size_t>(s)]);
                const PinnedSlice& want = pinned[s];
                EXPECT_EQ(got.Vertices, want.Vertices) << "slice " << s;
                EXPECT_EQ(got.Indices, want.Indices) << "slice " << s;
                EXPECT_EQ(got.Hash, want.Hash) << "slice " << s;
            }
        }
    } // namespace

    // Ground, caves with torches, trees whose crowns cross the chunk's sides, plants: the middle chunk's
    // mesh with a face per cell face is the pinned one, and meshing it again from scratch gives the same.
    TEST(DenseChunkMeshTest, MeshOfTheDenseChunkIsPinned)
    {
        DenseChunkWorld world;
        world.geometry.Compact = false;
        world.Mesh();
        ExpectPinnedMesh(*world.centre);
        EXPECT_GT(world.Vertices(), 10000);

        world.centre->Geometry->InvalidateSliceContentsHashes();
        world.Mesh();
        ExpectPinnedMesh(*world.centre);
    }
} // namespace DenseChunkMeshTests
