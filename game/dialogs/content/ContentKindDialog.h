#pragma once

#include "game/dialogs/ListSelectionDialog.h"

#include <functional>
#include <string>

namespace Game
{
    enum class ExternalContentType : std::int32_t;

    // Chooses a kind of the player's content: every kind that can be imported, in value order, each
    // with its icon and name.
    class ContentKindDialog : public ListSelectionDialog
    {
    public:
        static constexpr const char* ItemLayoutName = "Dialogs/ContentKindItem";
        static constexpr float ItemSize = 64.0f;

        ContentKindDialog(const std::string& title, std::function<void(ExternalContentType)> completion);

        // The kinds offered, in the order shown.
        static std::vector<ExternalContentType> Kinds();
    };
} // namespace Game
