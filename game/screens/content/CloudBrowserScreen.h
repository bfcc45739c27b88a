#pragma once

#include "game/screens/Screen.h"

#include <memory>
#include <string>

namespace Game
{
    class ButtonWidget;
    class ExternalContentProvider;
    class LabelWidget;
    class ListItem;
    class ListPanelWidget;
    struct ExternalContentEntry;

    // Browses the folders of an external content provider and brings files from there into the game:
    // a tap selects an entry, a second tap on a folder opens it; the open button opens the selected
    // folder or downloads the selected file and imports it; the link button fetches a link to share
    // the selected file. The player can pick another provider, sign in and out, and go up a folder.
    // Every request runs under a progress dialog whose cancel button stops it; failures show a message.
    // Every visit starts at the root; the listing is reloaded whenever the path, the provider or the
    // sign-in changes.
    class CloudBrowserScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/CloudBrowserScreen";
        static constexpr const char* ItemLayoutName = "Screens/CloudBrowserItem";
        static constexpr const char* RootPath = "/";
        // At most this many entries of a folder are listed.
        static constexpr int MaxEntries = 1000;

        CloudBrowserScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        const std::string& Path() const { return path; }
        // An empty or null path is the root; backslashes become slashes.
        void SetPath(const std::string& value);
        ExternalContentProvider* Provider() const { return provider; }
        void ChooseProvider(ExternalContentProvider* value);

        ListPanelWidget& EntriesList() const { return *entriesList; }
        LabelWidget& PathLabel() const { return *pathLabel; }
        LabelWidget& ProviderLabel() const { return *providerLabel; }
        ButtonWidget& ProviderButton() const { return *providerButton; }
        ButtonWidget& LoginButton() const { return *loginButton; }
        ButtonWidget& UpButton() const { return *upButton; }
        ButtonWidget& OpenButton() const { return *openButton; }
        ButtonWidget& LinkButton() const { return *linkButton; }

        // The widget of one entry in the list.
        std::shared_ptr<WidgetBase> CreateItemWidget(const ListItem& item);
        // The folder that holds the path ("/" for the root and its children).
        static std::string ParentPath(const std::string& path);

    private:
        void Reload();
        void Download(const ExternalContentEntry& entry);
        void OnItemClicked(const ListItem& item);

        LabelWidget* pathLabel;
        ListPanelWidget* entriesList;
        LabelWidget* providerLabel;
        ButtonWidget* providerButton;
        ButtonWidget* loginButton;
        ButtonWidget* upButton;
        ButtonWidget* openButton;
        ButtonWidget* linkButton;
        std::string path = RootPath;
        ExternalContentProvider* provider;
        bool needsReload = false;
        // Answers of a listing that a later reload replaced are dropped.
        std::uint64_t listing = 0;
        // Lets callbacks that arrive after the screen is gone do nothing.
        std::shared_ptr<CloudBrowserScreen*> self;
    };
} // namespace Game
