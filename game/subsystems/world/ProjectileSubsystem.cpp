/*
 * Moves projectiles through the world, resolves their hits on bodies and terrain, and saves and
 * draws them. Throwing appends to one list; each update sweeps every projectile in that list, and
 * a hit, burn or expiry merely flags it. A flagged projectile is queued at its next update and
 * erased once the sweep is over, so references stay valid while handlers run. A trail is owned
 * either by its projectile or by the particle subsystem, and the link between the two must be cut
 * before a projectile is destroyed. Load has to find the neighbouring subsystems before anything
 * is updated or drawn.
 */
#include "game/subsystems/world/ProjectileSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/Frustum.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Ray3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/blocks/fluids/FluidBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/particles/ProjectileTrail.h"
#include "game/subsystems/particles/SplashBurstParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        constexpr const char* ProjectileValueKey = "Value";
        constexpr const char* ProjectilePositionKey = "Position";
        constexpr const char* ProjectileVelocityKey = "Velocity";
        constexpr const char* ProjectileCreationTimeKey = "CreationTime";

        constexpr int ProjectileWater = Contents::Water;
        constexpr int ProjectileMagmaContent = Contents::Magma;
        constexpr const char* ProjectileSplashSound = "Audio/Splash";
        constexpr const char* ProjectileBurnSound = "Audio/Burn";

        // Below this speed a hit does no damage and breaks, sticks into and sets fire to nothing.
        constexpr float ForcefulSpeed = 10.0f;
        constexpr float Gravity = 10.0f;

        int ProjectileFloorToInt(float v)
        {
            return Terrain::ToCell(v);
        }

        // The exact fluid class of the content, so that another fluid of the same family does not count.
        bool HoldsFluidOf(const Terrain& cells, const Engine::Vector3& point, int fluidContent)
        {
            int content = cells.ReadCellContent(ProjectileFloorToInt(point.X), ProjectileFloorToInt(point.Y),
                                                ProjectileFloorToInt(point.Z));
            const BlockType* block = BlockRegistry::Block(content);
            const BlockType* fluid = BlockRegistry::Block(fluidContent);
            // The cast comes first so that typeid is not applied to a null fluid.
            return dynamic_cast<const FluidLikeBlock*>(fluid) != nullptr && typeid(*block) == typeid(*fluid);
        }

        Engine::Matrix RotationOf(const Engine::Vector3& rotation)
        {
            // The vector's direction is the axis and its length the angle in radians, so (0, 1.5,
            // 0) is a turn of 1.5 about Y. A zero vector has no axis and would divide by zero;
            // callers test for it beforehand.
            float angle = rotation.Length();
            return Engine::Matrix::CreateFromAxisAngle(rotation / angle, angle);
        }
    } // namespace

    Projectile::Projectile() = default;

    Projectile::~Projectile() = default;

    // Cuts the link between a projectile and its trail. The trail's Released callback holds a
    // plain pointer to the projectile, so leaving it set would let the particle subsystem write
    // into a destroyed object. A held trail needs no such care, since it is destroyed together
    // with the projectile.
    void ProjectileSubsystem::ForgetTrail(Projectile& projectile)
    {
        // A trail that runs on in the particle subsystem forgets its carrier.
        if (projectile.Trail != nullptr && !projectile.HeldTrail)
            projectile.Trail->Released = nullptr;
        projectile.Trail = nullptr;
    }

    // Only detaches the trails; the projectiles stay in the list. Load calls this before it clears
    // them.
    void ProjectileSubsystem::Dispose()
    {
        for (const std::unique_ptr<Projectile>& projectile : projectiles)
            ForgetTrail(*projectile);
    }

    ProjectileSubsystem::ProjectileSubsystem() : renderer(std::make_unique<Engine::BatchRenderer3D>()) {}

    ProjectileSubsystem::~ProjectileSubsystem() = default;

    std::unique_ptr<Projectile> ProjectileSubsystem::NewProjectile()
    {
        auto projectile = std::make_unique<Projectile>();
        // The hash of a running count gives each projectile its own moment for the once-a-second
        // fire test in UpdateProjectile, so that a volley does not test in the same frame.
        projectile->FireTestHash =
            static_cast<uint32_t>(Engine::MathHelpers::Hash(static_cast<int32_t>(++createdCount)));
        return projectile;
    }

    // Adds without looking for obstacles, unlike FireProjectile. The list holds pointers, so the
    // returned reference survives growth of the list and ends when Update erases the projectile.
    Projectile& ProjectileSubsystem::AddProjectile(int value, const Engine::Vector3& position,
                                                   const Engine::Vector3& velocity,
                                                   const Engine::Vector3& angularVelocity, CreatureHub* owner)
    {
        std::unique_ptr<Projectile> projectile = NewProjectile();
        projectile->Value = value;
        projectile->Position = position;
        projectile->Velocity = velocity;
        projectile->AngularVelocity = angularVelocity;
        // The time is what MaxAge is measured from. Before Load has found the world information it
        // is taken as zero.
        projectile->CreationTime = worldInfo ? worldInfo->TotalGameTime() : 0.0;
        // Set from the starting point, so that a projectile thrown under water does not count as
        // entering it and splash on its first update.
        projectile->IsInWater = IsWater(position);
        projectile->Owner = owner;
        projectiles.push_back(std::move(projectile));
        Projectile& added = *projectiles.back();
        // Raised once the projectile is in the list and complete, so handlers can find it there.
        ProjectileAdded.Raise(added);
        // FireProjectile goes through here too, so a throw is counted once, and a refused shot not
        // at all.
        if (owner != nullptr)
            if (PlayerStatistics* statistics = owner->GetPlayerStatistics())
                ++statistics->ItemsThrown;
        return added;
    }

    // Throws from a creature without hitting the creature itself. Returns null, with nothing
    // added, raised or counted, when there is no free way out of the owner's box or a collidable
    // block stands between the given position and the tip.
    Projectile* ProjectileSubsystem::FireProjectile(int value, const Engine::Vector3& position,
                                                    const Engine::Vector3& velocity,
                                                    const Engine::Vector3& angularVelocity, CreatureHub* owner)
    {
        Engine::Vector3 direction = Engine::Vector3::Normalize(velocity);
        Engine::Vector3 start = position;
        if (owner != nullptr && owner->Body() != nullptr)
        {
            Engine::BoundingBox box = owner->Body()->BoundingBox();
            box.Min -= Engine::Vector3(0.4f);
            box.Max += Engine::Vector3(0.4f);
            // The ray starts five units ahead and looks back, so it meets the side of the widened
            // box through which the projectile leaves.
            Engine::Ray3 back(position + 5.0f * direction, -direction);
            if (std::optional<float> d = back.Intersection(box))
            {
                // A distance of zero means that even the point five units ahead touches the box,
                // so there is no exit to start from.
                if (*d == 0.0f)
                    return nullptr;
                // Starts 0.1 beyond the exit. With a hit at 4.2 the box ends 5 - 4.2 = 0.8 ahead
                // of the position, and the projectile starts at 0.9.
                start = position + direction * (5.0f - *d + 0.1f);
            }
        }
        Engine::Vector3 tip = start + direction * BlockRegistry::Block(value)->ProjectileTipOffset;
        // The check runs from the original position and not from the moved start, so a thin wall
        // right in front of the thrower is not skipped.
        if (CollidableRaycast(*terrain, position, tip))
            return nullptr;
        Projectile& projectile = AddProjectile(value, start, velocity, angularVelocity, owner);
        for (BlockBehaviourSubsystem* handler : behaviours->HandlersOf(CellValue::Content(value)))
            handler->OnFiredAsProjectile(projectile);
        return &projectile;
    }

    void ProjectileSubsystem::AddTrailParticleSystem(Projectile& projectile, const Engine::Vector3& offset,
                                                     std::unique_ptr<ParticleSystemBase> trail)
    {
        // A cast across to the trail interface: the object must be both a particle system and a
        // trail. On failure the projectile keeps the trail it had.
        auto* asTrail = dynamic_cast<ProjectileTrail*>(trail.get());
        if (asTrail == nullptr)
            throw Engine::ArgumentException("The particle system is not a projectile trail.");
        // Brings a running trail back into HeldTrail, so that the assignment below destroys it
        // instead of leaving it to run beside the new one.
        RemoveTrailParticleSystem(projectile);
        // The old trail may be one that the particle subsystem did not give back. Without this,
        // its later release would clear the pointer to the new trail.
        if (projectile.Trail != nullptr)
            projectile.Trail->Released = nullptr;
        // The projectile only holds the trail for now; the next update that gets as far as the
        // trail step hands it to the particle subsystem.
        projectile.HeldTrail = std::move(trail);
        projectile.Trail = asTrail;
        projectile.TrailOffset = offset;
        Projectile* carrier = &projectile;
        asTrail->Released = [carrier]
        {
            // The particle subsystem let the trail go: unless the carrier takes it back, it is gone.
            if (!carrier->HeldTrail)
                carrier->Trail = nullptr;
        };
    }

    // Takes the trail back into the projectile's ownership. Does nothing when there is no trail,
    // when it is already held, or when the particle subsystem does not have it.
    void ProjectileSubsystem::RemoveTrailParticleSystem(Projectile& projectile)
    {
        ProjectileTrail* trail = projectile.Trail;
        if (trail == nullptr || projectile.HeldTrail || !particles->ContainsParticleSystem(&trail->TrailSystem()))
            return;
        std::unique_ptr<ParticleSystemBase> taken = particles->RemoveParticleSystem(&trail->TrailSystem());
        projectile.HeldTrail = std::move(taken);
        // Taking the trail out may run its Released callback while nothing is held yet, which
        // clears the pointer. The local copy restores it.
        projectile.Trail = trail;
    }

    bool ProjectileSubsystem::IsWater(const Engine::Vector3& point) const
    {
        // Without a terrain, as before Load, no point counts as water.
        return terrain != nullptr && HoldsFluidOf(*terrain->Terrain(), point, ProjectileWater);
    }

    bool ProjectileSubsystem::IsMagma(const Engine::Vector3& point) const
    {
        return terrain != nullptr && HoldsFluidOf(*terrain->Terrain(), point, ProjectileMagmaContent);
    }

    void ProjectileSubsystem::MakeNoise(Projectile& projectile)
    {
        double time = gameClock->GameTime();
        // At most one noise per half unit of game time for each projectile: with contacts at 10.0,
        // 10.3 and 10.6, the second is silent. This keeps a bouncing projectile from alerting its
        // surroundings at every touch.
        if (time - projectile.LastNoiseTime > 0.5)
        {
            noise->MakeNoise(projectile.Position, 0.25f, 6.0f);
            projectile.LastNoiseTime = time;
        }
    }

    // Builds a frame at the position from the direction alone; its third row is the reversed
    // direction, so the frame's negative Z axis runs along the flight. The direction must not be
    // zero.
    Engine::Matrix ProjectileSubsystem::CreateStuckMatrix(const Engine::Vector3& position,
                                                          const Engine::Vector3& direction)
    {
        Engine::Vector3 forward = Engine::Vector3::Normalize(direction);
        Engine::Vector3 side = Engine::Vector3::Cross(forward, Engine::Vector3(0.0f, 1.0f, 0.0f));
        // Straight up or down any perpendicular will do.
        if (side.LengthSquared() == 0.0f)
            side = Engine::Vector3::Cross(forward, Engine::Vector3(1.0f, 0.0f, 0.0f));
        Engine::Vector3 right = Engine::Vector3::Normalize(side);
        Engine::Vector3 up = Engine::Vector3::Normalize(Engine::Vector3::Cross(forward, right));
        Engine::Matrix m = Engine::Matrix::Identity;
        m.M11 = right.X, m.M12 = right.Y, m.M13 = right.Z;
        m.M21 = up.X, m.M22 = up.Y, m.M23 = up.Z;
        m.M31 = -forward.X, m.M32 = -forward.Y, m.M33 = -forward.Z;
        m.SetTranslation(position);
        return m;
    }

    std::optional<TerrainRaycastHit> ProjectileSubsystem::CollidableRaycast(const TerrainSubsystem& terrain,
                                                                            const Engine::Vector3& start,
                                                                            const Engine::Vector3& end)
    {
        // Only collidable blocks stop the ray, so projectiles pass through water, magma and other
        // blocks without collision; the fluids are tested separately by position.
        return terrain.Raycast(start, end, false, true,
                               [](int value, float) { return BlockRegistry::Block(value)->IsCollidable; });
    }

    Engine::Matrix ProjectileSubsystem::PointFirst(const Engine::Matrix& frame)
    {
        // The rows of a frame are its axes, so the left factor acts first: the quarter turn lays
        // the item's Y axis onto the frame's Z axis, the one CreateStuckMatrix lines up with the
        // flight.
        return Engine::Matrix::CreateRotationX(-Engine::MathHelpers::Pi / 2.0f) * frame;
    }

    void ProjectileSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        audio = container.FindSubsystem<AudioSubsystem>(true);
        blockSounds = container.FindSubsystem<BlockSoundSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        droppedItems = container.FindSubsystem<DroppedItemSubsystem>(true);
        bodyTracking = container.FindSubsystem<BodyTrackingSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        sky = container.FindSubsystem<SkySubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        noise = container.FindSubsystem<NoiseSubsystem>(true);
        explosions = container.FindSubsystem<ExplosionSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        behaviours = container.FindSubsystem<BlockBehaviourRegistry>(true);
        fluids = container.FindSubsystem<FluidBehaviourSubsystem>(true);
        fire = container.FindSubsystem<FireBehaviourSubsystem>(true);

        // The trails still running hold pointers to the projectiles, so they are detached before
        // the list is cleared.
        Dispose();
        projectiles.clear();
        Entities::ValueTree* saved = values.FindTree(ProjectilesKey);
        if (!saved)
            return;
        for (const Entities::ValueTree::Entry& entry : *saved)
        {
            // An entry that is not a group of values is passed over and the remaining ones are
            // still read.
            Entities::ValueTree* child = entry.Value.Tree();
            if (!child)
                continue;
            // Only the value, position, velocity and creation time are saved. Owner, spin and
            // trail are not, so a loaded projectile credits nobody with its hits.
            std::unique_ptr<Projectile> projectile = NewProjectile();
            projectile->Value = child->GetValue<int>(ProjectileValueKey);
            projectile->Position = child->GetBoundedVector3(ProjectilePositionKey, -WorldLimits::MaxCoordinate,
                                                            WorldLimits::MaxCoordinate);
            projectile->Velocity =
                child->GetBoundedVector3(ProjectileVelocityKey, -WorldLimits::MaxSpeed, WorldLimits::MaxSpeed);
            // The time is on the same total clock that Update compares with, so the age carries on
            // across a reload.
            projectile->CreationTime =
                child->GetBoundedValue(ProjectileCreationTimeKey, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
            projectiles.push_back(std::move(projectile));
        }
    }

    void ProjectileSubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        auto saved = std::make_shared<Entities::ValueTree>();
        for (std::size_t i = 0; i < projectiles.size(); ++i)
        {
            const Projectile& projectile = *projectiles[i];
            auto child = std::make_shared<Entities::ValueTree>();
            child->SetValue(ProjectileValueKey, projectile.Value);
            child->SetValue(ProjectilePositionKey, projectile.Position);
            child->SetValue(ProjectileVelocityKey, projectile.Velocity);
            child->SetValue(ProjectileCreationTimeKey, projectile.CreationTime);
            // The key is just the position in the list, there to keep the entries apart; Load does
            // not read it.
            saved->SetValue(std::to_string(i), std::move(child));
        }
        values.SetValue(ProjectilesKey, std::move(saved));
    }

    // Owner is a plain pointer that later hits would follow, so it has to be cleared when the
    // entity goes. The projectile itself flies on.
    void ProjectileSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        // A thrower that leaves the world is no longer credited with its projectiles' hits.
        for (const std::unique_ptr<Projectile>& projectile : projectiles)
            if (projectile->Owner != nullptr && projectile->Owner->Entity() == &entity)
                projectile->Owner = nullptr;
    }

    void ProjectileSubsystem::Update(float dt)
    {
        double time = worldInfo->TotalGameTime();
        // Counts by index and reads the size anew each time, because a handler may add projectiles
        // during the sweep and growth would break an iterator. Those added are updated in the same
        // pass.
        for (std::size_t i = 0; i < projectiles.size(); ++i)
            UpdateProjectile(*projectiles[i], dt, time);
        for (Projectile* projectile : removedProjectiles)
        {
            // The queue holds plain pointers, so each is looked up by address, and one no longer
            // in the list is skipped.
            auto found = std::find_if(projectiles.begin(), projectiles.end(),
                                      [projectile](const std::unique_ptr<Projectile>& p) { return p.get() == projectile; });
            if (found == projectiles.end())
                continue;
            if (projectile->Trail != nullptr)
                projectile->Trail->SetIsStopped(true);
            // Ownership moves to a local variable before the slot is erased, so the projectile is
            // still whole for the event handlers and for ForgetTrail after them.
            std::unique_ptr<Projectile> removed = std::move(*found);
            projectiles.erase(found);
            ProjectileRemoved.Raise(*removed);
            ForgetTrail(*removed);
        }
        removedProjectiles.clear();
    }

    void ProjectileSubsystem::UpdateProjectile(Projectile& p, float dt, double time)
    {
        // The flag was set after this point in an earlier update, or by other code. Queueing here
        // instead of erasing keeps the list steady under the loop in Update.
        if (p.ToRemove)
        {
            removedProjectiles.push_back(&p);
            return;
        }
        // Only flags: the projectile completes this update and is queued at the next one. The test
        // precedes the freeze below, so projectiles in unready terrain expire as well.
        if (time - p.CreationTime > MaxAge)
            p.ToRemove = true;

        const Terrain& cells = *terrain->Terrain();
        TerrainChunk* chunk = cells.ChunkAtCell(ProjectileFloorToInt(p.Position.X), ProjectileFloorToInt(p.Position.Z));
        // Without a sufficiently prepared chunk there is nothing reliable to collide with. The
        // projectile keeps its position and velocity, is not drawn, and goes on once the chunk is
        // ready.
        if (chunk == nullptr || chunk->State <= 4)
        {
            p.IsFrozen = true;
            if (p.Trail != nullptr)
                p.Trail->SetIsStopped(true);
            return;
        }
        p.IsFrozen = false;

        const BlockType* block = BlockRegistry::Block(p.Value);
        const std::vector<BlockBehaviourSubsystem*>& ownHandlers = behaviours->HandlersOf(CellValue::Content(p.Value));

        // The tip sweeps from where it is to where it will be.
        Engine::Vector3 newPosition = p.Position + p.Velocity * dt;
        // A projectile at rest has no direction to normalize, so its tip is taken to be at its
        // position.
        Engine::Vector3 tipOffset = p.Velocity.LengthSquared() > 0.0f
                                        ? Engine::Vector3::Normalize(p.Velocity) * block->ProjectileTipOffset
                                        : Engine::Vector3::Zero;
        Engine::Vector3 a = p.Position + tipOffset;
        Engine::Vector3 b = newPosition + tipOffset;
        // The filter accepts every body, the owner's included, so a projectile that begins inside
        // its owner's box could strike the owner. FireProjectile moves the start out of that box.
        std::optional<BodyRaycastResult> bodyHit =
            bodyTracking->Raycast(a, b, 0.2f, [](BodyComponent&, float) { return true; });
        // Uses the same two ends as the body ray, which makes the two distances comparable further
        // down.
        std::optional<TerrainRaycastHit> terrainHit = CollidableRaycast(*terrain, a, b);

        bool remove = block->DisintegratesOnHit;
        if (bodyHit || terrainHit)
        {
            std::optional<CellFace> face;
            if (terrainHit)
                face = terrainHit->CellFace;
            // The compound assignment does not short-circuit, so each handler hears of the hit
            // even after an earlier one has asked for removal. They are given both hits, whichever
            // is nearer.
            for (BlockBehaviourSubsystem* handler : ownHandlers)
                remove |= handler->OnHitAsProjectile(face, bodyHit ? bodyHit->Body : nullptr, p);
            p.ToRemove |= remove;
        }

        std::optional<Engine::Vector3> stuckPosition;
        // The nearer hit decides the physical outcome, and at equal distances the terrain wins.
        if (bodyHit && (!terrainHit || bodyHit->Distance < terrainHit->Distance))
        {
            BodyComponent& body = *bodyHit->Body;
            if (p.Velocity.Length() > ForcefulSpeed)
            {
                MinerComponent::StrikeBody(body, p.Owner, false, bodyHit->HitPoint(),
                                           Engine::Vector3::Normalize(p.Velocity), block->GetProjectilePower(p.Value));
                // Counted inside the speed test, so a projectile that merely rolls against a body
                // does not add to the thrower's hits.
                if (p.Owner != nullptr)
                    if (PlayerStatistics* statistics = p.Owner->GetPlayerStatistics())
                        ++statistics->ProjectileHits;
            }
            if (p.IsIncendiary && body.Entity() != nullptr)
                if (auto* burning = body.Entity()->FindComponent<BurningComponent>())
                    burning->SetOnFire(p.Owner, random.Float(6.0f, 8.0f));
            // Cancels this step's movement, so the projectile stays on the near side of the body.
            newPosition = p.Position;
            // Sends it back at a twentieth of its speed, with a random push scaled to a third of
            // what is left: an impact at 20 leaves 1, scattered by 0.33. It then mostly just
            // falls.
            p.Velocity = p.Velocity * -0.05f;
            p.Velocity += random.ScaledVector3(0.33f * p.Velocity.Length());
            p.AngularVelocity = p.AngularVelocity * -0.05f;
        }
        else if (terrainHit)
        {
            const CellFace& face = terrainHit->CellFace;
            // Read before the cell can be destroyed, since the sound and the sticking test below
            // still need the block that was hit.
            int cellValue = cells.ReadCell(face.X, face.Y, face.Z);
            const BlockType* hitBlock = BlockRegistry::Block(cellValue);
            // Measured before the handlers run, so the thresholds below judge the impact itself
            // even if a handler changes the velocity.
            float speed = p.Velocity.Length();
            for (BlockBehaviourSubsystem* handler : behaviours->HandlersOf(CellValue::Content(cellValue)))
                handler->OnHitByProjectile(face, p);
            // The higher the block's value, the tougher it is: at 0.9 about one forceful hit in
            // ten breaks it, and at 1 none does.
            if (speed > ForcefulSpeed && random.Float(0.0f, 1.0f) > hitBlock->ProjectileBreakValue)
            {
                terrain->DestroyCell(0, face.X, face.Y, face.Z, 0, true, false);
                blockSounds->PlayImpactSound(cellValue, p.Position, 1.0f);
            }
            if (p.IsIncendiary)
            {
                fire->SetCellOnFire(face.X, face.Y, face.Z, 1.0f);
                Engine::Vector3 forward = Engine::Vector3::Normalize(p.Velocity);
                // The probing rays start a little behind the projectile, on the side it came from,
                // so that they can meet the faces around the point of impact.
                Engine::Vector3 p0 = p.Position - forward * 0.75f;
                for (int i = 0; i < 8; ++i)
                {
                    // The first ray repeats the flight direction and the other seven are
                    // scattered, so the fire also catches on neighbouring cells within reach.
                    Engine::Vector3 d = i == 0 ? forward : random.ScaledVector3(1.5f);
                    if (std::optional<TerrainRaycastHit> near = CollidableRaycast(*terrain, p0, p0 + d))
                        fire->SetCellOnFire(near->CellFace.X, near->CellFace.Y, near->CellFace.Z, 1.0f);
                }
            }
            if (speed > 5.0f)
                blockSounds->PlayImpactSound(cellValue, p.Position, 1.0f);
            if (hitBlock->ProjectileStickable && speed > ForcefulSpeed &&
                random.Bool(hitBlock->ProjectileStickProbability))
            {
                // The depth grows with speed from 0.1 to 0.2: up to 15 it is 0.1, at 25 the
                // fraction is (25 - 15) / 20 = 0.5 and the depth 0.15, and from 35 on it stays at
                // 0.2.
                float depth = 0.1f + 0.1f * Engine::MathHelpers::Saturate((speed - 15.0f) / 20.0f);
                // The hit distance is measured from the tip, and moving the position by the same
                // amount brings the tip to the surface. The depth then pushes it in.
                stuckPosition = p.Position + Engine::Vector3::Normalize(p.Velocity) * (terrainHit->Distance + depth);
            }
            else
            {
                Engine::Vector3 normal = CellFace::FaceToVector3(face.Face);
                Engine::Vector3& v = p.Velocity;
                // A face normal has one non-zero axis. The velocity is reversed along that axis,
                // and each component keeps 30 percent: (10, -10, 0) on a top face becomes (3, 3,
                // 0).
                v.X *= normal.X != 0.0f ? -0.3f : 0.3f;
                v.Y *= normal.Y != 0.0f ? -0.3f : 0.3f;
                v.Z *= normal.Z != 0.0f ? -0.3f : 0.3f;
                float s = v.Length();
                // The scatter changes the direction only, since the sum is scaled back to the
                // speed that was left after the bounce.
                v = Engine::Vector3::Normalize(v + random.ScaledVector3(s / 6.0f, s / 3.0f)) * s;
                p.AngularVelocity = p.AngularVelocity * -0.3f;
                newPosition = p.Position;
            }
            MakeNoise(p);
        }

        if (bodyHit || terrainHit)
        {
            // Removal on hit leaves debris and no item; the remaining cases apply to a projectile
            // that has come to rest.
            if (remove)
            {
                if (auto debris = block->CreateDebrisParticles(terrain, p.Position, p.Value, 1.0f))
                    particles->AddParticleSystem(std::move(debris));
            }
            else if (!p.ToRemove && (stuckPosition || p.Velocity.Length() < 1.0f))
            {
                // Reached when the projectile is stuck or slower than 1 after the bounce, and not
                // yet flagged; one already flagged, for example by its age, leaves no item.
                if (p.StoppedAction == static_cast<int32_t>(ProjectileStoppedAction::TurnIntoDroppedItem))
                {
                    // Each throw that ends as an item costs one step of wear, and a worn value of
                    // 0 means that nothing is left to drop.
                    int worn = BlockRegistry::DamageItem(p.Value, 1);
                    if (worn != 0)
                    {
                        std::optional<Engine::Matrix> stuck;
                        // A bounce leaves the velocity changed, but the sticking branch does not
                        // touch it, so here it still gives the direction of the impact.
                        if (stuckPosition)
                            stuck = CreateStuckMatrix(*stuckPosition, p.Velocity);
                        droppedItems->AddDroppedItem(worn, 1, p.Position, Engine::Vector3::Zero, stuck);
                    }
                    p.ToRemove = true;
                }
                else if (p.StoppedAction == static_cast<int32_t>(ProjectileStoppedAction::Disappear))
                    p.ToRemove = true;
            }
        }

        // The base is the share of speed kept after one second, and the power fits it to the frame
        // time, so the frame rate does not matter. In water, a half-second step keeps about 0.032,
        // and two of them multiply to the same 0.001 as one full second.
        float damping = std::pow(p.IsInWater ? 0.001f : block->ProjectileDamping, dt);
        p.Velocity.Y -= Gravity * dt;
        p.Velocity = p.Velocity * damping;
        p.AngularVelocity = p.AngularVelocity * damping;
        // The new position was worked out from the velocity before gravity and damping, which
        // therefore show in the next step. After a bounce it equals the old position.
        p.Position = newPosition;
        p.Rotation += p.AngularVelocity * dt;

        if (p.Trail != nullptr)
        {
            // A trail just added, or one taken back, passes to the particle subsystem here. The
            // move leaves HeldTrail empty, which is how the other methods tell who owns the trail.
            if (p.HeldTrail)
                particles->AddParticleSystem(std::move(p.HeldTrail));
            Engine::Vector3 offset = Engine::Vector3::Zero;
            // The offset turns with the projectile, so the trail stays at the same spot on it. The
            // test for zero rotation is required by RotationOf.
            if (p.TrailOffset != Engine::Vector3::Zero)
                offset = p.Rotation != Engine::Vector3::Zero
                             ? Engine::Vector3::Transform(p.TrailOffset, RotationOf(p.Rotation))
                             : p.TrailOffset;
            // The particle subsystem may have let a stopped trail go while it was added.
            if (p.Trail != nullptr)
            {
                p.Trail->SetPosition(p.Position + offset);
                if (p.IsInWater)
                    p.Trail->SetIsStopped(true);
            }
        }

        bool inWater = IsWater(p.Position);
        // Acts on a change only. Coming out of the water just updates the flag.
        if (inWater != p.IsInWater)
        {
            if (inWater)
            {
                Engine::Vector3& v = p.Velocity;
                float horizontal = std::sqrt(v.X * v.X + v.Z * v.Z);
                // At (12, -2, 0) the horizontal speed of 12 exceeds both 6 and 4 x 2 = 8, so the
                // projectile skips and goes on at (6, 1, 0). At (12, -4, 0) it falls short of 16
                // and sinks at a fifth of its speed.
                if (horizontal > 6.0f && horizontal > 4.0f * std::fabs(v.Y))
                {
                    // A flat fast throw skips off the water.
                    v = v * 0.5f;
                    v.Y = -v.Y;
                    // Keeps the projectile counted as out of the water, so its next touch is
                    // judged afresh and it can skip again.
                    inWater = false;
                }
                else
                {
                    v = v * 0.2f;
                    // The splash is placed at the height of the surface and not at the projectile,
                    // which may already be below it. Without a known surface there is neither
                    // splash nor sound.
                    if (std::optional<float> surface = fluids->GetSurfaceHeight(ProjectileFloorToInt(p.Position.X),
                                                                                ProjectileFloorToInt(p.Position.Y),
                                                                                ProjectileFloorToInt(p.Position.Z)))
                    {
                        particles->AddParticleSystem(std::make_unique<SplashBurstParticleSystem>(
                            terrain, Engine::Vector3(p.Position.X, *surface, p.Position.Z), false));
                        audio->PlayPositionedSound(ProjectileSplashSound, 1.0f, random.Float(-0.2f, 0.2f), p.Position,
                                                   6.0f, true);
                        MakeNoise(p);
                    }
                }
            }
            p.IsInWater = inWater;
        }

        if (IsMagma(p.Position))
            Burn(p, true);

        int x = ProjectileFloorToInt(p.Position.X);
        // The small lift keeps a projectile resting on a block from being counted into that block
        // by rounding. The cell below is tested as well, so lying on something that burns is
        // enough.
        int y = ProjectileFloorToInt(p.Position.Y + 0.1f);
        int z = ProjectileFloorToInt(p.Position.Z);
        // The cheap clock test comes first, so the fire lookups are made about once a second. The
        // phase comes from the hash: 237 gives 37, an offset of 0.37.
        if (gameClock->PeriodicGameTimeEvent(1.0, static_cast<double>(p.FireTestHash % 100u) / 100.0) &&
            (fire->IsCellBurning(x, y, z) || fire->IsCellBurning(x, y - 1, z)))
            Burn(p, false);
    }

    // Ends a projectile in magma or fire. It is flagged rather than erased, because
    // UpdateProjectile is still working on it, and its block may explode in the cell where it
    // burnt.
    void ProjectileSubsystem::Burn(Projectile& p, bool showParticles)
    {
        if (showParticles)
            if (auto smoke = BlockRegistry::Block(ProjectileMagmaContent)
                                 ->CreateDebrisParticles(terrain, p.Position, ProjectileMagmaContent, 0.5f))
                particles->AddParticleSystem(std::move(smoke));
        audio->PlayPositionedSound(ProjectileBurnSound, 1.0f, random.Float(-0.2f, 0.2f), p.Position, 3.0f, true);
        p.ToRemove = true;
        explosions->TryExplodeBlock(ProjectileFloorToInt(p.Position.X), ProjectileFloorToInt(p.Position.Y),
                                    ProjectileFloorToInt(p.Position.Z), p.Value);
    }

    std::span<const int> ProjectileSubsystem::DrawOrders() const
    {
        // Static, because the span returned refers to this array after the call has ended.
        static constexpr int orders[] = {10};
        return orders;
    }

    void ProjectileSubsystem::Draw(Camera& camera, int)
    {
        // One context serves all the projectiles, so whatever differs between them has to be set
        // inside the loop.
        drawContext.Owner = terrain;
        drawContext.ViewMatrix = Engine::Matrix::Identity;
        float range = sky->VisibilityRange();
        Engine::Vector3 viewPosition = camera.ViewPosition();
        Engine::Vector3 viewDirection = camera.ViewDirection();
        const Engine::Frustum& frustum = camera.ViewFrustum();
        const Terrain& cells = *terrain->Terrain();
        for (const std::unique_ptr<Projectile>& projectile : projectiles)
        {
            Projectile& p = *projectile;
            // Written as a negated "less than" so that a distance that is not a number is rejected
            // too. Just the centre point is tested against the view.
            if (p.IsFrozen || !(Engine::Vector3::DistanceSquared(p.Position, viewPosition) < range * range) ||
                !frustum.Contains(p.Position))
                continue;
            int x = ProjectileFloorToInt(p.Position.X), y = ProjectileFloorToInt(p.Position.Y),
                z = ProjectileFloorToInt(p.Position.Z);
            TerrainChunk* chunk = cells.ChunkAtCell(x, z);
            // Where the chunk or the height gives no usable light, p.Light keeps the last value
            // read, so the projectile does not flicker to dark.
            if (chunk && chunk->State >= 7 && y >= 0 && y < 255)
            {
                drawContext.Humidity = cells.Humidity(x, z);
                drawContext.Temperature = cells.Temperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
                p.Light = cells.ReadCellLight(x, y, z);
            }
            drawContext.Light = p.Light;
            const BlockType* block = BlockRegistry::Block(p.Value);
            // A block aligned to its flight has an orientation of its own, so any billboard
            // direction left by the previous projectile must be cleared.
            if (block->ProjectileAlignsToVelocity)
                drawContext.BillboardDirection.reset();
            else
                drawContext.BillboardDirection = viewDirection;
            Engine::Matrix matrix;
            if (block->ProjectileAlignsToVelocity)
                matrix = PointFirst(CreateStuckMatrix(p.Position, p.Velocity));
            else if (p.Rotation != Engine::Vector3::Zero)
            {
                // The translation is set after the rotation, so the projectile spins about its own
                // centre and not about the world's origin.
                matrix = RotationOf(p.Rotation);
                matrix.SetTranslation(p.Position);
            }
            else
                matrix = Engine::Matrix::CreateTranslation(p.Position);
            // Fades the item with distance: a fog of 0.25 leaves three quarters of white.
            Engine::Color color = Engine::Color::White * (1.0f - sky->CalculateFog(viewPosition, p.Position));
            block->DrawAsItem(*renderer, p.Value, color, 0.3f, matrix, &drawContext);
        }
        // The items were gathered in world coordinates, the view matrix of the context being the
        // identity, so the camera is applied here in a single flush for all of them.
        renderer->Flush(camera.ViewProjectionMatrix(), true);
    }
} // namespace Game
