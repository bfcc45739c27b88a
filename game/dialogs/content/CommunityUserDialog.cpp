#include "game/dialogs/content/CommunityUserDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Clipboard.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/content/PublishLinkDialog.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace Game
{
    CommunityUserDialog::CommunityUserDialog()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        switchUserButton = FindChild<ButtonWidget>(Children(), "SwitchUserButton");
        idLabel = FindChild<LabelWidget>(Children(), "IdLabel");
        copyButton = FindChild<ButtonWidget>(Children(), "CopyButton");
        publishButton = FindChild<ButtonWidget>(Children(), "PublishButton");
        closeButton = FindChild<ButtonWidget>(Children(), "CloseButton");
    }

    std::string CommunityUserDialog::Shorten(const std::string& text)
    {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            // A character starts at every byte that does not continue a UTF-8 sequence.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
                continue;
            if (characters == MaxShownCharacters)
                return text.substr(0, i) + Ellipsis;
            ++characters;
        }
        return text;
    }

    void CommunityUserDialog::Update()
    {
        std::shared_ptr<CommunityUser> user = CommunityUser::Current();
        const std::string& placeholder = TextTable::Get("CommunityUser.NoUser");
        nameLabel->Text(Shorten(user ? user->Name : placeholder));
        idLabel->Text(Shorten(user ? user->Id : placeholder));
        publishButton->IsEnabled(user != nullptr);
        copyButton->IsEnabled(user != nullptr);

        if (switchUserButton->IsClicked())
        {
            std::vector<ListItem> items;
            for (const auto& candidate : CommunityUser::All())
                items.emplace_back(candidate);
            DialogManager::ShowDialog(
                ParentWidget(),
                ListSelectionDialog::WithText(
                    TextTable::Get("CommunityUser.SwitchTitle"), items, UserItemSize,
                    [](const ListItem& item)
                    {
                        const auto* picked = item.As<std::shared_ptr<CommunityUser>>();
                        return picked && *picked ? (*picked)->Name : std::string();
                    },
                    [](const ListItem& item)
                    {
                        if (const auto* picked = item.As<std::shared_ptr<CommunityUser>>())
                            CommunityUser::SetCurrent(*picked);
                    }));
        }
        if (copyButton->IsClicked() && user)
            Engine::Clipboard::Text(user->Id);
        if (publishButton->IsClicked() && user)
            DialogManager::ShowDialog(ParentWidget(),
                                      std::make_shared<PublishLinkDialog>(user->Id, std::string(), std::string()));
        if (Input().Cancel() || closeButton->IsClicked())
            DialogManager::HideDialog(this);
    }
} // namespace Game
