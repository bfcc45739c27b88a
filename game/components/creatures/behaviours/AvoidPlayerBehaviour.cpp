#include "game/components/creatures/behaviours/AvoidPlayerBehaviour.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        constexpr const char* Inactive = "Inactive";
        constexpr const char* Move = "Move";
    } // namespace

    void AvoidPlayerBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        dayRange = values.GetValue<float>("DayRange");
        nightRange = values.GetValue<float>("NightRange");
        machine.AddState(
            Inactive,
            [this]
            {
                importance = 0.0f;
                target = nullptr;
            },
            [this]
            {
                if (IsActive())
                    machine.TransitionTo(Move);
                float score = 0.0f;
                target = FindTarget(score);
                if (target.Get() == nullptr)
                    importance = 0.0f;
                else
                    SetImportance(score);
            });
        machine.AddState(Move, nullptr, [this] { UpdateMove(); });
        machine.TransitionTo(Inactive);
    }

    void AvoidPlayerBehaviour::Update(float)
    {
        if (steps.Due(clock->GameTime(), random.Float(0.4f, 0.6f)))
            machine.Update();
    }

    float AvoidPlayerBehaviour::ScoreTarget(CreatureHub* candidate) const
    {
        float range = sky->SkyLightIntensity() > 0.2f ? dayRange : nightRange;
        if (range <= 0.0f || !IsLiveCreature(*candidate) || !IsPlayerCreature(*candidate))
            return 0.0f;
        float d = Vector3::Distance(candidate->Body()->Position(), hub->Body()->Position());
        return Engine::MathHelpers::Saturate(1.0f - d / range);
    }

    CreatureHub* AvoidPlayerBehaviour::FindTarget(float& score)
    {
        Vector3 own = hub->Body()->Position();
        return FindBestCreature(*bodyTracking, own.X, own.Z, std::max(dayRange, nightRange), bodies,
                                [this](CreatureHub* candidate) { return ScoreTarget(candidate); }, &score);
    }

    void AvoidPlayerBehaviour::SetImportance(float score)
    {
        importance = 4.0f + 4.0f * Engine::MathHelpers::Sqrt(score);
    }

    void AvoidPlayerBehaviour::UpdateMove()
    {
        if (!IsActive())
        {
            machine.TransitionTo(Inactive);
            return;
        }
        CreatureHub* t = target;
        if (t == nullptr || locomotion->IsStuck() || !locomotion->Target())
        {
            importance = 0.0f;
            return;
        }
        float s = ScoreTarget(t);
        SetImportance(s);
        Vector3 own = hub->Body()->Position();
        Vector3 away = Vector3::Normalize(own - t->Body()->Position());
        Vector3 h = Vector3::Normalize(Vector3(away.X, 0.0f, away.Z));
        locomotion->SetMoveTarget(own + h * 10.0f, 0.6f + 0.4f * s, 1.0f, 0, false, true, false, nullptr);
        hub->CreatureModel()->LookRandomOrder(true);
        if (random.Float(0.0f, 1.0f) < 0.1f * steps.StepLength)
            hub->Sounds()->PlaySound1(true);
    }
} // namespace Game
