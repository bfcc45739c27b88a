#pragma once

namespace Game
{
    // The design block (content 227): a cell that shows a voxel design. Its data packs the turn
    // about the vertical axis (bits 0..1), the design's slot (bits 2..11), the design's height
    // coverage (bits 12..13) and whether the design glows with effects (bit 14). For now the data
    // packing that the design subsystem and the capture share; the block's drawing, boxes and
    // recipes come with the content-model blocks.
    class DesignBlock
    {
    public:
        static constexpr int Index = 227;

        static constexpr int GetRotation(int data) { return data & 3; }
        static constexpr int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static constexpr int GetDesignIndex(int data) { return (data >> 2) & 0x3FF; }
        static constexpr int GetHeightCoverage(int data) { return (data >> 12) & 3; }
        static constexpr bool GetHasEffects(int data) { return ((data >> 14) & 1) != 0; }
        // The data with the design's slot, coverage and effect flag replaced; the rotation kept.
        static constexpr int SetDesignData(int data, int designIndex, int heightCoverage, bool hasEffects)
        {
            return (data & 3) | ((designIndex & 0x3FF) << 2) | ((heightCoverage & 3) << 12) | (hasEffects ? 1 << 14 : 0);
        }
    };
} // namespace Game
