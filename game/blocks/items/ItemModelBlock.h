#pragma once

#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Blocks that exist only as items: no terrain geometry, and one mesh built from a model at
    // start-up for hands, inventories and dropped items.

    // One mesh of one of two shared models, turned and coloured per member and with its texture
    // coordinates moved onto another atlas tile, so one model serves several materials.
    class TransformedItemModelBlock : public BlockType
    {
    public:
        static constexpr const char* FirstModelName = "Models/Lump";
        static constexpr const char* SecondModelName = "Models/Nugget";

        TransformedItemModelBlock(const Engine::Matrix& meshTransform, const Engine::Matrix& textureTransform,
                                  Engine::Color modelColor, bool useSecondModel);

        Engine::Matrix MeshTransform;
        Engine::Matrix TextureTransform;
        Engine::Color ModelColor;
        bool UseSecondModel;
        BlockMesh ItemMesh;

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };

    // One named mesh of a fixed model of hand tools.
    class NamedMeshItemModelBlock : public BlockType
    {
    public:
        static constexpr const char* ModelName = "Models/HandTools";

        explicit NamedMeshItemModelBlock(std::string meshName);

        std::string MeshName;
        BlockMesh ItemMesh;

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // A mesh name the model lacks is an error here, at start-up.
        void Initialize() override;
    };

    // A model of its own, moved by an offset, baked in a tint (the colour its vertices are shaded
    // from) and drawn at a scale of its own.
    class ItemModelBlock : public BlockType
    {
    public:
        ItemModelBlock(const char* modelName, const char* meshName, const Engine::Vector3& offset, float itemScale,
                       Engine::Color tint = Engine::Color::White);

        Engine::Vector3 Offset;
        float ItemScale;
        Engine::Color Tint;
        BlockMesh ItemMesh;

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;

    private:
        const char* modelName;
        const char* meshName;
    };

    // The members. Their names, looks and the rest come from the property table.
    // Content 330: a lump of sulphur (the second model, its texture scaled to 3/4).
    class SulphurItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Sulphur;
        SulphurItemBlock();
    };

    // Content 331: a flake of slate.
    class SlateItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::SlateFlake;
        SlateItemBlock();
    };

    // Content 332: a handful of wood chips.
    class WoodChipsItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::WoodChips;
        WoodChipsItemBlock();
    };

    // Content 333: a piece of chalk.
    class ChalkItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Chalk;
        ChalkItemBlock();
    };

    // Content 334: a raw crystal (the second model, tinted yellow).
    class RawCrystalItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::RawCrystal;
        RawCrystalItemBlock();
    };

    // Content 335: a lump of malachite.
    class MalachiteItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Malachite;
        MalachiteItemBlock();
    };

    // Content 336: a shard of obsidian, smaller than the other lumps.
    class ObsidianShardItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::ObsidianShard;
        ObsidianShardItemBlock();
    };

    // Content 337: a lump of copper (a metal tile tinted brown).
    class CopperLumpItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::CopperLump;
        CopperLumpItemBlock();
    };

    // Content 338: a bone (the chalk tile tinted beige).
    class BoneItemBlock final : public TransformedItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Bone;
        BoneItemBlock();
    };

    // Content 339: a hammer.
    class HammerItemBlock final : public NamedMeshItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Hammer;
        HammerItemBlock() : NamedMeshItemModelBlock("Hammer") {}
    };

    // Content 340: a chisel.
    class ChiselItemBlock final : public NamedMeshItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Chisel;
        ChiselItemBlock() : NamedMeshItemModelBlock("Chisel") {}
    };

    // Content 492: a hoe; its handler tills soil.
    class HoeItemBlock final : public NamedMeshItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Hoe;
        HoeItemBlock() : NamedMeshItemModelBlock("Hoe") {}
    };

    // Content 341: a sea shell.
    class ShellItemBlock final : public ItemModelBlock
    {
    public:
        static constexpr int Index = Contents::SeaShell;
        ShellItemBlock() : ItemModelBlock("Models/Shell", "Shell", Engine::Vector3(0.0f), 2.0f) {}
    };

    // Content 342: a feather.
    class FeatherItemBlock final : public ItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Feather;
        FeatherItemBlock() : ItemModelBlock("Models/Feather", "Feather", Engine::Vector3(0.0f, -0.075f, 0.0f), 2.5f) {}
    };

    // Content 343: a coil of twine.
    class TwineItemBlock final : public ItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Twine;
        TwineItemBlock() : ItemModelBlock("Models/Twine", "Twine", Engine::Vector3(0.0f), 2.5f) {}
    };

    // Content 520: a rowing boat, drawn small as an item; its handler puts a boat on the water.
    class BoatItemBlock final : public ItemModelBlock
    {
    public:
        static constexpr int Index = Contents::Boat;
        BoatItemBlock() : ItemModelBlock("Models/Boat", "Boat", Engine::Vector3(0.0f, -0.1f, 0.0f), 0.45f) {}
    };

    // Bars cast from one ingot model, a quarter of a cell lower than it stands and told apart only
    // by the tint baked into them.
    class TintedIngotItemBlock : public ItemModelBlock
    {
    public:
        explicit TintedIngotItemBlock(Engine::Color tint)
            : ItemModelBlock("Models/Ingot", "Ingot", Engine::Vector3(0.0f, -0.25f, 0.0f), 2.0f, tint)
        {
        }
    };

    // Content 454: an iron ingot, the ingot tinted dark grey.
    class GreyTintedModelItemBlock final : public TintedIngotItemBlock
    {
    public:
        static constexpr int Index = Contents::IronIngot;
        GreyTintedModelItemBlock() : TintedIngotItemBlock(Engine::Color(0.3f, 0.3f, 0.3f)) {}
    };

    // Content 455: a copper ingot, the ingot tinted dark red-brown.
    class ReddishTintedModelItemBlock final : public TintedIngotItemBlock
    {
    public:
        static constexpr int Index = Contents::CopperIngot;
        ReddishTintedModelItemBlock() : TintedIngotItemBlock(Engine::Color(0.4f, 0.2f, 0.2f)) {}
    };
} // namespace Game
