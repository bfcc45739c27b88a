#pragma once

// A world of bodies on granite with a player who uses its hands: a body, the player's hub, a model
// for the eyes, a miner and a player inventory of ten visible bar slots (the first active). It
// stands at (0.5, 5, 0.5) on the granite and looks from 1.6 above its feet.

#include <string>

#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace GameTests
{
    class MinerWorldTest : public BodyWorldTest
    {
    protected:
        // The player's template (entity "Digger"); a test adding its own calls this one too.
        std::string MoreTemplates() const override { return PlayerWithMinerTemplate("Digger", 0x430, 0x423); }

        void SetUp() override
        {
            BodyWorldTest::SetUp();
            body = &AddBody("Digger", Engine::Vector3(0.5f, 5.0f, 0.5f));
            Entities::Entity& entity = *body->Entity();
            hub = entity.FindComponent<Game::PlayerComponent>(true);
            hub->Body(body);
            model = entity.FindComponent<Game::CreatureModelComponent>(true);
            hub->CreatureModel(model);
            model->EyePosition(eye);
            miner = entity.FindComponent<Game::MinerComponent>(true);
            inventory = entity.FindComponent<Game::PlayerInventory>(true);
            inventory->VisibleSlotsCount(10);
            inventory->ActiveSlotIndex(0);
            settings = world->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings.get();
        }

        // One frame: the clock, then the miner's own update.
        void MinerFrame()
        {
            ++Engine::Time::FrameIndex;
            clock->FixedTimeStep(1.0f / 60.0f);
            clock->TimeSpeed(1.0f);
            clock->Update();
            miner->Update(1.0f / 60.0f);
        }

        const Engine::Vector3 eye{0.5f, 6.6f, 0.5f};
        Game::BodyComponent* body = nullptr;
        Game::PlayerComponent* hub = nullptr;
        Game::CreatureModelComponent* model = nullptr;
        Game::MinerComponent* miner = nullptr;
        Game::PlayerInventory* inventory = nullptr;
        Game::WorldSettings* settings = nullptr;
    };
} // namespace GameTests
