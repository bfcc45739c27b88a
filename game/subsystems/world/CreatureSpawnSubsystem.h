#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BodyComponent;
    class BodyTrackingSubsystem;
    class CreatureHub;
    class EntityStorageSubsystem;
    class GameClockSubsystem;
    class GameViewsSubsystem;
    class SeasonSubsystem;
    class SkySubsystem;
    class TerrainSubsystem;
    class WorldInfoSubsystem;
    struct StorageArea;

    // The kind of cell a creature needs: open ground in daylight, open ground in the dark, or fluid.
    enum class SpawnLocation : int
    {
        LitGround = 0,
        DarkGround = 1,
        Fluid = 2,
    };

    // What the rules' weights read at a point: the shore distance S (negative at sea), the column's
    // temperature T, humidity H and top height, the point's y, the content G of the ground below, the
    // light L of the cell above, whether it is night and whether G is tinted foliage.
    struct SpawnInputs
    {
        float S = 0.0f;
        int T = 0;
        int H = 0;
        int Top = 0;
        int Y = 0;
        int G = 0;
        int L = 0;
        bool Night = false;
        bool Tinted = false;
    };

    // Which creatures may appear where: a weight at a point (0 or less: not here) and a function that
    // creates them there and answers how many it made.
    class SpawnRule
    {
    public:
        SpawnRule(std::string_view name, SpawnLocation location, bool periodic, bool constant)
            : Name(name), Location(location), Periodic(periodic), Constant(constant)
        {
        }

        std::string Name;
        // The weight for inputs read at a point; Suitability reads them and applies it.
        std::function<float(const SpawnInputs&)> Weight;
        std::function<float(const SpawnRule&, const Engine::Point3&)> Suitability;
        std::function<int(const SpawnRule&, const Engine::Point3&)> Spawn;
        SpawnLocation Location;
        // Takes part in the spawn near the views every minute.
        bool Periodic;
        // Takes part in the spawn on every activation of an area; its creatures are marked.
        bool Constant;
    };

    // Decides where creatures appear and creates them: a first spawn the first time an area is
    // activated near a view, a constant spawn (at night) on every activation, and a periodic spawn near
    // each view every 60 s of game time, each within limits of crowding. It never removes creatures.
    // It also keeps the set of live creature hubs that behaviours read.
    class CreatureSpawnSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        static constexpr int OrdinaryTotalLimit = 26;

        CreatureSpawnSubsystem();
        ~CreatureSpawnSubsystem() override;

        // Finds the world information, the entity storage, the terrain, the clock, the sky, the
        // seasons, the body tracking and the views (all required), registers the rules and listens to
        // the storage's activations. Reads and saves nothing.
        void Load(Entities::ValueTree& values) override;
        void Dispose() override;
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        const std::unordered_set<CreatureHub*>& Creatures() const { return creatures; }
        const std::vector<SpawnRule>& Rules() const { return rules; }
        // Open to change, so that a world (or a test) can spawn by rules of its own.
        std::vector<SpawnRule>& Rules() { return rules; }
        Engine::RandomGenerator& Random() { return random; }

        // Up to count creatures of the template around the point, in at most 50 placements.
        std::vector<std::shared_ptr<Entities::Entity>> SpawnAtPoint(const SpawnRule& rule, const std::string& templateName,
                                                                  const Engine::Point3& point, int count);
        // The rule's weight, quartered while more than 8 bodies of the rule's name are about.
        float Suitability(const SpawnRule& rule, const Engine::Point3& point);

        void OnChunkActivated(StorageArea& area);
        void SpawnInChunk(const Engine::Point2& area, int attempts, bool constant);
        void SpawnAroundViews();
        SpawnLocation PickLocation();
        std::optional<Engine::Point3> FindChunkSpawnPoint(const Engine::Point2& area, SpawnLocation kind);
        std::optional<Engine::Point3> FindSpawnPointNearView(const Engine::Vector3& viewPosition, SpawnLocation kind);
        std::optional<Engine::Point3> FindGround(const Engine::Point3& point, SpawnLocation kind);
        bool TestSpawnPoint(const Engine::Point3& point, SpawnLocation kind) const;
        SpawnInputs ReadSpawnInputs(const Engine::Point3& point) const;
        int PickWeighted(const std::vector<float>& weights);
        std::shared_ptr<Entities::Entity> CreateCreature(const std::string& templateName, bool constant,
                                                         const Engine::Vector3& position);
        int CountCreatures(bool constant) const;
        int CountCreaturesInArea(bool constant, const Engine::Vector2& min, const Engine::Vector2& max);
        int CountTemplateCreatures(const SpawnRule& rule) const;

        const std::vector<Engine::Point2>& FirstSpawnQueue() const { return firstSpawnQueue; }
        const std::vector<Engine::Point2>& ConstantSpawnQueue() const { return constantSpawnQueue; }

    private:
        void RegisterRules();
        void Shuffle(std::vector<Engine::Point2>& list);

        WorldInfoSubsystem* worldInfo = nullptr;
        EntityStorageSubsystem* storage = nullptr;
        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        SkySubsystem* sky = nullptr;
        SeasonSubsystem* seasons = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        GameViewsSubsystem* views = nullptr;
        Engine::RandomGenerator random;
        std::vector<SpawnRule> rules;
        std::unordered_set<CreatureHub*> creatures;
        std::vector<BodyComponent*> bodiesScratch;
        std::vector<Engine::Point2> firstSpawnQueue;
        std::vector<Engine::Point2> constantSpawnQueue;
        uint64_t activationToken = 0;
    };
} // namespace Game
