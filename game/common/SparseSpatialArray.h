#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Point3.h"

namespace Game
{
    // Values over a cube of 256 cells a side around a centre (from centre - 128 to centre + 127 on
    // each axis), kept in blocks of 16 x 16 x 16 that are allocated on the first write into them.
    // Reading outside the cube gives the outside value and writing there is ignored; an unwritten
    // cell inside reads as T's zero value. Blocks are enumerated in the order they were allocated,
    // the cells of a block x fastest, then y, then z.
    template <typename T> class SparseSpatialArray
    {
    public:
        static constexpr int Size = 256;
        static constexpr int BlockSize = 16;
        static constexpr int BlocksPerAxis = Size / BlockSize;

        SparseSpatialArray(const Engine::Point3& centre, T outside)
            : origin(centre.X - Size / 2, centre.Y - Size / 2, centre.Z - Size / 2), outsideValue(outside)
        {
        }

        const Engine::Point3& Origin() const { return origin; }

        T Get(int x, int y, int z) const
        {
            int lx = x - origin.X;
            int ly = y - origin.Y;
            int lz = z - origin.Z;
            if (!Inside(lx, ly, lz))
                return outsideValue;
            int b = BlockIndex(lx, ly, lz);
            int slot = blockSlots[static_cast<std::size_t>(b)];
            if (slot == 0)
                return T{};
            return blocks[static_cast<std::size_t>(slot - 1)]->Values[CellIndex(lx, ly, lz)];
        }

        void Set(int x, int y, int z, T value)
        {
            int lx = x - origin.X;
            int ly = y - origin.Y;
            int lz = z - origin.Z;
            if (!Inside(lx, ly, lz))
                return;
            int b = BlockIndex(lx, ly, lz);
            int& slot = blockSlots[static_cast<std::size_t>(b)];
            if (slot == 0)
            {
                auto block = std::make_unique<Block>();
                block->Index = b;
                block->Values.fill(T{});
                blocks.push_back(std::move(block));
                slot = static_cast<int>(blocks.size());
            }
            blocks[static_cast<std::size_t>(slot - 1)]->Values[CellIndex(lx, ly, lz)] = value;
        }

        // The number of allocated blocks (each of 4096 values).
        std::size_t AllocatedBlocks() const { return blocks.size(); }

        // Calls f(x, y, z, value) for every cell of every allocated block, written or not, whose value
        // differs from T's zero value.
        template <typename F> void ForEach(F&& f) const
        {
            for (const auto& block : blocks)
            {
                int bx = block->Index % BlocksPerAxis;
                int by = (block->Index / BlocksPerAxis) % BlocksPerAxis;
                int bz = block->Index / (BlocksPerAxis * BlocksPerAxis);
                std::size_t i = 0;
                for (int z = 0; z < BlockSize; ++z)
                    for (int y = 0; y < BlockSize; ++y)
                        for (int x = 0; x < BlockSize; ++x, ++i)
                        {
                            const T& value = block->Values[i];
                            if (value == T{})
                                continue;
                            f(origin.X + bx * BlockSize + x, origin.Y + by * BlockSize + y,
                              origin.Z + bz * BlockSize + z, value);
                        }
            }
        }

    private:
        struct Block
        {
            int Index = 0;
            std::array<T, BlockSize * BlockSize * BlockSize> Values;
        };

        static bool Inside(int lx, int ly, int lz)
        {
            return static_cast<unsigned>(lx) < static_cast<unsigned>(Size) &&
                   static_cast<unsigned>(ly) < static_cast<unsigned>(Size) &&
                   static_cast<unsigned>(lz) < static_cast<unsigned>(Size);
        }
        static int BlockIndex(int lx, int ly, int lz)
        {
            return lx / BlockSize + BlocksPerAxis * (ly / BlockSize + BlocksPerAxis * (lz / BlockSize));
        }
        static std::size_t CellIndex(int lx, int ly, int lz)
        {
            return static_cast<std::size_t>((lx % BlockSize) + BlockSize * ((ly % BlockSize) + BlockSize * (lz % BlockSize)));
        }

        Engine::Point3 origin;
        T outsideValue;
        std::array<int, BlocksPerAxis * BlocksPerAxis * BlocksPerAxis> blockSlots{};
        std::vector<std::unique_ptr<Block>> blocks;
    };
} // namespace Game
