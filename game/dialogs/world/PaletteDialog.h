#pragma once

#include "game/dialogs/Dialog.h"
#include "game/worlds/WorldPalette.h"

#include <array>

namespace Game
{
    class BevelledButtonWidget;
    class ButtonWidget;
    class LabelWidget;
    class StackPanelWidget;

    // Edits a world's palette on a working copy: a row for each of the sixteen entries with its
    // number, its name (a click renames it through a text entry; a name the palette refuses is
    // answered with a message and kept as it was), its colour (a click opens the colour dialog) and
    // a reset button, enabled while the entry's colour or name differs from its default, that gives
    // it back both. OK copies the working palette into the one given and hides the dialog; the
    // cancel button and the cancel input hide it and leave that palette as it was.
    class PaletteDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/PaletteDialog";
        static constexpr const char* RowLayoutName = "Dialogs/PaletteRow";
        static constexpr std::int32_t MaxNameLength = 16;

        // The palette must outlive the dialog.
        explicit PaletteDialog(WorldPalette& palette);

        const WorldPalette& Working() const { return working; }
        // What a text entry for entry i does with its result: a valid name is taken, another is
        // answered with the error message; no text (a cancelled entry) changes nothing.
        void TakeName(int i, const std::optional<std::string>& text);
        void TakeColor(int i, const std::optional<Engine::Color>& color);

        ButtonWidget& NameButton(int i) const { return *nameButtons[static_cast<std::size_t>(i)]; }
        BevelledButtonWidget& ColorButton(int i) const { return *colorButtons[static_cast<std::size_t>(i)]; }
        ButtonWidget& ResetButton(int i) const { return *resetButtons[static_cast<std::size_t>(i)]; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Refresh();

        StackPanelWidget* list;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        std::array<ButtonWidget*, WorldPalette::Count> nameButtons{};
        std::array<BevelledButtonWidget*, WorldPalette::Count> colorButtons{};
        std::array<ButtonWidget*, WorldPalette::Count> resetButtons{};
        WorldPalette* target;
        WorldPalette working;
        bool dismissed = false;
    };
} // namespace Game
