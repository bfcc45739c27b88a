#pragma once

namespace Game
{
    // Registers the screen classes, so that their layouts can set the screens' own properties; called
    // once by WidgetTypes::EnsureRegistered.
    void RegisterScreenTypes();
}
