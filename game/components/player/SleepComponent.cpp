/*
 * Keeps a player's sleep as an optional start time: set means asleep, empty means awake. CanSleep
 * only answers whether sleep is possible, and StartSleep does not call it, so the caller has to
 * ask first. While the player sleeps, Update darkens the view, tests the reasons for waking in
 * turn and shows the hint, and WakeUp clears the start time and moves the spawn point. A handler
 * on the player's health can also wake the sleeper, and it is attached in Load and removed in
 * Dispose.
 */
#include "game/components/player/SleepComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Vector3;

    SleepComponent::SleepComponent() = default;

    SleepComponent::~SleepComponent()
    {
        *alive = false;
    }

    bool SleepComponent::IsInCyclicInterval(float t, float a, float b)
    {
        // Taking off the whole part maps each time into 0 to 1, so -0.1 becomes 0.9.
        a -= std::floor(a);
        b -= std::floor(b);
        t -= std::floor(t);
        // When a is greater than b the interval passes midnight and either side will do: from 0.8
        // to 0.2, the times 0.9 and 0.1 are inside and 0.5 is outside.
        return a <= b ? t >= a && t <= b : t >= a || t <= b;
    }

    void SleepComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        playerRegistry = container.FindSubsystem<PlayerRegistrySubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        timeOfDay = container.FindSubsystem<TimeOfDaySubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        double start = values.GetBoundedValue("SleepStartTime", -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        sleepStartTime = start == 0.0 ? std::nullopt : std::optional<double>(start);
        allowManualWakeUp = values.GetValue<bool>("AllowManualWakeUp");
        // A player saved asleep comes back with the view already dark. The wetness floor starts at
        // the largest float so that the first Update takes the current wetness; left at 0, any
        // wetness above 0.05 could wake the player at once.
        if (sleepStartTime)
        {
            sleepFactor = 1.0f;
            minWetness = std::numeric_limits<float>::max();
        }
        // Load may run again on the same component, and without this step the old handler would
        // stay attached beside the new one.
        if (attackedHealth != nullptr)
            attackedHealth->AttackedBy.Remove(attackedToken);
        attackedHealth = nullptr;
        if (HealthComponent* health = player->Health())
        {
            std::weak_ptr<bool> token = alive;
            attackedHealth = health;
            attackedToken = health->AttackedBy.Add(
                [this, token](CreatureHub*)
                {
                    // The flag is tested before any member is touched, since this may no longer
                    // point to a live component.
                    if (token.expired() || !*token.lock())
                        return;
                    VitalStatsComponent* stats = player->VitalStats();
                    // A very tired player, with a sleep value of 0.25 or less, sleeps on through
                    // an attack. Without vital stats any attack wakes.
                    if (IsSleeping() && (stats == nullptr || stats->Sleep() > 0.25f))
                        WakeUp();
                });
        }
    }

    void SleepComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        // Zero stands for awake, which is how Load reads it back.
        values.SetValue("SleepStartTime", sleepStartTime.value_or(0.0));
        values.SetValue("AllowManualWakeUp", allowManualWakeUp);
    }

    void SleepComponent::Dispose()
    {
        if (attackedHealth != nullptr)
            attackedHealth->AttackedBy.Remove(attackedToken);
        attackedHealth = nullptr;
    }

    // The tests run in a fixed order and the first that fails supplies the reason, so a wet player
    // on unsuitable ground hears only about the ground. On success the reason is empty.
    bool SleepComponent::CanSleep(std::string& reason) const
    {
        BodyComponent* body = player->Body();
        VitalStatsComponent* stats = player->VitalStats();
        reason.clear();
        if (body == nullptr || !body->StandingOnValue() || body->ImmersionDepth() > 0.0f)
        {
            reason = GroundReason;
            return false;
        }
        // The value is known to be present here because the test above has returned otherwise.
        if (BlockRegistry::Block(*body->StandingOnValue())->SleepSuitability == 0.0f)
        {
            reason = UnsuitableReason;
            return false;
        }
        // A player without vital stats skips the tiredness and wetness tests.
        if (stats != nullptr && stats->Sleep() > 0.99f)
        {
            reason = NotTiredReason;
            return false;
        }
        if (stats != nullptr && stats->Wetness() > 0.95f)
        {
            reason = WetReason;
            return false;
        }
        Vector3 p = body->Position();
        // Nine rays go straight up from a 3 by 3 grid around the player, starting one block above
        // the body's position. At x 10.5 the columns are 9.5, 10.5 and 11.5. A single column with
        // nothing but content 0 up to height 255 refuses sleep, so the roof must cover the
        // neighbouring columns too.
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
            {
                Vector3 start = p + Vector3(static_cast<float>(i), 1.0f, static_cast<float>(j));
                Vector3 end(start.X, 255.0f, start.Z);
                auto hit = terrain->Raycast(start, end, false, true,
                                            [](int value, float) { return CellValue::Content(value) != 0; });
                if (!hit)
                {
                    reason = RoofReason;
                    return false;
                }
            }
        return true;
    }

    void SleepComponent::StartSleep(bool allowManual)
    {
        // A second call keeps the first start time, so the minimum sleeping times are not
        // restarted and the sleep is counted once.
        if (IsSleeping())
            return;
        sleepStartTime = worldInfo->TotalGameTime();
        allowManualWakeUp = allowManual;
        minWetness = std::numeric_limits<float>::max();
        wakeHintFactor = 0.0f;
        if (PlayerStatistics* statistics = player->GetPlayerStatistics())
            ++statistics->Sleeps;
    }

    void SleepComponent::WakeUp()
    {
        if (!IsSleeping())
            return;
        // Only the start time is cleared. The darkness stays in sleepFactor and Update fades it
        // out over the next frames.
        sleepStartTime.reset();
        // The spawn point is set 0.1 above the body's position, and it stays as it was when the
        // player has no data or no body.
        if (PlayerData* data = player->PlayerData(); data != nullptr && player->Body() != nullptr)
            data->SpawnPosition(player->Body()->Position() + Vector3(0.0f, 0.1f, 0.0f));
    }

    void SleepComponent::Message(const char* text, bool sound, double delay)
    {
        // The lambda keeps the pointer and builds the string only when called, so the text must
        // outlive the delay. The callers here pass the class's constants.
        player->QueueMessage(
            gameClock->GameTime() + delay, [text] { return std::string(text); }, true, sound);
    }

    void SleepComponent::Update(float)
    {
        // Fades use the real frame time instead of the dt argument, so they keep their pace when
        // the game clock runs fast.
        float realDt = Engine::Time::FrameDuration;
        HealthComponent* health = player->Health();
        VitalStatsComponent* stats = player->VitalStats();
        ViewOverlaysComponent* overlays = player->Overlays();
        // A dead sleeper takes the else branch below: no waking tests run and the darkness fades,
        // although the start time remains set.
        bool living = health == nullptr || health->Health() > 0.0f;
        if (IsSleeping() && living)
        {
            float sleep = stats != nullptr ? stats->Sleep() : 1.0f;
            float wetness = stats != nullptr ? stats->Wetness() : 0.0f;
            // Full darkness takes about three real seconds.
            sleepFactor = std::min(sleepFactor + 0.33f * realDt, 1.0f);
            // The floor follows the wetness down as the player dries, so waking depends on getting
            // wetter than the driest moment of this sleep.
            minWetness = std::min(minWetness, wetness);
            if (PlayerStatistics* statistics = player->GetPlayerStatistics())
                statistics->TimeSlept += worldInfo->TimeSinceLastUpdate();
            const WorldSettings* settings = worldInfo->WorldSettings.get();
            bool creative = settings != nullptr && settings->GameMode == GameMode::Creative;
            double total = worldInfo->TotalGameTime();
            // Natural waking needs a full sleep value or the creative mode, a time between day
            // start and 0.1 before dusk, and more than 180 s asleep. The last condition keeps a
            // creative player who lies down by day from waking immediately.
            if ((sleep >= 1.0f || creative) &&
                IsInCyclicInterval(timeOfDay->TimeOfDay(), timeOfDay->DayStart(), timeOfDay->DuskStart() - 0.1f) &&
                total > *sleepStartTime + 180.0)
                WakeUp();
            // WakeUp empties the start time, so each later test asks IsSleeping again before going
            // on. Falling health wakes a player who is below half health or more than half rested;
            // a healthy but exhausted one sleeps on.
            if (IsSleeping() && health != nullptr && health->HealthChange() < 0.0f &&
                (health->Health() < 0.5f || sleep > 0.5f))
                WakeUp();
            // Drying from 0.30 to 0.20 and then reaching 0.26 wakes the player, since 0.26 is
            // above 0.20 + 0.05, provided the sleep value is above 0.2.
            if (IsSleeping() && wetness > minWetness + 0.05f && sleep > 0.2f)
            {
                WakeUp();
                Message(WokeWetText, true, 1.0);
            }
            if (IsSleeping())
            {
                // The 10 s wait keeps the input that started the sleep from ending it.
                if (allowManualWakeUp && total - *sleepStartTime > 10.0)
                {
                    GameViewWidget* view = player->ViewWidget();
                    // Input meant for an open dialog does not wake the player.
                    if (view != nullptr && view->Input().Any() && !DialogManager::HasDialogs(view))
                    {
                        // The input is used up here so that the waking tap does not also act in
                        // the game.
                        view->Input().Clear();
                        WakeUp();
                        Message(WokeText, false, 2.0);
                    }
                    wakeHintFactor = std::min(wakeHintFactor + 0.5f * realDt, 1.0f);
                    if (overlays != nullptr)
                    {
                        overlays->BottomMessage(TapToWakeText);
                        overlays->BottomMessageFactor(wakeHintFactor);
                    }
                }
                else if (!allowManualWakeUp && total - *sleepStartTime > 5.0)
                {
                    // The hint for a forced sleep comes after 5 s and fades in within one second,
                    // twice as fast as the tap hint.
                    wakeHintFactor = std::min(wakeHintFactor + realDt, 1.0f);
                    if (overlays != nullptr)
                    {
                        overlays->BottomMessage(CannotWakeText);
                        overlays->BottomMessageFactor(wakeHintFactor);
                    }
                }
            }
        }
        else
            sleepFactor = std::max(sleepFactor - realDt, 0.0f);
        if (overlays != nullptr)
        {
            // This also runs while awake, so that the darkness left after waking, which takes one
            // second to go, is still drawn.
            overlays->RaiseDarkVignette(sleepFactor);
            if (sleepFactor > 0.01f)
            {
                overlays->CentreMessage(SleepingText);
                // The text appears only in the last tenth of the fade: a sleepFactor of 0.9 gives
                // 0, 0.95 gives 0.5 and 1 gives 1.
                overlays->CentreMessageFactor(MathHelpers::Saturate(10.0f * (sleepFactor - 0.9f)));
            }
        }
    }
} // namespace Game
