/*
 * Watches a creature from a single vantage point. Activation picks one spot around the creature by
 * casting rays through the terrain, and each update brings the eye closer to that spot while
 * turning the view to the creature's current centre. The spot is not chosen again as the creature
 * moves, so once the eye is there only the direction follows.
 */
#include "game/view/ObserverCamera.h"

#include <cmath>

#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    ObserverCamera::ObserverCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void ObserverCamera::Activate(Camera& previousCamera)
    {
        // Set before the target is asked for, because TargetPoint falls back to this position when
        // there is no creature.
        position = previousCamera.ViewPosition();
        Engine::Vector3 target = TargetPoint();
        chosenSpot = FindGoodCameraPosition(target, 6.0f);
        SetupView(position, target - position, Engine::Vector3(0.0f, 1.0f, 0.0f));
    }

    void ObserverCamera::Update(float dt)
    {
        Engine::Vector3 target = TargetPoint();
        if (chosenSpot)
        {
            // A gap above 20 is jumped, which leaves nothing for the glide below. A smaller one
            // closes by 1.5 * dt of what remains: at dt 0.02 a gap of 10 shrinks by 0.3.
            if (Engine::Vector3::Distance(position, *chosenSpot) > 20.0f)
                position = *chosenSpot;
            position = position + (*chosenSpot - position) * (1.5f * dt);
        }
        SetupView(position, target - position, Engine::Vector3(0.0f, 1.0f, 0.0f));
    }

    Engine::Vector3 ObserverCamera::FindGoodCameraPosition(const Engine::Vector3& target, float distance) const
    {
        const TerrainSubsystem& terrain = *GameWidget()->ViewsSubsystem()->TerrainSubsystem();
        auto solid = [](int value, float) { return !BlockRegistry::Block(value)->IsTransparent; };
        Engine::Vector3 best;
        // Lower than a real distance, so the first direction is taken whatever its length and best
        // is set before it is returned.
        float bestDistance = -1.0f;
        for (int i = 0; i < 36; ++i)
        {
            // The directions start one radian from the +Z axis.
            float a = 1.0f + 2.0f * 3.1415927f * static_cast<float>(i) / 36.0f;
            Engine::Vector3 direction = Engine::Vector3::Normalize(Engine::Vector3(std::sin(a), 0.5f, std::cos(a)));
            Engine::Vector3 end = target + direction * distance;
            Engine::Vector3 candidate = end;
            // A clear direction reaches exactly the distance, so that the earliest of the clear ones
            // wins whatever the rounding of its end point.
            float d = distance;
            if (std::optional<TerrainRaycastHit> hit = terrain.Raycast(target, end, false, true, solid))
            {
                const CellFace& cell = hit->CellFace;
                // Steps back one unit along the ray from the centre of the blocking cell: a centre
                // 4 away straight along the ray gives a spot 3 away.
                candidate = Engine::Vector3(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y) + 0.5f,
                                            static_cast<float>(cell.Z) + 0.5f) -
                            direction;
                d = Engine::Vector3::Distance(candidate, target);
            }
            if (d > bestDistance)
            {
                best = candidate;
                bestDistance = d;
            }
        }
        return best;
    }

    Engine::Vector3 ObserverCamera::TargetPoint() const
    {
        if (CreatureHub* target = GameWidget()->Target())
            return target->Body()->BoundingBox().Center();
        return position;
    }
} // namespace Game
