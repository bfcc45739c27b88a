#pragma once

namespace Game
{
    class TerrainChunk;

    // A step of the last pass of the two newest versions: the highest point of the chunk at or above
    // height 190 gets a mark of content 258 whose level 0..3 grows with the height, unless it lies on
    // the chunk's outer ring of columns.
    class SummitMark
    {
    public:
        static void MarkHighestSummit(TerrainChunk& chunk);
    };
} // namespace Game
