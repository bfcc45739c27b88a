#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Box.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    class BlockMesh;
    class DesignSet;
    class TerrainSubsystem;

    // The merged quads of a design, per face direction j (0..5): quads that face the opposite of
    // face j, for ordinary cells and for cells of the cut-out class. Null where a direction has none.
    class DesignGeometry
    {
    public:
        DesignGeometry();
        ~DesignGeometry();
        DesignGeometry(const DesignGeometry&) = delete;
        DesignGeometry& operator=(const DesignGeometry&) = delete;

        std::array<std::unique_ptr<BlockMesh>, 6> OpaqueMeshes;
        std::array<std::unique_ptr<BlockMesh>, 6> CutoutMeshes;
    };

    // A player's small object: a cube of n x n x n cell values (n 2..16), shown in the world as one
    // design block. Cell (x, y, z) is Values[x + n y + n^2 z] and spans x/n..(x+1)/n of the block on
    // each axis. Everything derived from the cells (hash, box, masks, meshes, boxes) is cached until
    // the cells change. A design is always held by shared pointers; Next is weak, so that chains
    // that loop back to their start free themselves.
    //
    // A registered design is not changed; the terrain worker meshes it while the main thread draws
    // or asks it, so its derived data is built once under its own lock.
    class VoxelDesign : public std::enable_shared_from_this<VoxelDesign>
    {
    public:
        // InteractionMode: nothing; a use switches to Next; two circuit element kinds; a use switches
        // this block and the connected blocks whose designs have this mode too.
        static constexpr int InteractionNone = 0;
        static constexpr int InteractionSwitch = 1;
        static constexpr int InteractionCircuitA = 2;
        static constexpr int InteractionCircuitB = 3;
        static constexpr int InteractionConnectedSwitch = 4;
        static constexpr int MaxNameLength = 20;

        explicit VoxelDesign(TerrainSubsystem* terrain);
        // Reads a saved design; the slot and terrain are given, Next stays unresolved (NextIndex).
        VoxelDesign(int index, TerrainSubsystem* terrain, const Entities::ValueTree& tree);
        ~VoxelDesign();
        VoxelDesign(const VoxelDesign&) = delete;
        VoxelDesign& operator=(const VoxelDesign&) = delete;

        const std::string& Name() const { return name; }
        // Letters, digits and inner spaces only (ASCII); cut to 20 characters. Invalid-operation error
        // otherwise, with the name unchanged.
        void Name(const std::string& value);
        std::shared_ptr<VoxelDesign> Next() const { return next.lock(); }
        void Next(const std::shared_ptr<VoxelDesign>& value);
        int InteractionMode() const { return interactionMode; }
        void InteractionMode(int value);
        int Resolution() const { return resolution; }
        std::span<const int> Values() const { return values; }
        // Index-out-of-range error outside 0..n^3-1.
        int GetValue(int i) const;

        Game::DesignSet* DesignSet = nullptr;
        TerrainSubsystem* Terrain = nullptr;
        // The slot in the design subsystem, -1 while not registered.
        int Index = -1;
        bool IsMarked = false;
        // Design blocks of this design in the terrain, kept by the subsystem.
        int UseCount = 0;
        // Next's slot as saved, for linking chains after a load.
        int NextIndex = -1;

        // Argument error unless n is 2..16 and there are n^3 values; the values are copied.
        void SetValues(int n, std::span<const int> values);
        // Grows or cuts on the high sides.
        void Resize(int n);
        // Cells moved outside the cube are lost.
        void Shift(const Engine::Point3& offset);
        // Quarter turns about axis 0 (x), 1 (y) or another (z), through the cube's centre.
        void Rotate(int axis, int steps);
        // Mirrors across the plane through the centre: axis 0 flips z, any other flips x.
        void Mirror(int axis);
        // Paints every cell whose block can be painted; none removes the paint.
        void Paint(std::optional<int> color);

        int GetHash() const;
        // Same cells, resolution, interaction mode and name; Next, Index, UseCount and set ignored.
        bool Equals(const VoxelDesign& other) const;
        bool ChainEquals(const VoxelDesign& other) const;
        // The tightest box around the non-empty cells.
        Engine::Box GetBox() const;
        // 0..3: how much of the block's footprint the design covers and how high.
        int GetHeightCoverage() const;
        bool HasEffectBoxes() const;
        // The value most often on top of a column seen from above; the first found wins ties.
        int GetMainValue() const;
        int GetOpaqueFaceMask() const;
        int GetTransparentFaceMask() const;
        std::string GetDescription() const;
        // The name shown for a design without one: its main block's name followed by "Design", or
        // "Design" alone for a design with no main block.
        std::string DefaultName() const;
        const DesignGeometry& GetGeometry() const;
        // Rotation 0..3 about the vertical axis through the cell's centre; index-out-of-range error
        // otherwise.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(int rotation) const;
        std::span<const Engine::BoundingBox> GetInteractionBoxes(int rotation) const;
        std::span<const Engine::BoundingBox> GetEffectBoxes(int rotation) const;

        // This design, then Next and so on, up to the end or the first design seen again.
        std::vector<std::shared_ptr<VoxelDesign>> GetChain();
        // Cells, name, Next and mode; not the slot, use count, set or caches.
        std::shared_ptr<VoxelDesign> Clone() const;
        // Copies of the whole chain linked like the originals, a loop back included.
        std::vector<std::shared_ptr<VoxelDesign>> CloneChain();
        static std::vector<std::vector<std::shared_ptr<VoxelDesign>>> GroupIntoChains(
            std::span<const std::shared_ptr<VoxelDesign>> designs);

        std::shared_ptr<Entities::ValueTree> Save() const;

        static Engine::Vector3 RotatePoint(int axis, int steps, Engine::Vector3 v);
        static Engine::Vector3 MirrorPoint(int axis, Engine::Vector3 v);
        // Empty, or glass-like (content 15): such cells let neighbouring faces show.
        static bool IsSeeThroughValue(int value) { return value == 0 || (value & 0x3FF) == Contents::Glass; }

        // The saved entries' keys.
        static constexpr const char* NameKey = "Name";
        static constexpr const char* UseCountKey = "UseCount";
        static constexpr const char* ResolutionKey = "Resolution";
        static constexpr const char* InteractionModeKey = "InteractionMode";
        static constexpr const char* NextIndexKey = "NextIndex";
        static constexpr const char* DataKey = "Data";

    private:
        void ClearCaches();
        void ComputeFaceMasks() const;
        void BuildGeometry() const;
        void BuildBoxes() const;
        void BuildEffectBoxes() const;
        std::vector<int> Transformed(Engine::Vector3 (*transform)(int, int, Engine::Vector3), int axis,
                                     int steps) const;

        std::string name;
        std::weak_ptr<VoxelDesign> next;
        std::vector<int> values;
        int resolution = 0;
        int interactionMode = 0;

        // Guards the caches below; recursive because some builds ask for others (the box).
        mutable std::recursive_mutex cacheMutex;
        mutable std::unique_ptr<DesignGeometry> geometry;
        mutable std::unique_ptr<std::array<std::vector<Engine::BoundingBox>, 4>> collisionBoxes;
        mutable std::unique_ptr<std::array<std::vector<Engine::BoundingBox>, 4>> interactionBoxes;
        mutable std::unique_ptr<std::array<std::vector<Engine::BoundingBox>, 4>> effectBoxes;
        mutable std::optional<int> cachedHash;
        mutable std::optional<Engine::Box> cachedBox;
        mutable std::optional<int> cachedHeightCoverage;
        mutable int mainValue = 0;
        mutable int opaqueFaceMask = -1;
        mutable int transparentFaceMask = -1;
    };
} // namespace Game
