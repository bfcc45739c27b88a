#pragma once

#include "game/screens/Screen.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi
{
    class xml_node;
}

namespace Game
{
    class ButtonWidget;
    class ListItem;
    class ListPanelWidget;

    // One topic of the game's help: read once from the help content and never changed.
    struct HelpTopic
    {
        // Empty for a topic that nothing looks up by name.
        std::string Name;
        std::string Title;
        std::string Text;
    };

    // The list of help topics, in the order of the help content. A tap on a topic shows its page
    // (the two controls topics open their controls dialogs instead); two buttons lead to the block
    // and creature reference screens while the game has them, and back returns to the screen the help
    // was opened from, however many pages were read on the way.
    class HelpIndexScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/HelpIndexScreen";
        static constexpr const char* ItemLayoutName = "Screens/HelpTopicItem";
        static constexpr const char* ContentName = "Help/Topics";
        // The topics that open the controls dialogs rather than a page.
        static constexpr const char* KeyboardTopicName = "KeyboardControls";
        static constexpr const char* GamepadTopicName = "GamepadControls";

        HelpIndexScreen();

        ListPanelWidget& TopicsList() const { return *topicsList; }
        ButtonWidget& CatalogButton() const { return *catalogButton; }
        ButtonWidget& CreaturesButton() const { return *creaturesButton; }
        // Opens the game's log over the help.
        ButtonWidget& LogButton() const { return *logButton; }
        Screen* ReturnScreen() const { return returnScreen; }

        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;

        // The topic of that name; a KeyNotFoundException when there is none.
        std::shared_ptr<const HelpTopic> GetTopic(const std::string& name) const;
        void ShowTopic(const std::shared_ptr<const HelpTopic>& topic);

        // The topics of the help document's root, in order, less those whose ExcludedPlatforms list
        // (comma-separated, in any letter case) names the platform. A topic without a title is a
        // format error.
        static std::vector<std::shared_ptr<const HelpTopic>> ReadTopics(pugi::xml_node root,
                                                                         std::string_view platform);
        // A topic's text as shown: every line trimmed and the lines run together with a space, then
        // "[br]" marks a line break and "[p]" a paragraph break (spaces around the breaks dropped).
        static std::string NormalizeText(std::string_view text);

    private:
        std::shared_ptr<WidgetBase> CreateItemWidget(const ListItem& item);

        ListPanelWidget* topicsList;
        ButtonWidget* catalogButton;
        ButtonWidget* creaturesButton;
        ButtonWidget* logButton;
        Screen* returnScreen = nullptr;
        std::map<std::string, std::shared_ptr<const HelpTopic>, std::less<>> topicsByName;
    };
} // namespace Game
