/*
 * Turns the template database into creature entries and lists them, one row each.
 * CreatureEntry::FromTemplate reads a template's component trees and returns null for those not to
 * be listed; BuildEntries collects and sorts the rest, and Populate puts them in the list once.
 * CreateItem makes the row for an entry, and a click passes the entry and the whole list to the
 * details screen. Enter remembers where Back should lead, leaving that alone on a return from the
 * details.
 */
#include "game/screens/help/CreatureListScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/screens/help/CreatureDetailsScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/ModelWidget.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Game
{
    namespace
    {
        // The component classes and parameters the entries are read from.
        constexpr const char* TypeNameKey = "TypeName";
        // These have to match the TypeName texts in the templates exactly, except the model
        // prefix, which matches the start of the name and so takes in a family of model classes.
        constexpr const char* CreatureType = "Game::CreatureHub";
        constexpr const char* PlayerType = "Game::PlayerComponent";
        constexpr const char* ModelTypePrefix = "Game::CreatureModel";
        constexpr const char* BodyType = "Game::BodyComponent";
        constexpr const char* HealthType = "Game::HealthComponent";
        constexpr const char* StrikeType = "Game::MinerComponent";
        constexpr const char* MotionType = "Game::BodyMotionComponent";
        constexpr const char* HuntType = "Game::ChaseBehaviour";
        constexpr const char* EggType = "Game::LayEggBehaviour";
        constexpr const char* LootType = "Game::LootComponent";
        // The second player class, slighter and quicker than the first.
        constexpr const char* AlternativePlayerTemplate = "PlayerClimber";

        // The first component tree of the class, or null.
        const Entities::ValueTree* Component(const Entities::ValueTree& values, std::string_view type,
                                             bool prefix = false)
        {
            // Entries that are not trees, or whose TypeName is missing or not a string, are passed
            // over. The pointer refers into values and is good only while that tree lives.
            for (const auto& entry : values)
                if (const Entities::ValueTree* tree = entry.Value.Tree())
                    if (const auto* name = tree->Find(TypeNameKey))
                        if (const std::string* text = name->TryGet<std::string>())
                            if (prefix ? text->starts_with(type) : *text == type)
                                return tree;
            return nullptr;
        }

        // The fallback also covers a null tree, so an optional component can be read without a
        // check. The stored type must be T: a value of another type counts as absent.
        template <typename T> T Read(const Entities::ValueTree* tree, const char* key, T fallback)
        {
            if (tree == nullptr)
                return fallback;
            if (const auto* value = tree->Find(key))
                if (const T* v = value->TryGet<T>())
                    return *v;
            return fallback;
        }

        // "puff sheep" becomes "Puff Sheep".
        std::string Capitalised(std::string text)
        {
            bool start = true;
            for (char& c : text)
            {
                // The cast matters because isalpha and toupper are undefined for negative char
                // values.
                if (start && std::isalpha(static_cast<unsigned char>(c)))
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // A hyphen starts a word as a space does, so "polar-bear" becomes "Polar-Bear". A
                // digit does not: in "3d" the d stays small.
                start = c == ' ' || c == '-';
            }
            return text;
        }

        std::string Lower(std::string text)
        {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        }
    } // namespace

    // A template with a player component is read as a player even if it is a creature too. Null
    // means the template is not listed: it is neither kind, has no name to show, has a negative
    // category or lacks one of the four required components.
    std::shared_ptr<const CreatureEntry> CreatureEntry::FromTemplate(const Entities::ValueTree& values)
    {
        const Entities::ValueTree* player = Component(values, PlayerType);
        const Entities::ValueTree* creature = player ? nullptr : Component(values, CreatureType);
        const Entities::ValueTree* info = player ? player : creature;
        if (info == nullptr)
            return nullptr;
        auto entry = std::make_shared<CreatureEntry>();
        // The tree may have no template behind it; the name is then empty and does not match the
        // second player class.
        const Entities::TemplateObject* source = values.Template();
        entry->TemplateName = source != nullptr ? source->Name() : std::string();
        bool alternative = Lower(entry->TemplateName) == Lower(AlternativePlayerTemplate);
        if (player)
        {
            // The players are shown as their classes.
            std::string key = std::string("PlayerClass.") + (alternative ? "1" : "0");
            entry->DisplayName = TextTable::Get(key);
            entry->Description = TextTable::Get(key + ".Description");
        }
        else
        {
            // The title is a stand-by for a template with no DisplayName at all. A DisplayName
            // that is present but empty is taken as it is, and the check below then drops the
            // entry.
            entry->DisplayName =
                Read<std::string>(info, "DisplayName", Capitalised(Read<std::string>(info, "Title", "")));
            entry->Description = Read<std::string>(info, "Description", "");
        }
        if (entry->DisplayName.empty())
            return nullptr;
        if (creature)
        {
            // Without a Category the order is 0, which stays listed; a negative one hides the
            // creature. Players are not tested and keep the entry's initial order.
            entry->Order = Read<int>(creature, "Category", 0);
            if (entry->Order < 0)
                return nullptr;
        }
        const Entities::ValueTree* model = Component(values, ModelTypePrefix, true);
        const Entities::ValueTree* body = Component(values, BodyType);
        const Entities::ValueTree* health = Component(values, HealthType);
        const Entities::ValueTree* motion = Component(values, MotionType);
        // The strike, hunt, egg and loot components are not asked for here, since their absence
        // has a meaning of its own: no strike, a false marker or no loot.
        if (!model || !body || !health || !motion)
            return nullptr;
        entry->ModelName = Read<std::string>(model, "ModelName", "");
        entry->TextureName = Read<std::string>(model, "TextureName", "");
        entry->BodyValue = Read<float>(body, "Mass", 0.0f);
        entry->FirstStatistic = Read<float>(health, "Toughness", 0.0f);
        entry->SecondStatistic = Read<float>(Component(values, StrikeType), "MeleePower", 0.0f);
        float walk = Read<float>(motion, "WalkSpeed", 0.0f);
        float fly = Read<float>(motion, "FlySpeed", 0.0f);
        float swim = Read<float>(motion, "SwimSpeed", 0.0f);
        entry->TopSpeed = std::max(std::max(walk, fly), swim);
        float jump = Read<float>(motion, "JumpSpeed", 0.0f);
        // The height goes with the square of the speed: a JumpSpeed of 6 gives 36 / 20 = 1.8.
        entry->JumpHeight = jump * jump / 20.0f;
        entry->HasFirstMarker = Component(values, HuntType) != nullptr;
        entry->HasSecondMarker = Component(values, EggType) != nullptr;
        // A player's FlySpeed still counts towards TopSpeed, but does not set this flag.
        entry->CreatureFlag = creature != nullptr && fly > 0.0f;
        if (const Entities::ValueTree* loot = Component(values, LootType))
            if (const Entities::ValueTree* list = loot->FindTree("Loot"))
                entry->Loot = LootComponent::ReadLootList(*list);
        // Comes last because it scales the figures read above. The jump factor is squared since
        // the height follows the square of the speed: 1.03 * 1.03 is about 1.061.
        if (player && alternative)
        {
            entry->SecondStatistic *= 0.8f;
            entry->FirstStatistic *= 0.8f;
            entry->TopSpeed *= 1.03f;
            entry->JumpHeight *= 1.03f * 1.03f;
        }
        return entry;
    }

    CreatureListScreen::CreatureListScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        creaturesList = FindChild<ListPanelWidget>(Children(), "CreaturesList");
        FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName);
        // Set before Populate, so that the list knows how to make a row by the time it has items.
        creaturesList->ItemWidgetFactory([this](const ListItem& item) { return CreateItem(item); });
        creaturesList->ItemClicked.Add(
            [this](const ListItem& item)
            {
                // The order of the braces is the details screen's parameter order: the entry, then
                // the items to step through.
                if (const auto* entry = item.As<std::shared_ptr<const CreatureEntry>>())
                    ScreenManager::SwitchScreen(CreatureDetailsScreenName, {*entry, AllItems()});
            });
        Populate();
    }

    std::vector<std::shared_ptr<const CreatureEntry>> CreatureListScreen::BuildEntries()
    {
        std::vector<std::shared_ptr<const CreatureEntry>> entries;
        for (const auto& values : ContentTableManager::TemplateValueTrees())
            if (auto entry = CreatureEntry::FromTemplate(*values))
                entries.push_back(std::move(entry));
        // A stable sort keeps entries of equal order as the database lists them: orders 2, 0, 2
        // become 0, 2, 2 with the two 2s in their old sequence.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a->Order < b->Order; });
        return entries;
    }

    void CreatureListScreen::Populate()
    {
        // A screen made before the template database was read fills its list on its first visit.
        if (populated || !ContentTableManager::IsLoaded())
            return;
        // Enter calls this on each visit, so the flag keeps the entries from being added again.
        populated = true;
        for (auto& entry : BuildEntries())
            creaturesList->AddItem(entry);
    }

    std::vector<ListItem> CreatureListScreen::AllItems() const
    {
        std::vector<ListItem> items;
        for (int i = 0; i < creaturesList->Items().Count(); ++i)
            items.push_back(creaturesList->Items()[i]);
        return items;
    }

    void CreatureListScreen::Enter(const ScreenParameters&)
    {
        Populate();
        Screen* previous = ScreenManager::PreviousScreen();
        // Coming back from the details must not replace returnScreen, or Back would lead to the
        // details and the two screens would point at each other.
        bool fromDetails = previous == ScreenManager::FindScreen<Screen>(CreatureDetailsScreenName);
        if (!fromDetails)
            returnScreen = previous;
        creaturesList->SelectedItem(ListItem());
        // Still: a list that glides takes no taps. From elsewhere than the details it starts at its
        // first row, whole: a new list stands a little way in, for the glide back that the stop ends.
        if (!fromDetails)
            creaturesList->ScrollPosition(0.0f);
        creaturesList->ScrollSpeed(0.0f);
    }

    std::shared_ptr<WidgetBase> CreatureListScreen::CreateItem(const ListItem& item)
    {
        const auto* entry = item.As<std::shared_ptr<const CreatureEntry>>();
        if (entry == nullptr)
            throw Engine::InvalidCastException("A creature list item is not a creature entry.");
        std::shared_ptr<WidgetBase> widget =
            WidgetBase::LoadWidget(this, Engine::ContentCache::GetXml(ItemLayoutName), nullptr);
        ContainerWidget* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The creature list item layout is not a container.");
        auto* view = FindChild<ModelWidget>(container->Children(), "Model");
        // The row's position is not passed in, so it is searched for. If the same entry stood in
        // the list twice, the last position would count.
        int index = 0;
        for (int i = 0; i < creaturesList->Items().Count(); ++i)
            if (creaturesList->Items()[i] == item)
                index = i;
        // Neighbours turn towards each other.
        Engine::Vector3 facing =
            index % 2 != 0 ? Engine::Vector3(1.0f, 0.0f, -1.0f) : Engine::Vector3(-1.0f, 0.0f, -1.0f);
        SetupCreatureModel(**entry, *view, false, false, facing);
        FindChild<LabelWidget>(container->Children(), "Name")->Text((*entry)->DisplayName);
        FindChild<LabelWidget>(container->Children(), "Description")->Text((*entry)->Description);
        return widget;
    }

    // Places the camera by the size of the model, so that small and large creatures both fit the
    // view. The caller's facing gives the side to look from.
    void CreatureListScreen::SetupCreatureModel(const CreatureEntry& entry, ModelWidget& view, bool spin, bool widen,
                                                const Engine::Vector3& facing)
    {
        auto model = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(entry.ModelName);
        view.Model(model);
        view.TextureOverride(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(entry.TextureName));
        // The transforms need one slot per bone before the copy; the box is then measured with the
        // bones in place.
        std::vector<Engine::Matrix> transforms(static_cast<std::size_t>(model->Bones().Count()));
        model->CopyAbsoluteBoneTransformsTo(transforms);
        Engine::BoundingBox box = model->CalculateAbsoluteBoundingBox(transforms);
        Engine::Vector3 size = box.Max - box.Min;
        // Height weighs 1.4 times as much as width or depth: a size of 1, 2, 1.5 gives an extent
        // of 2.8.
        float extent = std::max(std::max(size.X, 1.4f * size.Y), size.Z);
        Engine::Vector3 centre = (box.Min + box.Max) * 0.5f;
        Engine::Vector3 base(centre.X, 1.5f, centre.Z);
        // The power below 1 lets the distance grow slower than the creature, so bigger ones still
        // look bigger: 16 times the extent is 8 times the distance. An extent of 2.8 gives about
        // 5.6.
        float distance = 2.6f * std::pow(extent, 0.75f);
        // Facing is not normalised: (-1, 0, -1) is about 1.41 long, so the camera stands that much
        // farther out than distance. A facing of another length would change the apparent size.
        view.ViewPosition(base + facing * distance);
        view.ViewTarget(centre);
        view.ViewFov(0.3f);
        view.IsPerspective(true);
        // Larger models turn slower, within limits: a size of length 3.4 gives 0.5, one of length
        // 1 is held to 1.4 and one of length 10 to 0.25. Without spin the rotation is set to zero,
        // which also stops an earlier one.
        view.AutoRotation(spin ? Engine::Vector3(0.0f, std::clamp(1.7f / size.Length(), 0.25f, 1.4f), 0.0f)
                               : Engine::Vector3(0.0f, 0.0f, 0.0f));
        if (widen)
        {
            // The diagonal of the footprint over the height, from 1 to 1.5. A footprint of 3 by 4
            // and a height of 4 give 5 / 4 = 1.25, so a view 200 high becomes 250 wide.
            float f = std::clamp(Engine::Vector2(size.X, size.Z).Length() / size.Y, 1.0f, 1.5f);
            float h = view.Size().Y;
            view.Size(Engine::Vector2(h * f, h));
        }
    }

    void CreatureListScreen::Update()
    {
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreenTo(returnScreen);
    }
} // namespace Game
