#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace pugi
{
    class xml_node;
}

namespace Engine
{
    class Texture;
}

namespace Game
{
    // One piece of clothing of the clothing table: the texture that it lays over a player's body,
    // its names, the part of the body it covers (its slot, 0 head .. 3 feet) and the values that the
    // body and player read.
    struct BodyTextureRecord
    {
        std::shared_ptr<Engine::Texture> Texture;
        std::string TextureName;
        std::string DisplayName;
        std::string Description;
        std::string ExtraText;
        // Heard when the piece takes a blow; empty for none.
        std::string ImpactSoundName;
        int Index = 0;
        // The record's position among the table's elements, counted from 0.
        int DisplayOrder = 0;
        int Slot = 0;
        // Protection, toughness, warmth, walking speed factor, riding speed factor and weight.
        std::array<float, 6> FloatProperties{};
        bool UsesSecondBodyModel = false;
        bool Dyeable = false;
        // The player level needed to wear it and the layer it is worn in.
        std::array<int, 2> IntProperties{};
        // Drawn over the outer layer of the figure (coats), not on the skin.
        bool IsOuterLayer = false;

        // The share of a blow it can take (0..1), how much it takes over its life, the warmth it
        // adds to its part of the body, what it does to the wearer's and a mount's speed and to the
        // body's density.
        float ArmorProtection() const { return FloatProperties[0]; }
        float Sturdiness() const { return FloatProperties[1]; }
        float Insulation() const { return FloatProperties[2]; }
        float MovementFactor() const { return FloatProperties[3]; }
        float SteedMovementFactor() const { return FloatProperties[4]; }
        float DensityModifier() const { return FloatProperties[5]; }
        int PlayerLevelRequired() const { return IntProperties[0]; }
        int Layer() const { return IntProperties[1]; }
    };

    // Content 203: clothing. Each value stands for one record of the clothing table, read from the
    // content when the block initialises; it is drawn as a whole body wearing the record's texture,
    // enlarged and moved so that the part of the body of the record's slot is in view. Data bits 0-7
    // hold the record index, 8-11 the wear and 12-15 the dye colour (0: not dyed).
    class BodyTextureItemBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::Clothes;
        static constexpr const char* TableName = "Blocks/Clothing";
        static constexpr const char* FirstBodyModelName = "Models/Players/WalkerOuter";
        static constexpr const char* SecondBodyModelName = "Models/Players/ClimberOuter";
        static constexpr const char* FirstBoneName = "Leg1";
        static constexpr const char* SecondBoneName = "Leg2";
        static constexpr const char* DyedNamePrefix = "Dyed ";
        static constexpr const char* DyedCategory = "Dyed";
        static constexpr const char* DyeDescription = "Dye the clothes ";
        static constexpr const char* UndyeDescription = "Wash the dye out of the clothes";
        static constexpr int DyeContent = Contents::PaintPail;
        static constexpr int RemoverContent = Contents::PaintCleaner;

        static int GetIndex(int data) { return data & 0xFF; }
        static int SetIndex(int data, int index) { return (data & ~0xFF) | (index & 0xFF); }
        static int GetColour(int data) { return (data >> 12) & 0xF; }
        static int SetColour(int data, int colour) { return (data & ~0xF000) | ((colour & 0xF) << 12); }

        // The record of an index, or null when the table has none of that index (a value kept from a
        // table that had more records).
        static const BodyTextureRecord* GetRecord(int index);
        // The table: entry i is the record of index i.
        static const std::vector<BodyTextureRecord>& Records();
        // Reads a clothing table from the children of its root element, textures not loaded. Every
        // index 0 .. count - 1 must be there exactly once; a missing or unreadable attribute, an index
        // outside 0..255, a repeated index or a gap is a format error naming the element.
        static std::vector<BodyTextureRecord> ReadRecords(const pugi::xml_node& root);
        // Replaces the table (the block's Initialize does this with the shipped table).
        static void SetRecords(std::vector<BodyTextureRecord> records);
        // Entry s: the body moved down so that slot s is in view, then enlarged 2.7 times.
        static const std::array<Engine::Matrix, 4>& SlotMatrices();

        BlockMesh FirstBodyMesh;
        BlockMesh SecondBodyMesh;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetDescription(int value) const override;
        std::string GetCategory(int value) const override;
        int GetDataCounter(int value) const override;
        int SetDataCounter(int value, int n) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        // Dyeing a dyeable piece with a paint pail, and washing the dye out with paint cleaner.
        std::shared_ptr<CraftingRecipe> MatchOwnRecipe(TerrainSubsystem* terrain,
                                                       std::span<const std::string> ingredients, float heatLevel,
                                                       float playerLevel) const override;

    private:
        static void BuildBody(BlockMesh& mesh, const char* modelName, const Engine::Matrix& firstAdjust,
                              const Engine::Matrix& secondAdjust);
    };
} // namespace Game
