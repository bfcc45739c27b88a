#pragma once

#include "engine/math/Color.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"

namespace Game
{
    // The two grey pictures that small items are drawn from in colours of their own.
    enum class ItemPicture
    {
        Heap,
        Lump,
    };

    // An item drawn as a flat picture of its own (the block atlas has no room left), from one of
    // the grey pictures it shares with others, in a colour of its own multiplied into the draw
    // colour.
    template <int ContentIndex, ItemPicture Picture, int Red, int Green, int Blue>
    class TintedPictureItemBlock final : public OwnPictureItemBlock
    {
    public:
        static constexpr int Index = ContentIndex;
        static constexpr Engine::Color Tint{Red, Green, Blue, 255};
        static constexpr const char* TextureName =
            Picture == ItemPicture::Heap ? "Textures/Items/Heap" : "Textures/Items/Lump";

        TintedPictureItemBlock() : OwnPictureItemBlock(TextureName, 0.7f, false) {}

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override
        {
            OwnPictureItemBlock::DrawAsItem(renderer, value, color * Tint, size, matrix, context);
        }
    };

    // The items on the content indices the rules name.
    using SnowballBlock = TintedPictureItemBlock<Contents::Snowball, ItemPicture::Lump, 244, 248, 255>;
    using GrainBlock = TintedPictureItemBlock<Contents::Grain, ItemPicture::Heap, 226, 188, 92>;
    using PowderBlock = TintedPictureItemBlock<Contents::Powder, ItemPicture::Heap, 84, 84, 90>;
    using RottenEggBlock = TintedPictureItemBlock<Contents::RottenEgg, ItemPicture::Lump, 150, 168, 104>;
    using ShipsBiscuitBlock = TintedPictureItemBlock<Contents::StartingItem, ItemPicture::Lump, 214, 170, 110>;
    using ConversionCharmBlock = TintedPictureItemBlock<Contents::ConversionCharm, ItemPicture::Lump, 190, 140, 255>;
    using RedPigmentBlock = TintedPictureItemBlock<Contents::RedPigment, ItemPicture::Heap, 210, 44, 36>;
    using BluePigmentBlock = TintedPictureItemBlock<Contents::BluePigment, ItemPicture::Heap, 50, 80, 220>;
    using WhitePigmentBlock = TintedPictureItemBlock<Contents::WhitePigment, ItemPicture::Heap, 250, 250, 246>;

    // The finds of the loot of old boards, and the honeycomb of an old hive.
    using HoneycombBlock = TintedPictureItemBlock<Contents::Honeycomb, ItemPicture::Lump, 232, 176, 48>;
    using CopperCoinBlock = TintedPictureItemBlock<Contents::CopperCoin, ItemPicture::Lump, 196, 112, 64>;
    using SilverCoinBlock = TintedPictureItemBlock<Contents::SilverCoin, ItemPicture::Lump, 214, 220, 226>;
    using GoldCoinBlock = TintedPictureItemBlock<Contents::GoldCoin, ItemPicture::Lump, 250, 206, 64>;
    using ClayBeadBlock = TintedPictureItemBlock<Contents::ClayBead, ItemPicture::Lump, 190, 120, 84>;
    using AmberBeadBlock = TintedPictureItemBlock<Contents::AmberBead, ItemPicture::Lump, 236, 150, 40>;
    using JadeBeadBlock = TintedPictureItemBlock<Contents::JadeBead, ItemPicture::Lump, 84, 170, 110>;
    using DriedHerbsBlock = TintedPictureItemBlock<Contents::DriedHerbs, ItemPicture::Heap, 120, 150, 70>;
    using SaltBlock = TintedPictureItemBlock<Contents::Salt, ItemPicture::Heap, 240, 240, 236>;
    using BeeswaxBlock = TintedPictureItemBlock<Contents::Beeswax, ItemPicture::Lump, 236, 204, 96>;
    using GlassMarbleBlock = TintedPictureItemBlock<Contents::GlassMarble, ItemPicture::Lump, 120, 180, 240>;
    using StoneArrowheadBlock = TintedPictureItemBlock<Contents::StoneArrowhead, ItemPicture::Heap, 120, 116, 110>;
    using BronzePinBlock = TintedPictureItemBlock<Contents::BronzePin, ItemPicture::Lump, 176, 128, 60>;
    using ShellNecklaceBlock = TintedPictureItemBlock<Contents::ShellNecklace, ItemPicture::Lump, 246, 226, 210>;
    using PewterCupBlock = TintedPictureItemBlock<Contents::PewterCup, ItemPicture::Lump, 150, 156, 162>;
    using BoneCombBlock = TintedPictureItemBlock<Contents::BoneComb, ItemPicture::Lump, 232, 224, 196>;
    using BronzeBellBlock = TintedPictureItemBlock<Contents::BronzeBell, ItemPicture::Lump, 200, 150, 70>;
    using StrawBlock = TintedPictureItemBlock<Contents::Straw, ItemPicture::Heap, 224, 200, 110>;
    using TinSpoonBlock = TintedPictureItemBlock<Contents::TinSpoon, ItemPicture::Lump, 190, 196, 200>;

    // Content 15: glass, a clear cube that lets light through.
    class GlassBlock final : public CutoutCubeBlock
    {
    public:
        static constexpr int Index = Contents::Glass;
    };

    // Content 147: the charge a cell trigger sets off: a cube with no fuse of its own, which only
    // the trigger's circuit (or another blast) makes go off.
    class TriggerChargeBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::TriggerCharge;
        TriggerChargeBlock() { ExplosionPressure = 30.0f; }
    };

    // Content 228: a smoke charge, a small pot of powder whose fuse is lit as it is thrown. It trails
    // pink smoke in flight and where it comes to rest, and goes off five seconds after the throw.
    class SmokeChargeBlock final : public OwnPictureItemBlock
    {
    public:
        static constexpr int Index = Contents::SmokeCharge;
        static constexpr Engine::Color Tint{222, 96, 150, 255};

        SmokeChargeBlock() : OwnPictureItemBlock("Textures/Items/Lump", 0.7f, false)
        {
            IsAimable = true;
            ProjectileSpeed = 12.0f;
            ExplosionPressure = 20.0f;
        }

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override
        {
            OwnPictureItemBlock::DrawAsItem(renderer, value, color * Tint, size, matrix, context);
        }
    };
} // namespace Game
