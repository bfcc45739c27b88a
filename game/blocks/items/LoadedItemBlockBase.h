#pragma once

#include <optional>

#include "game/blocks/BlockType.h"

namespace Game
{
    // What the bows and the hand cannon share: items only, with no terrain geometry, whose data bits
    // hold an optional loaded arrow in bits 4-7 (0: none; n = 1..15: the arrow of content-192 data
    // n - 1) and a wear counter of 8 bits in bits 8-15. Their handlers read and write them through
    // these.
    class LoadedItemBlockBase : public BlockType
    {
    public:
        // The largest arrow number the field holds.
        static constexpr int MaxAttachment = 14;

        static constexpr std::optional<int> GetAttachment(int data)
        {
            int n = (data >> 4) & 0xF;
            return n == 0 ? std::nullopt : std::optional<int>(n - 1);
        }
        // An arrow number outside 0..MaxAttachment is an argument error: it would be stored as
        // another arrow or as none.
        static int SetAttachment(int data, std::optional<int> attachment);

        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // The wear counter, 0..255.
        int GetDataCounter(int value) const override;
        // The value with its counter set to n clamped to 0..255, every other bit kept.
        int SetDataCounter(int value, int n) const override;
    };
} // namespace Game
