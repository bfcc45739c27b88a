/*
 * Leads the player from one menu to the content browsers, the link download dialog and the
 * installed content list. The constructor looks up the buttons in the layout once; Update then
 * sets their enabled state and reads their clicks, in that order. A target screen is looked up
 * both for the button's state and again at the moment of the switch, so the two checks do not
 * depend on each other.
 */
#include "game/screens/content/ContentMenuScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/content/DownloadContentDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        // Asks for the base type Screen, because only the presence of the name matters here, not
        // the class behind it.
        bool IsRegistered(const char* name)
        {
            return ScreenManager::FindScreen<Screen>(name) != nullptr;
        }

        // Switching to a screen that is not in the game would leave no screen at all: such a
        // request is refused and written to the log instead.
        void SwitchIfRegistered(const char* name)
        {
            if (IsRegistered(name))
                ScreenManager::SwitchScreen(name);
            else
                Engine::Log::Warning(std::string("The screen \"") + name + "\" is not in the game.");
        }
    } // namespace

    ContentMenuScreen::ContentMenuScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        cloudButton = FindChild<ButtonWidget>(Children(), "CloudButton");
        communityButton = FindChild<ButtonWidget>(Children(), "CommunityButton");
        linkDownloadButton = FindChild<ButtonWidget>(Children(), "LinkDownloadButton");
        installedContentButton = FindChild<ButtonWidget>(Children(), "InstalledContentButton");
    }

    void ContentMenuScreen::Update()
    {
        cloudButton->IsEnabled(IsRegistered(ScreenManager::CloudBrowserScreenName));
        // The setting is read on every update, so a change of it shows without entering the menu
        // again. Mode 0 disables the button even when the screen is registered.
        communityButton->IsEnabled(SettingsManager::CommunityContentMode() != 0 &&
                                   IsRegistered(ScreenManager::CommunityContentScreenName));
        linkDownloadButton->IsEnabled(true);
        installedContentButton->IsEnabled(IsRegistered(ScreenManager::InstalledContentScreenName));

        if (cloudButton->IsClicked())
            SwitchIfRegistered(ScreenManager::CloudBrowserScreenName);
        if (communityButton->IsClicked())
            SwitchIfRegistered(ScreenManager::CommunityContentScreenName);
        // The download is a dialog over this screen rather than a screen of its own, so it needs
        // no registration check.
        if (linkDownloadButton->IsClicked())
            DialogManager::ShowDialog(nullptr, std::make_shared<DownloadContentDialog>());
        if (installedContentButton->IsClicked())
            SwitchIfRegistered(ScreenManager::InstalledContentScreenName);
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
    }
} // namespace Game
