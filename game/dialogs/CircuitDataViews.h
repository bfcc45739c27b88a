#pragma once

#include "game/shell/TextTable.h"
#include "game/ui/WidgetBase.h"
#include "game/ui/controls/ButtonWidget.h"

namespace Game
{
    // The circuit data editors show their record either as a grid or as one text; the mode button
    // names the other view and switches to it.
    inline void UpdateCircuitDataViewMode(ButtonWidget& modeButton, WidgetBase& textPanel, WidgetBase& gridPanel,
                                          const char* gridViewText)
    {
        const bool showingText = textPanel.IsVisible();
        modeButton.Text(TextTable::Get(showingText ? gridViewText : "CircuitData.AsText"));
        if (modeButton.IsClicked())
        {
            textPanel.IsVisible(!showingText);
            gridPanel.IsVisible(showingText);
        }
    }
}
