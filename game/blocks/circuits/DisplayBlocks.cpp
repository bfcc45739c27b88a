/*
 * Builds the meshes, items, recipes, drops and placement values of the circuit lights, display
 * panels and mounted sensors. The state lives in the cell's data: the mounting face in the low
 * bits and, for coloured blocks, a palette colour in bits 3-5. Placement writes the face, while
 * drops, catalogue entries and recipe results carry face 0 and keep just the colour. Initialize
 * stores each mesh under the index that VariantIndex later computes from the data, so the two must
 * agree. It also fills the item meshes, so it has to run before an item is drawn.
 */
#include "game/blocks/circuits/DisplayBlocks.h"

#include <array>
#include <memory>
#include <string>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        constexpr const char* DisplayModel = "Models/Circuits/Displays";

        // The coloured panels do not derive from FaceInDataBlock, so they borrow its static helper
        // here. The template's own masks play no part; faceMask decides. With mask 7, data 40
        // (colour 5, face 0) and a click on face 2 give 42.
        BlockPlacement PlaceOnFace(int value, int faceMask, const TerrainRaycastHit& hit)
        {
            return FaceInDataBlock<MountedModelCircuitBlock, 7, 7>::PlaceOnFace(value, faceMask, hit);
        }

        // The ingredients of the lights' recipes: a crystal lens, a coloured carpet scrap (its palette
        // colour standing for the light's colour), a malachite for the level lights and copper for
        // the legs.
        constexpr const char* Lens = "rawcrystal";
        // A colour index is appended after a colon, so colour 5 asks for "carpet:5".
        constexpr const char* Pigment = "carpet";
        constexpr const char* LevelStone = "malachite";
        constexpr const char* Copper = "copperlump";

        // A recipe of four from three rows of three cells ("" an empty cell).
        std::shared_ptr<CraftingRecipe> Recipe(std::array<std::string, 9> grid, int result, std::string description)
        {
            auto recipe = std::make_shared<CraftingRecipe>();
            // Cells run row by row: 0-2 are the top row, 3-5 the middle and 6-8 the bottom.
            recipe->Ingredients = std::move(grid);
            recipe->ResultValue = result;
            recipe->ResultCount = 4;
            recipe->RequiredHeatLevel = 0.0f;
            recipe->Description = std::move(description);
            return recipe;
        }

        // One recipe per palette colour with a top row of its own.
        std::vector<std::shared_ptr<CraftingRecipe>> ColouredRecipes(int content, std::array<std::string, 3> top,
                                                                     const std::string& name)
        {
            std::vector<std::shared_ptr<CraftingRecipe>> recipes;
            // For colour 5 the centre cell is "carpet:5" and the result's data is 5 << 3 = 40,
            // face 0. The palette must not outgrow eight colours, since SetColor keeps three bits
            // and a ninth would wrap to colour 0.
            for (int c = 0; c < LedPalette::Count; ++c)
                recipes.push_back(Recipe({top[0], top[1], top[2], "", std::string(Pigment) + ":" + std::to_string(c),
                                          "", Copper, Copper, Copper},
                                         CellValue::Make(content, 0, LedBlock::SetColor(0, c)),
                                         LedPalette::Name(c) + " " + name));
            return recipes;
        }

        // Lens colours are the palette colours at half strength.
        Engine::Color LensColor(int color)
        {
            const Engine::Color c = LedPalette::Color(color);
            // Alpha is set to 255 instead of being halved, so the lens gets darker but stays
            // opaque.
            return Engine::Color(c.R() / 2, c.G() / 2, c.B() / 2, 255);
        }
    } // namespace

    // Variants are indexed by the whole data, colour << 3 | face, whose largest value is 7 << 3 |
    // 5 = 61, so 64 slots suffice. A new data field above bit 5 would need more slots or a
    // narrower VariantMask.
    LedBlock::LedBlock() : FaceInDataBlock(64, 0.25f, 2.0f, CircuitConnectorType::Input) {}

    void LedBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int, Engine::GrowableList<BlockDropEntry>& drops,
                                bool& showDebris)
    {
        showDebris = true;
        // Rebuilding the data from the colour clears the face: data 43 drops as 40. LEDs taken
        // from different faces thus give identical items.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, SetColor(0, GetColor(CellValue::Data(oldValue)))), 1});
    }

    void LedBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                              const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The face bits are ignored, and GetColor's three-bit mask keeps the index within the
        // eight item meshes.
        BlockRegistry::DrawMeshAsItem(renderer, ItemMeshes[static_cast<std::size_t>(GetColor(CellValue::Data(value)))],
                                      color, 2.0f * size, matrix, context);
    }

    // These values match those of the drops and recipe results, so an LED is the same item
    // whichever way it is obtained.
    std::vector<int> LedBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        for (int c = 0; c < LedPalette::Count; ++c)
            values.push_back(CellValue::Make(Index, 0, SetColor(0, c)));
        return values;
    }

    std::string LedBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        return LedPalette::Name(GetColor(CellValue::Data(value))) + " " + DisplayName;
    }

    std::vector<std::shared_ptr<CraftingRecipe>> LedBlock::EnumerateOwnRecipes() const
    {
        // The top row alone tells this recipe from those of the two coloured panels, whose other
        // rows are identical, so the three patterns must stay different.
        return ColouredRecipes(Index, {"", Lens, ""}, DisplayName);
    }

    void LedBlock::Initialize()
    {
        const ModelMeshSource body = ModelBlockRecipe::GetMesh(DisplayModel, "LedBody");
        const ModelMeshSource lens = ModelBlockRecipe::GetMesh(DisplayModel, "LedLens");
        for (int c = 0; c < LedPalette::Count; ++c)
        {
            // The lens colour is baked into the mesh, which is why an LED needs a variant for each
            // colour as well as each face.
            const Part parts[] = {{&body}, {&lens, Engine::Matrix::Identity, LensColor(c)}};
            // Colour 5 on face 3 is stored at 43, the same number as the cell's data. Slots for
            // faces 6 and 7 stay unbuilt.
            for (int face = 0; face < 6; ++face)
                BuildVariant((c << 3) | face, face, {parts[0], parts[1]});
            BuildItem(ItemMeshes[static_cast<std::size_t>(c)], {parts[0], parts[1]});
        }
    }

    // Without a colour field the data is the face alone, 0 to 5, so six variants are enough.
    LevelLedBlock::LevelLedBlock() : FaceInDataBlock(6, 0.25f, 2.0f, CircuitConnectorType::Input) {}

    std::vector<int> LevelLedBlock::EnumerateCatalogValues() const
    {
        return {CellValue::Make(Index, 0, 0)};
    }

    std::vector<std::shared_ptr<CraftingRecipe>> LevelLedBlock::EnumerateOwnRecipes() const
    {
        // Malachite takes the centre cell that holds the carpet in the coloured recipes, so one
        // recipe replaces the set per colour.
        return {Recipe({"", Lens, "", "", LevelStone, "", Copper, Copper, Copper}, CellValue::Make(Index, 0, 0),
                       DisplayName)};
    }

    void LevelLedBlock::Initialize()
    {
        const ModelMeshSource body = ModelBlockRecipe::GetMesh(DisplayModel, "LedBody");
        const ModelMeshSource lens = ModelBlockRecipe::GetMesh(DisplayModel, "LedLens");
        // The lens has one fixed dark grey because the data holds no palette colour to tint it
        // with.
        const Part parts[] = {{&body}, {&lens, Engine::Matrix::Identity, Engine::Color(48, 48, 48)}};
        for (int face = 0; face < 6; ++face)
            BuildVariant(face, face, {parts[0], parts[1]});
        BuildItem(ItemMesh, {parts[0], parts[1]});
    }

    LevelLampBlock::LevelLampBlock() : FaceInDataBlock(6, 1.0f, 2.0f, CircuitConnectorType::Input) {}

    void LevelLampBlock::CollectDrops(TerrainSubsystem*, int, int, int, Engine::GrowableList<BlockDropEntry>& drops,
                                      bool& showDebris)
    {
        showDebris = true;
        // The old value is not consulted: there is no colour to keep, and the drop's face is reset
        // to 0.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, 0), 1});
    }

    std::vector<std::shared_ptr<CraftingRecipe>> LevelLampBlock::EnumerateOwnRecipes() const
    {
        // A full row of lenses sets this apart from the level LED, which has one lens over the
        // same two rows.
        return {Recipe({Lens, Lens, Lens, "", LevelStone, "", Copper, Copper, Copper}, CellValue::Make(Index, 0, 0),
                       DisplayName)};
    }

    void LevelLampBlock::Initialize()
    {
        const ModelMeshSource panel = ModelBlockRecipe::GetMesh(DisplayModel, "LevelLamp");
        for (int face = 0; face < 6; ++face)
            BuildVariant(face, face, {Part{&panel}});
        BuildItem(ItemMesh, {Part{&panel}});
    }

    // The variant count has to cover the faces that faceMask can yield for a placed panel: six
    // with mask 7, four with mask 3.
    ColouredDisplayBlock::ColouredDisplayBlock(int variantCount, int faceMask, std::string meshModel,
                                               std::string meshName)
        : CoveringMountedModelCircuitBlock(variantCount, 1.0f, 2.0f, CircuitConnectorType::Input), FaceMask(faceMask),
          MeshModel(std::move(meshModel)), MeshName(std::move(meshName))
    {
    }

    int ColouredDisplayBlock::GetMountingFace(int value) const
    {
        return CellValue::Data(value) & FaceMask;
    }

    int ColouredDisplayBlock::VariantIndex(int value) const
    {
        // The colour bits are masked off, so panels of all colours share a face's mesh: data 43
        // and 3 both use variant 3 under mask 7.
        return CellValue::Data(value) & FaceMask;
    }

    void ColouredDisplayBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                            Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // BlockIndex stands in for the Index constant because this code serves both panels, each
        // with its own content number.
        drops.Add(BlockDropEntry{
            CellValue::Make(BlockIndex, 0, LedBlock::SetColor(0, LedBlock::GetColor(CellValue::Data(oldValue)))), 1});
    }

    std::vector<int> ColouredDisplayBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        for (int c = 0; c < LedPalette::Count; ++c)
            values.push_back(CellValue::Make(BlockIndex, 0, LedBlock::SetColor(0, c)));
        return values;
    }

    std::string ColouredDisplayBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        return LedPalette::Name(LedBlock::GetColor(CellValue::Data(value))) + " " + DisplayName;
    }

    void ColouredDisplayBlock::Initialize()
    {
        const ModelMeshSource panel = ModelBlockRecipe::GetMesh(MeshModel, MeshName);
        // Following the size of Meshes instead of a literal lets the same loop serve the six-face
        // and the four-face panel.
        for (int face = 0; face < static_cast<int>(Meshes.size()); ++face)
            BuildVariant(face, face, {Part{&panel}});
        BuildItem(ItemMesh, {Part{&panel}});
    }

    BinaryDisplayBlock::BinaryDisplayBlock() : ColouredDisplayBlock(6, 7, DisplayModel, "BinaryDisplay") {}

    std::vector<std::shared_ptr<CraftingRecipe>> BinaryDisplayBlock::EnumerateOwnRecipes() const
    {
        return ColouredRecipes(Index, {Lens, Lens, Lens}, DisplayName);
    }

    BlockPlacement BinaryDisplayBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                    const TerrainRaycastHit& hit) const
    {
        // The mask must equal the FaceMask given to the constructor, or GetMountingFace would not
        // read back the face written here.
        return PlaceOnFace(value, 7, hit);
    }

    // Two face bits cover the four side faces, so data bit 2 is not part of this panel's face.
    SevenSegmentDisplayBlock::SevenSegmentDisplayBlock()
        : ColouredDisplayBlock(4, 3, "Models/Circuits/Gates", "SevenSegmentDisplay")
    {
    }

    std::vector<std::shared_ptr<CraftingRecipe>> SevenSegmentDisplayBlock::EnumerateOwnRecipes() const
    {
        return ColouredRecipes(Index, {Lens, "", Lens}, DisplayName);
    }

    BlockPlacement SevenSegmentDisplayBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                          const TerrainRaycastHit& hit) const
    {
        // This test must come before the masking: face 4 & 3 is 0, so a click on a horizontal face
        // would otherwise mount the display on side face 0.
        if (hit.CellFace.Face > 3)
            return BlockPlacement{};
        return PlaceOnFace(value, 3, hit);
    }

    MountedSensorBlock::MountedSensorBlock(std::string modelName, std::string meshName)
        : MountedModelCircuitBlock(6, 0.25f, 2.0f, CircuitConnectorType::Output), ModelName(std::move(modelName)),
          MeshName(std::move(meshName))
    {
    }

    int MountedSensorBlock::GetMountingFace(int value) const
    {
        return CellValue::Data(value) & 7;
    }

    int MountedSensorBlock::VariantIndex(int value) const
    {
        // The data is used unmasked, which holds as long as it is just a face from 0 to 5; an
        // extra data bit would select a variant that Initialize does not build.
        return CellValue::Data(value);
    }

    BlockPlacement MountedSensorBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                    const TerrainRaycastHit& hit) const
    {
        // The item's previous data is replaced entirely, unlike in PlaceOnFace, which keeps the
        // bits outside the mask.
        return BlockPlacement{CellValue::WithData(value, hit.CellFace.Face), hit.CellFace};
    }

    void MountedSensorBlock::Initialize()
    {
        const ModelMeshSource sensor = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        // Each mesh index equals the face, matching the data that GetPlacement writes.
        for (int face = 0; face < 6; ++face)
            BuildVariant(face, face, {Part{&sensor}});
        BuildItem(ItemMesh, {Part{&sensor}});
    }
} // namespace Game
