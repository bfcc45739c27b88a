#include "game/view/MovingBlocksSubsystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace Game
{
    void MovingBlockSet::SetBlock(const Engine::Point3& offset, int value)
    {
        std::erase_if(blocks, [&](const MovingBlock& b) { return b.Offset == offset; });
        if (value != 0)
            blocks.push_back(MovingBlock{offset, value});
        UpdateBox();
    }

    Engine::BoundingBox MovingBlockSet::GetBox(bool snapToCells) const
    {
        Engine::Vector3 min = Position + Engine::Vector3(boxMin);
        Engine::Vector3 max = min + Engine::Vector3(boxSize);
        if (snapToCells)
        {
            min = Engine::Vector3::Floor(min);
            max = Engine::Vector3::Ceiling(max);
        }
        return Engine::BoundingBox(min, max);
    }

    void MovingBlockSet::UpdateBox()
    {
        if (blocks.empty())
        {
            boxMin = boxSize = Engine::Point3(0, 0, 0);
            return;
        }
        Engine::Point3 min(INT_MAX, INT_MAX, INT_MAX), max(INT_MIN, INT_MIN, INT_MIN);
        for (const MovingBlock& b : blocks)
        {
            min = Engine::Point3(std::min(min.X, b.Offset.X), std::min(min.Y, b.Offset.Y), std::min(min.Z, b.Offset.Z));
            max = Engine::Point3(std::max(max.X, b.Offset.X), std::max(max.Y, b.Offset.Y), std::max(max.Z, b.Offset.Z));
        }
        boxMin = min;
        boxSize = Engine::Point3(max.X - min.X + 1, max.Y - min.Y + 1, max.Z - min.Z + 1);
    }

    MovingBlocksSubsystem::MovingBlocksSubsystem() = default;
    MovingBlocksSubsystem::~MovingBlocksSubsystem() = default;

    MovingBlockSet* MovingBlocksSubsystem::AddMovingBlockSet(const Engine::Vector3& position,
                                                             const Engine::Vector3& targetPosition,
                                                             const std::vector<MovingBlock>& blocks,
                                                             const std::string& id, const std::any& tag)
    {
        auto set = std::make_unique<MovingBlockSet>();
        set->Position = position;
        set->TargetPosition = targetPosition;
        set->Id = id;
        set->Tag = tag;
        set->blocks = blocks;
        set->UpdateBox();
        sets.push_back(std::move(set));
        return sets.back().get();
    }

    void MovingBlocksSubsystem::RemoveMovingBlockSet(MovingBlockSet* set)
    {
        auto owned = [set](const std::unique_ptr<MovingBlockSet>& s) { return s.get() == set; };
        auto it = std::find_if(sets.begin(), sets.end(), owned);
        if (it == sets.end())
        {
            if (std::none_of(removed.begin(), removed.end(), owned))
                throw Engine::InvalidCastException("The moving block set does not belong to this world.");
            return;
        }
        removed.push_back(std::move(*it));
        sets.erase(it);
    }

    void MovingBlocksSubsystem::FindMovingBlockSets(const Engine::BoundingBox& box, bool snapToCells,
                                                    std::vector<MovingBlockSet*>& result) const
    {
        for (const auto& set : sets)
        {
            Engine::BoundingBox b = set->GetBox(snapToCells);
            if (b.Max.X > box.Min.X && b.Min.X < box.Max.X && b.Max.Y > box.Min.Y && b.Min.Y < box.Max.Y &&
                b.Max.Z > box.Min.Z && b.Min.Z < box.Max.Z)
                result.push_back(set.get());
        }
    }

    std::optional<MovingBlocksRaycastResult> MovingBlocksSubsystem::Raycast(const Engine::Vector3& start,
                                                                            const Engine::Vector3& end,
                                                                            bool snapToCells) const
    {
        Engine::Ray3 ray(start, Engine::Vector3::Normalize(end - start));
        queryList.clear();
        FindMovingBlockSets(Engine::BoundingBox(Engine::Vector3::Min(start, end), Engine::Vector3::Max(start, end)),
                            snapToCells, queryList);
        std::optional<MovingBlocksRaycastResult> best;
        for (MovingBlockSet* set : queryList)
            if (std::optional<float> d = ray.Intersection(set->GetBox(snapToCells)); d && (!best || *d < best->Distance))
                best = MovingBlocksRaycastResult{ray, set, *d};
        return best;
    }
} // namespace Game
