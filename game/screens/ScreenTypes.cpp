/*
 * Describes the screen classes to the engine's type registry, each under a textual name together
 * with its direct base class. The entries run from base to derived: Screen comes first, and
 * SettingsScreen precedes the settings screens that name it as their base. Every class that
 * ScreenManager::Initialize adds has an entry here, so a new screen needs a line in both places.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/serialization/TypeRegistration.h"
#include "game/screens/help/BlockCatalogScreen.h"
#include "game/screens/help/BlockDescriptionScreen.h"
#include "game/screens/help/CreatureDetailsScreen.h"
#include "game/screens/help/CreatureListScreen.h"
#include "game/screens/help/BlockRecipesScreen.h"
#include "game/screens/content/CloudBrowserScreen.h"
#include "game/screens/content/CommunityContentScreen.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/screens/settings/ControlsSettingsScreen.h"
#include "game/screens/settings/GraphicsSettingsScreen.h"
#include "game/screens/settings/InterfaceSettingsScreen.h"
#include "game/screens/settings/SettingsMenuScreen.h"
#include "game/screens/settings/SoundSettingsScreen.h"
#include "game/screens/settings/TerrainThreadSettingsScreen.h"
#include "game/screens/settings/ViewSettingsScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/help/HelpPageScreen.h"
#include "game/screens/content/InstalledContentScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/worlds/PlayerListScreen.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/screens/worlds/WorldLoadingScreen.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/screens/worlds/WorldPropertiesScreen.h"

namespace Game
{
    // Each statement builds one description and ends in Commit. The registered names are plain
    // strings, so renaming a class in the code does not change them.
    void RegisterScreenTypes()
    {
        using Engine::TypeRegistration;
        // The root of all entries below, and the one entry that makes no Factory call.
        // CanvasWidget is named as its base but is not registered by this function.
        TypeRegistration<Screen>("Game::Screen").Base<CanvasWidget>().Commit();
        // Screens are made once by the screen manager, never by a layout: no factory.
        TypeRegistration<LoadingScreen>("Game::LoadingScreen").Base<Screen>().Factory(nullptr).Commit();
        // The registered name is the qualified class name and is separate from the key used for
        // switching: this class is "Game::TitleMenuScreen" here but "TitleMenu" in ScreenManager.
        TypeRegistration<TitleMenuScreen>("Game::TitleMenuScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldListScreen>("Game::WorldListScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldCreationScreen>("Game::WorldCreationScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldLoadingScreen>("Game::WorldLoadingScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldOptionsScreen>("Game::WorldOptionsScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<WorldPropertiesScreen>("Game::WorldPropertiesScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<PlayerListScreen>("Game::PlayerListScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<PlayerEditScreen>("Game::PlayerEditScreen").Base<Screen>().Factory(nullptr).Commit();
        // The block and creature screens are registered as direct children of Screen, including
        // the detail screens whose switching names are declared by BlockCatalogScreen and
        // CreatureListScreen.
        TypeRegistration<BlockCatalogScreen>("Game::BlockCatalogScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<BlockRecipesScreen>("Game::BlockRecipesScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<BlockDescriptionScreen>("Game::BlockDescriptionScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<CreatureListScreen>("Game::CreatureListScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<CreatureDetailsScreen>("Game::CreatureDetailsScreen").Base<Screen>().Factory(nullptr).Commit();
        TypeRegistration<GameScreen>("Game::GameScreen").Base<Screen>().Factory(nullptr).Commit();
        // Shows why the two kinds of name must not be mixed up: this class is switched to as
        // "Help", which does not contain its class name.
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
        // A common base for the settings screens. It is registered for the sake of the hierarchy;
        // ScreenManager adds no screen of this class itself.
        TypeRegistration<SettingsScreen>("Game::SettingsScreen").Base<Screen>().Factory(nullptr).Commit();
        // From here on the base is SettingsScreen, so these classes reach Screen through one more
        // level. If a class changes its base in C++, its Base argument has to change with it.
        TypeRegistration<SettingsMenuScreen>("Game::SettingsMenuScreen").Base<SettingsScreen>().Factory(nullptr).Commit();
        TypeRegistration<GraphicsSettingsScreen>("Game::GraphicsSettingsScreen")
            .Base<SettingsScreen>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ControlsSettingsScreen>("Game::ControlsSettingsScreen")
            .Base<SettingsScreen>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<InterfaceSettingsScreen>("Game::InterfaceSettingsScreen")
            .Base<SettingsScreen>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ViewSettingsScreen>("Game::ViewSettingsScreen").Base<SettingsScreen>().Factory(nullptr).Commit();
        TypeRegistration<TerrainThreadSettingsScreen>("Game::TerrainThreadSettingsScreen")
            .Base<SettingsScreen>()
            .Factory(nullptr)
            .Commit();
        // The settings hub and the six screens it opens all share the SettingsScreen base; a
        // further settings screen belongs after that base's own entry, like these.
        TypeRegistration<SoundSettingsScreen>("Game::SoundSettingsScreen").Base<SettingsScreen>().Factory(nullptr).Commit();
    }
}
