/*
 * Loads a sign's lines, colours and address into widgets, lets them be edited there and hands them
 * to the sign subsystem on OK. The widgets are the working state: the text boxes hold the lines,
 * and a colour button's own colour is the one chosen for its line. Update refreshes, handles the
 * clicks and refreshes again, while Refresh works out from the address box and the first page's
 * visibility which buttons show or respond. OK and cancel both end in Close.
 */
#include "game/dialogs/world/SignTextDialog.h"

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/online/WebRequests.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

namespace Game
{
    SignTextDialog::SignTextDialog(SignSubsystem& signSubsystem, const Engine::Point3& cell)
        : signs(&signSubsystem), position(cell)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        firstPage = FindChild<ContainerWidget>(Children(), "FirstPage");
        secondPage = FindChild<ContainerWidget>(Children(), "SecondPage");
        // The layout numbers its widgets from 1, so index 0 stands for Line1 and Color1.
        for (int i = 0; i < 4; ++i)
        {
            lineBoxes[i] = FindChild<TextBoxWidget>(Children(), "Line" + std::to_string(i + 1));
            colorButtons[i] = FindChild<ButtonWidget>(Children(), "Color" + std::to_string(i + 1));
        }
        addressBox = FindChild<TextBoxWidget>(Children(), "AddressBox");
        openButton = FindChild<ButtonWidget>(Children(), "OpenButton");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        toSecondButton = FindChild<ButtonWidget>(Children(), "ToSecondButton");
        toFirstButton = FindChild<ButtonWidget>(Children(), "ToFirstButton");
        if (const SignData* data = signs->GetSignData(position))
        {
            for (int i = 0; i < 4; ++i)
            {
                lineBoxes[i]->Text(data->Lines[i]);
                colorButtons[i]->Color(data->Colors[i]);
            }
            addressBox->Text(data->Url);
        }
        else
        {
            // A sign with nothing stored yet opens blank, in the default colour.
            for (int i = 0; i < 4; ++i)
            {
                lineBoxes[i]->Text(std::string());
                colorButtons[i]->Color(SignData::DefaultTextColor);
            }
            addressBox->Text(std::string());
        }
        firstPage->IsVisible(true);
        secondPage->IsVisible(false);
        Refresh();
    }

    Engine::Color SignTextDialog::NextColor(Engine::Color color)
    {
        auto found = std::find(Colors.begin(), Colors.end(), color);
        // A colour outside the list counts as index -1, so the step lands on 0. The remainder
        // wraps at the end: index 2 gives 3, and index 7 gives 8 % 8 = 0.
        const long k = found == Colors.end() ? -1 : found - Colors.begin();
        return Colors[static_cast<size_t>((k + 1) % static_cast<long>(Colors.size()))];
    }

    void SignTextDialog::Refresh()
    {
        const bool noAddress = addressBox->Text().empty();
        toSecondButton->IsVisible(firstPage->IsVisible());
        toFirstButton->IsVisible(!firstPage->IsVisible());
        for (int i = 0; i < 4; ++i)
        {
            // The button keeps its chosen colour while an address disables it, so clearing the
            // address brings the line's colour back.
            colorButtons[i]->IsEnabled(noAddress);
            // The line shows in the colour it will have on the sign.
            lineBoxes[i]->Color(noAddress ? colorButtons[i]->Color() : SignSubsystem::LinkColor);
        }
        openButton->IsEnabled(!noAddress);
    }

    void SignTextDialog::Update()
    {
        // Typing may have filled or emptied the address box since the last update; the enabled
        // states must match it before the clicks below are tested.
        Refresh();
        if (okButton->IsClicked())
        {
            std::array<std::string, 4> lines;
            std::array<Engine::Color, 4> colors;
            for (int i = 0; i < 4; ++i)
            {
                lines[i] = lineBoxes[i]->Text();
                // Taken from the button and not from the line box, which may be showing the link
                // colour.
                colors[i] = colorButtons[i]->Color();
            }
            signs->SetSignData(position, lines, colors, addressBox->Text());
            Close();
            // OK takes precedence: a cancel or another click in the same update is not looked at.
            return;
        }
        // Refresh tells from the first page alone which switch button to show, so the two pages
        // must change together.
        if (toSecondButton->IsClicked())
        {
            secondPage->IsVisible(true);
            firstPage->IsVisible(false);
        }
        else if (toFirstButton->IsClicked())
        {
            firstPage->IsVisible(true);
            secondPage->IsVisible(false);
        }
        if (openButton->IsClicked() && openButton->IsEnabled())
            WebRequests::OpenUrl(addressBox->Text());
        for (int i = 0; i < 4; ++i)
            if (colorButtons[i]->IsClicked() && colorButtons[i]->IsEnabled())
                colorButtons[i]->Color(NextColor(colorButtons[i]->Color()));
        if (Input().Cancel() || cancelButton->IsClicked())
            Close();
        // What the clicks changed shows at once.
        Refresh();
    }

    void SignTextDialog::Close()
    {
        // The flag keeps HideDialog to a single call, however often closing is asked for.
        if (closed)
            return;
        closed = true;
        DialogManager::HideDialog(this);
    }
} // namespace Game
