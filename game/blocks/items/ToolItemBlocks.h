#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"

namespace Game
{
    // The digging tools: a pick for stone and ore, a shovel for earth, sand and plants, an axe for
    // wood, each of stone or of iron. Each is drawn as a flat picture of its own; what it digs and
    // how fast, how far down the ore it reaches (its tool level) and how long it lasts come from the
    // block table.
    class ToolItemBlock : public OwnPictureItemBlock
    {
    public:
        static constexpr float PictureScale = 1.0f;
        explicit ToolItemBlock(const char* textureName) : OwnPictureItemBlock(textureName, PictureScale, false) {}
    };

    class StonePickBlock final : public ToolItemBlock
    {
    public:
        static constexpr int Index = Contents::StonePick;
        StonePickBlock() : ToolItemBlock("Textures/Items/StonePick") {}
    };

    class IronPickBlock final : public ToolItemBlock
    {
    public:
        static constexpr int Index = Contents::IronPick;
        IronPickBlock() : ToolItemBlock("Textures/Items/IronPick") {}
    };

    class StoneShovelBlock final : public ToolItemBlock
    {
    public:
        static constexpr int Index = Contents::StoneShovel;
        StoneShovelBlock() : ToolItemBlock("Textures/Items/StoneShovel") {}
    };

    class IronShovelBlock final : public ToolItemBlock
    {
    public:
        static constexpr int Index = Contents::IronShovel;
        IronShovelBlock() : ToolItemBlock("Textures/Items/IronShovel") {}
    };

    class StoneAxeBlock final : public ToolItemBlock
    {
    public:
        static constexpr int Index = Contents::StoneAxe;
        StoneAxeBlock() : ToolItemBlock("Textures/Items/StoneAxe") {}
    };

    class IronAxeBlock final : public ToolItemBlock
    {
    public:
        static constexpr int Index = Contents::IronAxe;
        IronAxeBlock() : ToolItemBlock("Textures/Items/IronAxe") {}
    };
} // namespace Game
