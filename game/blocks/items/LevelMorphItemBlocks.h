#pragma once

#include <array>

#include "engine/math/Matrix.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/LoadedItemBlockBase.h"

namespace Game
{
    // The bows: item-only blocks whose look has sixteen levels of draw in data bits 0-3, each level's
    // mesh the rest mesh blended towards the fully drawn one by level / 15. A loaded arrow (an
    // arrow value of content 192) is drawn with the bow, laid along -Z at a place that the member
    // chooses from the level and the size.
    //
    // Data bits: 0-3 level; 4-7 the loaded arrow; 8-15 wear counter; 16-17 unused, kept.
    class LevelMorphItemBlockBase : public LoadedItemBlockBase
    {
    public:
        static constexpr int LevelCount = 16;
        // The meshes of the bows' models: the rest mesh is Limbs then String (the crossbow's Stock
        // first), the drawn mesh LimbsDrawn then StringDrawn (after the Stock again).
        static constexpr const char* RestLimbsMesh = "Limbs";
        static constexpr const char* RestStringMesh = "String";
        static constexpr const char* DrawnLimbsMesh = "LimbsDrawn";
        static constexpr const char* DrawnStringMesh = "StringDrawn";
        static constexpr const char* StockMesh = "Stock";

        // A stock mesh of nullptr: the model has none.
        LevelMorphItemBlockBase(int content, const char* modelName, const char* stockMeshName,
                                const Engine::Matrix& offset);

        static constexpr int GetLevel(int data) { return data & 0xF; }
        static constexpr int SetLevel(int data, int level) { return (data & ~0xF) | (level & 0xF); }

        // The member's content index, which its held values carry.
        int Content;
        const char* ModelName;
        const char* StockMeshName;
        Engine::Matrix Offset;
        std::array<BlockMesh, LevelCount> VariantMeshes;

        // Where the loaded arrow is drawn, before the item's matrix, for a drawing of this size.
        virtual Engine::Matrix AttachmentMatrix(int level, float size) const = 0;

        void Initialize() override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // Drawing or loosening the bow is shown at once; taking another item, or loading, changing or
        // shooting the arrow, plays the swap.
        bool IsSwapAnimationNeeded(int oldValue, int newValue) const override;
    };

    // Content 191: the bow. The arrow rides on the string: from 0.72 x size in front of the grip at
    // rest to 0.36 x size behind it fully drawn, 0.4 x size up.
    class LevelMorphItemBlock191 final : public LevelMorphItemBlockBase
    {
    public:
        static constexpr int Index = Contents::Bow;
        static constexpr const char* Model = "Models/Bow";

        LevelMorphItemBlock191()
            : LevelMorphItemBlockBase(Index, Model, nullptr, Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f))
        {
            IsAimable = true;
            // Its panel, where arrows are put on it, opens on an edit.
            IsEditable = true;
            Durability = 180;
        }

        Engine::Matrix AttachmentMatrix(int level, float size) const override;
    };

    // Content 200: the crossbow. The bolt lies in its groove, 0.2 x size up and 0.09 x size forward,
    // whatever the draw.
    class LevelMorphItemBlock200 final : public LevelMorphItemBlockBase
    {
    public:
        static constexpr int Index = Contents::Crossbow;
        static constexpr const char* Model = "Models/Crossbow";

        LevelMorphItemBlock200() : LevelMorphItemBlockBase(Index, Model, StockMesh, Engine::Matrix::Identity)
        {
            IsAimable = true;
            // Its panel, where it is drawn and loaded, opens on an edit.
            IsEditable = true;
            Durability = 200;
        }

        Engine::Matrix AttachmentMatrix(int level, float size) const override;
    };
} // namespace Game
