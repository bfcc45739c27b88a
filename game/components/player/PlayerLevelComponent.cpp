/*
 * Turns the player's level, class, health, clothing and the game mode into factors for strength,
 * resilience, speed and hunger, and raises the level with experience. Load finds the subsystems
 * and the player and has to run before Update. Each frame Update may add a point of experience,
 * then recalculates the four factors and refreshes the level label and the best level reached.
 * Every calculation takes a fresh Condition and multiplies its terms; given an Explanation, it
 * also lists them, so the listed terms come from the same code as the factor.
 */
#include "game/components/player/PlayerLevelComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // Indexed by class: 1 picks the second text, and the callers map any other class to the
        // first.
        constexpr const char* ClassTexts[2] = {"Walker", "Climber"};
        // The order must match the numeric values of the game mode, since the mode is used as the
        // index.
        constexpr const char* ModeTexts[6] = {"Creative", "Gentle", "Normal", "Hard", "Harsh", "Checkpoint"};

        // The factors are worked out every frame without an explanation: a term's text is made only
        // when one is asked for.
        void Term(PlayerLevelComponent::Explanation* explanation, float& factor, const char* text, float term)
        {
            factor *= term;
            if (explanation != nullptr)
                explanation->emplace_back(text, term);
        }

        // Takes a callable instead of a text, so that strings put together from numbers cost
        // nothing in the calls Update makes each frame with a null explanation.
        template <typename MakeText>
        void TextTerm(PlayerLevelComponent::Explanation* explanation, float& factor, MakeText makeText, float term)
        {
            factor *= term;
            if (explanation != nullptr)
                explanation->emplace_back(makeText(), term);
        }

        std::string WholeLevelText(float level)
        {
            // Rounds down, so level 3.9 still reads as 3 and the text agrees with the whole level
            // that Update compares.
            return TextTable::Get(PlayerLevelComponent::LevelTextName) + " " +
                   std::to_string(static_cast<int>(std::floor(level)));
        }
    } // namespace

    // A snapshot of everything the factors depend on. The defaults hold wherever a source is
    // absent: level 1, full stamina, healthy, and mode 2.
    struct PlayerLevelComponent::Condition
    {
        float Level = 1.0f;
        // Whole levels above the first, from 0 to 20; the terms for level scale with this and not
        // with the fractional level.
        float Gained = 0.0f;
        int Class = 0;
        float Stamina = 1.0f;
        bool Sick = false;
        bool Vomiting = false;
        bool Flu = false;
        bool Coughing = false;
        int Mode = 2;
    };

    // The stamina, sickness, vomiting, flu and coughing terms that the strength and the speed share.
    void PlayerLevelComponent::ConditionTerms(Explanation* explanation, float& f, const Condition& c)
    {
        // The first part falls steeply below a quarter of stamina, the second gently over the
        // whole range. Stamina 1 gives 1, 0.25 gives 0.925, 0.1 gives 0.7 * 0.91, about 0.64, and
        // 0 gives 0.45, so exhaustion alone never stops the player.
        float stamina = MathHelpers::Lerp(0.5f, 1.0f, MathHelpers::Saturate(4.0f * c.Stamina)) *
                        MathHelpers::Lerp(0.9f, 1.0f, MathHelpers::Saturate(c.Stamina));
        TextTerm(
            explanation, f,
            [&] { return "Stamina " + std::to_string(static_cast<int>(std::lround(100.0f * c.Stamina))) + "%"; },
            stamina);
        Term(explanation, f, c.Sick ? "Sick" : "Not sick", c.Sick ? 0.75f : 1.0f);
        // A zero here, or for coughing below, makes the whole product zero whatever the other
        // terms are: strength and speed are gone while the fit lasts.
        Term(explanation, f, c.Vomiting ? "Vomiting" : "Not vomiting", c.Vomiting ? 0.0f : 1.0f);
        Term(explanation, f, c.Flu ? "Flu" : "No flu", c.Flu ? 0.75f : 1.0f);
        Term(explanation, f, c.Coughing ? "Coughing" : "Not coughing", c.Coughing ? 0.0f : 1.0f);
    }

    PlayerLevelComponent::Condition PlayerLevelComponent::ReadCondition() const
    {
        Condition c;
        if (const Game::PlayerData* data = player->PlayerData())
        {
            c.Level = data->Level();
            c.Class = data->PlayerClass();
        }
        // Level 3.7 gives 2, and level 21 or more gives 20. The cap bounds the bonuses and keeps
        // the hunger term, 1 - 0.01 * Gained, from falling below 0.8.
        c.Gained = std::floor(std::clamp(c.Level, 1.0f, 21.0f) - 1.0f);
        if (VitalStatsComponent* stats = player->VitalStats())
            c.Stamina = stats->Stamina();
        if (SicknessComponent* sickness = player->Sickness())
        {
            c.Sick = sickness->IsSick();
            c.Vomiting = sickness->IsVomiting();
        }
        if (FluComponent* flu = player->Flu())
        {
            c.Flu = flu->HasFlu();
            c.Coughing = flu->IsCoughing();
        }
        if (const WorldSettings* settings = worldInfo->WorldSettings.get())
            c.Mode = static_cast<int>(settings->GameMode);
        return c;
    }

    void PlayerLevelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        // Neutral values until the first Update works out the real ones.
        strengthFactor = 1.0f;
        speedFactor = 1.0f;
        hungerFactor = 1.0f;
        resilienceFactor = 1.0f;
    }

    // Adds the points one at a time, because the size of a step depends on the level reached so
    // far. A count of zero or less leaves the level alone, but the sound is still played if asked
    // for, once per call and also without player data.
    void PlayerLevelComponent::AddExperience(int count, bool playSound)
    {
        Game::PlayerData* data = player ? player->PlayerData() : nullptr;
        if (playSound && audio != nullptr)
            audio->PlaySound(ExperienceSoundName, 0.2f, random.Float(-0.1f, 0.4f), 0.0f, 0.0f);
        if (!data)
            return;
        for (int i = 0; i < count; ++i)
        {
            float level = data->Level();
            // Each whole level makes a point worth 1.08 times less. At level 1 a point adds 0.011,
            // so about 91 points reach level 2; at level 10 the divisor is 1.08^9, about 2, and a
            // level takes about 182.
            float increment = 0.011f / std::pow(1.08f, std::floor(level - 1.0f));
            // Compared before the new level is stored: from 2.995 a point adds about 0.0102, the
            // whole part goes from 2 to 3, and one fanfare is queued.
            if (std::floor(level + increment) > std::floor(level))
                QueueFanfare();
            data->Level(level + increment);
        }
    }

    // Queues a message and six notes, counted from the start of the frame. The callbacks run
    // later, so they carry copies of what they need and test the token before they use a pointer.
    void PlayerLevelComponent::QueueFanfare()
    {
        ++fanfaresQueued;
        double t = Engine::Time::FrameStartTime;
        PlayerComponent* owner = player;
        AudioSubsystem* sounds = audio;
        // The player or the world may be gone when the notes come: each note finds the component
        // through a weak flag of the player's GUI's life instead of keeping pointers alive.
        std::weak_ptr<bool> token = alive;
        Engine::Time::QueueTimeDelayedExecution(t + 0.5,
                                                [owner, token]()
                                                {
                                                    if (token.expired() || !*token.lock())
                                                        return;
                                                    if (PlayerGuiComponent* gui = owner->PlayerGui())
                                                        gui->DisplaySmallMessage(LevelUpText, Engine::Color::White,
                                                                                 true, false);
                                                });
        // Added to the common delay of 0.5 s, these play the notes at 0.5, 0.65, 0.8, 0.95, 1.25
        // and 1.4 s. Offsets and pitches are paired by index, so both tables and the loop must
        // keep the same length.
        static constexpr float offsets[6] = {0.0f, 0.15f, 0.3f, 0.45f, 0.75f, 0.9f};
        static constexpr float pitches[6] = {-0.2f,         -1.0f / 30.0f, 2.0f / 15.0f,
                                             23.0f / 60.0f, -1.0f / 30.0f, 23.0f / 60.0f};
        for (int i = 0; i < 6; ++i)
        {
            float pitch = pitches[i];
            Engine::Time::QueueTimeDelayedExecution(t + 0.5 + static_cast<double>(offsets[i]),
                                                    [sounds, token, pitch]()
                                                    {
                                                        if (token.expired() || !*token.lock())
                                                            return;
                                                        sounds->PlaySound(ExperienceSoundName, 1.0f, pitch, 0.0f, 0.0f);
                                                    });
        }
    }

    void PlayerLevelComponent::Update(float)
    {
        // Silent experience for time played. It comes before the factors, so a level gained here
        // already counts in this frame.
        if (gameClock->PeriodicGameTimeEvent(180.0, 179.0))
            AddExperience(1, false);
        strengthFactor = CalculateStrengthFactor(nullptr);
        speedFactor = CalculateSpeedFactor(nullptr);
        hungerFactor = CalculateHungerFactor(nullptr);
        resilienceFactor = CalculateResilienceFactor(nullptr);
        float level = player->PlayerData() != nullptr ? player->PlayerData()->Level() : 1.0f;
        float whole = std::floor(level);
        // The label is rewritten only when the whole level changes, or the first time.
        if (!lastShownLevel || *lastShownLevel != whole)
        {
            PlayerGuiComponent* gui = player->PlayerGui();
            if (gui != nullptr && gui->StatLabel() != nullptr)
            {
                gui->StatLabel()->Text(WholeLevelText(level));
                // Remembered only after the label has been written, so that a GUI or label that
                // does not exist yet is tried again next frame.
                lastShownLevel = whole;
            }
        }
        if (PlayerStatistics* statistics = player->GetPlayerStatistics())
            statistics->HighestLevel = std::max(statistics->HighestLevel, level);
    }

    // Example: class 1 at level 5.3, healthy with full stamina, in mode 1 gives 0.8 * 1.2 * 1.25 =
    // 1.2.
    float PlayerLevelComponent::CalculateStrengthFactor(Explanation* explanation) const
    {
        Condition c = ReadCondition();
        float f = 1.0f;
        Term(explanation, f, ClassTexts[c.Class == 1 ? 1 : 0], c.Class == 1 ? 0.8f : 1.0f);
        TextTerm(
            explanation, f, [&] { return WholeLevelText(c.Level); }, 1.0f + 0.05f * c.Gained);
        ConditionTerms(explanation, f, c);
        // The clamp protects only the index of the text; an unknown mode gets the factor 1.
        TextTerm(
            explanation, f, [&] { return std::string(ModeTexts[std::clamp(c.Mode, 0, 5)]) + " mode"; },
            c.Mode == 1 ? 1.25f : 1.0f);
        return f;
    }

    // Uses sickness and flu but not stamina, vomiting or coughing, so it lists its own terms
    // instead of calling ConditionTerms. Class 0 at level 11, sick, in mode 2: 1.5 * 0.75 * 1.25,
    // about 1.41.
    float PlayerLevelComponent::CalculateResilienceFactor(Explanation* explanation) const
    {
        Condition c = ReadCondition();
        float f = 1.0f;
        Term(explanation, f, ClassTexts[c.Class == 1 ? 1 : 0], c.Class == 1 ? 0.8f : 1.0f);
        TextTerm(
            explanation, f, [&] { return WholeLevelText(c.Level); }, 1.0f + 0.05f * c.Gained);
        Term(explanation, f, c.Sick ? "Sick" : "Not sick", c.Sick ? 0.75f : 1.0f);
        Term(explanation, f, c.Flu ? "Flu" : "No flu", c.Flu ? 0.75f : 1.0f);
        // Mode 0 makes the product infinite. That works because every other term is above zero; a
        // zero term, such as the one for vomiting, would turn it into NaN.
        float mode = c.Mode == 1   ? 1.5f
                     : c.Mode == 2 ? 1.25f
                     : c.Mode == 0 ? std::numeric_limits<float>::infinity()
                                   : 1.0f;
        TextTerm(
            explanation, f, [&] { return std::string(ModeTexts[std::clamp(c.Mode, 0, 5)]) + " mode"; }, mode);
        return f;
    }

    // The only factor in which clothing counts, and the only one without a term for the game mode.
    // Level adds 2% per whole level gained, at most 40%.
    float PlayerLevelComponent::CalculateSpeedFactor(Explanation* explanation) const
    {
        Condition c = ReadCondition();
        float f = 1.0f;
        Term(explanation, f, ClassTexts[c.Class == 1 ? 1 : 0], c.Class == 1 ? 1.03f : 1.0f);
        TextTerm(
            explanation, f, [&] { return WholeLevelText(c.Level); }, 1.0f + 0.02f * c.Gained);
        // Every item in every slot multiplies the factor, so several layers that slow the player
        // add up: two items of 0.9 give 0.81.
        if (LayeredSlotsInventory* clothing = player->Clothing())
            for (int slot = 0; slot < LayeredSlotsInventory::SlotCount; ++slot)
                for (int value : clothing->GetWornItems(slot))
                    ApplyWornItemFactor(value, f, explanation);
        ConditionTerms(explanation, f, c);
        return f;
    }

    // Lower is better for the player here, so level and class 1 reduce it. Class 1 at level 11 in
    // mode 2 gives 0.7 * 0.9 * 0.75, about 0.47, and mode 0 gives 0.
    float PlayerLevelComponent::CalculateHungerFactor(Explanation* explanation) const
    {
        Condition c = ReadCondition();
        float f = 1.0f;
        Term(explanation, f, ClassTexts[c.Class == 1 ? 1 : 0], c.Class == 1 ? 0.7f : 1.0f);
        TextTerm(
            explanation, f, [&] { return WholeLevelText(c.Level); }, 1.0f - 0.01f * c.Gained);
        float mode = c.Mode == 1 ? 0.66f : c.Mode == 2 ? 0.75f : c.Mode == 0 ? 0.0f : 1.0f;
        TextTerm(
            explanation, f, [&] { return std::string(ModeTexts[std::clamp(c.Mode, 0, 5)]) + " mode"; }, mode);
        return f;
    }

    // Finds the clothing record through the data part of the cell value. A value without a record
    // changes nothing.
    void PlayerLevelComponent::ApplyWornItemFactor(int value, float& factor, Explanation* explanation)
    {
        const BodyTextureRecord* record =
            BodyTextureItemBlock::GetRecord(BodyTextureItemBlock::GetIndex(CellValue::Data(value)));
        if (record == nullptr)
            return;
        // A neutral item is left out of the explanation, whereas the other terms are listed even
        // when they are 1.
        float movement = record->MovementFactor();
        if (movement == 1.0f)
            return;
        factor *= movement;
        if (explanation != nullptr)
            explanation->emplace_back(record->DisplayName, movement);
    }
} // namespace Game
