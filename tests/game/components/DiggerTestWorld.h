#pragma once

// A world of every subsystem with a digger in it: a body, the player's hub, a model for the eyes, a
// miner, the player's interface and input, and a player inventory of ten visible bar slots. The
// digger stands at (0.5, 5, 0.5) on the granite and looks from 1.6 above its feet.

#include <cstdio>
#include <string>

#include "engine/platform/Time.h"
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
    class DiggerWorldTest : public BodyWorldTest
    {
    protected:
        // The digger's template; a test adds its own templates through MoreDiggerTemplates.
        std::string MoreTemplates() const override
        {
            auto component = [](const char* name, int guid, const char* type, const std::string& parameters = "")
            {
                char id[40];
                std::snprintf(id, sizeof id, "00000000-0000-0000-0000-000000000%03x", guid);
                return std::string("<ComponentTemplate Name=\"") + name + "\" Guid=\"" + id +
                       "\"><Parameter Name=\"TypeName\" Value=\"" + type +
                       "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>" + parameters +
                       "</ComponentTemplate>";
            };
            // A whole creature with the player's hub, and the digger's own components beside it.
            std::string creature = CreatureTemplate("Digger", 0x430, "Game::PlayerComponent",
                                                    {{"Mass", "10"}, {"Density", "1"}});
            std::string digger = creature.substr(0, creature.rfind("</EntityTemplate>"));
            digger += component("Inventory", 0x423, "Game::PlayerInventory",
                                "<Parameter Name=\"Order\" Value=\"9\" Type=\"int\"/>"
                                "<Parameter Name=\"SlotsCount\" Value=\"16\" Type=\"int\"/>"
                                "<Parameter Name=\"ActiveSlotIndex\" Value=\"0\" Type=\"int\"/>"
                                "<ParameterSet Name=\"Slots\" Guid=\"00000000-0000-0000-0000-000000000424\"/>") +
                      component("Miner", 0x425, "Game::MinerComponent",
                                "<Parameter Name=\"Order\" Value=\"10\" Type=\"int\"/>"
                                "<Parameter Name=\"MeleePower\" Value=\"1\" Type=\"float\"/>"
                                "<Parameter Name=\"AutoInteractRate\" Value=\"0\" Type=\"float\"/>") +
                      component("Gui", 0x426, "Game::PlayerGuiComponent", "<Parameter Name=\"Order\" Value=\"11\" Type=\"int\"/>") +
                      component("Input", 0x427, "Game::PlayerInputComponent", "<Parameter Name=\"Order\" Value=\"12\" Type=\"int\"/>") +
                      "</EntityTemplate>";
            return digger + MoreDiggerTemplates();
        }

        virtual std::string MoreDiggerTemplates() const { return std::string(); }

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
