#pragma once

#include <span>
#include <string_view>

namespace Engine
{
    struct TypeInfo;
}

namespace Game
{
    // A block class of the table: its entry in the type registry (name, factory, base classes and
    // settable fields) and the content index it serves. A class that also plays a role known by
    // another name (water, magma, the egg, the wire, the bow, the worn item) answers to that name as
    // well when the table is searched by name.
    struct BlockClass
    {
        const Engine::TypeInfo* Type = nullptr;
        int Index = 0;
        std::string_view RoleName;
    };

    // The fixed list of the game's block classes. The first call registers every block class, and the
    // families they derive from, with the type registry; data can name no other class.
    class BlockClasses
    {
    public:
        static std::span<const BlockClass> All();
    };
} // namespace Game
