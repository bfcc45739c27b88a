#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class ExplosionSubsystem;
    class GameClockSubsystem;
    class ProjectileSubsystem;
    class WorldInfoSubsystem;

    // Arrows and bolts in flight (the kind is data bits 0-3): a fast hit may break the arrow, by a
    // chance of its kind; a fire arrow trails smoke, sets what it hits on fire and vanishes when it
    // stops.
    class ArrowBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int ArrowContent = Contents::Arrow;
        static constexpr int FireArrowKind = 4;

        std::span<const int> HandledBlocks() const override;
        void Load(Entities::ValueTree& values) override;
        void OnFiredAsProjectile(Projectile& projectile) override;
        bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body, WorldItem& worldItem) override;

        // The chance that an arrow of the kind breaks in a fast hit.
        static float BreakProbability(int kind);

        Engine::RandomGenerator Random;

    private:
        ProjectileSubsystem* projectiles = nullptr;
    };

    // Explosive charges that go off five seconds after they were fired, wherever they are by then;
    // they trail smoke and stay in the world when they come to rest. It serves the contents that
    // name it (none of the shipped items do yet).
    class TimedExplosiveBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        // Seconds from firing to the blast.
        static constexpr double FuseTime = 5.0;

        TimedExplosiveBehaviourSubsystem();
        ~TimedExplosiveBehaviourSubsystem() override;

        std::span<const int> HandledBlocks() const override { return {}; }
        void Load(Entities::ValueTree& values) override;
        void Dispose() override;
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Starts following the projectile when this handler serves its content.
        void TrackProjectile(Projectile& projectile);
        std::map<Projectile*, bool> Tracked;

    private:
        WorldInfoSubsystem* worldInfo = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        BlockBehaviourRegistry* blockBehaviours = nullptr;
        ExplosionSubsystem* explosions = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
        std::uint64_t addedToken = 0;
        std::uint64_t removedToken = 0;
        bool subscribed = false;
    };

    // Fast projectiles (shot and bullets): a very fast hit blasts a breakable block; a brittle block
    // (density below 1.5) stops them, and a dense one may send them glancing off with a whine. It
    // serves the contents that name it.
    class RicochetBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr const char* RicochetSounds = "Audio/Ricochets";

        std::span<const int> HandledBlocks() const override { return {}; }
        void Load(Entities::ValueTree& values) override;
        bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body, WorldItem& worldItem) override;

        Engine::RandomGenerator Random;

    private:
        ExplosionSubsystem* explosions = nullptr;
        AudioSubsystem* audio = nullptr;
    };
} // namespace Game
