#include "game/dialogs/content/ContentKindDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        std::vector<ListItem> Items()
        {
            std::vector<ListItem> items;
            for (ExternalContentType kind : ContentKindDialog::Kinds())
                items.emplace_back(kind);
            return items;
        }

        ExternalContentType KindOf(const ListItem& item)
        {
            const ExternalContentType* kind = item.As<ExternalContentType>();
            if (!kind)
                throw Engine::InvalidCastException("A content kind item is not a content kind.");
            return *kind;
        }

        std::shared_ptr<WidgetBase> CreateItem(const ListItem& item)
        {
            ExternalContentType kind = KindOf(item);
            std::shared_ptr<WidgetBase> widget = WidgetBase::LoadWidget(
                nullptr, Engine::ContentCache::GetXml(ContentKindDialog::ItemLayoutName), nullptr);
            ContainerWidget* container = widget->AsContainer();
            if (!container)
                throw Engine::InvalidCastException("The content kind item layout is not a container.");
            FindChild<ImageWidget>(container->Children(), "Icon")
                ->Subtexture(ExternalContentManager::GetEntryTypeIcon(kind));
            FindChild<LabelWidget>(container->Children(), "Name")
                ->Text(ExternalContentManager::GetEntryTypeDescription(kind));
            return widget;
        }
    } // namespace

    std::vector<ExternalContentType> ContentKindDialog::Kinds()
    {
        std::vector<ExternalContentType> kinds;
        for (std::int32_t value = static_cast<std::int32_t>(ExternalContentType::Unknown);
             value <= static_cast<std::int32_t>(ExternalContentType::DesignPack); ++value)
            if (ExternalContentManager::IsTransferable(static_cast<ExternalContentType>(value)))
                kinds.push_back(static_cast<ExternalContentType>(value));
        return kinds;
    }

    ContentKindDialog::ContentKindDialog(const std::string& title, std::function<void(ExternalContentType)> completion)
        : ListSelectionDialog(title, Items(), ItemSize, &CreateItem,
                              [completion = std::move(completion)](const ListItem& item)
                              {
                                  if (completion)
                                      completion(KindOf(item));
                              })
    {
    }
} // namespace Game
