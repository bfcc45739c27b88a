/*
 * Four outdoor creature behaviours, each bidding with an importance number and acting through its
 * own state machine. Flying and egg laying share helpers for the idle state and for stepping the
 * machine; howling steps its machine directly on each update, and hiding steps it on a timer that
 * alarms cut short. Movement goes through the locomotion target, and the handlers read a missing
 * target as arrival. Hiding also takes events from outside its machine, namely collisions, noises
 * and health loss, which push it into the alarmed state. Load must run first, as it fills the
 * pointers and registers the states.
 */
#include "game/components/creatures/behaviours/OutdoorBehaviours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/FleeBehaviour.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::MathHelpers;
using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    using BehaviourStates::Flee;
    using BehaviourStates::Inactive;
    using BehaviourStates::Move;
    using BehaviourStates::Stuck;

    namespace
    {
        constexpr const char* Fly = "Fly";
        constexpr const char* Howl = "Howl";
        constexpr const char* LayEggState = "LayEgg";
        constexpr const char* Watch = "Watch";
        constexpr const char* Alarmed = "Alarmed";

        int TopHeightAt(const TerrainSubsystem& terrain, float x, float z)
        {
            // Floors before the cast because a plain cast rounds toward zero: X -0.5 belongs to
            // column -1, not 0.
            return terrain.Terrain()->TopHeight(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(z)));
        }
    } // namespace

    void FlyAroundBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        AddIdleState(machine, *this, Fly);
        // A pass-through state: its entry goes straight back to Fly, whose entry draws a new
        // random heading to get away from the obstacle. Half the time the creature also calls and
        // its bid falls back to 1, the low end of its range.
        machine.AddState(Stuck,
                         [this]
                         {
                             machine.TransitionTo(Fly);
                             if (random.Float(0.0f, 1.0f) < 0.5f)
                             {
                                 hub->Sounds()->PlaySound1(false);
                                 importance = 1.0f;
                             }
                         });
        machine.AddState(
            Fly,
            [this]
            {
                heading = random.Float(0.0f, 6.2831855f);
                locomotion->Stop();
            },
            [this] { UpdateFly(); });
    }

    void FlyAroundBehaviour::Update(float dt)
    {
        // Load registers the states but enters none, so the first update does it.
        if (machine.CurrentStateName().empty())
            machine.TransitionTo(Inactive);
        // Redraws the bid about once in 20 s, whether or not the creature is flying.
        if (random.Float(0.0f, 1.0f) < 0.05f * dt)
            importance = random.Float(1.0f, 2.0f);
        UpdateWhileActive(machine, *this);
    }

    // Picks a new waypoint whenever there is no target, and looks for being stuck only while there
    // is one.
    void FlyAroundBehaviour::UpdateFly()
    {
        if (!locomotion->Target())
        {
            float r = random.Float(0.0f, 1.0f);
            float turn = random.Float(0.4f, 0.6f);
            // Four turns in five go the negative way. With turns of about 0.5 rad the average is
            // -0.3 per waypoint, so a full circle takes about 21 waypoints.
            if (r >= 0.2f)
                turn = -turn;
            heading = MathHelpers::NormalizeAngle(heading + turn);
            Vector2 v = Vector2::FromAngle(heading);
            Vector3 waypoint = hub->Body()->Position() + Vector3(v.X, 0.0f, v.Y) * 10.0f;
            // The height comes from the ground around the waypoint, not from the creature's own
            // height, so the flight follows the terrain up and down.
            waypoint.Y = MaxTerrainHeightAround(waypoint.X, waypoint.Z, 8) + random.Float(3.0f, 5.0f);
            locomotion->SetMoveTarget(waypoint, random.Float(0.6f, 1.05f), 6.0f, 0, false, true, false, nullptr);
            if (random.Float(0.0f, 1.0f) < 0.15f)
                hub->Sounds()->PlaySound1(false);
        }
        else if (locomotion->IsStuck())
            machine.TransitionTo(Stuck);
    }

    // Samples at random instead of scanning the whole square, which would be 289 columns at radius
    // 8. A lone peak can be missed, and two calls for the same point can differ. The result is
    // never below 0.
    float FlyAroundBehaviour::MaxTerrainHeightAround(float x, float z, int radius)
    {
        int best = 0;
        int fx = static_cast<int>(std::floor(x)), fz = static_cast<int>(std::floor(z));
        for (int i = 0; i < 15; ++i)
        {
            int dx = random.Int(-radius, radius);
            int dz = random.Int(-radius, radius);
            best = std::max(best, terrain->Terrain()->TopHeight(fx + dx, fz + dz));
        }
        return static_cast<float>(best);
    }

    void HowlBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        howlSoundName = values.GetValue<std::string>("HowlSoundName");
        machine.AddState(
            Inactive, [this] { importance = 0.0f; },
            [this]
            {
                if (IsActive())
                    machine.TransitionTo(Howl);
                // Light is looked at only in this state: brightness wipes out a waiting bid, but a
                // howl that has begun runs on into the light. In the dark a bid comes about once
                // in 67 s.
                if (sky->SkyLightIntensity() >= 0.1f)
                    importance = 0.0f;
                else if (random.Float(0.0f, 1.0f) < 0.015f * clock->FrameDelta())
                    importance = random.Float(1.0f, 3.0f);
            });
        machine.AddState(
            Howl,
            [this]
            {
                howlTime = 0.0f;
                howlDuration = random.Float(5.0f, 6.0f);
                locomotion->Stop();
                // Raises the bid from the 1 to 3 that won control to 10, so that a lesser bid does
                // not cut the howl short.
                importance = 10.0f;
            },
            [this]
            {
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                BodyMotionComponent* motion = hub->BodyMotion();
                // Keeps the sideways part of the current look order and replaces only the vertical
                // part, on each update of the howl.
                motion->LookOrder(Vector2(motion->LookOrder().X, 2.0f));
                float t = howlTime + clock->FrameDelta();
                // Plays the sound on the one update in which the time crosses 0.5 s. With howlTime
                // at 0.48 and a frame of 0.03, t is 0.51 and it plays; on the next update howlTime
                // is already past 0.5. A single long frame cannot skip it, since both sides of the
                // crossing are compared.
                if (howlTime <= 0.5f && t > 0.5f)
                    audio->PlayPositionedSound(howlSoundName, 1.0f, random.Float(-0.1f, 0.1f), hub->Body()->Position(),
                                               10.0f, true);
                howlTime = t;
                if (howlDuration <= howlTime)
                    importance = 0.0f;
            });
        machine.TransitionTo(Inactive);
    }

    void LayEggBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        pickables = Container()->FindSubsystem<DroppedItemSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        // The cast checks that the registered block really is of the egg-carrying type before its
        // entries are searched.
        auto* eggs = dynamic_cast<TemplateDefinedItemBlock*>(BlockRegistry::Block(TemplateDefinedItemBlock::Index));
        if (eggs == nullptr)
            throw Engine::InvalidCastException("The egg content is not an egg block.");
        layFrequency = values.GetBoundedValue("LayFrequency", 0.0f, WorldLimits::MaxFactor);
        const Entities::TemplateObject* source = Entity()->Values().Template();
        // Stays null when the entity has no template or no entry matches the template's name.
        // Update then never raises the bid, and UpdateLayEgg stops before LayEgg would use the
        // pointer.
        eggType = source != nullptr ? eggs->FindEntry(source->Name()) : nullptr;
        AddIdleState(machine, *this, Move);
        AddStuckState(machine, Move);
        machine.AddState(
            Move,
            [this]
            {
                // The spot is drawn from a square reaching 5 to each side on X and Z, then set one
                // above the column top there.
                Vector3 spot = hub->Body()->Position() +
                               Vector3(5.0f * random.Float(-1.0f, 1.0f), 0.0f, 5.0f * random.Float(-1.0f, 1.0f));
                spot.Y = static_cast<float>(TopHeightAt(*terrain, spot.X, spot.Z) + 1);
                locomotion->SetMoveTarget(spot, random.Float(0.4f, 0.6f), 0.5f, 0, false, true, false, nullptr);
            },
            [this]
            {
                // Having no target is taken as having arrived. When stuck, even odds decide
                // between the stuck state and giving up until the next bid.
                if (!locomotion->Target())
                    machine.TransitionTo(LayEggState);
                else if (locomotion->IsStuck())
                {
                    if (random.Float(0.0f, 1.0f) < 0.5f)
                        machine.TransitionTo(Stuck);
                    else
                        importance = 0.0f;
                }
            });
        machine.AddState(LayEggState, [this] { layTime = 0.0f; }, [this] { UpdateLayEgg(); });
    }

    void LayEggBehaviour::Update(float dt)
    {
        // The first state entered is Move, not the idle one.
        if (machine.CurrentStateName().empty())
            machine.TransitionTo(Move);
        if (eggType != nullptr && random.Float(0.0f, 1.0f) < layFrequency * dt)
            importance = random.Float(1.0f, 2.0f);
        // Must be stored before the machine is stepped: state handlers get no frame time, and
        // UpdateLayEgg adds this value to layTime.
        lastDt = dt;
        UpdateWhileActive(machine, *this);
    }

    // Runs the 3 s of laying. The timer also counts while the creature is off the ground: if it is
    // still not standing at 3 s the attempt is dropped without an egg, and if it lands earlier
    // only the remaining time is left.
    void LayEggBehaviour::UpdateLayEgg()
    {
        if (eggType == nullptr)
        {
            importance = 0.0f;
            return;
        }
        layTime += lastDt;
        if (!hub->Body()->StandingOnValue())
        {
            if (layTime >= 3.0f)
                importance = 0.0f;
            return;
        }
        // The head pitch climbs from 0 to 1 over the 3 s with a bob of 0.25 either way, about
        // three times a second. At 1.5 s it swings between 0.25 and 0.75.
        float pitch = 0.25f * static_cast<float>(std::sin(20.0 * clock->GameTime())) + layTime / 3.0f;
        BodyMotionComponent* motion = hub->BodyMotion();
        // The order is the difference between the wanted angles and the present ones, so the head
        // is steered toward the pitch instead of being turned by that amount on every update.
        motion->LookOrder(Vector2(0.0f, pitch) - motion->LookAngles());
        if (layTime >= 3.0f)
        {
            LayEgg();
            importance = 0.0f;
        }
    }

    void LayEggBehaviour::LayEgg()
    {
        int data = TemplateDefinedItemBlock::SetIndex(0, eggType->Index);
        int value = CellValue::Make(TemplateDefinedItemBlock::Index, 0, data | 2);
        Engine::Matrix m = hub->Body()->Matrix();
        Vector3 centre = hub->Body()->BoundingBox().Center();
        // Mostly backward, slightly up and up to 0.2 to either side. Normalizing before the
        // scaling keeps the launch speed at 3 whatever the sideways draw.
        Vector3 direction = -m.Forward() + m.Up() * 0.1f + m.Right() * (0.2f * random.Float(-1.0f, 1.0f));
        pickables->AddDroppedItem(value, 1, centre, Vector3::Normalize(direction) * 3.0f, std::nullopt);
        audio->PlayPositionedSound(LaySoundName, 1.0f, random.Float(-0.1f, 0.1f), centre, 2.0f, true);
    }

    void HideBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        bodies = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        hub->Body()->CollidedWithBody.Add(
            [this](BodyComponent&)
            {
                // A bump during flight is ignored, so that it does not break off the run and start
                // the alarm over.
                if (machine.CurrentStateName() != Flee)
                    machine.TransitionTo(Alarmed);
            });
        machine.AddState(Watch, nullptr,
                         [this]
                         {
                             if (IsInDanger())
                                 machine.TransitionTo(Alarmed);
                         });
        machine.AddState(
            Alarmed,
            [this]
            {
                // The bid depends on health at the moment of entry: 300 below 0.33, otherwise 100.
                // A new injury has to enter this state again to have it reassessed.
                importance = hub->Health()->Health() < 0.33f ? 300.0f : 100.0f;
                nextMachineUpdate = 0.0;
            },
            [this]
            {
                if (IsActive())
                    machine.TransitionTo(Flee);
                // Update has just set the next step 0.5 to 1 s ahead; clearing that lets the
                // machine run on every update while it waits to become active, and start fleeing
                // without delay.
                nextMachineUpdate = 0.0;
            });
        machine.AddState(
            Flee,
            [this]
            {
                locomotion->SetMoveTarget(FindSafeSpot(), 1.0f, 1.0f, 0, false, true, false, nullptr);
                audio->PlayPositionedSound(AlarmSoundName, 0.8f, random.Float(-0.1f, 0.2f), hub->Body()->Position(),
                                           3.0f, true);
                hub->Sounds()->PlaySound3();
                // The 0.25 passed here equals the least loudness that HearNoise reacts to, so a
                // cry that arrives at full strength can alarm other creatures with this behaviour.
                noise->MakeNoise(hub->Body(), 0.25f, 6.0f);
            },
            [this]
            {
                std::optional<Vector3> t = locomotion->Target();
                if (IsActive() && t && !locomotion->IsStuck())
                {
                    // Scores the target again from where the creature is now, as threats move
                    // during the run. With the target 5 away and a threat 7 from it, the score is
                    // 7 * 0.5 = 3.5, below 4, and a new spot is chosen.
                    if (SafetyScore(hub->Body()->Position(), std::nullopt, *t) < 4.0f)
                        locomotion->SetMoveTarget(FindSafeSpot(), 1.0f, 0.5f, 0, false, true, false, nullptr);
                }
                else
                    machine.TransitionTo(Watch);
            },
            [this] { importance = 0.0f; });
        machine.TransitionTo(Watch);
    }

    void HideBehaviour::Update(float)
    {
        // Injuries are looked at on every update, outside the timer, so none is missed between two
        // machine steps.
        if (hub->Health()->HealthChange() < 0.0f)
        {
            // From any state, a fresh alarm.
            if (machine.CurrentStateName() == Alarmed)
                machine.TransitionTo(std::string());
            machine.TransitionTo(Alarmed);
        }
        double now = clock->GameTime();
        if (nextMachineUpdate <= now)
        {
            // The next time is set before the machine runs, because a handler may reset it to 0.
            // In the opposite order that request would be overwritten.
            nextMachineUpdate = now + random.Float(0.5f, 1.0f);
            machine.Update();
        }
    }

    void HideBehaviour::IsActive(bool value)
    {
        CreatureBehaviour::IsActive(value);
        // Brings the next machine step forward, so that a waiting alarm turns into flight on the
        // next update and not up to 1 s later.
        if (value)
            nextMachineUpdate = 0.0;
    }

    void HideBehaviour::HearNoise(BodyComponent*, const Vector3&, float loudness)
    {
        if (loudness >= 0.25f && machine.CurrentStateName() != Flee)
            machine.TransitionTo(Alarmed);
    }

    bool HideBehaviour::IsInDanger()
    {
        Engine::Matrix m = hub->Body()->Matrix();
        // With both points at the creature itself the distance factor is 0.5, so the limit of 7
        // means a threat in front nearer than 14: one 12 away scores 6 and alarms, one 15 away
        // scores 7.5 and does not. With no threat the score is 16 * 0.5 = 8, which is above the
        // limit.
        return SafetyScore(m.Translation(), m.Forward(), m.Translation()) < 7.0f;
    }

    // Draws 20 columns up to 20 away on X and Z and keeps the best scoring one. The creature's own
    // position is returned only if none of them has a usable cell.
    Vector3 HideBehaviour::FindSafeSpot()
    {
        Vector3 pos = hub->Body()->Position();
        Vector3 best = pos;
        float bestScore = -std::numeric_limits<float>::infinity();
        // Every spot is seen from here: the threats around are found once for all of them.
        FindThreats(pos);
        for (int i = 0; i < 20; ++i)
        {
            int x = static_cast<int>(std::floor(pos.X + random.Float(-20.0f, 20.0f)));
            int z = static_cast<int>(std::floor(pos.Z + random.Float(-20.0f, 20.0f)));
            int content = 0;
            int y = FindStandingCell(*terrain, x, z, content);
            // A height above 255 means the column offers no cell to stand in.
            if (y > 255)
                continue;
            Vector3 candidate(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 1.1f, static_cast<float>(z) + 0.5f);
            float s = ThreatsScore(pos, std::nullopt, candidate);
            if (s > bestScore)
            {
                best = candidate;
                bestScore = s;
            }
        }
        return best;
    }

    float HideBehaviour::SafetyScore(const Vector3& p, const std::optional<Vector3>& facing, const Vector3& q)
    {
        FindThreats(p);
        return ThreatsScore(p, facing, q);
    }

    // Overwrites the shared list, so each ThreatsScore call must use the same p as the latest
    // FindThreats. The search goes 16 around p, so a threat near a distant candidate but farther
    // than that from p is not counted.
    void HideBehaviour::FindThreats(const Vector3& p)
    {
        threatPositions.clear();
        bodies->VisitBodiesAroundPoint(Vector2(p.X, p.Z), 16.0f,
                                       [&](BodyComponent* b)
                                       {
                                           if (IsThreat(b->Hub()))
                                               threatPositions.push_back(b->Position());
                                       });
    }

    float HideBehaviour::ThreatsScore(const Vector3& p, const std::optional<Vector3>& facing, const Vector3& q) const
    {
        // Serves as both the cap and the score with no threats, and matches the search radius.
        float nearest = 16.0f;
        for (const Vector3& threat : threatPositions)
        {
            Vector3 d = q - threat;
            // d points from the threat to q, so a dot product of 0 or more means the threat is
            // beside or behind, where it goes unseen.
            if (facing && Vector3::Dot(*facing, d) >= 0.0f)
                continue;
            if (d.Y >= 4.0f)
                d = d * 2.0f;
            nearest = std::min(nearest, d.Length());
        }
        float k = Vector3::Distance(p, q);
        // Spots nearer than 8 count half, as they hardly get the creature away. Beyond that the
        // factor falls from 0.9 at 8 to 0.75 at 20, favouring shorter runs: with no threat near,
        // spots 5, 10 and 20 away score 8, 14 and 12.
        float factor = k < 8.0f ? 0.5f : 1.0f + (0.75f - 1.0f) * MathHelpers::Saturate(k / 20.0f);
        return nearest * factor;
    }

    bool HideBehaviour::IsThreat(const CreatureHub* other) const
    {
        // Bodies with a null hub and the creature itself are never threats; without the second
        // test it would find itself at distance 0.
        if (other == nullptr || other == hub)
            return false;
        int c = other->Category();
        return c == 1 || c == 2 || c == 4;
    }
} // namespace Game
