#pragma once

#include "game/screens/Screen.h"

namespace Game
{
    class ButtonWidget;

    // The small menu of extra content: the cloud storage browser, the community content browser,
    // the download of content from a link and the list of installed content. Back goes to the title
    // screen, whatever screen led here. A browser whose screen is not in the game is shown disabled,
    // and the community browser also while the community content mode setting is 0.
    class ContentMenuScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/ContentMenuScreen";

        ContentMenuScreen();

        ButtonWidget& CloudButton() const { return *cloudButton; }
        ButtonWidget& CommunityButton() const { return *communityButton; }
        ButtonWidget& LinkDownloadButton() const { return *linkDownloadButton; }
        ButtonWidget& InstalledContentButton() const { return *installedContentButton; }

        void Update() override;

    private:
        ButtonWidget* cloudButton;
        ButtonWidget* communityButton;
        ButtonWidget* linkDownloadButton;
        ButtonWidget* installedContentButton;
    };
} // namespace Game
