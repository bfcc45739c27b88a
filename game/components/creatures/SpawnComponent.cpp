/*
 * Holds the two times that decide how visible an entity is and when it leaves the world. Load
 * takes them from the saved values, Despawn stamps the second one, Opacity turns both into a fade,
 * and Update removes the entity once the fade-out is over. They are absolute points on the world's
 * total game time, so Save writes them unchanged.
 */
#include "game/components/creatures/SpawnComponent.h"

#include <algorithm>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void SpawnComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        model = Entity()->FindComponent<CreatureModelComponent>(true);
        hub = Entity()->FindComponent<CreatureHub>();
        keepFlag = values.GetValue<bool>("KeepFlag");
        // A negative spawn time means now: the entity fades in again.
        double spawn = values.GetBoundedValue("SpawnTime", -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        spawnTime = spawn < 0.0 ? worldInfo->TotalGameTime() : spawn;
        double despawn = values.GetBoundedValue("DespawnTime", -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        // A negative value means that despawning has not begun; zero is already a valid time.
        despawnTime = despawn >= 0.0 ? std::optional<double>(despawn) : std::nullopt;
        spawnDuration = 2.0f;
        despawnDuration = 2.0f;
    }

    void SpawnComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("SpawnTime", spawnTime);
        if (despawnTime)
            values.SetValue("DespawnTime", *despawnTime);
    }

    void SpawnComponent::Despawn()
    {
        if (!despawnTime)
            despawnTime = worldInfo->TotalGameTime();
    }

    float SpawnComponent::Opacity() const
    {
        // With a spawn at 10 and a despawn at 11, both lasting 2 s, the opacity at 11.25 is
        // min(0.625, 0.875) = 0.625, so cutting the fade-in short causes no jump.
        double now = worldInfo->TotalGameTime();
        auto saturate = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
        float a = spawnDuration > 0.0f ? saturate((now - spawnTime) / spawnDuration) : 1.0f;
        // Without a fade-out the entity is gone as soon as despawning begins.
        if (despawnTime)
            a = despawnDuration > 0.0f ? std::min(a, saturate(1.0 - (now - *despawnTime) / despawnDuration)) : 0.0f;
        return a;
    }

    void SpawnComponent::Update(float)
    {
        if (!despawnTime || worldInfo->TotalGameTime() < *despawnTime + despawnDuration)
            return;
        // An entity already taken out of the container must not be removed again, nor raise the
        // event.
        if (!IsAddedToContainer())
            return;
        // Keep the entity alive until the handlers have run.
        std::shared_ptr<Entities::Entity> removed = Container()->RemoveEntity(*Entity(), true);
        Despawned.Raise(*this);
    }
} // namespace Game
