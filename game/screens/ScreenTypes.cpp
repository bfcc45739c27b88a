#include "game/screens/ScreenTypes.h"

#include "engine/serialization/TypeRegistration.h"
#include "game/screens/CloudBrowserScreen.h"
#include "game/screens/CommunityContentScreen.h"
#include "game/screens/ContentMenuScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/HelpIndexScreen.h"
#include "game/screens/HelpPageScreen.h"
#include "game/screens/InstalledContentScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/WorldCreationScreen.h"
#include "game/screens/WorldListScreen.h"
#include "game/screens/WorldLoadingScreen.h"

namespace Game
{
    void RegisterScreenTypes()
    {
        using Engine::TypeRegistration;
        TypeRegistration<Screen>("Game::Screen").Base<CanvasWidget>().Commit();
        // Screens are made once by the screen manager, never by a layout: no factory.
        TypeRegistration<LoadingScreen>("Game::LoadingScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<TitleMenuScreen>("Game::TitleMenuScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldListScreen>("Game::WorldListScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldCreationScreen>("Game::WorldCreationScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldLoadingScreen>("Game::WorldLoadingScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<GameScreen>("Game::GameScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<HelpIndexScreen>("Game::HelpIndexScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<HelpPageScreen>("Game::HelpPageScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<CloudBrowserScreen>("Game::CloudBrowserScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<CommunityContentScreen>("Game::CommunityContentScreen")
            .Base<Screen>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ContentMenuScreen>("Game::ContentMenuScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<InstalledContentScreen>("Game::InstalledContentScreen")
            .Base<Screen>()
            .Factory(nullptr)
            .Commit();
    }
}
