#pragma once

namespace Game
{
    // Registers the game's control widgets (buttons, images, lists, text boxes, touch areas) and the
    // value types their layouts set; called once by WidgetTypes::EnsureRegistered.
    void RegisterControlWidgetTypes();
}
