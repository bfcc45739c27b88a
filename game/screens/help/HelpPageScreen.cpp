/*
 * Shows the one topic handed over on entry, resetting the texts and the scroll panel each time
 * because the same widgets serve every visit.
 */
#include "game/screens/help/HelpPageScreen.h"

#include "engine/media/ContentCache.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    HelpPageScreen::HelpPageScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "TitleLabel");
        textLabel = FindChild<LabelWidget>(Children(), "TextLabel");
        textScroll = FindChild<ScrollPanelWidget>(Children(), "TextScroll");
    }

    void HelpPageScreen::Enter(const ScreenParameters& parameters)
    {
        auto topic = Parameter<std::shared_ptr<const HelpTopic>>(parameters, 0);
        // An empty pointer gives a blank page instead of being dereferenced.
        titleLabel->Text(topic ? topic->Title : std::string());
        textLabel->Text(topic ? topic->Text : std::string());
        textScroll->ScrollPosition(0.0f);
        // Position alone is not enough: a glide left over from the last topic would carry the new
        // text away from its start.
        textScroll->ScrollSpeed(0.0f);
    }

    void HelpPageScreen::Update()
    {
        WidgetInputState& input = Input();
        // When the previous screen is the help index, its Enter recognises this page and keeps its
        // own return screen.
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
