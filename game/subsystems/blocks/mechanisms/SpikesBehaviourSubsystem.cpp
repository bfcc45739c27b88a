/*
 * Rewrites the lowest data bit of spike cells in the terrain and turns contact with an extended
 * cell into timed injuries. Interaction passes the opposite of the cell's current state to
 * SetExtended, which leaves at most one position in pendingSound for Update to play and clear.
 * Collisions take a separate path through lastHurtTimes, keyed by the creature's hub pointer. Load
 * has to run first, because the audio and clock pointers it fetches are used unchecked.
 */
#include "game/subsystems/blocks/mechanisms/SpikesBehaviourSubsystem.h"

#include "engine/math/RandomGenerator.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        Engine::RandomGenerator& SpikesSoundRandom()
        {
            static Engine::RandomGenerator random;
            return random;
        }
    } // namespace

    void SpikesBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
    }

    bool SpikesBehaviourSubsystem::SetExtended(int x, int y, int z, bool extended)
    {
        int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (::Game::CellValue::Content(value) != Index)
            return false;
        int data = Data(value);
        // The bit is the inverse of the flag: data 5 (retracted) becomes 4 when extended, and 4
        // becomes 5 when drawn in. The higher bits, which choose the spiked face, stay as they
        // are.
        data = extended ? data & ~1 : data | 1;
        TerrainSubsystem()->ChangeCell(x, y, z, ::Game::CellValue::WithData(value & 0x3FF, data), true);
        Engine::Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        // With a sound pending at distance 10, a move at distance 6 replaces it and one at 12 is
        // dropped; on a tie the earlier position stays.
        if (!pendingSound || audio->CalculateListenerDistance(p) < audio->CalculateListenerDistance(*pendingSound))
            pendingSound = p;
        return true;
    }

    bool SpikesBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent&)
    {
        const CellFace& cell = hit.CellFace;
        int value = TerrainSubsystem()->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        return SetExtended(cell.X, cell.Y, cell.Z, !IsExtended(value));
    }

    void SpikesBehaviourSubsystem::Update(float)
    {
        if (!pendingSound)
            return;
        audio->PlayPositionedSound(Sound, 0.7f, SpikesSoundRandom().Float(-0.1f, 0.1f), *pendingSound, 4.0f, true);
        pendingSound.reset();
    }

    void SpikesBehaviourSubsystem::OnCollide(const CellFace& cellFace, float, BodyComponent& body)
    {
        int value = TerrainSubsystem()->Terrain()->ReadCell(cellFace.X, cellFace.Y, cellFace.Z);
        // Data 4 is extended, with spiked face (2 + 4) % 6 = 0, so contact on face 0 goes on and
        // the other faces do nothing.
        if (!IsExtended(value) || SpikedFace(value) != cellFace.Face)
            return;
        auto* hub = body.Entity()->FindComponent<CreatureHub>();
        if (hub == nullptr || hub->Health() == nullptr)
            return;
        double now = gameClock->GameTime();
        auto found = lastHurtTimes.find(hub);
        // A creature without an entry counts as last hurt at time 0. The comparison below is
        // strict: hurt at 10.0, it is spared at 11.0 and hurt again at 11.1.
        double last = found != lastHurtTimes.end() ? found->second : 0.0;
        if (now - last > HurtInterval)
        {
            lastHurtTimes[hub] = now;
            hub->Health()->Injure(Damage, nullptr, false, DamageCause);
        }
    }

    void SpikesBehaviourSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        // The map holds raw hub pointers, so the entry must go with the entity; otherwise a later
        // hub at the same address would inherit its hurt time.
        if (auto* hub = entity.FindComponent<CreatureHub>())
            lastHurtTimes.erase(hub);
    }
} // namespace Game
