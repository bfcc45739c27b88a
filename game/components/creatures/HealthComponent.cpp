/*
 * Keeps a creature's health and breath, turns the harm around it into injuries, and handles its
 * death. Update runs once a frame: it heals, works out breath, passes each harm to Injure, and
 * only then compares health with the previous frame to trigger the hurt reaction and the death
 * effects. Injure does the bookkeeping of a death (cause, statistics, reward) at the moment health
 * reaches 0, while RunDeathEffects follows from Update. The time of death set there starts the
 * countdown after which the remains despawn.
 */
#include "game/components/creatures/HealthComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/subsystems/particles/CreatureDeathParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;

    Engine::Color HealthComponent::HeightBandMessageColor()
    {
        return Engine::Color(255, 96, 64, 255);
    }

    HealthComponent::HealthComponent() = default;
    HealthComponent::~HealthComponent() = default;

    void HealthComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        timeOfDay = Container()->FindSubsystem<TimeOfDaySubsystem>(true);
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        droppedItems = Container()->FindSubsystem<DroppedItemSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        player = Entity()->FindComponent<PlayerComponent>();
        burning = Entity()->FindComponent<BurningComponent>(true);
        toughness = values.GetBoundedValue("Toughness", 0.0f, WorldLimits::MaxFactor);
        safeLandingSpeed = values.GetBoundedValue("SafeLandingSpeed", 0.0f, WorldLimits::MaxSpeed);
        burnResistance = values.GetBoundedValue("BurnResistance", 0.0f, WorldLimits::MaxFactor);
        // With a lifetime of 0 Update does not remove the remains.
        remainsLifetime = values.GetBoundedValue("RemainsLifetime", 0.0f, WorldLimits::MaxDuration);
        respirationKind = values.GetValue<int>("RespirationKind");
        suffersOutOfWater = values.GetValue<bool>("SuffersOutOfWater");
        // lastHealth is not loaded and starts at 0, so a creature loaded with health 0 shows no
        // loss at its first update and does not go through the death effects again.
        health = values.GetBoundedValue("Health", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        breath = values.GetBoundedValue("Breath", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        breathCapacity = values.GetBoundedValue("BreathCapacity", 0.0f, WorldLimits::MaxFactor);
        double death = values.GetBoundedValue("TimeOfDeath", -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        // A negative time stands for "has not died" and leaves the optional empty.
        if (death >= 0.0)
            timeOfDeath = death;
        deathCause = values.GetValue<std::string>("DeathCause");
        // Needs the world information and the player component found above. Immunity is not saved
        // but worked out from the game mode at each load.
        if (worldInfo->WorldSettings->GameMode == GameMode::Creative && player)
            damageImmune = true;
    }

    void HealthComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("Health", health);
        values.SetValue("Breath", breath);
        if (timeOfDeath)
            values.SetValue("TimeOfDeath", *timeOfDeath);
        if (!deathCause.empty())
            values.SetValue("DeathCause", deathCause);
    }

    void HealthComponent::Heal(float amount)
    {
        // The clamp also cuts a health above 1, which the plain setter allows, back to 1.
        if (amount > 0.0f)
            health = MathHelpers::Clamp(health + amount, 0.0f, 1.0f);
    }

    void HealthComponent::Injure(float amount, CreatureHub* attacker, bool overrideImmunity, const std::string& cause)
    {
        // Written so that NaN is refused too.
        if (!(amount > 0.0f))
            return;
        // An immune creature leaves here, before AttackedBy is raised, so its listeners do not
        // hear of the attacker. Update overrides immunity for being stuck and for leaving the
        // height band, which therefore hurt a creative player too.
        if (!overrideImmunity && damageImmune)
            return;
        // A dead creature skips the whole block, so cause, death record and reward are handled
        // once per death; only the event at the end is still raised.
        if (health > 0.0f)
        {
            PlayerStatistics* statistics = hub->GetPlayerStatistics();
            if (statistics)
            {
                if (attacker)
                    ++statistics->TimesAttacked;
                // Counts the health really lost, so it must come before the subtraction: an injury
                // of 0.5 at health 0.25 adds 0.25.
                statistics->HealthLost += MathHelpers::Min(health, amount);
            }
            health = MathHelpers::Clamp(health - amount, 0.0f, 1.0f);
            if (health <= 0.0f)
            {
                deathCause = cause;
                // Only a player has statistics, so the deaths of other creatures leave no record.
                if (statistics)
                    statistics->AddDeathRecord(DeathRecord{timeOfDay->Day(), hub->Body()->Position(), cause});
                // Kills count only for an attacker whose entity has a player component; a creature
                // killed by another creature yields no count and no reward.
                PlayerComponent* killer = attacker ? attacker->Entity()->FindComponent<PlayerComponent>() : nullptr;
                PlayerStatistics* killerStatistics = killer ? killer->GetPlayerStatistics() : nullptr;
                if (killerStatistics)
                {
                    // A player victim is sorted out first, whatever its category. The category is
                    // a single bit, so whole values are compared: 1 or 2 go to class A, 4 or 8 to
                    // class B, and 16, for example, to the rest.
                    if (player)
                        ++killerStatistics->PlayersKilled;
                    else if (hub->Category() == 1 || hub->Category() == 2)
                        ++killerStatistics->CreaturesKilledClassA;
                    else if (hub->Category() == 4 || hub->Category() == 8)
                        ++killerStatistics->CreaturesKilledClassB;
                    else
                        ++killerStatistics->CreaturesKilledOther;
                }
                if (killer)
                {
                    // A started dozen counts in full: toughness 30 gives ceil(2.5) = 3 items, 12
                    // gives one and 0 gives none.
                    int count = static_cast<int>(std::ceil(toughness / 12.0f));
                    for (int i = 0; i < count; ++i)
                    {
                        // Each item gets its own random sideways velocity, the Y of the flat
                        // vector serving as Z, and the same upward speed of 6, so the items
                        // scatter.
                        Engine::Vector2 v = random.ScaledVector2(2.5f, 3.5f);
                        droppedItems->AddDroppedItem(KillRewardValue, 1, hub->Body()->Position(),
                                                     Engine::Vector3(v.X, 6.0f, v.Y), std::nullopt);
                    }
                }
            }
        }
        // Raised after the subtraction, so listeners already see the lowered health, even when it
        // is 0.
        if (attacker)
            AttackedBy.Raise(attacker);
    }

    float HealthComponent::PlayerDamageDivisor() const
    {
        // Anything without a level component, and so every creature that is not a player, gets the
        // neutral divisor 1.
        PlayerLevelComponent* level = player ? player->PlayerLevel() : nullptr;
        return level ? level->ResilienceFactor() : 1.0f;
    }

    // Gives the share of full health regained per unit of the world's elapsed time, by which
    // Update multiplies it. At 1/900, going from health 0.5 to 1 takes 450 units.
    float HealthComponent::RegenerationRate() const
    {
        if (!player)
            return 1.0f / 900.0f;
        // Tested before food and sleep, so neither matters in the gentle mode.
        if (worldInfo->WorldSettings->GameMode == GameMode::Gentle)
            return 1.0f / 60.0f;
        VitalStatsComponent* vitals = player->VitalStats();
        // A player without vital stats counts as fully fed.
        float food = vitals != nullptr ? vitals->Food() : 1.0f;
        SleepComponent* sleep = player->SleepControl();
        // Comes before the food limit below, so a fully asleep player with food 0.3 heals at
        // 1/600, though awake the same player would not heal at all. With food 0 sleep does not
        // help either.
        if (sleep && sleep->SleepFactor() == 1.0f && food > 0.0f)
            return 1.0f / 600.0f;
        return food > 0.5f ? 1.0f / 900.0f : 0.0f;
    }

    // The order matters: all the harm of the frame is applied before the change in health is
    // taken, so several injuries, including blows received between updates, cause one common
    // reaction.
    void HealthComponent::Update(float dt)
    {
        BodyComponent* body = hub->Body();
        Engine::Vector3 position = body->Position();
        // 1. The tint of the hurt fades.
        redFlash = redFlash > 0.01f ? redFlash * MathHelpers::Pow(0.2f, dt) : 0.0f;
        // 2. Slow healing of the living.
        if (health > 0.0f && health < 1.0f)
            Heal(RegenerationRate() * worldInfo->TimeSinceLastUpdate());
        // 3. Breath.
        if (respirationKind == BreathesAir)
        {
            // The cell is taken at eye height but at the body's horizontal position, so an air
            // breather loses breath when fluid reaches its eyes, not when it wades. The capacity
            // is the time in seconds from full breath to none: at 10, four seconds leave 0.6, and
            // one frame in air restores all of it.
            int value = terrainSubsystem->Terrain()->ReadCell(Terrain::ToCell(position.X),
                                                              Terrain::ToCell(hub->CreatureModel()->EyePosition().Y),
                                                              Terrain::ToCell(position.Z));
            if (BlockRegistry::Fluid(value) || position.Y > 259.0f)
                breath = MathHelpers::Clamp(breath - dt / breathCapacity, 0.0f, 1.0f);
            else
                breath = 1.0f;
        }
        else if (respirationKind == BreathesWater)
        {
            // Being more than a quarter immersed is enough for a water breather, and being frozen
            // in ice counts as water.
            if (body->ImmersionFactor() > 0.25f || body->IsFrozenInIce())
                breath = 1.0f;
            else
                breath = MathHelpers::Clamp(breath - dt / breathCapacity, 0.0f, 1.0f);
        }
        // 4. Hot fluid: the opaque fluids are the hot ones.
        float immersion = body->ImmersionFactor();
        // The body's fluid block is the registered block of its cell.
        if (immersion > 0.0f && body->ImmersionFluidBlock() != nullptr &&
            BlockRegistry::IsOpaqueFluid(body->ImmersionFluidBlock()->BlockIndex))
        {
            // Scaled by the frame time: fully immersed, a creature loses 2 per second and dies
            // from full health in half a second. The player's resilience does not reduce this.
            Injure(2.0f * immersion * dt, nullptr, false, HotFluidCause);
            // The factor swings between 1.0 and 1.2, so the tint flickers; at half immersion it
            // moves between 0.75 and 0.9. Taking the maximum keeps a stronger tint from an injury.
            float flicker = 1.1f + 0.1f * MathHelpers::Sin(static_cast<float>(12.0 * gameClock->GameTime()));
            redFlash = MathHelpers::Max(redFlash, 1.5f * immersion * flicker);
        }
        // 5. Stuck in cells.
        float embedded = body->EmbeddedTime();
        if (embedded > 0.0f)
        {
            // Harm comes at most once a second and only after more than 0.2 s inside cells, so a
            // brief overlap tints the view without hurting. Full health lasts for about five of
            // these injuries.
            if (gameClock->PeriodicGameTimeEvent(1.0, 0.0) && embedded > 0.2f)
                Injure(0.2f, nullptr, true, StuckCause);
            redFlash = 1.0f;
        }
        // 6. Landing.
        if (!wasSupported)
        {
            // Reached only if the body had no support at the previous update, so jolts while
            // standing do no harm here.
            float v = MathHelpers::Abs(body->CollisionVelocityChange().Y);
            if (v > safeLandingSpeed)
            {
                // With a limit of 10, a change of 13 gives 9 / 15 = 0.6, which a player with a
                // resilience factor of 2 feels as 0.3.
                float amount = MathHelpers::Sqr(v - safeLandingSpeed) / 15.0f;
                if (player)
                    amount /= PlayerDamageDivisor();
                Injure(amount, nullptr, false, FallCause);
            }
        }
        // Must stay behind the landing check, which needs the value of the previous update.
        // Standing on another body counts as support too.
        wasSupported = body->StandingOnValue().has_value() || body->StandingOnBody() != nullptr;
        // 7. Outside the world's height band.
        if ((position.Y < 0.0f || position.Y > 296.0f) && gameClock->PeriodicGameTimeEvent(2.0, 0.0))
        {
            // A tenth of full health every two seconds, so an unhurt creature has about 20 seconds
            // to get back.
            Injure(0.1f, nullptr, true, HeightCause);
            if (player != nullptr && player->PlayerGui() != nullptr)
                player->PlayerGui()->DisplaySmallMessage(HeightBandMessage, HeightBandMessageColor(), true, false);
        }
        // 8. to 11. Once a second: lack of breath, fire, lying out of water.
        bool second = gameClock->PeriodicGameTimeEvent(1.0, 0.0);
        // The clamp on breath ends at exactly 0, which makes the equality reliable. At 0.12 a
        // second, an undivided full health is gone at the ninth injury.
        if (second && breath == 0.0f)
            Injure(0.12f / (player ? PlayerDamageDivisor() : 1.0f), nullptr, false, BreathCause);
        // A resistance of 5 costs 0.2 a second, and a resilience factor of 2 halves that. The one
        // held by the burning component is passed on as the attacker, so a death by fire can still
        // count as that player's kill.
        if (second && (burning->BurnTime() > 0.0f || burning->IsTouchingFire()))
            Injure(1.0f / burnResistance / (player ? PlayerDamageDivisor() : 1.0f), burning->Attacker(), false,
                   BurnCause);
        // Uses the same quarter of immersion as the breath of water breathers, but applies to any
        // creature with the flag, however it breathes.
        if (second && suffersOutOfWater && body->ImmersionFactor() < 0.25f)
        {
            // Resting on an edge guard wall (value 0 with no body under it) does no harm.
            bool onGuardWall = body->StandingOnValue().has_value() && *body->StandingOnValue() == 0 &&
                               body->StandingOnBody() == nullptr;
            if (!onGuardWall)
                Injure(0.05f, nullptr, false, StrandedCause);
        }
        // 12. to 14. The reaction to lost health; a player's health bar flashes the more, the more was
        // lost, and the player's view is tinted red.
        healthChange = health - lastHealth;
        // Stored before the reaction below; from here on only healthChange tells what this frame
        // did.
        lastHealth = health;
        ValueBarWidget* healthBar =
            player != nullptr && player->PlayerGui() != nullptr ? player->PlayerGui()->HealthBar() : nullptr;
        if (healthChange < 0.0f)
        {
            // In hot fluid health falls every frame and so this is called every frame; the spacing
            // in the sounds component turns the calls into separate cries.
            hub->Sounds()->PlayHurtSound();
            redFlash += 4.0f * -healthChange;
            // The count is cut to a whole number: a loss of 0.25 gives 7 flashes, 0.5 is limited
            // to 10, and the tiny loss of a single frame in hot fluid may give 0.
            if (healthBar != nullptr)
                healthBar->Flash(std::clamp(static_cast<int>(-healthChange * 30.0f), 0, 10));
        }
        // Passed on in every frame, not only after a loss, so that the overlay follows the tint as
        // it fades.
        if (player != nullptr && player->Overlays() != nullptr)
            player->Overlays()->RaiseRedVignette(redFlash);
        if (healthBar != nullptr)
            healthBar->Value(health);
        // 15. Health reached 0 in this frame.
        if (health == 0.0f && healthChange < 0.0f)
            RunDeathEffects();
        // 16. The remains go after their lifetime.
        if (health <= 0.0f && remainsLifetime > 0.0f && timeOfDeath &&
            worldInfo->TotalGameTime() - *timeOfDeath > remainsLifetime)
            hub->Spawn()->Despawn();
    }

    // Update calls this when health is exactly 0 and has just fallen, so it runs once per death,
    // whether Injure or the setter brought health to 0.
    void HealthComponent::RunDeathEffects()
    {
        BodyComponent* body = hub->Body();
        Engine::Vector3 size = body->BoxSizeEffective();
        particles->AddParticleSystem(std::make_unique<CreatureDeathParticleSystem>(
            terrainSubsystem, body->Position() + Engine::Vector3(0.0f, size.Y / 2.0f, 0.0f), size.X));
        Engine::BoundingBox box = body->BoundingBox();
        Engine::Vector3 centre = (box.Min + box.Max) / 2.0f;
        // An entity can have several inventories; each one is emptied at the middle of the body's
        // box.
        for (InventorySlots* inventory : Entity()->FindComponents<InventorySlots>())
            inventory->DropAllItems(centre);
        // Taken from the same clock that Update compares with, and needed for the remains to go:
        // without a time of death they are not removed there.
        timeOfDeath = worldInfo->TotalGameTime();
    }
} // namespace Game
