#include "game/screens/GameScreen.h"

#include "game/screens/help/BlockCatalogScreen.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "entity/EntityContainer.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

#include <string>

namespace Game
{
    namespace
    {
        // The screens that the game is left for only for a while: each leads back into it, so the world
        // stays open behind them.
        bool LeadsBackIntoTheGame(const Screen* screen)
        {
            if (!screen)
                return false;
            std::string name = ScreenManager::GetScreenName(screen);
            for (const char* kept :
                 {ScreenManager::HelpScreenName, ScreenManager::HelpPageScreenName,
                  ScreenManager::BlockCatalogScreenName, ScreenManager::CreatureListScreenName,
                  ScreenManager::SettingsMenuScreenName, ScreenManager::GraphicsSettingsScreenName,
                  ScreenManager::ViewSettingsScreenName, ScreenManager::InterfaceSettingsScreenName,
                  ScreenManager::TerrainThreadSettingsScreenName, ScreenManager::SoundSettingsScreenName,
                  ScreenManager::ControlsSettingsScreenName, ScreenManager::PlayerListScreenName,
                  ScreenManager::PlayerEditScreenName, BlockCatalogScreen::BlockRecipesScreenName,
                  BlockCatalogScreen::BlockDescriptionScreenName})
                if (name == kept)
                    return true;
            return false;
        }
    } // namespace

    GameScreen::GameScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        IsDrawRequired(true);
        // Whatever screen is shown, a world still open is written before the application is put away.
        deactivatedToken = Engine::Window::Deactivated.Add([] { GameSession::SaveWorld(true, false); });
    }

    GameScreen::~GameScreen()
    {
        Engine::Window::Deactivated.Remove(deactivatedToken);
    }

    void GameScreen::Enter(const ScreenParameters& /*parameters*/)
    {
        if (Entities::EntityContainer* container = GameSession::Container())
            container->FindSubsystem<AudioSubsystem>(true)->Unmute();
        MusicPlayer::CurrentMix(0);
    }

    void GameScreen::Leave()
    {
        if (Entities::EntityContainer* container = GameSession::Container())
        {
            container->FindSubsystem<AudioSubsystem>(true)->Mute();
            GameSession::SaveWorld(true, true);
            // Leaving the game for any other screen leaves the world: it is released here, on the main
            // thread while the graphics device lives, and is not saved again. (At the midpoint of a
            // switch the current screen is already the one coming in.)
            if (!LeadsBackIntoTheGame(ScreenManager::CurrentScreen()))
                GameSession::CloseWorld();
        }
        SetCursorsVisible(true);
        MusicPlayer::CurrentMix(1);
    }

    void GameScreen::Update()
    {
        if (GameSession::Container())
        {
            double now = Engine::Time::RealTime();
            double period = GameSession::LastSaveFailed() ? FailedSaveRetryPeriod : AutosavePeriod;
            if (now - lastAutosaveTime > period)
            {
                lastAutosaveTime = now;
                GameSession::SaveWorld(false, true);
            }
            GameSession::UpdateWorld();
        }
        bool visible = !GameSession::Container() || DialogManager::HasDialogs(this) ||
                       DialogManager::HasDialogs(&RootWidget()) || ScreenManager::CurrentScreen() != this;
        SetCursorsVisible(visible);
        // Backing out of the game is the player's interface's: it opens the game menu.
    }

    void GameScreen::SetCursorsVisible(bool visible)
    {
        WidgetInputState& input = Input();
        input.IsMouseCursorVisible(visible);
        input.IsPadCursorVisible(visible);
        input.IsVrCursorVisible(visible);
    }

    void GameScreen::Draw(DrawContext& /*dc*/)
    {
        if (!ScreenManager::IsTransitioning() && SettingsManager::ResolutionMode() == 2)
            Engine::GraphicsDevice::Clear(ScreenManager::ClearColor, 1.0f, 0);
    }
} // namespace Game
