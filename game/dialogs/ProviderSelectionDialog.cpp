/*
 * Builds a text list whose items are plain indexes into the external content providers. The same
 * small lookup turns an index back into a provider twice: for the row's text and for the pick.
 */
#include "game/dialogs/ProviderSelectionDialog.h"

#include "game/dialogs/ListSelectionDialog.h"
#include "game/online/ExternalContentProvider.h"
#include "game/shell/ExternalContentManager.h"

#include <vector>

namespace Game
{
    std::shared_ptr<ListSelectionDialog> ProviderSelectionDialog::Create(const std::string& caption, bool showLoginState,
                                                                         Callback callback)
    {
        // The items are the providers' places in the list, which does not change while the game runs.
        std::vector<ListItem> items;
        for (int i = 0; i < static_cast<int>(ExternalContentManager::Providers().size()); ++i)
            items.emplace_back(i);
        // Each item must hold an int, since the result of As is dereferenced unchecked, and at()
        // throws for an index outside the list. The pointer handed out is not owning.
        auto provider = [](const ListItem& item) { return ExternalContentManager::Providers().at(static_cast<std::size_t>(*item.As<int>())).get(); };
        return ListSelectionDialog::WithText(
            caption, items, 64.0f,
            [provider, showLoginState](const ListItem& item)
            {
                ExternalContentProvider* p = provider(item);
                std::string text = p->DisplayName();
                // A provider without a login shows its bare name whatever the flag says.
                if (showLoginState && p->RequiresLogin())
                    text += p->IsLoggedIn() ? " (signed in)" : " (not signed in)";
                return text;
            },
            [provider, callback = std::move(callback)](const ListItem& item)
            {
                // An empty callback is allowed: the pick then has no effect beyond closing the
                // list.
                if (callback)
                    callback(provider(item));
            });
    }
} // namespace Game
