/*
 * Runs the life of loose items: it ages, moves, burns and draws them and hands them to players
 * near by. Update passes each item through UpdateItem, which marks a finished one with ToRemove;
 * the following Update queues it in removedItems and takes it out of the list after the walk.
 * Items are owned through unique pointers, so references to them survive growth of the list. Load
 * finds the subsystems and must come before Update and Draw. Ages come from the total game time,
 * which is saved with the items.
 */
#include "game/subsystems/world/DroppedItemSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/blocks/fluids/FluidBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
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
        // Save writes and Load reads under these names. A changed name no longer matches the saves
        // already written.
        constexpr const char* ValueKey = "Value";
        constexpr const char* CountKey = "Count";
        constexpr const char* PositionKey = "Position";
        constexpr const char* VelocityKey = "Velocity";
        constexpr const char* CreationTimeKey = "CreationTime";
        constexpr const char* StuckMatrixKey = "StuckMatrix";

        // Items of this content give experience on pickup and need no inventory slot.
        constexpr int ExperienceContent = Contents::Spark;
        constexpr int WaterContent = Contents::Water;
        constexpr int MagmaContent = Contents::Magma;
        // Items of these two categories (the second only when not food) expire sooner.
        constexpr const char* ShortLivedCategory = "Terrain";
        constexpr const char* ShortLivedInedibleCategory = "Plants";
        // Items of this content's block class (eggs) last a fixed time.
        constexpr int EggContent = Contents::Egg;

        constexpr const char* PickupSound = "Audio/ItemPickup";
        constexpr const char* SplashSound = "Audio/Splash";
        constexpr const char* BurnSound = "Audio/Burn";

        // Caps the drawing range at 48 even when the sky allows a wider view.
        constexpr float MaxDrawRange = 48.0f;

        // A raycast that stops only at collidable blocks.
        std::optional<TerrainRaycastHit> CollidableRaycast(const TerrainSubsystem& terrain,
                                                           const Engine::Vector3& start, const Engine::Vector3& end)
        {
            return ProjectileSubsystem::CollidableRaycast(terrain, start, end);
        }

        int FloorToInt(float v)
        {
            // A plain cast would round towards zero and put -0.5 into cell 0 instead of cell -1.
            return static_cast<int>(std::floor(v));
        }
    }

    DroppedItemSubsystem::DroppedItemSubsystem() : renderer(std::make_unique<Engine::BatchRenderer3D>()) {}

    DroppedItemSubsystem::~DroppedItemSubsystem() = default;

    DroppedItem& DroppedItemSubsystem::AddDroppedItem(int value, int count, const Engine::Vector3& position,
                                                      const std::optional<Engine::Vector3>& velocity,
                                                      const std::optional<Engine::Matrix>& stuckMatrix)
    {
        auto item = std::make_unique<DroppedItem>();
        item->Value = value;
        item->Count = count;
        item->Position = position;
        item->StuckMatrix = stuckMatrix;
        // Before Load there is no world information, so the time falls back to 0.
        item->CreationTime = worldInfo ? worldInfo->TotalGameTime() : 0.0;
        // The hash of a running counter gives items different moments for the fire test in
        // UpdateItem, so they do not all test at once.
        item->FireTestHash = static_cast<uint32_t>(Engine::MathHelpers::Hash(static_cast<int32_t>(++createdCount)));
        if (velocity)
            item->Velocity = *velocity;
        else if (CellValue::Content(value) == ExperienceContent)
        {
            // Without a given velocity, experience bursts out sideways at 1.5 to 2 and upwards at
            // 3. Other items get the gentler toss below.
            Engine::Vector2 v = random.ScaledVector2(1.5f, 2.0f);
            item->Velocity = Engine::Vector3(v.X, 3.0f, v.Y);
        }
        else
        {
            float x = random.Float(-0.5f, 0.5f);
            float y = random.Float(1.0f, 1.2f);
            float z = random.Float(-0.5f, 0.5f);
            item->Velocity = Engine::Vector3(x, y, z);
        }
        items.push_back(std::move(item));
        // Raised once the item is in the list, so a handler finds it there with its velocity set.
        DroppedItemAdded.Raise(*items.back());
        return *items.back();
    }

    void DroppedItemSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        playerRegistry = container.FindSubsystem<PlayerRegistrySubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        sky = container.FindSubsystem<SkySubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        explosions = container.FindSubsystem<ExplosionSubsystem>(true);
        behaviours = container.FindSubsystem<BlockBehaviourRegistry>(true);
        fire = container.FindSubsystem<FireBehaviourSubsystem>(true);
        fluids = container.FindSubsystem<FluidBehaviourSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);

        // Replaces the whole list, so items added before Load are dropped.
        items.clear();
        Entities::ValueTree* saved = values.FindTree(ItemsKey);
        if (!saved)
            return;
        for (const Entities::ValueTree::Entry& entry : *saved)
        {
            Entities::ValueTree* child = entry.Value.Tree();
            // An entry that holds no tree cannot be an item and is skipped; the rest still load.
            if (!child)
                continue;
            auto item = std::make_unique<DroppedItem>();
            item->Value = child->GetValue<int>(ValueKey);
            item->Count = child->GetValue<int>(CountKey);
            // Position, velocity and time are read against the world's limits. Positions are later
            // cast to int cell coordinates, and C++ leaves that cast undefined for a float outside
            // the range of int.
            item->Position = child->GetBoundedVector3(PositionKey, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate);
            item->Velocity = child->GetBoundedVector3(VelocityKey, -WorldLimits::MaxSpeed, WorldLimits::MaxSpeed);
            item->CreationTime = child->GetBoundedValue(CreationTimeKey, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
            // Save writes the matrix just for stuck items, so a missing key means a loose one.
            if (child->Find(StuckMatrixKey) != nullptr)
                item->StuckMatrix = child->GetValue<Engine::Matrix>(StuckMatrixKey);
            // The hash is not saved. A loaded item takes a new one from the counter, which shifts
            // the moment of its fire test and nothing else.
            item->FireTestHash = static_cast<uint32_t>(Engine::MathHelpers::Hash(static_cast<int32_t>(++createdCount)));
            items.push_back(std::move(item));
        }
    }

    void DroppedItemSubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        auto saved = std::make_shared<Entities::ValueTree>();
        for (size_t i = 0; i < items.size(); ++i)
        {
            const DroppedItem& item = *items[i];
            auto child = std::make_shared<Entities::ValueTree>();
            child->SetValue(ValueKey, item.Value);
            child->SetValue(CountKey, item.Count);
            child->SetValue(PositionKey, item.Position);
            child->SetValue(VelocityKey, item.Velocity);
            child->SetValue(CreationTimeKey, item.CreationTime);
            if (item.StuckMatrix)
                child->SetValue(StuckMatrixKey, *item.StuckMatrix);
            // The index merely keeps the names apart. Load ignores it and takes the entries in the
            // order in which the tree yields them.
            saved->SetValue(std::to_string(i), std::move(child));
        }
        values.SetValue(ItemsKey, std::move(saved));
    }

    double DroppedItemSubsystem::ItemLifetime(int value, int count)
    {
        const BlockType* block = BlockRegistry::Block(value);
        std::string category = block->GetCategory(value);
        // Here count is the number of items lying about, not the size of this stack. Above 80 the
        // lifetime drops, here from 120 s to 60 s and in the last line from 480 s to 120 s, so a
        // crowded world clears itself faster.
        if (category == ShortLivedCategory ||
            (category == ShortLivedInedibleCategory && block->GetNutritionalValue(value) == 0.0f))
            return count > 80 ? 60.0 : 120.0;
        // Unused contents repeat entry 0: only a real block of the egg content gives its class.
        const BlockType* egg = BlockRegistry::Block(EggContent);
        // Dereferencing both pointers compares the run-time classes, so another content of the
        // same class matches but a class derived from it does not. Such items get 240 s however
        // many are about, unless the category test above has already decided.
        if (egg != BlockRegistry::Block(0) && typeid(*block) == typeid(*egg))
            return 240.0;
        return count > 80 ? 120.0 : 480.0;
    }

    void DroppedItemSubsystem::Update(float dt)
    {
        // Gathered once for the whole pass, so the pickup test does not check health again for
        // each item.
        alivePlayers.clear();
        for (PlayerComponent* player : playerRegistry->PlayerComponents())
            if (player->Health() && player->Health()->Health() > 0.0f)
                alivePlayers.push_back(player);
        double time = worldInfo->TotalGameTime();
        // Raising to the power dt makes the damping independent of the frame rate: two steps of
        // 0.05 s slow an item as much as one of 0.1 s. After a second, half the speed is left in
        // air and a thousandth of the vertical speed in a fluid.
        float airDamping = std::pow(0.5f, dt);
        float fluidDamping = std::pow(0.001f, dt);
        for (const std::unique_ptr<DroppedItem>& item : items)
            UpdateItem(*item, dt, time, airDamping, fluidDamping);
        // Removal waits until the walk is over, because erasing inside it would invalidate the
        // loop's iterator.
        for (DroppedItem* item : removedItems)
        {
            auto found = std::find_if(items.begin(), items.end(),
                                      [item](const std::unique_ptr<DroppedItem>& i) { return i.get() == item; });
            if (found == items.end())
                continue;
            // The handlers see the item before it goes.
            std::unique_ptr<DroppedItem> removed = std::move(*found);
            // What is erased is an emptied pointer. The local keeps the item alive through the
            // handlers, which already find the list without it, and destroys it at the end of this
            // pass of the loop.
            items.erase(found);
            DroppedItemRemoved.Raise(*removed);
        }
        // The pointers in this list now refer to destroyed items and must not be looked up in the
        // next Update.
        removedItems.clear();
    }

    void DroppedItemSubsystem::UpdateItem(DroppedItem& item, float dt, double time, float airDamping,
                                          float fluidDamping)
    {
        if (item.ToRemove)
        {
            // An item marked during the last Update is queued here, so it stays in the list for
            // one Update after the mark.
            removedItems.push_back(&item);
            return;
        }
        // Leaves out items already queued in this pass. With 85 in the list and 5 queued the count
        // is 80, which still gives the long lifetimes.
        int remaining = static_cast<int>(items.size()) - static_cast<int>(removedItems.size());
        double age = time - item.CreationTime;
        if (age > ItemLifetime(item.Value, remaining))
        {
            item.ToRemove = true;
            return;
        }
        const Terrain& cells = *terrain->Terrain();
        TerrainChunk* chunk = cells.ChunkAtCell(FloorToInt(item.Position.X), FloorToInt(item.Position.Z));
        // Without sufficiently loaded terrain the item stands still. Its age was tested before
        // this, so it can expire there all the same.
        if (!chunk || chunk->State <= 4)
            return;
        // Uses the velocity left by the last Update. Changes made to the velocity below therefore
        // show in the position one Update later.
        Engine::Vector3 newPosition = item.Position + item.Velocity * dt;
        int content = CellValue::Content(item.Value);

        // Pickup by the first living player within reach who has room.
        if (!item.FlyToPosition && age > 0.5)
        {
            for (PlayerComponent* player : alivePlayers)
            {
                // An earlier player may have taken the whole item, and then nothing is left for
                // the others.
                if (item.ToRemove)
                    break;
                BodyComponent* body = player->Body();
                if (!body)
                    continue;
                Engine::Vector3 target = body->Position() + Engine::Vector3(0.0f, 0.75f, 0.0f);
                float distanceSquared = Engine::Vector3::DistanceSquared(target, item.Position);
                // The reach is 1.75, compared as a square to save a root. The negated form also
                // turns away a NaN distance.
                if (!(distanceSquared < 3.0625f))
                    continue;
                InventorySlots* inventory = player->Miner() ? player->Miner()->Inventory() : nullptr;
                // Without room the item is not even drawn towards the player, and the next living
                // player gets a chance.
                if (content != ExperienceContent &&
                    (!inventory || SlotInventory::FindAcquireSlotForItem(*inventory, item.Value) < 0))
                    continue;
                // Within 1 the item is taken. Farther out a loose one is sent flying to a spot
                // ahead of the player: at distance 1.5 and a speed of 4 the aim leads by 0.6. A
                // stuck item does not fly and has to be approached.
                if (distanceSquared < 1.0f)
                {
                    if (content == ExperienceContent)
                    {
                        if (player->PlayerLevel())
                            player->PlayerLevel()->AddExperience(item.Count, true);
                        item.ToRemove = true;
                    }
                    else
                    {
                        // The call leaves in Count what did not fit. A remainder stays in the
                        // world as the same item, and the sound plays just when nothing is left.
                        item.Count = SlotInventory::AcquireItems(*inventory, item.Value, item.Count);
                        if (item.Count == 0)
                        {
                            item.ToRemove = true;
                            audio->PlayPositionedSound(PickupSound, 0.7f, -0.4f, item.Position, 2.0f, false);
                        }
                    }
                }
                else if (!item.StuckMatrix)
                    item.FlyToPosition = target + body->Velocity() * (0.1f * std::sqrt(distanceSquared));
            }
        }

        // Flight skips collisions, fluids, fire and gravity. That lets an item pass through
        // blocks, which the way out of a solid block below depends on.
        if (item.FlyToPosition)
        {
            Engine::Vector3 difference = *item.FlyToPosition - item.Position;
            float lengthSquared = difference.LengthSquared();
            // Steers at a speed of 6 until the target is within 0.5. Then the target is cleared,
            // and the next Update tests pickup and collisions again.
            if (lengthSquared >= 0.25f)
                item.Velocity = 6.0f * difference / std::sqrt(lengthSquared);
            else
                item.FlyToPosition.reset();
            item.Position = newPosition;
            return;
        }

        int x = FloorToInt(item.Position.X);
        // The lift of 0.1 makes an item that rests slightly below a block's top read the cell
        // above: 63.95 gives 64, not 63.
        int y = FloorToInt(item.Position.Y + 0.1f);
        int z = FloorToInt(item.Position.Z);
        FluidLikeBlock* fluidBlock = nullptr;
        std::optional<float> surfaceHeight;
        // The call fills fluidBlock and surfaceHeight through references. A block that is still
        // null afterwards means the item is in no fluid.
        std::optional<Engine::Vector2> flow = fluids->GetFlowVector(x, y, z, fluidBlock, surfaceHeight);
        // Still fluid answers with a zero vector, so having a flow vector does not yet mean that
        // there is a current.
        bool flowing = flow && (flow->X != 0.0f || flow->Y != 0.0f);

        if (!item.StuckMatrix)
        {
            // The ray covers the whole step, so a fast item cannot slip through a thin wall
            // between two Updates.
            if (std::optional<TerrainRaycastHit> hit = CollidableRaycast(*terrain, item.Position, newPosition))
            {
                const CellFace& face = hit->CellFace;
                int hitContent = CellValue::Content(cells.ReadCell(face.X, face.Y, face.Z));
                // The struck block's behaviours get the item before the bounce, while it still has
                // its incoming velocity.
                for (BlockBehaviourSubsystem* handler : behaviours->HandlersOf(hitContent))
                    handler->OnHitByProjectile(face, item);
                // A ray of no length asks whether the item's own position lies inside a collidable
                // block, for instance one placed over it.
                if (CollidableRaycast(*terrain, item.Position, item.Position))
                {
                    // Inside a solid block: out to the centre of the nearest free cell within 3.
                    Engine::Vector3 base = Engine::Vector3::Floor(item.Position);
                    int bx = static_cast<int>(base.X), by = static_cast<int>(base.Y), bz = static_cast<int>(base.Z);
                    // Tries the 343 cells around the item and keeps the smallest squared distance.
                    // The strict comparison leaves a tie with the cell found first. If none is
                    // free, the item is marked for removal.
                    int best = std::numeric_limits<int>::max();
                    std::optional<Engine::Vector3> free;
                    for (int dx = -3; dx <= 3; ++dx)
                        for (int dy = -3; dy <= 3; ++dy)
                            for (int dz = -3; dz <= 3; ++dz)
                            {
                                if (BlockRegistry::Block(cells.ReadCell(bx + dx, by + dy, bz + dz))->IsCollidable)
                                    continue;
                                int d = dx * dx + dy * dy + dz * dz;
                                if (d < best)
                                {
                                    best = d;
                                    free = Engine::Vector3(static_cast<float>(bx + dx) + 0.5f,
                                                           static_cast<float>(by + dy) + 0.5f,
                                                           static_cast<float>(bz + dz) + 0.5f);
                                }
                            }
                    if (free)
                        item.FlyToPosition = free;
                    else
                        item.ToRemove = true;
                }
                else
                {
                    Engine::Vector3 normal = CellFace::FaceToVector3(face.Face);
                    Engine::Vector3& v = item.Velocity;
                    // The speed along the struck face, that is, without the part that points into
                    // it.
                    float tangential = normal.X != 0.0f   ? std::sqrt(v.Y * v.Y + v.Z * v.Z)
                                       : normal.Y != 0.0f ? std::sqrt(v.X * v.X + v.Z * v.Z)
                                                          : std::sqrt(v.X * v.X + v.Y * v.Y);
                    // Turns back the part of the velocity along the face's normal and shrinks the
                    // rest. A velocity of (2, -4, 0) on a top face becomes (0.5, 1, 0) with 0.25.
                    // In a current, or when sliding faster than 10, just 5 percent is lost, so the
                    // item keeps moving along the face.
                    float f = flowing || tangential > 10.0f ? 0.95f : 0.25f;
                    v.X *= normal.X != 0.0f ? -f : f;
                    v.Y *= normal.Y != 0.0f ? -f : f;
                    v.Z *= normal.Z != 0.0f ? -f : f;
                    // A small push off the floor or ceiling, so that a current can carry the item
                    // on instead of pressing it against the block.
                    if (normal.Y != 0.0f && flowing)
                        v.Y += 0.1f * normal.Y;
                    // Cancels this Update's step, which would have ended inside the block.
                    newPosition = item.Position;
                }
            }
        }
        else
        {
            const Engine::Matrix& matrix = *item.StuckMatrix;
            Engine::Vector3 tip =
                matrix.Translation() + matrix.Forward() * BlockRegistry::Block(item.Value)->ProjectileTipOffset;
            // The item stays stuck while its tip lies in a collidable block. Once that block is
            // gone, the ray hits nothing and the item becomes loose.
            if (!CollidableRaycast(*terrain, tip, tip))
            {
                item.Position = matrix.Translation();
                item.Velocity = Engine::Vector3::Zero;
                item.StuckMatrix.reset();
            }
        }

        // InFluid limits the splash to the moment of entry. It is reset when the item is found
        // outside a fluid, so falling in again splashes again.
        if (fluidBlock && fluidBlock == BlockRegistry::Block(WaterContent) && !item.InFluid)
        {
            if (auto splash = BlockRegistry::Block(WaterContent)
                                  ->CreateDebrisParticles(terrain, item.Position, WaterContent, 1.0f))
                particles->AddParticleSystem(std::move(splash));
            audio->PlayPositionedSound(SplashSound, 1.0f, random.Float(-0.2f, 0.2f), item.Position, 6.0f, true);
            item.InFluid = true;
        }
        else if (fluidBlock && fluidBlock == BlockRegistry::Block(MagmaContent) && !item.InFluid)
        {
            Burn(item);
            item.InFluid = true;
        }
        else if (!fluidBlock)
            item.InFluid = false;

        // Tests once per game second at the item's own offset: a hash of 4237 gives 0.37. The time
        // condition comes first, so the cell is read and the fire asked just when the moment has
        // come.
        if (gameClock->PeriodicGameTimeEvent(1.0, static_cast<double>(item.FireTestHash % 100u) / 100.0) &&
            (CellValue::Content(cells.ReadCell(x, y, z)) == FireBehaviourSubsystem::FireContent ||
             fire->IsCellBurning(x, y, z)))
            Burn(item);

        if (!item.StuckMatrix)
        {
            Engine::Vector3& v = item.Velocity;
            if (flow && surfaceHeight)
            {
                float depth = *surfaceHeight - item.Position.Y;
                // The lift grows with depth and is full from a third of a unit below the surface,
                // which lets a light item settle near the surface instead of jumping out.
                float s = Engine::MathHelpers::Saturate(3.0f * depth);
                // Pulls the sideways speed towards the current, faster the more they differ.
                v.X += 4.0f * dt * (flow->X - v.X);
                v.Y -= 10.0f * dt;
                // Lift against the gravity of 10 above. At full depth a density of 1 balances it
                // exactly, and a density of 0.5 lifts with 20, so the item rises.
                v.Y += 10.0f * (1.0f / BlockRegistry::Block(item.Value)->Density) * s * dt;
                v.Z += 4.0f * dt * (flow->Y - v.Z);
                v.Y *= fluidDamping;
            }
            else
            {
                v.Y -= 10.0f * dt;
                v = v * airDamping;
            }
        }
        // Flying, expired and waiting items have returned earlier, so this commits the step for
        // loose and stuck items alike.
        item.Position = newPosition;
    }

    void DroppedItemSubsystem::Burn(DroppedItem& item)
    {
        if (auto smoke = BlockRegistry::Block(MagmaContent)->CreateDebrisParticles(terrain, item.Position,
                                                                                    MagmaContent, 0.5f))
            particles->AddParticleSystem(std::move(smoke));
        audio->PlayPositionedSound(BurnSound, 1.0f, random.Float(-0.2f, 0.2f), item.Position, 3.0f, true);
        // Marked before the explosion is tried, so anything that looks at the item from there sees
        // it as finished. It stays in the list until the next Update.
        item.ToRemove = true;
        explosions->TryExplodeBlock(FloorToInt(item.Position.X), FloorToInt(item.Position.Y),
                                    FloorToInt(item.Position.Z), item.Value);
    }

    std::span<const int> DroppedItemSubsystem::DrawOrders() const
    {
        // Static storage keeps the returned span valid after the call.
        static constexpr int orders[] = {10};
        return orders;
    }

    void DroppedItemSubsystem::Draw(Camera& camera, int)
    {
        double time = worldInfo->TotalGameTime();
        drawContext.Owner = terrain;
        // The remainder is taken in double before the cast. In a long-running world a float of the
        // full time would be too coarse and the spin would jerk.
        Engine::Matrix spin = Engine::Matrix::CreateRotationY(static_cast<float>(std::fmod(time, 6.2831854820251465)));
        float range = std::min(sky->VisibilityRange(), MaxDrawRange);
        Engine::Vector3 viewPosition = camera.ViewPosition();
        Engine::Vector3 viewDirection = camera.ViewDirection();
        const Terrain& cells = *terrain->Terrain();
        for (const std::unique_ptr<DroppedItem>& item : items)
        {
            Engine::Vector3 d = item->Position - viewPosition;
            float along = Engine::Vector3::Dot(viewDirection, d);
            float distance = d.Length();
            // Drops items more than half a unit behind the viewer, where they could still reach
            // into the picture if nearer, and those beyond the range.
            if (along < -0.5f || along > range || distance > range)
                continue;
            auto age = static_cast<float>(time - item->CreationTime);
            Engine::Vector3 drawPosition = item->Position;
            // Lifts a new item by 0.25 over its first third of a second. A stuck item is drawn
            // exactly where its matrix puts it.
            if (!item->StuckMatrix)
                drawPosition.Y += 0.25f * Engine::MathHelpers::Saturate(3.0f * age);
            int x = FloorToInt(drawPosition.X), y = FloorToInt(drawPosition.Y), z = FloorToInt(drawPosition.Z);
            TerrainChunk* chunk = cells.ChunkAtCell(x, z);
            // The light is read again just where the chunk has reached state 7 and both y and y +
            // 1 are valid heights. Otherwise the item is drawn with the light it had before.
            if (chunk && chunk->State >= 7 && y >= 0 && y < 255)
            {
                drawContext.Humidity = cells.Humidity(x, z);
                drawContext.Temperature = cells.Temperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
                // Blends towards the cell above in the top quarter of the cell. At a height of
                // 0.875 within the cell f is 0.5, so lights 8 and 12 give 10, and an item crossing
                // into the next cell does not flicker.
                float f = std::max(drawPosition.Y - static_cast<float>(y) - 0.75f, 0.0f) / 0.25f;
                int l0 = cells.ReadCellLight(x, y, z), l1 = cells.ReadCellLight(x, y + 1, z);
                item->Light = static_cast<int>(static_cast<float>(l0) + static_cast<float>(l1 - l0) * f);
            }
            drawContext.Light = item->Light;
            drawContext.BillboardDirection = d;
            // Besides the fog, the item fades over the last 4 units of the range: at distance 46
            // with a range of 48 it is at half strength. Without this it would pop in and out at
            // the edge.
            float fade = (1.0f - sky->CalculateFog(viewPosition, item->Position)) *
                         Engine::MathHelpers::Saturate(0.25f * (range - distance));
            Engine::Color color = Engine::Color::White * fade;
            const BlockType* block = BlockRegistry::Block(item->Value);
            if (item->StuckMatrix)
                block->DrawAsItem(*renderer, item->Value, color, 0.3f,
                                  block->ProjectileAlignsToVelocity ? ProjectileSubsystem::PointFirst(*item->StuckMatrix)
                                                                    : *item->StuckMatrix,
                                  &drawContext);
            else
            {
                Engine::Matrix matrix = spin;
                // Bobs between 0 and 0.06 and not below the item's place, so it does not dip into
                // the ground. The age sets the phase, so items dropped at different times do not
                // move together.
                float bob = 0.03f * (std::sin(3.0f * age) + 1.0f);
                matrix.SetTranslation(drawPosition + Engine::Vector3(0.0f, bob, 0.0f));
                block->DrawAsItem(*renderer, item->Value, color, 0.3f, matrix, &drawContext);
            }
        }
        // The loop collects its geometry in the shared renderer, and this single call after it
        // draws the batch with the camera's matrix.
        renderer->Flush(camera.ViewProjectionMatrix(), true);
    }
} // namespace Game
