#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Point3.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    // One block of a moving set: its cell value at an integer offset from the set's position.
    struct MovingBlock
    {
        Engine::Point3 Offset;
        int Value = 0;
    };

    // A group of blocks lifted out of the terrain that moves as one. For now what bodies and rays see
    // of it: where it is, how fast it goes and which blocks it holds; moving it towards its target,
    // drawing and saving come with the moving block sets themselves.
    class MovingBlockSet
    {
    public:
        std::string Id;
        std::any Tag;
        Engine::Vector3 Position;
        Engine::Vector3 TargetPosition;
        Engine::Vector3 CurrentVelocity;

        const std::vector<MovingBlock>& Blocks() const { return blocks; }
        // Replaces the block at the offset; value 0 removes it.
        void SetBlock(const Engine::Point3& offset, int value);
        // The box of the block offsets around the position; snapped outwards to whole cells on demand.
        Engine::BoundingBox GetBox(bool snapToCells) const;
        void Stop() { stopped = true; }
        bool IsStopped() const { return stopped; }

    private:
        friend class MovingBlocksSubsystem;
        void UpdateBox();

        std::vector<MovingBlock> blocks;
        Engine::Point3 boxMin;
        Engine::Point3 boxSize;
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

    // The world's sets of moving blocks and the queries against them.
    class MovingBlocksSubsystem : public Entities::Subsystem
    {
    public:
        MovingBlocksSubsystem();
        ~MovingBlocksSubsystem() override;

        MovingBlockSet* AddMovingBlockSet(const Engine::Vector3& position, const Engine::Vector3& targetPosition,
                                          const std::vector<MovingBlock>& blocks, const std::string& id,
                                          const std::any& tag);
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
        std::vector<std::unique_ptr<MovingBlockSet>> sets;
        std::vector<std::unique_ptr<MovingBlockSet>> removed;
        mutable std::vector<MovingBlockSet*> queryList;
    };
} // namespace Game
