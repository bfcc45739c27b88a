/*
 * Files bodies by horizontal position in a grid of square cells, so that area, radius and ray
 * queries visit a few cells instead of the whole set. Adding an entity files its bodies and
 * subscribes to their position events; those events and Update both lead to UpdateBody, which
 * moves a body to another list when its cell changes. The grid, bodyCells and bodiesInOrder
 * describe the same bodies and have to change together. The area and radius queries give
 * candidates by cell, which Raycast then narrows by bounding box.
 */
#include "game/subsystems/world/BodyTrackingSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    namespace
    {
        constexpr float GridSize = 8.0f;

        int GridIndex(float x)
        {
            return Terrain::ToCell(x / GridSize);
        }
    } // namespace

    // The lowest and highest cell of the square around the point; the point's Y carries the
    // world's z.
    std::pair<Engine::Point2, Engine::Point2> BodyTrackingSubsystem::GridCellsAroundPoint(const Engine::Vector2& point,
                                                                                        float radius)
    {
        return {Engine::Point2(GridIndex(point.X - radius), GridIndex(point.Y - radius)),
                Engine::Point2(GridIndex(point.X + radius), GridIndex(point.Y + radius))};
    }

    // The unsigned casts make negative coordinates wrap in a defined way. The shift folds high
    // bits into the low ones, because the mask in Find and Place keeps only the low ones: six of
    // them for 64 slots.
    std::uint32_t BodyTrackingSubsystem::CellLists::Hash(Engine::Point2 cell)
    {
        std::uint32_t h =
            static_cast<std::uint32_t>(cell.X) * 0x9E3779B1u ^ static_cast<std::uint32_t>(cell.Y) * 0x85EBCA77u;
        return h ^ (h >> 15);
    }

    // Linear probing that ends at the cell or at the first free slot. It needs a slot count that
    // is a power of two and at least one free slot, both of which Get maintains.
    const std::vector<BodyComponent*>* BodyTrackingSubsystem::CellLists::Find(Engine::Point2 cell) const
    {
        if (slots.empty())
            return nullptr;
        const std::uint32_t mask = static_cast<std::uint32_t>(slots.size()) - 1u;
        for (std::uint32_t i = Hash(cell) & mask;; i = (i + 1u) & mask)
        {
            const Slot& slot = slots[i];
            if (slot.List < 0)
                return nullptr;
            if (slot.Cell == cell)
                return &lists[static_cast<std::size_t>(slot.List)];
        }
    }

    // The caller makes sure that the cell is not yet in the table and that a slot is free; neither
    // is checked here.
    void BodyTrackingSubsystem::CellLists::Place(Engine::Point2 cell, int list)
    {
        const std::uint32_t mask = static_cast<std::uint32_t>(slots.size()) - 1u;
        std::uint32_t i = Hash(cell) & mask;
        while (slots[i].List >= 0)
            i = (i + 1u) & mask;
        slots[i] = Slot{cell, list};
    }

    // Finds the cell's list or appends an empty one. Use the reference only until the next Get,
    // which may grow the lists.
    std::vector<BodyComponent*>& BodyTrackingSubsystem::CellLists::Get(Engine::Point2 cell)
    {
        if (const std::vector<BodyComponent*>* list = Find(cell))
            return const_cast<std::vector<BodyComponent*>&>(*list);
        // At most half the slots in use, so that probes stay short.
        if (2 * (lists.size() + 1) > slots.size())
        {
            // The first cell gives 64 slots; the 33rd needs 66 and doubles them to 128. Assigning
            // wipes the table, so each list is placed again under its unchanged index.
            slots.assign(std::max<std::size_t>(64, 2 * slots.size()), Slot{});
            for (std::size_t k = 0; k < lists.size(); ++k)
                Place(cells[k], static_cast<int>(k));
        }
        cells.push_back(cell);
        lists.emplace_back();
        Place(cell, static_cast<int>(lists.size()) - 1);
        return lists.back();
    }

    void BodyTrackingSubsystem::CellLists::Clear()
    {
        slots.clear();
        cells.clear();
        lists.clear();
    }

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
        result.reserve(bodiesInOrder.size());
        for (const auto& [body, tracked] : bodiesInOrder)
            result.push_back(body);
        return result;
    }

    // Appends to the result without clearing it, and may include bodies beyond the radius.
    void BodyTrackingSubsystem::FindBodiesAroundPoint(const Engine::Vector2& point, float radius,
                                                      std::vector<BodyComponent*>& result) const
    {
        VisitCellListsAroundPoint(point, radius, [&](const std::vector<BodyComponent*>& list)
                                  { result.insert(result.end(), list.begin(), list.end()); });
    }

    // The corners may come in any order. A body is filed only under the cell of its position
    // though its box can reach into a neighbour, hence the margin of one cell: indices 2 and 0
    // visit -1 to 3.
    void BodyTrackingSubsystem::FindBodiesInArea(const Engine::Vector2& corner1, const Engine::Vector2& corner2,
                                                 std::vector<BodyComponent*>& result) const
    {
        int ax = GridIndex(corner1.X), bx = GridIndex(corner2.X);
        int az = GridIndex(corner1.Y), bz = GridIndex(corner2.Y);
        for (int x = std::min(ax, bx) - 1; x <= std::max(ax, bx) + 1; ++x)
            for (int z = std::min(az, bz) - 1; z <= std::max(az, bz) + 1; ++z)
                if (const std::vector<BodyComponent*>* list = grid.Find(Engine::Point2(x, z)))
                    result.insert(result.end(), list->begin(), list->end());
    }

    // Finds the nearest accepted hit. The predicate runs last, only for a hit within the segment
    // and nearer than the best so far, so it may accept bodies that a later candidate replaces.
    std::optional<BodyRaycastResult> BodyTrackingSubsystem::Raycast(
        const Engine::Vector3& start, const Engine::Vector3& end, float inflate,
        const std::function<bool(BodyComponent&, float)>& predicate)
    {
        float length = Engine::Vector3::Distance(start, end);
        // A unit direction makes hit distances comparable with the length; equal end points get a
        // zero direction instead of a division by zero.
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
        for (auto& [body, tracked] : bodiesInOrder)
            UpdateBody(*body, *tracked);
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
        // The tokens lie in bodyCells, so unsubscribing comes before the clearing.
        for (auto& [body, tracked] : bodiesInOrder)
            body->PositionChanged.Remove(tracked->Token);
        bodiesInOrder.clear();
        bodyCells.clear();
        grid.Clear();
    }

    void BodyTrackingSubsystem::AddBody(BodyComponent& body)
    {
        // A second add would file the body twice and subscribe it twice.
        if (bodyCells.contains(&body))
            return;
        Engine::Point2 cell = GridCell(body.Position());
        grid.Get(cell).push_back(&body);
        BodyComponent* pointer = &body;
        // Looked up again at every move: a body whose entity left while the event was raised is gone.
        std::uint64_t token = body.PositionChanged.Add(
            [this, pointer](FrameComponent&)
            {
                if (auto it = bodyCells.find(pointer); it != bodyCells.end())
                    UpdateBody(*pointer, it->second);
            });
        // The map's records stay where they are while it grows.
        Tracked& tracked = bodyCells.emplace(&body, Tracked{cell, token}).first->second;
        bodiesInOrder.emplace_back(&body, &tracked);
    }

    void BodyTrackingSubsystem::RemoveBody(BodyComponent& body)
    {
        auto it = bodyCells.find(&body);
        if (it == bodyCells.end())
            return;
        // Uses the recorded cell, not the current position, since the body is listed where it was
        // last filed.
        auto& list = grid.Get(it->second.Cell);
        list.erase(std::find(list.begin(), list.end(), &body));
        body.PositionChanged.Remove(it->second.Token);
        bodiesInOrder.erase(std::find_if(bodiesInOrder.begin(), bodiesInOrder.end(),
                                         [&](const auto& entry) { return entry.first == &body; }));
        // Erased last, because the steps above still read the record and bodiesInOrder points to
        // it.
        bodyCells.erase(it);
        ++removalCount;
    }

    void BodyTrackingSubsystem::UpdateBody(BodyComponent& body, Tracked& tracked)
    {
        Engine::Point2 cell = GridCell(body.Position());
        if (cell == tracked.Cell)
            return;
        // The old list is finished with before the next Get, which may append a list and move the
        // others.
        auto& oldList = grid.Get(tracked.Cell);
        oldList.erase(std::find(oldList.begin(), oldList.end(), &body));
        grid.Get(cell).push_back(&body);
        tracked.Cell = cell;
    }
} // namespace Game
