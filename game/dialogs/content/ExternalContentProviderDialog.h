#pragma once

#include "game/dialogs/ListSelectionDialog.h"

#include <functional>
#include <string>

namespace Game
{
    class ExternalContentProvider;

    // Chooses one of the external content providers: each shows its name and a line about it. With
    // onlyCapable only the providers that can give a link to what they hold are offered.
    class ExternalContentProviderDialog : public ListSelectionDialog
    {
    public:
        static constexpr const char* ItemLayoutName = "Dialogs/ExternalContentProviderItem";
        static constexpr float ItemSize = 100.0f;
        static constexpr float Width = 700.0f;

        ExternalContentProviderDialog(const std::string& title, bool onlyCapable,
                                      std::function<void(ExternalContentProvider*)> completion);
    };
} // namespace Game
