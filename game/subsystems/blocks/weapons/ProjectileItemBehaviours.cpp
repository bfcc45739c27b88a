/*
 * Decides what becomes of fired items in flight and on impact. Arrows and ricocheting shots are
 * handled through hooks called for one projectile at a time, and a hit answers true when the
 * projectile breaks or is stopped by it and false when it survives. Timed charges work the other
 * way round: they are collected in a map as projectiles are added, and a periodic scan blows up
 * those whose fuse has run out. Load must run before the other calls, since it finds the
 * subsystems they use without a null check.
 */
#include "game/subsystems/blocks/weapons/ProjectileItemBehaviours.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Color.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Keeps the low four data bits, so data 0x24 gives kind 4; higher data bits never affect
        // the choices made below.
        int Kind(int value)
        {
            return CellValue::Data(value) & 0xF;
        }
        // The content whose charges trail pink smoke.
        constexpr int PinkSmokeContent = Contents::SmokeCharge;
    } // namespace

    // Arrows.

    std::span<const int> ArrowBehaviourSubsystem::HandledBlocks() const
    {
        static constexpr int contents[] = {ArrowContent};
        return contents;
    }

    void ArrowBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
    }

    float ArrowBehaviourSubsystem::BreakProbability(int kind)
    {
        // Kinds without a case of their own, such as 1 and 2, fall to the default of 0.1.
        switch (kind)
        {
        case 0:
            return 0.2f;
        case 3:
        case 6:
            return 0.0f;
        case 4:
            return 0.5f;
        case 5:
            return 0.05f;
        default:
            return 0.1f;
        }
    }

    void ArrowBehaviourSubsystem::OnFiredAsProjectile(Projectile& projectile)
    {
        if (Kind(projectile.Value) != FireArrowKind)
            return;
        projectiles->AddTrailParticleSystem(projectile, Engine::Vector3::Zero,
                                            std::make_unique<PuffEmitterParticleSystem>(20, 0.5f, std::numeric_limits<float>::max(),
                                                                                        Engine::Color::White));
        // Fire arrows are the one kind changed here; other arrows keep whatever stopped action
        // they were fired with.
        projectile.StoppedAction = static_cast<int32_t>(ProjectileStoppedAction::Disappear);
        projectile.IsIncendiary = true;
    }

    bool ArrowBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>&, BodyComponent*, WorldItem& worldItem)
    {
        // A hit at exactly 10 or slower never breaks the arrow, whatever its kind, and draws no
        // random number.
        if (!(worldItem.Velocity.Length() > 10.0f))
            return false;
        float r = Random.Float(0.0f, 1.0f);
        // With a draw of 0.3 a kind 4 arrow breaks (0.3 < 0.5) and a kind 0 arrow survives (0.3 is
        // not below 0.2). The strict comparison keeps kinds 3 and 6 unbreakable even on a draw of
        // 0.
        return r < BreakProbability(Kind(worldItem.Value));
    }

    // Timed explosives.

    TimedExplosiveBehaviourSubsystem::TimedExplosiveBehaviourSubsystem() = default;

    TimedExplosiveBehaviourSubsystem::~TimedExplosiveBehaviourSubsystem()
    {
        // The event callbacks capture this object, so they have to be gone before it is. Dispose
        // may already have run; the subscribed flag then makes this call do nothing.
        Dispose();
    }

    void TimedExplosiveBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        blockBehaviours = Container()->FindSubsystem<BlockBehaviourRegistry>(true);
        explosions = Container()->FindSubsystem<ExplosionSubsystem>(true);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
        // Projectiles that exist before the subscription raise no added event here, so they are
        // picked up by hand. The registry must already be found, because TrackProjectile asks it
        // for the handlers.
        for (const std::unique_ptr<Projectile>& projectile : projectiles->Projectiles())
            TrackProjectile(*projectile);
        addedToken = projectiles->ProjectileAdded.Add([this](Projectile& projectile) { TrackProjectile(projectile); });
        // Tracked holds raw pointers it does not own. This erase keeps Update from following a
        // pointer to a projectile that has left the world.
        removedToken = projectiles->ProjectileRemoved.Add([this](Projectile& projectile) { Tracked.erase(&projectile); });
        subscribed = true;
    }

    void TimedExplosiveBehaviourSubsystem::Dispose()
    {
        if (subscribed && projectiles != nullptr)
        {
            projectiles->ProjectileAdded.Remove(addedToken);
            projectiles->ProjectileRemoved.Remove(removedToken);
        }
        subscribed = false;
    }

    void TimedExplosiveBehaviourSubsystem::TrackProjectile(Projectile& projectile)
    {
        // A second call for the same projectile would otherwise attach a second smoke trail.
        if (Tracked.contains(&projectile))
            return;
        // HandledBlocks is empty for this class, so the registry is what links a content to this
        // handler. Projectiles of other contents are left untouched.
        const std::vector<BlockBehaviourSubsystem*>& handlers =
            blockBehaviours->HandlersOf(CellValue::Content(projectile.Value));
        if (std::find(handlers.begin(), handlers.end(), this) == handlers.end())
            return;
        Tracked[&projectile] = true;
        projectile.StoppedAction = 2;
        Engine::Color color = CellValue::Content(projectile.Value) == PinkSmokeContent ? Engine::Color(255, 140, 192)
                                                                                        : Engine::Color::White;
        // The trail's place is offset slightly from the projectile's origin, unlike the fire
        // arrow's, which sits right on it.
        projectiles->AddTrailParticleSystem(projectile, Engine::Vector3(0.0f, 0.25f, 0.1f),
                                            std::make_unique<PuffEmitterParticleSystem>(20, 0.33f, std::numeric_limits<float>::max(),
                                                                                        color));
    }

    void TimedExplosiveBehaviourSubsystem::Update(float)
    {
        // The fuses are looked at only on the clock's periodic event, not on every update, so a
        // charge can go off slightly later than FuseTime.
        if (!gameClock->PeriodicGameTimeEvent(0.1, 0.0))
            return;
        double time = worldInfo->TotalGameTime();
        for (auto& [projectile, tracked] : Tracked)
        {
            // Age is counted from the projectile's creation in total game time: one created at
            // 100.0 is still waiting at 105.0 and goes off at the first check after that. One
            // already marked for removal is skipped, so it cannot explode twice.
            if (!(time - projectile->CreationTime > FuseTime) || projectile->ToRemove)
                continue;
            // Floor picks the right cell below zero too: X of -0.5 belongs to cell -1, while a
            // plain cast would give 0.
            explosions->TryExplodeBlock(static_cast<int>(std::floor(projectile->Position.X)),
                                        static_cast<int>(std::floor(projectile->Position.Y)),
                                        static_cast<int>(std::floor(projectile->Position.Z)), projectile->Value);
            // Marking leaves the map alone while the loop runs over it; the entry goes when the
            // removed event arrives.
            projectile->ToRemove = true;
        }
    }

    // Ricochets.

    void RicochetBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        explosions = Container()->FindSubsystem<ExplosionSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
    }

    bool RicochetBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent*,
                                                      WorldItem& worldItem)
    {
        // Without a cell face the hit was not on terrain, so there is no block to glance off and
        // the shot stops.
        if (!cellFace)
            return true;
        // The cell is read before the blast below can change it, so the density test judges the
        // block that was struck.
        int cell = TerrainSubsystem()->Terrain()->ReadCell(cellFace->X, cellFace->Y, cellFace->Z);
        float speed = worldItem.Velocity.Length();
        if (speed > 30.0f)
            explosions->TryExplodeBlock(cellFace->X, cellFace->Y, cellFace->Z, cell);
        if (BlockRegistry::Block(cell)->Density < 1.5f)
            return true;
        // A slow shot stops even at a dense block. At exactly 30 it neither blasts nor glances.
        if (!(speed > 30.0f))
            return true;
        // Kind 2 glances off on about a quarter of its fast hits on dense blocks and is heard over
        // a shorter range; the other kinds get a chance of 1.
        bool narrow = Kind(worldItem.Value) == 2;
        float p = narrow ? 0.25f : 1.0f;
        float range = narrow ? 4.0f : 8.0f;
        if (Random.Float(0.0f, 1.0f) < p)
        {
            // The whine comes from the cell's lowest corner, not from the exact point of impact.
            Engine::Vector3 corner(static_cast<float>(cellFace->X), static_cast<float>(cellFace->Y),
                                   static_cast<float>(cellFace->Z));
            audio->PlayRandomPositionedSound(RicochetSounds, 1.0f, Random.Float(-0.2f, 0.2f), corner, range, true);
            return false;
        }
        return true;
    }
} // namespace Game
