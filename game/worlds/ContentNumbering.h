#pragma once

#include <array>
#include <functional>
#include <string>

#include <pugixml.hpp>

namespace Game
{
    // The numbering of the contents that a world's cells and items hold. The block table first had
    // the chest at 504, the furnaces at 505 and 506, the switch and button at 288 and 289, the memory
    // bank and truth table at 278 and 279 and the shade placeholder at 511; they now stand at 45, 64
    // and 65, 141 and 142, 186 and 188 and 257, and the blocks that stood there before moved to 530
    // to 535. The world format stayed the same, so the game writes its numbering into every world
    // file (the world information's "ContentNumbering"). A world file without it was saved in the
    // first numbering, unless its contents show the current one (a world saved by a build between
    // the change and the key): it is renumbered once, as it opens.
    class ContentNumbering
    {
    public:
        static constexpr int Current = 1;
        static constexpr const char* Key = "ContentNumbering";

        struct Move
        {
            int From;
            int To;
        };
        // The contents of the first numbering that have another index now.
        static constexpr std::array<Move, 14> Moves = {{{504, 45},
                                                        {505, 64},
                                                        {506, 65},
                                                        {288, 141},
                                                        {289, 142},
                                                        {278, 186},
                                                        {279, 188},
                                                        {511, 257},
                                                        {43, 530},
                                                        {44, 531},
                                                        {45, 532},
                                                        {52, 533},
                                                        {257, 534},
                                                        {64, 535}}};

        // The content of the first numbering in the current one. The moves apply all at once: the
        // chest that moves to 45 is never taken for the brick slab that left 45.
        static int RenumberContent(int content);
        // A cell or item value with its content renumbered; light and data stay.
        static int RenumberValue(int value);
        // What a content tells of the numbering of the world that holds it: +1 for a content that only
        // the current numbering has (a moved block's new index that was free before), -1 for one that
        // only the first has (an index that a block left for good), 0 for every other.
        static int Evidence(int content);

        // The numbering the world file's root names; 0 when it names none.
        static int NumberingOf(pugi::xml_node root);
        // Every cell and item value the world file keeps outside the chunks (the flat ground's
        // blocks, dropped items, projectiles, moving block sets, designs, every inventory slot, worn
        // clothes and item lists), passed through the conversion and written back.
        static void ConvertStoredValues(pugi::xml_node root, const std::function<int(int)>& conversion);

        // Renumbers the world of the current format in the folder once, when its world file names no
        // numbering and its contents do not show the current one: every chunk's cells and every value
        // of ConvertStoredValues, committed as one save of the world (a stop at any moment leaves the
        // world as it was, or renumbered whole). A world that needs no renumbering gets the key. A
        // world the game cannot write is left alone; one that would need renumbering is an I/O error.
        static void RenumberWorld(const std::string& directory);
    };
} // namespace Game
