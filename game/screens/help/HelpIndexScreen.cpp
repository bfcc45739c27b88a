/*
 * Builds the list of help topics from the content document and acts on taps. The constructor loads
 * the layout, reads the topics meant for the running platform and fills both the visible list and
 * the map used for lookup by name. A tap leads to ShowTopic, which opens a dialog or hands the
 * topic to the page screen. Enter records the screen to go back to, except when the player returns
 * from a screen reached through the help, and Update polls the buttons.
 */
#include "game/screens/help/HelpIndexScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/RunningPlatform.h"
#include "engine/serialization/TextForms.h"
#include "entity/XmlHelpers.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/LogDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        // How the help content writes its topics.
        constexpr const char* NameAttribute = "Name";
        constexpr const char* TitleAttribute = "Title";
        constexpr const char* ExcludedPlatformsAttribute = "ExcludedPlatforms";
        constexpr std::string_view LineSeparator = " ";
        constexpr std::string_view LineBreakMarker = "[br]";
        constexpr std::string_view ParagraphMarker = "[p]";

        std::string LowerCase(std::string_view text)
        {
            std::string result(text);
            // The lambda takes an unsigned char because std::tolower is undefined for the negative
            // values that a plain char can hold.
            std::transform(result.begin(), result.end(), result.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return result;
        }

        // Splits the list at its commas and compares whole names, trimmed and in lower case. With
        // "Android, iOS" and the platform "ios", the piece "android" fails and the next one,
        // trimmed to "ios", matches. A missing attribute reads as an empty string, which gives one
        // empty piece and so excludes no platform that has a name.
        bool IsExcluded(pugi::xml_node element, std::string_view platform)
        {
            std::string_view list = element.attribute(ExcludedPlatformsAttribute).value();
            std::string wanted = LowerCase(platform);
            while (true)
            {
                size_t comma = list.find(',');
                // For the last piece comma is npos and substr takes all that remains, so the end
                // of the list is tested only after this comparison.
                if (LowerCase(Engine::TextForms::Trim(list.substr(0, comma))) == wanted)
                    return true;
                if (comma == std::string_view::npos)
                    return false;
                list.remove_prefix(comma + 1);
            }
        }

        bool IsScreenRegistered(const char* name)
        {
            return ScreenManager::FindScreen<Screen>(name) != nullptr;
        }
    } // namespace

    HelpIndexScreen::HelpIndexScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        topicsList = FindChild<ListPanelWidget>(Children(), "TopicsList");
        catalogButton = FindChild<ButtonWidget>(Children(), "CatalogButton");
        creaturesButton = FindChild<ButtonWidget>(Children(), "CreaturesButton");
        logButton = FindChild<ButtonWidget>(Children(), "LogButton");
        topicsList->ItemWidgetFactory([this](const ListItem& item) { return CreateItemWidget(item); });
        // Still from the start: a list that glides takes no taps.
        topicsList->ScrollPosition(0.0f);
        topicsList->ScrollSpeed(0.0f);
        topicsList->ItemClicked.Add(
            [this](const ListItem& item)
            {
                // The type asked for has to be the one given to AddItem below, a shared pointer to
                // a const topic; an item of another type gives null and the tap is ignored.
                if (const auto* topic = item.As<std::shared_ptr<const HelpTopic>>())
                    ShowTopic(*topic);
            });
        for (const auto& topic : ReadTopics(Engine::ContentCache::GetXml(ContentName), Engine::PlatformName()))
        {
            // A later topic of the same name takes the name over.
            if (!topic->Name.empty())
                topicsByName[topic->Name] = topic;
            // Topics that share a name, or have none, still get a row each; only the lookup by
            // name is affected.
            topicsList->AddItem(topic);
        }
    }

    std::vector<std::shared_ptr<const HelpTopic>> HelpIndexScreen::ReadTopics(pugi::xml_node root,
                                                                              std::string_view platform)
    {
        std::vector<std::shared_ptr<const HelpTopic>> topics;
        for (pugi::xml_node element : root.children())
        {
            // Excluded topics are dropped before their title is read, so a missing title in one of
            // them raises no error. The type check passes over nodes that are not elements, such
            // as comments.
            if (element.type() != pugi::node_element || IsExcluded(element, platform))
                continue;
            auto topic = std::make_shared<HelpTopic>();
            topic->Name = element.attribute(NameAttribute).value();
            topic->Title = Entities::XmlHelpers::GetAttributeValue<std::string>(element, TitleAttribute);
            topic->Text = NormalizeText(element.text().get());
            topics.push_back(std::move(topic));
        }
        return topics;
    }

    // The line ends of the source are used up first, so that afterwards only the markers produce
    // breaks. For example "a [br]" followed by a line "  b" joins to "a [br] b ", becomes "a \n b
    // " and ends as "a\nb "; the separator after the last line stays.
    std::string HelpIndexScreen::NormalizeText(std::string_view text)
    {
        std::string result;
        while (true)
        {
            size_t end = text.find('\n');
            result += Engine::TextForms::Trim(text.substr(0, end));
            result += LineSeparator;
            if (end == std::string_view::npos)
                break;
            text.remove_prefix(end + 1);
        }
        Engine::TextForms::ReplaceAll(result, LineBreakMarker, "\n");
        Engine::TextForms::ReplaceAll(result, ParagraphMarker, "\n\n");
        // The separators that the breaks left at the start and the end of lines.
        Engine::TextForms::ReplaceAll(result, "\n ", "\n");
        Engine::TextForms::ReplaceAll(result, " \n", "\n");
        return result;
    }

    std::shared_ptr<WidgetBase> HelpIndexScreen::CreateItemWidget(const ListItem& item)
    {
        const auto* topic = item.As<std::shared_ptr<const HelpTopic>>();
        // The first test catches an item of another type, the second an empty topic pointer, which
        // would otherwise be dereferenced for the title below.
        if (!topic || !*topic)
            throw Engine::InvalidCastException("A help list item is not a topic.");
        std::shared_ptr<WidgetBase> widget = LoadWidget(this, Engine::ContentCache::GetXml(ItemLayoutName), nullptr);
        auto* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The help list's item layout is not a container.");
        FindChild<LabelWidget>(container->Children(), "Title")->Text((*topic)->Title);
        return widget;
    }

    std::shared_ptr<const HelpTopic> HelpIndexScreen::GetTopic(const std::string& name) const
    {
        auto found = topicsByName.find(name);
        if (found == topicsByName.end())
            throw Engine::KeyNotFoundException("No help topic has that name.");
        return found->second;
    }

    // The topic must not be null, as its name is read at once. A page topic travels as parameter
    // 0, which HelpPageScreen::Enter reads back with the same shared pointer type.
    void HelpIndexScreen::ShowTopic(const std::shared_ptr<const HelpTopic>& topic)
    {
        if (topic->Name == KeyboardTopicName)
            DialogManager::ShowDialog(nullptr, std::make_shared<KeyboardHelpDialog>());
        else if (topic->Name == GamepadTopicName)
            DialogManager::ShowDialog(nullptr, std::make_shared<GamepadHelpDialog>());
        else
            ScreenManager::SwitchScreen(ScreenManager::HelpPageScreenName, {topic});
    }

    void HelpIndexScreen::Enter(const ScreenParameters& /*parameters*/)
    {
        // Coming back from a page or a reference screen keeps the way back out of the help.
        Screen* previous = ScreenManager::PreviousScreen();
        // FindScreen gives null for a name that is not registered. Without the null test, entering
        // with no previous screen would match such a name and leave an older returnScreen in
        // place.
        for (const char* name : {ScreenManager::HelpPageScreenName, ScreenManager::BlockCatalogScreenName,
                                 ScreenManager::CreatureListScreenName})
            if (previous != nullptr && previous == ScreenManager::FindScreen<Screen>(name))
                return;
        returnScreen = previous;
    }

    void HelpIndexScreen::Leave()
    {
        // Keeps a topic tapped during this visit from still being selected on the next one.
        topicsList->SelectedIndex(std::nullopt);
    }

    void HelpIndexScreen::Update()
    {
        // The reference screens are offered once the game has them.
        catalogButton->IsVisible(IsScreenRegistered(ScreenManager::BlockCatalogScreenName));
        creaturesButton->IsVisible(IsScreenRegistered(ScreenManager::CreatureListScreenName));
        // The visibility was refreshed just above, so a click counts only while the target screen
        // is registered.
        if (catalogButton->IsClicked() && catalogButton->IsVisible())
            ScreenManager::SwitchScreen(ScreenManager::BlockCatalogScreenName);
        if (creaturesButton->IsClicked() && creaturesButton->IsVisible())
            ScreenManager::SwitchScreen(ScreenManager::CreatureListScreenName);
        if (logButton->IsClicked())
            DialogManager::ShowDialog(nullptr, std::make_shared<LogDialog>());
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreenTo(returnScreen);
    }
} // namespace Game
