#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Matrix.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    class MessageDialog;
    class VoxelDesign;
    class VoxelDesignSubsystem;

    // The design block (content 227): a cell that shows a voxel design of the world's design slots.
    // Its data (stored in the chunk files):
    //   bits 0-1   rotation: quarter turns about the vertical axis through the cell centre; turned by
    //              r, the design's +Z side faces cell face r
    //   bits 2-11  the design's slot 0..1023
    //   bits 12-13 shadow level 0..3, copied from the design (how much of the cell it fills)
    //   bit 14     light flag, copied from the design (it holds glowing cells)
    //   bits 15-17 unused, kept by every rewrite
    // Everything else (look, boxes, light, name, sound, debris) comes from the design at the time of
    // the question. A value whose slot is empty, or a question without a world, gets the answers of
    // a plain block and draws nothing.
    //
    // The terrain worker meshes design cells while the main thread changes the design slots: the
    // design subsystem hands designs out under its lock, and a design builds its caches under its
    // own, so this block keeps no lock and no per-cell state.
    class DesignBlock final : public BlockType, public PaintableBlockInterface, public CircuitBlockInterface
    {
    public:
        static constexpr int Index = Contents::Design;

        // The extra ingredients of the linking recipe: a button makes a design a circuit button, a
        // switch turns a pair of designs into a circuit switch, a wire makes a cycle of designs
        // switch together with the connected design cells of the same kind.
        static int ButtonIngredientIndex();
        static int SwitchIngredientIndex();
        static int WireIngredientIndex();

        // Shown when a design recipe or painting finds the world's design slots full.
        static constexpr const char* DesignLimitTitle = "No Room for Designs";
        static constexpr const char* DesignLimitMessage =
            "This world holds as many designs as it can. Break or drop design blocks you no longer need, then "
            "try again.";
        static constexpr const char* DesignLimitButton = "OK";
        static constexpr const char* DesignRecipeDescription =
            "Designs linked in the order they lie in the grid, each switching to the next.";
        // The name of a design cell whose design is gone, and of a design without a main block.
        static constexpr const char* GenericDesignName = "Design";

        static constexpr int GetRotation(int data) { return data & 3; }
        static constexpr int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static constexpr int GetDesignIndex(int data) { return (data >> 2) & 0x3FF; }
        static constexpr int GetShadowLevel(int data) { return (data >> 12) & 3; }
        static constexpr bool GetLightFlag(int data) { return ((data >> 14) & 1) != 0; }
        // The names the design subsystem and the capture use for the same two bits.
        static constexpr int GetHeightCoverage(int data) { return GetShadowLevel(data); }
        static constexpr bool GetHasEffects(int data) { return GetLightFlag(data); }
        // The data with the design's slot, shadow level and light flag replaced; the rotation and the
        // unused bits 15-17 kept.
        static constexpr int SetDesignData(int data, int designIndex, int shadowLevel, bool lightFlag)
        {
            return (data & ~0x7FFC) | ((designIndex & 0x3FF) << 2) | ((shadowLevel & 3) << 12) |
                   (lightFlag ? 1 << 14 : 0);
        }
        // The design of the value's slot; null without a subsystem or when the slot is empty.
        static std::shared_ptr<VoxelDesign> GetDesign(const VoxelDesignSubsystem* designs, int value);
        // The design slots of a world, by its terrain; null without a terrain or without slots. The
        // terrain worker asks it while it meshes, so the table is read and changed under a lock.
        static VoxelDesignSubsystem* DesignsOf(const TerrainSubsystem* terrain);
        // Registers the slots of a world's terrain; null removes the terrain's entry.
        static void SetDesignsOf(const TerrainSubsystem* terrain, VoxelDesignSubsystem* designs);

        // Per rotation: the world face that shows each design face, and the design face that each world
        // face shows.
        static constexpr std::array<std::array<int, 6>, 4> FaceMaps{{
            {0, 1, 2, 3, 4, 5},
            {1, 2, 3, 0, 4, 5},
            {2, 3, 0, 1, 4, 5},
            {3, 0, 1, 2, 4, 5},
        }};
        static constexpr std::array<std::array<int, 6>, 4> InverseFaceMaps{{
            {0, 1, 2, 3, 4, 5},
            {3, 0, 1, 2, 4, 5},
            {2, 3, 0, 1, 4, 5},
            {1, 2, 3, 0, 4, 5},
        }};
        // The quarter turns about the vertical axis through the cell centre.
        std::array<Engine::Matrix, 4> RotationMatrices{};

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        int GetShadowStrength(int value) const override;
        int GetEmittedLight(int value) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;
        std::string GetSoundMaterialName(TerrainSubsystem* terrain, int value) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::span<const Engine::BoundingBox> GetInteractionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        float GetIconViewScale(int value, const BlockDrawContext* context) const override;
        std::shared_ptr<CraftingRecipe> MatchOwnRecipe(TerrainSubsystem* terrain, std::span<const std::string> ingredients,
                                                       float heatLevel, float playerLevel) const override;

        // Designs carry their own colours: a design value has none of its own.
        std::optional<int> GetPaintColor(int value) const override;
        // Repaints every design of the value's chain into new designs; the value unchanged when the
        // design is gone or the slots are full.
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> color) const override;

        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;

        // Tells the player that the world's design slots are full.
        static void ShowDesignLimitMessage();
        // Shows that message box; unset: the dialog manager shows it over the screen.
        static inline std::function<void(const std::shared_ptr<MessageDialog>&)> DesignLimitPresenter;
    };
} // namespace Game
