#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Game
{
    class ExternalContentProvider;
    class ListSelectionDialog;

    // The list of the external content providers under a caption: a pick hands the provider to the
    // callback; a list closed without a pick calls nothing.
    class ProviderSelectionDialog
    {
    public:
        using Callback = std::function<void(ExternalContentProvider* provider)>;

        // With the flag each provider that needs a sign-in shows whether the user is signed in.
        static std::shared_ptr<ListSelectionDialog> Create(const std::string& caption, bool showLoginState,
                                                           Callback callback);
    };
} // namespace Game
