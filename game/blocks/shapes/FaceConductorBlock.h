#pragma once

#include <array>
#include <optional>

#include "engine/math/Color.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // Content 133: the wire. Thin conducting slabs lie against the sides of a cell, up to one per
    // side, so several wires share a cell and are placed and removed one at a time. Data bits 0..5
    // hold the faces that carry a slab (bit i: the slab lies against the side opposite face i, on the
    // block in direction -i, its surface facing i), bit 6 whether bits 7..10 hold a palette colour;
    // bits 11..17 are carried along. A painted wire joins only wires of its colour and unpainted ones.
    // The terrain draws the slabs as thin ridges through the mesher's wire emitter.
    class FaceConductorBlock final : public BlockType,
                                     public CircuitBlockInterface,
                                     public WireBlockInterface,
                                     public PaintableBlockInterface
    {
    public:
        static constexpr int Index = Contents::Wire;
        static const Engine::Color UnpaintedColour;

        FaceConductorBlock();

        // The item: a small flat piece of wire, textured from the wire's atlas strip.
        BlockMesh ItemMesh;
        // The slab of each face, and per face mask the six boxes (an empty box where no slab lies), so
        // that the index of a hit box is the face of the slab hit.
        std::array<Engine::BoundingBox, 6> FaceBoxes;
        std::array<std::array<Engine::BoundingBox, 6>, 64> BoxesByMask;

        // The face mask of a value of this content; 0 for other contents.
        static int GetFaceMask(int value);
        // Content 133 with the mask in data bits 0..5; light and the other data bits kept.
        static int SetFaceMask(int value, int mask);
        static bool HasFace(int value, int face) { return (GetFaceMask(value) & (1 << face)) != 0; }
        // The paint colour index held in data, if any.
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);

        // BlockType.
        void Initialize() override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // A new slab joins those of the cell beyond the face hit; none where that face already has
        // one, or where the cell is taken by a solid block of another kind.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        // Only the slab hit goes.
        BlockPlacement GetRemovalResult(TerrainSubsystem* terrain, MinerComponent* miner, int value, int toolValue,
                                        const TerrainRaycastHit& hit) const override;
        // One item, with the paint, for every slab the change takes away.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;

        // PaintableBlockInterface.
        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> color) const override;

        // CircuitBlockInterface: every slab is a connector both ways on all its sides; slabs make no
        // element of their own (the circuits gather them into wire domains).
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;

        // WireBlockInterface: slabs meeting at an edge of the cell conduct together; two facing slabs
        // only through a slab between them.
        int GetConnectedWireFaces(int value, int face) const override;
    };
} // namespace Game
