#include "game/subsystems/world/BodyTrackingSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"

namespace Game
{
    namespace
    {
        constexpr float GridSize = 8.0f;

        int GridIndex(float x) { return static_cast<int>(std::floor(x / GridSize)); }
    } // namespace

    BodyTrackingSubsystem::BodyTrackingSubsystem() = default;
    // Bodies may be gone by now: the subscriptions end in Dispose or with the entities' removal.
    BodyTrackingSubsystem::~BodyTrackingSubsystem() = default;

    Engine::Point2 BodyTrackingSubsystem::GridCell(const Engine::Vector3& position)
    {
        return Engine::Point2(GridIndex(position.X), GridIndex(position.Z));
    }

    std::vector<BodyComponent*> BodyTrackingSubsystem::Bodies() const
    {
        std::vector<BodyComponent*> result;
        result.reserve(bodyCells.size());
        for (const auto& [body, tracked] : bodyCells)
            result.push_back(body);
        return result;
    }

    void BodyTrackingSubsystem::FindBodiesAroundPoint(const Engine::Vector2& point, float radius,
                                                      std::vector<BodyComponent*>& result) const
    {
        int x0 = GridIndex(point.X - radius), x1 = GridIndex(point.X + radius);
        int z0 = GridIndex(point.Y - radius), z1 = GridIndex(point.Y + radius);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                if (auto it = grid.find(Engine::Point2(x, z)); it != grid.end())
                    result.insert(result.end(), it->second.begin(), it->second.end());
    }

    void BodyTrackingSubsystem::FindBodiesInArea(const Engine::Vector2& corner1, const Engine::Vector2& corner2,
                                                 std::vector<BodyComponent*>& result) const
    {
        int ax = GridIndex(corner1.X), bx = GridIndex(corner2.X);
        int az = GridIndex(corner1.Y), bz = GridIndex(corner2.Y);
        for (int x = std::min(ax, bx) - 1; x <= std::max(ax, bx) + 1; ++x)
            for (int z = std::min(az, bz) - 1; z <= std::max(az, bz) + 1; ++z)
                if (auto it = grid.find(Engine::Point2(x, z)); it != grid.end())
                    result.insert(result.end(), it->second.begin(), it->second.end());
    }

    std::optional<BodyRaycastResult> BodyTrackingSubsystem::Raycast(
        const Engine::Vector3& start, const Engine::Vector3& end, float inflate,
        const std::function<bool(BodyComponent&, float)>& predicate)
    {
        float length = Engine::Vector3::Distance(start, end);
        Engine::Ray3 ray(start, length > 0.0f ? (end - start) / length : Engine::Vector3());
        raycastCandidates.clear();
        FindBodiesInArea(Engine::Vector2(start.X, start.Z), Engine::Vector2(end.X, end.Z), raycastCandidates);
        float bestDistance = std::numeric_limits<float>::max();
        BodyComponent* bestBody = nullptr;
        for (BodyComponent* body : raycastCandidates)
        {
            Engine::BoundingBox box = body->BoundingBox();
            if (inflate > 0.0f)
                box = Engine::BoundingBox(box.Min - Engine::Vector3(inflate), box.Max + Engine::Vector3(inflate));
            std::optional<float> d = ray.Intersection(box);
            if (d && *d <= length && *d < bestDistance && (!predicate || predicate(*body, *d)))
            {
                bestDistance = *d;
                bestBody = body;
            }
        }
        if (!bestBody)
            return std::nullopt;
        return BodyRaycastResult{ray, bestBody, bestDistance};
    }

    void BodyTrackingSubsystem::Update(float)
    {
        for (auto& [body, tracked] : bodyCells)
            UpdateBody(*body);
    }

    void BodyTrackingSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        for (BodyComponent* body : entity.FindComponents<BodyComponent>())
            AddBody(*body);
    }

    void BodyTrackingSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        for (BodyComponent* body : entity.FindComponents<BodyComponent>())
            RemoveBody(*body);
    }

    void BodyTrackingSubsystem::Dispose()
    {
        for (auto& [body, tracked] : bodyCells)
            body->PositionChanged.Remove(tracked.Token);
        bodyCells.clear();
        grid.clear();
    }

    void BodyTrackingSubsystem::AddBody(BodyComponent& body)
    {
        if (bodyCells.contains(&body))
            return;
        Engine::Point2 cell = GridCell(body.Position());
        grid[cell].push_back(&body);
        BodyComponent* pointer = &body;
        std::uint64_t token = body.PositionChanged.Add([this, pointer](FrameComponent&) { UpdateBody(*pointer); });
        bodyCells.emplace(&body, Tracked{cell, token});
    }

    void BodyTrackingSubsystem::RemoveBody(BodyComponent& body)
    {
        auto it = bodyCells.find(&body);
        if (it == bodyCells.end())
            return;
        auto& list = grid[it->second.Cell];
        list.erase(std::find(list.begin(), list.end(), &body));
        body.PositionChanged.Remove(it->second.Token);
        bodyCells.erase(it);
        ++removalCount;
    }

    void BodyTrackingSubsystem::UpdateBody(BodyComponent& body)
    {
        auto it = bodyCells.find(&body);
        if (it == bodyCells.end())
            return;
        Engine::Point2 cell = GridCell(body.Position());
        if (cell == it->second.Cell)
            return;
        auto& oldList = grid[it->second.Cell];
        oldList.erase(std::find(oldList.begin(), oldList.end(), &body));
        grid[cell].push_back(&body);
        it->second.Cell = cell;
    }
} // namespace Game
