#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/blocks/BlockType.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
}

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class BlockSoundSubsystem;
    class BodyTrackingSubsystem;
    class CreatureHub;
    class ExplosionSubsystem;
    class FireBehaviourSubsystem;
    class FluidBehaviourSubsystem;
    class GameClockSubsystem;
    class NoiseSubsystem;
    class ParticleSubsystem;
    class ParticleSystemBase;
    class ProjectileTrail;
    class SkySubsystem;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // What a projectile does when it comes to rest after a hit.
    enum class ProjectileStoppedAction : int32_t
    {
        // It becomes a dropped item (worn by one point).
        TurnIntoDroppedItem = 0,
        // It vanishes.
        Disappear = 1,
        // Any other value: it stays in flight until its time is up.
    };

    // A thrown or shot item in flight.
    class Projectile : public WorldItem
    {
    public:
        // Who threw or shot it: credited with its hits and spared by the launch test. Cleared when the
        // owner's entity leaves the world.
        CreatureHub* Owner = nullptr;
        // The smoke trail that follows it, or null; the particle subsystem owns it once it runs.
        ProjectileTrail* Trail = nullptr;
        // Orientation as a rotation vector: its direction is the axis, its length the angle (radians).
        Engine::Vector3 Rotation;
        Engine::Vector3 AngularVelocity;
        bool IsInWater = false;
        double LastNoiseTime = 0.0;
        // ProjectileStoppedAction, or any other value for a projectile that keeps flying.
        int32_t StoppedAction = static_cast<int32_t>(ProjectileStoppedAction::TurnIntoDroppedItem);
        // Where the trail is, relative to the projectile in its rotated frame.
        Engine::Vector3 TrailOffset;
        // Its chunk was not ready at the last update: it is neither moved nor drawn.
        bool IsFrozen = false;
        // Sets what it hits on fire.
        bool IsIncendiary = false;
        // Spreads the once-a-second fire test of the projectiles over the frames.
        uint32_t FireTestHash = 0;
        // The trail while no particle subsystem owns it.
        std::unique_ptr<ParticleSystemBase> HeldTrail;

        Projectile();
        ~Projectile() override;
    };

    // The world's thrown and shot items: arrows, bolts, bullets, thrown blocks and explosion debris.
    // It fires them out of the thrower's reach, flies them under gravity and drag (heavier drag in
    // water), sweeps their tips through bodies and cells, lets the block handlers of the item and of
    // the struck cell react, damages and ignites bodies, breaks, ignites and sticks into blocks,
    // bounces, skips them on water, burns them in magma and fire, turns those at rest into dropped
    // items, carries their smoke trails, draws them and keeps them with the world. Main thread only.
    class ProjectileSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        // The key of the saved projectiles in the subsystem's values.
        static constexpr const char* ProjectilesKey = "Projectiles";
        // A projectile leaves the world this many seconds after its creation.
        static constexpr double MaxAge = 40.0;

        ProjectileSubsystem();
        ~ProjectileSubsystem() override;

        Engine::Event<Projectile&> ProjectileAdded;
        // Raised for each projectile taken out, after the update's walk.
        Engine::Event<Projectile&> ProjectileRemoved;

        const std::vector<std::unique_ptr<Projectile>>& Projectiles() const { return projectiles; }

        // Creates and announces a projectile without any test.
        Projectile& AddProjectile(int value, const Engine::Vector3& position, const Engine::Vector3& velocity,
                                  const Engine::Vector3& angularVelocity, CreatureHub* owner);
        // Launches a projectile from just outside the owner's body; null when the owner's body or a
        // solid cell is in the way. The item's handlers then get OnFiredAsProjectile.
        Projectile* FireProjectile(int value, const Engine::Vector3& position, const Engine::Vector3& velocity,
                                   const Engine::Vector3& angularVelocity, CreatureHub* owner);
        // Attaches a trail (replacing any earlier one); the next update hands it to the particles.
        void AddTrailParticleSystem(Projectile& projectile, const Engine::Vector3& offset,
                                    std::unique_ptr<ParticleSystemBase> trail);
        // Takes the projectile's trail back from the particle subsystem (the projectile keeps it).
        void RemoveTrailParticleSystem(Projectile& projectile);
        bool IsWater(const Engine::Vector3& point) const;
        bool IsMagma(const Engine::Vector3& point) const;
        // At most one noise for the creatures every half second per projectile.
        void MakeNoise(Projectile& projectile);
        // A frame at the position whose forward axis is the direction.
        static Engine::Matrix CreateStuckMatrix(const Engine::Vector3& position, const Engine::Vector3& direction);
        // The drawing matrix of an item that flies point first (its model points up) in a frame whose
        // forward axis is its flight: the model turned so that its point leads.
        static Engine::Matrix PointFirst(const Engine::Matrix& frame);

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void OnEntityRemoved(Entities::Entity& entity) override;
        // Unlinks the trails that run on in the particle subsystem from the projectiles.
        void Dispose() override;

    private:
        void UpdateProjectile(Projectile& projectile, float dt, double time);
        void Burn(Projectile& projectile, bool showParticles);
        void ForgetTrail(Projectile& projectile);
        std::unique_ptr<Projectile> NewProjectile();

        AudioSubsystem* audio = nullptr;
        BlockSoundSubsystem* blockSounds = nullptr;
        ParticleSubsystem* particles = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        NoiseSubsystem* noise = nullptr;
        ExplosionSubsystem* explosions = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        BlockBehaviourRegistry* behaviours = nullptr;
        FluidBehaviourSubsystem* fluids = nullptr;
        FireBehaviourSubsystem* fire = nullptr;
        std::vector<std::unique_ptr<Projectile>> projectiles;
        std::vector<Projectile*> removedProjectiles;
        std::unique_ptr<Engine::BatchRenderer3D> renderer;
        Engine::RandomGenerator random;
        BlockDrawContext drawContext;
        uint32_t createdCount = 0;
    };
} // namespace Game
