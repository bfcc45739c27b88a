#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/GrowableList.h"
#include "engine/platform/ReadOnlyListView.h"
#include "game/blocks/Contents.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"

namespace Entities
{
    class TemplateTypeSet;
}

namespace Game
{
    // One kind of egg, read from its definition in the template database.
    class TemplateItemEntry
    {
    public:
        std::string DisplayName;
        // The template the definition is nested in: the creature that lays the egg.
        std::string TemplateName;
        BlockMesh Mesh;
        int Index = 0;
        bool ShowInCatalogue = false;
        float UseValue = 0.0f;
        int TextureSlot = 0;
        Engine::Color Tint = Engine::Color::White;
        // How many atlas tiles the model's texture spans across and down.
        Engine::Vector2 TextureScale = Engine::Vector2(1.0f, 1.0f);
        bool SwapTextureAxes = false;
        float ItemScale = 1.0f;
    };

    // Content 118: the eggs. Their kinds are not written here but read from the template database
    // when the block initialises: every parameter set that inherits from the egg kind template (a
    // fixed identifier) defines one kind, nested in the template of the creature that lays it. A
    // value selects its kind by an index and says whether the egg is boiled (state A) or laid (state
    // B); boiled eggs feed more and never make anyone sick. An egg never stands in the terrain.
    //
    // Data bits: 0 state A (boiled), 1 state B (laid), 2-3 unused, 4-15 the kind's index, 16 the wear
    // counter, 17 unused.
    class TemplateDefinedItemBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::Egg;
        // The egg kind template that every definition inherits from.
        static constexpr const char* KindTemplateId = "c311f0a0-5d2e-4b7a-9e61-000000011802";
        static constexpr const char* ModelName = "Models/Egg";
        static constexpr const char* MeshName = "Egg";
        // The parameters of a definition.
        static constexpr const char* IndexParameter = "Index";
        static constexpr const char* ShowInCatalogueParameter = "ShowInCatalogue";
        static constexpr const char* DisplayNameParameter = "DisplayName";
        static constexpr const char* UseValueParameter = "UseValue";
        static constexpr const char* TintParameter = "Tint";
        static constexpr const char* TextureScaleParameter = "TextureScale";
        static constexpr const char* SwapTextureAxesParameter = "SwapTextureAxes";
        static constexpr const char* ItemScaleParameter = "ItemScale";
        static constexpr const char* TextureSlotParameter = "TextureSlot";
        // The name of a boiled egg is BoiledPrefix + kind + EggSuffix, of a laid one kind + EggSuffix,
        // of any other kind + FertileSuffix.
        static constexpr const char* BoiledPrefix = "Boiled ";
        static constexpr const char* EggSuffix = " Egg";
        static constexpr const char* FertileSuffix = " Egg (Fertile)";
        static constexpr const char* RecipeDescription = "Boil an egg in a pail of water";
        // A boiled egg's own description; a laid egg has the block table's.
        static constexpr const char* BoiledDescription =
            "A boiled egg. It feeds half as much again as a raw one and never makes anyone sick.";
        // The ingredient beside the egg: a pail of water, which is left over afterwards.
        static constexpr const char* WaterIngredient = "waterpail";
        static constexpr int RemainsContent = Contents::PailOfWater;
        // What an egg becomes when it has gone bad.
        static constexpr int RottenValue = Contents::RottenEgg;

        // An egg wears once (its counter's one bit) and then goes bad.
        TemplateDefinedItemBlock();

        static bool GetStateA(int data) { return (data & 1) != 0; }
        static int SetStateA(int data, bool state) { return state ? data | 1 : data & ~1; }
        static bool GetStateB(int data) { return ((data >> 1) & 1) != 0; }
        static int SetStateB(int data, bool state) { return state ? data | 2 : data & ~2; }
        static int GetIndex(int data) { return (data >> 4) & 0xFFF; }
        static int SetIndex(int data, int index) { return (data & ~0xFFF0) | ((index & 0xFFF) << 4); }

        Engine::ReadOnlyListView<std::shared_ptr<TemplateItemEntry>> Entries() const { return entries; }
        // The kind of the data's index; an index at or beyond the count is an out-of-range error.
        const TemplateItemEntry& GetEntry(int data) const;
        // The first kind laid by the template of that name; null when none is.
        const TemplateItemEntry* FindEntry(const std::string& templateName) const;

        // Reads the kinds from the game's template database, which must be loaded by now.
        void Initialize() override;
        // The same from the given template database. The definitions' indices must run from 0
        // without a gap or a repeat (an invalid-operation error naming the index); those below 0 are
        // left out.
        void Initialize(const Entities::TemplateTypeSet& types);

        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // A stored index that no kind has draws nothing.
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetDescription(int value) const override;
        float GetNutritionalValue(int value) const override;
        float GetSicknessProbability(int value) const override;
        int GetRotPeriod(int value) const override;
        int GetDamageDestructionValue(int value) const override;
        // The wear counter is the single data bit 16; a count above 1 stores 1, below 0 stores 0.
        int SetDataCounter(int value, int n) const override;
        int GetDataCounter(int value) const override;
        // Each kind shown in the catalogue, and its boiled egg after it when it feeds.
        std::vector<int> EnumerateCatalogValues() const override;
        // A laid egg of each kind that feeds, fresh or worn, boiled in a pail of water.
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;

    private:
        // The kind of the value, or null when its index lies beyond the kinds.
        const TemplateItemEntry* FindByValue(int value) const;

        Engine::GrowableList<std::shared_ptr<TemplateItemEntry>> entries;
    };
} // namespace Game
