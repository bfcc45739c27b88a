/*
 * Describes each arrow and bolt by one table row, from which its mesh is assembled and its name,
 * icon scale, strike power and explosion pressure are read. Initialize builds one mesh per kind
 * and stores them in kind order, so the kind in a value's data indexes both the table and the mesh
 * list. The getters look the row up through Record and fall back to neutral results when there is
 * none. DrawAsItem checks the mesh list instead.
 */
#include "game/blocks/items/VariantTableModelItemBlock.h"

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // The meshes of the arrows' model: four heads, two shafts, two fletchings.
        constexpr const char* PointedHead = "PointedHead";
        constexpr const char* FireHead = "FireHead";
        constexpr const char* BoltHead = "BoltHead";
        constexpr const char* BlastHead = "BlastHead";
        constexpr const char* LongShaft = "LongShaft";
        constexpr const char* ShortShaft = "ShortShaft";
        constexpr const char* Feathers = "Feathers";
        constexpr const char* Vanes = "Vanes";

        // The tiles: the pale arrow shaft (239) and the dark bow wood (249) are the arrows' own;
        // the rest are shared with other blocks.
        constexpr int ArrowShaftSlot = 239;
        constexpr int BowWoodSlot = 249;
    } // namespace

    // A row's position is its kind number, so rows must stay in the order of the kinds: kind 5
    // reads the sixth row, the Iron Bolt. The number that opens a row is not its own kind; only
    // EnumerateCatalogValues uses it. The table is built on the first call and then kept, so
    // pointers to its rows stay valid.
    const std::array<VariantTableModelItemBlock::VariantRecord, VariantTableModelItemBlock::VariantCount>&
    VariantTableModelItemBlock::Variants()
    {
        // Heads: knapped stone (19), copper (163), pale iron (174), obsidian (208), tinder bound in
        // twine (245), red clay (175), bone (96). Fletchings: grey feathers (244), white (186), red
        // (213), blue (212), light wood (204), hazard stripes (197), red and yellow cloth (117).
        static const std::array<VariantRecord, VariantCount> table{{
            {0, PointedHead, 19, LongShaft, ArrowShaftSlot, Feathers, 244, "Flint Arrow", 0.0f, 5.0f, 1.0f, 0.0f},
            {8, PointedHead, 163, LongShaft, ArrowShaftSlot, Feathers, 186, "Copper Arrow", 0.0f, 7.0f, 1.0f, 0.0f},
            {1, PointedHead, 174, LongShaft, ArrowShaftSlot, Feathers, 213, "Iron Arrow", 0.0f, 10.0f, 1.0f, 0.0f},
            {2, PointedHead, 208, LongShaft, ArrowShaftSlot, Feathers, 212, "Obsidian Arrow", 0.0f, 12.0f, 1.0f, 0.0f},
            {3, FireHead, 245, LongShaft, ArrowShaftSlot, Feathers, 244, "Fire Arrow", 0.0f, 4.0f, 1.0f, 0.0f},
            {4, BoltHead, 174, ShortShaft, BowWoodSlot, Vanes, 204, "Iron Bolt", -0.02f, 16.0f, 1.3f, 0.0f},
            {5, BoltHead, 163, ShortShaft, BowWoodSlot, Vanes, 186, "Copper Bolt", -0.02f, 12.0f, 1.3f, 0.0f},
            {6, BlastHead, 175, ShortShaft, BowWoodSlot, Vanes, 197, "Blast Bolt", -0.04f, 8.0f, 1.3f, 40.0f},
            {7, PointedHead, 96, LongShaft, ArrowShaftSlot, Feathers, 117, "Bone Arrow", 0.0f, 6.0f, 1.0f, 0.0f},
        }};
        return table;
    }

    // Returns nullptr for a kind at or beyond VariantCount, and callers must test for it.
    const VariantTableModelItemBlock::VariantRecord* VariantTableModelItemBlock::Record(int value)
    {
        int variant = GetVariant(CellValue::Data(value));
        return variant < VariantCount ? &Variants()[static_cast<std::size_t>(variant)] : nullptr;
    }

    void VariantTableModelItemBlock::Initialize()
    {
        for (int v = static_cast<int>(Variant::FlintArrow); v <= static_cast<int>(Variant::BoneArrow); ++v)
        {
            // Four bits hold 0 to 15; a kind of 16 would be stored as 0 and turn into the first
            // arrow.
            if (v > 15)
                throw Engine::InvalidOperationException("An arrow kind does not fit in its four data bits.");
            const VariantRecord& record = Variants()[static_cast<std::size_t>(v)];
            // One lift serves all three parts, so they stay lined up with each other; the Blast
            // Bolt is lowered by 0.04 as a whole.
            const Engine::Matrix lift = Engine::Matrix::CreateTranslation(0.0f, record.PartHeight, 0.0f);
            auto mesh = std::make_unique<BlockMesh>();
            // Each part on its own tile, moved there in a mesh of its own before they are joined.
            for (auto [meshName, slot] : {std::pair{record.FirstPartMeshName, record.FirstPartSlot},
                                          std::pair{record.SecondPartMeshName, record.SecondPartSlot},
                                          std::pair{record.ThirdPartMeshName, record.ThirdPartSlot}})
            {
                // A fresh mesh on each pass, because the texture move affects everything in the
                // mesh it is called on: done on the joined mesh, placing the shaft would also
                // shift the head off its tile.
                BlockMesh part;
                ModelBlockRecipe::AddPart(part, ModelBlockRecipe::GetMesh(ModelName, meshName), lift);
                part.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(slot), -1);
                mesh->AppendBlockMesh(part);
            }
            ModelBlockRecipe::DrawnWhole(*mesh);
            // The position in the list is what DrawAsItem looks up, so meshes must be added in
            // kind order with none left out. The move empties the local pointer, so all work on
            // the mesh comes before it.
            VariantMeshes.Add(std::move(mesh));
        }
        BlockType::Initialize();
    }

    void VariantTableModelItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void VariantTableModelItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                                float size, const Engine::Matrix& matrix,
                                                const BlockDrawContext* context) const
    {
        int variant = GetVariant(CellValue::Data(value));
        // A kind without a mesh draws nothing at all, unlike the getters, which return a default.
        if (variant < VariantMeshes.Count())
            BlockRegistry::DrawMeshAsItem(renderer, *VariantMeshes[variant], color, 2.0f * size, matrix, context);
    }

    float VariantTableModelItemBlock::GetIconViewScale(int value, const BlockDrawContext*) const
    {
        const VariantRecord* record = Record(value);
        // The bolts ask for 1.3, the arrows and unknown kinds for 1.
        return record != nullptr ? record->IconScale : 1.0f;
    }

    std::string VariantTableModelItemBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        const VariantRecord* record = Record(value);
        return record != nullptr ? record->DisplayName : std::string();
    }

    // FirstFloat is the strike power: 5 for the Flint Arrow, 16 for the Iron Bolt.
    float VariantTableModelItemBlock::GetProjectilePower(int value) const
    {
        const VariantRecord* record = Record(value);
        return record != nullptr ? record->FirstFloat : 0.0f;
    }

    // SecondFloat is the pressure, 40 for the Blast Bolt and 0 in the other rows, so a result of 0
    // covers both a kind that does not explode and an unknown one.
    float VariantTableModelItemBlock::GetExplosionPressure(int value) const
    {
        const VariantRecord* record = Record(value);
        return record != nullptr ? record->SecondFloat : 0.0f;
    }

    // The rows' first numbers, read from top to bottom, give the catalog order 0, 8, 1, 2 and so
    // on. The 8 in the Copper Arrow's row therefore lists kind 8, the Bone Arrow, in second place,
    // and the Copper Arrow follows as kind 1. Each kind must appear once in that column, or it
    // would be missing or doubled in the catalog.
    std::vector<int> VariantTableModelItemBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        for (const VariantRecord& record : Variants())
            values.push_back(CellValue::Make(Index, 0, record.CatalogData & 0xF));
        return values;
    }
} // namespace Game
