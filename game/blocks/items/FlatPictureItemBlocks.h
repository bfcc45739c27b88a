#pragma once

#include <memory>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Engine
{
    class Texture;
}

namespace Game
{
    // Items that are only carried and show as a flat picture in hands, inventories and on the ground.

    // Content 457: a pine cone, a plain item-only block drawn flat from its atlas tile.
    class DerivedItemBlock final : public FlatSpriteItemBlock
    {
    public:
        static constexpr int Index = Contents::PineCone;
    };

    // Content 178: a charm that calls up a creature where it is used (its handler does the rest).
    class SpawnCharmItemBlock final : public FlatSpriteItemBlock
    {
    public:
        static constexpr int Index = Contents::CowCharm;
    };

    // Content 458: a piece of sea glass, drawn flat from its atlas tile with a fixed pale tint
    // multiplied into the draw colour.
    class TintedItemBlock final : public FlatSpriteItemBlock
    {
    public:
        static constexpr int Index = Contents::SeaGlass;
        static constexpr Engine::Color Tint{248, 255, 232, 255};

        // The colour the tile is drawn in for a draw colour: each channel times the tint's.
        static Engine::Color DrawColor(Engine::Color color) { return color * Tint; }

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };

    // An item drawn as a flat picture of a texture of its own (not the atlas), at a share of the size
    // asked for, lit by its surroundings or unlit. No terrain geometry; the data bits are not read.
    class OwnPictureItemBlock : public BlockType
    {
    public:
        OwnPictureItemBlock(const char* textureName, float pictureScale, bool unlit);

        // Null until Initialize, then kept for the life of the block.
        std::shared_ptr<Engine::Texture> ItemTexture;

        // The base's checks first, then the texture (a missing texture is an error).
        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;

    private:
        const char* textureName;
        float pictureScale;
        bool unlit;
    };

    // Content 459: an ember, drawn as a small flat picture, unlit, so that it glows in the dark as
    // brightly as in daylight.
    class FlatTextureItemBlock final : public OwnPictureItemBlock
    {
    public:
        static constexpr int Index = Contents::Ember;
        static constexpr const char* TextureName = "Textures/Items/Ember";
        // The picture's size against the size asked for.
        static constexpr float PictureScale = 0.18f;

        FlatTextureItemBlock() : OwnPictureItemBlock(TextureName, PictureScale, true) {}
    };

    // Content 102: fertiliser in a small sack, scattered on farmland (its handler does the rest); its
    // picture is lit like the blocks around it, and its atlas tile (the fed soil's) gives its crumbs.
    class FertiliserItemBlock final : public OwnPictureItemBlock
    {
    public:
        static constexpr int Index = Contents::Fertiliser;
        static constexpr const char* TextureName = "Textures/Items/Fertiliser";

        FertiliserItemBlock() : OwnPictureItemBlock(TextureName, 1.0f, false) {}
    };

    // Content 160: a whistle, blown to call the creatures that answer it (its handler does the rest);
    // each blow wears it.
    class WhistleItemBlock final : public OwnPictureItemBlock
    {
    public:
        static constexpr int Index = Contents::Whistle;
        static constexpr const char* TextureName = "Textures/Items/Whistle";
        static constexpr float PictureScale = 0.45f;
        static constexpr int Blows = 64;

        WhistleItemBlock() : OwnPictureItemBlock(TextureName, PictureScale, false) { Durability = Blows; }
    };
} // namespace Game
