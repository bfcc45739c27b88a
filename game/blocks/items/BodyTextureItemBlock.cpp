/*
 * Loads the clothing table, draws a piece as a textured body model, and decides how pieces are
 * dyed and washed. Initialize parses the XML through ReadRecords, loads each record's texture,
 * publishes the result with SetRecords and builds the two body meshes that all pieces share. The
 * table is one static vector, so the item methods find their record by masking the index out of a
 * value's data bits and calling GetRecord. That lookup gives null for an index past the table's
 * end, and each method that uses it has its own answer for that case. Colour and wear live in the
 * value, not in the record.
 */
#include "game/blocks/items/BodyTextureItemBlock.h"

#include <algorithm>
#include <map>
#include <optional>
#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/models/PaintFilledShellBlock.h"
#include "game/terrain/CellValue.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        // The table's spelling: one element a record, its attributes these.
        constexpr const char* SlotNames[4] = {"Head", "Torso", "Legs", "Feet"};
        // The order matters: entry i is stored in FloatProperties[i], which the record's accessors
        // read by fixed number. RideSpeedFactor, for instance, is entry 4 and comes back from
        // SteedMovementFactor().
        constexpr const char* FloatNames[6] = {"Protection",  "Toughness",       "Warmth",
                                               "SpeedFactor", "RideSpeedFactor", "Weight"};
        // Paired by position with FloatNames. The two speed factors fall back to 1 and the other
        // values to 0.
        constexpr float FloatDefaults[6] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
        // These have no defaults, so an element lacking either one is rejected.
        constexpr const char* IntNames[2] = {"Level", "Layer"};

        // A function-local static is built on first use, so the table can be reached from other
        // static initialisers without depending on their order. All readers share this one vector.
        std::vector<BodyTextureRecord>& Table()
        {
            static std::vector<BodyTextureRecord> records;
            return records;
        }

        // Names an element for error messages. The position counts from 0, so a third element
        // called Coat reads "clothing element 2 (<Coat>)".
        std::string Where(const pugi::xml_node& element, int position)
        {
            return "clothing element " + std::to_string(position) + " (<" + element.name() + ">)";
        }

        // The attribute read with the converter of its type; a missing or unreadable one is a format
        // error naming the element and the attribute.
        template <typename T>
        T Read(const pugi::xml_node& element, int position, const char* name, std::optional<T> fallback = std::nullopt)
        {
            pugi::xml_attribute attribute = element.attribute(name);
            if (!attribute)
            {
                // The fallback covers absence only. An attribute that is present but unreadable
                // still ends in the error below, even when it has a default.
                if (fallback)
                    return *fallback;
                throw Engine::FormatException("The " + Where(element, position) + " has no attribute " + name + ".");
            }
            try
            {
                // Whatever the converter throws is replaced by a FormatException that says which
                // element and attribute were at fault.
                return Entities::XmlHelpers::GetAttributeValue<T>(element, name);
            }
            catch (const std::exception&)
            {
                throw Engine::FormatException("The attribute " + std::string(name) + " of the " +
                                              Where(element, position) + " cannot be read: \"" + attribute.value() +
                                              "\".");
            }
        }

        // The wear one dyeing or washing puts on the container: a quarter of its durability,
        // rounded down, but at least 1. A durability of 15 gives 3, and one of 2 gives 1 rather
        // than 0.
        int UseDamage(const BlockType& container)
        {
            return std::max(1, container.Durability / 4);
        }
    } // namespace

    const BodyTextureRecord* BodyTextureItemBlock::GetRecord(int index)
    {
        // Only the low eight bits count, so whole data bits may be passed in: 0x3205 finds record
        // 5.
        const auto i = static_cast<std::size_t>(index & 0xFF);
        return i < Table().size() ? &Table()[i] : nullptr;
    }

    const std::vector<BodyTextureRecord>& BodyTextureItemBlock::Records()
    {
        return Table();
    }

    void BodyTextureItemBlock::SetRecords(std::vector<BodyTextureRecord> records)
    {
        // This replaces the vector's contents, so pointers obtained earlier from GetRecord must
        // not be kept across the call.
        Table() = std::move(records);
    }

    const std::array<Engine::Matrix, 4>& BodyTextureItemBlock::SlotMatrices()
    {
        static const std::array<Engine::Matrix, 4> matrices = []
        {
            std::array<Engine::Matrix, 4> m;
            // Head, torso, legs and feet, in the order of SlotNames. The shift is applied before
            // the scale and so is enlarged with it: the head's -1.5 ends up as -4.05.
            const float heights[4] = {-1.5f, -1.1f, -0.5f, -0.1f};
            for (std::size_t s = 0; s < 4; ++s)
                m[s] = Engine::Matrix::CreateTranslation(0.0f, heights[s], 0.0f) * Engine::Matrix::CreateScale(2.7f);
            return m;
        }();
        return matrices;
    }

    // Builds the list in two passes: the elements are first gathered in a map keyed by index, then
    // copied out in ascending order while checking for gaps. The elements may therefore stand in
    // any order in the XML. A root without elements gives an empty table, not an error.
    std::vector<BodyTextureRecord> BodyTextureItemBlock::ReadRecords(const pugi::xml_node& root)
    {
        if (!root)
            throw Engine::FormatException("The clothing table has no root element.");
        std::map<int, BodyTextureRecord> byIndex;
        int position = 0;
        for (pugi::xml_node element : root.children())
        {
            // Comments and text between the elements are skipped without advancing the position,
            // so DisplayOrder and the error messages count elements alone.
            if (element.type() != pugi::node_element)
                continue;
            BodyTextureRecord r;
            r.DisplayOrder = position;
            r.Index = Read<int>(element, position, "Index");
            // The index has to fit the eight data bits that GetIndex reads; a larger one would run
            // into the wear bits.
            if (r.Index < 0 || r.Index > 255)
                throw Engine::FormatException("The index of the " + Where(element, position) +
                                              " lies outside 0..255: " + std::to_string(r.Index) + ".");
            r.DisplayName = Read<std::string>(element, position, "DisplayName");
            const std::string slot = Read<std::string>(element, position, "Slot");
            const auto found = std::find(std::begin(SlotNames), std::end(SlotNames), slot);
            if (found == std::end(SlotNames))
                throw Engine::FormatException("The slot of the " + Where(element, position) +
                                              " is not one of Head, "
                                              "Torso, Legs or Feet: \"" +
                                              slot + "\".");
            // The slot becomes its place in SlotNames, 0 to 3, which DrawAsItem later uses to pick
            // a matrix.
            r.Slot = static_cast<int>(found - std::begin(SlotNames));
            for (std::size_t i = 0; i < 6; ++i)
                r.FloatProperties[i] = Read<float>(element, position, FloatNames[i], FloatDefaults[i]);
            r.UsesSecondBodyModel = Read<bool>(element, position, "UsesSecondBodyModel");
            r.Dyeable = Read<bool>(element, position, "Dyeable");
            r.IsOuterLayer = Read<bool>(element, position, "OuterLayer", false);
            for (std::size_t i = 0; i < 2; ++i)
                r.IntProperties[i] = Read<int>(element, position, IntNames[i]);
            r.TextureName = Read<std::string>(element, position, "Texture");
            r.ExtraText = Read<std::string>(element, position, "ExtraText");
            r.Description = Read<std::string>(element, position, "Description");
            r.ImpactSoundName = Read<std::string>(element, position, "ImpactSound", std::string());
            // Copied out first because r is moved from in the next statement, while the error
            // message still needs the index.
            const int index = r.Index;
            if (!byIndex.emplace(index, std::move(r)).second)
                throw Engine::FormatException("The " + Where(element, position) + " repeats index " +
                                              std::to_string(index) + ".");
            ++position;
        }
        std::vector<BodyTextureRecord> records;
        for (auto& [index, record] : byIndex)
        {
            // The map runs in ascending order, so each index must equal the number of records
            // already taken. With indices 0, 1 and 3, the third step finds 3 where 2 is due and
            // reports 2 as missing. This is what lets GetRecord use the index as a vector
            // position.
            if (index != static_cast<int>(records.size()))
                throw Engine::FormatException("The clothing table has no record of index " +
                                              std::to_string(records.size()) + ".");
            records.push_back(std::move(record));
        }
        return records;
    }

    // Appends the whole model to the mesh, with an extra transform on each of the two named leg
    // bones. The mesh should be empty beforehand, since parts are added to what it holds.
    void BodyTextureItemBlock::BuildBody(BlockMesh& mesh, const char* modelName, const Engine::Matrix& firstAdjust,
                                         const Engine::Matrix& secondAdjust)
    {
        auto model = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(modelName);
        std::vector<Engine::Matrix> transforms(model->Bones().Count());
        model->CopyAbsoluteBoneTransformsTo(transforms);
        const int first = model->FindBone(FirstBoneName)->Index, second = model->FindBone(SecondBoneName)->Index;
        // The adjustment stands on the left, so it acts in the bone's own space before the bone's
        // transform. Absolute transforms are already worked out here, so only meshes parented
        // directly to this bone move; child bones do not follow.
        transforms[static_cast<std::size_t>(first)] = firstAdjust * transforms[static_cast<std::size_t>(first)];
        transforms[static_cast<std::size_t>(second)] = secondAdjust * transforms[static_cast<std::size_t>(second)];
        const Engine::Color inside(204, 204, 204, 255);
        for (int m = 0; m < model->Meshes().Count(); ++m)
        {
            const Engine::ModelMesh& modelMesh = *model->Meshes()[m];
            const Engine::Matrix& transform = transforms[static_cast<std::size_t>(modelMesh.ParentBone->Index)];
            for (int p = 0; p < modelMesh.MeshParts().Count(); ++p)
            {
                const Engine::ModelMeshPart& part = *modelMesh.MeshParts()[p];
                // The outside, then the inside turned outwards and darker.
                mesh.AppendModelMeshPart(part, transform, false, false, false, false, Engine::Color::White);
                mesh.AppendModelMeshPart(part, transform, false, true, false, true, inside);
            }
        }
        mesh.Trim();
    }

    void BodyTextureItemBlock::Initialize()
    {
        // Parsing and texture loading work on a local list, so an exception in either leaves the
        // current table as it was.
        std::vector<BodyTextureRecord> records = ReadRecords(Engine::ContentCache::GetXml(TableName));
        for (BodyTextureRecord& r : records)
            r.Texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(r.TextureName);
        SetRecords(std::move(records));
        // The wear counter has four bits: a piece falls apart at its sixteenth wear.
        Durability = 15;
        // The legs are turned slightly, in opposite directions, on the first body; on the second
        // they are shifted sideways instead.
        BuildBody(FirstBodyMesh, FirstBodyModelName, Engine::Matrix::CreateRotationY(0.1f),
                  Engine::Matrix::CreateRotationY(-0.1f));
        BuildBody(SecondBodyMesh, SecondBodyModelName, Engine::Matrix::CreateTranslation(-0.02f, 0.0f, 0.0f),
                  Engine::Matrix::CreateTranslation(0.02f, 0.0f, 0.0f));
        BlockType::Initialize();
    }

    // Empty on purpose: clothing adds no geometry to the terrain.
    void BodyTextureItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void BodyTextureItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        const int data = CellValue::Data(value);
        const BodyTextureRecord* r = GetRecord(GetIndex(data));
        // A record straight from ReadRecords has no texture yet, so it is skipped just like an
        // unknown index.
        if (!r || !r->Texture)
            return;
        // Applied from left to right: bring the slot into view, scale to the requested size, then
        // place in the world.
        const Engine::Matrix m =
            SlotMatrices()[static_cast<std::size_t>(r->Slot)] * Engine::Matrix::CreateScale(size) * matrix;
        const Engine::Color tint = color * PaletteSubsystem::PaletteColourFromDrawContext(context, GetColour(data));
        BlockRegistry::DrawTexturedMeshAsItem(renderer, r->UsesSecondBodyModel ? SecondBodyMesh : FirstBodyMesh,
                                              r->Texture, tint, 1.0f, m, context);
    }

    std::string BodyTextureItemBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        const int data = CellValue::Data(value);
        const BodyTextureRecord* r = GetRecord(GetIndex(data));
        // An index without a record falls back to the block's general name.
        if (!r)
            return DisplayName;
        const int c = GetColour(data);
        if (c == 0)
            return r->DisplayName;
        return PaletteSubsystem::PaintedDisplayName(terrain, c, DyedNamePrefix + r->DisplayName);
    }

    std::string BodyTextureItemBlock::GetDescription(int value) const
    {
        const BodyTextureRecord* r = GetRecord(GetIndex(CellValue::Data(value)));
        return r ? r->Description : Description;
    }

    // Needs no record: any colour other than 0 puts the value in the dyed category.
    std::string BodyTextureItemBlock::GetCategory(int value) const
    {
        return GetColour(CellValue::Data(value)) != 0 ? DyedCategory : Category;
    }

    // Wear sits in bits 8-11, so data 0x3205 (colour 3, wear 2, index 5) gives 2.
    int BodyTextureItemBlock::GetDataCounter(int value) const
    {
        return (CellValue::Data(value) >> 8) & 0xF;
    }

    int BodyTextureItemBlock::SetDataCounter(int value, int n) const
    {
        // Index and colour are kept while the wear is replaced: 7 turns 0x3205 into 0x3705. The
        // counter is cut to four bits, so 16 would wrap to 0.
        const int data = (CellValue::Data(value) & ~0xF00) | ((n & 0xF) << 8);
        return CellValue::WithData(value, data);
    }

    // Lists the pieces in the order of the table's elements, each dyeable one in all 16 colours,
    // starting with undyed.
    std::vector<int> BodyTextureItemBlock::EnumerateCatalogValues() const
    {
        // Pointers are sorted rather than the records, because the table itself must stay in index
        // order for GetRecord.
        std::vector<const BodyTextureRecord*> sorted;
        for (const BodyTextureRecord& r : Table())
            sorted.push_back(&r);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const BodyTextureRecord* a, const BodyTextureRecord* b)
                         { return a->DisplayOrder < b->DisplayOrder; });
        std::vector<int> values;
        for (const BodyTextureRecord* r : sorted)
            for (int c = 0; c < (r->Dyeable ? 16 : 1); ++c)
                values.push_back(CellValue::Make(Index, 0, (c << 12) | (r->Index & 0xFF)));
        return values;
    }

    // Works the recipe out from the actual items in the grid, because the result depends on the
    // piece's index, old colour and wear. Null means no match. The last parameter, the player
    // level, plays no part.
    std::shared_ptr<CraftingRecipe> BodyTextureItemBlock::MatchOwnRecipe(TerrainSubsystem* terrain,
                                                                         std::span<const std::string> ingredients,
                                                                         float heatLevel, float) const
    {
        if (heatLevel < 1.0f)
            return nullptr;
        std::array<std::optional<int>, 3> values;
        // The order here fixes the meaning of the entries in values: piece, paint pail, cleaner.
        const std::array<int, 3> contents{Index, DyeContent, RemoverContent};
        if (!CraftingRecipeBook::ReadTwoItemGrid(ingredients, contents, values))
            return nullptr;
        const BlockType& dyeBlock = *BlockRegistry::Block(DyeContent);
        const BlockType& removerBlock = *BlockRegistry::Block(RemoverContent);
        const std::optional<int>& item = values[0];
        const std::optional<int>& dye = values[1];
        const std::optional<int>& remover = values[2];
        if (!item)
            return nullptr;
        const int itemData = CellValue::Data(*item);
        const BodyTextureRecord* r = GetRecord(GetIndex(itemData));
        if (!r || !r->Dyeable)
            return nullptr;
        const int old = GetColour(itemData);
        auto recipe = std::make_shared<CraftingRecipe>();
        recipe->ResultCount = 1;
        // The container is not used up; it comes back as the remains with more wear.
        recipe->RemainsCount = 1;
        recipe->RequiredHeatLevel = 1.0f;
        std::copy_n(ingredients.begin(), std::min(ingredients.size(), recipe->Ingredients.size()),
                    recipe->Ingredients.begin());
        if (dye)
        {
            const int paint = PaintFilledShellBlock::GetColour(CellValue::Data(*dye));
            // The new paint is mixed with the old colour rather than replacing it. When the mix
            // equals the old colour there is nothing to gain, and no dyeing recipe is made.
            const int mixed = PaintFilledShellBlock::MixColours(old, paint);
            if (mixed != old)
            {
                // Make starts the piece with no wear, so the old counter is put back afterwards.
                // Data 0x3205 with a mixed colour of 7 passes through 0x7005 to 0x7205.
                recipe->ResultValue =
                    SetDataCounter(CellValue::Make(Index, 0, (mixed << 12) | (itemData & 0xFF)), GetDataCounter(*item));
                // The pail keeps its paint, and its earlier wear is carried over with one use
                // added.
                recipe->RemainsValue = BlockRegistry::DamageItem(CellValue::Make(DyeContent, 0, paint),
                                                                 dyeBlock.GetDataCounter(*dye) + UseDamage(dyeBlock));
                recipe->Description = DyeDescription + PaletteSubsystem::PaintedDisplayName(terrain, paint, "");
                return recipe;
            }
        }
        // An undyed piece has nothing to wash out, so cleaner is not spent on it.
        if (remover && old != 0)
        {
            // Leaving out the colour bits sets the colour to 0, while index and wear survive:
            // 0x3205 becomes 0x0205.
            recipe->ResultValue = SetDataCounter(CellValue::Make(Index, 0, itemData & 0xFF), GetDataCounter(*item));
            recipe->RemainsValue = BlockRegistry::DamageItem(
                CellValue::Make(RemoverContent, 0, 0), removerBlock.GetDataCounter(*remover) + UseDamage(removerBlock));
            recipe->Description = UndyeDescription;
            return recipe;
        }
        return nullptr;
    }
} // namespace Game
