#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/platform/GrowableList.h"
#include "engine/math/Point3.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/core/Event.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"
#include "game/terrain/TerrainVertex.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class Shader;
}

namespace Game
{
    class Camera;
    class GameClockSubsystem;
    class SkySubsystem;
    class Terrain;
    class TerrainGeometry;
    class TerrainMesher;
    class TerrainSubsystem;

    // One block of a moving set: its cell value at an integer offset from the set's position.
    struct MovingBlock
    {
        Engine::Point3 Offset;
        int Value = 0;
    };

    // A group of blocks lifted out of the terrain that moves as one, from where it started towards its
    // target, with a speed that grows by its acceleration and shrinks by its drag, eased out of its
    // start and into its target over the distances of its smoothness (X and Y; 0 = none). It is
    // drawn from a mesh of its blocks, lit by the world around it, built again whenever the set
    // enters another cell.
    class MovingBlockSet
    {
    public:
        MovingBlockSet();
        ~MovingBlockSet();

        std::string Id;
        std::any Tag;
        Engine::Vector3 Position;
        Engine::Vector3 TargetPosition;
        Engine::Vector3 CurrentVelocity;
        Engine::Vector3 StartPosition;
        float Speed = 0.0f;
        float Acceleration = 0.0f;
        // The fraction of the speed lost per second.
        float Drag = 0.0f;
        Engine::Vector2 Smoothness;

        const std::vector<MovingBlock>& Blocks() const { return blocks; }
        // Replaces the block at the offset; value 0 removes it.
        void SetBlock(const Engine::Point3& offset, int value);
        // The box of the block offsets around the position; snapped outwards to whole cells on demand.
        Engine::BoundingBox GetBox(bool snapToCells) const;
        void Stop() { stopped = true; }
        bool IsStopped() const { return stopped; }

        // The mesh of the blocks: in the cell below, at the offset from the position.
        const TerrainGeometry& Geometry() const { return *geometry; }
        // The cell the mesh was last built for; all components the largest int until it is built.
        const Engine::Point3& GeometryCell() const { return geometryCell; }
        const Engine::Vector3& GeometryOffset() const { return geometryOffset; }
        // Frames a removed set is still drawn for.
        int RemovalCountdown() const { return removalCountdown; }

    private:
        friend class MovingBlocksSubsystem;
        void UpdateBox();

        std::vector<MovingBlock> blocks;
        std::unique_ptr<TerrainGeometry> geometry;
        Engine::Point3 boxMin;
        Engine::Point3 boxSize;
        Engine::Vector3 geometryOffset;
        Engine::Point3 geometryCell;
        int removalCountdown = 0;
        bool stopped = false;
    };

    // A set hit by a ray: the ray (start and unit direction) and the distance to the set's box.
    struct MovingBlocksRaycastResult
    {
        Engine::Ray3 Ray;
        MovingBlockSet* Set = nullptr;
        float Distance = 0.0f;

        Engine::Vector3 HitPoint() const { return Ray.Position + Ray.Direction * Distance; }
    };

    // The world's sets of moving blocks: moves them every frame, tells their owners when a set meets
    // a non-empty cell and when it stops or arrives, answers box and ray queries, saves them with
    // the world and draws them like terrain, in one draw call. The owners stop, put back and remove
    // their sets; a removed set is still drawn for a few frames, until the terrain has its blocks
    // back on screen.
    class MovingBlocksSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        MovingBlocksSubsystem();
        ~MovingBlocksSubsystem() override;

        // A frame's sets stop growing its arrays once they hold this many vertices.
        static constexpr int MaxFrameVertices = 20000;
        // The most vertices one frame's 16-bit indices reach.
        static constexpr int MaxIndexedVertices = 65536;
        // Frames a removed set is still drawn for.
        static constexpr int RemovalFrames = 4;
        // The largest set drawn, across (X and Z); the scratch terrain its mesh is built in is two
        // chunks wide.
        static constexpr int MaxDrawnSize = 30;

        // Finds the clock, the terrain and the sky (required), loads the terrain's cut-out shader
        // and takes back the saved sets.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        std::span<const int> DrawOrders() const override;
        // Every visible set's mesh moved to where the set is now, in one draw with the terrain's
        // cut-out shader; then the removed sets of the last frames.
        void Draw(Camera& camera, int drawOrder) override;
        // Builds the set's mesh again when it entered another cell or its blocks changed.
        void GenerateGeometry(MovingBlockSet& set);
        // Appends the set's mesh, at its position, to the frame's arrays when the camera sees it,
        // while they hold at most MaxFrameVertices and the set's vertices stay within 16-bit indices.
        void AddSetGeometry(Camera& camera, MovingBlockSet& set);
        const Engine::GrowableList<TerrainVertex>& FrameVertices() const { return vertices; }
        const Engine::GrowableList<std::uint16_t>& FrameIndices() const { return indices; }
        const std::vector<std::unique_ptr<MovingBlockSet>>& RemovedSets() const { return removed; }
        // How many times a set's mesh was built, over the subsystem's life.
        int GeometryBuildCount() const { return geometryBuildCount; }

        // With testCollision, the set meets the cells of its box at once: when a handler of
        // CollidedWithTerrain stops it, it is not added and the result is null.
        MovingBlockSet* AddMovingBlockSet(const Engine::Vector3& position, const Engine::Vector3& targetPosition,
                                          float speed, float acceleration, float drag,
                                          const Engine::Vector2& smoothness, const std::vector<MovingBlock>& blocks,
                                          const std::string& id, const std::any& tag, bool testCollision);
        // A set that stands still until its owner moves it.
        MovingBlockSet* AddMovingBlockSet(const Engine::Vector3& position, const Engine::Vector3& targetPosition,
                                          const std::vector<MovingBlock>& blocks, const std::string& id,
                                          const std::any& tag);
        // The first set with the id.
        MovingBlockSet* FindMovingBlockSet(const std::string& id) const;
        // The first set with the id and an equal tag: both empty, or names, cells, numbers or positions
        // of equal value (tags of other kinds never match).
        MovingBlockSet* FindMovingBlockSet(const std::string& id, const std::any& tag) const;

        // Moves every set over a ready chunk by the clock's step (never more than 0.95 cell a frame),
        // raises the collisions and then the stops.
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // A set met a non-empty cell (the set and the cell); a handler may stop the set.
        Engine::Event<MovingBlockSet&, const Engine::Point3&> CollidedWithTerrain;
        // A set stopped or reached its target this frame; raised every frame until its owner removes it.
        Engine::Event<MovingBlockSet&> Stopped;
        // An invalid-cast error for a set of another subsystem; a set removed already is ignored.
        void RemoveMovingBlockSet(MovingBlockSet* set);
        const std::vector<std::unique_ptr<MovingBlockSet>>& MovingBlockSets() const { return sets; }

        // Appends, in list order, the sets whose box overlaps the box (touching is no overlap).
        void FindMovingBlockSets(const Engine::BoundingBox& box, bool snapToCells,
                                 std::vector<MovingBlockSet*>& result) const;
        // The nearest set whose box the segment enters; the first in list order wins ties.
        std::optional<MovingBlocksRaycastResult> Raycast(const Engine::Vector3& start, const Engine::Vector3& end,
                                                         bool snapToCells) const;

    private:
        void TestTerrainCollision(MovingBlockSet& set);
        void TestSetCollision(MovingBlockSet& set);

        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        std::shared_ptr<Engine::Shader> shader;
        std::unique_ptr<Game::Terrain> scratchTerrain;
        std::unique_ptr<TerrainMesher> scratchMesher;
        Engine::GrowableList<TerrainVertex> vertices;
        Engine::GrowableList<std::uint16_t> indices;
        // The scratch cells the last mesh filled, cleared before the next.
        Engine::Point3 scratchMin;
        Engine::Point3 scratchMax{-1, -1, -1};
        int geometryBuildCount = 0;
        bool updating = false;
        std::vector<std::unique_ptr<MovingBlockSet>> sets;
        std::vector<MovingBlockSet*> stopped;
        std::vector<std::unique_ptr<MovingBlockSet>> removed;
        mutable std::vector<MovingBlockSet*> queryList;
    };
} // namespace Game
