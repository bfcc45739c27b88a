/*
 * Draws, places, paints, crafts and wires cells whose shape is a voxel design held by a subsystem,
 * not by the block. A value's data carries a design index and a rotation; nearly every method
 * finds the subsystem through DesignsOf, fetches the design with GetDesign and falls back to a
 * default when there is none. The terrain must therefore be registered through SetDesignsOf before
 * its cells can show anything. Face maps translate between the design's own sides and the world's.
 * Stored designs are not edited here: crafting and painting clone them, add the clones as a new
 * chain and pack the result into a new value.
 */
#include "game/blocks/models/DesignBlock.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/circuits/FurnitureElements.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // A grey of the face's brightness at full light, as the terrain shades a cube's faces.
        Engine::Color FaceGrey(int face)
        {
            // The table holds 16 light levels in a row for each face, so face 2 at full light is
            // entry 16 * 2 + 15 = 47.
            const float f = LightingTables::FaceLightBrightness(16 * face + 15);
            // Clamping comes before the cast because converting a float outside the byte's range
            // is undefined. The cast truncates, so 0.5 gives 127.
            const auto g = static_cast<std::uint8_t>(std::clamp(f * 255.0f, 0.0f, 255.0f));
            return Engine::Color(g, g, g, std::uint8_t{255});
        }

        // The crafting id of the block at the index; empty where no block has that index.
        std::string_view CraftingIdOf(int index)
        {
            const BlockType* block = BlockRegistry::Block(index);
            // Comparing the block's own index rejects a block that the registry returns for an
            // index it does not own.
            if (!block || block->BlockIndex != index)
                return {};
            return block->CraftingId;
        }

        // The block of a design's main value, unless it is missing or a design cell itself.
        const BlockType* MainBlock(const VoxelDesign& design, int& mainValue)
        {
            // Written even when null is returned, so callers may use it only together with a
            // non-null block.
            mainValue = design.GetMainValue();
            if (mainValue == 0)
                return nullptr;
            const BlockType* block = BlockRegistry::Block(mainValue);
            // Designs are excluded because the sound and debris methods forward to the block
            // returned here; a design as its own main block would send them back into themselves.
            if (!block || block->BlockIndex != CellValue::Content(mainValue) || block->BlockIndex == DesignBlock::Index)
                return nullptr;
            return block;
        }

        // The index, height coverage and effect flag are packed together, so a value must be
        // repacked whenever it is pointed at another design.
        int DesignDataOf(int data, const VoxelDesign& design)
        {
            return DesignBlock::SetDesignData(data, design.Index, design.GetHeightCoverage(), design.HasEffectBoxes());
        }
    } // namespace

    // MatchOwnRecipe turns this index and the two below into the crafting ids it counts in the
    // grid.
    int DesignBlock::ButtonIngredientIndex()
    {
        return ButtonBlock::Index;
    }

    int DesignBlock::SwitchIngredientIndex()
    {
        return SwitchBlock::Index;
    }

    int DesignBlock::WireIngredientIndex()
    {
        return FaceConductorBlock::Index;
    }

    // A missing subsystem gives a null design, so callers have one check to make for both cases.
    std::shared_ptr<VoxelDesign> DesignBlock::GetDesign(const VoxelDesignSubsystem* designs, int value)
    {
        if (!designs)
            return nullptr;
        return designs->GetDesign(GetDesignIndex(CellValue::Data(value)));
    }

    namespace
    {
        // Links each terrain to its design subsystem. The pointers are plain and own nothing, and
        // the mutex guards every access to the entries.
        struct DesignsTable
        {
            std::mutex Mutex;
            std::vector<std::pair<const TerrainSubsystem*, VoxelDesignSubsystem*>> Entries;
        };

        DesignsTable& Table()
        {
            // A function-local static is built on first use and that construction is thread-safe,
            // so the table is ready whoever asks first.
            static DesignsTable table;
            return table;
        }
    } // namespace

    // The lock covers only the search. The pointer is used after it is released, so the subsystem
    // has to outlive the work of whoever asked for it.
    VoxelDesignSubsystem* DesignBlock::DesignsOf(const TerrainSubsystem* terrain)
    {
        if (!terrain)
            return nullptr;
        DesignsTable& table = Table();
        std::lock_guard lock(table.Mutex);
        for (const auto& [owner, designs] : table.Entries)
            if (owner == terrain)
                return designs;
        return nullptr;
    }

    // Passing null designs unregisters the terrain. This should happen before either object is
    // destroyed, since the table would otherwise keep a dangling address.
    void DesignBlock::SetDesignsOf(const TerrainSubsystem* terrain, VoxelDesignSubsystem* designs)
    {
        if (!terrain)
            return;
        DesignsTable& table = Table();
        std::lock_guard lock(table.Mutex);
        // Removing the old entry first keeps at most one per terrain, so registering again
        // replaces the subsystem.
        std::erase_if(table.Entries, [terrain](const auto& entry) { return entry.first == terrain; });
        if (designs)
            table.Entries.emplace_back(terrain, designs);
    }

    void DesignBlock::Initialize()
    {
        // The cell's middle is moved to the origin, turned by r quarter turns and moved back, so a
        // turned design stays inside its cell. For r = 1 the point (1, 0, 0.5) becomes (0.5, 0,
        // -0.5) after the turn and (0.5, 0, 0) at the end: the +X side now looks towards -Z.
        for (int r = 0; r < 4; ++r)
            RotationMatrices[static_cast<std::size_t>(r)] =
                Engine::Matrix::CreateTranslation(-0.5f, 0.0f, -0.5f) *
                Engine::Matrix::CreateRotationY(static_cast<float>(r) * Engine::MathHelpers::Pi / 2.0f) *
                Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
        BlockType::Initialize();
    }

    // The loop index has two roles: for the meshes it is a slot in the design's own frame, mapped
    // outwards by faceMap, and for the wires it is a world face, mapped back by the inverse map.
    void DesignBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                          int z) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(generator.GetTerrainSubsystem()), value);
        if (!design)
            return;
        const int r = GetRotation(CellValue::Data(value));
        const auto& faceMap = FaceMaps[static_cast<std::size_t>(r)];
        const auto& inverse = InverseFaceMaps[static_cast<std::size_t>(r)];
        const Engine::Matrix& turn = RotationMatrices[static_cast<std::size_t>(r)];
        const DesignGeometry& meshes = design->GetGeometry();
        const int solid = design->GetOpaqueFaceMask();
        for (int i = 0; i < 6; ++i)
        {
            const auto slot = static_cast<std::size_t>(i);
            // The face after rotation picks both the grey and the subset, so shading follows the
            // world direction and not the side as it was designed.
            const int t = CellFace::OppositeFace(faceMap[slot]);
            const Engine::Color grey = FaceGrey(t);
            // A slot may hold no mesh, so the opaque and cutout parts are each checked before they
            // are emitted.
            if (const BlockMesh* mesh = meshes.OpaqueMeshes[slot].get())
                generator.GenerateShadedMeshVertices(x, y, z, *mesh, grey, turn, faceMap.data(),
                                                     *geometry.OpaqueSubsetsByFace[static_cast<std::size_t>(t)]);
            if (const BlockMesh* mesh = meshes.CutoutMeshes[slot].get())
                generator.GenerateShadedMeshVertices(x, y, z, *mesh, grey, turn, faceMap.data(),
                                                     *geometry.AlphaTestSubsetsByFace[static_cast<std::size_t>(t)]);
            // A design side that reaches the cell's boundary takes a wire like a block's face.
            const int shown = inverse[slot];
            // GetConnectorType makes the same test on the opaque mask, so wires are drawn only on
            // sides that it can also accept. Change the two together.
            if ((solid & (1 << CellFace::OppositeFace(shown))) != 0)
                generator.GenerateWireVertices(value, x, y, z, i, 0.0f, Engine::Vector2(0.0f, 0.0f),
                                               *geometry.SubsetOpaque);
        }
    }

    void DesignBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                 const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The context is the only route to the terrain, and so to the design; without it nothing
        // is drawn.
        if (!context)
            return;
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(context->Owner), value);
        if (!design)
            return;
        const Engine::Box b = design->GetBox();
        const auto n = static_cast<float>(design->Resolution());
        // Shifts the middle of the design's box to the origin, measured in cells. With a
        // resolution of 16, X = 4 and Width = 8 the shift is -0.5 * 16 / 16 = -0.5, which cancels
        // the box centre at 8/16. A small design in a corner of its grid is thus still drawn
        // centred.
        const Engine::Vector3 o(-0.5f * static_cast<float>(2 * b.X + b.Width) / n,
                                -0.5f * static_cast<float>(2 * b.Y + b.Height) / n,
                                -0.5f * static_cast<float>(2 * b.Z + b.Depth) / n);
        // The meshes are drawn at the given size, so the shift is scaled by it too, and it is
        // applied before the caller's matrix.
        const Engine::Matrix m = Engine::Matrix::CreateTranslation(o * size) * matrix;
        // Keeps the table index below within the 16 entries of its face.
        const int light = std::clamp(context->Light, 0, 15);
        const DesignGeometry& meshes = design->GetGeometry();
        for (int i = 0; i < 6; ++i)
        {
            const auto slot = static_cast<std::size_t>(i);
            const float f = LightingTables::FaceLightBrightness(16 * CellFace::OppositeFace(i) + light);
            const Engine::Color c = Engine::Color::MultiplyRgb(color, f);
            if (const BlockMesh* mesh = meshes.OpaqueMeshes[slot].get())
                BlockRegistry::DrawMeshAsItem(renderer, *mesh, c, size, m, context);
            if (const BlockMesh* mesh = meshes.CutoutMeshes[slot].get())
                BlockRegistry::DrawMeshAsItem(renderer, *mesh, c, size, m, context);
        }
    }

    bool DesignBlock::SeeThroughFace(TerrainMesher* context, int face, int value) const
    {
        // A null context answers false, meaning not see-through, before any design is looked up.
        // GetConnectorType calls its neighbour this way.
        if (!context || face < 0 || face > 5)
            return false;
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(context->GetTerrainSubsystem()), value);
        if (!design)
            return false;
        const int r = GetRotation(CellValue::Data(value));
        // The mask is in the design's own sides, so the world face is first turned back through
        // the inverse map.
        const int shown = InverseFaceMaps[static_cast<std::size_t>(r)][static_cast<std::size_t>(face)];
        return (design->GetTransparentFaceMask() & (1 << shown)) != 0;
    }

    // No terrain is passed in, so the answer has to come from the data bits alone. A value with
    // the light flag gives -99; otherwise a shadow level of 2 gives 1 + 3 * 2 = 7.
    int DesignBlock::GetShadowStrength(int value) const
    {
        const int data = CellValue::Data(value);
        return GetLightFlag(data) ? -99 : 1 + 3 * GetShadowLevel(data);
    }

    int DesignBlock::GetEmittedLight(int value) const
    {
        return GetLightFlag(CellValue::Data(value)) ? 15 : 0;
    }

    std::string DesignBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        if (!design)
            return GenericDesignName;
        // A design without a name of its own shows its default name; the generic name is left for
        // values whose design cannot be found.
        return design->Name().empty() ? design->DefaultName() : design->Name();
    }

    bool DesignBlock::IsInteractive(TerrainSubsystem* terrain, int value) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        if (!design)
            return BlockType::IsInteractive(terrain, value);
        const int mode = design->InteractionMode();
        // This is a range test, so it depends on the numeric order of the mode constants: a new
        // interactive mode must be numbered between these two.
        return mode >= VoxelDesign::InteractionSwitch && mode <= VoxelDesign::InteractionConnectedSwitch;
    }

    std::string DesignBlock::GetSoundMaterialName(TerrainSubsystem* terrain, int value) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        int main = 0;
        // The main block is asked about its own value, not the design's, because it would misread
        // the design's data bits.
        if (const BlockType* block = design ? MainBlock(*design, main) : nullptr)
            return block->GetSoundMaterialName(terrain, main);
        return BlockType::GetSoundMaterialName(terrain, value);
    }

    std::span<const Engine::BoundingBox> DesignBlock::GetCollisionBoxes(TerrainSubsystem* terrain, int value) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        if (!design)
            return BlockType::GetCollisionBoxes(terrain, value);
        // A span owns nothing and the local pointer is released on return, so the boxes should be
        // used while the subsystem still holds the design. The interaction boxes below follow the
        // same rule.
        return design->GetCollisionBoxes(GetRotation(CellValue::Data(value)));
    }

    std::span<const Engine::BoundingBox> DesignBlock::GetInteractionBoxes(TerrainSubsystem* terrain, int value) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        if (!design)
            return BlockType::GetInteractionBoxes(terrain, value);
        return design->GetInteractionBoxes(GetRotation(CellValue::Data(value)));
    }

    std::unique_ptr<ParticleSystemBase> DesignBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                           const Engine::Vector3& position, int value,
                                                                           float strength) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        int main = 0;
        // As with the sound, the main block makes the debris from its own value; without one the
        // base block's debris is used.
        if (const BlockType* block = design ? MainBlock(*design, main) : nullptr)
            return block->CreateDebrisParticles(terrain, position, main, strength);
        return BlockType::CreateDebrisParticles(terrain, position, value, strength);
    }

    BlockPlacement DesignBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                             const TerrainRaycastHit& hit) const
    {
        // Faces 0-3 are the sides. On a side the front points into the surface that was hit; on
        // top or bottom faces the miner's facing decides. Either way the result is one of the four
        // rotations.
        const int f = hit.CellFace.Face;
        // The design's front (+Z) turns the way the player looks.
        const int r = f >= 0 && f < 4 ? CellFace::OppositeFace(f) : ModelBlockRecipe::HorizontalFacing(miner, {0, 1, 2, 3});
        return BlockPlacement{CellValue::WithData(value, SetRotation(CellValue::Data(value), r)), hit.CellFace};
    }

    void DesignBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int, Engine::GrowableList<BlockDropEntry>& drops,
                                   bool& showDebris)
    {
        showDebris = true;
        // The light is zeroed and the low two data bits are cleared, so data 0x47 drops as 0x44
        // and values that differ only there give the same item.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, CellValue::Data(oldValue) & ~3), 1});
    }

    float DesignBlock::GetIconViewScale(int value, const BlockDrawContext* context) const
    {
        const std::shared_ptr<VoxelDesign> design = context ? GetDesign(DesignsOf(context->Owner), value) : nullptr;
        if (!design)
            return IconViewScale;
        const Engine::Box b = design->GetBox();
        const int m = std::max({b.Width, b.Height, b.Depth});
        // An empty design has no extent to fit into the view.
        if (m <= 0)
            return IconViewScale;
        // Enlarges small designs to fill the icon: a longest side of 8 in a resolution of 16
        // doubles the scale. Both operands are converted to float because an integer division
        // would drop the fraction.
        return IconViewScale * static_cast<float>(design->Resolution()) / static_cast<float>(m);
    }

    // Counts the designs, buttons, switches and wires in the grid, then builds a new chain of
    // designs for the combinations it knows. Position in the grid does not matter except for the
    // order of the designs. A match is not a pure query: it stores the new chain in the subsystem
    // and may show the limit message.
    std::shared_ptr<CraftingRecipe> DesignBlock::MatchOwnRecipe(TerrainSubsystem* terrain,
                                                                std::span<const std::string> ingredients,
                                                                float heatLevel, float) const
    {
        // Only an unheated grid can match.
        if (heatLevel != 0.0f)
            return nullptr;
        VoxelDesignSubsystem* designs = DesignsOf(terrain);
        const std::string_view designId = CraftingIdOf(Index);
        const std::string_view buttonId = CraftingIdOf(ButtonIngredientIndex());
        const std::string_view switchId = CraftingIdOf(SwitchIngredientIndex());
        const std::string_view wireId = CraftingIdOf(WireIngredientIndex());
        std::vector<std::shared_ptr<VoxelDesign>> found;
        int buttons = 0, switches = 0, wires = 0;
        for (const std::string& ingredient : ingredients)
        {
            // Empty grid slots are skipped, so they never spoil a match.
            if (ingredient.empty())
                continue;
            std::string name;
            std::optional<int> data;
            try
            {
                CraftingRecipeBook::SplitIngredientStringName(ingredient, name, data);
            }
            catch (const std::exception&)
            {
                // A grid text with unreadable data is no ingredient of this recipe.
                return nullptr;
            }
            // An id is empty when its block is missing, and the emptiness checks keep such an id
            // from matching an ingredient whose name is empty too.
            if (!designId.empty() && name == designId)
            {
                // An ingredient without data counts as data 0. A design that cannot be found ends
                // the match.
                std::shared_ptr<VoxelDesign> d =
                    designs ? designs->GetDesign(GetDesignIndex(data.value_or(0))) : nullptr;
                if (!d)
                    return nullptr;
                found.push_back(std::move(d));
            }
            else if (!buttonId.empty() && name == buttonId)
                ++buttons;
            else if (!switchId.empty() && name == switchId)
                ++switches;
            else if (!wireId.empty() && name == wireId)
                ++wires;
            else
                return nullptr;
        }

        const std::size_t count = found.size();
        std::vector<std::shared_ptr<VoxelDesign>> chain;
        // One design and one button make a single design of its own. The clone may still be linked
        // to a chain, so its link is cut.
        if (count == 1 && buttons == 1 && switches == 0 && wires == 0)
        {
            chain.push_back(found[0]->Clone());
            chain[0]->Next(nullptr);
            chain[0]->InteractionMode(VoxelDesign::InteractionCircuitA);
        }
        else if ((count == 2 && buttons == 0 && switches == 1 && wires == 0) ||
                 (count >= 2 && buttons == 0 && switches == 0 && wires <= 1))
        {
            // A switch reaches this point only with exactly two designs. Otherwise two or more
            // designs form a chain, and a single wire selects the connected mode.
            const int mode = switches == 1 ? VoxelDesign::InteractionCircuitB
                             : wires == 1  ? VoxelDesign::InteractionConnectedSwitch
                                           : VoxelDesign::InteractionSwitch;
            for (const auto& d : found)
            {
                // The found designs belong to the subsystem and may be in use elsewhere, so the
                // mode is set on clones.
                chain.push_back(d->Clone());
                chain.back()->InteractionMode(mode);
            }
            // Linking waits until all the clones exist, because the last one points back to the
            // first. Three designs are linked 0 to 1, 1 to 2 and 2 to 0.
            for (std::size_t k = 0; k < count; ++k)
                chain[k]->Next(chain[(k + 1) % count]);
        }
        else
            return nullptr;

        // The subsystem pointer cannot be null here: both accepted combinations need a found
        // design, and designs are only found through it.
        const std::shared_ptr<VoxelDesign> stored = designs->AddDesignChain(chain[0], true);
        if (!stored)
        {
            ShowDesignLimitMessage();
            return nullptr;
        }
        auto recipe = std::make_shared<CraftingRecipe>();
        // The data is packed from the design the subsystem returned, since that is the one whose
        // index is valid in the world.
        recipe->ResultValue = CellValue::Make(Index, 0, DesignDataOf(0, *stored));
        recipe->ResultCount = 1;
        recipe->Description = DesignRecipeDescription;
        // Stops at the shorter of the two lists, so a grid of another size cannot run past either
        // end.
        for (std::size_t i = 0; i < recipe->Ingredients.size() && i < ingredients.size(); ++i)
            recipe->Ingredients[i] = ingredients[i];
        return recipe;
    }

    std::optional<int> DesignBlock::GetPaintColor(int) const
    {
        // Paint goes into the design itself and not into the value's data, so there is no colour
        // to report.
        return std::nullopt;
    }

    // Painting makes new designs and returns a value that points at them; other cells that use the
    // old design keep their look. The value comes back unchanged when the design is missing or the
    // new chain cannot be stored.
    int DesignBlock::Paint(TerrainSubsystem* terrain, int value, std::optional<int> color) const
    {
        VoxelDesignSubsystem* designs = DesignsOf(terrain);
        const std::shared_ptr<VoxelDesign> design = GetDesign(designs, value);
        if (!design)
            return value;
        // The whole chain is copied and painted, so the designs linked to this one take the colour
        // as well.
        std::vector<std::shared_ptr<VoxelDesign>> copies = design->CloneChain();
        for (const auto& copy : copies)
            copy->Paint(color);
        const std::shared_ptr<VoxelDesign> stored = designs->AddDesignChain(copies.front(), true);
        if (!stored)
        {
            ShowDesignLimitMessage();
            return value;
        }
        // The new design has another index, so the design fields are repacked into the old data
        // and only the data part of the value changes.
        return CellValue::WithData(value, DesignDataOf(CellValue::Data(value), *stored));
    }

    std::unique_ptr<CircuitElement> DesignBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                      int y, int z) const
    {
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(subsystem.WorldTerrain), value);
        if (!design)
            return nullptr;
        const Engine::Point3 cell(x, y, z);
        // Both switch modes share one element type. Only the state element is also given the
        // cell's value. Other modes, like a missing design, give no element.
        switch (design->InteractionMode())
        {
        case VoxelDesign::InteractionSwitch:
        case VoxelDesign::InteractionConnectedSwitch:
            return std::make_unique<FurnitureSwitchElement>(subsystem, cell);
        case VoxelDesign::InteractionCircuitA:
            return std::make_unique<FurnitureButtonElement>(subsystem, cell);
        case VoxelDesign::InteractionCircuitB:
            return std::make_unique<FurnitureStateElement>(subsystem, cell, value);
        default:
            return nullptr;
        }
    }

    std::optional<CircuitConnectorType> DesignBlock::GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                                      int connectorFace, int x, int y, int z) const
    {
        // The faces index the maps below, so anything outside 0-5 is turned away first.
        if (face < 0 || face > 5 || connectorFace < 0 || connectorFace > 5)
            return std::nullopt;
        const std::shared_ptr<VoxelDesign> design = GetDesign(DesignsOf(terrain), value);
        if (!design)
            return std::nullopt;
        // The element on this face lies at the cell's opposite side; the design side there must reach
        // the boundary.
        const int r = GetRotation(CellValue::Data(value));
        // Turns the world face back into the design's own side, the frame in which the opaque mask
        // is kept.
        const int l = InverseFaceMaps[static_cast<std::size_t>(r)][static_cast<std::size_t>(face)];
        const int b = CellFace::OppositeFace(l);
        if ((design->GetOpaqueFaceMask() & (1 << b)) == 0)
            return std::nullopt;
        if (!CircuitSubsystem::GetConnectorDirection(face, 0, connectorFace))
            return std::nullopt;
        // The element lies on the face of the neighbour on that side, as a wire on its support: that
        // face (the neighbour's face towards this cell, world face `face` whatever the rotation) must
        // be solid.
        const Engine::Point3 p = CellFace::FaceToPoint3(face);
        // Subtracting the face's step reaches the cell behind the element: for a step of (0, 0, 1)
        // a cell at z = 10 reads z = 9. Without a terrain the neighbour counts as value 0.
        const int neighbour = terrain && terrain->Terrain() ? terrain->Terrain()->ReadCell(x - p.X, y - p.Y, z - p.Z) : 0;
        // No mesher exists here, so null is passed. A neighbouring design answers false to that
        // and so counts as solid, whatever its shape.
        if (BlockRegistry::Block(neighbour)->SeeThroughFace(nullptr, face, neighbour))
            return std::nullopt;
        // Switch modes are driven by the circuit and take input, while the button and state modes
        // feed it. The modes listed here must match those in CreateCircuitElement, or a cell would
        // offer a connector without an element behind it.
        switch (design->InteractionMode())
        {
        case VoxelDesign::InteractionSwitch:
        case VoxelDesign::InteractionConnectedSwitch:
            return CircuitConnectorType::Input;
        case VoxelDesign::InteractionCircuitA:
        case VoxelDesign::InteractionCircuitB:
            return CircuitConnectorType::Output;
        default:
            return std::nullopt;
        }
    }

    int DesignBlock::GetConnectionMask(int) const
    {
        // Every bit except the sign is set, whatever the value, so the mask does not depend on the
        // design or its paint.
        return 0x7FFFFFFF;
    }

    void DesignBlock::ShowDesignLimitMessage()
    {
        auto dialog = std::make_shared<MessageDialog>(DesignLimitTitle, DesignLimitMessage, DesignLimitButton, "", -1.0f,
                                                      -1.0f, nullptr);
        // A presenter, when one is set, takes the dialog in place of the dialog manager, so the
        // message is shown by one of them and never by both.
        if (DesignLimitPresenter)
            DesignLimitPresenter(dialog);
        else
            DialogManager::ShowDialog(nullptr, dialog);
    }
} // namespace Game
