/*
 * Lets the player walk through the folders of an online content provider, import files from it and
 * make links to them. Navigation only changes the path and sets needsReload; the next Update
 * starts the listing, whose callback fills the list. Requests finish later, so callbacks that
 * touch the screen hold a weak pointer to self and check it first, while the others hold just
 * their progress dialog. A listing also carries a number, which lets an outdated answer be
 * dropped. Update derives the buttons' state from the selection and the login before it handles
 * clicks.
 */
#include "game/screens/content/CloudBrowserScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/TextFormat.h"
#include "game/common/DataSizeFormat.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/content/ExternalContentProviderDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/online/ExternalContentProvider.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"

#include <algorithm>
#include <ctime>
#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        using EntryPointer = std::shared_ptr<ExternalContentEntry>;

        // Entries keep their type as a plain integer, so the folder value is converted once here
        // for the comparisons below.
        constexpr auto Folder = static_cast<std::int32_t>(ExternalContentType::Directory);

        // The common error dialog; a null error is a request the player gave up, which needs no word.
        void ShowError(const std::exception_ptr& error)
        {
            if (!error)
                return;
            DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(TextTable::Get("CloudBrowser.Error"),
                                                                               ExternalContentManager::ErrorText(error),
                                                                               TextTable::Get("Common.Ok"),
                                                                               std::string(), nullptr));
        }

        bool IsImportable(std::int32_t type)
        {
            return ExternalContentManager::IsTransferable(static_cast<ExternalContentType>(type));
        }

        // Judges by the file's extension alone and does not look at the type the provider reported
        // for the entry.
        std::int32_t TypeOfName(const std::string& path)
        {
            return static_cast<std::int32_t>(
                ExternalContentManager::ContentTypeFromExtension(Engine::FileStorage::GetExtension(path)));
        }

        // "/maps/island.dat" gives "island.dat". A path without a slash is returned whole, and one
        // that ends in a slash gives an empty name.
        std::string FileNameOfPath(const std::string& path)
        {
            std::size_t slash = path.find_last_of('/');
            return slash == std::string::npos ? path : path.substr(slash + 1);
        }

        // Turns ticks into whole seconds since the Unix epoch and shows them in UTC, not in the
        // player's own time zone. A time 90 s after the epoch reads "1970-01-01 00:01", as the
        // seconds are not shown.
        std::string TimeText(Engine::DateTime time)
        {
            std::time_t seconds = static_cast<std::time_t>((time.Ticks() - Engine::DateTime::UnixEpochTicks) /
                                                           Engine::DateTime::TicksPerSecond);
            std::tm utc{};
            gmtime_r(&seconds, &utc);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
            return text;
        }

        // Gives null both for an item of another kind and for one that holds an empty pointer, so
        // a caller that gets a result may dereference it twice without a further check.
        const EntryPointer* EntryOf(const ListItem& item)
        {
            const auto* entry = item.As<EntryPointer>();
            return entry && *entry ? entry : nullptr;
        }
    } // namespace

    // Starts with the default provider; Enter may replace it with the one kept in the settings.
    // The shared cell in self belongs to the screen, and callbacks hold it weakly to learn whether
    // the screen still exists. The layout is loaded before the widgets are looked up in it, and
    // nothing is requested from the provider yet.
    CloudBrowserScreen::CloudBrowserScreen()
        : provider(ExternalContentManager::DefaultProvider()), self(std::make_shared<CloudBrowserScreen*>(this))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        pathLabel = FindChild<LabelWidget>(Children(), "PathLabel");
        entriesList = FindChild<ListPanelWidget>(Children(), "EntriesList");
        providerLabel = FindChild<LabelWidget>(Children(), "ProviderLabel");
        providerButton = FindChild<ButtonWidget>(Children(), "ProviderButton");
        loginButton = FindChild<ButtonWidget>(Children(), "LoginButton");
        upButton = FindChild<ButtonWidget>(Children(), "UpButton");
        openButton = FindChild<ButtonWidget>(Children(), "OpenButton");
        linkButton = FindChild<ButtonWidget>(Children(), "LinkButton");
        entriesList->AppendItemWidgetFactory([this](const ListItem& item) { return CreateItemWidget(item); });
        entriesList->ItemClicked.Add([this](const ListItem& item) { OnItemClicked(item); });
    }

    void CloudBrowserScreen::Enter(const ScreenParameters& /*parameters*/)
    {
        // The provider chosen last, in this run or an earlier one.
        const std::string& kept = SettingsManager::CloudProviderName();
        // The kept name is looked up among the providers on offer. If none of them bears it, the
        // current provider stays as it is.
        if (!kept.empty() && (!provider || provider->DisplayName() != kept))
            for (const auto& candidate : ExternalContentManager::Providers())
                if (candidate->DisplayName() == kept)
                    provider = candidate.get();
        // Old entries go at once, and the walk starts at the root again. The reload is asked for
        // explicitly because SetPath does so only when the path changes, which it does not if the
        // last visit ended at the root.
        entriesList->ClearItems();
        SetPath(std::string());
        needsReload = true;
    }

    // Brings a path into one form before comparing it: an empty one becomes the root, backslashes
    // become slashes, and runs of slashes shrink to one. So "\maps//old" becomes "/maps/old". A
    // slash at the end is kept.
    void CloudBrowserScreen::SetPath(const std::string& value)
    {
        std::string next = value.empty() ? std::string(RootPath) : value;
        std::replace(next.begin(), next.end(), '\\', '/');
        // Each pass removes one character, so "a///b" becomes "a//b" and then "a/b", and the loop
        // must end.
        for (std::size_t at; (at = next.find("//")) != std::string::npos;)
            next.erase(at, 1);
        // An unchanged path causes no new request. Callers that need a fresh listing in any case
        // set needsReload themselves.
        if (next != path)
        {
            path = next;
            needsReload = true;
        }
    }

    void CloudBrowserScreen::ChooseProvider(ExternalContentProvider* value)
    {
        // The name goes into the settings, where Enter finds it on the next visit. The new
        // provider may be opened at the very path the old one showed, so the reload does not
        // depend on SetPath seeing a change.
        provider = value;
        SettingsManager::CloudProviderName(value ? value->DisplayName() : std::string());
        needsReload = true;
        SetPath(std::string());
    }

    // "/maps/old/" loses its last slash and gives "/maps". "/maps" has its only slash in front, so
    // it gives the root, as do the root itself and a text without any slash.
    std::string CloudBrowserScreen::ParentPath(const std::string& path)
    {
        std::string trimmed = path;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        std::size_t slash = trimmed.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return RootPath;
        return trimmed.substr(0, slash);
    }

    void CloudBrowserScreen::Reload()
    {
        entriesList->ClearItems();
        // The number goes up even when no request follows. An answer still under way when the
        // player signs out is thus outdated and cannot fill the cleared list.
        std::uint64_t generation = ++listing;
        if (!provider || !provider->IsLoggedIn())
            return;
        auto busy = std::make_shared<ProgressDialog>(TextTable::Get("CloudBrowser.Listing"), false);
        DialogManager::ShowDialog(nullptr, busy);
        std::weak_ptr<CloudBrowserScreen*> weak = self;
        // The callbacks own the progress dialog through their captured pointer, so it lives until
        // the provider has answered or dropped them.
        provider->List(
            path, busy->Progress(),
            [weak, busy, generation](const ExternalContentEntry& folder)
            {
                // The dialog is hidden before the checks, because an outdated answer must still
                // close the dialog of its own request.
                DialogManager::HideDialog(busy.get());
                auto screen = weak.lock();
                // If listing 4 is answered after listing 5 was started, the numbers differ and the
                // answer is dropped; otherwise the entries of one folder would appear under the
                // path of another.
                if (!screen || !*screen || (*screen)->listing != generation)
                    return;
                std::vector<EntryPointer> entries;
                for (const ExternalContentEntry& child : folder.Children)
                {
                    // Children of type 0 are left out before the limit is tested, so they do not
                    // use up any of the MaxEntries places.
                    if (child.Type == 0)
                        continue;
                    if (static_cast<int>(entries.size()) == MaxEntries)
                        break;
                    // The folder is only lent to the callback, so the list gets copies of its own,
                    // shared with whoever holds the selection.
                    entries.push_back(std::make_shared<ExternalContentEntry>(child));
                }
                std::stable_sort(entries.begin(), entries.end(),
                                 [](const EntryPointer& a, const EntryPointer& b)
                                 {
                                     // Folders come first and paths decide within each group:
                                     // folder "/z" stands before file "/a.txt". Plain string order
                                     // puts capitals before small letters.
                                     bool aFolder = a->Type == Folder, bFolder = b->Type == Folder;
                                     if (aFolder != bFolder)
                                         return aFolder;
                                     return a->Path < b->Path;
                                 });
                for (const EntryPointer& entry : entries)
                    (*screen)->entriesList->AddItem(entry);
            },
            [busy](const std::exception_ptr& error)
            {
                DialogManager::HideDialog(busy.get());
                ShowError(error);
            });
    }

    // Fetches the file and passes the stream on to the import, with one progress dialog for both
    // steps. The callbacks do not use the screen, so the import goes on and reports its result
    // even if the player has left it.
    void CloudBrowserScreen::Download(const ExternalContentEntry& entry)
    {
        auto busy = std::make_shared<ProgressDialog>(TextTable::Get("CloudBrowser.Downloading"), false);
        DialogManager::ShowDialog(nullptr, busy);
        // Type and name are taken out now, since the entry is only a reference and the callback
        // runs later.
        auto type = static_cast<ExternalContentType>(entry.Type);
        std::string name = FileNameOfPath(entry.Path);
        provider->Download(
            entry.Path, busy->Progress(),
            [busy, type, name](std::shared_ptr<std::iostream> data)
            {
                busy->Title(TextTable::Get("CloudBrowser.Importing"));
                // The import checks the file as any import does; it runs on a thread of its own and
                // reports back to the main thread.
                ExternalContentManager::ImportItemAsync(
                    data, type, name,
                    [busy, type](const std::string& imported)
                    {
                        // The player hears that the import is done, and under which name to find it.
                        std::string shown = ExternalContentManager::ItemDisplayName(type, imported);
                        // The import calls back on its own thread, so the dialogs are handled in a
                        // function sent to the main thread. The error path below does the same.
                        Engine::Dispatcher::Dispatch(
                            [busy, shown]
                            {
                                DialogManager::HideDialog(busy.get());
                                ExternalContentManager::ShowInstalled(nullptr, TextTable::Get("CloudBrowser.Imported"),
                                                                      shown);
                            });
                    },
                    [busy](const std::exception_ptr& error)
                    {
                        Engine::Dispatcher::Dispatch(
                            [busy, error]
                            {
                                DialogManager::HideDialog(busy.get());
                                ShowError(error);
                            });
                    });
            },
            [busy](const std::exception_ptr& error)
            {
                DialogManager::HideDialog(busy.get());
                ShowError(error);
            });
    }

    void CloudBrowserScreen::OnItemClicked(const ListItem& item)
    {
        // Only a click on the item that is the list's selection at that moment counts. A folder is
        // then opened, while a file is left to the open button.
        if (item.IsNull() || !(item == entriesList->SelectedItem()))
            return;
        // SetPath just marks the list for reloading. The items are cleared in the next Update and
        // not in the middle of the list's own click event.
        if (const EntryPointer* entry = EntryOf(item); entry && (*entry)->Type == Folder)
            SetPath((*entry)->Path);
    }

    // Builds the row for one entry from the item layout. An item that holds no entry, or a layout
    // that is not a container, is an error and throws rather than leaving an empty row.
    std::shared_ptr<WidgetBase> CloudBrowserScreen::CreateItemWidget(const ListItem& item)
    {
        const EntryPointer* entry = EntryOf(item);
        if (!entry)
            throw Engine::InvalidCastException("A cloud browser item is not an entry.");
        std::shared_ptr<WidgetBase> widget = LoadWidget(this, Engine::ContentCache::GetXml(ItemLayoutName), nullptr);
        auto* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The cloud browser's item layout is not a container.");
        const ExternalContentEntry& e = **entry;
        auto type = static_cast<ExternalContentType>(e.Type);
        // A folder shows only its kind; a file also shows its size and time.
        std::string details = e.Type == Folder
                                  ? ExternalContentManager::GetEntryTypeDescription(type)
                                  : Engine::TextFormat::Format(TextTable::Get("CloudBrowser.Details"),
                                                               ExternalContentManager::GetEntryTypeDescription(type),
                                                               FormatDataSize(e.Size, 3), TimeText(e.Time));
        auto* icon = FindChild<ImageWidget>(container->Children(), "Icon");
        std::shared_ptr<Subtexture> subtexture = ExternalContentManager::GetEntryTypeIcon(type);
        if (icon->Subtexture() != subtexture)
            icon->Subtexture(subtexture);
        FindChild<LabelWidget>(container->Children(), "Name")->Text(FileNameOfPath(e.Path));
        FindChild<LabelWidget>(container->Children(), "Details")->Text(details);
        // The row carries its item, so the entry can be found again from the widget.
        widget->Tag(item);
        return widget;
    }

    void CloudBrowserScreen::Update()
    {
        // The flag is cleared before Reload, so a request made while it runs is kept for the next
        // frame. Reloading comes first so that the selection read below belongs to the cleared
        // list and not to the old one.
        if (needsReload)
        {
            needsReload = false;
            Reload();
        }
        ListItem selectedItem = entriesList->SelectedItem();
        const EntryPointer* selectedEntry = EntryOf(selectedItem);
        // A shared copy keeps the entry alive for the rest of this Update, whatever happens to the
        // list in the meantime.
        EntryPointer selected = selectedEntry ? *selectedEntry : nullptr;
        // Read once, so the labels and the click handling of this frame agree even if a click
        // below signs the player out.
        bool loggedIn = provider && provider->IsLoggedIn();
        if (selected)
        {
            openButton->IsVisible(true);
            if (selected->Type == Folder)
            {
                openButton->Text(TextTable::Get("CloudBrowser.Open"));
                openButton->IsEnabled(true);
            }
            else
            {
                openButton->Text(TextTable::Get("CloudBrowser.Download"));
                // The button stays visible for a file that cannot be imported but is disabled. The
                // click handler tests the same condition again before it downloads.
                openButton->IsEnabled(IsImportable(TypeOfName(selected->Path)));
            }
        }
        else
            openButton->IsVisible(false);
        pathLabel->Text(loggedIn ? TextTable::Get("CloudBrowser.PathPrefix") + path
                                 : TextTable::Get("CloudBrowser.SignedOut"));
        providerLabel->Text(provider ? provider->DisplayName() : std::string());
        upButton->IsEnabled(loggedIn && path != RootPath);
        loginButton->Text(TextTable::Get(loggedIn ? "CloudBrowser.SignOut" : "CloudBrowser.SignIn"));
        loginButton->IsVisible(provider && provider->RequiresLogin());
        linkButton->IsVisible(provider && provider->SupportsLinks());
        // Folders cannot be linked, and neither can files whose reported type is not importable.
        linkButton->IsEnabled(selected && selected->Type != Folder && IsImportable(selected->Type));

        if (providerButton->IsClicked())
        {
            // The dialog may outlive this screen, so its callback goes through the weak pointer. A
            // null choice leaves the provider as it was.
            std::weak_ptr<CloudBrowserScreen*> weak = self;
            DialogManager::ShowDialog(nullptr, std::make_shared<ExternalContentProviderDialog>(
                                                   TextTable::Get("CloudBrowser.ChooseProvider"), false,
                                                   [weak](ExternalContentProvider* chosen)
                                                   {
                                                       auto screen = weak.lock();
                                                       if (chosen && screen && *screen)
                                                           (*screen)->ChooseProvider(chosen);
                                                   }));
        }
        if (upButton->IsClicked() && loggedIn)
            SetPath(ParentPath(path));
        if (openButton->IsClicked() && selected && provider)
        {
            // One button does both jobs: it opens a selected folder and downloads a selected file.
            if (selected->Type == Folder)
                SetPath(selected->Path);
            else if (IsImportable(TypeOfName(selected->Path)))
                Download(*selected);
        }
        if (linkButton->IsClicked() && selected && provider && IsImportable(selected->Type))
        {
            auto busy = std::make_shared<ProgressDialog>(TextTable::Get("CloudBrowser.Linking"), false);
            DialogManager::ShowDialog(nullptr, busy);
            // The callbacks need only the dialog, so a link that arrives after the player has left
            // the screen is still shown.
            provider->Link(
                selected->Path, busy->Progress(),
                [busy](const std::string& link)
                {
                    DialogManager::HideDialog(busy.get());
                    DialogManager::ShowDialog(nullptr, std::make_shared<CopiedTextDialog>(link));
                },
                [busy](const std::exception_ptr& error)
                {
                    DialogManager::HideDialog(busy.get());
                    ShowError(error);
                });
        }
        if (loginButton->IsClicked() && provider)
        {
            if (loggedIn)
            {
                // The path returns to the root, and the forced reload empties the list: Reload
                // clears it and then stops, as nobody is signed in.
                provider->Logout();
                SetPath(std::string());
                needsReload = true;
            }
            else
            {
                std::weak_ptr<CloudBrowserScreen*> weak = self;
                // Signing in may take a while, so the screen is looked up again when it is done.
                // The forced reload is needed because the path is often the root already.
                ExternalContentManager::RunAfterSignIn(provider, false,
                                                       [weak]
                                                       {
                                                           auto screen = weak.lock();
                                                           if (!screen || !*screen)
                                                               return;
                                                           (*screen)->SetPath(std::string());
                                                           (*screen)->needsReload = true;
                                                       });
            }
        }
        // Leaving is handled last and always leads to the content menu, not to the parent folder,
        // which is the up button's task.
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::ContentMenuScreenName);
    }
} // namespace Game
