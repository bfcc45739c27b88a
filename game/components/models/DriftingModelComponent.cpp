/*
 * Moves its entity along a fixed heading and rocks it with two slow sine waves. Load looks up the
 * subsystems and sibling components that Update then uses unchecked, so it has to run first. Two
 * clocks are in play: the world's total game time sets the speed, while the game clock drives the
 * rocking and measures the age since loading. Each update writes the new placement to the frame
 * and to the model's root bone, then decides whether the entity has drifted out of sight and can
 * go.
 */
#include "game/components/models/DriftingModelComponent.h"

#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/models/ModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldLimits.h"

#include <cmath>

namespace Game
{
    using Engine::Matrix;
    using Engine::Vector3;

    namespace
    {
        // A smooth wobble of one phase: the sine, reduced in double precision first so that it stays
        // accurate however long the world has run.
        float Wobble(double phase)
        {
            return Engine::MathHelpers::Sin(static_cast<float>(std::fmod(phase, 2.0 * 3.14159265358979323846)));
        }
    } // namespace

    void DriftingModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        Entities::EntityContainer& container = *Container();
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        views = container.FindSubsystem<GameViewsSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        sky = container.FindSubsystem<SkySubsystem>(true);
        frame = Entity()->FindComponent<FrameComponent>(true);
        model = Entity()->FindComponent<ModelComponent>(true);
        // Not saved, so the 10 s before removal becomes possible start again at every load.
        loadTime = gameClock->GameTime();
        heading = values.GetBoundedValue("Heading", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void DriftingModelComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("Heading", heading);
    }

    float DriftingModelComponent::Speed(double totalGameTime)
    {
        // A ramp clamped to 0..1. At 6 s it gives 0, at 13 s 0.07 * 7 = 0.49 and so about 1.7
        // units a second, and from about 20.3 s the full 3.5.
        return FullSpeed * Engine::MathHelpers::Saturate(0.07f * (static_cast<float>(totalGameTime) - 6.0f));
    }

    void DriftingModelComponent::Update(float dt)
    {
        float speed = Speed(worldInfo->TotalGameTime());
        double t = gameClock->GameTime();
        Matrix m = frame->Matrix();
        float pitch = 0.05f * Wobble(0.77 * t + 1.0);
        float roll = 0.12f * Wobble(1.12 * t + 2.0);
        // The rotation is built afresh from the heading, and only the position is kept from the
        // frame, so the rocking never accumulates.
        m = Matrix::CreateFromYawPitchRoll(heading, pitch, roll) * Matrix::CreateTranslation(m.Translation());
        // Zeroing Y keeps the height constant although the pitch tilts the forward vector up and
        // down.
        Vector3 d = m.Forward() * speed * Vector3(1.0f, 0.0f, 1.0f) * dt;
        m.SetTranslation(m.Translation() + d);
        frame->Position(m.Translation());
        frame->Rotation(Engine::Quaternion::CreateFromRotationMatrix(m));
        if (model->Model() && model->Model()->Root())
            model->SetBonePose(model->Model()->Root()->Index, m);
        if (t - loadTime > 10.0 &&
            views->CalculateDistanceFromNearestView(m.Translation()) > sky->VisibilityRange() + 10.0f &&
            IsAddedToContainer())
            (void)Container()->RemoveEntity(*Entity(), true);
    }
} // namespace Game
