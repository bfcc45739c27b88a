#pragma once

namespace Game
{
    // Registers the dialog classes, so that their layouts can set the dialogs' own properties; called
    // once by WidgetTypes::EnsureRegistered.
    void RegisterDialogTypes();
}
