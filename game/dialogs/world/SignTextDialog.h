#pragma once

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "game/dialogs/Dialog.h"

#include <array>

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class SignSubsystem;
    class TextBoxWidget;

    // Writes on a sign: four lines, each with a button that steps its colour through eight, on the
    // first page; a web address and a button that opens it on the second. While an address is
    // entered the lines are all drawn in the link colour, so their colour buttons rest. OK stores
    // the text with the signs; cancel leaves the sign as it was.
    class SignTextDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/SignTextDialog";
        // The colours a colour button steps through, in order.
        static inline const std::array<Engine::Color, 8> Colors = {
            Engine::Color(0, 0, 0),     Engine::Color(140, 0, 0),    Engine::Color(0, 112, 0),
            Engine::Color(0, 0, 96),    Engine::Color(160, 0, 128),  Engine::Color(0, 112, 112),
            Engine::Color(160, 112, 0), Engine::Color(180, 180, 180)};

        SignTextDialog(SignSubsystem& signs, const Engine::Point3& position);

        // The colour after the given one; one not in the list steps to the first.
        static Engine::Color NextColor(Engine::Color color);

        const Engine::Point3& Position() const { return position; }
        ContainerWidget& FirstPage() const { return *firstPage; }
        ContainerWidget& SecondPage() const { return *secondPage; }
        TextBoxWidget& LineBox(int i) const { return *lineBoxes[i]; }
        ButtonWidget& ColorButton(int i) const { return *colorButtons[i]; }
        TextBoxWidget& AddressBox() const { return *addressBox; }
        ButtonWidget& OpenButton() const { return *openButton; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }
        ButtonWidget& ToSecondButton() const { return *toSecondButton; }
        ButtonWidget& ToFirstButton() const { return *toFirstButton; }

        void Update() override;

    private:
        void Refresh();
        void Close();

        SignSubsystem* signs;
        ContainerWidget* firstPage;
        ContainerWidget* secondPage;
        std::array<TextBoxWidget*, 4> lineBoxes;
        std::array<ButtonWidget*, 4> colorButtons;
        TextBoxWidget* addressBox;
        ButtonWidget* openButton;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        ButtonWidget* toSecondButton;
        ButtonWidget* toFirstButton;
        Engine::Point3 position;
        bool closed = false;
    };
} // namespace Game
