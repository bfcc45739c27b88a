#pragma once

// A world of bodies on granite with one player exactly as the game ships it (the "Player" template:
// vital statistics, clothing, sleep, sickness, flu, level, overlays), standing at (0.5, 5, 0.5) under
// the open sky, with a record of its own; the templates of two shipped creatures ("Meadowbuck" and
// "Patchcow"); and two things that carry a text ("Labelled", "Blank"). The world has the
// temperatures besides every subsystem of a whole test world.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ShippedTemplates.h"

namespace GameTests
{
    class SurvivalWorldTest : public BodyWorldTest
    {
    protected:
        std::vector<std::string> Subsystems() const override { return CreatureWorldSubsystems(); }
        std::string MoreTemplates() const override
        {
            // Two things that carry a text: one with spaces and a comma in it, one empty.
            auto labelled = [](const char* name, int guid, const char* text)
            {
                return "<EntityTemplate Name=\"" + std::string(name) + "\" Guid=\"" + TemplateId(guid) + "\">" +
                       ComponentTemplate("Label", guid + 1, "Game::TextParameterComponent", 0,
                                         TemplateParameter("Text", "string", text)) +
                       "</EntityTemplate>";
            };
            return ShippedEntityTemplates({"Player", "Meadowbuck", "Patchcow"}) +
                   labelled("Labelled", 0x780, " two words, and a comma ") + labelled("Blank", 0x790, "");
        }

        void SetUp() override
        {
            BodyWorldTest::SetUp();
            settings = world->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings.get();
            settings->GameMode = Game::GameMode::Normal;
            auto entity = CreateEntity(*world, "Player");
            player = entity->FindComponent<Game::PlayerComponent>(true);
            record = std::make_shared<Game::PlayerData>(*world);
            record->PlayerIndex(1);
            player->PlayerData(record.get());
            player->Body()->Position(Engine::Vector3(0.5f, 5.0f, 0.5f));
            world->AddEntity(entity);
            entities.push_back(entity);
            vitals = player->VitalStats();
            clothing = player->Clothing();
            sleep = player->SleepControl();
            sickness = player->Sickness();
            flu = player->Flu();
            level = player->PlayerLevel();
            overlays = player->Overlays();
            health = player->Health();
        }

        void TearDown() override
        {
            BodyWorldTest::TearDown();
            record.reset();
        }

        // One frame of dt: the clock, then the update of the given components in their order.
        template <typename... Components> void Frame(float dt, Components*... components)
        {
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = dt;
            Engine::Time::FrameStartTime += dt;
            clock->FixedTimeStep(dt);
            clock->TimeSpeed(1.0f);
            clock->Update();
            (components->Update(dt), ...);
        }

        Game::PlayerStatistics& Statistics() { return *player->GetPlayerStatistics(); }

        Game::WorldSettings* settings = nullptr;
        Game::PlayerComponent* player = nullptr;
        std::shared_ptr<Game::PlayerData> record;
        Game::VitalStatsComponent* vitals = nullptr;
        Game::LayeredSlotsInventory* clothing = nullptr;
        Game::SleepComponent* sleep = nullptr;
        Game::SicknessComponent* sickness = nullptr;
        Game::FluComponent* flu = nullptr;
        Game::PlayerLevelComponent* level = nullptr;
        Game::ViewOverlaysComponent* overlays = nullptr;
        Game::HealthComponent* health = nullptr;
    };
} // namespace GameTests
