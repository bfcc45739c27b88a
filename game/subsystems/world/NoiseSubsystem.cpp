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

    void NoiseSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        listeners.erase(&entity);
    }

    const std::vector<NoiseListener*>& NoiseSubsystem::ListenersOf(Entities::Entity& entity)
    {
        auto it = listeners.find(&entity);
        if (it == listeners.end())
        {
            std::vector<NoiseListener*> found;
            for (NoiseListener* listener : entity.FindComponents<NoiseListener>())
                found.push_back(listener);
            it = listeners.emplace(&entity, std::move(found)).first;
        }
        return it->second;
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
            if (body == source)
                continue;
            if (!(Engine::Vector3::DistanceSquared(body->Position(), position) < range * range))
                continue;
            // A copy: a listener that hears may take entities out of the world.
            std::vector<NoiseListener*> ears = ListenersOf(*body->Entity());
            for (NoiseListener* listener : ears)
                listener->HearNoise(source, position, loudness);
        }
    }
} // namespace Game
