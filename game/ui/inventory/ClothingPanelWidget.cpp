/*
 * Runs the player's clothing panel: four worn slots laid over a figure, the backpack, an
 * insulation figure and buttons for sleep and vitals. The constructor builds and binds everything
 * once; each Update then closes the panel if the player has left the container, brings the figure
 * and insulation up to date and handles the buttons. The figure is two previews, an inner and an
 * outer one, whose pictures come from the clothing inventory. Both buttons act through the
 * player's gui, which swaps or clears the modal panel.
 */
#include "game/ui/inventory/ClothingPanelWidget.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/ContentCache.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/inventory/PlayerVitalsWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/ui/views/PlayerModelWidget.h"
#include "game/worlds/WorldSettings.h"
#include "entity/EntityContainer.h"

#include <pugixml.hpp>

namespace Game
{
    ClothingPanelWidget::ClothingPanelWidget(PlayerComponent& owner) : player(&owner)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        clothingList = FindChild<ReversibleStackPanelWidget>(Children(), "ClothingList");
        innerPreview = FindChild<PlayerModelWidget>(Children(), "InnerPreview");
        outerPreview = FindChild<PlayerModelWidget>(Children(), "OuterPreview");
        // The slots lie over the figure: they show no icon, mark nor highlight of their own, since
        // the figure wears what they hold; outside the creative mode they show the wear left.
        bool creative = false;
        // If the world info or its settings are not there, creative stays false and the slots show
        // their wear.
        if (auto* info = player->Entity()->Container()->FindSubsystem<WorldInfoSubsystem>(false);
            info != nullptr && info->WorldSettings != nullptr)
            creative = info->WorldSettings->GameMode == GameMode::Creative;
        constexpr float Fill = std::numeric_limits<float>::infinity();
        // The index of this table is also the clothing inventory's slot number: 0 has the head's
        // fixed height and 3 the feet's, while the two between ask to fill.
        const float heights[4] = {HeadSlotHeight, Fill, Fill, FeetSlotHeight};
        for (int part = 0; part < 4; ++part)
        {
            auto slot = std::make_shared<ItemSlotWidget>();
            slot->Name("WornSlot" + std::to_string(part));
            slot->Size(Engine::Vector2(Fill, heights[part]));
            slot->CenterColor(Engine::Color(0, 0, 0, 0));
            slot->BevelColor(Engine::Color(0, 0, 0, 0));
            slot->HideBlockIcon(true);
            slot->HideEditableIcon(true);
            slot->HideAimableIcon(true);
            slot->HideRotIcon(true);
            slot->HideHighlight(true);
            slot->HideDurabilityBar(creative);
            slot->AssignInventorySlot(player->Clothing(), part);
            // Only a plain pointer is kept here; the list's shared pointer keeps the slot alive
            // once the local one goes out of scope.
            wornSlots[part] = slot.get();
            clothingList->Children().Add(slot);
        }
        backpackGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        sleepButton = FindChild<ButtonWidget>(Children(), "SleepButton");
        vitalsButton = FindChild<ButtonWidget>(Children(), "VitalsButton");
        insulationLabel = FindChild<LabelWidget>(Children(), "InsulationLabel");
        // A player without a miner component or an inventory still gets the panel, with the
        // backpack grid left unfilled.
        if (MinerComponent* miner = player->Miner(); miner != nullptr && miner->Inventory() != nullptr)
            CraftingTablePanelWidget::FillGrid(*backpackGrid, *miner->Inventory(),
                                               CraftingTablePanelWidget::BackpackStart);
        // The class is handed over only here, with 0 standing in when there is no player data. A
        // later change of class does not reach an open panel, unlike a change of the pictures.
        int playerClass = player->PlayerData() != nullptr ? player->PlayerData()->PlayerClass() : 0;
        innerPreview->PlayerClass(playerClass);
        outerPreview->PlayerClass(playerClass);
        // Fills the previews at once, so the figure does not wait for the first Update. It needs
        // both preview pointers found above.
        UpdatePreviews();
    }

    void ClothingPanelWidget::UpdatePreviews()
    {
        // The clothing makes its pictures anew when the skin changes: the figure takes the current ones.
        LayeredSlotsInventory* clothing = player->Clothing();
        std::shared_ptr<Engine::Texture> inner = clothing != nullptr ? clothing->InnerTexture() : nullptr;
        std::shared_ptr<Engine::Texture> outer = clothing != nullptr ? clothing->OuterTexture() : nullptr;
        // Textures are compared by pointer, so a preview is set only when the clothing hands out
        // another texture object. Without clothing both are null and both previews are hidden.
        if (innerPreview->Texture() != inner)
            innerPreview->Texture(inner);
        if (outerPreview->OuterModelTexture() != outer)
            outerPreview->OuterModelTexture(outer);
        innerPreview->IsVisible(inner != nullptr);
        outerPreview->IsVisible(outer != nullptr);
    }

    void ClothingPanelWidget::Update()
    {
        // Comes before everything else, so that a player no longer in the container is not asked
        // for clothing or sleep. A panel without a parent has nothing to be removed from and
        // carries on.
        if (!player->IsAddedToContainer() && ParentWidget() != nullptr)
        {
            ParentWidget()->Children().Remove(*this);
            return;
        }
        UpdatePreviews();
        if (LayeredSlotsInventory* clothing = player->Clothing())
        {
            char text[64];
            // The format must take exactly one floating-point value. Output beyond 63 characters
            // is cut off, and the label is touched only when the text differs.
            std::snprintf(text, sizeof text, InsulationFormat, static_cast<double>(clothing->Insulation()));
            if (insulationLabel->Text() != text)
                insulationLabel->Text(text);
        }
        PlayerGuiComponent* gui = player->PlayerGui();
        if (sleepButton->IsClicked() && gui != nullptr)
        {
            SleepComponent* sleep = player->SleepControl();
            std::string reason;
            // CanSleep hands back its reason through the string, which is then shown as the
            // message when sleep is refused.
            if (sleep != nullptr && sleep->CanSleep(reason))
            {
                sleep->StartSleep(true);
                // Sleeping clears the modal panel, and the return keeps a vitals click in the same
                // Update from opening another one. A refused sleep goes on to the vitals button.
                gui->ModalPanelWidget(nullptr);
                return;
            }
            gui->DisplaySmallMessage(reason, Engine::Color::White, true, false);
        }
        // Stays the last step: giving the gui another modal panel may release this one, so no
        // member should be used after it.
        if (vitalsButton->IsClicked() && gui != nullptr)
            gui->ModalPanelWidget(std::make_shared<PlayerVitalsWidget>(*player));
    }
} // namespace Game
