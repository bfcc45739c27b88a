/*
 * Delivers a noise at once to the listeners on nearby bodies. The MakeNoise forms differ only in
 * the source and position they hand to Spread, which does the work. Load must run first, since
 * Spread uses the body tracking it finds.
 */
#include "game/subsystems/world/NoiseSubsystem.h"

#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"

namespace Game
{
    void NoiseSubsystem::Load(Entities::ValueTree&)
    {
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
    }

    void NoiseSubsystem::MakeNoise(const Engine::Vector3& position, float loudness, float range)
    {
        Spread(nullptr, position, loudness, range);
    }

    void NoiseSubsystem::MakeNoise(BodyComponent* sourceBody, float loudness, float range)
    {
        Spread(sourceBody, sourceBody->Position(), loudness, range);
    }

    void NoiseSubsystem::MakeNoise(BodyComponent* sourceBody, const Engine::Vector3& position, float loudness,
                                   float range)
    {
        Spread(sourceBody, position, loudness, range);
    }

    void NoiseSubsystem::Spread(BodyComponent* source, const Engine::Vector3& position, float loudness, float range)
    {
        bodies.clear();
        bodyTracking->FindBodiesAroundPoint(Engine::Vector2(position.X, position.Z), range, bodies);
        // Listeners may add or remove bodies while they hear: walk a copy.
        std::vector<BodyComponent*> hearers = bodies;
        for (BodyComponent* body : hearers)
        {
            // A null source matches no body in the list, so a noise of a place skips nobody.
            if (body == source)
                continue;
            // The lookup above got only X and Z, so height is judged here. With range 10, a body 6
            // away sideways and 9 up is at 36 + 81 = 117, not under 100, and hears nothing.
            if (!(Engine::Vector3::DistanceSquared(body->Position(), position) < range * range))
                continue;
            for (NoiseListener* listener : body->Entity()->FindComponents<NoiseListener>())
                listener->HearNoise(source, position, loudness);
        }
    }
} // namespace Game
