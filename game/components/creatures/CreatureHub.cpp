/*
 * Gathers a creature's components in one place so that other code can reach them through the hub.
 * Load looks up the required ones, ties the body back to this hub and rejects values without a
 * phrase or a single category. The chase, herd and stampede behaviours are optional and are looked
 * up together when one of them is first asked for.
 */
#include "game/components/creatures/CreatureHub.h"

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/components/creatures/behaviours/StampedeBehaviour.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"

namespace Game
{
    CreatureHub::CreatureHub() : instanceHash(NextInstanceHash()) {}

    // A separate flag records the search because null is a valid result for a creature without
    // that behaviour. While there is no entity the flag stays unset, so a later call tries again.
    // After a completed search the pointers are not refreshed.
    void CreatureHub::FindBehaviours() const
    {
        if (behavioursFound || Entity() == nullptr)
            return;
        chase = Entity()->FindComponent<ChaseBehaviour>();
        herd = Entity()->FindComponent<HerdBehaviour>();
        stampede = Entity()->FindComponent<StampedeBehaviour>();
        behavioursFound = true;
    }

    ChaseBehaviour* CreatureHub::Chase() const
    {
        FindBehaviours();
        return chase;
    }

    HerdBehaviour* CreatureHub::Herd() const
    {
        FindBehaviours();
        return herd;
    }

    StampedeBehaviour* CreatureHub::Stampede() const
    {
        FindBehaviours();
        return stampede;
    }

    void CreatureHub::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        body = Entity()->FindComponent<BodyComponent>(true);
        body->Hub(this);
        // The cast works here because the object is complete; in this class's constructor a
        // derived player part would not exist yet and the result would be null.
        isPlayer = dynamic_cast<PlayerComponent*>(this) != nullptr;
        health = Entity()->FindComponent<HealthComponent>(true);
        spawn = Entity()->FindComponent<SpawnComponent>(true);
        sounds = Entity()->FindComponent<CreatureSoundsComponent>(true);
        creatureModel = Entity()->FindComponent<CreatureModelComponent>(true);
        bodyMotion = Entity()->FindComponent<BodyMotionComponent>(true);
        statisticsStore = Container()->FindSubsystem<PlayerStatisticsStore>(true);
        stateFlag = values.GetValue<bool>("StateFlag");
        // Must be a single bit, which is checked at the end of Load: 4 & 3 is 0 and passes, 6 & 5
        // is 4 and throws.
        category = values.GetValue<int>("Category");
        title = values.GetValue<std::string>("Title");
        phrases.clear();
        const std::string& text = values.GetValue<std::string>("Phrases");
        size_t start = 0;
        // Splits at commas and skips empty pieces without trimming spaces: "a,,b" gives "a" and
        // "b". Each pass sets the start beyond the piece's end, so the last one moves it past the
        // size and ends the loop.
        while (start <= text.size())
        {
            size_t end = text.find(',', start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                phrases.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (phrases.empty())
            throw Engine::InvalidOperationException("A creature needs at least one phrase.");
        // Bit tests on the value as unsigned: a negative category is not a single bit either.
        if (category <= 0 || (static_cast<unsigned>(category) & (static_cast<unsigned>(category) - 1u)) != 0)
            throw Engine::InvalidOperationException("A creature needs exactly one category.");
    }

    void CreatureHub::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("StateFlag", stateFlag);
    }

    // Null for creatures that are not players, and for a player without player data or a store.
    // Otherwise the result points at the store's own entry, so the caller must not delete it.
    PlayerStatistics* CreatureHub::GetPlayerStatistics() const
    {
        // Asked in every update of every creature: the kind was found once, at load.
        if (!isPlayer)
            return nullptr;
        // A static cast is enough, since the flag was set by a dynamic cast of this same object.
        const auto* player = static_cast<const PlayerComponent*>(this);
        if (!player->PlayerData() || !statisticsStore)
            return nullptr;
        return &statisticsStore->GetPlayerStatistics(player->PlayerData()->PlayerIndex());
    }
} // namespace Game
