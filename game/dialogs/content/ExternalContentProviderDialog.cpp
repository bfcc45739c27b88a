#include "game/dialogs/content/ExternalContentProviderDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "game/online/ExternalContentProvider.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

#include <vector>

namespace Game
{
    namespace
    {
        std::vector<ListItem> Items(bool onlyCapable)
        {
            std::vector<ListItem> items;
            for (const auto& provider : ExternalContentManager::Providers())
                if (!onlyCapable || provider->SupportsLinks())
                    items.emplace_back(provider.get());
            return items;
        }

        ExternalContentProvider* ProviderOf(const ListItem& item)
        {
            ExternalContentProvider* const* provider = item.As<ExternalContentProvider*>();
            if (!provider)
                throw Engine::InvalidCastException("A provider item is not an external content provider.");
            return *provider;
        }

        std::shared_ptr<WidgetBase> CreateProviderItem(const ListItem& item)
        {
            ExternalContentProvider* provider = ProviderOf(item);
            std::shared_ptr<WidgetBase> widget = WidgetBase::LoadWidget(
                nullptr, Engine::ContentCache::GetXml(ExternalContentProviderDialog::ItemLayoutName), nullptr);
            ContainerWidget* container = widget->AsContainer();
            if (!container)
                throw Engine::InvalidCastException("The provider item layout is not a container.");
            FindChild<LabelWidget>(container->Children(), "Name")->Text(provider->DisplayName());
            FindChild<LabelWidget>(container->Children(), "Description")->Text(provider->Description());
            return widget;
        }
    } // namespace

    ExternalContentProviderDialog::ExternalContentProviderDialog(
        const std::string& title, bool onlyCapable, std::function<void(ExternalContentProvider*)> completion)
        : ListSelectionDialog(title, Items(onlyCapable), ItemSize, &CreateProviderItem,
                              [completion = std::move(completion)](const ListItem& item)
                              {
                                  if (completion)
                                      completion(ProviderOf(item));
                              })
    {
        ContentSize(Engine::Vector2(Width, ContentSize().Y));
    }
} // namespace Game
