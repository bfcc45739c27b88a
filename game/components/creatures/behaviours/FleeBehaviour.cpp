/*
 * Makes a creature run from attackers, nearby threats and loud noises. Attacks and noises arrive
 * between updates and only leave a threat or a noise position behind; UpdateInactive turns these
 * into importance, and once the behaviour is active the Flee state picks a destination and runs
 * there. The destination is the best scored of a set of random ground spots. Setting the
 * importance to zero ends the flight, and returning to Inactive forgets the noise.
 */
#include "game/components/creatures/behaviours/FleeBehaviour.h"

#include <cmath>
#include <limits>

#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/common/Segment2.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Flee;
        using BehaviourStates::Inactive;
        constexpr int FleeWater = Contents::Water;

        // Drops the height, so the Y of the result holds the world's Z. Distances in the scoring
        // are therefore horizontal.
        Vector2 Flat(const Vector3& v)
        {
            return Vector2(v.X, v.Z);
        }
    } // namespace

    // The content is written only when a cell is found, so callers must test for 256 before using
    // it.
    int FindStandingCell(const TerrainSubsystem& terrainSubsystem, int x, int z, int& content)
    {
        // Where no chunk is, every cell reads as air.
        const TerrainChunk* chunk = terrainSubsystem.Terrain()->ChunkAtCell(x, z);
        if (!chunk)
            return 256;
        // Masking with 15 gives the place within the 16-wide chunk for negative coordinates too:
        // -1 & 15 is 15. The cells of a column lie next to each other by height, so y can index
        // from its base.
        const int* column = chunk->Cells.data() + TerrainChunk::CellIndex(x & 15, 0, z & 15);
        for (int y = 255; y >= 0; --y)
        {
            int c = CellValue::Content(column[y]);
            if (c == FleeWater || BlockRegistry::Block(c)->IsCollidable)
            {
                content = c;
                return y;
            }
        }
        return 256;
    }

    void FleeBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        // A creature without a herd is allowed; FindFleeDestination then works without a centre.
        herd = Entity()->FindComponent<HerdBehaviour>(false);
        hub->Health()->AttackedBy.Add(
            [this](CreatureHub* attacker)
            {
                if (attacker != nullptr)
                    RunAwayFrom(attacker->Body());
            });
        machine.AddState(
            Inactive,
            [this]
            {
                // The noise position is cleared here and not after each update, because the flight
                // that the noise sets off still needs it for scoring.
                importance = 0.0f;
                noisePosition.reset();
            },
            [this] { UpdateInactive(); });
        machine.AddState(
            Flee,
            [this]
            {
                // The destination is chosen once, on entry; UpdateFlee only watches how the run
                // goes.
                locomotion->SetMoveTarget(FindFleeDestination(), 1.0f, 1.0f, 0, false, true, false, nullptr);
                hub->Sounds()->PlaySound3();
                noise->MakeNoise(hub->Body(), 0.25f, 6.0f);
            },
            [this] { UpdateFlee(); });
        machine.TransitionTo(Inactive);
    }

    void FleeBehaviour::Update(float)
    {
        machine.Update();
        // Cleared after the machine has run, so a noise heard between updates is seen by exactly
        // one update.
        heardLoudNoise = false;
    }

    void FleeBehaviour::RunAwayFrom(BodyComponent* body)
    {
        // A newer threat replaces the older one and draws a new time.
        threat = body;
        threatTime = random.Float(10.0f, 20.0f);
    }

    void FleeBehaviour::HearNoise(BodyComponent*, const Vector3& position, float loudness)
    {
        // Quieter noises are ignored and leave an earlier noise position as it was.
        if (loudness >= 1.0f)
        {
            heardLoudNoise = true;
            noisePosition = position;
        }
    }

    void FleeBehaviour::UpdateInactive()
    {
        if (threat.Get() != nullptr)
        {
            // The memory of the threat runs down only in this state, so a flight does not use it
            // up.
            threatTime -= clock->FrameDelta();
            if (threatTime <= 0.0f)
                threat = nullptr;
        }
        BodyComponent* t = threat;
        // Losing health is danger even without a known threat; a remembered threat counts only
        // within 6 (36 squared).
        bool danger = hub->Health()->HealthChange() < 0.0f ||
                      (t != nullptr && Vector3::DistanceSquared(t->Position(), hub->Body()->Position()) < 36.0f);
        // The maximum keeps a strong bid from being lowered by a weaker reason, such as 100 by a
        // noise worth 5. With no reason left, the bid is withdrawn unless the behaviour is already
        // active.
        if (danger)
            importance = std::max(importance, hub->Health()->Health() < 0.33f ? 300.0f : 100.0f);
        else if (heardLoudNoise)
            importance = std::max(importance, 5.0f);
        else if (!IsActive())
            importance = 0.0f;
        if (IsActive())
            machine.TransitionTo(Flee);
    }

    void FleeBehaviour::UpdateFlee()
    {
        if (!IsActive())
            machine.TransitionTo(Inactive);
        else if (!locomotion->Target() || locomotion->IsStuck())
            importance = 0.0f;
        else if (BodyComponent* t = threat)
        {
            // A body without a hub may still have health on its entity. With neither, only leaving
            // the world ends the threat.
            HealthComponent* health = t->Hub() != nullptr ? t->Hub()->Health() : t->Entity()->FindComponent<HealthComponent>();
            if (!t->Entity()->IsAddedToContainer() || (health != nullptr && health->Health() == 0.0f))
            {
                importance = 0.0f;
                threat = nullptr;
            }
        }
    }

    Vector3 FleeBehaviour::FindFleeDestination()
    {
        Vector3 pos = hub->Body()->Position();
        std::optional<Vector3> centre = herd != nullptr ? herd->HerdCentre() : std::nullopt;
        // Within 12 of the herd's centre (144 squared) the herd has no say in the direction.
        if (centre && Vector3::DistanceSquared(pos, *centre) < 144.0f)
            centre.reset();
        Vector3 best = pos;
        float bestScore = -std::numeric_limits<float>::infinity();
        // The spots come from a square of 25 to each side, so a corner can be about 35 away. If no
        // column gives ground, the creature's own position is returned.
        for (int i = 0; i < 30; ++i)
        {
            int x = static_cast<int>(std::floor(pos.X + random.Float(-25.0f, 25.0f)));
            int z = static_cast<int>(std::floor(pos.Z + random.Float(-25.0f, 25.0f)));
            int content = 0;
            int y = FindStandingCell(*terrain, x, z, content);
            if (y > 255)
                continue;
            // The middle of the cell, 0.1 above its top face.
            Vector3 candidate(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 1.1f, static_cast<float>(z) + 0.5f);
            float s = DestinationScore(pos, centre, noisePosition, content, candidate);
            if (s > bestScore)
            {
                best = candidate;
                bestScore = s;
            }
        }
        return best;
    }

    float FleeBehaviour::DestinationScore(const Vector3& p, const std::optional<Vector3>& centre,
                                          const std::optional<Vector3>& noiseAt, int content, const Vector3& q) const
    {
        Segment2 path(Flat(p), Flat(q));
        float s;
        // With the threat at (0, 0) and the creature at (3, 0), fleeing to (23, 0) scores 23 + 3 *
        // 3 = 32. Fleeing to (-17, 0) leads through the threat and scores only 17 + 0.
        if (BodyComponent* t = threat)
            s = Vector2::Distance(Flat(t->Position()), Flat(q)) + 3.0f * path.Distance(Flat(t->Position()));
        else
            s = 2.0f * Vector2::Distance(Flat(p), Flat(q));
        // Passing far from the herd's centre costs points, while passing far from the noise earns
        // them.
        if (centre)
            s -= path.Distance(Flat(*centre));
        if (noiseAt)
            s += 1.5f * path.Distance(Flat(*noiseAt));
        if (content == FleeWater)
            s -= 4.0f;
        return s;
    }
} // namespace Game
