#pragma once

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Items drawn from a model of two meshes, each textured from a tile of its own: the iron
    // fitting (the model's first mesh, on the painted iron of slot 47) and the inlay (its second
    // mesh) in a material chosen per member, so that one model shows in several materials. The
    // models are textured on the tile at the atlas origin; each mesh is moved onto its slot in a
    // mesh of its own before the two are joined. No terrain geometry; the data bits change nothing;
    // drawn at twice the size asked for.
    class TwoSlotModelBlockBase : public BlockType
    {
    public:
        static constexpr const char* FirstMeshName = "Fitting";
        static constexpr const char* SecondMeshName = "Inlay";
        static constexpr int FittingSlot = 47;

        // A second mesh name of nullptr builds the fitting alone.
        TwoSlotModelBlockBase(const char* modelName, int firstSlot, int secondSlot,
                              const char* secondMeshName = SecondMeshName);

        BlockMesh ItemMesh;
        int FirstSlot;
        int SecondSlot;
        const char* ModelName;
        const char* SecondMesh;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };

    // The models, each shown in the materials of its members.
    // An amulet: a loop and a hanging disc.
    class TwoSlotModelABlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelABlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Amulet", firstSlot, secondSlot)
        {
        }
    };

    // A ring with a stone set on it.
    class TwoSlotModelBBlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelBBlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Ring", firstSlot, secondSlot)
        {
        }
    };

    // A brooch: a flat frame round an oval inlay, with its pin.
    class TwoSlotModelCBlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelCBlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Brooch", firstSlot, secondSlot)
        {
        }
    };

    // A casket: iron corners, bands and lock on a body of the material.
    class TwoSlotModelDBlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelDBlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Casket", firstSlot, secondSlot)
        {
        }
    };

    // A writing tablet in an iron frame.
    class TwoSlotModelEBlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelEBlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Tablet", firstSlot, secondSlot)
        {
        }
    };

    // A figurine carved from the material on an iron stand.
    class TwoSlotModelGBlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelGBlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Figurine", firstSlot, secondSlot)
        {
        }
    };

    // A bracelet: a wide iron band with inlaid plates.
    class TwoSlotModelHBlockBase : public TwoSlotModelBlockBase
    {
    public:
        TwoSlotModelHBlockBase(int firstSlot, int secondSlot)
            : TwoSlotModelBlockBase("Models/Bracelet", firstSlot, secondSlot)
        {
        }
    };

    // The members: a model and the tile of its inlay (79 green stem, 63 pale slate, 182 silver ore,
    // 4 planks, 1 granite), each an item of the game with a content index of its own.
    template <typename TBase, int TSecondSlot> class TwoSlotModelMember : public TBase
    {
    public:
        TwoSlotModelMember() : TBase(TwoSlotModelBlockBase::FittingSlot, TSecondSlot) {}
    };

    // Content 428.
    class TwoSlotModelA79Block final : public TwoSlotModelMember<TwoSlotModelABlockBase, 79>
    {
    public:
        static constexpr int Index = Contents::ReedAmulet;
    };
    // Content 429.
    class TwoSlotModelA182Block final : public TwoSlotModelMember<TwoSlotModelABlockBase, 182>
    {
    public:
        static constexpr int Index = Contents::SilverOreAmulet;
    };
    // Content 461.
    class TwoSlotModelA63Block final : public TwoSlotModelMember<TwoSlotModelABlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateAmulet;
    };
    // Content 430.
    class TwoSlotModelB63Block final : public TwoSlotModelMember<TwoSlotModelBBlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateRing;
    };
    // Content 462.
    class TwoSlotModelB79Block final : public TwoSlotModelMember<TwoSlotModelBBlockBase, 79>
    {
    public:
        static constexpr int Index = Contents::ReedRing;
    };
    // Content 463.
    class TwoSlotModelB182Block final : public TwoSlotModelMember<TwoSlotModelBBlockBase, 182>
    {
    public:
        static constexpr int Index = Contents::SilverOreRing;
    };
    // Content 431.
    class TwoSlotModelC182Block final : public TwoSlotModelMember<TwoSlotModelCBlockBase, 182>
    {
    public:
        static constexpr int Index = Contents::SilverOreBrooch;
    };
    // Content 464.
    class TwoSlotModelC79Block final : public TwoSlotModelMember<TwoSlotModelCBlockBase, 79>
    {
    public:
        static constexpr int Index = Contents::ReedBrooch;
    };
    // Content 465.
    class TwoSlotModelC63Block final : public TwoSlotModelMember<TwoSlotModelCBlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateBrooch;
    };
    // Content 432.
    class TwoSlotModelD4Block final : public TwoSlotModelMember<TwoSlotModelDBlockBase, 4>
    {
    public:
        static constexpr int Index = Contents::WoodenCasket;
    };
    // Content 466.
    class TwoSlotModelD79Block final : public TwoSlotModelMember<TwoSlotModelDBlockBase, 79>
    {
    public:
        static constexpr int Index = Contents::ReedCasket;
    };
    // Content 467.
    class TwoSlotModelD63Block final : public TwoSlotModelMember<TwoSlotModelDBlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateCasket;
    };
    // Content 468.
    class TwoSlotModelD182Block final : public TwoSlotModelMember<TwoSlotModelDBlockBase, 182>
    {
    public:
        static constexpr int Index = Contents::SilverOreCasket;
    };
    // Content 433.
    class TwoSlotModelE63Block final : public TwoSlotModelMember<TwoSlotModelEBlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateTablet;
    };
    // Content 434.
    class TwoSlotModelG1Block final : public TwoSlotModelMember<TwoSlotModelGBlockBase, 1>
    {
    public:
        static constexpr int Index = Contents::GraniteFigurine;
    };
    // Content 435.
    class TwoSlotModelG4Block final : public TwoSlotModelMember<TwoSlotModelGBlockBase, 4>
    {
    public:
        static constexpr int Index = Contents::WoodenFigurine;
    };
    // Content 469.
    class TwoSlotModelG79Block final : public TwoSlotModelMember<TwoSlotModelGBlockBase, 79>
    {
    public:
        static constexpr int Index = Contents::ReedFigurine;
    };
    // Content 470.
    class TwoSlotModelG63Block final : public TwoSlotModelMember<TwoSlotModelGBlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateFigurine;
    };
    // Content 471.
    class TwoSlotModelG182Block final : public TwoSlotModelMember<TwoSlotModelGBlockBase, 182>
    {
    public:
        static constexpr int Index = Contents::SilverOreFigurine;
    };
    // Content 436.
    class TwoSlotModelH79Block final : public TwoSlotModelMember<TwoSlotModelHBlockBase, 79>
    {
    public:
        static constexpr int Index = Contents::ReedBracelet;
    };
    // Content 472.
    class TwoSlotModelH63Block final : public TwoSlotModelMember<TwoSlotModelHBlockBase, 63>
    {
    public:
        static constexpr int Index = Contents::SlateBracelet;
    };
    // Content 473.
    class TwoSlotModelH182Block final : public TwoSlotModelMember<TwoSlotModelHBlockBase, 182>
    {
    public:
        static constexpr int Index = Contents::SilverOreBracelet;
    };

    // Content 437: a grindstone, a granite wheel on an iron axle and handle.
    class TwoSlotModelFBlock final : public TwoSlotModelBlockBase
    {
    public:
        static constexpr int Index = Contents::Grindstone;
        TwoSlotModelFBlock() : TwoSlotModelBlockBase("Models/Grindstone", FittingSlot, 1) {}
    };

    // Content 438: a seal, an iron handle with a granite stamp (a second mesh of its own name).
    class TwoSlotModelIBlock final : public TwoSlotModelBlockBase
    {
    public:
        static constexpr int Index = Contents::Seal;
        static constexpr const char* StampMeshName = "Stamp";
        TwoSlotModelIBlock() : TwoSlotModelBlockBase("Models/Seal", FittingSlot, 1, StampMeshName) {}
    };

    // Content 439: an iron key, the fitting alone.
    class OneSlotModelBlock final : public TwoSlotModelBlockBase
    {
    public:
        static constexpr int Index = Contents::IronKey;
        OneSlotModelBlock() : TwoSlotModelBlockBase("Models/Key", FittingSlot, -1, nullptr) {}
    };
} // namespace Game
