#pragma once

#include "game/dialogs/Dialog.h"

#include <cstdint>

namespace Game
{
    class ButtonWidget;
    class ListPanelWidget;

    // The latest lines of the game's log in a list scrolled to the end, coloured by severity, with a
    // filter that cycles through all lines, warnings and errors, and errors alone; a button copies
    // the recent log to the clipboard, and a tap on the selected line shows it whole.
    class LogDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/LogDialog";
        static constexpr std::size_t RecentCharacters = 0x20000;
        static constexpr int MaxLines = 1000;
        static constexpr const char* ErrorMarker = "ERROR:";
        static constexpr const char* WarningMarker = "WARNING:";
        static constexpr const char* InformationMarker = "INFO:";

        LogDialog();

        // 0 all lines, 3 warnings and errors, 4 errors alone.
        std::int32_t FilterMode() const { return filterMode; }
        // The mode after the given one: 0 to 3, 3 to 4, 4 back to 0.
        static std::int32_t NextFilterMode(std::int32_t mode);

        ListPanelWidget& List() const { return *list; }
        ButtonWidget& CopyButton() const { return *copyButton; }
        ButtonWidget& FilterButton() const { return *filterButton; }
        ButtonWidget& CloseButton() const { return *closeButton; }

        void Update() override;

    private:
        void Fill();

        ListPanelWidget* list;
        ButtonWidget* copyButton;
        ButtonWidget* filterButton;
        ButtonWidget* closeButton;
        std::int32_t filterMode = 0;
    };
} // namespace Game
