#pragma once

#include "engine/math/Color.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"

namespace Game
{
    // Thin items drawn from one mesh of a model of their own, added twice: once as authored in the
    // front colour, then again with its triangles turned round in the back colour. Only the side
    // that faces the viewer is drawn, so a sheet shows its front colour from the front and the back
    // colour from behind. The texture coordinates stay as the model has them (they point at the
    // item's own atlas tile). No terrain geometry; the data bits change nothing.
    class TwoToneModelItemBlockBase : public BlockType
    {
    public:
        TwoToneModelItemBlockBase(const char* modelName, const char* meshName, float offset, Engine::Color frontColor,
                                  Engine::Color backColor, float itemScale);

        const char* ModelName;
        const char* MeshName;
        // The mesh is moved by (0, Offset, 0) into the item view.
        float Offset;
        Engine::Color FrontColor;
        Engine::Color BackColor;
        // The item is drawn at this many times the size asked for.
        float ItemScale;
        BlockMesh ItemMesh;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };

    // Content 420: a sheet of parchment with a gentle curl, pale blue on its back.
    class TwoToneModelItemABlock final : public TwoToneModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::Parchment;
        TwoToneModelItemABlock()
            : TwoToneModelItemBlockBase("Models/Parchment", "Parchment", 0.0f, Engine::Color(255, 255, 255),
                                        Engine::Color(128, 128, 160), 2.0f)
        {
        }
    };

    // Content 421: a letter folded once, standing open like a tent.
    class TwoToneModelItemBBlock final : public TwoToneModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::FoldedLetter;
        TwoToneModelItemBBlock()
            : TwoToneModelItemBlockBase("Models/FoldedLetter", "FoldedLetter", 0.0f, Engine::Color(255, 255, 255),
                                        Engine::Color(128, 128, 160), 2.0f)
        {
        }
    };

    // Content 422: a broad leaf, dark on its underside.
    class TwoToneModelItemCBlock final : public TwoToneModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::BroadLeaf;
        TwoToneModelItemCBlock()
            : TwoToneModelItemBlockBase("Models/BroadLeaf", "BroadLeaf", -0.2f, Engine::Color(224, 224, 224),
                                        Engine::Color(96, 96, 96), 2.0f)
        {
        }
    };

    // Content 423: a pennant of dyed cloth, dark in front and bleached on its back; its model is
    // drawn at the size asked for, and its mesh has the common name of a model's main panel.
    class TwoToneModelItemDBlock final : public TwoToneModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::Pennant;
        TwoToneModelItemDBlock()
            : TwoToneModelItemBlockBase("Models/Pennant", "Panel", -0.4f, Engine::Color(96, 96, 96),
                                        Engine::Color(255, 255, 255), 1.0f)
        {
        }
    };

    // Content 424: a playing card, a tiny model drawn nine times the size asked for, its back dark.
    class TwoToneModelItemEBlock final : public TwoToneModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::PlayingCard;
        TwoToneModelItemEBlock()
            : TwoToneModelItemBlockBase("Models/PlayingCard", "PlayingCard", -0.04f, Engine::Color(255, 255, 255),
                                        Engine::Color(64, 64, 64), 9.0f)
        {
        }
    };

    // Items that are only a flat picture of their tile: everything comes from their property row.
    // Content 425: a candle.
    class PlainItemABlock final : public FlatItemBlock
    {
    public:
        static constexpr int Index = Contents::Candle;
    };

    // Content 426: a leather pouch.
    class PlainItemBBlock final : public FlatItemBlock
    {
    public:
        static constexpr int Index = Contents::Pouch;
    };

    // Content 427: a rolled bandage.
    class PlainItemCBlock final : public FlatItemBlock
    {
    public:
        static constexpr int Index = Contents::Bandage;
    };
} // namespace Game
