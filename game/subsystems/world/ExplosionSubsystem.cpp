#include "game/subsystems/world/ExplosionSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/particles/ExplosionParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        struct SoundRow
        {
            float TotalAbove;
            float MinimumDistance;
            float NoiseRange;
        };

        // Chosen by the total pressure of a batch: the first row whose total it passes.
        constexpr SoundRow SoundRows[7] = {
            {2000000.0f, 53.0f, 130.0f}, {400000.0f, 45.0f, 100.0f}, {80000.0f, 38.0f, 70.0f}, {16000.0f, 32.0f, 50.0f},
            {3500.0f, 27.0f, 40.0f},     {80.0f, 23.0f, 35.0f},      {0.0f, 20.0f, 30.0f}};

        Engine::Vector3 CellCentre(int x, int y, int z)
        {
            return Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                   static_cast<float>(z) + 0.5f);
        }

        // The strength factor of a cell: the same for a cell in every blast, so that walls break
        // unevenly but reproducibly.
        float CellFactor(int x, int y, int z)
        {
            uint32_t key = static_cast<uint32_t>(x) + 913u * static_cast<uint32_t>(y) + 217546u * static_cast<uint32_t>(z);
            uint32_t h = Engine::MathHelpers::Hash(key) % 100u;
            float factor = 1.0f + static_cast<float>(h) / 100.0f;
            if (h % 8u == 0u)
                factor *= 3.0f;
            return factor;
        }
    } // namespace

    const char* const ExplosionSubsystem::SoundNames[7] = {
        "Audio/Explosions/Explosion1", "Audio/Explosions/Explosion2", "Audio/Explosions/Explosion3",
        "Audio/Explosions/Explosion4", "Audio/Explosions/Explosion5", "Audio/Explosions/Explosion6",
        "Audio/Explosions/Explosion7"};

    ExplosionSubsystem::ExplosionSubsystem() = default;
    ExplosionSubsystem::~ExplosionSubsystem() = default;

    void ExplosionSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        noise = container.FindSubsystem<NoiseSubsystem>(true);
        bodyTracking = container.FindSubsystem<BodyTrackingSubsystem>(true);
        droppedItems = container.FindSubsystem<DroppedItemSubsystem>(true);
        behaviours = container.FindSubsystem<BlockBehaviourRegistry>(true);
        fire = container.FindSubsystem<FireBehaviourSubsystem>(true);
        projectiles = container.FindSubsystem<ProjectileSubsystem>(true);
        auto smoke = std::make_unique<ExplosionParticleSystem>();
        explosionParticles = smoke.get();
        particles->AddParticleSystem(std::move(smoke));
    }

    bool ExplosionSubsystem::TryExplodeBlock(int x, int y, int z, int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        float pressure = block->GetExplosionPressure(value);
        if (!(pressure > 0.0f))
            return false;
        AddExplosion(x, y, z, pressure, block->GetExplosionIncendiary(value), false);
        return true;
    }

    void ExplosionSubsystem::AddExplosion(int x, int y, int z, float pressure, bool isIncendiary,
                                          bool noExplosionSound)
    {
        if (!(pressure > 0.0f) || !std::isfinite(pressure))
            return;
        requests.push_back(ExplosionRequest{x, y, z, pressure, isIncendiary, noExplosionSound});
        if (bodyTracking != nullptr)
            ShakeBodies(CellCentre(x, y, z), pressure);
    }

    void ExplosionSubsystem::Update(float)
    {
        if (requests.empty())
            return;
        const ExplosionRequest first = requests.front();
        Engine::Point3 centre(first.X, first.Y, first.Z);
        pressureMap = std::make_unique<SparseSpatialArray<float>>(centre, 0.0f);
        surfaceMap = std::make_unique<SparseSpatialArray<ExplosionSurfaceCell>>(centre, ExplosionSurfaceCell{});
        debrisCount = 0;
        launchedProjectiles.clear();
        lastBatch = BatchReport{};
        bool playSound = false;
        // Explosives set off by this batch queue behind the requests that were waiting: they go off in a
        // later frame, never in the batch that set them off.
        std::size_t waiting = requests.size();
        std::size_t i = 0;
        while (i < waiting)
        {
            const ExplosionRequest request = requests[i];
            if (std::abs(request.X - first.X) <= BatchReach && std::abs(request.Y - first.Y) <= BatchReach &&
                std::abs(request.Z - first.Z) <= BatchReach)
            {
                requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
                --waiting;
                ++lastBatch.Requests;
                if (!request.NoExplosionSound)
                    playSound = true;
                SpreadPressure(request.X, request.Y, request.Z, request.Pressure, request.IsIncendiary);
            }
            else
            {
                ++i;
            }
        }
        PostprocessExplosions(playSound);
        lastBatch.Debris = debrisCount;
        lastBatch.MapBlocks = pressureMap->AllocatedBlocks() + surfaceMap->AllocatedBlocks();
        pressureMap.reset();
        surfaceMap.reset();
        launchedProjectiles.clear();
    }

    void ExplosionSubsystem::SpreadPressure(int x, int y, int z, float pressure, bool isIncendiary)
    {
        float minPressure = std::max(1.0f, 0.13f * std::sqrt(pressure));
        terrain->ChangeCell(x, y, z, 0);
        SparseSpatialArray<bool> visited(Engine::Point3(x, y, z), true);
        std::vector<ExplosionQueueCell> current;
        std::vector<ExplosionQueueCell> next;
        std::vector<ExplosionQueueCell> afterNext;
        ProcessCell(x, y, z, -1, isIncendiary, current, visited);
        int cellCount = 0;
        int step = 0;
        while (!current.empty() || !next.empty())
        {
            cellCount += static_cast<int>(current.size());
            ++step;
            float stepPressure = pressure / (std::pow(static_cast<float>(cellCount), 0.66f) +
                                             5.0f * static_cast<float>(std::max(0, step - 7)));
            if (stepPressure >= minPressure)
            {
                for (const ExplosionQueueCell& cell : current)
                {
                    int cx = cell.X;
                    int cy = cell.Y;
                    int cz = cell.Z;
                    pressureMap->Set(cx, cy, cz, pressureMap->Get(cx, cy, cz) + stepPressure);
                    std::vector<ExplosionQueueCell>& xQueue = cell.Axis == 0 || cell.Axis == -1 ? afterNext : next;
                    std::vector<ExplosionQueueCell>& yQueue = cell.Axis == 1 || cell.Axis == -1 ? afterNext : next;
                    std::vector<ExplosionQueueCell>& zQueue = cell.Axis == 2 || cell.Axis == -1 ? afterNext : next;
                    int xAxis = cell.Axis == 0 || cell.Axis == -1 ? 0 : -1;
                    int yAxis = cell.Axis == 1 || cell.Axis == -1 ? 1 : -1;
                    int zAxis = cell.Axis == 2 || cell.Axis == -1 ? 2 : -1;
                    ProcessCell(cx - 1, cy, cz, xAxis, isIncendiary, xQueue, visited);
                    ProcessCell(cx + 1, cy, cz, xAxis, isIncendiary, xQueue, visited);
                    ProcessCell(cx, cy - 1, cz, yAxis, isIncendiary, yQueue, visited);
                    ProcessCell(cx, cy + 1, cz, yAxis, isIncendiary, yQueue, visited);
                    ProcessCell(cx, cy, cz - 1, zAxis, isIncendiary, zQueue, visited);
                    ProcessCell(cx, cy, cz + 1, zAxis, isIncendiary, zQueue, visited);
                }
            }
            current.clear();
            std::swap(current, next);
            std::swap(next, afterNext);
        }
    }

    void ExplosionSubsystem::ProcessCell(int x, int y, int z, int axis, bool isIncendiary,
                                         std::vector<ExplosionQueueCell>& queue, SparseSpatialArray<bool>& visited)
    {
        if (visited.Get(x, y, z))
            return;
        int value = terrain->Terrain()->ReadCell(x, y, z);
        int content = CellValue::Content(value);
        if (content != Contents::Air)
        {
            float sum = pressureMap->Get(x - 1, y, z) + pressureMap->Get(x + 1, y, z) + pressureMap->Get(x, y - 1, z) +
                        pressureMap->Get(x, y + 1, z) + pressureMap->Get(x, y, z - 1) + pressureMap->Get(x, y, z + 1);
            BlockType* block = BlockRegistry::Block(value);
            float resistance = std::max(block->ExplosionResilience * CellFactor(x, y, z), 1.0f);
            float ratio = sum / resistance;
            if (ratio <= 1.0f)
            {
                surfaceMap->Set(x, y, z, ExplosionSurfaceCell{sum, isIncendiary});
                if (block->IsCollidable)
                    return;
            }
            else
            {
                terrain->DestroyCell(0, x, y, z, 0, true, true);
                ++lastBatch.CellsDestroyed;
                float chainChance = ratio > 5.0f ? 0.95f : 0.75f;
                bool chained = Random.Bool(chainChance) && TryExplodeBlock(x, y, z, value);
                if (!chained)
                    LaunchDebris(x, y, z, value, sum, isIncendiary);
            }
        }
        queue.push_back(ExplosionQueueCell{x, y, z, axis});
        visited.Set(x, y, z, true);
    }

    // Throws what a broken cell yields as projectiles: the first few drops of a batch always fly, later
    // ones ever more rarely, so that big blasts do not bury the world in items. Half of the first ones
    // trail smoke, longer after a strong blast; an incendiary blast's smoke is red and its trailing
    // debris sets what it strikes on fire. Of the drops (but never of a broken cell itself), those
    // kept land as items, ever fewer the more debris there is; the rest vanish where they come to
    // rest.
    void ExplosionSubsystem::LaunchDebris(int x, int y, int z, int oldValue, float sum, bool isIncendiary)
    {
        Engine::Vector3 centre = CellCentre(x, y, z);
        float pushPressure = 2.0f * sum;
        Engine::Vector3 impulse = CalculateImpulseAndDamage(centre, 60.0f, &pushPressure).first;
        drops.Clear();
        bool showDebris = false;
        BlockRegistry::Block(oldValue)->CollectDrops(terrain, oldValue, 0, 0, drops, showDebris);
        bool ownValue = false;
        if (drops.Count() == 0)
        {
            drops.Add(BlockDropEntry{oldValue, 1});
            ownValue = true;
        }
        for (int i = 0; i < drops.Count(); ++i)
        {
            const BlockDropEntry drop = drops[i];
            const BlockType* dropBlock = BlockRegistry::Block(drop.Value);
            if (dynamic_cast<const FluidLikeBlock*>(dropBlock) != nullptr || CellValue::Content(drop.Value) == Contents::Air)
                continue;
            float launchChance = 1.0f;
            if (debrisCount >= 40 && !dropBlock->AlwaysDropsInExplosion)
                launchChance = debrisCount < 60 ? 0.25f : debrisCount < 80 ? 0.0625f : 0.015625f;
            if (!(Random.Float(0.0f, 1.0f) < launchChance))
                continue;
            float length = impulse.Length();
            Engine::Vector3 v = impulse + Random.ScaledVector3(0.05f * length);
            if (debrisCount >= 1)
            {
                v = v * Random.Float(0.5f, 1.0f);
                v = v + Random.ScaledVector3(0.2f * v.Length());
            }
            float keepChance = ownValue ? 0.0f
                               : dropBlock->AlwaysDropsInExplosion
                                   ? 1.0f
                                   : 1.0f - static_cast<float>(debrisCount) / 25.0f;
            Projectile* projectile =
                projectiles->FireProjectile(drop.Value, centre, v, Random.ScaledVector3(Random.Float(0.0f, 20.0f)), nullptr);
            if (projectile == nullptr)
                continue;
            projectile->StoppedAction = static_cast<int32_t>(keepChance > Random.Float(0.0f, 1.0f)
                                                                 ? ProjectileStoppedAction::TurnIntoDroppedItem
                                                                 : ProjectileStoppedAction::Disappear);
            if (Random.Float(0.0f, 1.0f) < 0.5f && debrisCount < 35)
            {
                float duration = sum > 60.0f ? Random.Float(3.0f, 7.0f) : Random.Float(1.0f, 3.0f);
                if (isIncendiary)
                    duration += 10.0f;
                AddDebrisTrail(*projectile, duration, isIncendiary ? IncendiarySmoke : Engine::Color::White);
                projectile->IsIncendiary = isIncendiary;
            }
            launchedProjectiles.insert(projectile);
            ++debrisCount;
        }
    }

    void ExplosionSubsystem::AddDebrisTrail(Projectile& projectile, float duration, Engine::Color color)
    {
        projectiles->AddTrailParticleSystem(
            projectile, Engine::Vector3::Zero,
            std::make_unique<PuffEmitterParticleSystem>(15, Random.Float(0.75f, 1.5f), duration, color));
    }

    std::pair<Engine::Vector3, float> ExplosionSubsystem::CalculateImpulseAndDamage(const Engine::Vector3& position,
                                                                                    float mass,
                                                                                    const float* pressure) const
    {
        int cx = static_cast<int>(std::floor(position.X));
        int cy = static_cast<int>(std::floor(position.Y));
        int cz = static_cast<int>(std::floor(position.Z));
        float own = pressure != nullptr ? *pressure : pressureMap->Get(cx, cy, cz);
        const Terrain& cells = *terrain->Terrain();
        float sum = 0.0f;
        Engine::Vector3 g = Engine::Vector3::Zero;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    int x = cx + dx;
                    int y = cy + dy;
                    int z = cz + dz;
                    float p = cells.ReadCellContent(x, y, z) == Contents::Air ? pressureMap->Get(x, y, z) : own;
                    sum += p;
                    if (dx != 0 || dy != 0 || dz != 0)
                        g = g + p * Engine::Vector3::Normalize(Engine::Vector3(static_cast<float>(-dx),
                                                                               static_cast<float>(-dy),
                                                                               static_cast<float>(-dz)));
                }
        float m = std::max(std::sqrt(mass), 1.0f);
        float gLength = g.Length();
        Engine::Vector3 impulse = 5.5555553f * Engine::Vector3::Normalize(g) * std::sqrt(gLength) / m;
        float damage = 2.5925925f * std::sqrt(sum) / m;
        return {impulse, damage};
    }

    std::pair<Engine::Vector3, float> ExplosionSubsystem::CalculateImpulseAndDamage(BodyComponent& body) const
    {
        Engine::BoundingBox box = body.BoundingBox();
        return CalculateImpulseAndDamage(0.5f * (box.Min + box.Max), body.Mass(), nullptr);
    }

    void ExplosionSubsystem::ShakeBodies(const Engine::Vector3& centre, float pressure)
    {
        float root = std::sqrt(pressure);
        for (BodyComponent* body : bodyTracking->Bodies())
        {
            float d = Engine::Vector3::Distance(body->Position(), centre);
            body->AddShake(5.0f * root / (d / root + 1.0f));
        }
    }

    void ExplosionSubsystem::PostprocessExplosions(bool playSound)
    {
        // The smoke of every cell the batch reached, and the cell nearest to a listener.
        float total = 0.0f;
        float minDistance = std::numeric_limits<float>::max();
        Engine::Point3 closest(0, 0, 0);
        pressureMap->ForEach(
            [&](int x, int y, int z, float v)
            {
                total += v;
                Engine::Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                float d = audio->CalculateListenerDistance(corner);
                if (d < minDistance)
                {
                    minDistance = d;
                    closest = Engine::Point3(x, y, z);
                }
                float strength = Engine::MathHelpers::Saturate(v / 15.0f - 0.001f * std::sqrt(total)) *
                                 Random.Float(0.2f, 1.0f);
                if (strength > 0.1f)
                    explosionParticles->AddParticle(Engine::Point3(x, y, z), strength);
            });
        lastBatch.TotalPressure = total;

        // The cells that held.
        surfaceMap->ForEach(
            [&](int x, int y, int z, const ExplosionSurfaceCell& surface)
            {
                int value = terrain->Terrain()->ReadCell(x, y, z);
                for (BlockBehaviourSubsystem* handler : behaviours->HandlersOf(CellValue::Content(value)))
                    handler->OnExplosion(value, x, y, z, surface.Pressure);
                const BlockType* block = BlockRegistry::Block(value);
                if (block->Flammability > 0.0f && surface.Pressure / block->ExplosionResilience > 0.2f &&
                    Random.Bool(surface.IsIncendiary ? 0.5f : 0.2f))
                    fire->SetCellOnFire(x, y, z, surface.IsIncendiary ? 1.0f : 0.3f);
            });

        // Bodies.
        for (BodyComponent* body : bodyTracking->Bodies())
        {
            auto [impulse, damage] = CalculateImpulseAndDamage(*body);
            impulse = impulse * Random.Float(0.5f, 1.5f);
            damage *= Random.Float(0.5f, 1.5f);
            body->AddImpulse(impulse);
            Entities::Entity* entity = body->Entity();
            if (entity == nullptr)
                continue;
            if (auto* health = entity->FindComponent<HealthComponent>())
                health->Injure(damage, nullptr, false, InjuryCause);
            if (auto* burning = entity->FindComponent<BurningComponent>())
                if (Random.Float(0.0f, 1.0f) < std::min(0.5f, damage - 0.1f))
                    burning->SetOnFire(nullptr, Random.Float(6.0f, 8.0f));
        }

        // Loose items: those that the blast hits hard enough go off or break, those it hurls fly off as
        // projectiles (a third of them trailing smoke), the rest are pushed.
        for (const auto& owned : droppedItems->DroppedItems())
        {
            DroppedItem& item = *owned;
            if (item.ToRemove)
                continue;
            auto [impulse, damage] =
                CalculateImpulseAndDamage(item.Position + Engine::Vector3(0.0f, 0.5f, 0.0f), 20.0f, nullptr);
            const BlockType* block = BlockRegistry::Block(item.Value);
            if (damage / block->ExplosionResilience > 0.1f)
            {
                TryExplodeBlock(static_cast<int>(std::floor(item.Position.X)), static_cast<int>(std::floor(item.Position.Y)),
                                static_cast<int>(std::floor(item.Position.Z)), item.Value);
                item.ToRemove = true;
                continue;
            }
            Engine::Vector3 v =
                (impulse + Engine::Vector3(0.0f, 0.1f * impulse.Length(), 0.0f)) * Random.Float(0.75f, 1.0f);
            if (v.Length() > 10.0f)
            {
                if (Projectile* projectile = projectiles->FireProjectile(item.Value, item.Position, item.Velocity + v,
                                                                         Random.ScaledVector3(Random.Float(0.0f, 20.0f)),
                                                                         nullptr))
                {
                    if (Random.Float(0.0f, 1.0f) < 0.33f)
                        AddDebrisTrail(*projectile, Random.Float(1.0f, 6.0f), Engine::Color::White);
                    item.ToRemove = true;
                    continue;
                }
            }
            item.Velocity = item.Velocity + v;
        }
        // Flying things the batch did not throw itself are pushed.
        for (const auto& owned : projectiles->Projectiles())
        {
            Projectile& projectile = *owned;
            if (projectile.ToRemove || launchedProjectiles.contains(&projectile))
                continue;
            Engine::Vector3 impulse =
                CalculateImpulseAndDamage(projectile.Position + Engine::Vector3(0.0f, 0.5f, 0.0f), 20.0f, nullptr).first;
            projectile.Velocity = projectile.Velocity +
                                  (impulse + Engine::Vector3(0.0f, 0.1f * impulse.Length(), 0.0f)) * Random.Float(0.75f, 1.0f);
        }

        // One sound for the whole batch, from the cell nearest to the listener.
        if (!(total > 0.0f))
            return;
        int row = 0;
        while (row < 6 && !(total > SoundRows[row].TotalAbove))
            ++row;
        lastBatch.Sound = row;
        Engine::Vector3 point(static_cast<float>(closest.X), static_cast<float>(closest.Y), static_cast<float>(closest.Z));
        lastBatch.SoundPoint = point;
        float delay = std::min(minDistance / 120.0f, 3.0f);
        if (playSound)
        {
            audio->PlaySoundDelayed(SoundNames[row], 1.0f, Random.Float(-0.1f, 0.1f), point,
                                    SoundRows[row].MinimumDistance, delay);
            lastBatch.SoundPlayed = true;
        }
        noise->MakeNoise(point, 1.0f, SoundRows[row].NoiseRange);
    }
} // namespace Game
