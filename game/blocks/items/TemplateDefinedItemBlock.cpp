/*
 * Turns egg definitions from a template database into a list of kinds, then answers questions
 * about a cell value by looking its kind up in that list. Initialize must run first: it reads and
 * checks the definitions, builds one tinted mesh per kind and stores the kinds so that a kind's
 * position equals its index. Drawing, naming and feeding decode the index from the value's data
 * bits and go through FindByValue, which tolerates an index without a kind. The catalogue and
 * recipes work the other way, packing each kind's index and state bits into new values.
 */
#include "game/blocks/items/TemplateDefinedItemBlock.h"

#include <map>

#include "engine/core/Exceptions.h"
#include "engine/platform/TextFormat.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        constexpr const char* RepeatedIndexText = "Two egg kinds in the template database have the index {0}.";
        constexpr const char* MissingIndexText = "No egg kind in the template database has the index {0}.";
        constexpr const char* IndexTooLargeText = "The egg kind index {0} is larger than 4095.";
        // The largest number the twelve index bits of the data can hold; SetIndex would mask a
        // larger one down to another kind's index.
        constexpr int HighestIndex = 0xFFF;

        // A parameter of the definition, or of the templates it inherits from; a missing one or one of
        // another type is an error naming it.
        template <typename T> T Parameter(const Entities::TemplateObject& definition, const char* name)
        {
            return definition
                .FindEffectiveNested(name, definition.Type()->ValueObjectType(), true, true)
                ->GetValue<T>();
        }

        // The model's texture spans the given tiles from the slot's tile, its axes exchanged first
        // when asked.
        Engine::Matrix TextureTransform(const TemplateItemEntry& entry)
        {
            Engine::Matrix transform = Engine::Matrix::Identity;
            if (entry.SwapTextureAxes)
            {
                // Exchanging the first two rows and columns maps (u, v) to (v, u).
                transform.M11 = 0.0f;
                transform.M12 = 1.0f;
                transform.M21 = 1.0f;
                transform.M22 = 0.0f;
            }
            // The order matters: exchange, shrink, then move. A model coordinate of 0 to 1 spans
            // the whole atlas of 16 by 16 tiles, so a scale of (2, 1) leaves 0.125 across and
            // 0.0625 down before the shift to the slot's tile. Scaling after the shift would
            // shrink the shift too.
            return transform *
                   Engine::Matrix::CreateScale(entry.TextureScale.X / 16.0f, entry.TextureScale.Y / 16.0f, 1.0f) *
                   ModelBlockRecipe::AtlasTranslation(entry.TextureSlot);
        }
    } // namespace

    TemplateDefinedItemBlock::TemplateDefinedItemBlock()
    {
        Durability = 1;
    }

    const TemplateItemEntry& TemplateDefinedItemBlock::GetEntry(int data) const
    {
        return *entries[GetIndex(data)];
    }

    // The entry belongs to this block's list; a pointer to it should not be kept across another
    // Initialize, which replaces the list.
    const TemplateItemEntry* TemplateDefinedItemBlock::FindEntry(const std::string& templateName) const
    {
        for (const auto& entry : entries)
            if (entry->TemplateName == templateName)
                return entry.get();
        return nullptr;
    }

    const TemplateItemEntry* TemplateDefinedItemBlock::FindByValue(int value) const
    {
        // The index is masked to 0 to 4095 and so cannot be negative, which leaves only the upper
        // bound to test. Before Initialize the list is empty and every value gives null.
        const int index = GetIndex(CellValue::Data(value));
        return index < entries.Count() ? entries[index].get() : nullptr;
    }

    void TemplateDefinedItemBlock::Initialize()
    {
        Initialize(*ContentTableManager::Database());
    }

    // The kinds are gathered and their meshes built in local containers, and the block's own list
    // is replaced only at the end, so an exception on the way leaves the earlier kinds in place.
    void TemplateDefinedItemBlock::Initialize(const Entities::TemplateTypeSet& types)
    {
        std::map<int, std::shared_ptr<TemplateItemEntry>> byIndex;
        const Entities::TemplateId kind = Entities::TemplateId::Parse(KindTemplateId);
        for (const Entities::TemplateObject* definition :
             types.Database()->Root()->EnumerateNested(types.ExtraType3(), false))
        {
            // Only direct children of the kind template count; a definition that inherits from
            // another egg definition is passed over.
            const Entities::TemplateObject* parent = definition->InheritanceParent();
            if (parent == nullptr || parent->Id() != kind)
                continue;
            const int index = Parameter<int>(*definition, IndexParameter);
            // This comes before the other parameters are read, so a definition left out this way
            // needs no valid values for them.
            if (index < 0)
                continue;
            if (index > HighestIndex)
                throw Engine::InvalidOperationException(Engine::TextFormat::Format(IndexTooLargeText, index));
            // Without this test emplace would silently keep the first kind and drop the second.
            if (byIndex.contains(index))
                throw Engine::InvalidOperationException(Engine::TextFormat::Format(RepeatedIndexText, index));
            auto entry = std::make_shared<TemplateItemEntry>();
            entry->Index = index;
            entry->ShowInCatalogue = Parameter<bool>(*definition, ShowInCatalogueParameter);
            entry->DisplayName = Parameter<std::string>(*definition, DisplayNameParameter);
            entry->TemplateName = definition->NestingParent() != nullptr ? definition->NestingParent()->Name() : "";
            entry->UseValue = Parameter<float>(*definition, UseValueParameter);
            entry->Tint = Parameter<Engine::Color>(*definition, TintParameter);
            entry->TextureScale = Parameter<Engine::Vector2>(*definition, TextureScaleParameter);
            entry->SwapTextureAxes = Parameter<bool>(*definition, SwapTextureAxesParameter);
            entry->ItemScale = Parameter<float>(*definition, ItemScaleParameter);
            entry->TextureSlot = Parameter<int>(*definition, TextureSlotParameter);
            byIndex.emplace(index, std::move(entry));
        }
        // The indices run from 0 without a gap.
        Engine::GrowableList<std::shared_ptr<TemplateItemEntry>> loaded;
        // The map holds distinct indices of 0 or more, so counting up to its size finds any gap:
        // indices 0, 1 and 3 make a size of 3, and the search for 2 fails. Adding in this order is
        // what lets the lookups use the index as a position.
        for (int i = 0; i < static_cast<int>(byIndex.size()); ++i)
        {
            auto found = byIndex.find(i);
            if (found == byIndex.end())
                throw Engine::InvalidOperationException(Engine::TextFormat::Format(MissingIndexText, i));
            loaded.Add(found->second);
        }

        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        for (const auto& entry : loaded)
        {
            // The kind's tint goes into its mesh here, leaving the colour passed to DrawAsItem
            // free for the individual draw.
            ModelBlockRecipe::AddPart(entry->Mesh, source, Engine::Matrix::Identity, false, entry->Tint);
            entry->Mesh.TransformTextureCoordinates(TextureTransform(*entry), -1);
            entry->Mesh.Trim();
        }
        entries.Clear();
        entries.AddRange(loaded);
        BlockType::Initialize();
    }

    void TemplateDefinedItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void TemplateDefinedItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                              float size, const Engine::Matrix& matrix,
                                              const BlockDrawContext* context) const
    {
        if (const TemplateItemEntry* entry = FindByValue(value))
            BlockRegistry::DrawMeshAsItem(renderer, entry->Mesh, color, size * entry->ItemScale, matrix, context);
    }

    std::string TemplateDefinedItemBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        const TemplateItemEntry* entry = FindByValue(value);
        if (entry == nullptr)
            return BlockType::GetDisplayName(terrain, value);
        const int data = CellValue::Data(value);
        // Boiled is tested first, so a value with both state bits set is named as boiled.
        if (GetStateA(data))
            return BoiledPrefix + entry->DisplayName + EggSuffix;
        if (GetStateB(data))
            return entry->DisplayName + EggSuffix;
        return entry->DisplayName + FertileSuffix;
    }

    std::string TemplateDefinedItemBlock::GetDescription(int value) const
    {
        if (FindByValue(value) != nullptr && GetStateA(CellValue::Data(value)))
            return BoiledDescription;
        return BlockType::GetDescription(value);
    }

    float TemplateDefinedItemBlock::GetNutritionalValue(int value) const
    {
        const TemplateItemEntry* entry = FindByValue(value);
        if (entry == nullptr)
            return 0.0f;
        // Boiling adds half: a kind with a use value of 0.2 feeds 0.3 when boiled.
        return GetStateA(CellValue::Data(value)) ? entry->UseValue * 1.5f : entry->UseValue;
    }

    float TemplateDefinedItemBlock::GetSicknessProbability(int value) const
    {
        // The state bit alone decides, so this holds even for an index that no kind has.
        return GetStateA(CellValue::Data(value)) ? 0.0f : BlockType::GetSicknessProbability(value);
    }

    int TemplateDefinedItemBlock::GetRotPeriod(int value) const
    {
        // Kinds that do not feed, and indices without a kind, get a period of 0 instead of the
        // block table's.
        return GetNutritionalValue(value) > 0.0f ? BlockType::GetRotPeriod(value) : 0;
    }

    int TemplateDefinedItemBlock::GetDamageDestructionValue(int) const
    {
        // The result is the same for every kind and state; the index is not carried over.
        return RottenValue;
    }

    int TemplateDefinedItemBlock::SetDataCounter(int value, int n) const
    {
        // A count beyond the one bit stays at its end rather than wrapping round: an egg worn twice
        // is worn, not fresh again.
        const int counter = n <= 0 ? 0 : 1;
        const int data = CellValue::Data(value);
        // Bit 16 is cleared before the new count is put in, and the kind and state bits stay as
        // they were: data 50 with a count of 3 becomes 65586.
        return CellValue::WithData(value, (data & ~(1 << 16)) | (counter << 16));
    }

    int TemplateDefinedItemBlock::GetDataCounter(int value) const
    {
        return (CellValue::Data(value) >> 16) & 1;
    }

    std::vector<int> TemplateDefinedItemBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        for (const auto& entry : entries)
        {
            if (!entry->ShowInCatalogue)
                continue;
            // Starting from data 0 leaves both state bits clear, so the first value listed is the
            // fertile egg. Kind 3 gives data 48, and its boiled egg 49.
            const int data = SetIndex(0, entry->Index);
            values.push_back(CellValue::Make(Index, 0, data));
            if (entry->UseValue > 0.0f)
                values.push_back(CellValue::Make(Index, 0, SetStateA(data, true)));
        }
        return values;
    }

    std::vector<std::shared_ptr<CraftingRecipe>> TemplateDefinedItemBlock::EnumerateOwnRecipes() const
    {
        std::vector<std::shared_ptr<CraftingRecipe>> recipes;
        for (const auto& entry : entries)
        {
            if (entry->UseValue <= 0.0f)
                continue;
            // An ingredient names one exact data number, wear bit included, so a fresh and a worn
            // egg each need a recipe of their own.
            for (int counter = 0; counter < 2; ++counter)
            {
                auto recipe = std::make_shared<CraftingRecipe>();
                // The 1 is the boiled bit alone: the laid bit and the wear are not carried over,
                // so a worn egg comes out of the pail unworn.
                recipe->ResultValue = CellValue::Make(Index, 0, SetIndex(1, entry->Index));
                recipe->ResultCount = 1;
                recipe->RemainsValue = CellValue::Make(RemainsContent, 0, 0);
                recipe->RemainsCount = 1;
                recipe->RequiredHeatLevel = 1.0f;
                recipe->Description = RecipeDescription;
                // The 2 is the laid bit, so fertile eggs do not match. For kind 3 the ingredient's
                // data is 50 when fresh and 65586 when worn.
                const int laid = SetDataCounter(CellValue::Make(Index, 0, SetIndex(2, entry->Index)), counter);
                recipe->Ingredients[0] = CraftingId + ":" + std::to_string(CellValue::Data(laid));
                recipe->Ingredients[1] = WaterIngredient;
                recipes.push_back(std::move(recipe));
            }
        }
        return recipes;
    }
} // namespace Game
