/*
 * Keeps a player's food, stamina, sleep, temperature and wetness, turning low or extreme values
 * into messages, injuries, blackouts, sounds and status bars. Update runs the five steps in a
 * fixed order, and each compares its value with the one kept from the previous update, so a
 * warning comes when a threshold is crossed and otherwise on a periodic clock event. The steps
 * feed each other: temperature uses the wetness left by the previous update, and drying uses the
 * surroundings' temperature sampled just before. Load restores the state and subscribes to
 * attacks, which hold off tiredness for a while. Eat is called from outside and raises food, while
 * remembering how much of each kind was eaten.
 */
#include "game/components/player/VitalStatsComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // Save and Load must agree on this name, under which the amounts eaten are kept by block
        // content.
        constexpr const char* SatiationKey = "Satiation";

        // Messages.
        constexpr const char* StarvingText = "You are starving";
        // Ordered from worst to mildest, to match the ascending thresholds in UpdateFood that
        // index it.
        constexpr const char* FoodTexts[3] = {"You are extremely hungry", "You are very hungry", "You are hungry"};
        constexpr const char* TiredText = "You are getting tired";
        constexpr const char* SwimTiredText = "You are getting tired of swimming";
        constexpr const char* DrowningText = "You are too tired to swim";
        constexpr const char* ExhaustedText = "You are exhausted, rest a while";
        // Runs parallel to the four thresholds in UpdateSleep; the first two also play a sound and
        // a strain noise.
        constexpr const char* SleepTexts[4] = {"You are falling asleep on your feet", "You are extremely sleepy",
                                               "You are very sleepy", "You are sleepy"};
        constexpr const char* PassedOutText = "You passed out from lack of sleep";
        constexpr const char* SleepBlackoutText = "Must... stay... awake...";
        constexpr const char* HeatBlackoutText = "Too... hot...";
        constexpr const char* FreezingText = "You are freezing to death";
        constexpr const char* OverheatingText = "You are overheating";
        constexpr const char* HotText = "You are getting too hot";
        constexpr const char* SoakedText = "You are soaked";
        constexpr const char* GettingWetText = "You are getting wet";
        constexpr const char* DriedText = "You are dry again";
        constexpr const char* SickRefusalText = "You feel too sick to eat this";
        constexpr const char* FullText = "You are full";
        // Eat picks from these by index, so their order is part of its logic.
        constexpr const char* EatTexts[6] = {"That tasted awful",
                                             "That tasted a bit off",
                                             "You have had far too much of this lately",
                                             "You have had this a lot lately",
                                             "You are almost full",
                                             "Yum"};
        // Indexed by clothing slot; the last entry also serves for slot numbers outside 0 to 2.
        constexpr const char* ColdSlotTexts[4] = {"head", "body", "legs", "feet"};

        // The cold and chilly messages: wet, dry and poorly dressed, dry and dressed.
        std::string ColdText(bool chilly, float wetness, float insulation, int slot)
        {
            // Wetness outranks clothing: with wetness 0.1 and insulation 0.5 the text speaks of
            // being wet. When dry, 0.5 asks for warmer clothes on the named part, while 1.0 or
            // more says that even the covered part isn't enough.
            std::string part = VitalStatsComponent::LeastInsulatedSlotText(slot);
            if (wetness > 0.0f)
                return chilly ? "You are wet and getting chilly" : "You are wet and cold, dry off somewhere warm";
            if (insulation < 1.0f)
                return std::string(chilly ? "You are chilly, your " : "You are cold, your ") + part +
                       " needs warmer clothes";
            return std::string(chilly ? "You are chilly, even with your " : "You are cold, even with your ") + part +
                   " covered";
        }
    } // namespace

    VitalStatsComponent::VitalStatsComponent() = default;

    VitalStatsComponent::~VitalStatsComponent()
    {
        *alive = false;
    }

    const char* VitalStatsComponent::LeastInsulatedSlotText(int slot)
    {
        // Never reads past the table: -1, 3 and 7 all give the last text.
        return slot >= 0 && slot < 3 ? ColdSlotTexts[slot] : ColdSlotTexts[3];
    }

    void VitalStatsComponent::Food(float value)
    {
        // Every setter clamps, so direct arithmetic on the fields must be followed by a setter
        // call to bring the value back into range.
        food = MathHelpers::Saturate(value);
    }
    void VitalStatsComponent::Stamina(float value)
    {
        stamina = MathHelpers::Saturate(value);
    }
    void VitalStatsComponent::Sleep(float value)
    {
        sleep = MathHelpers::Saturate(value);
    }
    void VitalStatsComponent::Temperature(float value)
    {
        // Degrees from 0 to 24, whose two ends are the freezing and overheating limits tested in
        // UpdateTemperature.
        temperature = MathHelpers::Clamp(value, 0.0f, 24.0f);
    }
    void VitalStatsComponent::Wetness(float value)
    {
        wetness = MathHelpers::Saturate(value);
    }

    float VitalStatsComponent::Satiation(int content) const
    {
        // A food not eaten lately has no entry, because UpdateFood erases those that run down to
        // zero.
        auto it = satiation.find(content);
        return it != satiation.end() ? it->second : 0.0f;
    }

    void VitalStatsComponent::LimitSleep(float value)
    {
        // Can lower sleep but never raise it: a limit of 0.5 turns 0.8 into 0.5 and leaves 0.3 as
        // it is.
        sleep = std::min(value, sleep);
    }

    void VitalStatsComponent::SetBodyDensityShare(float value)
    {
        // The share is applied as a difference, so density set by others is kept. Going from 0 to
        // 0.6 adds 0.6, going back subtracts the same 0.6, and repeating a value must not add it
        // twice.
        if (value == bodyDensityShare)
            return;
        if (BodyComponent* body = player->Body())
            body->Density(body->Density() + (value - bodyDensityShare));
        bodyDensityShare = value;
    }

    bool VitalStatsComponent::AreHardshipsOn() const
    {
        // A world without settings counts as one without hardships.
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        return settings != nullptr && settings->AreHardshipsOn();
    }

    void VitalStatsComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        // The subsystems and the player come first, since the sound and the attack handler below
        // depend on them.
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        thermometer = container.FindSubsystem<ThermometerBehaviourSubsystem>(true);
        weather = container.FindSubsystem<WeatherSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        // The breathing sound is optional; without it the pointer stays empty and later uses test
        // for that.
        if (Engine::ContentCache::IsRegistered(BreathingSoundName))
            if (Engine::Sound* sound = audio->CreateSound(BreathingSoundName))
            {
                // The empty deleter means this pointer never destroys the sound; it merely refers
                // to what the audio subsystem created.
                breathingSound = std::shared_ptr<Engine::Sound>(sound, [](Engine::Sound*) {});
                breathingSound->IsLooping(true);
            }
        // The wide bounds let odd saved numbers through, and the setters then clamp them to their
        // real ranges, so a saved food of 1.5 becomes 1.
        Food(values.GetBoundedValue("Food", -WorldLimits::MaxFactor, WorldLimits::MaxFactor));
        Stamina(values.GetBoundedValue("Stamina", -WorldLimits::MaxFactor, WorldLimits::MaxFactor));
        Sleep(values.GetBoundedValue("Sleep", -WorldLimits::MaxFactor, WorldLimits::MaxFactor));
        Temperature(values.GetBoundedValue("Temperature", -WorldLimits::MaxFactor, WorldLimits::MaxFactor));
        Wetness(values.GetBoundedValue("Wetness", -WorldLimits::MaxFactor, WorldLimits::MaxFactor));
        satiation.clear();
        if (const Entities::ValueTree* tree = values.FindTree(SatiationKey))
            for (const Entities::ValueTree::Entry& entry : *tree)
            {
                const float* amount = entry.Value.TryGet<float>();
                if (amount == nullptr)
                    throw Engine::InvalidCastException("A satiation entry is not a float.");
                // Keys are block contents written as decimal text; std::stoi throws if a key
                // doesn't start with a number.
                satiation[std::stoi(entry.Key)] = *amount;
            }
        // Starting the previous values equal to the loaded ones keeps old crossings from being
        // announced again: food loaded at 0.2 is already below 0.25, so the first update sees no
        // crossing there.
        previousFood = food;
        previousStamina = stamina;
        previousSleep = sleep;
        previousTemperature = temperature;
        previousWetness = wetness;
        // Until the thermometer has been sampled, the surroundings match the body and so exert no
        // pull on its temperature.
        environmentTemperature = temperature;
        // A second Load must drop the earlier subscription first, or one attack would reach two
        // handlers.
        if (attackedHealth != nullptr)
            attackedHealth->AttackedBy.Remove(attackedToken);
        attackedHealth = nullptr;
        if (HealthComponent* health = player->Health())
        {
            // The handler captures a bare this pointer, so it also carries a weak token. The
            // destructor sets the flag to false, and a handler that still gets called afterwards
            // then does nothing.
            std::weak_ptr<bool> token = alive;
            attackedHealth = health;
            attackedToken = health->AttackedBy.Add(
                [this, token](CreatureHub*)
                {
                    // UpdateSleep reads this time to stop tiredness from growing for 10 units of
                    // game time after an attack.
                    if (!token.expired() && *token.lock())
                        lastAttackedTime = gameClock->GameTime();
                });
        }
    }

    void VitalStatsComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("Food", food);
        values.SetValue("Stamina", stamina);
        values.SetValue("Sleep", sleep);
        values.SetValue("Temperature", temperature);
        values.SetValue("Wetness", wetness);
        // The tree is written even when it is empty; entries without a positive amount are left
        // out.
        auto tree = std::make_shared<Entities::ValueTree>();
        for (const auto& [content, amount] : satiation)
            if (amount > 0.0f)
                tree->SetValue(std::to_string(content), amount);
        values.SetValue(SatiationKey, tree);
    }

    void VitalStatsComponent::OnEntityRemoved()
    {
        // The loop would otherwise go on sounding, as Update is what normally stops it.
        StopBreathing();
    }

    void VitalStatsComponent::Dispose()
    {
        // Unsubscribing here and clearing the pointer keeps the health component from calling a
        // disposed component, and makes a repeated Dispose skip the removal.
        StopBreathing();
        if (attackedHealth != nullptr)
            attackedHealth->AttackedBy.Remove(attackedToken);
        attackedHealth = nullptr;
    }

    void VitalStatsComponent::StopBreathing()
    {
        // UpdateStamina calls this in each update in which the player isn't audibly out of breath,
        // so it has to bear being repeated.
        breathing = false;
        if (breathingSound)
            breathingSound->Stop();
    }

    void VitalStatsComponent::Update(float dt)
    {
        // A dead player's values stay frozen where they were. A player without a health component
        // is treated as alive.
        HealthComponent* health = player->Health();
        if (health != nullptr && health->Health() <= 0.0f)
        {
            StopBreathing();
            return;
        }
        UpdateFood(dt);
        UpdateStamina(dt);
        UpdateSleep(dt);
        // Must stay ahead of UpdateWetness, whose drying speed depends on the surroundings'
        // temperature refreshed here.
        UpdateTemperature(dt);
        UpdateWetness(dt);
    }

    bool VitalStatsComponent::IsSwimming() const
    {
        BodyComponent* body = player->Body();
        // Wading doesn't count: a body 0.5 immersed is swimming with nothing beneath it, but not
        // while it stands on a block.
        return body != nullptr && body->ImmersionFactor() > 0.33f && !body->StandingOnValue().has_value();
    }

    bool VitalStatsComponent::IsHeadUnder() const
    {
        BodyComponent* body = player->Body();
        CreatureModelComponent* model = player->CreatureModel();
        if (body == nullptr || model == nullptr)
            return false;
        // Compares the depth of the fluid around the body with the height of the eyes above the
        // body's position. With eyes 1.6 up, a depth of 1.7 covers them and 1.5 doesn't.
        return body->ImmersionDepth() > model->EyePosition().Y - body->Position().Y;
    }

    void VitalStatsComponent::Message(const std::string& text, bool blinking, bool sound)
    {
        // Without a player GUI the message is dropped.
        if (PlayerGuiComponent* gui = player->PlayerGui())
            gui->DisplaySmallMessage(text, Engine::Color::White, blinking, sound);
    }

    void VitalStatsComponent::Strain()
    {
        if (CreatureSoundsComponent* sounds = player->Sounds())
            sounds->PlaySound4();
    }

    void VitalStatsComponent::FlashBar(int which, int count)
    {
        PlayerGuiComponent* gui = player->PlayerGui();
        // Zero selects the food bar and any other number the temperature bar; either may be
        // absent.
        ValueBarWidget* bar = gui == nullptr ? nullptr : which == 0 ? gui->FoodBar() : gui->TemperatureBar();
        if (bar != nullptr)
            bar->Flash(count);
    }

    void VitalStatsComponent::Injure(float amount, const std::string& cause)
    {
        // The null argument stands where an attacker would go, since hunger, cold, heat and
        // exhaustion have none.
        if (HealthComponent* health = player->Health())
            health->Injure(amount, nullptr, false, cause);
    }

    void VitalStatsComponent::UpdateFood(float dt)
    {
        BodyMotionComponent* motion = player->BodyMotion();
        // A missing order counts as standing still, so just the basic hunger applies.
        float walk = motion != nullptr && motion->WalkOrder() ? motion->WalkOrder()->Length() : 0.0f;
        float jump = motion != nullptr ? motion->JumpOrder() : 0.0f;
        if (AreHardshipsOn())
        {
            PlayerLevelComponent* level = player->PlayerLevel();
            float m = level != nullptr ? level->HungerFactor() : 1.0f;
            // At a hunger factor of 1, a full stomach lasts 2880 seconds at rest. Walking at order
            // length 1 doubles the drain to give 1440, and swimming at that order triples it to
            // give 960.
            food -= m * dt / 2880.0f;
            food -= m * dt * walk / (IsSwimming() || IsHeadUnder() ? 1440.0f : 2880.0f);
            // Not scaled by dt: a jump order is charged once in each update that sees it, 1/1200
            // of the bar for a full jump.
            food -= m * jump / 1200.0f;
            MinerComponent* miner = player->Miner();
            if (miner != nullptr && miner->DigTarget().has_value())
                food -= m * dt / 2880.0f;
            // The subtractions work on the raw field, so this clamps a result below zero before
            // the starvation test.
            Food(food);
            SleepComponent* sleepControl = player->SleepControl();
            // A sleeping player still gets hungrier but is neither injured by starvation nor
            // warned about it.
            if (sleepControl == nullptr || !sleepControl->IsSleeping())
            {
                if (food <= 0.0f)
                {
                    if (gameClock->PeriodicGameTimeEvent(50.0, 0.0))
                    {
                        Injure(0.05f, StarvedCause);
                        Message(StarvingText, true, false);
                        FlashBar(0, 10);
                    }
                }
                else
                {
                    // Ascending order with a break at the first match shows just the most serious
                    // message. Food falling from 0.26 to 0.24 skips 0.1, matches 0.25 and reports
                    // the second text.
                    static constexpr float thresholds[3] = {0.1f, 0.25f, 0.5f};
                    static constexpr bool sounds[3] = {true, true, false};
                    SicknessComponent* sickness = player->Sickness();
                    bool sick = sickness != nullptr && sickness->IsSick();
                    for (int i = 0; i < 3; ++i)
                        if (food < thresholds[i])
                        {
                            // Crossing a threshold is reported even to a sick player, while the
                            // periodic reminder is held back during sickness.
                            if (previousFood >= thresholds[i] ||
                                (gameClock->PeriodicGameTimeEvent(240.0, 13.0) && !sick))
                                Message(FoodTexts[i], true, sounds[i]);
                            break;
                        }
                }
            }
        }
        else
            food = 0.9f;
        // Runs with or without hardships. Each event takes 1/2400, so one smallest helping of 0.5
        // is forgotten after about 1200 events.
        if (gameClock->PeriodicGameTimeEvent(1.0, -0.01))
        {
            for (auto it = satiation.begin(); it != satiation.end();)
            {
                it->second -= 1.0f / 2400.0f;
                // Erasing returns the next iterator, so the loop must not advance again in this
                // branch.
                if (it->second <= 0.0f)
                    it = satiation.erase(it);
                else
                    ++it;
            }
        }
        // Has to follow the threshold tests, or no crossing would ever be seen.
        previousFood = food;
        if (PlayerGuiComponent* gui = player->PlayerGui(); gui != nullptr && gui->FoodBar() != nullptr)
            gui->FoodBar()->Value(food);
    }

    void VitalStatsComponent::UpdateStamina(float dt)
    {
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        // Stamina counts from game mode 2 upwards and needs the vital stats setting; this differs
        // from the hardship test used by the other steps.
        bool on = settings != nullptr && static_cast<int>(settings->GameMode) >= 2 && settings->VitalStatsEnabled();
        if (!on)
        {
            stamina = 1.0f;
            previousStamina = stamina;
            // Switching stamina off must also undo its side effects, the added density and the
            // breathing loop.
            SetBodyDensityShare(0.0f);
            StopBreathing();
            return;
        }
        BodyMotionComponent* motion = player->BodyMotion();
        float walk = motion != nullptr && motion->WalkOrder() ? motion->WalkOrder()->Length() : 0.0f;
        float jump = motion != nullptr ? motion->JumpOrder() : 0.0f;
        PlayerLevelComponent* level = player->PlayerLevel();
        // The floor of 0.75 keeps the exertion factor at or below 4/3, however low the speed
        // factor is. Sickness or flu then multiplies it by five, applied once even if both are
        // present.
        float k = 1.0f / std::max(level != nullptr ? level->SpeedFactor() : 1.0f, 0.75f);
        SicknessComponent* sickness = player->Sickness();
        FluComponent* flu = player->Flu();
        if ((sickness != nullptr && sickness->IsSick()) || (flu != nullptr && flu->HasFlu()))
            k *= 5.0f;
        bool inWater = IsSwimming() || IsHeadUnder();
        // Recovery and cost are summed before the clamp, so they cancel out even at full stamina.
        // With k at 1, rest on land regains 0.07 a second, and walking at order 1 costs 0.076, a
        // net loss of 0.006.
        stamina += 0.07f * dt;
        stamina -= 0.025f * jump * k;
        // In water the 0.07 is paid even without moving, so stamina never recovers there: with k
        // at 1 it loses 0.006 a second when still and 0.014 at order 1.
        if (inWater)
            stamina -= dt * (0.07f + 0.006f * k + 0.008f * walk);
        else
            stamina -= dt * (0.07f + 0.006f * k) * walk;
        Stamina(stamina);
        // Land and water have separate limits and texts, each announced on the way down; stamina
        // from 0.34 to 0.32 on land gives the message.
        if (!inWater && stamina < 0.33f && previousStamina >= 0.33f)
            Message(TiredText, true, false);
        if (inWater && stamina < 0.4f && previousStamina >= 0.4f)
            Message(SwimTiredText, true, true);
        if (stamina < 0.1f)
        {
            if (inWater)
            {
                if (gameClock->PeriodicGameTimeEvent(5.0, 0.0))
                {
                    Injure(0.05f, DrownedTiredCause);
                    Message(DrowningText, true, false);
                }
                // Comparing a random draw with dt makes the chance follow the frame length, so
                // these involuntary upward strokes come about equally often at different frame
                // rates.
                if (motion != nullptr && random.Float() < dt)
                    motion->JumpOrder(1.0f);
            }
            else if (gameClock->PeriodicGameTimeEvent(5.0, 0.0))
                Message(ExhaustedText, true, true);
        }
        previousStamina = stamina;

        // Breathing: louder as the player tires, silent under water.
        float b = MathHelpers::Saturate(2.0f * (0.5f - stamina));
        // The clock is wrapped in double precision before the cast, as a float would lose the
        // small steps between frames after a long run.
        auto realTime = static_cast<float>(std::fmod(Engine::Time::FrameStartTime, 1000.0));
        if (b > 0.0f && !IsHeadUnder())
        {
            breathing = true;
            if (breathingSound)
            {
                // The two offsets sample different stretches of the noise, so volume and pitch
                // don't waver in step.
                float n1 = SimplexNoise::Noise1(std::fmod(3.0f * realTime + 100.0f, 1000.0f));
                float n2 = SimplexNoise::Noise1(std::fmod(3.0f * realTime + 200.0f, 1000.0f));
                const PlayerData* data = player->PlayerData();
                // Pitch is in octaves, as the power of two below shows: player class 1 adds 0.2,
                // about 15 percent higher in frequency. Greater strain raises it too, from a base
                // of -0.15 towards 0.05.
                float pitch = (data != nullptr && data->PlayerClass() == 1 ? 0.2f : 0.0f) +
                              (-0.15f + 0.2f * b) * MathHelpers::Lerp(0.8f, 1.2f, n2);
                breathingSound->Volume(SettingsManager::SoundsVolume() * b * MathHelpers::Lerp(0.8f, 1.0f, n1));
                breathingSound->Pitch(std::pow(2.0f, pitch));
                // Volume and pitch change in every update, but the loop is started just when it
                // isn't running, which avoids restarting it each frame.
                if (breathingSound->State() != Engine::SoundState::Playing)
                    breathingSound->Play();
            }
        }
        else
            StopBreathing();

        // Gasping for air lightens the body now and then.
        float g = MathHelpers::Saturate(3.0f * (0.33f - stamina));
        // The noise switches 0.6 of extra density on and off, and a lower stamina widens the range
        // of noise values that switch it on: at 0.23 the limit is 0.3, at 0 it is 0.99.
        if (g > 0.0f && SimplexNoise::Noise1(realTime) < g)
            SetBodyDensityShare(0.6f);
        else
            SetBodyDensityShare(0.0f);
    }

    void VitalStatsComponent::UpdateSleep(float dt)
    {
        SleepComponent* sleepControl = player->SleepControl();
        bool asleep = sleepControl != nullptr && sleepControl->IsSleeping();
        if (AreHardshipsOn())
        {
            BodyComponent* body = player->Body();
            // Rest comes back once the sleep factor is exactly 1, at a rate that fills an empty
            // bar in 20 seconds.
            if (sleepControl != nullptr && sleepControl->SleepFactor() == 1.0f)
                Sleep(sleep + 0.05f * dt);
            else if ((body == nullptr || body->ImmersionFactor() <= 0.05f) &&
                     (!lastAttackedTime || gameClock->GameTime() - *lastAttackedTime > 10.0))
            {
                // From full to empty takes 1800 seconds. In water, or soon after an attack, this
                // whole branch is skipped, so the player gets no sleep warnings, new blackouts or
                // passing out then.
                Sleep(sleep - dt / 1800.0f);
                static constexpr float thresholds[4] = {0.075f, 0.2f, 0.33f, 0.5f};
                for (int i = 0; i < 4; ++i)
                    if (sleep < thresholds[i])
                    {
                        if (previousSleep >= thresholds[i] || gameClock->PeriodicGameTimeEvent(240.0, 9.0))
                        {
                            Message(SleepTexts[i], true, i < 2);
                            if (i < 2)
                                Strain();
                        }
                        break;
                    }
                if (sleep < 0.075f)
                {
                    // Grows from 0 at the threshold to 1 at no sleep. At 0.0375 it is 0.5, which
                    // gives a blackout chance of 0.125 a second.
                    float f = (0.075f - sleep) / 0.075f;
                    float duration = sleep < 0.0375f ? random.Float(3.0f, 6.0f) : random.Float(2.0f, 4.0f);
                    if (random.Float() < (0.05f + 0.15f * f) * dt)
                    {
                        // Taking the larger value keeps a new short blackout from cutting a longer
                        // one off.
                        sleepBlackoutTimer = std::max(sleepBlackoutTimer, duration);
                        Strain();
                    }
                }
                if (sleep <= 0.0f && sleepControl != nullptr && !asleep)
                {
                    sleepControl->StartSleep(false);
                    // The local flag is updated too, so the blackout overlay is already skipped in
                    // this update.
                    asleep = true;
                    Message(PassedOutText, true, true);
                    Strain();
                }
            }
        }
        else
            sleep = 0.9f;
        previousSleep = sleep;
        // Runs outside the hardship branch, so a blackout in progress still fades when hardships
        // are off or the branch is skipped.
        sleepBlackoutTimer -= dt;
        // The target is 1 while at least two seconds remain, then falls to 0 with the timer; one
        // second left gives 0.5. The factor closes on it at about twice the difference per second,
        // which softens both ends.
        sleepBlackoutFactor = MathHelpers::Saturate(
            sleepBlackoutFactor + 2.0f * dt * (MathHelpers::Saturate(0.5f * sleepBlackoutTimer) - sleepBlackoutFactor));
        ViewOverlaysComponent* overlays = player->Overlays();
        if (!asleep && overlays != nullptr)
        {
            overlays->RaiseDarkVignette(sleepBlackoutFactor);
            if (sleepBlackoutFactor > 0.01f)
            {
                overlays->CentreMessage(SleepBlackoutText);
                // The text appears when the view is nearly dark: nothing at 0.9, half at 0.95,
                // full at 1.
                overlays->CentreMessageFactor(MathHelpers::Saturate(10.0f * (sleepBlackoutFactor - 0.9f)));
            }
        }
    }

    void VitalStatsComponent::UpdateTemperature(float dt)
    {
        LayeredSlotsInventory* clothing = player->Clothing();
        // Wet clothes lose up to 95 percent of their insulation, reached at wetness 0.25. At
        // wetness 0.1 the factor is 1 - 0.95 * 0.4, or 0.62.
        float c = (clothing != nullptr ? clothing->Insulation() : 0.0f) *
                  (1.0f - 0.95f * MathHelpers::Saturate(4.0f * wetness));
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        // Modes below 3 are milder: insulation 0 becomes 1 and 2 becomes 4. With at least 1 here,
        // ColdText no longer asks a dry player for warmer clothes.
        if (settings == nullptr || static_cast<int>(settings->GameMode) < 3)
            c = 1.5f * c + 1.0f;
        int slot = clothing != nullptr ? clothing->LeastInsulatedSlot() : 3;
        BodyComponent* body = player->Body();
        // An offset taken from the object's address tends to spread the thermometer sampling of
        // several players over different frames.
        double offset = static_cast<double>(reinterpret_cast<std::uintptr_t>(this) % 1000) / 1000.0;
        if (body != nullptr && gameClock->PeriodicGameTimeEvent(1.0, offset))
        {
            // The body's own 12 degrees weigh its insulation against the surroundings.
            Engine::Vector3 p = body->Position();
            // The 0.1 lift puts a body standing exactly on a cell boundary firmly into the cell
            // above its floor. The results stay in fields and serve the updates between samples.
            ThermometerBehaviourSubsystem::Result felt = thermometer->CalculateTemperature(
                Terrain::ToCell(p.X), Terrain::ToCell(p.Y + 0.1f), Terrain::ToCell(p.Z), 12.0f, c);
            environmentTemperature = felt.Temperature;
            temperatureChangeRate = felt.Flux;
            surroundingsTemperature = felt.EnvironmentTemperature;
        }
        bool on = AreHardshipsOn();
        // Moves by a fraction held to 0..1, so a long frame can't overshoot the surroundings. From
        // 12 towards 2 with rate times dt at 0.01, the body cools to 11.9.
        if (on)
            Temperature(temperature +
                        MathHelpers::Saturate(temperatureChangeRate * dt) * (environmentTemperature - temperature));
        else
            temperature = 12.0f;
        if (on)
        {
            // At the very bottom the injury is 1 in every update, not on a periodic event as in
            // the band above it.
            if (temperature <= 0.0f)
                Injure(1.0f, FrozenCause);
            else if (temperature < 3.0f)
            {
                if (gameClock->PeriodicGameTimeEvent(10.0, 0.0))
                {
                    Injure(0.05f, FrozenCause);
                    Message(FreezingText, true, false);
                    FlashBar(1, 10);
                }
            }
            else if (temperature < 6.0f)
            {
                // Falling from 6.1 to 5.9 warns at once; staying in the band repeats the warning
                // on the slow event.
                if (previousTemperature >= 6.0f || gameClock->PeriodicGameTimeEvent(300.0, 17.0))
                {
                    Message(ColdText(false, wetness, c, slot), true, true);
                    FlashBar(1, 10);
                }
            }
            else if (temperature < 8.0f)
            {
                if (previousTemperature >= 8.0f || gameClock->PeriodicGameTimeEvent(300.0, 17.0))
                {
                    Message(ColdText(true, wetness, c, slot), false, false);
                    FlashBar(1, 10);
                }
            }
            // Separate from the chain of cold bands, and here heat injures; between 20 and 24 it
            // just warns and darkens the view.
            if (temperature >= 24.0f)
            {
                if (gameClock->PeriodicGameTimeEvent(10.0, 0.0))
                {
                    Message(OverheatingText, true, false);
                    Injure(0.05f, HeatCause);
                    FlashBar(1, 10);
                }
                if (gameClock->PeriodicGameTimeEvent(8.0, 0.0))
                {
                    // Six seconds against an event period of 8 lets the timer run out before the
                    // next one, so the view can begin to clear in between.
                    heatBlackoutTimer = std::max(heatBlackoutTimer, 6.0f);
                    Strain();
                }
            }
            else if (temperature > 20.0f && gameClock->PeriodicGameTimeEvent(10.0, 0.0))
            {
                Message(HotText, true, false);
                heatBlackoutTimer = std::max(heatBlackoutTimer, 3.0f);
                FlashBar(1, 10);
                Strain();
            }
        }
        previousTemperature = temperature;
        heatBlackoutTimer -= dt;
        // Same easing as the sleep blackout, but with its own timer, so either cause can darken
        // the view without disturbing the other.
        heatBlackoutFactor = MathHelpers::Saturate(
            heatBlackoutFactor + 2.0f * dt * (MathHelpers::Saturate(0.5f * heatBlackoutTimer) - heatBlackoutFactor));
        SleepComponent* sleepControl = player->SleepControl();
        bool asleep = sleepControl != nullptr && sleepControl->IsSleeping();
        if (ViewOverlaysComponent* overlays = player->Overlays())
        {
            // The cold overlay starts below 6 degrees, is half strength at 3 and full at 0. Unlike
            // the blackout, it is also raised during sleep.
            overlays->RaiseCreepingOverlay(MathHelpers::Saturate(1.0f - temperature / 6.0f));
            if (!asleep)
            {
                overlays->RaiseDarkVignette(heatBlackoutFactor);
                if (heatBlackoutFactor > 0.01f)
                {
                    overlays->CentreMessage(HeatBlackoutText);
                    overlays->CentreMessageFactor(MathHelpers::Saturate(10.0f * (heatBlackoutFactor - 0.9f)));
                }
            }
        }
        // Descending limits, so the first one exceeded gives the index: surroundings of 15 pass 14
        // and give 2, while 1 passes none and keeps 6. The icon names need an entry for each index
        // from 0 to 6.
        static constexpr float limits[6] = {22.0f, 18.0f, 14.0f, 10.0f, 6.0f, 2.0f};
        temperatureIcon = 6;
        for (int i = 0; i < 6; ++i)
            if (environmentTemperature > limits[i])
            {
                temperatureIcon = i;
                break;
            }
        // The bar's cells show the icon of the surroundings' warmth.
        if (PlayerGuiComponent* gui = player->PlayerGui(); gui != nullptr && gui->TemperatureBar() != nullptr)
        {
            std::shared_ptr<Subtexture> icon = TextureAtlas::GetSubtexture(TemperatureIconNames[temperatureIcon]);
            // The bar is touched only when the icon differs from the one it already shows.
            if (gui->TemperatureBar()->Subtexture() != icon)
                gui->TemperatureBar()->Subtexture(icon);
        }
    }

    void VitalStatsComponent::UpdateWetness(float dt)
    {
        BodyComponent* body = player->Body();
        if (body != nullptr)
        {
            float i = body->ImmersionFactor();
            // Wetness moves towards twice the immersion, and the clamp makes 0.5 enough for a full
            // soaking. At immersion 0.3 the target is 0.6, which also draws a wetter player down
            // to it. Other kinds of fluid don't wet.
            if (i > 0.2f && dynamic_cast<TintedFluidBlock*>(body->ImmersionFluidBlock()) != nullptr)
                Wetness(wetness + MathHelpers::Saturate(3.0f * dt) * (2.0f * i - wetness));
            Engine::Vector3 p = body->Position();
            int x = Terrain::ToCell(p.X), y = Terrain::ToCell(p.Y + 0.1f), z = Terrain::ToCell(p.Z);
            PrecipitationShaftInfo shaft = weather->GetPrecipitationShaftInfo(x, z);
            // Rain wets just at or above the shaft's limit height. At intensity 1 it adds 0.05 a
            // second, which outpaces even the fastest drying.
            if (y >= shaft.YLimit && shaft.Type == PrecipitationType::Rain)
                Wetness(wetness + 0.05f * shaft.Intensity * dt);
        }
        // Seconds needed to dry from fully wet. The comparisons are strict, so exactly 16 degrees
        // still gives 120.
        float period = environmentTemperature > 24.0f   ? 30.0f
                       : environmentTemperature > 16.0f ? 60.0f
                       : environmentTemperature > 8.0f  ? 120.0f
                                                        : 180.0f;
        Wetness(wetness - dt / period);
        if (AreHardshipsOn())
        {
            // The two wetting limits are noticed on the way up, dryness on the way down. A jump
            // from 0.1 to 0.9 crosses both but queues one message.
            bool crossed08 = wetness > 0.8f && previousWetness <= 0.8f;
            bool crossed02 = wetness > 0.2f && previousWetness <= 0.2f;
            bool dried = wetness == 0.0f && previousWetness > 0.0f;
            if (crossed08 || crossed02 || dried)
            {
                // The queued call can outlive the component, so it checks the same token as the
                // attack handler before touching any member.
                std::weak_ptr<bool> token = alive;
                float before = wetness;
                // The text is chosen from the wetness two seconds later. After crossing at 0.21, a
                // rise to 0.25 reports getting wet, and a fall to 0.15 reports nothing.
                Engine::Time::QueueTimeDelayedExecution(Engine::Time::FrameStartTime + 2.0,
                                                        [this, token, before]()
                                                        {
                                                            if (token.expired() || !*token.lock())
                                                                return;
                                                            if (wetness > 0.8f)
                                                                Message(SoakedText, true, true);
                                                            else if (wetness > 0.2f && wetness > before)
                                                                Message(GettingWetText, true, true);
                                                            else if (wetness == 0.0f)
                                                                Message(DriedText, true, true);
                                                        });
            }
        }
        previousWetness = wetness;
    }

    bool VitalStatsComponent::Eat(int value)
    {
        // The content number identifies the food for satiation, while nutrition and sickness
        // chance come from the whole value.
        int content = CellValue::Content(value);
        const BlockType* block = BlockRegistry::Block(content);
        float nutrition = block->GetNutritionalValue(value);
        float sicknessProbability = block->GetSicknessProbability(value);
        // Returning false means nothing was eaten and no state changed; here even no message is
        // shown.
        if (nutrition <= 0.0f)
            return false;
        SicknessComponent* sickness = player->Sickness();
        bool sick = sickness != nullptr && sickness->IsSick();
        // A sick player refuses only food that carries some sickness chance and may still eat the
        // rest.
        if (sick && sicknessProbability > 0.0f)
        {
            Message(SickRefusalText, true, true);
            return false;
        }
        if (food >= 0.98f)
        {
            Message(FullText, true, true);
            return false;
        }
        if (BodyComponent* body = player->Body();
            body != nullptr && Engine::ContentCache::IsRegistered(EatingSoundName))
            audio->PlayPositionedSound(EatingSoundName, 1.0f, random.Float(-0.2f, 0.2f), body->Position(), 2.0f, false);
        // Reduced before both uses below, so a sick player gains less food and may also build up
        // less satiation.
        if (sick)
            nutrition *= 0.75f;
        Food(food + nutrition);
        float& sated = satiation[content];
        // Small bites count as at least 0.5. Ignoring decay, the fifth bite of one food reaches
        // 2.5 and is "a lot", the sixth reaches 3 and is "far too much", and the eighth reaches 4
        // and brings sickness.
        sated += std::max(nutrition, 0.5f);
        // Tested from most to least important, so one reaction is given per meal. The sick flag
        // implies that the sickness component exists.
        if (sick)
            sickness->Vomit();
        else if (sicknessProbability >= 0.5f)
            Message(EatTexts[0], true, true);
        else if (sicknessProbability > 0.0f)
            Message(EatTexts[1], true, true);
        else if (sated > 2.5f)
            Message(EatTexts[2], true, true);
        else if (sated > 2.0f)
            Message(EatTexts[3], true, true);
        else if (food > 0.85f)
            Message(EatTexts[4], true, true);
        else
            Message(EatTexts[5], true, false);
        // Separate from the message above: food with a chance of 0.3 always tastes off but starts
        // sickness in roughly three meals out of ten.
        if ((sicknessProbability > 0.0f && random.Bool(sicknessProbability)) || sated > 3.5f)
            if (sickness != nullptr)
                sickness->StartSickness();
        // Counts completed meals; the refusals above have returned before this point.
        if (PlayerStatistics* statistics = player->GetPlayerStatistics())
            ++statistics->FoodEaten;
        return true;
    }
} // namespace Game
