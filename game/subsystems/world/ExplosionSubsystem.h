#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "engine/platform/GrowableList.h"
#include "entity/Subsystem.h"
#include "game/blocks/BlockType.h"
#include "game/common/SparseSpatialArray.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class BodyComponent;
    class BodyTrackingSubsystem;
    class DroppedItem;
    class DroppedItemSubsystem;
    class ExplosionParticleSystem;
    class FireBehaviourSubsystem;
    class NoiseSubsystem;
    class ParticleSubsystem;
    class Projectile;
    class ProjectileSubsystem;
    class TerrainSubsystem;

    // One explosion waiting to spread.
    struct ExplosionRequest
    {
        int X = 0;
        int Y = 0;
        int Z = 0;
        float Pressure = 0.0f;
        bool IsIncendiary = false;
        bool NoExplosionSound = false;
    };

    // A cell of a blast's front and the axis along which the blast reached it (0 x, 1 y, 2 z; -1 for
    // the centre and for cells reached by a turn).
    struct ExplosionQueueCell
    {
        int X = 0;
        int Y = 0;
        int Z = 0;
        int Axis = -1;
    };

    // A cell that held against a blast: the pressure it felt.
    struct ExplosionSurfaceCell
    {
        float Pressure = 0.0f;
        bool IsIncendiary = false;
        bool operator==(const ExplosionSurfaceCell&) const = default;
    };

    // The world's explosions. Requests queue up; each frame one batch of requests close together
    // spreads its pressure through the cells in a rough sphere: cells whose pressure beats their
    // resilience break and their drops fly off as debris, some trailing smoke (explosive ones go off in
    // turn), cells that hold feel the pressure and tell their handlers, may catch fire; bodies are
    // pushed, hurt and shaken, loose items and flying things blown away, the cells smoke and one sound
    // tells how big the batch was. Requests are not saved.
    class ExplosionSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        // Requests closer than this on every axis to a batch's first one go off with it.
        static constexpr int BatchReach = 4;
        // The seven sounds, from the largest blast down.
        static const char* const SoundNames[7];
        // What an explosion's victims died of.
        static constexpr const char* InjuryCause = "Blown up";
        // The smoke that trails the debris of an incendiary blast.
        static constexpr Engine::Color IncendiarySmoke{255, 140, 192, 255};

        ExplosionSubsystem();
        ~ExplosionSubsystem() override;

        // Finds the subsystems it works with (each required) and adds the smoke of explosions to the
        // particles.
        void Load(Entities::ValueTree& values) override;

        // Sets off an explosive block: when the block's explosion pressure for the value is above 0,
        // adds an explosion of that pressure (with the block's incendiary flag) and answers true.
        bool TryExplodeBlock(int x, int y, int z, int value);
        // Queues the explosion and shakes the bodies around it at once; a pressure of 0 or less (or
        // not a number) does nothing.
        void AddExplosion(int x, int y, int z, float pressure, bool isIncendiary, bool noExplosionSound);

        const std::vector<ExplosionRequest>& Requests() const { return requests; }
        ExplosionParticleSystem* ExplosionParticles() const { return explosionParticles; }

        int UpdateOrder() const override { return 0; }
        // Handles the first waiting request and those close to it.
        void Update(float dt) override;

        // What the last batch did, for whoever watches (tests, the frame statistics).
        struct BatchReport
        {
            int Requests = 0;
            int CellsDestroyed = 0;
            int Debris = 0;
            float TotalPressure = 0.0f;
            // The index into SoundNames of the sound chosen, -1 for none.
            int Sound = -1;
            bool SoundPlayed = false;
            // Where the sound and the noise came from.
            Engine::Vector3 SoundPoint;
            std::size_t MapBlocks = 0;
        };
        const BatchReport& LastBatch() const { return lastBatch; }

        // The push (cells per second for a unit mass) and damage that the current batch's pressure
        // gives at a position; without a pressure the map's own at the position's cell is used. Only
        // meaningful during a batch.
        std::pair<Engine::Vector3, float> CalculateImpulseAndDamage(const Engine::Vector3& position, float mass,
                                                                    const float* pressure) const;

        Engine::RandomGenerator Random;

    private:
        void SpreadPressure(int x, int y, int z, float pressure, bool isIncendiary);
        void ProcessCell(int x, int y, int z, int axis, bool isIncendiary, std::vector<ExplosionQueueCell>& queue,
                         SparseSpatialArray<bool>& visited);
        void LaunchDebris(int x, int y, int z, int oldValue, float sum, bool isIncendiary);
        void AddDebrisTrail(Projectile& projectile, float duration, Engine::Color color);
        void ShakeBodies(const Engine::Vector3& centre, float pressure);
        void PostprocessExplosions(bool playSound);
        std::pair<Engine::Vector3, float> CalculateImpulseAndDamage(BodyComponent& body) const;

        TerrainSubsystem* terrain = nullptr;
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        NoiseSubsystem* noise = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        BlockBehaviourRegistry* behaviours = nullptr;
        FireBehaviourSubsystem* fire = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
        std::vector<ExplosionRequest> requests;
        std::unique_ptr<SparseSpatialArray<float>> pressureMap;
        std::unique_ptr<SparseSpatialArray<ExplosionSurfaceCell>> surfaceMap;
        // The projectiles the current batch threw as debris: its own push leaves them alone.
        std::unordered_set<const Projectile*> launchedProjectiles;
        ExplosionParticleSystem* explosionParticles = nullptr;
        int debrisCount = 0;
        Engine::GrowableList<BlockDropEntry> drops;
        BatchReport lastBatch;
    };
} // namespace Game
