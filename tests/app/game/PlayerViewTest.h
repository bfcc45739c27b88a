#pragma once

// The application over a world that holds one player entity, made from a test's template named
// "TestPlayer" (a whole creature with the player's components), whose view is the world's first
// game view, looking along -Z from a frozen camera over a floor of stone at height 64.

#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/online/ValueConversionHelper.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FrozenCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/app/InputTestApp.h"
#include "tests/game/support/SharedTemplates.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GameTests
{
    class PlayerViewTest : public Tests::InputAppTest
    {
    protected:
        // Builds the world with the templates, adds the player entity and its record (reading the
        // devices), binds the interface and lays the floor; the world's settings may be changed by
        // prepare before the entity is made.
        void SetUpPlayer(const std::string& templates, Game::WidgetInputDevices devices,
                         const std::function<void(Entities::EntityContainer&)>& prepare = nullptr)
        {
            setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
            savedUpdateSwitch = Game::SettingsManager::TerrainUpdateSwitch();
            Game::SettingsManager::TerrainUpdateSwitch(false);
            InitializeBlocks();
            // The layouts name their texts: the table and its lookup, as the game sets them at start-up.
            Game::TextTable::Load();
            Game::ValueConversionHelper::SetTextLookup([](std::string_view key) { return Game::TextTable::Get(key); });
            world = BuildWorld(AllWorldSubsystems(), "data:Worlds/Input", templates);
            if (prepare)
                prepare(*world);
            auto entity = Entities::EntityContainer::CreateEntity(*world, EntityValues(*world, "TestPlayer"));
            world->AddEntity(entity);
            playerComponent = entity->FindComponent<Game::PlayerComponent>(true);
            gui = entity->FindComponent<Game::PlayerGuiComponent>(true);
            input = entity->FindComponent<Game::PlayerInputComponent>(true);
            clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
            clock->FixedTimeStep(1.0f / 60.0f);

            player = std::make_shared<Game::PlayerData>();
            player->PlayerComponent(playerComponent);
            player->InputDevices(static_cast<int>(devices));
            // The record has no life cycle here: it is put straight into play, where it reads input.
            player->StateMachine().AddState(Game::PlayerData::PlayingState);
            player->StateMachine().TransitionTo(Game::PlayerData::PlayingState);
            playerComponent->PlayerData(player.get());
            world->FindSubsystem<Game::PlayerRegistrySubsystem>(true)->AddPlayer(player);
            view = world->FindSubsystem<Game::GameViewsSubsystem>(true)->GameViews().at(0).get();
            gui->BindWidgets(*view->GuiWidget());
            // The one-time hints come on a clock of their own: none in these tests.
            gui->FirstHintShown(true);
            gui->SecondHintShown(true);
            PlaceView(*view, DrawableSize());
            // The frozen camera takes the view of the camera before it as it is activated.
            auto* camera = view->FindCamera<Game::FrozenCamera>(true);
            view->ActiveCamera(camera);
            camera->SetupView(eye, Engine::Vector3(0, 0, -1), Engine::Vector3(0, 1, 0));

            // The player stands on a floor of stone at height 64 under the camera.
            Game::Terrain& terrain = *world->FindSubsystem<Game::TerrainSubsystem>(true)->Terrain();
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                    terrain.AllocateChunk(cx, cz)->State = 9;
            for (int x = -16; x < 32; ++x)
                for (int z = -16; z < 32; ++z)
                    for (int y = 60; y <= 64; ++y)
                        terrain.WriteCellUnchecked(x, y, z, 3);
            body = playerComponent->Body();
            body->Position(Engine::Vector3(8.5f, 65.0f, 8.5f));
        }

        void TearDown() override
        {
            // A set-up that failed may leave no world.
            if (world)
                world->Dispose();
            world.reset();
            Game::SettingsManager::TerrainUpdateSwitch(savedUpdateSwitch);
            unsetenv("XDG_DATA_HOME");
            InputAppTest::TearDown();
        }

        // The game clock, then the player's components in their update order with the step of a
        // 60 Hz frame; after is called with each right after its update.
        void UpdateClockAndPlayer(const std::function<void(Game::Updatable*)>& after = nullptr)
        {
            // The clock keeps a fixed step for one update only.
            clock->FixedTimeStep(1.0f / 60.0f);
            clock->Update();
            std::vector<Game::Updatable*> updatables;
            for (Game::Updatable* updatable : playerComponent->Entity()->FindComponents<Game::Updatable>())
                updatables.push_back(updatable);
            std::stable_sort(updatables.begin(), updatables.end(),
                             [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
            for (Game::Updatable* updatable : updatables)
            {
                updatable->Update(1.0f / 60.0f);
                if (after)
                    after(updatable);
            }
        }

        // Frames until the panel's fade ends (it takes a sixth of a second), at most twenty seconds: a
        // frame of the largest window takes the software renderer more than a second on a loaded
        // machine.
        void FinishTransition(const std::function<void()>& frame)
        {
            double start = Engine::Time::RealTime();
            while (gui->Transition() && Engine::Time::RealTime() - start < 20.0)
            {
                SDL_Delay(10);
                frame();
            }
            EXPECT_FALSE(gui->Transition());
        }

        Tests::TempFolder userData;
        bool savedUpdateSwitch = true;
        std::unique_ptr<Entities::EntityContainer> world;
        std::shared_ptr<Game::PlayerData> player;
        Game::PlayerComponent* playerComponent = nullptr;
        Game::PlayerGuiComponent* gui = nullptr;
        Game::PlayerInputComponent* input = nullptr;
        Game::GameClockSubsystem* clock = nullptr;
        Game::GameViewWidget* view = nullptr;
        Game::BodyComponent* body = nullptr;
        const Engine::Vector3 eye{8.5f, 70.0f, 8.5f};
    };
} // namespace GameTests
