#pragma once

#include <span>

namespace Engine
{
    struct TypeInfo;
}

namespace Game
{
    // A block class of the table: its entry in the type registry (name, factory, base classes and
    // settable fields) and the content index it serves.
    struct BlockClass
    {
        const Engine::TypeInfo* Type = nullptr;
        int Index = 0;
    };

    // The fixed list of the game's block classes. The first call registers every block class, and the
    // families they derive from, with the type registry; data can name no other class.
    class BlockClasses
    {
    public:
        static std::span<const BlockClass> All();
    };
}
