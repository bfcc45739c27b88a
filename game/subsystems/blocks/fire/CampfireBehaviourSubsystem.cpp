/*
 * Shows and runs campfires: cell changes put flames, smoke and wisps into the particles, and game
 * time, rain and thrown or used items move the fire level. The level lives in the cell's data, so
 * ChangeFireLevel writes the terrain, and the block callbacks then rebuild what is seen through
 * RemoveFlame and AddFlame. The three maps hold plain pointers by cell to systems that the
 * particles own, so a pointer is checked with the particles before it is used. Load has to run
 * before the callbacks, since they use the subsystems it finds without a null check.
 */
#include "game/subsystems/blocks/fire/CampfireBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/blocks/shapes/EighthLayerBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AmbientSoundMixer.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/ChunkCells.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/SmokeParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Gives the cell's lowest corner, not its centre; sounds are placed there and listener
        // distances are measured from there.
        Engine::Vector3 Corner(const Engine::Point3& cell)
        {
            return Engine::Vector3(static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z));
        }
    } // namespace

    CampfireBehaviourSubsystem::CampfireBehaviourSubsystem() = default;

    std::span<const int> CampfireBehaviourSubsystem::HandledBlocks() const
    {
        // Static, because the returned span only points at the array and must stay valid after the
        // call.
        static constexpr int contents[] = {ScaledVariantModelBlock::Index};
        return contents;
    }

    void CampfireBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        weather = Container()->FindSubsystem<WeatherSubsystem>(true);
        ambientSounds = Container()->FindSubsystem<AmbientSoundMixer>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        explosions = Container()->FindSubsystem<ExplosionSubsystem>(true);
    }

    void CampfireBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        AddFlame(value, x, y, z);
    }

    void CampfireBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        RemoveFlame(x, y, z);
    }

    // The old flame is left to die away while a new one of the new level's size starts. When the
    // new level is 0, a wisp takes its place.
    void CampfireBehaviourSubsystem::OnBlockModified(int value, int, int x, int y, int z)
    {
        RemoveFlame(x, y, z);
        AddFlame(value, x, y, z);
    }

    // Cells that come with a chunk get their flame or wisp here; whether they were loaded or newly
    // made makes no difference.
    void CampfireBehaviourSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        AddFlame(value, x, y, z);
    }

    void CampfireBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        // The body erases from flames, so the loop has to run over a list of cells apart from the
        // map.
        for (const Engine::Point3& cell : CellsInChunk(flames, chunk))
        {
            // Taking away MaxLevel puts out a fire of whatever level: 9 - 15 is -6, which is
            // clamped to 0. That change can leave a wisp behind, which the RemoveFlame after it
            // takes away again.
            ChangeFireLevel(cell.X, cell.Y, cell.Z, -MaxLevel, false);
            RemoveFlame(cell.X, cell.Y, cell.Z);
        }
        // Put out or burnt out before, no campfire of a chunk that goes keeps its wisp.
        for (const Engine::Point3& cell : CellsInChunk(wisps, chunk))
            RemoveFlame(cell.X, cell.Y, cell.Z);
    }

    void CampfireBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        // Whichever neighbour changed, only the block below decides.
        int below = TerrainSubsystem()->Terrain()->ReadCell(x, y - 1, z);
        if (BlockRegistry::Block(below)->IsTransparent)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void CampfireBehaviourSubsystem::OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem)
    {
        // An item that is already marked as used must not feed the fire a second time.
        if (worldItem.ToRemove)
            return;
        auto* dropped = dynamic_cast<DroppedItem*>(&worldItem);
        // A dropped item stands for its whole stack; another kind of world item counts as one.
        int count = dropped != nullptr ? dropped->Count : 1;
        // When the fire does not take the item, it is left as it was and can lie by the fire or
        // fly on.
        if (AddFuel(cellFace.X, cellFace.Y, cellFace.Z, worldItem.Value, count))
            worldItem.ToRemove = true;
    }

    bool CampfireBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner)
    {
        InventorySlots* inventory = miner.Inventory();
        // Without an inventory or an active slot there is nothing to feed, but the interaction
        // still counts as answered.
        if (inventory == nullptr || inventory->ActiveSlotIndex() < 0)
            return true;
        int slot = inventory->ActiveSlotIndex();
        const CellFace& cell = hit.CellFace;
        // The item is taken from the slot only after the fire has used it up, so a full fire costs
        // the player nothing.
        if (AddFuel(cell.X, cell.Y, cell.Z, inventory->GetSlotValue(slot), 1))
            inventory->RemoveSlotItems(slot, 1);
        return true;
    }

    bool CampfireBehaviourSubsystem::IsExtinguishing(int itemValue)
    {
        // Only the content is compared, so the item's data makes no difference.
        int content = CellValue::Content(itemValue);
        return content == Fluid18Block::Index || content == EighthLayerBlock::Index ||
               content == FilledShell189TintedBlock::Index;
    }

    bool CampfireBehaviourSubsystem::ChangeFireLevel(int x, int y, int z, int delta, bool playSound)
    {
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        int value = terrainSubsystem->Terrain()->ReadCell(x, y, z);
        int level = CellValue::Data(value);
        // A fire that is out cannot be raised from here: level 0 is refused before delta is looked
        // at.
        if (level == 0)
            return false;
        // Held within 0..MaxLevel: level 14 with a delta of 3 ends at 15. A fire already at 15
        // does not change with more fuel, and the false result tells AddFuel's callers to keep the
        // item.
        int newLevel = std::clamp(level + delta, 0, MaxLevel);
        if (newLevel == level)
            return false;
        terrainSubsystem->ChangeCell(x, y, z, CellValue::WithData(value, newLevel), true);
        if (playSound)
        {
            Engine::Vector3 corner = Corner(Engine::Point3(x, y, z));
            // The sign of delta picks the sound: a random one from the extinguish directory when
            // the level falls, the fuel sound when it rises.
            if (delta < 0)
                audio->PlayRandomPositionedSound(ExtinguishSoundsDirectory, 1.0f, 0.0f, corner, 3.0f, true);
            else
                audio->PlayPositionedSound(FuelSound, 1.0f, 0.0f, corner, 3.0f, false);
        }
        return true;
    }

    bool CampfireBehaviourSubsystem::AddFuel(int x, int y, int z, int itemValue, int count)
    {
        if (CellValue::Data(TerrainSubsystem()->Terrain()->ReadCell(x, y, z)) == 0)
            return false;
        // Tried before anything else, so that an explosive goes off even if it could also serve as
        // fuel. It counts as used up.
        if (explosions->TryExplodeBlock(x, y, z, itemValue))
            return true;
        int delta;
        // One level is lost however many items come in at once, as count is not used here.
        if (IsExtinguishing(itemValue))
            delta = -1;
        else
        {
            const BlockType* block = BlockRegistry::Block(itemValue);
            if (block->FuelHeatLevel <= 0.0f)
                return false;
            // Each item gives a level per 5 of its burning time, which is capped at 20, so at most
            // 4 levels. Two items of duration 8 give 2 * 8 / 5 = 3.2.
            float f = static_cast<float>(count) * std::min(block->FuelFireDuration, 20.0f) / 5.0f;
            float whole = std::floor(f);
            delta = static_cast<int>(whole);
            // The fraction becomes a chance of one more level: 3.2 gives 3 levels, and 4 in about
            // a fifth of the cases. Weak fuel thus pays off on average.
            if (random.Float(0.0f, 1.0f) < f - whole)
                ++delta;
            // Fuel too weak to gain a level this time is still burnt: at 0.4 about six tries in
            // ten end here, with the item used up.
            if (delta < 1)
                return true;
        }
        return ChangeFireLevel(x, y, z, delta, true);
    }

    void CampfireBehaviourSubsystem::AddFlame(int value, int x, int y, int z)
    {
        int data = CellValue::Data(value);
        // A cell has one flame: a second add replaces it rather than leaving the first burning.
        RemoveFlame(x, y, z);
        Engine::Vector3 position(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.15f,
                                 static_cast<float>(z) + 0.5f);
        if (data == 0)
        {
            // The ashes of a fire that has burnt out smoulder on.
            auto wisp = std::make_unique<WispParticleSystem>(position);
            // The address is noted before the move, which leaves the unique pointer empty.
            wisps[Engine::Point3(x, y, z)] = wisp.get();
            particles->AddParticleSystem(std::move(wisp));
            return;
        }
        // Grows evenly with the level: 0.22 at level 1, 0.3 at level 5 and 0.5 at level 15.
        float size = 0.2f + 0.3f * (static_cast<float>(data) / 15.0f);
        auto flame = std::make_unique<FlameParticleSystem>(position, size, 256.0f);
        FlameParticleSystem* pointer = flame.get();
        particles->AddParticleSystem(std::move(flame));
        flames[Engine::Point3(x, y, z)] = pointer;
        // Smoke rises above the flames, the more the bigger the fire.
        auto smoke = std::make_unique<SmokeColumnParticleSystem>(position + Engine::Vector3(0.0f, 0.45f, 0.0f),
                                                                 0.5f * size, 64.0f);
        smokes[Engine::Point3(x, y, z)] = smoke.get();
        particles->AddParticleSystem(std::move(smoke));
    }

    void CampfireBehaviourSubsystem::RemoveFlame(int x, int y, int z)
    {
        // A wisp never ends by itself: it goes with its campfire.
        if (auto wisp = wisps.find(Engine::Point3(x, y, z)); wisp != wisps.end())
        {
            // The pointer may be stale, so it is only compared with the systems held until it is
            // known to be there.
            if (particles->HoldsParticleSystem(wisp->second))
                (void)particles->RemoveParticleSystem(wisp->second);
            wisps.erase(wisp);
        }
        // Smoke is handled after this point because AddFlame makes flame and smoke together; a
        // cell without a flame has no smoke to stop.
        auto found = flames.find(Engine::Point3(x, y, z));
        if (found == flames.end())
            return;
        // Looked up by address: a flame the particles have already let go of is not touched.
        if (particles->HoldsParticleSystem(found->second))
            found->second->IsStopped(true);
        flames.erase(found);
        auto smoke = smokes.find(Engine::Point3(x, y, z));
        if (smoke == smokes.end())
            return;
        // The smoke's last puffs rise and fade by themselves.
        if (particles->HoldsParticleSystem(smoke->second))
            smoke->second->IsStopped = true;
        smokes.erase(smoke);
    }

    void CampfireBehaviourSubsystem::RunTick()
    {
        ++tickCount;
        // True on ticks 6, 12, 18 and so on, which at 5 game seconds a tick is every 30.
        bool burnDown = tickCount % BurnDownTicks == 0;
        for (const auto& [cell, flame] : flames)
        {
            PrecipitationShaftInfo info = weather->GetPrecipitationShaftInfo(cell.X, cell.Z);
            // Rain reaches a campfire from one cell below the shaft's limit upwards: with a YLimit
            // of 70, cells at 69 and above are wet.
            bool exposed = info.Intensity > 0.0f && cell.Y >= info.YLimit - 1;
            // A cell is listed once even when rain and burning down fall on the same tick, so it
            // loses one level on that tick, not two.
            if (exposed || burnDown)
                expiringFires.push_back(cell);
        }
        // Collected first: a level change rebuilds the cell's flame and so changes the map.
        for (const Engine::Point3& cell : expiringFires)
            ChangeFireLevel(cell.X, cell.Y, cell.Z, -1, true);
        expiringFires.clear();
    }

    void CampfireBehaviourSubsystem::Update(float)
    {
        if (gameClock->PeriodicGameTimeEvent(TickPeriod, 0.0))
            RunTick();
        // The search for the nearest fire goes through every flame, so it runs twice a second;
        // soundVolume holds the result for the frames between.
        if (Engine::Time::PeriodicEvent(0.5, 0.0))
        {
            // With no flames this stays at the largest float, and the volume is worked out for an
            // immense distance.
            float nearest = std::numeric_limits<float>::max();
            for (const auto& [cell, flame] : flames)
                nearest = std::min(nearest, audio->CalculateListenerDistanceSquared(Corner(cell)));
            soundVolume = AudioSubsystem::CalculateVolume(std::sqrt(nearest), 2.0f, 2.0f);
        }
        // Only ever raises the mixer's value, so a louder fire reported by another handler is
        // kept.
        ambientSounds->FireVolume(std::max(ambientSounds->FireVolume(), soundVolume));
    }
} // namespace Game
