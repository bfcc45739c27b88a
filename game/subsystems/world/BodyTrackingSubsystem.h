#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Point2.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;

    // A body found along a ray: the ray (start and unit direction) and the distance to the body's box.
    struct BodyRaycastResult
    {
        Engine::Ray3 Ray;
        BodyComponent* Body = nullptr;
        float Distance = 0.0f;

        Engine::Vector3 HitPoint() const { return Ray.Position + Ray.Direction * Distance; }
    };

    // Keeps every body of the world in a coarse grid of 8 x 8 columns, so that bodies near a point, in
    // an area or along a ray are found without visiting them all. Bodies are followed through their
    // position events and checked once more in every update.
    class BodyTrackingSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        BodyTrackingSubsystem();
        ~BodyTrackingSubsystem() override;

        static Engine::Point2 GridCell(const Engine::Vector3& position);

        // The tracked bodies in the order they came.
        std::vector<BodyComponent*> Bodies() const;
        // Whether the body is tracked: false once its entity has left the world.
        bool IsTracked(const BodyComponent* body) const { return bodyCells.contains(const_cast<BodyComponent*>(body)); }
        // Counts the bodies that have left; a change tells holders of body lists to drop the gone ones.
        std::uint64_t RemovalCount() const { return removalCount; }
        // Appends the bodies of every grid cell the square around the point reaches; no distance test.
        void FindBodiesAroundPoint(const Engine::Vector2& point, float radius, std::vector<BodyComponent*>& result) const;
        // Calls visit with each of the bodies FindBodiesAroundPoint would append, in the same order,
        // without copying them; visit must not add, move or remove bodies.
        template <typename Visit>
        void VisitBodiesAroundPoint(const Engine::Vector2& point, float radius, Visit&& visit) const
        {
            VisitCellListsAroundPoint(point, radius,
                                      [&](const std::vector<BodyComponent*>& list)
                                      {
                                          for (BodyComponent* body : list)
                                              visit(body);
                                      });
        }
        // Appends the bodies of the grid cells the corners span, widened by one grid cell all round.
        void FindBodiesInArea(const Engine::Vector2& corner1, const Engine::Vector2& corner2,
                              std::vector<BodyComponent*>& result) const;
        // The nearest body whose box (inflated when inflate > 0) the segment enters and the predicate
        // accepts; the first candidate wins ties.
        std::optional<BodyRaycastResult> Raycast(const Engine::Vector3& start, const Engine::Vector3& end, float inflate,
                                                 const std::function<bool(BodyComponent&, float)>& predicate);

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;
        void Dispose() override;

    private:
        // The grid cells the square around the point reaches: min and max corners, inclusive.
        static std::pair<Engine::Point2, Engine::Point2> GridCellsAroundPoint(const Engine::Vector2& point, float radius);
        // Calls visit with the body list of every grid cell that holds one within the square around
        // the point, column by column.
        template <typename Visit>
        void VisitCellListsAroundPoint(const Engine::Vector2& point, float radius, Visit&& visit) const
        {
            auto [min, max] = GridCellsAroundPoint(point, radius);
            for (int x = min.X; x <= max.X; ++x)
                for (int z = min.Y; z <= max.Y; ++z)
                    if (const std::vector<BodyComponent*>* list = grid.Find(Engine::Point2(x, z)))
                        visit(*list);
        }

        struct Tracked
        {
            Engine::Point2 Cell;
            std::uint64_t Token = 0;
        };
        // The bodies of each grid cell that ever held one, found by the cell's coordinates in an
        // open-addressed table of a power-of-two size: nearby-body queries ask for a few cells of
        // it for every body in every update.
        class CellLists
        {
        public:
            // The cell's list, or null when no body was ever in it.
            const std::vector<BodyComponent*>* Find(Engine::Point2 cell) const;
            // The cell's list, empty and added when the cell had none.
            std::vector<BodyComponent*>& Get(Engine::Point2 cell);
            void Clear();

        private:
            struct Slot
            {
                Engine::Point2 Cell;
                int List = -1;
            };
            static std::uint32_t Hash(Engine::Point2 cell);
            void Place(Engine::Point2 cell, int list);

            std::vector<Slot> slots;
            // The cells in the order they came, and their lists.
            std::vector<Engine::Point2> cells;
            std::vector<std::vector<BodyComponent*>> lists;
        };

        void AddBody(BodyComponent& body);
        void RemoveBody(BodyComponent& body);
        void UpdateBody(BodyComponent& body, Tracked& tracked);

        std::vector<BodyComponent*> raycastCandidates;
        std::uint64_t removalCount = 0;
        std::unordered_map<BodyComponent*, Tracked> bodyCells;
        // The tracked bodies in the order they came, with their records in bodyCells: walked in this
        // order, the bodies' grid lists and every sum over them come out the same in every run,
        // wherever the bodies lie in memory.
        std::vector<std::pair<BodyComponent*, Tracked*>> bodiesInOrder;
        CellLists grid;
    };
} // namespace Game
