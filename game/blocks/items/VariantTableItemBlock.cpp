/*
 * Reads the kind from an item value's data bits and answers each question about the item from a
 * table indexed by that kind. Every lookup goes through Known first, so a kind beyond the tables
 * gets a fallback instead of an out-of-range read. The catalog list is built the other way round,
 * from kinds to values.
 */
#include "game/blocks/items/VariantTableItemBlock.h"

#include <cstddef>
#include <optional>

#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // The kind of a value when the tables have it.
        std::optional<std::size_t> Known(int value)
        {
            // The mask in GetVariant leaves 0 to 15, never a negative, so checking the upper end
            // is enough. Data 18 gives kind 2, a pellet; data 5 gives no kind.
            int variant = VariantTableItemBlock::GetVariant(CellValue::Data(value));
            if (variant >= VariantTableItemBlock::VariantCount)
                return std::nullopt;
            return static_cast<std::size_t>(variant);
        }
    } // namespace

    // In the order of the kind constants; a name left out would compile and leave an empty string
    // at the end.
    const std::array<std::string, VariantTableItemBlock::VariantCount> VariantTableItemBlock::DisplayNames{
        "Musket Ball", "Buckshot", "Shot Pellet"};

    void VariantTableItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                           float size, const Engine::Matrix& matrix,
                                           const BlockDrawContext* context) const
    {
        auto variant = Known(value);
        FlatSpriteItemBlock::DrawAsItem(renderer, value, color, variant ? size * DrawScales[*variant] : size, matrix,
                                        context);
    }

    int VariantTableItemBlock::GetAtlasSlotOfFace(int, int value) const
    {
        auto variant = Known(value);
        // Kinds 0 and 2 share tile 236 and differ on screen only by their draw scale.
        return variant ? AtlasSlots[*variant] : UnknownSlot;
    }

    std::string VariantTableItemBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        auto variant = Known(value);
        return variant ? DisplayNames[*variant] : std::string();
    }

    float VariantTableItemBlock::GetProjectilePower(int value) const
    {
        auto variant = Known(value);
        return variant ? ProjectilePowers[*variant] : 0.0f;
    }

    float VariantTableItemBlock::GetNutritionalValue(int value) const
    {
        auto variant = Known(value);
        return variant ? NutritionalValues[*variant] : 0.0f;
    }

    std::vector<int> VariantTableItemBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        for (int variant = 0; variant < VariantCount; ++variant)
            values.push_back(CellValue::Make(Index, 0, SetVariant(0, variant)));
        return values;
    }
} // namespace Game
