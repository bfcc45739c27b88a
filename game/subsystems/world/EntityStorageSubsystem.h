#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Point2.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class GameClockSubsystem;
    class GameViewsSubsystem;
    class PlayerRegistrySubsystem;
    class StorableComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // An entity taken out of the world: its template, where it stood and its hub's spawn flag.
    struct StoredEntity
    {
        std::string TemplateName;
        Engine::Vector3 Position;
        bool Flag = false;
    };

    // The record of one area of 16 x 16 columns (one chunk column).
    struct StorageArea
    {
        std::vector<StoredEntity> StoredEntities;
        Engine::Point2 Area;
        // False until the area was first activated.
        bool Visited = false;
        // Total game time at which a player was last near the area.
        std::optional<double> PlayerTime;
    };

    // The population of the world by area. An entity marked storable that is farther than 60 cells
    // from every camera is taken out of the world into its area's record (template, position, spawn
    // flag); when a camera comes within 48 cells of an area whose terrain is ready, the area's stored
    // entities come back and AreaActivated tells the creature spawning that the area is live; areas
    // are stamped while a player is near and forgotten when none came for 76800 s. The records are
    // saved with the world.
    class EntityStorageSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        // Areas in the order of x, then z.
        struct AreaLess
        {
            bool operator()(const Engine::Point2& a, const Engine::Point2& b) const
            {
                return a.X != b.X ? a.X < b.X : a.Y < b.Y;
            }
        };

        static constexpr double ForgetAfter = 76800.0;
        static constexpr float ActivationRange = 48.0f;
        static constexpr float StoreRange = 60.0f;

        EntityStorageSubsystem();
        ~EntityStorageSubsystem() override;

        // Finds the world information, the players, the views, the terrain and the clock (all
        // required), then reads the saved areas.
        void Load(Entities::ValueTree& values) override;
        // Writes every area that a player has been near.
        void Save(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        // Runs the purge (every 60 s), stamp (5 s), restore (4 s) and store (2 s) tasks when their
        // times come.
        void Update(float dt) override;
        // Keeps track of the entity's storable components.
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;
        const std::set<StorableComponent*>& TrackedComponents() const { return tracked; }

        StorageArea* TryGetArea(const Engine::Point2& area);
        StorageArea& GetOrCreateArea(const Engine::Point2& area);
        const std::map<Engine::Point2, std::unique_ptr<StorageArea>, AreaLess>& Areas() const { return areas; }

        // Raised for every ready area near a camera on each restore run; Visited tells a first one.
        Engine::Event<StorageArea&> AreaActivated;

        // The tasks, for those that need them at once.
        void Purge();
        void Stamp();
        void Restore();
        void Store();
        // The same around the given camera positions (those of the world's views above).
        void Restore(const std::vector<Engine::Vector3>& cameras);
        void Store(const std::vector<Engine::Vector3>& cameras);

        static std::string FormatStoredEntities(const std::vector<StoredEntity>& list);
        static std::vector<StoredEntity> ParseStoredEntities(std::string_view text);

    private:
        // Puts the stored entity back into the world; one of a template that does not exist is left
        // out.
        void RestoreEntity(const StoredEntity& stored);
        std::vector<Engine::Vector3> CameraPositions() const;

        WorldInfoSubsystem* worldInfo = nullptr;
        PlayerRegistrySubsystem* registry = nullptr;
        GameViewsSubsystem* views = nullptr;
        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        Engine::RandomGenerator random;
        std::map<Engine::Point2, std::unique_ptr<StorageArea>, AreaLess> areas;
        double nextPurgeTime = 1.0;
        double nextStampTime = 1.0;
        double nextRestoreTime = 1.0;
        double nextStoreTime = 1.0;
        std::set<StorableComponent*> tracked;
        // The missing templates of stored creatures already told of in the log.
        std::set<std::string> missingTemplates;
    };
} // namespace Game
